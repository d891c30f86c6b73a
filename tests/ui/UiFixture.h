/*
 * Gives panel tests a scene without a display, in which the panel manager reads its rows, layouts
 * and root from maps and JSON text held by the fixture. A test first describes a panel, then opens
 * it through the manager, then runs frames. The manager reaches the fixture through installed
 * hooks, which look the id up at the moment of the call, so entries may be added at any time
 * before the panel is opened. The hooks point back into the fixture and therefore have to go
 * before it does.
 */
#pragma once
// A headless scene with the widget toolkit and the panel manager wired to
// rows and layouts given by the test.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/device/Screen.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Object.h"
#include "engine/scene/Template.h"
#include "engine/widgets/Widgets.h"
#include "ui/core/ButtonExtension.h"
#include "ui/core/EventUtil.h"
#include "ui/core/UISequence.h"
#include "ui/manager/FollowDragPos.h"
#include "ui/manager/UIManager.h"

namespace uitest {

// The canvas is a fixed 1920 by 1080, so a centred widget lies at (960, 540), the point the
// pointer tests click.
inline constexpr const char* kRoot = R"({"name":"UIRoot","components":[{"type":"UIRoot",
  "ui_canvas_main_front":"Canvas","EventSystem":"EventSystem"}],
  "children":[{"name":"EventSystem","components":[{"type":"EventSystem"}]},
    {"name":"Canvas","rect":{"anchorMin":[0,0],"anchorMax":[0,0],"sizeDelta":[1920,1080]},
     "components":[{"type":"Canvas"},{"type":"CanvasScaler"},{"type":"GraphicRaycaster"}]}]})";

// Anchors from 0 to 1 with a zero sizeDelta stretch the mask over its whole parent.
inline constexpr const char* kMask = R"({"name":"UIMask","rect":{"anchorMin":[0,0],"anchorMax":[1,1],"sizeDelta":[0,0]},
  "components":[{"type":"Image","color":"#00000078"},{"type":"Button"}]})";

// A full-screen panel with one child canvas of each given order.
inline std::string PanelWithCanvases(const std::string& name, std::vector<int> orders) {
  std::string children;
  // Orders {5, 9} give the children C0 with sortingOrder 5 and C1 with 9; an empty list gives a
  // panel without children. The comma goes before each entry but the first, as JSON allows none at
  // the end.
  for (std::size_t i = 0; i < orders.size(); ++i) {
    if (i) children += ",";
    children += R"({"name":"C)" + std::to_string(i) + R"(","rect":{},"components":[{"type":"Canvas","sortingOrder":)" +
                std::to_string(orders[i]) + "}]}";
  }
  return R"({"name":")" + name +
         R"(","rect":{"anchorMin":[0,0],"anchorMax":[1,1],"sizeDelta":[0,0]},"components":[{"type":"UIWidgetBinds"}],"children":[)" +
         children + "]}";
}

// Layouts name their components by these strings, so the types have to be registered before a
// template that uses them is instantiated.
inline void RegisterAll() {
  engine::RegisterWidgetTypes();
  engine::ComponentRegistry::Register<UIWidgetBinds>("UIWidgetBinds");
  engine::ComponentRegistry::Register<UIRoot>("UIRoot");
  engine::ComponentRegistry::Register<ButtonExtension>("ButtonExtension");
  engine::ComponentRegistry::Register<UIEventListener>("UIEventListener");
  engine::ComponentRegistry::Register<FollowDragPos>("FollowDragPos");
}

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Screen::ResetForTests();
    backend.Init();
    RegisterAll();
    // Returns a copy of the row, so a later change in the map does not reach a row already handed
    // out. An unknown id gives nullopt.
    tokens.push_back(UIManager::hooks.row.Install([this](int id) -> std::optional<UIRow> {
      auto it = rows.find(id);
      if (it == rows.end()) return std::nullopt;
      return it->second;
    }));
    tokens.push_back(UIManager::hooks.loadTemplate.Install([this](int id) -> engine::ObjectTemplate {
      // Counted before the lookup, so the mask and ids without a layout are counted as well.
      ++loads[id];
      // The mask has a fixed layout here; an entry for 102 in the layouts map would not be used.
      if (id == 102) return engine::ObjectTemplate::FromJsonText(kMask, "mask");
      auto it = layouts.find(id);
      if (it == layouts.end()) return {};
      return engine::ObjectTemplate::FromJsonText(it->second, "panel " + std::to_string(id));
    }));
    tokens.push_back(UIManager::hooks.createRoot.Install(
        [] { return engine::Instantiate(engine::ObjectTemplate::FromJsonText(kRoot, "root")); }));
  }
  void TearDown() override {
    // The hooks capture this fixture, so they are dropped while it is still whole and before the
    // backend goes down.
    tokens.clear();
    backend.Shutdown();
  }

  // A row with the given fields set (the rest 0).
  UIRow& Row(int id, int layer = 1000) {
    // Creates the row on first use and otherwise returns the existing one, with its layer set
    // again and its other fields kept. The reference stays valid when more rows are added, because
    // a std::map does not move its entries.
    UIRow& r = rows[id];
    r.id = id;
    r.layer_order = layer;
    return r;
  }
  void Panel(int id, const std::string& json, int layer = 1000) {
    Row(id, layer);
    layouts[id] = json;
  }
  void SimplePanel(int id, int layer = 1000) { Panel(id, PanelWithCanvases("P" + std::to_string(id), {}), layer); }

  UIManager* ui() { return UIManager::Instance(); }
  void Frames(int n = 1, float ms = 16) { backend.RunFrames(n, ms); }

  engine::HeadlessBackend backend;
  // A derived fixture can add its own tokens here and they are released with the others in
  // TearDown.
  std::vector<engine::HookToken> tokens;
  std::map<int, UIRow> rows;
  std::map<int, std::string> layouts;
  std::map<int, int> loads;
};

}  // namespace uitest
