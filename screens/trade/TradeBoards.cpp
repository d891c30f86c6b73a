#include "screens/trade/TradeBoards.h"

#include "quests/chains/TaskWorld.h"
#include "screens/trade/BoardPieces.h"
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
  // The other building screens answer for themselves once they exist.
  tokens.push_back(TaskWorld::screenOpen.Install([](TaskScreen screen, int buildingId) {
    if (screen == TaskScreen::ShipTrade) return UIShipTradeControl::Instance().CheckCurOpenUIMatchID(buildingId);
    if (screen == TaskScreen::Altar) return UIAltarTradeControl::Instance().CheckCurOpenUIMatchID(buildingId);
    return false;
  }));
  return tokens;
}

}  // namespace TradeBoards
