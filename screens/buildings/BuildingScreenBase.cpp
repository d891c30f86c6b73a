/*
 * Runs the shared life of a building screen: listening while open, tutorial bans, upgrade checks,
 * closing and layout. OpenBuildingScreen subscribes to the events and CloseBuildingScreen undoes
 * it; between the two, BlockBroadcast keeps the four ban flags in step with the active tutorial
 * block, and the click handlers read those flags before acting. Every constructed screen also
 * stands in one list, which the quest check scans for an open screen showing a given building. The
 * remaining helpers are static and keep no state.
 */
#include "screens/buildings/BuildingScreenBase.h"

#include <algorithm>
#include <cstdio>

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"
#include "framework/core/EventDefine.h"
#include "framework/core/RoutineRunner.h"
#include "framework/core/Tips.h"
#include "mapitems/item/BaseItemScript.h"
#include "mapitems/kinds/MapItemModelLink.h"
#include "platform/audio/WAudioManager.h"
#include "playerdata/models/BuildData.h"
#include "playerdata/models/ModelItem.h"
#include "playerdata/store/UserData.h"
#include "tables/CSVBuild_info.h"
#include "tables/CSVData_info.h"
#include "tables/CSVEditor.h"
#include "tables/CSVTask_info.h"
#include "tables/CSVTips_info.h"
#include "ui/manager/UIBase.h"
#include "ui/manager/UIManager.h"

using ZVK::EventArgs;
using ZVK::EventManager;

namespace {

// Listener keys of the base's subscriptions (one per event id).
constexpr std::uintptr_t kBlockKey = 1, kRotateKey = 2, kRecoveryKey = 3;

// Every live building screen, for the quests' open-screen check. Never
// destroyed: the screens' singletons may outlive any static made after them.
std::vector<BuildingScreenBase*>& LiveScreens() {
  static auto* screens = new std::vector<BuildingScreenBase*>;
  return *screens;
}

}  // namespace

// Registered for the object's whole life, not per opening, so the quest check must still ask each
// screen whether it is open.
BuildingScreenBase::BuildingScreenBase(int uiId, TaskScreen screen) : uiId_(uiId), screen_(screen) {
  LiveScreens().push_back(this);
}

