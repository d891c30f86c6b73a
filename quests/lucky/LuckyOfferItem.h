#pragma once
// The lucky offer bubble: now and then it offers an item in a random amount
// for watching a rewarded advert. The main screen's template carries it with
// its offer id; the cycle's start and amount are kept in the preferences, so
// a restart keeps the cooldown.
#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "framework/core/EventManager.h"
#include "tables/CSVLucky_offers.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

class LuckyOfferItem : public engine::Component {
 public:
  static constexpr float kShowSeconds = 10;

  engine::Image* icon = nullptr;
  engine::Image* slider = nullptr;
  engine::Text* rewardCount = nullptr;
  engine::Button* btn = nullptr;
  engine::Ref<engine::SceneObject> root;
  double cd_ts = 0;
  bool isStart = false;
  bool isShowAdv = false;
  float DurationTimer = 0;
  std::shared_ptr<const CSVLucky_offers> loInfo;
  int RewardCount = 0;
  int offerID = 0;
  int oldTime = -1;
  // Offers paid out since start, for the scenario dumps.
  static inline int paidCount = 0;

  void ReadFields(const engine::FieldReader& fields) override;
  void Start() override;
  void OnDisable() override;
  void Update() override;

  void InitTimer(std::shared_ptr<const CSVLucky_offers> _loInfo);
  float GetCoolDownTS();
  void ResetCoolDownTS();
  int GetRewardCount();
  void ReSetRewardCount();
  void BanMenuAllButton(const ZVK::EventArgs& args);
  void OpenEnergyTimerAdv();
  void TimerUpdate();
  void AdvDurationUpdate();

 private:
  std::string Key(const char* suffix) const { return std::to_string(offerID) + suffix; }
  int DrawAmount() const;
  void SetShown(bool shown);
  bool listening_ = false;
};
