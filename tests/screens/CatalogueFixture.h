/*
 * Serves small item, shop, storage and tip tables, then lets a test build catalogue cards from
 * them one at a time. SetUp runs the base fixture first, since the tables, the store and the event
 * spies come from it, and then installs hooks that write into tips and sounds. A test picks a
 * level, makes a card from a row id, drives it, and reads back the recorded lists or the raised
 * events. TearDown drops the cards before the hooks and leaves the base fixture until last.
 */
#pragma once
// A small catalogue over the player data fixture: a handful of item rows, two
// shop tabs of each mode, two storage tabs and three maps; cards made in code
// without a template (their widgets are absent), the tips and sounds recorded.
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/SceneObject.h"
#include "framework/core/EventDefine.h"
#include "framework/core/Tips.h"
#include "platform/payment/PaymentStandIn.h"
#include "screens/catalogue/CatalogueCommon.h"
#include "screens/catalogue/CatalogueModels.h"
#include "screens/catalogue/ScrollViewItem.h"
#include "tables/CSVData_info.h"
#include "tests/playerdata/PlayerDataFixture.h"

namespace cattest {

class Catalogue : public pdtest::PlayerData {
 protected:
  void SetUp() override {
    PlayerData::SetUp();
    // Cells pair with the column names by position, so a new column needs a cell in every row. Row
    // 3001 has item_id 9900, which keeps a mix-up of the two ids from going unnoticed.
    Serve("data_info",
          {"id", "item_id", "data_name", "path", "data_type", "shop_free", "shop_itemMaxNum", "shop_price",
           "data_unlock_level", "priority", "related_to_event", "packages", "nameColor"},
          {{"103", "0", "钻石", "UI/Texture/Icon/103", "[1]", "0", "0", "[]", "1", "0", "0", "", ""},
           {"102", "0", "体力", "UI/Texture/Icon/102", "[1]", "0", "0", "[]", "1", "0", "0", "", ""},
           {"108", "0", "人民币", "UI/Texture/Icon/108", "[1]", "0", "0", "[]", "1", "0", "0", "", ""},
           {"3001", "9900", "木材", "UI/Texture/Icon/3001", "[30, 3]", "0", "0", "[]", "1", "0", "0", "", ""},
           {"5004", "5004", "凉亭", "I/5004", "[7, 10, 16]", "0", "2", "[103, 10]", "1", "2", "0", "", ""},
           {"5107", "5107", "木工坊", "I/5107", "[19, 10]", "1", "1", "[3001, 20]", "1", "0", "0", "", ""},
           {"5201", "5201", "农田", "I/5201", "[15, 10]", "0", "4", "[3001, 5]", "1", "0", "0", "", ""},
           {"5301", "5301", "花坛", "I/5301", "[9, 10, 16]", "0", "10", "[3001, 3]", "1", "0", "0", "", "2E7D32"},
           {"5302", "5302", "小风车", "I/5302", "[9, 10, 16]", "0", "2", "[3001, 4]", "6", "0", "0", "", ""},
           {"5304", "5304", "红灯笼", "I/5304", "[9, 10, 16]", "0", "5", "[103, 2]", "1", "0", "1", "", ""},
           {"9001", "9001", "钻石小包", "I/9001", "[13, 37]", "0", "0", "[108, 6]", "1", "0", "0", "103_60", ""},
           {"9002", "9002", "体力饮料", "I/9002", "[13, 36]", "0", "0", "[103, 5]", "1", "0", "0", "3001_20", ""},
           {"9004", "9004", "木材礼包", "I/9004", "[14, 36]", "0", "0", "[3001, 4]", "1", "0", "0", "103_2", ""},
           {"9005", "9005", "新手木材包", "I/9005", "[13]", "1", "0", "[103, 5]", "1", "0", "0", "3001_7", ""},
           {"9101", "9101", "炸药桶", "I/9101", "[18]", "0", "10", "[103, 3]", "5", "0", "0", "", ""}});
    // Tab 2001 names 5107 in block_item_ids although that item's data_type shares 19 with the
    // tab's type list, so the two columns pull against each other for this item.
    Serve("stuffs_shop",
          {"id", "type", "exclude_type", "name", "isShowPropCount", "cardItemType", "path", "showType", "block_item_ids"},
          {{"2001", "[7, 19, 20]", "[]", "建筑", "0", "[4, 4, 4]", "T/2001", "0", "[5107]"},
           {"2003", "[9]", "[]", "装饰", "0", "[4]", "T/2003", "0", "[]"},
           {"2009", "[9, 16]", "[]", "收纳", "3", "[3, 3]", "T/2009", "0", "[]"},
           {"2006", "[36, 33, 18]", "[]", "道具", "4", "[4, 7, 4]", "T/2006", "1", "[]"},
           {"2007", "[37]", "[]", "钻石", "4", "[4]", "T/2007", "1", "[]"}});
    Serve("stuffs_storage",
          {"id", "type", "exclude_type", "name", "referenceStoreHouseID", "isShowPropCount", "cardItemType", "path",
           "block_item_ids"},
          {{"1001", "[3, 9]", "[16]", "全部", "5001", "1", "[1, 1]", "T/1001", "[]"},
           {"1002", "[3]", "[]", "原料", "5001", "1", "[1]", "T/1002", "[3001]"},
           {"1003", "[4]", "[]", "农牧", "5001", "1", "[1]", "T/1003", "[]"}});
    Serve("tips_info", {"id", "msg"},
          {{"1002", "#item#不足"}, {"1007", "材料不足"}, {"1510", "请先完成引导"}, {"1012", "暂时无法升级"}});
    // The lambdas write into this fixture's own vectors, so the tokens must not outlive it.
    tokens.push_back(ZVK::Tips::show.Install([this](int id, const std::string& text) { tips.push_back(text); }));
    tokens.push_back(catalogue::hooks.playSound.Install([this](int id) { sounds.push_back(id); }));
    Spy({EventDefine::ShopUseBuilding, EventDefine::TaskSetItemFree});
    // Level 1 is below the data_unlock_level of 5302 (6) and 9101 (5); a test that needs them past
    // that mark calls SetLevel first.
    SetLevel(1);
  }
  void TearDown() override {
    // The payment answer is shared state outside the fixture, so one set by a test would otherwise
    // carry over to the next.
    PaymentStandIn::ResetAnswer();
    store->curBlock.reset();
    cards.clear();
    // Dropped here while tips and sounds still exist: both are declared after tokens, so plain
    // member destruction would end them first.
    tokens.clear();
    PlayerData::TearDown();
  }

