/*
 * Edits one line of UTF-8 text through typed input, edit keys and presses, and mirrors it into a
 * label. The caret and the anchor are code point indices, equal when nothing is selected, and are
 * turned into byte offsets just before the string is cut or extended. Edits change the text first,
 * then refresh the label, then emit onValueChanged, so listeners see a label that is up to date.
 * Focus builds the frame and caret objects once and afterwards only shows or hides them; Update
 * moves and blinks the caret.
 */
#include "engine/widgets/InputField.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/scene/FieldReader.h"
#include "engine/scene/SceneObject.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/Graphic.h"
#include "engine/widgets/WidgetSystem.h"

namespace engine {

namespace {
// Counts code points, not bytes: "é" is one although it takes two bytes in UTF-8.
int Length(const std::string& s) { return static_cast<int>(utf8::Count(s)); }
}  // namespace

void InputField::SetText(std::string value, bool notify) {
  // Cut before the comparison below, so a value that differs only beyond the limit raises no
  // event. With a limit of 3, "abcd" over "abc" changes nothing.
  if (characterLimit > 0 && Length(value) > characterLimit) value.resize(utf8::Offset(value, characterLimit));
  const bool changed = value != text_;
  text_ = std::move(value);
  const int n = Length(text_);
  // A shorter text pulls both indices back to its end; later offsets rely on them being in range.
  caret_ = std::min(caret_, n);
  anchor_ = std::min(anchor_, n);
  UpdateLabel();
  if (changed && notify) onValueChanged.Emit(text_);
}

void InputField::ActivateInputField() {
  if (focused_ || !IsInteractable()) return;
  // Focus keeps the caret where it was.
  focused_ = true;
  // Drops any selection. The bound is needed because ReadFields can replace the text without
  // touching the caret.
  caret_ = anchor_ = std::min(caret_, Length(text_));
  ShowFocus(true);
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  // Cleared before the event goes out, so a listener that deactivates the field again returns at
  // once and onEndEdit fires once per focus.
  focused_ = false;
  anchor_ = caret_;
  ShowFocus(false);
  onEndEdit.Emit(text_);
}

Image* InputField::caret() const {
  SceneObject* o = caretObj_.Get();
  return o ? o->Locate<Image>() : nullptr;
}

void InputField::ShowFocus(bool on) {
  if (on && !frame_) {
    // Four edges just inside the field's rect; nothing of it takes a tap.
    frame_ = SceneObject::CreateRect("FocusFrame", &GetTransform());
    if (RectTransform* fr = frame_->GetRectTransform()) {
      // Stretched anchors with no size delta make the frame follow the field's rect when it is
      // resized.
      fr->SetAnchorMin({0, 0});
      fr->SetAnchorMax({1, 1});
      fr->SetSizeDelta({0, 0});
    }
    struct Edge {
      Vector2 min, max, size;
    };
    // Bottom, top, left and right. The anchors span the long side, so its size is 0 and only the
    // thickness is given.
    const Edge edges[] = {{{0, 0}, {1, 0}, {0, kFrameWidth}},
                          {{0, 1}, {1, 1}, {0, kFrameWidth}},
                          {{0, 0}, {0, 1}, {kFrameWidth, 0}},
                          {{1, 0}, {1, 1}, {kFrameWidth, 0}}};
    for (const Edge& e : edges) {
      Ref<SceneObject> edge = SceneObject::CreateRect("Edge", &frame_->GetTransform());
      RectTransform* er = edge->GetRectTransform();
      er->SetAnchorMin(e.min);
      er->SetAnchorMax(e.max);
      // On the thin axis the pivot sits on the anchor, so the edge grows inwards: the top edge has
      // pivot y 1 and covers the 4 units below the field's top.
      er->SetPivot({e.min.x == e.max.x ? e.min.x : 0.5f, e.min.y == e.max.y ? e.min.y : 0.5f});
      er->SetSizeDelta(e.size);
      er->SetAnchoredPosition({0, 0});
      auto* img = edge->AddComponent<Image>();
      img->color = kFrameColor;
      img->raycastTarget = false;
    }
  }
  if (on && !caretObj_) {
    // Under the label, the offset from the label's left edge can serve directly as the caret's
    // position.
    Transform* parent = textComponent ? &textComponent->GetTransform() : &GetTransform();
    caretObj_ = SceneObject::CreateRect("Caret", parent);
    auto* img = caretObj_->AddComponent<Image>();
    img->raycastTarget = false;
  }
  if (SceneObject* f = frame_.Get()) f->SetActive(on);
  if (SceneObject* c = caretObj_.Get()) c->SetActive(on);
  blinkStart_ = Time::unscaledTime();
  if (on) PlaceCaret();
}

float InputField::CaretOffset() const {
  const Text* label = textComponent.Get();
  if (!label) return 0;
  // Measures what is shown, since stars and the real characters differ in width.
  const std::string shown = contentType == ContentType::Password ? std::string(static_cast<std::size_t>(Length(text_)), '*') : text_;
  const float before = TextMetrics::CaretX(shown, label->style, caret_);
  const float all = TextMetrics::CaretX(shown, label->style, Length(shown));
  const RectTransform* rt = label->rectTransform();
  const float width = rt ? rt->rect().width : 0;
  // With a rect 200 wide, text 80 wide and 30 of it before the caret, the caret is at 90 when
  // centred, at 150 when right aligned and at 30 when left aligned.
  switch (label->alignment) {
    case TextAnchor::UpperCenter:
    case TextAnchor::MiddleCenter:
    case TextAnchor::LowerCenter: return (width - all) * 0.5f + before;
    case TextAnchor::UpperRight:
    case TextAnchor::MiddleRight:
    case TextAnchor::LowerRight: return width - all + before;
    default: return before;
  }
}

void InputField::PlaceCaret() {
  SceneObject* c = caretObj_.Get();
  if (!c) return;
  RectTransform* cr = c->GetRectTransform();
  const Text* label = textComponent.Get();
  if (!cr) return;
  const float height = label ? label->style.fontSize * 1.15f : 30.0f;
  cr->SetAnchorMin({0, 0.5f});
  cr->SetAnchorMax({0, 0.5f});
  cr->SetPivot({0, 0.5f});
  cr->SetSizeDelta({kCaretWidth, height});
  cr->SetAnchoredPosition({CaretOffset(), 0});
  if (auto* img = c->Locate<Image>()) {
    img->color = label ? label->color : Color{0, 0, 0, 1};
    // Stays opaque even when the label's colour is translucent.
    img->color.a = 1;
  }
}

void InputField::Update() {
  SceneObject* c = caretObj_.Get();
  if (!focused_ || !c) return;
  // Placed anew each frame, so key moves and changes of the label's rect need no call of their
  // own.
  PlaceCaret();
  // On for a blink, off for a blink, from the last edit or focus.
  const float t = Time::unscaledTime() - blinkStart_;
  // At 0.3 s the quotient truncates to 0 and the caret is on; at 0.7 s it is 1 and off; at 1.2 s
  // it is 2 and on again.
  const bool on = static_cast<int>(t / kCaretBlinkSeconds) % 2 == 0;
  if (Image* img = caret(); img && img->Enabled() != on) img->SetEnabled(on);
}

// Leaves the anchor alone, so moving just one of the two makes a selection.
void InputField::SetCaretPosition(int index) { caret_ = std::clamp(index, 0, Length(text_)); }
void InputField::SetSelectionAnchorPosition(int index) { anchor_ = std::clamp(index, 0, Length(text_)); }

std::string InputField::SelectedText() const {
  // The anchor lies behind the caret when the selection was made leftwards, hence the ordering.
  const int a = std::min(anchor_, caret_), b = std::max(anchor_, caret_);
  const std::size_t s = utf8::Offset(text_, a), e = utf8::Offset(text_, b);
  return text_.substr(s, e - s);
}

// Changes only the text and the indices; the caller refreshes the label and emits the event.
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
    // Password comes here too. Control codes are refused, so line breaks and tabs drop out of the
    // input.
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
  // Tested before the selection is deleted: input that is refused entirely leaves the selected
  // text in place.
  if (accepted.empty()) return;
  const std::string before = text_;
  DeleteSelection();
  // Counted after the deletion, so typing over a selection works in a full field: limit 5, "hello"
  // with two selected leaves room for 2.
  int room = characterLimit > 0 ? characterLimit - Length(text_) : Length(accepted);
  if (room <= 0) {
    // Reached with a change when the text was longer than the limit to begin with; the removed
    // selection must still be reported.
    if (text_ != before) {
      UpdateLabel();
      onValueChanged.Emit(text_);
    }
    return;
  }
  // Cut at a code point boundary, so no UTF-8 sequence is split.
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
    // With shift the anchor stays behind and the selection grows or shrinks.
    if (!shift) anchor_ = caret_;
  };
  switch (key) {
    case EditKey::Backspace:
    case EditKey::Delete: {
      // Only deletion needs an interactable field; moves and Enter need just the focus.
      if (!IsInteractable()) return;
      if (HasSelection()) {
        DeleteSelection();
      } else if (key == EditKey::Backspace && caret_ > 0) {
        const std::size_t s = utf8::Offset(text_, caret_ - 1), e = utf8::Offset(text_, caret_);
        text_.erase(s, e - s);
        // Backspace takes the code point before the caret, so both indices step back. Delete takes
        // the one after it and leaves them.
        anchor_ = --caret_;
      } else if (key == EditKey::Delete && caret_ < n) {
        const std::size_t s = utf8::Offset(text_, caret_), e = utf8::Offset(text_, caret_ + 1);
        text_.erase(s, e - s);
      } else {
        // Nothing to remove at this end of the text, so no event is raised.
        return;
      }
      UpdateLabel();
      onValueChanged.Emit(text_);
      return;
    }
    // Without shift a selection collapses to its near end instead of stepping: for 2 to 5, Left
    // goes to 2 and Right to 5.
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
  // Without a label the present caret is the answer, so a caller that applies it moves nothing.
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
  // Restarts the blink and shows the caret at once, so it stays lit while typing goes on.
  blinkStart_ = Time::unscaledTime();
  if (Image* img = caret(); img && !img->Enabled()) img->SetEnabled(true);
  if (Text* label = textComponent.Get()) {
    if (contentType == ContentType::Password) {
      std::string stars;
      // One star per code point: a two-byte "é" adds one star, not two.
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
  // Stored directly, so loading raises no onValueChanged.
  text_ = fields.GetString("text", text_);
}

}  // namespace engine
