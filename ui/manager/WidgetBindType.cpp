/*
 * Turns bind kinds into names and back, and fetches the matching component from a scene object.
 * Both name functions read one array whose positions are the enum's numbers, so the two directions
 * agree. The component lookup stands apart from it: a switch from kind to engine class, giving
 * null for a kind it does not list.
 */
#include "ui/manager/WidgetBindType.h"

#include <array>

#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/widgets/Widgets.h"

namespace {
// Entry i must be the name of the enum member numbered i: kNames[5] is "Text", and Text is 5. A
// member added to the enum needs its name at the same place here and a larger array size.
constexpr std::array<std::string_view, 28> kNames = {
    "None", "SceneObject", "Button", "Transform", "RectTransform", "Text", "HorizontalOrVerticalLayoutGroup",
    "InputField", "Toggle", "Image", "Sprite", "ScrollRect", "Slider", "Dropdown", "GridLayoutGroup", "Camera",
    "RawImage", "ContentSizeFitter", "LayoutElement", "TextMesh", "JoyStick", "Animator", "RankItemList",
    "CanvasGroup", "Canvas", "Animation", "VerticalLayout", "HorizontalLayout"};

template <class T>
engine::Component* Get(engine::SceneObject& o) {
  return o.Locate<T>();
}
}  // namespace

// A value outside the array gives an empty view. A negative one becomes huge as size_t and fails
// the same test.
std::string_view WidgetBindTypeName(WidgetBindType t) {
  const auto i = static_cast<std::size_t>(t);
  return i < kNames.size() ? kNames[i] : std::string_view{};
}

// The match is exact, letter case included; a name not in the array gives nullopt, not None.
std::optional<WidgetBindType> WidgetBindTypeFromName(std::string_view name) {
  for (std::size_t i = 0; i < kNames.size(); ++i)
    if (kNames[i] == name) return static_cast<WidgetBindType>(i);
  return std::nullopt;
}

engine::Component* WidgetComponentOf(engine::SceneObject& o, WidgetBindType kind) {
  using K = WidgetBindType;
  switch (kind) {
    case K::Button: return Get<engine::Button>(o);
    case K::Text: return Get<engine::Text>(o);
    case K::HorizontalOrVerticalLayoutGroup: return Get<engine::HorizontalOrVerticalLayoutGroup>(o);
    case K::InputField: return Get<engine::InputField>(o);
    case K::Toggle: return Get<engine::Toggle>(o);
    case K::Image: return Get<engine::Image>(o);
    case K::ScrollRect: return Get<engine::ScrollRect>(o);
    case K::Slider: return Get<engine::Slider>(o);
    case K::GridLayoutGroup: return Get<engine::GridLayoutGroup>(o);
    case K::Camera: return Get<engine::Camera>(o);
    case K::RawImage: return Get<engine::RawImage>(o);
    case K::ContentSizeFitter: return Get<engine::ContentSizeFitter>(o);
    case K::LayoutElement: return Get<engine::LayoutElement>(o);
    case K::Animator: return Get<engine::Animator>(o);
    case K::Animation: return Get<engine::Animator>(o);  // clips play through the animator
    case K::VerticalLayout: return Get<engine::VerticalLayoutGroup>(o);
    case K::HorizontalLayout: return Get<engine::HorizontalLayoutGroup>(o);
    default: return nullptr;  // Dropdown, TextMesh, JoyStick, RankItemList, CanvasGroup, Canvas: no handler
  }
}
