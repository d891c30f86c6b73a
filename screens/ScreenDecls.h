#pragma once
// What the screens' headers name without including: the widget kinds a view
// binds and the panel that carries it. A screen header includes this in place
// of a list of its own.
namespace engine {
class Animator;
class Button;
class CanvasGroup;
class Graphic;
class Image;
class InputField;
class SceneObject;
class ScrollRect;
class Slider;
class Sprite;
class Text;
class Toggle;
class Transform;
}  // namespace engine
class UIWidgetBinds;
