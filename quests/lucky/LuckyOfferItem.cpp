/*
 * Shows a bubble at set seconds of a repeating cycle and pays an item once its advert has been
 * watched. Start loads the offer row and the stored cycle; from then on Update first checks the
 * cycle clock and then drains the bar of a bubble that is showing. A click hides the bubble and
 * leaves the payment to the advert's callback. The cycle's start and amount live both in the
 * fields and in the preferences, so the two must change together.
 */
#include "quests/lucky/LuckyOfferItem.h"

#include <cmath>

#include "engine/device/Preferences.h"
#include "engine/scene/FieldReader.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/widgets/Graphic.h"
#include "engine/widgets/Selectable.h"
#include "engine/widgets/Widgets.h"
#include "framework/core/EventDefine.h"
#include "framework/core/GameRandom.h"
#include "framework/core/TimeUtil.h"
#include "platform/audio/WAudioManager.h"
#include "platform/sdk/SDKManager.h"
#include "tables/CSVData_info.h"
#include "playerdata/actions/PlayerAction.h"
#include "ui/feedback/UIRewardTool.h"

namespace {
constexpr int kCycleSound = 100023;
constexpr int kAcceptSound = 100019;
}  // namespace

void LuckyOfferItem::ReadFields(const engine::FieldReader& fields) {
  offerID = fields.GetInt("offerID", offerID);
  icon = fields.Locate<engine::Image>("icon");
  slider = fields.Locate<engine::Image>("slider");
  rewardCount = fields.Locate<engine::Text>("rewardCount");
  btn = fields.Locate<engine::Button>("btn");
  if (engine::SceneObject* r = fields.GetNode("root")) root = engine::Ref<engine::SceneObject>(r);
}

void LuckyOfferItem::Start() {
  // Offer id 0 means no offer: nothing is hooked up and isStart stays false, so both steps of
  // Update return at once.
  if (offerID == 0) return;
  if (btn) btn->onClick.AddListener([this] { OpenEnergyTimerAdv(); });
  DurationTimer = 0;
  InitTimer(CSVLucky_offers::GetLucky_offers(offerID));
  ZVK::EventManager::Instance().AddEventListener(
      EventDefine::BanAllButton,
      ZVK::EventManager::EventDelegate::Keyed(this, 1, [this](const ZVK::EventArgs& a) { BanMenuAllButton(a); }));
  listening_ = true;
}

void LuckyOfferItem::OnDisable() {
  if (!listening_) return;
  // The listener is matched by its key (this, 1) and not by its body, hence the empty lambda. The
  // key must stay equal to the one used in Start.
  ZVK::EventManager::Instance().RemoveEventListener(
      EventDefine::BanAllButton, ZVK::EventManager::EventDelegate::Keyed(this, 1, [](const ZVK::EventArgs&) {}));
  listening_ = false;
}

void LuckyOfferItem::Update() {
  // The clock goes first, so a bubble that appears in this frame also gets its bar set in this
  // frame.
  TimerUpdate();
  AdvDurationUpdate();
}

void LuckyOfferItem::InitTimer(std::shared_ptr<const CSVLucky_offers> _loInfo) {
  loInfo = std::move(_loInfo);
  // Without a row isStart is never set and the bubble stays idle.
  if (!loInfo) return;
  if (icon)
    if (auto data = CSVData_info::GetData_info(loInfo->offer_reward)) icon->sprite = data->path;
  cd_ts = GetCoolDownTS();
  RewardCount = GetRewardCount();
  if (rewardCount) rewardCount->SetText("x" + std::to_string(RewardCount));
  if (root) root->SetActive(false);
  isStart = true;
}

float LuckyOfferItem::GetCoolDownTS() {
  // Stored as a float, as it always was: a start read back is rounded.
  const float stored = engine::Preferences::GetFloat(Key("_ts"), 0);
  // 0 stands for nothing stored: the first run begins its cycle now and writes that down.
  if (stored != 0) return stored;
  const auto now = static_cast<float>(ZVK::TimeUtil::GetTimeStemp());
  engine::Preferences::SetFloat(Key("_ts"), now);
  return now;
}

void LuckyOfferItem::ResetCoolDownTS() {
  const auto now = static_cast<float>(ZVK::TimeUtil::GetTimeStemp());
  engine::Preferences::SetFloat(Key("_ts"), now);
  cd_ts = now;
}

int LuckyOfferItem::DrawAmount() const {
  return loInfo ? ZVK::GameRandom::Range(loInfo->reward_min, loInfo->reward_max) : 0;
}

