#pragma once
// What the card list, its cards and the three list screens share: the click
// sound, tips by id, scale-shown widgets, and the calls that reach the
// screens above them (installed by app/ so that tests can record them).
//
// Main thread only.
#include <string>

#include "engine/core/Hook.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Ref.h"
#include "playerdata/actions/PlayerAction.h"
#include "screens/ScreenDecls.h"

namespace catalogue {

constexpr int kClickSound = 100002;
constexpr int kLockedTip = 1510;
constexpr int kShortTip = 1002;
constexpr int kNoneOwnedTip = 1007;
constexpr int kNoUpgradeTip = 1012;
constexpr int kShopUI = 100013;
constexpr int kStoreBoxUI = 100014;
constexpr int kMapUI = 100018;
constexpr int kTabAsset = 300016;
constexpr int kCardAsset = 300060;
constexpr int kTutorialInScreens = 100000;

// The item of the card last used or bought, for the state dump's counts.
inline int lastCardItem = 0;

struct Hooks {
  // A UI sound by sound table id. Unset: the audio front's UI object.
  engine::Hook<void(int id)> playSound{engine::Need::optional, "catalogue::Hooks::playSound"};
};
inline Hooks hooks;

void Click();
// Tip `id` with "#item#" replaced by `item` when given.
void Tip(int id, const std::string& item = {});
void SetScale(engine::SceneObject* obj, float s);
inline void SetScale(const engine::Ref<engine::SceneObject>& obj, float s) { SetScale(obj.Get(), s); }
bool IsOpen(int uiId);
void Close(int uiId);
// "[x,y]": the centre of a widget in screen pixels (from the bottom left), or
// "null" when it is hidden or has no rectangle; for the scenarios' clicks.
std::string ScreenPointJson(engine::SceneObject* obj);
// An action's gains fly out of `from` (the fly-out credits them).
actions::Deliver FlyFrom(engine::Vector3 from);

}  // namespace catalogue
