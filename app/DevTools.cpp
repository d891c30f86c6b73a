#include "app/DevTools.h"

#include "devtools/gm/GameManagerInfo.h"
#include "devtools/ragdoll/RagdollDemo.h"
#include "devtools/terrain/GroundEditorWindow.h"
#include "engine/backend/headless/Scenario.h"
#include "engine/device/DeveloperGate.h"
#include "engine/device/Log.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneObject.h"
#include "engine/widgets/Graphic.h"
#include "playerdata/store/UserData.h"
#include "screens/menu/UIMenuControl.h"
#include "screens/menu/UIMenuTop.h"

namespace {

GameManagerInfo* Panel() {
  if (GameManagerInfo* gm = GameManagerInfo::I.Get()) return gm;
  engine::Ref<engine::SceneObject> go = engine::SceneObject::Create("GMTOOL");
  if (!go) return nullptr;
  engine::KeepAcrossScenes(*go);
  return go->AddComponent<GameManagerInfo>();
}

GroundEditorWindow* Terrain(bool make) {
  static engine::Ref<GroundEditorWindow> window;
  if (window || !make) return window.Get();
  engine::Ref<engine::SceneObject> go = engine::SceneObject::Create("GroundEditor");
  if (!go) return nullptr;
  engine::KeepAcrossScenes(*go);
  window = engine::Ref<GroundEditorWindow>(go->AddComponent<GroundEditorWindow>());
  return window.Get();
}

RagdollDemo* Demo(bool make) {
  static engine::Ref<RagdollDemo> demo;
  if (demo || !make) return demo.Get();
  engine::Ref<engine::SceneObject> go = engine::SceneObject::Create("RagdollDemo");
  if (!go) return nullptr;
  engine::KeepAcrossScenes(*go);
  demo = engine::Ref<RagdollDemo>(go->AddComponent<RagdollDemo>());
  return demo.Get();
}

}  // namespace

DevTools::DevTools() {
  // The GM button opens the panel; it is hidden while the gate is off, and
  // the panel refuses to show then too.
  tokens.push_back(UIMenuControl::hooks.showGMPanel.Install([] {
    if (!engine::DeveloperGate::IsOn()) return;
    if (GameManagerInfo* gm = Panel()) gm->Show();
  }));
  tokens.push_back(GameManagerInfo::openTerrainEditor.Install([] {
    if (GroundEditorWindow* w = Terrain(engine::DeveloperGate::IsOn())) w->Show();
  }));
  // "command terrain CAPTION" presses a button of the painting window; "terrain" dumps it.
  tokens.push_back(engine::Scenario::RegisterCommand("terrain", [](const std::vector<std::string>& args) {
    GroundEditorWindow* w = Terrain(false);
    return w && args.size() == 1 && w->Run(args[0]);
  }));
  tokens.push_back(engine::Scenario::RegisterStateDump("terrain", [] {
    GroundEditorWindow* w = Terrain(false);
    return w ? w->Dump() : std::string("null");
  }));
  tokens.push_back(GameManagerInfo::openRagdollDemo.Install([] {
    if (RagdollDemo* d = Demo(engine::DeveloperGate::IsOn())) d->Show();
  }));
  // "command ragdoll BUTTON X Y": a press of mouse button 0, 1 or 2 at a point of the demo's view.
  tokens.push_back(engine::Scenario::RegisterCommand("ragdoll", [](const std::vector<std::string>& args) {
    RagdollDemo* d = Demo(false);
    if (!d || args.size() != 3) return false;
    try {
      d->Press(std::stoi(args[0]), {std::stof(args[1]), std::stof(args[2])});
      return true;
    } catch (...) {
      return false;
    }
  }));
  tokens.push_back(engine::Scenario::RegisterStateDump("ragdoll", [] {
    RagdollDemo* d = Demo(false);
    return d ? d->Dump() : std::string("null");
  }));
  // "command gm CAPTION" presses a button of the open panel (a section must be open);
  // "command gm.field NAME TEXT" types into one of its fields.
  tokens.push_back(engine::Scenario::RegisterCommand("gm", [](const std::vector<std::string>& args) {
    GameManagerInfo* gm = GameManagerInfo::I.Get();
    return gm && args.size() == 1 && gm->Run(args[0]);
  }));
  tokens.push_back(engine::Scenario::RegisterCommand("gm.field", [](const std::vector<std::string>& args) {
    GameManagerInfo* gm = GameManagerInfo::I.Get();
    return gm && args.size() == 2 && gm->SetField(args[0], args[1]);
  }));
  // "topbar": the diamonds and energy the top bar shows, beside the stored values.
  tokens.push_back(engine::Scenario::RegisterStateDump("topbar", [] {
    auto text = [](const engine::Ref<engine::Text>& t) { return t ? "\"" + t->text() + "\"" : std::string("null"); };
    if (!UIMenuTop::HasInstance()) return std::string("null");
    UIMenuTop& top = UIMenuTop::Instance();
    return "{\"diamond\":" + text(top.PlayerDiamond) + ",\"energy\":" + text(top.PlayerEnergy) +
           ",\"diam\":" + std::to_string(UserData::Diam()) + "}";
  }));
  tokens.push_back(engine::Scenario::RegisterStateDump("gm", [] {
    GameManagerInfo* gm = GameManagerInfo::I.Get();
    return gm ? gm->Dump() : std::string("null");
  }));
}
