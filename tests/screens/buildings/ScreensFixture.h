/*
 * Screen tests build on this fixture: it feeds the panel manager through hooks, so that opening a
 * panel by id parses the real layout text and needs no layout table. The hooks and the screen
 * installers hand back tokens that sit in one list for the length of a test. Tests then open a
 * panel, step frames, press buttons by path and read texts back through the static helpers, which
 * answer a missing node with a plain false, an empty list or a marker text. Teardown closes the
 * panels while the hooks are still in place, and only then drops the tokens.
 */
#pragma once
// The building screens on their shipped layouts over the model fixture: the
// panel manager serves the layouts from the content folder, the screens are
// installed as the game installs them, a reward fly-out stands by, and the
// map item under a model records what the model asks of it.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/resources/Asset.h"
#include "engine/scene/Object.h"
#include "engine/scene/Template.h"
#include "engine/widgets/Graphic.h"
#include "engine/widgets/Selectable.h"
#include "engine/widgets/Widgets.h"
#include "screens/buildings/BuildingScreens.h"
#include "tests/playerdata/ModelFixture.h"
#include "tests/ui/UiFixture.h"
#include "ui/feedback/UIRewardTool.h"
#include "ui/manager/UIManager.h"

namespace bstest {

// A file that can't be opened gives an empty string, not an error, so a mistyped layout name first
// shows up as a template parsed from no text.
inline std::string Shipped(const std::string& rel) {
  std::ifstream in(std::filesystem::path(GAME_CONTENT_DIR) / rel);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The map item under a model: the upgrade screen it would open is counted,
// and its renderer's level pictures are named "level <n>".
class Item : public pdtest::FakeItem {
 public:
  using FakeItem::FakeItem;
  void OpenUpgradeScreen() override { ++upgradeScreens; }
  // Only levels listed in drawnLevels have a picture. With {1, 3} listed, level 3 gives "level 3"
  // and level 2 gives null; the list starts empty, so a test must fill it to see any picture.
  std::shared_ptr<engine::Sprite> LevelPicture(int level) const override {
    if (!std::count(drawnLevels.begin(), drawnLevels.end(), level)) return nullptr;
    return std::make_shared<engine::Sprite>("level " + std::to_string(level), nullptr, engine::SpriteRect{});
  }
  // This goes through the same list, so setting nextLevel isn't enough: the level must be in
  // drawnLevels too. The default of -1 gives null unless it is listed.
  std::shared_ptr<engine::Sprite> NextLevelPicture() const override { return LevelPicture(nextLevel); }
  int upgradeScreens = 0;
  std::vector<int> drawnLevels;
  int nextLevel = -1;
};

class Screens : public pdtest::Models {
 protected:
  // The base fixture comes up first, then the hooks, then the screens. The tokens are kept because
  // the hooks have to last for the whole test.
  void SetUp() override {
    Models::SetUp();
    uitest::RegisterAll();
    // Any id gets a row, all on the same layer order, so a panel needs no table entry to open.
    tokens.push_back(UIManager::hooks.row.Install([](int id) -> std::optional<UIRow> {
      UIRow r;
      r.id = id;
      r.layer_order = 2;
      return r;
    }));
    // The lambda holds `this` and looks in `files` at load time, so a test may change the map
    // before it opens a panel. An id that isn't in the map gives an empty template.
    tokens.push_back(UIManager::hooks.loadTemplate.Install([this](int id) -> engine::ObjectTemplate {
      if (id == 102) return engine::ObjectTemplate::FromJsonText(uitest::kMask, "mask");
      auto it = files.find(id);
      if (it == files.end()) return {};
      const std::string rel = "templates/ui/buildings/" + it->second + ".prefab";
      return engine::ObjectTemplate::FromJsonText(Shipped(rel), rel);
    }));
    tokens.push_back(UIManager::hooks.createRoot.Install(
        [] { return engine::Instantiate(engine::ObjectTemplate::FromJsonText(uitest::kRoot, "root")); }));
    for (auto& t : InstallBuildingScreens()) tokens.push_back(std::move(t));
    rewardHost = engine::Instantiate(engine::ObjectTemplate::FromJsonText(R"({"name":"RewardTool"})", "tool"));
    if (rewardHost) rewardHost->AddComponent<UIRewardTool>();
    Spy({EventDefine::CheckTask, EventDefine::CurSelectUI, EventDefine::CheckProcess, EventDefine::MoveToTargetItem,
         EventDefine::CurFarmlandUIAction});
  }
  void TearDown() override {
    // Closing and the two frames after it run before the tokens are cleared, so whatever the
    // panels still do on the way out finds the hooks installed.
    if (UIManager* m = UIManager::Find())
      for (int id : {100019, 100020, 100023, 100024}) m->CloseUI(id);
    Frames(2);
    tokens.clear();
    Models::TearDown();
  }

  void Frames(int n = 1) { backend.RunFrames(n, 16); }
  // One frame runs before the panel is returned. The pointer can be null, so callers check it
  // before use.
  UIWidgetBinds* Open(int uiId) {
    UIWidgetBinds* panel = UIManager::Instance()->OpenUI(uiId);
    Frames(1);
    return panel;
  }
  bool IsOpen(int uiId) const {
    UIManager* m = UIManager::Find();
    return m && m->IsHasUI(uiId);
  }
  // Presses the button at `path` below `root` (the panel or an entry).
  static bool Press(engine::SceneObject* root, const std::string& path) {
    // An empty path means the root itself, which lets a caller press a button it already holds. A
    // null root or an unknown path makes Press return false.
    engine::SceneObject* node = root && !path.empty() ? root->Find(path) : root;
    auto* b = node ? node->Locate<engine::Button>() : nullptr;
    if (!b) return false;
    // The click handlers are invoked directly; whether the button is visible is not checked here,
    // so use ShownAt where that matters.
    b->onClick.Invoke();
    return true;
  }
  static std::string TextAt(engine::SceneObject* root, const std::string& path) {
    engine::SceneObject* node = root ? root->Find(path) : nullptr;
    auto* t = node ? node->Locate<engine::Text>() : nullptr;
    // The marker keeps a missing node or text apart from a text that is there but empty.
    return t ? t->text() : std::string("<none>");
  }
  static bool ShownAt(engine::SceneObject* root, const std::string& path) {
    engine::SceneObject* node = root ? root->Find(path) : nullptr;
    // Being active isn't enough: a node scaled to 0 is active in the hierarchy, yet it counts as
    // hidden here.
    return node && node->ActiveInHierarchy() && node->GetTransform().localScale().x > 0.5f;
  }
  // Active children of the node at `path` below the panel.
  static std::vector<engine::SceneObject*> Entries(engine::SceneObject* root, const std::string& path) {
    std::vector<engine::SceneObject*> out;
    engine::SceneObject* node = root ? root->Find(path) : nullptr;
    if (!node) return out;
    engine::Transform& t = node->GetTransform();
    for (int i = 0; i < t.ChildCount(); ++i)
      if (t.GetChild(i)->GetSceneObject().ActiveSelf()) out.push_back(&t.GetChild(i)->GetSceneObject());
    return out;
  }

  // The first four ids are the panels, the same ones TearDown closes; the 3000xx ids are entries
  // built inside them. A new panel has to be added in both places.
  std::map<int, std::string> files{{100019, "UIBuilding"},      {100020, "UIManufactory"}, {100023, "UIFarm"},
                                   {100024, "UICanteen"},       {300002, "BuildingItem"},  {300006, "FarmItem"},
                                   {300009, "FoodItem"},        {300011, "ProductItem"},   {300012, "ProductMakingItem"},
                                   {300013, "TableFoodItem"},   {300015, "ProductItemStuff"},
                                   {300029, "ProductTipItem"}};
  std::vector<engine::HookToken> tokens;
  engine::Ref<engine::SceneObject> rewardHost;
};

}  // namespace bstest
