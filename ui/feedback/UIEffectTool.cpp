/*
 * Plays scale effects, rolling numbers and filling bars as coroutines in a fixed number of slots.
 * Scale effects and bars take an effect slot through Claim, with Dict mapping the object's
 * instance id to it; numbers take a text slot. A start method marks the slot, starts the routine
 * and stores its handle, and the routine gives the slot back at its end through RecycleDoEffect or
 * FreeText. A request is dropped, without its callback, when no slot is free.
 */
#include "ui/feedback/UIEffectTool.h"

#include <cmath>

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/widgets/Graphic.h"
#include "engine/widgets/Selectable.h"
#include "platform/audio/WAudioManager.h"

namespace {
// Held by a slot while its routine starts: a routine that ends before its
// first wait empties the slot, and the handle is then not stored.
constexpr engine::RoutineHandle kStarting{~0ull};

// Signed(5, true) gives "+5", Signed(5, false) gives "5".
std::string Signed(int n, bool plus, char sign = '+') { return plus ? std::string(1, sign) + std::to_string(n) : std::to_string(n); }
}  // namespace

void UIEffectTool::Awake() {
  _EffectSlots.fill({});
  _TextSlots.fill({});
  Dict.clear();
}

// The step between shown values grows with the distance: 9 gives 1, 30 gives 2, 99 gives 3. From
// 100 on, whole hundreds count, so 100 gives 2 and 250 gives 4.
int UIEffectTool::NumberStep(int d) {
  if (d < 10) return 1;
  if (d < 50) return 2;
  if (d < 100) return 3;
  return 2 * (d / 100);
}

// As NumberStep below 100, but without rounding above: 250 gives 4.5.
float UIEffectTool::BarStep(float d) {
  if (d < 10) return 1;
  if (d < 50) return 2;
  if (d < 100) return 3;
  return d / 100 + 2;
}

int UIEffectTool::FreeSlot(const std::array<engine::RoutineHandle, kEffectSlots>& slots) const {
  for (int i = 0; i < kEffectSlots; ++i)
    if (!slots[i]) return i;
  return -1;
}

int UIEffectTool::BusyEffectSlots() const {
  int n = 0;
  for (auto h : _EffectSlots) n += h ? 1 : 0;
  return n;
}
int UIEffectTool::BusyTextSlots() const {
  int n = 0;
  for (auto h : _TextSlots) n += h ? 1 : 0;
  return n;
}

// Refuses an object that already has an effect running, so two routines never scale or fill the
// same one. On success the slot and the Dict entry are set together, and RecycleDoEffect clears
// them together.
bool UIEffectTool::Claim(std::uint64_t id, int& slot) {
  if (Dict.contains(id)) return false;
  slot = FreeSlot(_EffectSlots);
  if (slot < 0) return false;
  _EffectSlots[slot] = kStarting;
  Dict[id] = slot;
  return true;
}

void UIEffectTool::RecycleDoEffect(std::uint64_t guid) {
  auto it = Dict.find(guid);
  // An id that is not running is ignored, so recycling twice does nothing.
  if (it == Dict.end()) return;
  const int slot = it->second;
  Dict.erase(it);
  engine::RoutineHandle h = _EffectSlots[slot];
  // Slot and entry are emptied before the routine is stopped. The start marker is no real handle
  // and must not reach StopRoutine.
  _EffectSlots[slot] = {};
  if (h && h != kStarting) StopRoutine(h);
}

// Ends effects and text rolls alike and leaves all slots free.
void UIEffectTool::EnforceCleanRoutine(bool) {
  for (auto& h : _EffectSlots) {
    if (h && h != kStarting) StopRoutine(h);
    h = {};
  }
  for (auto& h : _TextSlots) {
    if (h && h != kStarting) StopRoutine(h);
    h = {};
  }
  Dict.clear();
}

void UIEffectTool::FreeText(int slot) {
  engine::RoutineHandle h = _TextSlots[slot];
  _TextSlots[slot] = {};
  if (h && h != kStarting) StopRoutine(h);
}

// ---- object effects ----

void UIEffectTool::ShakeEffect(engine::SceneObject* go, std::function<void()>, bool, float scaleFactor) {
  int slot = 0;
  if (!go || !Claim(go->InstanceId(), slot)) return;
  // The id is passed besides the reference, because the routine needs it to free the slot even
  // after the object is gone.
  auto h = StartRoutine(Scales(engine::Ref<engine::SceneObject>(go), go->InstanceId(), 0, scaleFactor, nullptr));
  // Still marked means the routine is waiting and its handle is needed. An empty slot means it has
  // already ended, and storing the handle would block the slot.
  if (_EffectSlots[slot] == kStarting) _EffectSlots[slot] = h;
}

