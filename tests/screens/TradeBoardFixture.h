/*
 * Builds one ship board and one altar board by hand and shows them in their real panels. SetUp
 * serves the tables, empties the board singletons, installs the hooks and fills the two models
 * last, because the models look up rows in those tables. OpenShip and OpenAltar open a panel and
 * then raise the update event that carries its model. Tests then reach cards by place, tap nodes
 * by path and read texts, visibility, tips or task reports. The models are members of the fixture,
 * and their cards point back at them.
 */
#pragma once
// The two order boards on their shipped layouts over a small hand-made board:
// five goods with known prices and one holding cap, a ship deck of four cards
// on display and one waiting, an altar of three orders. Sounds, tips, the buy
// confirm and the reward popup are recorded by the model fixture.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/scene/Object.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "engine/widgets/Graphic.h"
#include "engine/widgets/Selectable.h"
#include "framework/core/EventDefine.h"
#include "playerdata/models/AltarData.h"
#include "playerdata/models/TradeData.h"
#include "screens/trade/BoardWidgets.h"
#include "screens/trade/TradeBoards.h"
#include "screens/trade/TradeItem.h"
#include "screens/trade/AltarItem.h"
#include "screens/trade/UIAltarTrade.h"
#include "screens/trade/UIAltarTradeControl.h"
#include "screens/trade/UIShipTrade.h"
#include "screens/trade/UIShipTradeControl.h"
#include "tables/CSVAltar_detail_info.h"
#include "tables/CSVTrade_detail_info.h"
#include "tables/CSVTrade_info.h"
#include "tests/playerdata/ModelFixture.h"
#include "tests/ui/UiFixture.h"
#include "ui/manager/UIManager.h"

