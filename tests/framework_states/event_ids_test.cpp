// Every event id of the game with its number: components written apart meet
// only through these numbers, so none may move.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "framework/core/EventDefine.h"

namespace {

// The two integers come from different places: `value` is read from EventDefine.h when the test is
// compiled, `expected` is typed here by hand. A number changed in the header moves only one of
// them, and the row fails. Filling both from the constant would compare each number with itself.
struct IdRow {
  // Labels a failing row and is the key of the check for repeated rows. The compiler does not tie
  // it to the constant beside it, so a renamed constant needs this string changed by hand.
  const char* name;
  int value;     // the constant in the code
  int expected;  // the number every subsystem cites
};

// Walks the table once, comparing each row and collecting its number and name in two sets, then
// checks the table itself by its totals. EXPECT lets the test go on after a failure, so one run
// reports every row that moved. If CameraZoom became 1002, its row would fail with 1002 against
// 1001.
TEST(EventIds, EveryNameHasItsNumber) {
  // The array takes its length from its rows, but the totals below must follow by hand. A new
  // event with a fresh number makes 107 rows and 105 distinct numbers; one that shares a listed
  // number makes 107 rows and still 104. A constant is compared with nothing until it has a row
  // here. Rows need not ascend: the 1100 block stands before 1000.
  const IdRow rows[] = {
      {"GestureInputEnable", EventDefine::GestureInputEnable, 5},
      {"LOGIN_STATE", EventDefine::LOGIN_STATE, 50},
      {"LoadingProgressText", EventDefine::LoadingProgressText, 99},
      {"LoadingProgress", EventDefine::LoadingProgress, 100},
      {"YARVSDK_LOGIN_SUCCESS", EventDefine::YARVSDK_LOGIN_SUCCESS, 1100},
      {"YARVSDK_LOGIN_FAIL", EventDefine::YARVSDK_LOGIN_FAIL, 1101},
      {"YARVSDK_BIND_SUCCESS", EventDefine::YARVSDK_BIND_SUCCESS, 1102},
      {"YARVSDK_BIND_FAIL", EventDefine::YARVSDK_BIND_FAIL, 1103},
      {"YARVSDK_SWITCH_SUCCESS", EventDefine::YARVSDK_SWITCH_SUCCESS, 1104},
      {"YARVSDK_SWITCH_FAIL", EventDefine::YARVSDK_SWITCH_FAIL, 1105},
      {"ClearCurMap", EventDefine::ClearCurMap, 1000},
      {"CameraZoom", EventDefine::CameraZoom, 1001},
      {"EditorMode", EventDefine::EditorMode, 1002},
      {"ShowOnlyLayer", EventDefine::ShowOnlyLayer, 1003},
      {"CurProductorUpdate", EventDefine::CurProductorUpdate, 2001},
      {"CurBuildUpdate", EventDefine::CurBuildUpdate, 2002},
      {"CurFarmlandUpdate", EventDefine::CurFarmlandUpdate, 2003},
      {"CurCanteenUpdate", EventDefine::CurCanteenUpdate, 2004},
      {"CurTradeUpdate", EventDefine::CurTradeUpdate, 2005},
      {"CurAltarUpdate", EventDefine::CurAltarUpdate, 2006},
      {"CurSelectUI", EventDefine::CurSelectUI, 2010},
      {"CurProductorUIAction", EventDefine::CurProductorUIAction, 2011},
      {"CurBuildUIAction", EventDefine::CurBuildUIAction, 2012},
      {"CurFarmlandUIAction", EventDefine::CurFarmlandUIAction, 2013},
      {"CurCanteenUIAction", EventDefine::CurCanteenUIAction, 2014},
      {"CurTradeUIAction", EventDefine::CurTradeUIAction, 2015},
      {"CurResourceUIAction", EventDefine::CurResourceUIAction, 2016},
      {"CurAltarUIAction", EventDefine::CurAltarUIAction, 2017},
      {"CurAnimalUIAction", EventDefine::CurAnimalUIAction, 2018},
      {"CurFogUpdate", EventDefine::CurFogUpdate, 2600},
      {"RefreshVolumeMax", EventDefine::RefreshVolumeMax, 3000},
      {"RefreshCollectTask", EventDefine::RefreshCollectTask, 3001},
      {"MoveToTargetItem", EventDefine::MoveToTargetItem, 3002},
      {"RefreshPowerMax", EventDefine::RefreshPowerMax, 3003},
      {"ReturnMoveToTargetItem", EventDefine::ReturnMoveToTargetItem, 3004},
      {"OnClickTutorilItem", EventDefine::OnClickTutorilItem, 3005},
      {"Block", EventDefine::Block, 4001},
      {"BlockBroadcast", EventDefine::BlockBroadcast, 4002},
      {"AreaUnLock", EventDefine::AreaUnLock, 5001},
      {"RewardRemoveIconInList", EventDefine::RewardRemoveIconInList, 100001},
      {"RewardGetFlyIconTargetPos", EventDefine::RewardGetFlyIconTargetPos, 100003},
      {"RewardFlyIconTypeOne", EventDefine::RewardFlyIconTypeOne, 100004},
      {"RewardFlyIconTypeTwo", EventDefine::RewardFlyIconTypeTwo, 100005},
      {"LoginRegister", EventDefine::LoginRegister, 150000},
      {"MenuDoSliderEffect", EventDefine::MenuDoSliderEffect, 200001},
      {"MenuDoIconShakeEffect", EventDefine::MenuDoIconShakeEffect, 200002},
      {"MenuHidePartUI", EventDefine::MenuHidePartUI, 200003},
      {"MenuFlyIconTargetPos", EventDefine::MenuFlyIconTargetPos, 200004},
      {"MenuRefreshInfo", EventDefine::MenuRefreshInfo, 200005},
      {"MenuStoreBoxVolumeTip", EventDefine::MenuStoreBoxVolumeTip, 200006},
      {"LevelUp", EventDefine::LevelUp, 200007},
      {"PreLevelUp", EventDefine::PreLevelUp, 200008},
      {"MenuHideTopUI", EventDefine::MenuHideTopUI, 200009},
      {"RefreshPlayerName", EventDefine::RefreshPlayerName, 200010},
      {"SetMenuTopDiamondAndEnergyUI", EventDefine::SetMenuTopDiamondAndEnergyUI, 200011},
      {"BanAllButton", EventDefine::BanAllButton, 200012},
      {"HideTaskInfoTip", EventDefine::HideTaskInfoTip, 200013},
      {"BlurHide", EventDefine::BlurHide, 300001},
      {"BlurShowTip", EventDefine::BlurShowTip, 300002},
      {"ChangeBlurLayer", EventDefine::ChangeBlurLayer, 300003},
      {"BlurVFX", EventDefine::BlurVFX, 300004},
      {"OpenStoreBox", EventDefine::OpenStoreBox, 400001},
      {"OpenShop", EventDefine::OpenShop, 500001},
      {"ShopUseBuilding", EventDefine::ShopUseBuilding, 500002},
      {"ScrollViewReset", EventDefine::ScrollViewReset, 600001},
      {"TradeDeleteOrder", EventDefine::TradeDeleteOrder, 700001},
      {"TradeQuadInit", EventDefine::TradeQuadInit, 700002},
      {"TradeShow", EventDefine::TradeShow, 700003},
      {"AltarShow", EventDefine::AltarShow, 700004},
      {"HideTrade", EventDefine::HideTrade, 700005},
      {"HideAltar", EventDefine::HideAltar, 700006},
      {"ScreenRotate", EventDefine::ScreenRotate, 800001},
      {"ScrollViewRecovery", EventDefine::ScrollViewRecovery, 800002},
      {"MapCardClick", EventDefine::MapCardClick, 900001},
      {"MapIsChanging", EventDefine::MapIsChanging, 900002},
      {"ProducterUIRefreshMaking", EventDefine::ProducterUIRefreshMaking, 1000001},
      {"CanteenCancelEatFood", EventDefine::CanteenCancelEatFood, 1100001},
      {"CheckTask", EventDefine::CheckTask, 1200001},
      {"TaskStop", EventDefine::TaskStop, 1200002},
      {"TaskFinished", EventDefine::TaskFinished, 1200003},
      {"TaskSetItemFree", EventDefine::TaskSetItemFree, 1200004},
      {"RerfreshTask", EventDefine::RerfreshTask, 1200005},
      {"CheckProcess", EventDefine::CheckProcess, 1200006},
      {"HideUIArrowTip", EventDefine::HideUIArrowTip, 1200007},
      {"StartTask", EventDefine::StartTask, 1200008},
      {"LotteryOpen", EventDefine::LotteryOpen, 1300001},
      {"UIModelBoxOpen", EventDefine::UIModelBoxOpen, 1400001},
      {"UIModelInitLotteryBox", EventDefine::UIModelInitLotteryBox, 1400002},
      {"GetUIRoleModelRT", EventDefine::GetUIRoleModelRT, 1400003},
      {"CloseUIRoleModelRT", EventDefine::CloseUIRoleModelRT, 1400003},
      {"CheckAchieve", EventDefine::CheckAchieve, 1500000},
      {"EnforceCloseDialog", EventDefine::EnforceCloseDialog, 1500001},
      {"RefreshChatData", EventDefine::RefreshChatData, 1800001},
      {"RefreshTeamData", EventDefine::RefreshTeamData, 1900001},
      {"ChangeTeamIcon", EventDefine::ChangeTeamIcon, 1900002},
      {"FriendRefreshList", EventDefine::FriendRefreshList, 2100001},
      {"FriendRecommondFriendsList", EventDefine::FriendRecommondFriendsList, 2100002},
      {"FriendWaitForCheckFriendsList", EventDefine::FriendWaitForCheckFriendsList, 2100003},
      {"FriendBlockFriendsList", EventDefine::FriendBlockFriendsList, 2100003},
      {"FriendSearchResult", EventDefine::FriendSearchResult, 2100004},
      {"ButtonTip", EventDefine::ButtonTip, 2300001},
      {"ButtonBlock", EventDefine::ButtonBlock, 2300002},
      {"ButtonColorReset", EventDefine::ButtonColorReset, 2300003},
      {"ButtonTipReset", EventDefine::ButtonTipReset, 2300004},
      {"RefreshPlayerIcon", EventDefine::RefreshPlayerIcon, 2999001},
      {"ChangePlayerIcon", EventDefine::ChangePlayerIcon, 2999002},  };
  // A set keeps one copy of a repeated number. 1400003 goes in twice, as does 2100003, which takes
  // 106 rows down to 104 entries.
  std::set<int> values;
  // Holding std::string makes the set compare letters. With const char* it would compare
  // addresses, and two equal names could count as different.
  std::set<std::string> names;
  for (const IdRow& r : rows) {
    // All rows go through this one line, so without the streamed name a failure would show two
    // numbers but not the event.
    EXPECT_EQ(r.value, r.expected) << r.name;
    // Collects the expected number, not the constant's, so a moved constant fails its own row
    // without also upsetting the distinct count.
    values.insert(r.expected);
    // `second` is false when the name was already in the set. A copied row whose name was left
    // unchanged is caught here even if its numbers agree.
    EXPECT_TRUE(names.insert(r.name).second) << r.name << " listed twice";
  }
  // Catches a row dropped from the table, which no comparison inside the loop can notice.
  EXPECT_EQ(std::size(rows), 106u);
  // Two numbers carry two names each.
  EXPECT_EQ(values.size(), 104u);
  // The distinct count shows that numbers repeat, but not which. These two lines name the pairs:
  // 1400003 here, 2100003 next. The constants being equal, code that holds only the number cannot
  // tell the two names apart.
  EXPECT_EQ(EventDefine::GetUIRoleModelRT, EventDefine::CloseUIRoleModelRT);
  EXPECT_EQ(EventDefine::FriendWaitForCheckFriendsList, EventDefine::FriendBlockFriendsList);
}

}  // namespace