void UIEffectTool::OpenPageEffect(engine::SceneObject* go, std::function<void()> fun) {
  int slot = 0;
  if (!go || !Claim(go->InstanceId(), slot)) return;
  auto h = StartRoutine(Scales(engine::Ref<engine::SceneObject>(go), go->InstanceId(), 1, 1, std::move(fun)));
  if (_EffectSlots[slot] == kStarting) _EffectSlots[slot] = h;
}

void UIEffectTool::ScaleEffect(engine::SceneObject* go, std::function<void()> fun) {
  int slot = 0;
  // Zeroed only when the pop starts: a refused pop leaves the object as it stood.
  if (!go || !Claim(go->InstanceId(), slot)) return;
  go->GetTransform().SetLocalScale({0, 0, 0});
  auto h = StartRoutine(Scales(engine::Ref<engine::SceneObject>(go), go->InstanceId(), 2, 1, std::move(fun)));
  if (_EffectSlots[slot] == kStarting) _EffectSlots[slot] = h;
}

engine::Routine UIEffectTool::Scales(engine::Ref<engine::SceneObject> go, std::uint64_t id, int kind, float factor,
                                     std::function<void()> fun) {
  struct Step {
    float to, seconds, wait;
    bool call;
  };
  // Each wait is at least as long as its tween, so one scale tween ends before the next begins.
  // Shake values are offsets from factor: with factor 1 the scale goes to 0.95, 1.02 and 1.
  // Opening and popping use absolute scales that overshoot and settle at 1.
  static const Step kShake[] = {{-0.05f, 0.03f, 0.06f, false}, {0.02f, 0.08f, 0.08f, false}, {0, 0.07f, 0.07f, false}};
  static const Step kOpen[] = {{1.03f, 0.2f, 0.2f, false}, {0.98f, 0.05f, 0.08f, true}, {1, 0.08f, 0.09f, false}};
  static const Step kPop[] = {{1.15f, 0.2f, 0.2f, false}, {0.9f, 0.1f, 0.11f, false}, {1, 0.08f, 0.09f, true}};
  const Step* steps = kind == 0 ? kShake : (kind == 1 ? kOpen : kPop);
  if (kind == 1 && go) go->GetTransform().SetLocalScale({0, 0, 0});
  for (int i = 0; i < 3; ++i) {
    // A destroyed object ends the effect early but still frees the slot below. A callback not yet
    // reached is then not run.
    if (!go) break;
    const float to = kind == 0 ? factor + steps[i].to : steps[i].to;
    engine::Tweens::Scale(go, to, steps[i].seconds);
    // Runs as the marked step begins, not at the end: after 0.2 s of waits when opening, after
    // 0.31 s when popping.
    if (steps[i].call && fun) fun();
    co_await engine::WaitSeconds{steps[i].wait};
  }
  RecycleDoEffect(id);
}

// ---- rolling number ----

void UIEffectTool::TextNumberEffect(engine::Text* text, int startNum, int endNum, float time, bool isShowPlus,
                                    std::function<void()> fun) {
  if (!text || Dict.contains(text->InstanceId())) return;
  int slot = -1;
  for (int i = 0; i < kTextSlots; ++i)
    if (!_TextSlots[i]) {
      slot = i;
      break;
    }
  if (slot < 0) return;
  // Set only once a slot is found, so a refused roll leaves the text unchanged.
  text->SetText(Signed(startNum, isShowPlus));
  _TextSlots[slot] = kStarting;
  auto h = StartRoutine(Roll(engine::Ref<engine::Text>(text), slot, startNum, endNum, time, isShowPlus, std::move(fun)));
  if (_TextSlots[slot] == kStarting) _TextSlots[slot] = h;
}

