#include "screens/trade/TradeBoards.h"

#include "engine/backend/headless/Scenario.h"
#include "screens/trade/BoardWidgets.h"
#include "screens/trade/UIAltarTrade.h"
#include "screens/trade/UIAltarTradeControl.h"
#include "screens/trade/UIShipTrade.h"
#include "screens/trade/UIShipTradeControl.h"

namespace TradeBoards {

void RegisterComponents() { RegisterBoardComponents(); }

std::vector<engine::HookToken> Install() {
  std::vector<engine::HookToken> tokens;
  tokens.push_back(UIShipTrade::RegisterScreen());
  tokens.push_back(UIAltarTrade::RegisterScreen());
  // "dump state ship_board|altar_board FILE": the cards, slots and counter, for the scenarios' waits.
  tokens.push_back(engine::Scenario::RegisterStateDump("ship_board", [] {
    return UIShipTradeControl::HasInstance() ? UIShipTradeControl::Instance().StateJson() : std::string("null");
  }));
  tokens.push_back(engine::Scenario::RegisterStateDump("altar_board", [] {
    return UIAltarTradeControl::HasInstance() ? UIAltarTradeControl::Instance().StateJson() : std::string("null");
  }));
  return tokens;
}

}  // namespace TradeBoards
