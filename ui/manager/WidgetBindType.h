#pragma once
// The kind of a bound widget, as layouts store it (by member name or number).
#include <optional>
#include <string_view>

enum class WidgetBindType {
  None = 0,
  SceneObject = 1,
  Button = 2,
  Transform = 3,
  RectTransform = 4,
  Text = 5,
  HorizontalOrVerticalLayoutGroup = 6,
  InputField = 7,
  Toggle = 8,
  Image = 9,
  Sprite = 10,
  ScrollRect = 11,
  Slider = 12,
  Dropdown = 13,
  GridLayoutGroup = 14,
  Camera = 15,
  RawImage = 16,
  ContentSizeFitter = 17,
  LayoutElement = 18,
  TextMesh = 19,
  JoyStick = 20,
  Animator = 21,
  RankItemList = 22,
  CanvasGroup = 23,
  Canvas = 24,
  Animation = 25,
  VerticalLayout = 26,
  HorizontalLayout = 27,
};

std::string_view WidgetBindTypeName(WidgetBindType t);
std::optional<WidgetBindType> WidgetBindTypeFromName(std::string_view name);

namespace engine {
class SceneObject;
class Component;
}  // namespace engine

// The component of that kind on obj (null for the kinds bound as the object
// itself, for kinds without a handler, and when the object has none).
engine::Component* WidgetComponentOf(engine::SceneObject& obj, WidgetBindType kind);
// Kinds bound as the scene object itself.
inline bool BindsObject(WidgetBindType k) {
  return k == WidgetBindType::SceneObject || k == WidgetBindType::Sprite || k == WidgetBindType::Transform ||
         k == WidgetBindType::RectTransform;
}
