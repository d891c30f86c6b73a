/*
 * Binds component type names to the widget classes, then installs the widget system. Each string
 * is the key its class is registered under, so renaming one breaks whatever still refers to the
 * old name.
 */
#include "engine/scene/ComponentRegistry.h"
#include "engine/widgets/Widgets.h"

namespace engine {

// LayoutGroup and HorizontalOrVerticalLayoutGroup have no entry: their constructors are protected,
// so neither can be built on its own. A new concrete widget needs its own line here to be known by
// name.
void RegisterWidgetTypes() {
  ComponentRegistry::Register<Canvas>("Canvas");
  ComponentRegistry::Register<CanvasScaler>("CanvasScaler");
  ComponentRegistry::Register<CanvasGroup>("CanvasGroup");
  ComponentRegistry::Register<GraphicRaycaster>("GraphicRaycaster");
  ComponentRegistry::Register<RectMask2D>("RectMask2D");
  ComponentRegistry::Register<Mask>("Mask");
  ComponentRegistry::Register<EventSystem>("EventSystem");
  ComponentRegistry::Register<Image>("Image");
  ComponentRegistry::Register<RawImage>("RawImage");
  ComponentRegistry::Register<Text>("Text");
  ComponentRegistry::Register<Button>("Button");
  ComponentRegistry::Register<Toggle>("Toggle");
  ComponentRegistry::Register<ToggleGroup>("ToggleGroup");
  ComponentRegistry::Register<Slider>("Slider");
  ComponentRegistry::Register<ScrollRect>("ScrollRect");
  ComponentRegistry::Register<HorizontalLayoutGroup>("HorizontalLayoutGroup");
  ComponentRegistry::Register<VerticalLayoutGroup>("VerticalLayoutGroup");
  ComponentRegistry::Register<GridLayoutGroup>("GridLayoutGroup");
  ComponentRegistry::Register<LayoutElement>("LayoutElement");
  ComponentRegistry::Register<ContentSizeFitter>("ContentSizeFitter");
  ComponentRegistry::Register<InputField>("InputField");
  ComponentRegistry::Register<Animator>("Animator");
  WidgetSystem::Install();
}

}  // namespace engine
