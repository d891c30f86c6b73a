// Panel layouts come in the downloaded bundles: any bytes give a panel (its
// widgets bound by name, laid out on a canvas for a frame) or a logged
// refusal. The layout check reads them too, against a small screen table.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/device/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Object.h"
#include "engine/scene/Template.h"
#include "engine/widgets/Widgets.h"
#include "ui/core/ButtonExtension.h"
#include "ui/core/EventUtil.h"
#include "ui/manager/FollowDragPos.h"
#include "ui/manager/LayoutValidator.h"
#include "ui/manager/UIBase.h"

namespace {

constexpr const char* kCanvas = R"({"name":"Canvas","rect":{"anchorMin":[0,0],"anchorMax":[0,0],"sizeDelta":[1920,1080]},
  "components":[{"type":"Canvas"},{"type":"CanvasScaler"},{"type":"GraphicRaycaster"}]})";

const UIScreenWidgets kScreen{100032, "UITipSimple", "UITipSimple",
                              {{"ConfirmBtn", WidgetBindType::Button},
                               {"Tip", WidgetBindType::Text},
                               {"Root", WidgetBindType::RectTransform, true}}};

// A headless scene with the widget toolkit, the panel components and a canvas.
struct Scene {
  Scene() {
    engine::SetLogLevel(engine::LogLevel::Error);
    backend.Init();
    engine::RegisterWidgetTypes();
    engine::ComponentRegistry::Register<UIWidgetBinds>("UIWidgetBinds");
    engine::ComponentRegistry::Register<ButtonExtension>("ButtonExtension");
    engine::ComponentRegistry::Register<UIEventListener>("UIEventListener");
    engine::ComponentRegistry::Register<FollowDragPos>("FollowDragPos");
    canvas = engine::Instantiate(engine::ObjectTemplate::FromJsonText(kCanvas, "canvas"));
  }
  engine::HeadlessBackend backend;
  engine::Ref<engine::SceneObject> canvas;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Never shut down: at exit the engine's own statics go before a static scene would.
  static Scene& scene = *new Scene;
  engine::LogCapture quiet;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  (void)ValidateLayout(text, kScreen, "fuzz");

  const auto layout = engine::ObjectTemplate::FromJsonText(text, "fuzz");
  if (!layout) return 0;
  auto panel = engine::Instantiate(layout, &scene.canvas->GetTransform());
  if (!panel) return 0;
  if (auto* binds = panel->Locate<UIWidgetBinds>()) (void)binds->Check();
  scene.backend.Frame();
  engine::DestroyImmediate(*panel);
  return 0;
}