namespace tradetest {

// Returns an empty string when the file cannot be read, without reporting it.
inline std::string Shipped(const std::string& rel) {
  std::ifstream in(std::filesystem::path(GAME_CONTENT_DIR) / rel);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class Boards : public pdtest::Models {
 protected:
  void SetUp() override {
    Models::SetUp();
    uitest::RegisterAll();
    TradeBoards::RegisterComponents();
    // The goods on the cards are 1001, 1200, 1300, 1400 and 1500. Only 1300 has a shop_itemMaxNum
    // other than 0, and only 1400 among them has a diam of 0; the ship cards rely on both.
    Serve("data_info", {"id", "data_name", "path", "data_type", "shop_itemMaxNum", "diam", "data_unlock_level", "FindedDescribe"},
          {{"100", "等级", "UI/Texture/Icon/100", "[]", "0", "0", "0", ""},
           {"101", "经验", "UI/Texture/Icon/101", "[]", "0", "0", "0", ""},
           {"102", "体力", "UI/Texture/Icon/102", "[]", "0", "0", "0", ""},
           {"103", "钻石", "UI/Texture/Icon/103", "[]", "0", "0", "0", ""},
           {"104", "仓库", "UI/Texture/Icon/104", "[]", "0", "0", "0", ""},
           {"105", "体力上限", "", "[]", "0", "0", "0", ""},
           {"1001", "木材", "UI/Texture/Icon/3001", "[30, 3]", "0", "1", "0", "在树林里砍树"},
           {"1200", "石块", "UI/Texture/Icon/3002", "[30, 4]", "0", "2", "0", "在山边采石"},
           {"1300", "工具箱", "UI/Texture/Icon/5509", "[9]", "10", "3", "0", "工坊里制作"},
           {"1400", "花", "UI/Texture/Icon/4006", "[30, 8]", "0", "0", "0", ""},
           {"1500", "小麦", "UI/Texture/Icon/4001", "[30]", "0", "1", "0", "农田里种"},
           {"5019", "商船", "UI/Texture/Icon/5019", "[21]", "0", "0", "0", ""},
           {"5020", "祭坛", "UI/Texture/Icon/5020", "[22]", "0", "0", "0", ""}});
    Serve("global", {"id", "value"},
          {{"80", "200000"}, {"103", "FF3B3B"}, {"104", "B6E452"}, {"107", "5019"}, {"108", "5020"}});
    Serve("tips_info", {"id", "msg"}, {{"1002", "#item#不足"}, {"1029", "花费5钻石更换一个订单？"}, {"1510", "请先完成引导"}});
    Serve("trade_info", {"id", "unlockLv", "outside_time", "trade_time", "callBalc_dia", "freeRefreshCount"},
          {{"5019", "1", "600", "3600", "5", "1"}});
    // There is a single row, for level 2, so the level in the store and the row picked in
    // BuildShip must both stay at 2 unless rows are added.
    Serve("trade_detail_info",
          {"level", "deal_value", "max_count", "simple_deals", "cube_num", "slot_place1", "slot_count1", "gifts1_name",
           "gifts1_icon", "gifts1", "slot_place2", "slot_count2", "gifts2_name", "gifts2_icon", "gifts2", "slot_place3",
           "slot_count3", "gifts3_name", "gifts3_icon", "gifts3", "rewardType"},
          {{"2", "60", "4", "0", "5", "2", "0", "小礼物", "UI/Texture/Gift/ship_1", "102_10~101_5", "3", "1", "中礼物",
            "UI/Texture/Gift/ship_2", "103_2~1001_5", "4", "1", "大礼物", "UI/Texture/Gift/ship_3", "103_3~1300_1", "3"}});
    Serve("altar_info", {"id", "unlockLv", "outside_time", "callBalc_dia"}, {{"5020", "1", "600", "8"}});
    Serve("altar_detail_info",
          {"level", "deal_value", "max_count", "slot_place", "slot_count", "gift_name", "gift_path", "gifts", "cube_num", "trade_time"},
          {{"2", "60", "4", "2", "1", "萨满的祝福", "UI/Texture/Gift/altar_1", "103_3~102_20", "3", "7200"}});
    // The five goods share the same weights and value, so differences between cards come from the
    // item and its count alone.
    Serve("item_info", {"id", "merch_ask_weight", "merch_prize", "shaman_ask_weight", "shaman_prize", "value"},
          {{"1001", "5", "0", "5", "0", "20"}, {"1200", "5", "0", "5", "0", "20"}, {"1300", "5", "0", "5", "0", "20"},
           {"1400", "5", "0", "5", "0", "20"}, {"1500", "5", "0", "5", "0", "20"}});
    // Matches the level 2 rows of the two detail tables.
    store->SetValue(100, 2, false);
    // Emptied before the boards are installed and opened, so no cards or state from an earlier
    // test remain.
    Singleton<UIShipTradeControl>::EmptyInstance();
    Singleton<UIShipTrade>::EmptyInstance();
    Singleton<UIAltarTradeControl>::EmptyInstance();
    Singleton<UIAltarTrade>::EmptyInstance();
    // Covers both the two panels and the card, process and reward items, as they are loaded
    // through the same hook.
    const std::map<int, std::string> files{{100025, "templates/ui/panels/UIShipTrade.prefab"},
                                           {100030, "templates/ui/panels/UIAltarTrade.prefab"},
                                           {300018, "templates/ui/TradeItem.prefab"},
                                           {300019, "templates/ui/UnkonwItem.prefab"},
                                           {300020, "templates/ui/ProcessItem.prefab"},
                                           {300021, "templates/ui/RewardItem.prefab"},
                                           {300028, "templates/ui/AltarItem.prefab"}};
    // Only the two boards have a row; any other id gives nullopt.
    tokens.push_back(UIManager::hooks.row.Install([](int id) -> std::optional<UIRow> {
      if (id != 100025 && id != 100030) return std::nullopt;
      UIRow r;
      r.id = id;
      r.layer_order = 2;
      r.ignoreStack = 1;
      return r;
    }));
    // The map is captured by copy, because the local one ends with SetUp while the hook is called
    // later.
    tokens.push_back(UIManager::hooks.loadTemplate.Install([files](int id) -> engine::ObjectTemplate {
      auto it = files.find(id);
      if (it == files.end()) return {};
      return engine::ObjectTemplate::FromJsonText(Shipped(it->second), it->second);
    }));
    tokens.push_back(UIManager::hooks.createRoot.Install(
        [] { return engine::Instantiate(engine::ObjectTemplate::FromJsonText(uitest::kRoot, "root")); }));
    // The tokens are moved into the fixture, so the boards' hooks last until TearDown and not just
    // for this loop.
    for (auto& t : TradeBoards::Install()) tokens.push_back(std::move(t));
    Spy({EventDefine::CheckTask, EventDefine::CurSelectUI, EventDefine::HideTrade, EventDefine::HideAltar,
         EventDefine::SetMenuTopDiamondAndEnergyUI, EventDefine::MoveToTargetItem});
    BuildShip();
    BuildAltar();
  }

  void TearDown() override {
    // The panels close while the hooks and both models still exist. Nothing is closed when no
    // manager was created.
    if (UIManager* m = UIManager::Find()) {
      m->CloseUI(100025);
      m->CloseUI(100030);
    }
    tokens.clear();
    Models::TearDown();
  }

  // Cards 0..3 on display: 1001 ×3, 1200 ×4, 1300 ×12 (cap 10), 1400 ×2 (no price); 4 waits: 1500 ×2.
  void BuildShip() {
    // DoInit comes first, and the assignments below then replace what it left with fixed values.
    ship.DoInit(5019, TradeJson(5019), &shipItem);
    ship.state = 1;
    ship.CSVTradeInfo = CSVTrade_info::GetTrade_info(5019);
    ship.CSVTradeDetailInfo = CSVTrade_detail_info::GetTrade_detail_info(2);
    ship.freeRefreshCount = 0;
    // Each entry is item, count and cardState. Card 2 asks for 12 of item 1300, above its cap of
    // 10, so that order is larger than the most that can be held.
    const int items[5][3] = {{1001, 3, 1}, {1200, 4, 1}, {1300, 12, 1}, {1400, 2, 1}, {1500, 2, 0}};
    // Removes any cards DoInit may have added, so the deck holds exactly the five made below.
    ship.pd.clear();
    for (int k = 0; k < 5; ++k) {
      // The map key and the card's own first argument are the same k; curOrderIDList refers to
      // cards by it. The card also keeps a way back to ship through the pointer it is given.
      ship.pd[k] = std::make_shared<TradeCardData>(k, items[k][0], items[k][1], 0, &ship);
      ship.pd[k]->cardState = items[k][2];
    }
    // Must agree with the cardState values above: 0 to 3 have state 1 and are listed, 4 has state
    // 0 and is left out.
    ship.curOrderIDList = {0, 1, 2, 3};
    ship.RandomReward = std::map<int, std::string>{{1, "1001_2"}, {2, "1200_1"}};
  }

  // Three orders, all on display: 1001 ×3, 1200 ×2, 1500 ×1; the gift at slot 2.
  void BuildAltar() {
    AltarJson js(5020);
    js.lv = 10;
    altar.DoInit(5020, js, &altarItem);
    altar.state = 1;
    altar.curAltarLv = 2;
    // The detail row is fetched by the same level that is set in curAltarLv, not by the lv of 10
    // put into the JSON.
    altar.CSVAltarDetailInfo = CSVAltar_detail_info::GetAltar_detail_info(2);
    const int items[3][2] = {{1001, 3}, {1200, 2}, {1500, 1}};
    altar.pd.clear();
    // Both lists are appended to below, so leftovers from DoInit would shift the places.
    altar.curOrderIDList.clear();
    altar.curOrderList.clear();
    for (int k = 0; k < 3; ++k) {
      altar.pd[k] = std::make_shared<AltarCardData>(k, items[k][0], items[k][1], &altar);
      // The two lists run in parallel: one holds card keys (0, 1, 2), the other the item ids at
      // the same places (1001, 1200, 1500). Add or remove in both together.
      altar.curOrderIDList.push_back(k);
      altar.curOrderList.push_back(items[k][0]);
    }
    altar.RandomReward = {{1, "1300_1"}};
  }

  void OpenShip() {
    ASSERT_NE(UIManager::Instance()->OpenUI(100025), nullptr);
    // Raised after opening, so the panel is there to receive it. The time text is passed as a
    // fixed string, so what is shown does not depend on a running clock.
    ZVK::EventManager::Instance().Notify(EventDefine::CurTradeUpdate, 0, static_cast<TradeData*>(&ship),
                                         std::string("0小时59分"));
  }
  void OpenAltar() {
    ASSERT_NE(UIManager::Instance()->OpenUI(100030), nullptr);
    // Same order as for the ship; if opening fails, the assert returns before the event is raised.
    ZVK::EventManager::Instance().Notify(EventDefine::CurAltarUpdate, 0, static_cast<AltarData*>(&altar),
                                         std::string("1小时59分"));
  }

  UIShipTradeControl& shipBoard() { return UIShipTradeControl::Instance(); }
  UIAltarTradeControl& altarBoard() { return UIAltarTradeControl::Instance(); }
  // Valid only once the board has made its cards. A place outside the list throws from at(), and
  // so does a negative one, which turns into a huge index.
  TradeItem& ShipCard(int place) { return *shipBoard().cards.at(static_cast<std::size_t>(place)).Get(); }
  AltarItem& AltarCard(int place) { return *altarBoard().cards.at(static_cast<std::size_t>(place)).Get(); }
  static std::string TextAt(engine::SceneObject& root, const char* path) {
    engine::SceneObject* n = root.Find(path);
    auto* t = n ? n->Locate<engine::Text>() : nullptr;
    return t ? t->text() : "<none>";
  }
  static bool ShownAt(engine::SceneObject& root, const char* path) {
    engine::SceneObject* n = root.Find(path);
    // Visibility is read from the node's own x scale, not from its active flag. A missing node
    // counts as hidden, and a parent scaled to zero is not noticed.
    return n && n->GetTransform().localScale().x > 0;
  }
  static void Tap(engine::SceneObject& root, const char* path) {
    engine::SceneObject* n = root.Find(path);
    ASSERT_NE(n, nullptr) << path;
    auto* b = n->Locate<engine::Button>();
    ASSERT_NE(b, nullptr) << path;
    // Fires the click handlers directly without going through pointer input, so the tap arrives
    // even if the button is hidden or covered.
    b->onClick.Invoke();
  }
  bool Open(int id) { return UIManager::Instance()->IsHasUI(id); }
  void Frames(int n, float ms = 16) { backend.RunFrames(n, ms); }
  // Counts repeats, so a test can tell one tip from the same tip shown twice.
  int Tipped(int id) const { return static_cast<int>(std::count(tips.begin(), tips.end(), id)); }
  std::vector<std::vector<int>> TaskChecks() const {
    std::vector<std::vector<int>> out;
    // Only the boards' own reports: closing (13) and a delivery (8).
    for (const auto& e : Events(EventDefine::CheckTask)) {
      if (e.Int(0) != 13 && e.Int(0) != 8) continue;
      std::vector<int> args;
      // Takes all arguments, so the inner lists can differ in length; the first number is the 13
      // or 8 that passed the filter.
      for (std::size_t i = 0; i < e.args.size(); ++i) args.push_back(e.Int(i));
      out.push_back(args);
    }
    return out;
  }

  // The second number is the board's id in the tables, the same one given to DoInit. Both items
  // are declared before the models that receive their addresses, so they are destroyed after them.
  pdtest::FakeItem shipItem{6001, 5019};
  pdtest::FakeItem altarItem{6002, 5020};
  TradeData ship;
  AltarData altar;
  // Declared last, so even without TearDown the hooks would go before the models.
  std::vector<engine::HookToken> tokens;
};

}  // namespace tradetest
