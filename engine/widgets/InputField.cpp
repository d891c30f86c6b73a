#include "engine/widgets/InputField.h"

#include <algorithm>

#include "engine/scene/FieldReader.h"
#include "engine/scene/SceneObject.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/Graphic.h"
#include "engine/widgets/WidgetSystem.h"

namespace engine {

namespace {
int Length(const std::string& s) { return static_cast<int>(utf8::Count(s)); }
}  // namespace

void InputField::SetText(std::string value, bool notify) {
  if (characterLimit > 0 && Length(value) > characterLimit) value.resize(utf8::Offset(value, characterLimit));
  const bool changed = value != text_;
  text_ = std::move(value);
  const int n = Length(text_);
  caret_ = std::min(caret_, n);
  anchor_ = std::min(anchor_, n);
  UpdateLabel();
  if (changed && notify) onValueChanged.Emit(text_);
}

void InputField::ActivateInputField() {
  if (focused_ || !IsInteractable()) return;
  // Focus keeps the caret where it was.
  focused_ = true;
  caret_ = anchor_ = std::min(caret_, Length(text_));
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  focused_ = false;
  anchor_ = caret_;
  onEndEdit.Emit(text_);
}

void InputField::SetCaretPosition(int index) { caret_ = std::clamp(index, 0, Length(text_)); }
void InputField::SetSelectionAnchorPosition(int index) { anchor_ = std::clamp(index, 0, Length(text_)); }

std::string InputField::SelectedText() const {
  const int a = std::min(anchor_, caret_), b = std::max(anchor_, caret_);
  const std::size_t s = utf8::Offset(text_, a), e = utf8::Offset(text_, b);
  return text_.substr(s, e - s);
}

void InputField::DeleteSelection() {
  if (!HasSelection()) return;
  const int a = std::min(anchor_, caret_), b = std::max(anchor_, caret_);
  const std::size_t s = utf8::Offset(text_, a), e = utf8::Offset(text_, b);
  text_.erase(s, e - s);
  caret_ = anchor_ = a;
}

bool InputField::Accepts(char32_t cp) const {
  switch (contentType) {
    case ContentType::IntegerNumber: return (cp >= '0' && cp <= '9') || cp == '-';
    case ContentType::DecimalNumber: return (cp >= '0' && cp <= '9') || cp == '-' || cp == '.';
    case ContentType::Alphanumeric:
      return (cp >= '0' && cp <= '9') || (cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z');
    default: return cp >= 0x20 && cp != 0x7F;
  }
}

void InputField::OnTextInput(std::string_view in) {
  if (!focused_ || !IsInteractable()) return;
  std::string accepted;
  for (std::size_t pos = 0; pos < in.size();) {
    const char32_t cp = utf8::Next(in, pos);
    if (Accepts(cp)) utf8::Append(accepted, cp);
  }
  if (accepted.empty()) return;
  const std::string before = text_;
  DeleteSelection();
  int room = characterLimit > 0 ? characterLimit - Length(text_) : Length(accepted);
  if (room <= 0) {
    if (text_ != before) {
      UpdateLabel();
      onValueChanged.Emit(text_);
    }
    return;
  }
  if (Length(accepted) > room) accepted.resize(utf8::Offset(accepted, room));
  text_.insert(utf8::Offset(text_, caret_), accepted);
  caret_ += Length(accepted);
  anchor_ = caret_;
  UpdateLabel();
  onValueChanged.Emit(text_);
}

void InputField::OnEditKey(EditKey key, bool shift) {
  if (!focused_) return;
  const int n = Length(text_);
  auto move = [&](int to) {
    caret_ = std::clamp(to, 0, n);
    if (!shift) anchor_ = caret_;
  };
  switch (key) {
    case EditKey::Backspace:
    case EditKey::Delete: {
      if (!IsInteractable()) return;
      if (HasSelection()) {
        DeleteSelection();
      } else if (key == EditKey::Backspace && caret_ > 0) {
        const std::size_t s = utf8::Offset(text_, caret_ - 1), e = utf8::Offset(text_, caret_);
        text_.erase(s, e - s);
        anchor_ = --caret_;
      } else if (key == EditKey::Delete && caret_ < n) {
        const std::size_t s = utf8::Offset(text_, caret_), e = utf8::Offset(text_, caret_ + 1);
        text_.erase(s, e - s);
      } else {
        return;
      }
      UpdateLabel();
      onValueChanged.Emit(text_);
      return;
    }
    case EditKey::Left: move(HasSelection() && !shift ? std::min(anchor_, caret_) : caret_ - 1); return;
    case EditKey::Right: move(HasSelection() && !shift ? std::max(anchor_, caret_) : caret_ + 1); return;
    case EditKey::Home: move(0); return;
    case EditKey::End: move(n); return;
    case EditKey::SelectAll:
      anchor_ = 0;
      caret_ = n;
      return;
    case EditKey::Enter:
      DeactivateInputField();
      return;
  }
}

int InputField::CharIndexAtScreen(Vector2 screen) const {
  const Text* label = textComponent.Get();
  if (!label) return caret_;
  RectTransform* rt = label->rectTransform();
  if (!rt) return caret_;
  const Rect r = WidgetSystem::ScreenRect(*rt);
  Canvas* canvas = label->canvas();
  const float scale = canvas ? canvas->rootCanvas()->scaleFactor() : 1.0f;
  return TextMetrics::IndexAtX(text_, label->style, (screen.x - r.x) / scale);
}

void InputField::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (e.button != PointerEventData::Button::Left || !IsInteractable()) return;
  // The press selects the field (focus); a press on a focused field moves the caret.
  const bool hadFocus = focused_;
  if (!hadFocus) return;
  caret_ = anchor_ = CharIndexAtScreen(e.position);
}

void InputField::UpdateLabel() {
  if (Text* label = textComponent.Get()) {
    if (contentType == ContentType::Password) {
      std::string stars;
      for (std::size_t pos = 0; pos < text_.size();) {
        (void)utf8::Next(text_, pos);
        stars += '*';
      }
      label->SetText(stars);
    } else {
      label->SetText(text_);
    }
  }
  if (Text* ph = placeholder.Get()) ph->SetEnabled(text_.empty());
}

void InputField::ReadFields(const FieldReader& fields) {
  Selectable::ReadFields(fields);
  if (fields.Has("textComponent")) textComponent = Ref<Text>(fields.Locate<Text>("textComponent"));
  if (fields.Has("placeholder")) placeholder = Ref<Text>(fields.Locate<Text>("placeholder"));
  characterLimit = fields.GetInt("characterLimit", characterLimit);
  contentType = static_cast<ContentType>(fields.GetInt("contentType", static_cast<int>(contentType)));
  text_ = fields.GetString("text", text_);
}

}  // namespace engine
