/*
 * Moves a character between idling, collecting, eating and teleporting, with each longer action
 * laid out as steps on a timeline. StartTask, StartEat and Move first check that the character is
 * free, then walk to a near target, or fade out, place it next to a far one and fade in. isBusy
 * and isEating keep those actions apart, and EndTask and EndEat clear them. Timed steps run only
 * from Advance, which also completes the switch to idle, state 1, that PlayIdle merely requests.
 */
#include "playerdata/models/RoleData.h"

#include "engine/device/Log.h"
#include "framework/core/EventDefine.h"
#include "playerdata/models/ModelTools.h"
#include "playerdata/records/DataTools.h"
#include "playerdata/store/UserData.h"
#include "tables/CSVRole_info.h"

namespace pm = playerdata::models;

namespace {
// The target bounces this long after the collect begins, as if struck.
constexpr float kCollectBounceDelay = 0.3f;
}  // namespace

// Runs due steps in the order they were added, not by mark: one call of 2 seconds on a fresh
// timeline with marks 0, 1 and 1.25 runs them all. A step added by an action is reached in the
// same pass.
bool ModelTimeline::Advance(float seconds) {
  elapsed_ += seconds;
  bool pending = false;
  // Steps may add steps or end the timeline's owner; index, never iterators.
  for (std::size_t i = 0; i < steps_.size(); ++i) {
    if (steps_[i].done) continue;
    if (steps_[i].at > elapsed_) {
      pending = true;
      continue;
    }
    // Marked before the call so that a nested Advance cannot run it twice. The action is copied
    // because adding a step may reallocate steps_ and destroy the function while it runs.
    steps_[i].done = true;
    auto action = steps_[i].action;
    if (action) action();
  }
  return pending;
}

// Replacing the slot drops the former timeline, and its steps that are not yet due are lost with
// it.
TimelinePtr RoleData::Start(TimelinePtr& slot) {
  slot = std::make_shared<ModelTimeline>();
  return slot;
}

void RoleData::Advance(float seconds) {
  if (idleSettle_ >= 0) SettleIdle();
  if (runTimer_ > 0) runTimer_ -= seconds;
  if (showTimer_ > 0) {
    showTimer_ -= seconds;
    if (showTimer_ <= 0) {
      showTimer_ = -1;
      PlayIdle();
    }
  }
  // Hold each timeline while it runs: a step may kill or replace it.
  for (TimelinePtr* slot : {&collect_seq, &teleport_seq, &eat_seq, &rescue_seq, &outof_seq, &delay_seq}) {
    TimelinePtr seq = *slot;
    // Cleared only if the slot still holds the timeline that ran, since a step may have started a
    // new one there. delay_seq comes last, so a bounce started by collect_seq already counts this
    // frame's seconds.
    if (seq && !seq->Advance(seconds) && *slot == seq) slot->reset();
  }
}

void RoleData::DoInit(int _id, IRoleItem* item) {
  id = _id;
  baseItem = item;
  CSVRoleInfo = CSVRole_info::GetRole_info(id);
  // No state is numbered -1, so the next Play call is not skipped as already playing.
  animator_state = -1;
  Kill(outof_seq);
  Kill(eat_seq);
  Kill(teleport_seq);
  Kill(rescue_seq);
  Kill(collect_seq);
  showTimer_ = -1;
  OnEatFinishCallbBack = nullptr;
  isBusy = false;
  isEating = false;
  if (!baseItem) return;
  if (baseItem->HasWalker()) baseItem->CancelWalk(true);
  InitRoleModel();
  if (IRoleModel* m = role_model()) m->SetEmoji(1001);
  baseItem->Fade(1, -1);
  baseItem->StartRandomWalk();
}

void RoleData::DoDestory() {
  EndTask(true);
  EndEat(true);
  if (IRoleModelHost* host = ModelHost()) host->ReleasePortraitModel();
}

bool RoleData::RunFlag() const { return DataTools::Random01() <= pm::GlobalFloat(70, 0); }

