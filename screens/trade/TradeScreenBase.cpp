/*
 * Holds what a trade screen does around its own content: listeners, tutorial bans, the delayed
 * relayout after a rotation, and small helpers. OpenBoard and CloseBoard form a pair: the first
 * clears the bans and may start listening for tutorial blocks, the second undoes the listeners and
 * the pending relayout. Derived screens supply the shown item, the closing steps and the layout.
 */
#include "screens/trade/TradeScreenBase.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "framework/core/EventDefine.h"
#include "playerdata/models/ModelItem.h"
#include "playerdata/store/UserData.h"
#include "tables/CSVTask_info.h"
#include "ui/manager/UIManager.h"

// The listeners capture this, so any still registered are undone here.
TradeScreenBase::~TradeScreenBase() {
  for (auto& undo : listens_)
    if (undo) undo();
}

bool TradeScreenBase::IsOpen() const {
  UIManager* ui = UIManager::Find();
  return ui && ui->IsHasUI(uiId_);
}

void TradeScreenBase::Listen(int eventId, std::function<void(const ZVK::EventArgs&)> fn) {
  listens_.push_back(EventUtil::ListenMessageArgs(eventId, std::move(fn)));
}

void TradeScreenBase::OpenBoard(bool bans) {
  ban_exit = ban_upgrade = ban_function = ban_search = false;
  if (bans) {
    Listen(EventDefine::BlockBroadcast, [this](const ZVK::EventArgs& a) { BlockBroadcast(a); });
    // Called directly to pick up a block that began before the board opened; false skips the
    // closing test and goes straight to ReadBans.
    BlockBroadcast({false});
  }
  ZVK::EventManager::Instance().Notify(EventDefine::SetMenuTopDiamondAndEnergyUI, true, false);
}

void TradeScreenBase::CloseBoard() {
  if (relayout_) relayout_->Kill();
  relayout_ = nullptr;
  // The list is emptied before the undos run, so an undo that comes back here finds nothing to
  // undo twice.
  auto undo = std::move(listens_);
  listens_.clear();
  for (auto& u : undo)
    if (u) u();
  ban_exit = ban_upgrade = ban_function = ban_search = false;
  ZVK::EventManager::Instance().NotifyEvent(EventDefine::CurSelectUI, {});
}

void TradeScreenBase::BlockBroadcast(const ZVK::EventArgs& args) {
  if (args.empty()) return;
  UserData& store = UserData::Instance();
  // The board closes when the event says true and the store reports no block for the shown item.
  // Otherwise the bans are read again.
  if (ZVK::EventArgOr<bool>(args, 0, false) && !store.CheckBlock(ShownItemId())) {
    CloseSteps();
    return;
  }
  ReadBans();
}

void TradeScreenBase::ReadBans() {
  // Cleared first, so bans from an ended block do not linger. A list of 3 and 5 sets ban_exit and
  // ban_function; numbers outside 3 to 6 are ignored.
  ban_exit = ban_upgrade = ban_function = ban_search = false;
  UserData& store = UserData::Instance();
  if (!store.CheckBlock()) return;
  auto row = store.GetCurBlockTaskInfo();
  if (!row) return;
  for (int ban : row->task_tutorialBanTypes) {
    if (ban == 3) ban_exit = true;
    if (ban == 4) ban_upgrade = true;
    if (ban == 5) ban_function = true;
    if (ban == 6) ban_search = true;
  }
}

void TradeScreenBase::ReactScreenRotate(const ZVK::EventArgs& args) {
  if (args.size() != 1 || !IsOpen()) return;
  const bool landscape = ZVK::EventArgOr<bool>(args, 0, UserData::isHorizontal);
  // Another rotation within the delay replaces the waiting call, so only the last orientation is
  // laid out.
  if (relayout_) relayout_->Kill();
  relayout_ = engine::Tweens::DelayedCall(kRelayoutDelay, [this, landscape] {
    relayout_ = nullptr;
    // The board may have closed during the delay, so it is checked again.
    if (IsOpen()) Relayout(landscape);
  });
}

void TradeScreenBase::Click() { ModelServices::Sound(true, kClickSound); }

void TradeScreenBase::Tip(int tipId) { ModelServices::Tip(tipId); }

void TradeScreenBase::Show(engine::SceneObject* obj, bool shown) {
  // Hiding scales the object to zero and leaves its active flag alone, so it triggers no
  // OnDisable; Shown reads the same scale back.
  if (obj) obj->GetTransform().SetLocalScale(shown ? engine::Vector3::one() : engine::Vector3::zero());
}

bool TradeScreenBase::Shown(const engine::SceneObject* obj) {
  return obj && obj->GetTransform().localScale().x > 0;
}

void TradeScreenBase::RaiseCheckTask(int action) { ZVK::EventManager::Instance().Notify(EventDefine::CheckTask, action); }

void TradeScreenBase::RaiseCheckTask(int action, int target) {
  ZVK::EventManager::Instance().Notify(EventDefine::CheckTask, action, target);
}
