/*
 * Connects the two order boards to the rest of the program: component types first, then screen
 * hooks and state dumps. Install hands all its tokens to the caller and keeps none itself. The
 * dumps only read: each builds its JSON text when it is asked for, from the controls and reward
 * objects as they are at that moment.
 */
#include "screens/trade/TradeBoards.h"

#include <nlohmann/json.hpp>

#include "engine/backend/headless/Scenario.h"
#include "quests/reward/UIReward.h"
#include "screens/trade/BoardWidgets.h"
#include "screens/trade/UIAltarTrade.h"
#include "screens/trade/UIAltarTradeControl.h"
#include "screens/trade/UIShipTrade.h"
#include "screens/trade/UIShipTradeControl.h"
#include "ui/feedback/UIRewardTool.h"
#include "ui/manager/UIManager.h"
#include "ui/manager/UIBase.h"

namespace TradeBoards {

namespace {
// The UI id whose presence the reward dump reports as "popup".
constexpr int kRewardPopupUI = 100026;
}  // namespace

void RegisterComponents() { RegisterBoardComponents(); }

std::vector<engine::HookToken> Install() {
  std::vector<engine::HookToken> tokens;
  tokens.push_back(RegisterScreenOf<UIShipTrade>());
  tokens.push_back(RegisterScreenOf<UIAltarTrade>());
  // "dump state ship_board|altar_board FILE": the cards, slots and counter, for the scenarios' waits.
  tokens.push_back(engine::Scenario::RegisterStateDump("ship_board", [] {
    // HasInstance is asked first, so a dump taken before the control exists yields the JSON text
    // null and does not call Instance().
    return UIShipTradeControl::HasInstance() ? UIShipTradeControl::Instance().StateJson() : std::string("null");
  }));
  tokens.push_back(engine::Scenario::RegisterStateDump("altar_board", [] {
    return UIAltarTradeControl::HasInstance() ? UIAltarTradeControl::Instance().StateJson() : std::string("null");
  }));
  // "dump state board_reward FILE": what an order set's end paid out: the
  // reward popup and its icons, and the fly-out's icons in flight.
  tokens.push_back(engine::Scenario::RegisterStateDump("board_reward", [] {
    UIManager* ui = UIManager::Find();
    const UIReward::View& v = UIReward::Instance().GetView();
    nlohmann::json rewards = nlohmann::json::object();
    // JSON object keys are strings, so the numeric id is converted: id 7 with amount 3 becomes
    // "7": 3.
    for (const auto& [id, n] : v.rewards) rewards[std::to_string(id)] = n;
    UIRewardTool* tool = UIRewardTool::HasInstance() ? UIRewardTool::Instance() : nullptr;
    // Without a UI manager "popup" is false, and without a reward tool "flying" is 0 and
    // "inFlight" false. With two icons in the scene they are 2 and true.
    return nlohmann::json{{"popup", ui && ui->IsHasUI(kRewardPopupUI)},
                          {"title", v.title},
                          {"icons", UIReward::Instance().IconCount()},
                          {"rewards", rewards},
                          {"flying", tool ? tool->IconsInScene : 0},
                          {"inFlight", tool && tool->IconsInScene > 0}}
        .dump();
  }));
  return tokens;
}

}  // namespace TradeBoards
