/*
 * Turns the level callbacks of two states into loading progress and hands control back to
 * StateTransform. In both, DoLevelWasLoaded completes the scene load and DoLevelAfter reports the
 * load as over; without these two calls a transition would not go on.
 */
#include "framework/states/GameState.h"

#include "framework/core/EventManager.h"
#include "assets/core/AssetManager.h"
#include "framework/states/StateTransform.h"
#include "ui/manager/EUIType.h"
#include "ui/manager/UIManager.h"

namespace ZVK {

namespace {
void Progress(int p) { EventManager::Instance().Notify(EventDefine::LoadingProgress, p); }
}  // namespace

void GameState::DoLevelBefore(StateDefine, const StateParam&) { Progress(30); }
void GameState::DoLevelWasLoaded(int level) { StateTransform::CompleteLoadScene(level); }
void GameState::DoLevelAfter() {
  Progress(60);
  StateTransform::NotifyLoadOver();
}
// Cleans the assets on the way out and returns true.
bool GameState::DoExit(StateDefine) {
  AssetManager::Instance().Clean(false);
  return true;
}

// The loading screen is opened before the 30 is sent, so a screen that listens can already show
// it.
void GameEndState::DoLevelBefore(StateDefine, const StateParam&) {
  UIManager::Instance()->OpenUI(EUIType::Loading);
  Progress(30);
}
void GameEndState::DoLevelWasLoaded(int level) {
  Progress(60);
  StateTransform::CompleteLoadScene(level);
}
void GameEndState::DoLevelAfter() {
  Progress(100);
  StateTransform::NotifyLoadOver();
}
// Opens the loading screen again to cover the change to the next state.
bool GameEndState::DoExit(StateDefine) {
  UIManager::Instance()->OpenUI(EUIType::Loading);
  return true;
}

}  // namespace ZVK