// True means a rescue is running or has just been started, and callers then refuse their own
// action. False covers both a character that needs no rescue and one that cannot have it, for want
// of a walker or a free cell.
bool RoleData::CheckBlockAndRescue() {
  if (!CSVRoleInfo || !baseItem) return false;
  if (CSVRoleInfo->own_init > 0 && UserData::Instance().GetValue(id) < 1) return false;
  if (CSVRoleInfo->walk_lock >= 1) return false;
  if (rescue_seq) return true;
  if (!baseItem->HasWalker() || baseItem->CheckReachMapStartPoint()) return false;
  auto cell = baseItem->RandomOuterCell(nullptr);
  if (!cell) return false;
  baseItem->StopRandomWalk();
  auto seq = Start(rescue_seq);
  const SpawnCell to = *cell;
  seq->At(0, [this] { baseItem->Fade(0, -1); });
  seq->At(1, [this, to] { Teleport(to); });
  seq->At(1.25f, [this] { baseItem->Fade(1, -1); });
  seq->At(1.25f, [this] {
    baseItem->CancelWalk(true);
    baseItem->StartRandomWalk();
    ModelServices::Sound(true, 100037);
    Kill(rescue_seq);
  });
  return true;
}

bool RoleData::StartTask(IModelItem* target) {
  if (!baseItem || !baseItem->HasWalker() || !CSVRoleInfo || CSVRoleInfo->task_lock > 1) return false;
  if (isEating || isBusy || CheckBlockAndRescue()) {
    ModelServices::Tip(1509);
    return false;
  }
  // Cancels a requested idle, which would otherwise turn the model and set state 1 on the next
  // Advance, during the walk.
  idleSettle_ = -1;
  isBusy = true;
  if (!target) {
    isBusy = false;
    return false;
  }
  if (!baseItem->CheckPathable(*target)) {
    ModelServices::Tip(1525);
    isBusy = false;
    return false;
  }
  curPath = baseItem->GetPath(*target);
  if (curPath.empty()) {
    ModelServices::Tip(1501);
    isBusy = false;
    return false;
  }
  collect_baseItem = target;
  baseItem->StopRandomWalk();
  baseItem->CancelWalk(false);
  Kill(teleport_seq);
  // The distance is squared, and so is the limit: with 25 in global row 7, targets nearer than 5
  // units are walked to.
  if (baseItem->SqrDistance(*target) < pm::GlobalFloat(7, 0)) {
    baseItem->StopRandomWalk();
    baseItem->Walk(curPath, [this] {
      if (!Collect()) {
        engine::Debug::LogError("结束任务");
        EndTask(false);
      }
    }, RunFlag());
    return true;
  }
  // This walk only fills the fade-out; it has no arrival callback because the timeline starts the
  // collect.
  baseItem->Walk(curPath, nullptr, false);
  auto seq = Start(teleport_seq);
  seq->At(0, [this] { baseItem->Fade(0, -1); });
  seq->At(1, [this] { Teleport(curPath); });
  seq->At(1.25f, [this] { baseItem->Fade(1, -1); });
  seq->At(1.25f, [this] {
    baseItem->CancelWalk(true);
    if (!Collect()) EndTask(false);
    Kill(teleport_seq);
  });
  return true;
}

// 0 means no extra effect, as for 4100; 4026 lies in 4024 to 4028 and gives 400016, and 4207 gives
// 400017.
int RoleData::ChopEffect(int t) const {
  if ((t >= 4203 && t <= 4206) || (t >= 4024 && t <= 4028)) return 400016;
  if (t == 4207 || t == 4208 || (t >= 4029 && t <= 4032)) return 400017;
  return 0;
}

// False only when no target is set. Otherwise the last step finishes the target and ends the task
// after the seconds in global row 60.
bool RoleData::Collect() {
  if (!collect_baseItem) return false;
  Kill(collect_seq);
  IModelItem* target = collect_baseItem;
  const int effect = ChopEffect(target->Data().itd);
  auto seq = Start(collect_seq);
  seq->At(0, [this, target] {
    PlayCollect();
    target->RemoveGlowEffect();
    Start(delay_seq)->At(kCollectBounceDelay, [target] { target->PlayTapUpBounce(); });
  });
  seq->At(pm::GlobalFloat(60, 0), [this, target, effect] {
    if (effect && baseItem) baseItem->PlayEffectAt(*target, effect);
    if (baseItem) baseItem->PlayEffectAt(*target, 400003);
    ModelServices::Sound(true, 100022);
    target->CollectFinish(false);
    EndTask(false);
  });
  return true;
}

