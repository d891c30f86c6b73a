#pragma once
// The game's button: a press animation that holds the click back (0.10 s
// light, 0.18 s full), long-press repetition of an action while held, a red
// point driven by bus events, a ban (the function is not open yet), a two
// position slider switch, a colour toggle group, and an animator paused during
// the press. Each option is switched on per button in its layout.
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Hook.h"
#include "engine/math/Math.h"
#include "engine/scene/Ref.h"
#include "engine/widgets/Selectable.h"
#include "framework/core/EventManager.h"
#include "ui/core/UISequence.h"

namespace engine {
class Animator;
class Image;
class Text;
}  // namespace engine

class ButtonExtension : public engine::Button {
 public:
  // What the button asks of the layers above it; unset, it goes without.
  struct Hooks {
    // The value column of a global table row.
    engine::Hook<std::optional<std::string>(int id)> globalValue{
        engine::Need::required, "ButtonExtension::Hooks::globalValue"};
    // Whether an item id has a data_info row.
    engine::Hook<bool(int id)> itemExists{engine::Need::required, "ButtonExtension::Hooks::itemExists"};
  };
  static Hooks hooks;  // defined after the class, once the slots' initialisers are parsed

  bool ButtonPressAnimation = false;
  bool ButtonAddAnimator = false;
  engine::Ref<engine::Animator> ButtonAnimator;
  bool SliderButton = false;
  engine::Ref<engine::Image> ButtonTip;
  engine::Ref<engine::Image> Slider;
  bool SliderButtonIncludeTip = false;
  engine::Ref<engine::Text> Tip;
  std::string TipOne, TipTwo;
  bool CanLongPress = false;
  bool OverrideLongPressTime = false;
  float CheckLongPressTime = 0.25f;
  float actionRepeatTime = 0.25f;
  bool OverrideLongPressRepeatTime = false;
  float overrideActionRepeatTime = 0.25f;
  bool BanBtn = false;
  bool ButtonHasTip = false;
  engine::Ref<engine::SceneObject> RedPointTip;
  engine::Ref<engine::Text> RedPointTipDes;
  bool ButtonCanSkipToShop = false;
  engine::Ref<engine::Image> ButtonMoneyType;
  engine::Ref<engine::Text> ButtonMoney;
  int moneyType = -1;
  int money = -1;
  bool ButtonClickChangeColor = false;
  engine::Ref<engine::Image> ButtonIcon;
  int ColorTableID = -1;
  engine::Color defaultIconColor = engine::Color::white();
  engine::Color clickIconColor = engine::Color::white();

  static constexpr engine::Color kSwitchOn{0.7019608f, 0.8745098f, 0.21176471f, 1};
  static constexpr engine::Color kSwitchOff{0.8117647f, 0.8117647f, 0.8f, 1};

  void RegisterPressAction(std::function<void()> press, std::function<void()> release = nullptr,
                           std::function<void()> cancel = nullptr);
  void RegisterPosPressAction(std::function<void(engine::Vector3)> press,
                              std::function<void(engine::Vector3)> release = nullptr);
  void ForcePlayUIMotion();
  void ForceSetBtnColor();
  void ShowTip(const ZVK::EventArgs& args);
  void HideTip(const ZVK::EventArgs& args);
  void ResetColor(const ZVK::EventArgs& args);
  void CheckMoney();
  void ShowBanBtnTip();

  // State, for tests and screens.
  float pressTime() const { return pressTime_; }
  bool isRepeating() const { return repeating_; }
  bool lastClickIsLongPress() const { return lastClickIsLongPress_; }
  engine::Vector3 pressPos() const { return press_pos_; }
  const UISequenceRef& pressSequence() const { return quence_; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;
  void OnPointerDown(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;
  void OnPointerClick(engine::PointerEventData& e) override;
  void ReadFields(const engine::FieldReader& fields) override;

 private:
  void SlideSwitch();
  void ClickCallback();
  void StopLongPress();
  void RepeatStep();
  float RepeatInterval() const { return OverrideLongPressRepeatTime ? overrideActionRepeatTime : actionRepeatTime; }

  std::function<void()> pressAction, cancelPressAction, cancelPressUpAction;
  std::function<void(engine::Vector3)> pressPosAction, cancelPosPressAction;
  float pressTime_ = 0;
  bool startPressTimer_ = false;
  bool repeating_ = false;
  float repeatWait_ = 0;
  bool lastClickIsLongPress_ = false;
  engine::Vector3 press_pos_;
  UISequenceRef quence_;
  bool setUp_ = false;
  std::function<void()> redPointUndo_[2];
  std::function<void()> colorUndo_;
};
inline ButtonExtension::Hooks ButtonExtension::hooks;
