#pragma once
// The HUD on the shipped layouts over the quest fixture's small world: the
// main screen, the top bar and the three service panels served from the
// content folder, stand-in panels for the screens the buttons open, and the
// control's sound and tip calls recorded.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/WallClock.h"
#include "engine/device/Log.h"
#include "engine/scene/Object.h"
#include "engine/scene/Template.h"
#include "engine/widgets/Widgets.h"
#include "framework/core/Tips.h"
#include "quests/tasklist/UITaskControl.h"
#include "screens/menu/UIMenu.h"
#include "screens/menu/UIMenuControl.h"
#include "screens/menu/UIMenuTop.h"
#include "tests/quests/QuestFixture.h"
#include "tests/ui/UiFixture.h"
#include "ui/feedback/UIBlur.h"
#include "ui/feedback/UIEffectSystem.h"
#include "ui/feedback/UILoginTip.h"
#include "ui/feedback/UITipSystem.h"
#include "ui/manager/EUIType.h"
#include "ui/manager/UIManager.h"
#include "ui/manager/UIBase.h"

namespace menutest {

// A file that cannot be opened gives an empty string and no error here, so a wrong path shows up
// only later, when the text is parsed or searched.
inline std::string Shipped(const std::string& rel) {
  std::ifstream in(std::filesystem::path(GAME_CONTENT_DIR) / rel);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class Hud : public qtest::Quests {
 protected:
  void SetUp() override {
    Quests::SetUp();
    uitest::RegisterAll();
    ServeHudTables();
    // These singletons outlive a single test, so they are emptied before any screen is registered
    // or opened.
    Singleton<UIMenuControl>::EmptyInstance();
    Singleton<UIMenu>::EmptyInstance();
    Singleton<UIMenuTop>::EmptyInstance();
    Singleton<UITaskControl>::EmptyInstance();
    Singleton<UITipSystem>::EmptyInstance();
    // A static field, put back to 1 so that a shop type chosen by one test does not reach the
    // next.
    UIMenuControl::shopType = 1;
    // The HUD's own panels open with their shipped rows: their flags decide what stays drawn.
    for (int id : {100012, 100017, 100027, 100015, 100016}) rows[id] = ShippedRow(id);
    for (int id : {100013, 100014, 100018, 100034, 100099}) Row(id, 2);
    files = {{100012, "templates/ui/panels/Menu.prefab"},
             {100017, "templates/ui/panels/UIMenuTop.prefab"},
             {100027, "templates/ui/panels/UITip.prefab"},
             {100015, "templates/ui/panels/UIEffectSystem.prefab"},
             {100016, "templates/ui/panels/UIBlur.prefab"}};
    // The map is searched on every call, so a test may change or add a row after SetUp and the
    // next lookup returns it. An id without a row yields nullopt.
    tokens.push_back(UIManager::hooks.row.Install([this](int id) -> std::optional<UIRow> {
      auto it = rows.find(id);
      if (it == rows.end()) return std::nullopt;
      return it->second;
    }));
    tokens.push_back(UIManager::hooks.loadTemplate.Install([this](int id) -> engine::ObjectTemplate {
      opened.push_back(id);
      if (id == 102) return engine::ObjectTemplate::FromJsonText(uitest::kMask, "mask");
      auto it = files.find(id);
      if (it != files.end()) return engine::ObjectTemplate::FromJsonText(Shipped(it->second), it->second);
      // Reached only by ids with a row and no shipped file. An id with neither falls through to
      // the empty template.
      if (rows.count(id))
        return engine::ObjectTemplate::FromJsonText(uitest::PanelWithCanvases("P" + std::to_string(id), {}), "stand-in");
      return {};
    }));
    tokens.push_back(UIManager::hooks.createRoot.Install(
        [] { return engine::Instantiate(engine::ObjectTemplate::FromJsonText(uitest::kRoot, "root")); }));
    tokens.push_back(RegisterScreenOf<UIMenu>());
    tokens.push_back(RegisterScreenOf<UIMenuTop>());
    tokens.push_back(UITipSystem::RegisterScreen());
    tokens.push_back(UIEffectSystem::RegisterScreen());
    tokens.push_back(UIBlur::RegisterScreen());
    tokens.push_back(UIMenuControl::hooks.playSound.Install([this](int id) { sounds.push_back(id); }));
    tokens.push_back(ZVK::Tips::show.Install([this](int id, const std::string&) { tips.push_back(id); }));
    tokens.push_back(UILoginTip::hooks.roleName.Install([] { return std::string("小麦"); }));
    // Only the welcome tip carries the #name# mark; any other id gets the plain newcomer text.
    // Together with the roleName hook this lets a test see whether the name was filled in.
    tokens.push_back(UILoginTip::hooks.tipText.Install([](int id) -> std::optional<std::string> {
      return id == UILoginTip::kWelcomeTip ? "欢迎回来，#name#！" : "新朋友";
    }));
    net->roleName = "小麦";
    Spy({EventDefine::HideUIArrowTip, EventDefine::MenuFlyIconTargetPos, EventDefine::ButtonTip,
         EventDefine::MenuRefreshInfo});
  }

  void TearDown() override {
    // Find may give null, and then there is nothing to close; using Instance here could create a
    // manager just to tear it down.
    if (UIManager* m = UIManager::Find()) {
      m->CloseUI(100012);
      m->CloseUI(100017);
    }
    // The controls go after their panels are closed, so closing still has them to talk to.
    UIMenuControl::Instance().DestroyInstance();
    UITaskControl::Instance().DestroyInstance();
    // The wall clock is global, so a time set by a test has to be undone here.
    engine::WallClock::Reset();
    tokens.clear();
    Quests::TearDown();
  }

  // Tables the HUD reads beyond the quest fixture's.
  void ServeHudTables() {
    Serve("economy", {"id", "value"}, {{"0", "300"}, {"1", "60"}});
    Serve("global", {"id", "value"}, {{"80", "200000"}, {"107", "5019"}, {"108", "5020"}, {"109", "0.9"}});
    Serve("tips_info", {"id", "msg"}, {{"1510", "请先完成引导"}, {"1030", "欢迎回来，#name#！"}, {"1031", "新朋友"}});
    // The rows form a chain: exp_start equals the exp of the row before, giving 0 to 10, 10 to 50,
    // 50 to 100 and 100 to 400. Keep the steps joined when adding a row.
    Serve("trophy_info", {"exp", "id", "exp_start", "award"},
          {{"10", "1", "0", "[]"}, {"50", "2", "10", "[]"}, {"100", "3", "50", "[]"}, {"400", "4", "100", "[]"}});
    Serve("stuffs_shop", {"id", "type"}, {{"2001", "[7]"}, {"2006", "[9]"}});
    Serve("stuffs_storage", {"id", "type"}, {{"1001", "[3, 8]"}});
  }

  // The row of content/tables/ui.tsv for the id (columns by header name).
  static UIRow ShippedRow(int id) {
    std::istringstream in(Shipped("tables/ui.tsv"));
    std::string line;
    std::vector<std::string> header;
    // Empty cells between tabs are kept, so later cells stay under their headers. An empty cell at
    // the very end of a line is not produced, so a row can come out shorter than the header.
    auto split = [](const std::string& l) {
      std::vector<std::string> out;
      std::string cell;
      std::istringstream cells(l);
      while (std::getline(cells, cell, '\t')) out.push_back(cell);
      return out;
    };
    if (std::getline(in, line)) header = split(line);
    UIRow r;
    while (std::getline(in, line)) {
      const auto cells = split(line);
      // Skips blank lines and compares the id as text, so any line whose first cell is not exactly
      // that number is passed over.
      if (cells.empty() || cells[0] != std::to_string(id)) continue;
      // Maps header names to the fields of r, so one loop can fill them all. A numeric column
      // missing from this list is ignored without notice.
      std::map<std::string, int*> ints{{"id", &r.id},
                                       {"layer_order", &r.layer_order},
                                       {"OpenEffect", &r.OpenEffect},
                                       {"dontDestroy", &r.dontDestroy},
                                       {"isPopWindow", &r.isPopWindow},
                                       {"isUseAutoResetLayer", &r.isUseAutoResetLayer},
                                       {"isMain", &r.isMain},
                                       {"clearAsset", &r.clearAsset},
                                       {"needMask", &r.needMask},
                                       {"noNeedCache", &r.noNeedCache},
                                       {"needMaskClose", &r.needMaskClose},
                                       {"openAnimated", &r.openAnimated},
                                       {"closeAnimated", &r.closeAnimated},
                                       {"ignoreStack", &r.ignoreStack},
                                       {"hideOther", &r.hideOther},
                                       {"fullFillScreen", &r.fullFillScreen},
                                       {"isClearSpriteCache", &r.isClearSpriteCache}};
      // Stops at the shorter of header and row; fields past the end of a short row keep their
      // UIRow defaults.
      for (std::size_t i = 0; i < header.size() && i < cells.size(); ++i) {
        auto it = ints.find(header[i]);
        // atoi turns an empty or non-numeric cell into 0, which overwrites the default.
        if (it != ints.end()) *it->second = std::atoi(cells[i].c_str());
        if (header[i] == "sortingLayerName") r.sortingLayerName = cells[i];
      }
      return r;
    }
    // Marks the test as failed but does not stop it; the caller gets a default row with just the
    // id set.
    ADD_FAILURE() << "no ui row " << id;
    r.id = id;
    return r;
  }

  // Creates the row if it is absent, otherwise changes only these three fields. The reference
  // stays valid when more rows are added, as std::map does not move its entries, so a test can
  // adjust further flags through it.
  UIRow& Row(int id, int layer) {
    UIRow& r = rows[id];
    r.id = id;
    r.layer_order = layer;
    r.ignoreStack = 1;
    return r;
  }

  UIManager* ui() { return UIManager::Instance(); }
  bool Open(int id) { return ui()->IsHasUI(id); }
  // The assert leaves only this helper on failure; the test body goes on unless it checks for a
  // fatal failure itself.
  void OpenHud() { ASSERT_NE(ui()->OpenUI(EUIType::Menu), nullptr); }
  void Frames(int n, float ms = 16) { backend.RunFrames(n, ms); }
  // Counts only events that were spied on; an id missing from the Spy list in SetUp has to be
  // added by the test.
  int Count(int id) const { return static_cast<int>(Events(id).size()); }
  UIMenuControl& control() { return UIMenuControl::Instance(); }
  UIMenu& view() { return UIMenu::Instance(); }
  UIMenuTop& top() { return UIMenuTop::Instance(); }

  // Only the ids of the HUD's own panels, in the order they were loaded.
  std::vector<int> HudOpenings() const {
    // Keeps repeated loads. If opened is 100012, 102, 100013, 100017, the result is 100012,
    // 100017.
    std::vector<int> out;
    for (int id : opened)
      if (files.count(id)) out.push_back(id);
    return out;
  }

  std::map<int, UIRow> rows;
  std::map<int, std::string> files;
  std::vector<int> opened;
  std::vector<int> sounds;
  std::vector<int> tips;
  std::vector<engine::HookToken> tokens;
};

}  // namespace menutest
