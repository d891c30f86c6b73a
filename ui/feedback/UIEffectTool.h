#pragma once
// Short scripted widget effects in fixed slots: a shake, an opening pop, a
// scale pop and a filling bar (10 slots, one effect per object) and rolling
// numbers (8 slots). Each runs as a routine on this persistent component.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"
#include "framework/core/SingletonBehaviour.h"

namespace engine {
class Image;
class SceneObject;
class Text;
}  // namespace engine

class UIEffectTool : public SingletonBehaviour<UIEffectTool> {
 public:
  static constexpr int kEffectSlots = 10;
  static constexpr int kTextSlots = 8;

  void ShakeEffect(engine::SceneObject* go, std::function<void()> fun, bool isPlayerMusic, float scaleFactor);
  void OpenPageEffect(engine::SceneObject* go, std::function<void()> fun);
  void ScaleEffect(engine::SceneObject* go, std::function<void()> fun);
  void TextNumberEffect(engine::Text* text, int startNum, int endNum, float time, bool isShowPlus,
                        std::function<void()> fun);
  void SliderEffect(engine::Image* slider, float beginNum, float endNum, float totalNum, float time,
                    engine::SceneObject* effect_rasie, engine::SceneObject* effect_full, float delayTime);
  void RecycleDoEffect(std::uint64_t guid);
  void EnforceCleanRoutine(bool isRefreshTopBar);

  int BusyEffectSlots() const;
  int BusyTextSlots() const;

  void Awake() override;

  // The step of a rolling number or a filling bar for a distance d.
  static int NumberStep(int d);
  static float BarStep(float d);

 private:
  int FreeSlot(const std::array<engine::RoutineHandle, kEffectSlots>& slots) const;
  bool Claim(std::uint64_t id, int& slot);
  engine::Routine Scales(engine::Ref<engine::SceneObject> go, std::uint64_t id, int kind, float factor, std::function<void()> fun);
  engine::Routine Roll(engine::Ref<engine::Text> text, int slot, int startNum, int endNum, float time, bool plus,
                       std::function<void()> fun);
  engine::Routine Fill(engine::Ref<engine::Image> bar, std::uint64_t id, float beginNum, float endNum, float totalNum, float time,
                       engine::Ref<engine::SceneObject> raise, engine::Ref<engine::SceneObject> full, float delayTime);
  void FreeText(int slot);

  std::array<engine::RoutineHandle, kEffectSlots> _EffectSlots{};
  std::array<engine::RoutineHandle, kTextSlots> _TextSlots{};
  std::map<std::uint64_t, int> Dict;  // object instance id -> its slot in _EffectSlots
};