void RoleData::EndTask(bool isDisable) {
  PlayIdle();
  isBusy = false;
  // The hook gets null when no task is set, as when DoDestory ends an idle character.
  if (collectQueueEndTask) collectQueueEndTask(collect_baseItem);
  collect_baseItem = nullptr;
  if (!isDisable && baseItem) baseItem->StartRandomWalk();
  Kill(collect_seq);
  Kill(teleport_seq);
  // The bounce holds the target only while the task does: after its end the target may be gone.
  Kill(delay_seq);
}

bool RoleData::StartEat(IModelItem* canteen, std::function<void()> onFinish) {
  // The rescue check stands last because it can start a rescue, which a refusal for another reason
  // must not do.
  if (!baseItem || !baseItem->HasWalker() || !CSVRoleInfo || CSVRoleInfo->eat_lock > 1 || isEating || isBusy ||
      CheckBlockAndRescue())
    return false;
  idleSettle_ = -1;
  isEating = true;
  if (canteen && baseItem->CheckPathable(*canteen)) curPath = baseItem->GetPath(*canteen);
  else curPath.clear();
  if (!canteen || curPath.empty()) {
    isEating = false;
    return false;
  }
  eat_baseItem = canteen;
  // Stored only after the checks, so a refused meal never calls onFinish.
  OnEatFinishCallbBack = std::move(onFinish);
  baseItem->StopRandomWalk();
  baseItem->CancelWalk(false);
  Kill(teleport_seq);
  if (baseItem->SqrDistance(*canteen) < pm::GlobalFloat(7, 0)) {
    baseItem->Walk(curPath, [this] { PlayEat(); }, RunFlag());
    return true;
  }
  baseItem->Walk(curPath, nullptr, false);
  auto seq = Start(teleport_seq);
  seq->At(0, [this] { baseItem->Fade(0, -1); });
  seq->At(1, [this] { Teleport(curPath); });
  seq->At(1.25f, [this] { baseItem->Fade(1, -1); });
  seq->At(1.25f, [this] {
    baseItem->CancelWalk(true);
    ModelServices::Sound(true, 100037);
    PlayEat();
    Kill(teleport_seq);
  });
  return true;
}

void RoleData::PlayEat() {
  idleSettle_ = -1;
  showTimer_ = -1;
  auto seq = Start(eat_seq);
  seq->At(0, [this] {
    idleSettle_ = -1;
    ModelServices::Sound(true, 100022);
    if (animator_state == 5) return;
    if (IRoleModel* m = role_model(); m && m->HasAnimator()) {
      FaceTarget(eat_baseItem);
      m->CrossFade("work_eat", 0.2f);
    }
    animator_state = 5;
  });
  seq->At(pm::GlobalFloat(71, 0), [this] {
    EndEat(false);
    Kill(eat_seq);
  });
}

void RoleData::EndEat(bool isDisable) {
  PlayIdle();
  const bool wasEating = isEating;
  isEating = false;
  // Once per meal, after the flag is down: the canteen checks who still eats.
  auto done = std::move(OnEatFinishCallbBack);
  OnEatFinishCallbBack = nullptr;
  // wasEating keeps DoDestory from reporting a meal that was not in progress.
  if (done && wasEating) done();
  if (!isDisable && baseItem) baseItem->StartRandomWalk();
  Kill(teleport_seq);
  Kill(eat_seq);
}

bool RoleData::Move(SpawnCell cell) {
  if (!baseItem || !baseItem->HasWalker() || isBusy || isEating || teleport_seq) return false;
  if (!baseItem->IsWalking() && CheckBlockAndRescue()) return false;
  idleSettle_ = -1;
  baseItem->StopRandomWalk();
  if (baseItem->SqrDistance(cell) >= pm::GlobalFloat(77, 0)) {
    if (!baseItem->CheckFarCell(cell)) return false;
    curPath = baseItem->GetPath(cell);
    if (curPath.empty()) return false;
    baseItem->Walk(curPath, nullptr, false);
    auto seq = Start(teleport_seq);
    seq->At(0, [this] { baseItem->Fade(0, -1); });
    seq->At(1, [this] { Teleport(curPath); });
    seq->At(1.25f, [this] { baseItem->Fade(1, -1); });
    seq->At(1.25f, [this] {
      baseItem->CancelWalk(true);
      Kill(teleport_seq);
    });
    return true;
  }
  // A second near tap within a second runs: after 0.6 seconds runTimer_ is at 0.4, so run is true,
  // while after 1.5 seconds it has run out.
  const bool run = runTimer_ > 0;
  runTimer_ = 1;
  baseItem->CancelWalk(false);
  return baseItem->WalkToPosition(cell, run);
}

