#pragma once
// The reward fly-out: books a reward in the player data and shows it as icons
// that burst out where it was earned and fly into the main screen's counters.
// Icons live under the effect layer's root; the main screen answers where
// each kind flies to (event 200004). Main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "tables/CSVManager.h"
#include "engine/core/Hook.h"
#include "engine/math/Vector3.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"
#include "framework/core/EventManager.h"
#include "framework/core/SingletonBehaviour.h"
#include "playerdata/store/UserData.h"  // eRewardType

namespace engine {
class Image;
class SceneObject;
class Transform;
}  // namespace engine


struct RewardTally;

class UIRewardTool : public SingletonBehaviour<UIRewardTool> {
 public:
  static constexpr int kIconOneAsset = 300007;
  static constexpr int kIconTwoAsset = 300008;
  static constexpr int kItemSound = 100013;
  static constexpr int kFlySound = 100020;

  struct Hooks {
    // An icon instance of the asset at the position under the parent (pooled
    // when the installer pools). Unset: built from the panel templates.
    engine::Hook<engine::Ref<engine::SceneObject>(int assetId, engine::Vector3 pos, engine::Transform* parent)> takeIcon;
    // Takes an icon back. Unset: the icon is destroyed.
    engine::Hook<void(engine::Ref<engine::SceneObject> icon)> returnIcon;
    // The icon image's resources path of a reward id; none without a data_info row.
    engine::Hook<std::optional<std::string>(int id)> iconPath;
    // A UI sound by audio table id. Unset: the audio manager.
    engine::Hook<void(int id)> playSound;
  };
  static inline Hooks hooks;

  engine::Ref<engine::SceneObject> flyTarget;  // the counter's object
  int IconsInScene = 0;
  int IconsLimition = 10;
  float X = 9;
  float Y = 35;
  float time = 1.5f;

  void FlyRewardIcon(bool update_data, engine::Vector3 startPos, int reward_id, int reward_num, bool notifyEvent);
  // Removes 101, 102 and 103 from the caller's dictionary before the rest is booked.
  void FlyRewardIcon(bool update_data, engine::Vector3 startPos, IntDict* rewards);
  // Only shows rewards the player data already holds (a collect that booked
  // them): the same icons, counters ending at the stored values, nothing written.
  void ShowRewardIcons(engine::Vector3 startPos, const IntDict& rewards);
  static std::string GenerateRandomCode(int length, int min, int max);

  // One counted icon fewer in flight (never below 0).
  void RemoveList();

  void Start() override;
  void OnDestroy() override;

  // Helpers for the icons.
  static void Sound(int id);
  static void GiveBack(engine::SceneObject& icon);

  // What one reward flies as: per icon the value it carries and its start index.
  struct Flight {
    eRewardType kind;
    int share = 0;
    int count = 0;
    std::vector<int> values;
    std::vector<int> indexes;
    int finalValue = 0;
  };
  // Pure split; `inFlight` is the count before the first icon is made.
  static Flight Split(int id, int n, int old, int finalValue, int inFlight, int limit);

 private:
  void ShowFlyEffectTypeOne(bool update_data, eRewardType kind, engine::Vector3 startPoint, int index, int num, int id,
                            int maxNum, std::shared_ptr<RewardTally> tally = nullptr);
  void ShowFlyEffectTypeTwo(engine::Vector3 position);
  void OnRemoveList(const ZVK::EventArgs&);
  void OnTypeOne(const ZVK::EventArgs& args);
  void OnTypeTwo(const ZVK::EventArgs& args);
  void OnTarget(const ZVK::EventArgs& args);
  bool listening = false;
};

// The icons of one experience, energy or diamond reward, shared by them: the
// counter climbs by landing order, and the last to land carries the stored
// value, so the counter neither steps back nor stops short.
struct RewardTally {
  int old = 0, share = 1, finalValue = 0;
  int remaining = 0;  // icons of this reward still on their way
  int landed = 0;
  // The value the next icon to land carries.
  int Land();
  void GiveUp() { remaining = remaining > 0 ? remaining - 1 : 0; }
};

// An icon of asset 300007: bursts out, drifts, flies to its counter and fades.
class IconFlyTypeOne : public engine::Component {
 public:
  int id = 0;
  int num = 0;
  int finalNum = 0;
  eRewardType type = eRewardType::Item;
  std::function<float(float)> DropCurve, FlyCurve, FlyCurve2;
  engine::Ref<engine::SceneObject> img;
  engine::Ref<engine::SceneObject> target;
  float timer = 0;
  engine::Vector3 oriPos;
  float OffsetX = 0, OffsetY = 0;
  engine::TweenRef t1, t2, t3, t4, t5;

  // True once set up and until it arrives or is given up: it is counted in
  // the tool's IconsInScene and is uncounted exactly once.
  bool counted = false;
  std::shared_ptr<RewardTally> tally;  // none: the icon carries num as it is

  // False when the icon gave up (it is back in the pool and uncounted).
  bool DoInit(bool update_data, eRewardType reward_type, int id, int scale_random, engine::Vector3 initPos,
              engine::Transform* tar_tran, float scale, int index, int changeCount, int maxNum);
  void RecycleCor();
  void Awake() override;
  void OnDisable() override;

 private:
  engine::Routine Motion(engine::Vector3 burst, float scale, int index);
  void Uncount();
  void KillTweens();
  engine::RoutineHandle cor;
};

// An icon of asset 300008: one experience point from the storage box.
class IconFlyTypeTwo : public engine::Component {
 public:
  std::function<float(float)> FlyCurve, FlyCurveTwo, FlyCurveThree;
  engine::Ref<engine::SceneObject> img;
  engine::Ref<engine::SceneObject> target;
  float OffsetX = 0, OffsetY = 0;
  engine::TweenRef t1, t2, t3;
  bool isSave = false;

  void Fly(engine::Transform* tar, eRewardType type, int totalCount, int changeCount);
  void RecycleCor();
  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  engine::Routine Motion();
  void Grant();
  engine::RoutineHandle cor;
  bool started = false;
};

// Registers the icon components by type name for their templates.
void RegisterRewardIconComponents();