engine::Routine UIEffectTool::Roll(engine::Ref<engine::Text> text, int slot, int startNum, int endNum, float time,
                                   bool plus, std::function<void()> fun) {
  // An end below 1 is not rolled. The callback runs and the slot is freed before any wait, which
  // is the case the start marker covers.
  if (endNum < 1) {
    if (fun) fun();
    FreeText(slot);
    co_return;
  }
  if (engine::Text* t = text.Get()) t->SetText(Signed(startNum, plus));
  const int d = endNum - startNum;
  if (d != 0) {  // equal ends have nothing to roll: show the end at once
    // The wait is time over distance, not over the number of shown values. From 0 to 250 in 1 s,
    // the step of 4 shows 63 values at 0.004 s each, about 0.25 s of waits.
    const float stepTime = time / static_cast<float>(d);
    if (d > 0) {
      const int step = NumberStep(d);
      for (int i = startNum; i <= endNum; i += step) {
        engine::Text* t = text.Get();
        // With the text gone the loop runs out without waiting, and the callback still runs.
        if (!t) continue;
        t->SetText(Signed(i, plus));
        co_await engine::WaitSeconds{stepTime};
      }
    } else {
      for (int i = startNum; i >= endNum; --i) {
        engine::Text* t = text.Get();
        if (!t) continue;
        t->SetText(plus ? "-" + std::to_string(i) : std::to_string(i));
        co_await engine::WaitSeconds{stepTime};
      }
    }
  }
  // The step may jump past the end: from 0 to 15 by 2 the loop stops at 14, and this line shows
  // 15.
  if (engine::Text* t = text.Get()) t->SetText(Signed(endNum, plus));
  if (fun) fun();
  FreeText(slot);
}

// ---- filling bar ----

void UIEffectTool::SliderEffect(engine::Image* slider, float beginNum, float endNum, float totalNum, float time,
                                engine::SceneObject* effect_rasie, engine::SceneObject* effect_full, float delayTime) {
  int slot = 0;
  if (!slider || !Claim(slider->InstanceId(), slot)) return;
  auto h = StartRoutine(Fill(engine::Ref<engine::Image>(slider), slider->InstanceId(), beginNum, endNum, totalNum, time,
                               engine::Ref<engine::SceneObject>(effect_rasie), engine::Ref<engine::SceneObject>(effect_full),
                               delayTime));
  if (_EffectSlots[slot] == kStarting) _EffectSlots[slot] = h;
}

engine::Routine UIEffectTool::Fill(engine::Ref<engine::Image> bar, std::uint64_t id, float beginNum, float endNum,
                                   float totalNum, float time, engine::Ref<engine::SceneObject> raise,
                                   engine::Ref<engine::SceneObject> full, float delayTime) {
  // Small ranges are stretched for a smoother bar; the ratios stay the same. From 0 to 4 of 10
  // becomes 0 to 20 of 50, which gives 11 positions with a step of 2 instead of 5 with a step of
  // 1.
  if (endNum <= 10) {
    beginNum *= 5;
    endNum *= 5;
    totalNum *= 5;
  }
  // The sound event goes out before the delay, and also when the total is 0.
  WAudioManager::Instance().PostEvent(true, 100002, false);
  if (delayTime > 0) co_await engine::WaitSeconds{delayTime};
  // No total: nothing can be filled; no distance: nothing to step through.
  if (totalNum == 0) {
    RecycleDoEffect(id);
    co_return;
  }
  engine::Slider* slider = nullptr;
  if (engine::SceneObject* r = raise.Get()) {
    // Looks for the slider on the third ancestor of the raise effect. With fewer ancestors there
    // is none, and only the image is filled.
    engine::Transform* up = r->GetTransform().Parent();
    for (int i = 0; i < 2 && up; ++i) up = up->Parent();
    if (up) slider = up->GetSceneObject().Locate<engine::Slider>();
  }
  // Held as a reference, since the slider may be destroyed during the waits below.
  engine::Ref<engine::Slider> sliderRef(slider);
  if (engine::Image* img = bar.Get()) img->SetFillAmount(beginNum / totalNum);
  if (engine::Slider* s = sliderRef.Get()) s->SetValue(beginNum / totalNum);
  if (engine::SceneObject* r = raise.Get()) r->SetActive(true);
  const float d = endNum - beginNum;
  if (d > 0) {
    const float stepTime = time / d;
    const float step = BarStep(d);
    for (float i = beginNum; i <= endNum; i += step) {
      engine::Image* img = bar.Get();
      // A destroyed bar ends the loop without further waits; the raise effect is still hidden and
      // the slot freed.
      if (!img) continue;
      img->SetFillAmount(i / totalNum);
      if (engine::Slider* s = sliderRef.Get()) {
        s->SetValue(i / totalNum);
        // The full effect depends on the slider's value, so without a slider it is not switched
        // on.
        if (s->value() >= 1)
          if (engine::SceneObject* f = full.Get()) f->SetActive(true);
      }
      co_await engine::WaitSeconds{stepTime};
    }
  } else if (engine::Image* img = bar.Get()) {
    // An end at or below the start is shown at once, without steps.
    img->SetFillAmount(endNum / totalNum);
  }
  if (engine::SceneObject* r = raise.Get()) r->SetActive(false);
  RecycleDoEffect(id);
}