void RoleData::CheckOutOfRange(const IModelItem& other) {
  if (!baseItem) return;
  auto cell = baseItem->RandomOuterCell(&other);
  if (!cell) return;
  baseItem->StopRandomWalk();
  const float t1 = pm::GlobalFloat(99, 0);
  // Row 100 counts from the start of the timeline and must not be below row 99: with 0.3 here and
  // 0.5 there, the last step would drop the timeline at 0.3, before Teleport was due. It is also
  // the length of the fade-in.
  const float t2 = pm::GlobalFloat(100, 0);
  const SpawnCell to = *cell;
  auto seq = Start(outof_seq);
  seq->At(0, [this, t1] { baseItem->Fade(0, t1); });
  seq->At(t1, [this, to] { Teleport(to); });
  seq->At(t2, [this, t2] { baseItem->Fade(1, t2); });
  seq->At(t2, [this] {
    baseItem->CancelWalk(true);
    ModelServices::Sound(true, 100037);
    baseItem->StartRandomWalk();
    Kill(outof_seq);
  });
}

void RoleData::Teleport(const IRoleItem::Path& path) {
  if (!baseItem || !baseItem->HasWalker() || path.empty()) return;
  baseItem->CancelWalk(false);
  // A one-cell path: walk that step (there is no second-to-last cell).
  if (path.size() >= 2) baseItem->PlaceAt(path[path.size() - 2]);
  // The timelines pass curPath itself, so path changes with this assignment and must not be read
  // after it. For cells A, B, C the item stands on B and walks the last step to C.
  curPath = {path.back()};
  baseItem->Walk(curPath, nullptr, false);
}

void RoleData::Teleport(SpawnCell cell) {
  if (!baseItem) return;
  baseItem->CancelWalk(true);
  baseItem->PlaceAt(cell);
}

void RoleData::PlayIdle() {
  if (animator_state == 1) return;
  showTimer_ = -1;
  // The state becomes 1 only in SettleIdle on the next Advance; a walk, run or collect animation
  // started before then clears the request.
  idleSettle_ = 0;
  if (IRoleModel* m = role_model(); m && m->HasAnimator()) m->Play("idle", 0);
  if (baseItem) baseItem->StartRandomWalk();
}

void RoleData::PlayWalk() {
  if (animator_state == 0) return;
  idleSettle_ = showTimer_ = -1;
  if (IRoleModel* m = role_model(); m && m->HasAnimator()) m->Play("walk", 0);
  animator_state = 0;
}

void RoleData::PlayRun() {
  if (animator_state == 4) return;
  idleSettle_ = showTimer_ = -1;
  if (IRoleModel* m = role_model(); m && m->HasAnimator()) m->CrossFade("run", 0.1f);
  animator_state = 4;
}

void RoleData::PlayCollect() {
  ModelServices::Sound(true, 100022);
  if (animator_state == 2) return;
  idleSettle_ = showTimer_ = -1;
  if (IRoleModel* m = role_model(); m && m->HasAnimator()) {
    FaceTarget(collect_baseItem);
    m->Play("collect", 0.2f);
  }
  animator_state = 2;
}

void RoleData::PlayShow() {
  // Only a settled idle responds, so taps during the two-second show neither restart it nor notify
  // the achievement check again.
  if (animator_state != 1) return;
  idleSettle_ = -1;
  ModelServices::Sound(true, 100014);
  if (IRoleModel* m = role_model(); m && m->HasAnimator()) m->CrossFade("click_response", 0.1f);
  animator_state = 3;
  ZVK::EventManager::Instance().Notify(EventDefine::CheckAchieve, 1005);
  showTimer_ = 2;
}

void RoleData::OnTapUp() {
  PlayShow();
  if (baseItem) baseItem->StartRandomWalk();
}

// True tells that the event was for this character, even when it has no portrait to hide.
bool RoleData::ReleaseUIRole(const ZVK::EventArgs& args) const {
  if (args.size() != 1 || !CSVRoleInfo || ZVK::EventArgOr<int>(args, 0, -1) != CSVRoleInfo->id) return false;
  if (IRoleModel* portrait = uiRole_model()) {
    portrait->SetActive(false);
    portrait->EnableUIRoleCamera(false, false);
  }
  return true;
}
