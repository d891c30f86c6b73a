#include "ui/tween/UIAnimationGroup.h"

#include <algorithm>
#include <set>

#include "engine/device/Log.h"
#include "engine/scene/FieldReader.h"
#include "engine/scene/SceneObject.h"

namespace TweenAni {

// ---- UITweenChild ----

void UITweenChild::Init(engine::SceneObject* target, int forward_group, int reverse_group, bool is_include_child,
                        UIAnimationGroup* owner) {
  forward_tweens.clear();
  reverse_tweens.clear();
  tween_dict.clear();
  playing_tweens = nullptr;
  if (!target) return;
  std::vector<Tweener*> found;
  if (is_include_child) {
    for (Tweener* t : target->LocateAllInTree<Tweener>(false)) found.push_back(t);
  } else {
    for (Tweener* t : target->LocateAll<Tweener>()) found.push_back(t);
  }
  for (Tweener* t : found) {
    if (t->style != Tweener::Style::Once) continue;
    if (std::any_of(tween_dict.begin(), tween_dict.end(), [t](const auto& e) { return e.first.Get() == t; })) continue;
    if (t->tweenGroup == forward_group)
      forward_tweens.emplace_back(t);
    else if (t->tweenGroup == reverse_group)
      reverse_tweens.emplace_back(t);
    else
      continue;
    engine::Ref<UIAnimationGroup> group(owner);
    t->AddOnFinished(owner, [group](Tweener* tw) {
      if (UIAnimationGroup* g = group.Get()) g->OnFinishTweener(tw);
    });
    tween_dict.emplace_back(engine::Ref<Tweener>(t), t->delay);
  }
}

float UITweenChild::BaseDelay(const Tweener* t) const {
  for (const auto& [ref, d] : tween_dict)
    if (ref.Get() == t) return d;
  return -1;
}

bool UITweenChild::isPlaying() const {
  if (!playing_tweens) return false;
  for (const auto& t : *playing_tweens)
    if (t && t->Enabled()) return true;
  return false;
}

void UITweenChild::PlayAbsolute(bool is_forward, float start_delay, EnableCondition condition, bool reset) {
  const bool has_reverse = !reverse_tweens.empty();
  if (is_forward)
    PlayList(forward_tweens, true, has_reverse, start_delay, condition, reset);
  else if (has_reverse)
    PlayList(reverse_tweens, true, true, start_delay, condition, reset);
  else
    PlayList(forward_tweens, false, false, start_delay, condition, reset);
}

void UITweenChild::PlayList(const std::vector<engine::Ref<Tweener>>& list, bool is_forward, bool has_reverse,
                            float start_delay, EnableCondition condition, bool reset) {
  playing_tweens = &list;
  for (const auto& ref : list) {
    Tweener* t = ref.Get();
    if (!t) continue;
    const float base = BaseDelay(t);
    if (base >= 0) t->delay = base + start_delay;  // recomputed on every play, never accumulated
    if (condition == EnableCondition::EnableThenPlay) t->GetSceneObject().SetActive(true);
    if (reset || has_reverse) t->ResetToBeginning(is_forward);
    t->PlayAbsolute(is_forward);
  }
}

void UITweenChild::Pause() {
  if (!playing_tweens) return;
  for (const auto& t : *playing_tweens)
    if (t) t->SetEnabled(false);
}

void UITweenChild::Stop(bool reset_forward) {
  if (playing_tweens)
    for (const auto& t : *playing_tweens)
      if (t && t->Enabled()) t->SetEnabled(false);
  for (const auto& t : forward_tweens)
    if (t) t->ResetToBeginning(reset_forward);
}

void UITweenChild::DisableWhenFinished(bool is_forward, DisableCondition condition) {
  if (!playing_tweens) return;
  const bool off = (condition == DisableCondition::DisableAfterForward && is_forward) ||
                   (condition == DisableCondition::DisableAfterReverse && !is_forward);
  if (!off) return;
  for (const auto& t : *playing_tweens)
    if (t) t->GetSceneObject().SetActive(false);
}

void UITweenChild::ResetAnimationGroupStatus(engine::SceneObject* target, bool isForward) {
  if (!target) return;
  for (Tweener* t : target->LocateAllInTree<Tweener>(false)) t->ResetToBeginning(isForward);
}

// ---- UITweenTake ----

IUITweenPlayable* UITweenTake::playable() const {
  if (child_) return child_.get();
  return nested_.Get();
}

void UITweenTake::Init(int forward_group, int reverse_group, UIAnimationGroup* container) {
  child_.reset();
  nested_.Reset();
  if (play_target_type == Tweens) {
    child_ = std::make_shared<UITweenChild>();
    child_->Init(target_go.Get(), forward_group, reverse_group, is_include_child, container);
    return;
  }
  engine::SceneObject* target = target_go.Get();
  UIAnimationGroup* nested = target ? target->Locate<UIAnimationGroup>() : nullptr;
  if (!nested || nested == container || CheckContainAnimationGroupSelf(target, nested, &nested->tween_takes)) return;
  // Assigned, not added: setting the group up again hands down the same delays.
  nested->inherited_delay = {forward_delay + container->inherited_delay.first,
                             reverse_delay + container->inherited_delay.second};
  engine::Ref<UIAnimationGroup> parent(container);
  nested->AddOnFinish(container, [parent](UIAnimationGroup* g) {
    if (UIAnimationGroup* p = parent.Get()) p->OnFinishTweenGroup(g);
  });
  nested_ = engine::Ref<UIAnimationGroup>(nested);
}

bool UITweenTake::CheckContainAnimationGroupSelf(const engine::SceneObject* target, const UIAnimationGroup* group,
                                                 const std::vector<UITweenTake>* takes) {
  if (!group || !takes) return false;
  std::set<const UIAnimationGroup*> visited{group};
  while (takes) {
    const std::vector<UITweenTake>* next = nullptr;
    for (const UITweenTake& take : *takes) {
      if (take.play_target_type != AnimGroup) continue;
      const engine::SceneObject* t = take.target_go.Get();
      if (!t) continue;
      if (t == target) return true;
      const UIAnimationGroup* g = t->Locate<UIAnimationGroup>();
      if (!g) continue;
      if (g == group) return true;
      // A loop that does not pass through the group under test ends the walk.
      if (!visited.insert(g).second) return false;
      next = &g->tween_takes;
      break;
    }
    takes = next;
  }
  return false;
}

void UITweenTake::PlayAbsolute(bool forward, EnableCondition if_disabled_on_play, bool reset_on_play) {
  if (IUITweenPlayable* p = playable()) p->PlayAbsolute(forward, forward ? forward_delay : reverse_delay, if_disabled_on_play, reset_on_play);
}
void UITweenTake::Pause() {
  if (IUITweenPlayable* p = playable()) p->Pause();
}
void UITweenTake::Stop(bool reset_forward) {
  if (IUITweenPlayable* p = playable()) p->Stop(reset_forward);
}
void UITweenTake::DisableWhenFinished(bool forward, DisableCondition condition) {
  if (child_) child_->DisableWhenFinished(forward, condition);
}
void UITweenTake::ResetAnimationGroupStatus(bool isForward) {
  if (child_) child_->ResetAnimationGroupStatus(target_go.Get(), isForward);
}
bool UITweenTake::isPlaying() const {
  const IUITweenPlayable* p = playable();
  return p && p->isPlaying();
}

// ---- UIAnimationGroup ----

void UIAnimationGroup::AddOnFinish(const void* key, FinishListener fn) {
  RemoveOnFinish(key);
  on_finish.emplace_back(key, std::move(fn));
}
void UIAnimationGroup::RemoveOnFinish(const void* key) {
  std::erase_if(on_finish, [key](const auto& e) { return e.first == key; });
}

void UIAnimationGroup::Init() {
  if (is_init) return;
  is_init = true;
  ReInit();
}

void UIAnimationGroup::ReInit() {
  for (std::size_t i = tween_takes.size(); i-- > 0;) {
    if (!tween_takes[i].target_go) {
      tween_takes.erase(tween_takes.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    tween_takes[i].Init(forwardGroup, reverseGroup, this);
  }
}

void UIAnimationGroup::PlayAbsolute(bool forward) {
  Init();
  cur_forward = forward;
  isPlaying_ = true;
  const float inherited = forward ? inherited_delay.first : inherited_delay.second;
  for (UITweenTake& take : tween_takes) {
    if (IUITweenPlayable* p = take.playable())
      p->PlayAbsolute(forward, (forward ? take.forward_delay : take.reverse_delay) + inherited, ifDisabledOnPlay,
                      resetOnPlay);
  }
  is_all_finish = false;
}

void UIAnimationGroup::PlayAbsolute(bool is_forward, float, EnableCondition, bool) { PlayAbsolute(is_forward); }

void UIAnimationGroup::Pause() {
  for (UITweenTake& take : tween_takes) take.Pause();
}

void UIAnimationGroup::Stop(bool reset_forward) {
  Init();
  for (UITweenTake& take : tween_takes) take.Stop(reset_forward);
  cur_forward = reset_forward;
}

void UIAnimationGroup::RefreshActiveTweens() {
  for (std::size_t i = tween_takes.size(); i-- > 0;) {
    engine::SceneObject* t = tween_takes[i].target_go.Get();
    if (!t || !t->ActiveInHierarchy()) {
      tween_takes.erase(tween_takes.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    tween_takes[i].Init(forwardGroup, reverseGroup, this);
  }
}

void UIAnimationGroup::ResetAnimationGroupStatus(bool isForward) {
  for (std::size_t i = tween_takes.size(); i-- > 0;) {
    if (!tween_takes[i].target_go) {
      tween_takes.erase(tween_takes.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    tween_takes[i].ResetAnimationGroupStatus(isForward);
  }
}

void UIAnimationGroup::AddTweenTake(UITweenTake take) {
  for (UITweenTake& t : tween_takes)
    if (t.target_go == take.target_go) {
      t = std::move(take);
      t.Init(forwardGroup, reverseGroup, this);
      return;
    }
  tween_takes.push_back(std::move(take));
  tween_takes.back().Init(forwardGroup, reverseGroup, this);
}

bool UIAnimationGroup::CheckPlaying() {
  for (const UITweenTake& take : tween_takes)
    if (take.isPlaying()) {
      isPlaying_ = true;
      return true;
    }
  isPlaying_ = false;
  return false;
}

void UIAnimationGroup::OnFinished() {
  if (CheckPlaying()) return;
  if (is_all_finish) return;
  is_all_finish = true;
  for (UITweenTake& take : tween_takes) take.DisableWhenFinished(cur_forward, disableWhenFinished);
  auto listeners = on_finish;  // a listener may add or remove listeners
  for (auto& [key, fn] : listeners) fn(this);
}

void UIAnimationGroup::SetFixForwardDelay(float step) {
  fix_forward_delay = step;
  int k = 0;
  for (UITweenTake& t : tween_takes)
    if (t.target_go) t.forward_delay = static_cast<float>(k++) * step;
}

void UIAnimationGroup::SetFixReverseDelay(float step) {
  fix_reverse_delay = step;
  int k = 0;
  for (std::size_t i = tween_takes.size(); i-- > 0;)
    if (tween_takes[i].target_go) tween_takes[i].reverse_delay = static_cast<float>(k++) * step;
}

void UIAnimationGroup::SetDelayType(eDelay mode) {
  switch (mode) {
    case eDelay::None: SetFixForwardDelay(0); SetFixReverseDelay(0); break;
    case eDelay::FixForward: SetFixForwardDelay(fix_forward_delay); SetFixReverseDelay(0); break;
    case eDelay::FixReverse: SetFixForwardDelay(0); SetFixReverseDelay(fix_reverse_delay); break;
    case eDelay::Fix: SetFixForwardDelay(fix_forward_delay); SetFixReverseDelay(fix_reverse_delay); break;
    case eDelay::FreeForward: SetFixReverseDelay(0); break;
    case eDelay::FreeReverse: SetFixForwardDelay(0); break;
    case eDelay::Free: break;
  }
  delay_type = mode;
}

void UIAnimationGroup::ReadFields(const engine::FieldReader& f) {
  const int t = f.GetInt("trigger", static_cast<int>(trigger));
  if (t >= 0 && t <= 2)
    trigger = static_cast<eTrigger>(t);
  else
    engine::Debug::LogError(f.Context() + ": trigger " + std::to_string(t) + " is not 0..2; the group waits to be called");
  forwardGroup = f.GetInt("forwardGroup", forwardGroup);
  reverseGroup = f.GetInt("reverseGroup", reverseGroup);
  resetOnPlay = f.GetBool("resetOnPlay", resetOnPlay);
  ifDisabledOnPlay = static_cast<EnableCondition>(f.GetInt("ifDisabledOnPlay", static_cast<int>(ifDisabledOnPlay)));
  disableWhenFinished =
      static_cast<DisableCondition>(f.GetInt("disableWhenFinished", static_cast<int>(disableWhenFinished)));
  tween_takes.clear();
  for (const engine::FieldReader& tf : f.Children("tween_takes")) {
    UITweenTake take;
    take.forward_delay = tf.GetFloat("forward_delay", 0);
    take.reverse_delay = tf.GetFloat("reverse_delay", 0);
    if (tf.Has("target_go") && !tf.IsNull("target_go"))
      take.target_go = engine::Ref<engine::SceneObject>(tf.GetNode("target_go"));
    take.is_include_child = tf.GetBool("is_include_child", false);
    const int type = tf.GetInt("play_target_type", UITweenTake::AnimGroup);
    take.play_target_type = type == UITweenTake::Tweens ? UITweenTake::Tweens : UITweenTake::AnimGroup;
    tween_takes.push_back(std::move(take));
  }
  // Stored as the layout has them; the per-take delays above stand as written.
  fix_forward_delay = f.GetFloat("fix_forward_delay", fix_forward_delay);
  fix_reverse_delay = f.GetFloat("fix_reverse_delay", fix_reverse_delay);
  const int d = f.GetInt("delay_type", static_cast<int>(delay_type));
  delay_type = d >= 0 && d <= 6 ? static_cast<eDelay>(d) : eDelay::None;
}

void UIAnimationGroup::Start() {
  Init();
  if (trigger == eTrigger::PlayAtStart) PlayAbsolute(true);
}

void UIAnimationGroup::OnEnable() {
  if (trigger == eTrigger::PlayWhenEnabled) PlayAbsolute(true);
}

}  // namespace TweenAni
