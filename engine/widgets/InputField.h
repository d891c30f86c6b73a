#pragma once
// A single-line text input field. Selecting it (a press) gives it focus; the
// backend's text input (IME on desktop) arrives through the event system's
// TextInput, edit keys through Key. Caret and selection are code point indices.
// A focused field shows it: a frame round the field and a blinking caret
// after the code point the next character goes behind.
#include <string>

#include "engine/widgets/WidgetEvent.h"
#include "engine/scene/Ref.h"
#include "engine/widgets/Selectable.h"

namespace engine {

class Image;
class Text;

class InputField : public Selectable, public ITextInputHandler, public ISelectHandler, public IDeselectHandler {
 public:
  // Password takes any text and shows one "*" per code point.
  enum class ContentType { Standard = 0, IntegerNumber = 1, DecimalNumber = 2, Alphanumeric = 3, Password = 7 };
  Ref<Text> textComponent;
  Ref<Text> placeholder;
  int characterLimit = 0;  // 0: none
  ContentType contentType = ContentType::Standard;
  WidgetEvent<const std::string&> onValueChanged;
  WidgetEvent<const std::string&> onEndEdit;

  const std::string& text() const { return text_; }
  void SetText(std::string value, bool notify = true);
  bool isFocused() const { return focused_; }
  void ActivateInputField();
  void DeactivateInputField();

  int caretPosition() const { return caret_; }
  void SetCaretPosition(int index);
  int selectionAnchorPosition() const { return anchor_; }
  void SetSelectionAnchorPosition(int index);
  int selectionFocusPosition() const { return caret_; }
  bool HasSelection() const { return anchor_ != caret_; }
  std::string SelectedText() const;
  // The code point under a screen point on the text component (0..length).
  int CharIndexAtScreen(Vector2 screen) const;

  void OnTextInput(std::string_view utf8) override;
  void OnEditKey(EditKey key, bool shift) override;
  void OnSelect() override { ActivateInputField(); }
  void OnDeselect() override { DeactivateInputField(); }
  void OnPointerDown(PointerEventData& e) override;
  void Update() override;
  void ReadFields(const FieldReader& fields) override;

  static constexpr float kCaretBlinkSeconds = 0.53f;
  static constexpr float kCaretWidth = 3.0f;
  static constexpr float kFrameWidth = 4.0f;
  static constexpr Color kFrameColor{1.0f, 0.72f, 0.2f, 1.0f};
  // The caret and the focus frame, made on the first focus (null before).
  Image* caret() const;
  SceneObject* focusFrame() const { return frame_.Get(); }
  // The caret's x in the label's rect, in canvas units from its left edge.
  float CaretOffset() const;

 protected:
  void DeleteSelection();
  void UpdateLabel();
  bool Accepts(char32_t cp) const;
  void ShowFocus(bool on);
  void PlaceCaret();

  std::string text_;
  bool focused_ = false;
  int caret_ = 0;
  int anchor_ = 0;
  Ref<SceneObject> caretObj_;
  Ref<SceneObject> frame_;
  float blinkStart_ = 0;
};

}  // namespace engine
