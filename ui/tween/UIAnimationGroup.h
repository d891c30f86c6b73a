#pragma once
// Animation groups: a list of takes, each playing the tweens of a target (by
// group number) or the target's own group, with per-take delays forward and
// back. One play raises on_finish once, after its last tween or nested group.
// Nested groups inherit the parent take's delay by assignment, so setting a
// group up again never stacks delays, and nesting loops play nothing.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "ui/tween/Tweener.h"
#include "ui/tween/UITweens.h"

namespace TweenAni {

class UIAnimationGroup;
using AnimationOrTween::DisableCondition;
using AnimationOrTween::EnableCondition;

class IUITweenPlayable {
 public:
  virtual ~IUITweenPlayable() = default;
  virtual bool isPlaying() const = 0;
  virtual void PlayAbsolute(bool is_forward, float start_delay, EnableCondition if_disabled_on_play, bool reset_on_play) = 0;
  virtual void Pause() = 0;
  virtual void Stop(bool reset_forward) = 0;
};

class UITweenChild final : public IUITweenPlayable {
 public:
  void Init(engine::SceneObject* target, int forward_group, int reverse_group, bool is_include_child,
            UIAnimationGroup* owner);
  bool isPlaying() const override;
  void PlayAbsolute(bool is_forward, float start_delay, EnableCondition condition, bool reset) override;
  void Pause() override;
  void Stop(bool reset_forward) override;
  void DisableWhenFinished(bool is_forward, DisableCondition condition);
  void ResetAnimationGroupStatus(engine::SceneObject* target, bool isForward);

  std::vector<engine::Ref<Tweener>> forward_tweens, reverse_tweens;
  const std::vector<engine::Ref<Tweener>>* playing_tweens = nullptr;

 private:
  void PlayList(const std::vector<engine::Ref<Tweener>>& list, bool is_forward, bool has_reverse, float start_delay,
                EnableCondition condition, bool reset);
  std::vector<std::pair<engine::Ref<Tweener>, float>> tween_dict;  // tween and its base delay
  float BaseDelay(const Tweener* t) const;
};

struct UITweenTake {
  enum EPlayTargetType : std::int32_t { Tweens = 0, AnimGroup = 1 };
  float forward_delay = 0;
  float reverse_delay = 0;
  engine::Ref<engine::SceneObject> target_go;
  bool is_include_child = false;
  EPlayTargetType play_target_type = AnimGroup;

  void Init(int forward_group, int reverse_group, UIAnimationGroup* container);
  void PlayAbsolute(bool forward, EnableCondition if_disabled_on_play, bool reset_on_play);
  void Pause();
  void Stop(bool reset_forward);
  void DisableWhenFinished(bool forward, DisableCondition condition);
  void ResetAnimationGroupStatus(bool isForward);
  bool isPlaying() const;
  IUITweenPlayable* playable() const;
  // True when following the takes' nested groups reaches target or group (a loop).
  static bool CheckContainAnimationGroupSelf(const engine::SceneObject* target, const UIAnimationGroup* group,
                                             const std::vector<UITweenTake>* takes);

 private:
  std::shared_ptr<UITweenChild> child_;
  engine::Ref<UIAnimationGroup> nested_;
};

class UIAnimationGroup final : public engine::Component, public IUITweenPlayable {
 public:
  static constexpr const char* kTypeName = "UIAnimationGroup";
  enum class eTrigger : std::int32_t { PlayAtStart = 0, PlayWhenCalled = 1, PlayWhenEnabled = 2 };
  enum class eDelay : std::int32_t { None, FixForward, FixReverse, Fix, FreeForward, FreeReverse, Free };
  using FinishListener = std::function<void(UIAnimationGroup*)>;

  eTrigger trigger = eTrigger::PlayWhenCalled;
  int forwardGroup = 0;
  int reverseGroup = 1;
  bool resetOnPlay = true;
  EnableCondition ifDisabledOnPlay = EnableCondition::DoNothing;
  DisableCondition disableWhenFinished = DisableCondition::DoNotDisable;
  std::vector<UITweenTake> tween_takes;

  void AddOnFinish(const void* key, FinishListener fn);
  void RemoveOnFinish(const void* key);

  void PlayForward() { PlayAbsolute(true); }
  void PlayReverse() { PlayAbsolute(false); }
  void ToggleAbsolute() { PlayAbsolute(!cur_forward); }
  void PlayAbsolute(bool forward);
  void PlayAbsolute(bool is_forward, float start_delay, EnableCondition, bool) override;
  void Pause() override;
  void Stop(bool reset_forward) override;
  bool isPlaying() const override { return isPlaying_; }
  void Init();
  void ReInit();
  void RefreshActiveTweens();
  void ResetAnimationGroupStatus(bool isForward);
  void AddTweenTake(UITweenTake take);
  bool CheckPlaying();

  float FixForwardDelay() const { return fix_forward_delay; }
  void SetFixForwardDelay(float step);
  float FixReverseDelay() const { return fix_reverse_delay; }
  void SetFixReverseDelay(float step);
  eDelay DelayType() const { return delay_type; }
  void SetDelayType(eDelay mode);
  bool CurForward() const { return cur_forward; }

  void OnFinishTweener(Tweener*) { OnFinished(); }
  void OnFinishTweenGroup(UIAnimationGroup*) { OnFinished(); }

  // The delays a parent take hands down, forward and reverse (assigned, never added).
  std::pair<float, float> inherited_delay{0, 0};

  void Start() override;
  void OnEnable() override;
  // The group as a layout carries it: settings, takes and their delays.
  void ReadFields(const engine::FieldReader& f) override;

 private:
  void OnFinished();
  std::vector<std::pair<const void*, FinishListener>> on_finish;
  float fix_forward_delay = 0, fix_reverse_delay = 0;
  eDelay delay_type = eDelay::None;
  bool is_init = false, is_all_finish = false, cur_forward = true, isPlaying_ = false;
};

}  // namespace TweenAni