  void SetLevel(int level) { store->SetValue(100, level, false); }
  void Set(int id, int value) { store->SetValue(id, value, false); }
  int Get(int id) const { return store->GetValue(id); }
  static DataRow Row(int id) { return CSVData_info::GetData_info(id); }

  // A shop card (type 1) of tab `tab` with card item type `cardType`, set up for the row.
  ScrollViewItem* Card(int id, int tab = 2006, int cardType = 4, int type = 1) {
    // The cards vector keeps the object alive, so the returned pointer is for use until TearDown.
    // Making more cards does not disturb it, as it points at the component and not into the
    // vector.
    cards.push_back(engine::SceneObject::Create("card"));
    auto* card = cards.back()->AddComponent<ScrollViewItem>();
    // Init takes type before tab, unlike this helper's own parameters: Card(9002) passes 1, 2006,
    // 1, 4, 0 and row 9002.
    card->Init(type, tab, 1, cardType, 0, Row(id));
    return card;
  }
  // Item ids of a tab list.
  static std::vector<int> Ids(const std::vector<DataRow>& list) {
    std::vector<int> out;
    // An empty row is kept as 0 rather than skipped, so positions in the result match those in the
    // list.
    for (const DataRow& r : list) out.push_back(r ? r->id : 0);
    return out;
  }
  // [item, progress] of every 500002 raised.
  std::vector<std::pair<int, int>> Placements() const {
    std::vector<std::pair<int, int>> out;
    // Relies on ShopUseBuilding being in the Spy list of SetUp.
    for (const auto& e : Events(EventDefine::ShopUseBuilding)) out.emplace_back(e.Int(0), e.Int(1));
    return out;
  }

  std::vector<engine::Ref<engine::SceneObject>> cards;
  std::vector<engine::HookToken> tokens;
  std::vector<std::string> tips;
  std::vector<int> sounds;
};

}  // namespace cattest