int LuckyOfferItem::GetRewardCount() {
  const int stored = engine::Preferences::GetInt(Key("_rw"), 0);
  // A stored amount is kept, so a restart in mid-cycle offers the same number. Since 0 reads as
  // nothing stored, an amount of 0 would be drawn again.
  if (stored != 0) return stored;
  const int amount = DrawAmount();
  engine::Preferences::SetInt(Key("_rw"), amount);
  return amount;
}

void LuckyOfferItem::ReSetRewardCount() {
  RewardCount = DrawAmount();
  engine::Preferences::SetInt(Key("_rw"), RewardCount);
}

void LuckyOfferItem::BanMenuAllButton(const ZVK::EventArgs& args) {
  if (args.size() != 1 || !btn) return;
  // The pointer form of any_cast gives null for another type instead of throwing, so a foreign
  // argument leaves the button alone.
  const bool* banned = std::any_cast<bool>(&args[0]);
  if (banned) btn->interactable = !*banned;
}

// Collapses the component's own node to zero scale instead of switching it off. The size is
// changed only where the transform is a RectTransform.
void LuckyOfferItem::SetShown(bool shown) {
  if (auto* rect = dynamic_cast<engine::RectTransform*>(&GetTransform()))
    rect->SetSizeDelta(shown ? engine::Vector2{235, 250} : engine::Vector2{0, 0});
  const float s = shown ? 1.0f : 0.0f;
  GetTransform().SetLocalScale({s, s, s});
}

void LuckyOfferItem::TimerUpdate() {
  if (!isStart || !loInfo) return;
  const int d = static_cast<int>(std::trunc(ZVK::TimeUtil::GetTimeStemp() - cd_ts));
  // Update runs many times a second; without this check each frame of an appearance second would
  // roll the chance again.
  if (oldTime != -1 && oldTime == d) return;  // each second once
  oldTime = d;
  // A finished cycle draws a new amount along with the new start. The value of d is not
  // recomputed, so the appearance test below still looks at the second that ended the cycle.
  if (d >= loInfo->cooldown_time) {
    ReSetRewardCount();
    ResetCoolDownTS();
    WAudioManager::Instance().PostEvent(true, kCycleSound, false);
    if (root) root->SetActive(false);
    SetShown(false);
  }
  if (d == loInfo->appear_time || d == loInfo->reappear_time) {
    // Each of the two appearance times rolls on its own. With offer_chance 0.3, a draw of 0.25
    // shows the bubble and 0.4 does not.
    if (ZVK::GameRandom::value() <= static_cast<float>(loInfo->offer_chance)) {
      isShowAdv = true;
      if (root) root->SetActive(true);
      SetShown(true);
      if (rewardCount) rewardCount->SetText("x" + std::to_string(RewardCount));
    } else {
      isShowAdv = false;
    }
  }
}

void LuckyOfferItem::AdvDurationUpdate() {
  if (!isShowAdv) return;
  DurationTimer += ZVK::TimeUtil::deltaTime();
  // After 2.5 of the 10 seconds the bar stands at (10 - 2.5) / 10 = 0.75.
  if (slider) slider->SetFillAmount((kShowSeconds - DurationTimer) / kShowSeconds);
  if (DurationTimer >= kShowSeconds) {
    // Back to zero, so the next appearance starts with a full bar.
    DurationTimer = 0;
    isShowAdv = false;
    SetShown(false);
    if (root) root->SetActive(false);
  }
}

void LuckyOfferItem::OpenEnergyTimerAdv() {
  WAudioManager::Instance().PostEvent(true, kAcceptSound, false);
  isShowAdv = false;
  if (root) root->SetActive(false);
  DurationTimer = 0;
  SetShown(false);
  if (!loInfo) return;
  // Copied now because the advert ends later, when a new cycle may already have changed
  // RewardCount.
  const int item = loInfo->offer_reward, amount = RewardCount;
  // The callback holds this reference and not the component, and tests it before use, as the
  // bubble may be gone by the time the advert ends.
  engine::Ref<engine::SceneObject> self(&GetSceneObject());
  SDKManager::Instance().ShowADVideo(OrvoAnalytics::BaseTaskAdv, [self, item, amount] {
    // The reward flies from where the bubble stood, and is credited as it
    // lands; without a fly-out it is credited at once.
    const engine::Vector3 from = self ? self->GetTransform().position() : engine::Vector3{};
    IntDict reward;
    reward.insert(item, amount);
    const actions::Quote q = actions::GrantAction(std::move(reward)).Execute([from](IntDict& gains) {
      UIRewardTool* tool = UIRewardTool::Instance();
      if (!tool) return false;
      for (const auto& [id, n] : gains) tool->FlyRewardIcon(true, from, id, n, true);
      return true;
    });
    if (q) ++paidCount;
  });
}