BuildingScreenBase::~BuildingScreenBase() {
  // The subscribed delegates capture this, so they must be gone before the object is.
  if (listening_) Listen(false);
  auto& live = LiveScreens();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

// ---------------------------------------------------------------- life

void BuildingScreenBase::Listen(bool on, bool block) {
  // Makes repeated calls harmless: a second opening adds no duplicate listeners and keeps the
  // first one's choice about block events.
  if (on == listening_) return;
  EventManager& bus = EventManager::Instance();
  using D = EventManager::EventDelegate;
  // The delegates are built afresh on each call, and lambdas cannot be compared, so removal relies
  // on the same owner and key as the adding call. Changing a key on one side only would leave a
  // listener behind.
  const D blocks = D::Keyed(this, kBlockKey, [this](const EventArgs& a) { BlockBroadcast(a); });
  const D rotate = D::Keyed(this, kRotateKey, [this](const EventArgs& a) { OnRotate(a); });
  const D recovery = D::Keyed(this, kRecoveryKey, [this](const EventArgs&) { RecoveryScrollView(); });
  if (on) {
    if (block) bus.AddEventListener(EventDefine::BlockBroadcast, blocks);
    bus.AddEventListener(EventDefine::ScreenRotate, rotate);
    bus.AddEventListener(EventDefine::ScrollViewRecovery, recovery);
    blockListened_ = block;
  } else {
    // Closing passes no block choice of its own, so the one made at opening is remembered in
    // blockListened_.
    if (blockListened_) bus.RemoveEventListener(EventDefine::BlockBroadcast, blocks);
    bus.RemoveEventListener(EventDefine::ScreenRotate, rotate);
    bus.RemoveEventListener(EventDefine::ScrollViewRecovery, recovery);
    blockListened_ = false;
  }
  listening_ = on;
}

void BuildingScreenBase::OpenBuildingScreen(bool topBarShortcuts, bool tutorialBans) {
  ban_exit = ban_upgrade = ban_function = ban_search = false;
  Listen(true, tutorialBans);
  // Picks up a block that was already active before the screen opened. Passing false means "not
  // starting", so the screen takes the bans but does not close itself during its own opening.
  if (tutorialBans) BlockBroadcast({false});
  if (topBarShortcuts) EventManager::Instance().Notify(EventDefine::SetMenuTopDiamondAndEnergyUI, true, false);
}

void BuildingScreenBase::CloseBuildingScreen() {
  // The pending routine captures this and would otherwise lay out the view after it closed.
  if (relayout_.id) ZVK::RoutineRunner::Stop(relayout_);
  relayout_ = {};
  Listen(false);
  ban_exit = ban_upgrade = ban_function = ban_search = false;
  EventManager::Instance().NotifyEvent(EventDefine::CurSelectUI);
}

void BuildingScreenBase::OnRotate(const EventArgs& args) {
  const bool* horizontal = ZVK::EventArg<bool>(args, 0);
  // An event without a leading bool falls back to the orientation the player data holds.
  const bool landscape = horizontal ? *horizontal : UserData::isHorizontal;
  // Restarts the wait, so rotations at 0 s and 0.3 s give a single re-layout at 0.8 s, with the
  // later orientation.
  if (relayout_.id) ZVK::RoutineRunner::Stop(relayout_);
  relayout_ = ZVK::RoutineRunner::Delay(kRelayoutDelay, [this, landscape] {
    relayout_ = {};
    ReactScreenRotate(landscape);
  });
}

// ---------------------------------------------------------------- exit

void BuildingScreenBase::ClickUpgrade(const BuildData* model, bool busy, bool lockLevelIsNotYet,
                                      const std::function<void()>& start) {
  Click();
  if (ban_upgrade) {
    Tip(kBannedTip);
    return;
  }
  if (!model) return;
  const CSVBuild_info* row = model->CSVBuildInfo.get();
  if (!row || row->nextlevel < 1) {
    Tip(kLastLevelTip);
    return;
  }
  // Asked before the busy state, so a building that cannot upgrade gets the real reason below
  // rather than the busy tip.
  if (model->CheckCanUpGrade()) {
    if (busy)
      Tip(kBusyTip);
    else if (start)
      start();
    return;
  }
  auto editor = CSVEditor::GetEditor(0);
  const int lock = editor ? editor->lockLv : 0;
  // With a lock level of 5 and a next level of 5, the flag gives tip 1012 and its absence 1515.
  // Without an editor row the lock is 0, and as the next level is at least 1 here, the tip is 1515
  // either way.
  Tip((lockLevelIsNotYet ? row->nextlevel <= lock : row->nextlevel < lock) ? kNotUpgradableTip : kTopLevelTip);
}

void BuildingScreenBase::ExitUI() {
  if (ban_exit) {
    Click();
    Tip(kBannedTip);
    return;
  }
  // Must precede the close: the quest check counts a screen only while IsOpen() holds.
  EventManager::Instance().Notify(EventDefine::CheckTask, kCloseScreenAction);
  ExitUI(false);
}

// Looks at no ban, which lets a starting block close a screen whose exit button is banned.
void BuildingScreenBase::ExitUI(bool) {
  Click();
  if (UIManager* m = UIManager::Find()) m->CloseUI(uiId_);
}

void BuildingScreenBase::QuickGuide(int id) {
  Click();
  if (ban_search) {
    Tip(kBannedTip);
    return;
  }
  // The overload without arguments is used so that the quests hear of the close as well.
  ExitUI();
  EventManager::Instance().Notify(EventDefine::MoveToTargetItem, true, id, 1);
}

bool BuildingScreenBase::IsOpen() const {
  UIManager* m = UIManager::Find();
  return m && m->IsHasUI(uiId_);
}

bool BuildingScreenBase::CheckCurOpenUIMatchID(int id) const {
  const int shown = ShownBuildingId();
  // Zero means no building is shown, so an id of 0 never matches.
  return shown != 0 && IsOpen() && id == shown;
}

engine::HookToken BuildingScreenBase::InstallTaskCheck() {
  // The list is read at each call, so screens constructed after the installation are covered too.
  return TaskWorld::screenOpen.Install([](TaskScreen screen, int buildingId) {
    for (BuildingScreenBase* s : LiveScreens())
      if (s->Screen() == screen && s->CheckCurOpenUIMatchID(buildingId)) return true;
    return false;
  });
}

// ---------------------------------------------------------------- tutorial

bool BuildingScreenBase::TargetedByBlock() const {
  auto* link = dynamic_cast<MapItemModelLink*>(ShownMapItem());
  BaseItemScript* item = link ? link->Item() : nullptr;
  return item && !item->CheckBlock();
}

void BuildingScreenBase::BlockBroadcast(const EventArgs& args) {
  if (args.empty()) return;
  const bool* starts = ZVK::EventArg<bool>(args, 0);
  // Tested before the bans, since a screen that is closing needs none. An argument that is not a
  // bool counts as not starting.
  if (starts && *starts && TargetedByBlock()) {
    ExitUI(false);
    return;
  }
  int taskId = 0;
  if (!UserData::Instance().CheckBlock(&taskId)) {
    ban_exit = ban_upgrade = ban_function = ban_search = false;
    return;
  }
  std::vector<int> bans;
  // A task without a table row leaves the list empty, which clears all four flags. Codes {3, 6}
  // set the exit and search bans and clear the other two.
  if (auto task = CSVTask_info::GetTask_info(taskId)) bans = task->task_tutorialBanTypes;
  auto has = [&bans](int code) { return std::find(bans.begin(), bans.end(), code) != bans.end(); };
  ban_exit = has(3);
  ban_upgrade = has(4);
  ban_function = has(5);
  ban_search = has(6);
}

// ---------------------------------------------------------------- helpers

void BuildingScreenBase::Click() { WAudioManager::Instance().PostEvent(true, kClickSound, false); }

void BuildingScreenBase::Tip(int tipId) {
  // The diamond shortfall's text names the item it lacks.
  if (tipId == kNoDiamondTip) {
    auto row = CSVTips_info::GetTips_info(tipId);
    auto diamond = CSVData_info::GetData_info(UserData::kDiam);
    ModelServices::Tip(tipId, ZVK::Tips::NameItem(row ? row->msg : std::string(), diamond ? diamond->data_name : "钻石"));
    return;
  }
  ModelServices::Tip(tipId);
}

void BuildingScreenBase::Show(engine::SceneObject* obj, bool shown) {
  if (!obj) return;
  const float s = shown ? 1.f : 0.f;
  // The object stays active and only its scale changes, so Shown() must read the scale as well.
  obj->GetTransform().SetLocalScale({s, s, s});
}

bool BuildingScreenBase::Shown(const engine::SceneObject* obj) {
  // The threshold lets an object in the middle of a PopIn count as shown once it has passed half
  // size.
  return obj && obj->GetTransform().localScale().x > 0.5f;
}

void BuildingScreenBase::PopIn(engine::SceneObject* obj, float peak) {
  if (!obj) return;
  engine::Ref<engine::SceneObject> ref(obj);
  // Ends a pop-in still running on the object, which would otherwise compete with the new one for
  // the scale.
  engine::Tweens::Kill(obj);
  Show(obj, false);
  auto seq = engine::Tweens::NewSequence();
  seq->Append(engine::Tweens::Scale(ref, peak, 0.2f));
  seq->Append(engine::Tweens::Scale(ref, 1.f, 0.1f));
}

std::string BuildingScreenBase::LevelText(int storedLevel) {
  if (storedLevel % 10 == 0) return std::to_string(storedLevel / 10);
  char buf[32];
  // %g drops trailing zeros: 125 becomes "12.5".
  std::snprintf(buf, sizeof buf, "%g", storedLevel / 10.0);
  return buf;
}

void BuildingScreenBase::ApplyLayout(UIWidgetBinds* view, const std::vector<Placement>& table, bool isHorizontal) {
  if (!view) return;
  // The tables hold right-handed positions; the left-handed layout mirrors them, so x 300 becomes
  // -300. Sizes and y stay as they are.
  const float hand = UserData::isRightHandLayout() ? 1.f : -1.f;
  for (const Placement& p : table) {
    if (!isHorizontal && !p.portrait) continue;
    // Buttons, texts and images are bound by their component, not their
    // transform: those are found by name below the panel.
    engine::Transform* t = view->Widget<engine::Transform>(p.widget);
    if (!t) t = view->GetSceneObject().GetTransform().Find(p.widget);
    // A name found neither way is skipped, and the rest of the table still applies.
    if (!t) continue;
    const engine::Vector2 pos = isHorizontal ? p.landscapePos : p.portraitPos;
    const engine::Vector2 size = isHorizontal ? p.landscapeSize : p.portraitSize;
    t->SetLocalPosition({pos.x * hand, pos.y, 0});
    if (engine::RectTransform* r = t->AsRect()) r->SetSizeDelta(size);
  }
}
