/*
 * Turns pointer events into delayed clicks, held-down repeats, and colour, slider and red-point
 * changes. A click builds a sequence in quence_ that animates the button and leads to
 * ClickCallback. A hold is timed in Update between pointer down and pointer up, and one that has
 * begun repeating marks the next click to be dropped. Buttons reach each other over the event bus,
 * and the undo actions kept by OnEnable and Awake end those subscriptions. ReadFields has to run
 * before Awake, which derives the hold time and colours from the fields.
 */
#include "ui/core/ButtonExtension.h"

#include <charconv>

#include "engine/core/Time.h"
#include "engine/device/Log.h"
#include "engine/scene/FieldReader.h"
#include "engine/scene/SceneObject.h"
#include "engine/widgets/Animator.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/Graphic.h"
#include "framework/core/Tips.h"
#include "ui/core/EventUtil.h"

namespace {
// Row of the global table that gives the hold time to buttons without their own override.
constexpr int kLongPressGlobalRow = 106;

// Gives no value when the text starts with no number or is out of range, since std::stof throws in
// both cases. Text after the number is accepted, unlike in ParseInt: "0.3s" gives 0.3.
std::optional<float> ParseFloat(const std::string& s) {
  try {
    std::size_t used = 0;
    float v = std::stof(s, &used);
    if (used == 0) return std::nullopt;
    return v;
  } catch (...) {
    return std::nullopt;
  }
}

// Accepts the text only when the whole of it is one int: "12" gives 12, while "12a", " 12", an
// empty string and an overflowing number give no value.
std::optional<int> ParseInt(const std::string& s) {
  int v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
  return v;
}
}  // namespace

void ButtonExtension::Awake() {
  setUp_ = true;
  // A slider button for which no Image is found stops here, so it keeps the default hold time and
  // joins no colour group.
  if (SliderButton && !Locate<engine::Image>()) return;
  // The button's own time wins over the table. With the hook unset, the row absent or its text not
  // a number, actionRepeatTime keeps its earlier value, 0.25 by default.
  if (OverrideLongPressTime) {
    actionRepeatTime = CheckLongPressTime;
  } else if (auto v = hooks.globalValue.IsSet() ? hooks.globalValue(kLongPressGlobalRow) : std::nullopt) {
    if (auto f = ParseFloat(*v)) actionRepeatTime = *f;
  }
  if (ButtonClickChangeColor && ButtonIcon && ColorTableID != -1) {
    // The colour the icon has at this moment becomes the "off" colour that ResetColor and
    // ClickCallback return to.
    defaultIconColor = ButtonIcon->color;
    if (auto v = hooks.globalValue.IsSet() ? hooks.globalValue(ColorTableID) : std::nullopt) {
      // The table value is written without the leading #. If it does not parse, clickIconColor
      // stays as it was.
      engine::Color c;
      if (engine::Color::TryParseHtml(("#" + *v).c_str(), c)) clickIconColor = c;
    }
    // The colour group listens for the whole life of the button, disabled or not.
    engine::Ref<ButtonExtension> self = SelfRef<ButtonExtension>();
    colorUndo_ = EventUtil::ListenMessageArgs(EventDefine::ButtonColorReset, [self](const ZVK::EventArgs& args) {
      if (self) self->ResetColor(args);
    });
  }
}

void ButtonExtension::OnEnable() {
  // Red-point listeners follow enable and disable, so a button that was
  // disabled once (or taken from a pool) still hears its events.
  if (!ButtonHasTip || redPointUndo_[0]) return;
  // The handlers hold a Ref and test it on each event, so they do nothing once the button is gone.
  engine::Ref<ButtonExtension> self = SelfRef<ButtonExtension>();
  redPointUndo_[0] = EventUtil::ListenMessageArgs(EventDefine::ButtonTip, [self](const ZVK::EventArgs& a) {
    if (self) self->ShowTip(a);
  });
  redPointUndo_[1] = EventUtil::ListenMessageArgs(EventDefine::ButtonTipReset, [self](const ZVK::EventArgs& a) {
    if (self) self->HideTip(a);
  });
}

void ButtonExtension::OnDisable() {
  engine::Button::OnDisable();
  // The registered actions are dropped here, so their owner must register them again after the
  // button is re-enabled.
  if (CanLongPress) {
    pressAction = cancelPressAction = cancelPressUpAction = nullptr;
    pressPosAction = cancelPosPressAction = nullptr;
  }
  // Clearing the slots matters as much as running them: OnEnable takes a filled first slot to mean
  // that it is already subscribed.
  for (auto& undo : redPointUndo_) {
    if (undo) undo();
    undo = nullptr;
  }
  lastClickIsLongPress_ = false;
  if (quence_) quence_->Kill(false);
  quence_.reset();
  StopLongPress();
}

void ButtonExtension::OnDestroy() {
  for (auto& undo : redPointUndo_) {
    if (undo) undo();
    undo = nullptr;
  }
  // Unlike the red-point listeners, the colour listener is removed only here.
  if (colorUndo_) colorUndo_();
  colorUndo_ = nullptr;
  if (quence_) quence_->Kill(false);
  StopLongPress();
}

// Ends a hold without calling the release actions. Only OnPointerUp calls those.
void ButtonExtension::StopLongPress() {
  startPressTimer_ = false;
  pressTime_ = 0;
  repeating_ = false;
  repeatWait_ = 0;
}

// Replaces any earlier actions instead of adding to them. The release action runs on each pointer
// up while CanLongPress is set, even after a short tap that never reached press.
void ButtonExtension::RegisterPressAction(std::function<void()> press, std::function<void()> release,
                                          std::function<void()> cancel) {
  pressAction = std::move(press);
  cancelPressUpAction = std::move(release);
  cancelPressAction = std::move(cancel);
}

// The two actions get different coordinates: press receives the world point stored by
// OnPointerDown, release the event's own position with z 0.
void ButtonExtension::RegisterPosPressAction(std::function<void(engine::Vector3)> press,
                                             std::function<void(engine::Vector3)> release) {
  pressPosAction = std::move(press);
  cancelPosPressAction = std::move(release);
}

void ButtonExtension::OnPointerDown(engine::PointerEventData& e) {
  engine::Button::OnPointerDown(e);
  if (!CanLongPress) return;
  startPressTimer_ = true;
  // The press point on the button's plane, through its root canvas.
  if (engine::Canvas* c = GetSceneObject().LocateAbove<engine::Canvas>()) {
    engine::Canvas* root = c->rootCanvas();
    const engine::Vector2 local = root->ScreenToCanvas(e.position);
    engine::Vector3 world = root->GetTransform().localToWorldMatrix().MultiplyPoint3x4({local.x, local.y, 0});
    // The depth comes from the button, not from the canvas plane.
    world.z = GetTransform().position().z;
    press_pos_ = world;
  }
}

void ButtonExtension::OnPointerUp(engine::PointerEventData& e) {
  engine::Button::OnPointerUp(e);
  if (!CanLongPress) return;
  startPressTimer_ = false;
  if (cancelPressUpAction) cancelPressUpAction();
  if (cancelPosPressAction) cancelPosPressAction({e.position.x, e.position.y, 0});
  pressTime_ = 0;
  // Set only if the hold got as far as repeating, so a short tap still counts as a click.
  if (repeating_) {
    lastClickIsLongPress_ = true;
    repeating_ = false;
    repeatWait_ = 0;
  }
}

void ButtonExtension::Update() {
  // Without a press action the timer does not run, so a hold of any length stays an ordinary
  // click.
  if (!CanLongPress || !startPressTimer_ || (!pressAction && !pressPosAction)) return;
  const float dt = engine::Time::deltaTime();
  if (repeating_) {
    repeatWait_ -= dt;
    // The small tolerance keeps float rounding from pushing a step that is due into the next
    // frame.
    if (repeatWait_ <= 1e-6f) RepeatStep();
    return;
  }
  // The first press action runs when the hold time is reached, not on pointer down. With 0.25 and
  // frames of 0.1 s that is the third frame, at 0.3 s.
  pressTime_ += dt;
  if (pressTime_ >= actionRepeatTime - 1e-6f) {
    repeating_ = true;
    repeatWait_ = 0;
    RepeatStep();
  }
}

void ButtonExtension::RepeatStep() {
  if (!startPressTimer_) {
    repeating_ = false;
    return;
  }
  if (pressAction) pressAction();
  if (pressPosAction) pressPosAction(press_pos_);
  // Adding the interval, not assigning it, carries the overshoot over and keeps the average rate.
  // With an interval of 0.25 and a wait of -0.02, the next wait is 0.23. At most one step runs per
  // frame.
  repeatWait_ += RepeatInterval();
}

// Callers must have created quence_ first, as it is used here without a test.
void ButtonExtension::SlideSwitch() {
  engine::Image* knob = ButtonTip.Get();
  if (!knob) return;
  engine::RectTransform* rt = rectTransform();
  const float half = rt ? rt->rect().width * 0.5f : 0;
  engine::Transform& kt = knob->GetTransform();
  // The side is read from the knob's position, with no stored on/off flag. On a button 100 wide, a
  // knob at -50 goes to 50, and one at 0 or more goes to -50. Track colour and label change at
  // once, while the knob takes 0.2 s.
  const bool toRight = kt.localPosition().x < 0;
  const float to = toRight ? half : -half;
  quence_->Append(0.2f, UISequence::LocalMoveX(engine::Ref<engine::SceneObject>(&knob->GetSceneObject()), to));
  if (engine::Image* track = Slider.Get()) track->color = toRight ? kSwitchOn : kSwitchOff;
  if (SliderButtonIncludeTip)
    if (engine::Text* label = Tip.Get()) label->SetText(toRight ? TipTwo : TipOne);
}

void ButtonExtension::OnPointerClick(engine::PointerEventData& e) {
  if (e.button != engine::PointerEventData::Button::Left) return;
  if (quence_) quence_->Kill(false);
  quence_ = UISequence::Create();
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  // The click that ends a repeating hold is swallowed once, so the held action is not followed by
  // onClick.
  if (lastClickIsLongPress_) {
    lastClickIsLongPress_ = false;
    return;
  }
  if (SliderButton && ButtonTip) SlideSwitch();
  if (ButtonHasTip)
    if (engine::SceneObject* rp = RedPointTip.Get()) rp->SetActive(false);
  if (ButtonAddAnimator)
    if (engine::Animator* a = ButtonAnimator.Get()) a->SetEnabled(false);
  // Both the tweens and the callback refer to the button through Ref, because it may be destroyed
  // before the sequence ends.
  engine::Ref<engine::SceneObject> self(&GetSceneObject());
  engine::Ref<ButtonExtension> me = SelfRef<ButtonExtension>();
  auto callback = [me] {
    if (me) me->ClickCallback();
  };
  if (ButtonPressAnimation) {
    quence_->Append(0.05f, UISequence::ScaleTo(self, {1.02f, 1.02f, 1.02f}));
    quence_->Insert(0.05f, 0.05f, UISequence::ScaleTo(self, {1, 1, 1}));
    quence_->InsertCallback(0.10f, callback);
  } else {
    // Shrinks until 0.08, grows from 0.10 to 0.15 and settles from 0.15 to 0.20. The callback at
    // 0.18 therefore comes before the last scaling is over.
    quence_->Append(0.08f, UISequence::ScaleTo(self, {0.95f, 0.95f, 0.95f}));
    quence_->Insert(0.10f, 0.05f, UISequence::ScaleTo(self, {1.02f, 1.02f, 1.02f}));
    quence_->Insert(0.15f, 0.05f, UISequence::ScaleTo(self, {1, 1, 1}));
    quence_->InsertCallback(0.18f, callback);
  }
}

void ButtonExtension::ClickCallback() {
  // A banned click still gets its animator back.
  if (ButtonAddAnimator)
    if (engine::Animator* a = ButtonAnimator.Get()) a->SetEnabled(true);
  if (BanBtn) {
    ZVK::Tips::ShowText("功能未开放");
    return;
  }
  if (ButtonClickChangeColor && ButtonIcon && ColorTableID != -1) {
    // Switching on tells the other buttons to go back to their default colour; switching off tells
    // nobody. While both colours are equal, each click takes the first branch.
    if (ButtonIcon->color == defaultIconColor) {
      ButtonIcon->color = clickIconColor;
      ZVK::EventManager::Instance().Notify(EventDefine::ButtonColorReset, static_cast<int>(GetSceneObject().HandleSlot()));
    } else {
      ButtonIcon->color = defaultIconColor;
    }
  }
  // A click handler may destroy or disable this button. So me is tested before the member quence_
  // is read, and quence_ is tested because OnDisable empties it.
  engine::Ref<ButtonExtension> me = SelfRef<ButtonExtension>();
  if (ButtonCanSkipToShop)
    CheckMoney();
  else
    onClick.Emit();
  if (me && quence_) {
    UISequenceRef s = quence_;
    s->Kill(true);
  }
}

// Plays the slider movement from code, without a click: neither ClickCallback nor onClick is
// reached.
void ButtonExtension::ForcePlayUIMotion() {
  if (quence_) quence_->Kill(false);
  quence_ = UISequence::Create();
  if (SliderButton && ButtonTip) SlideSwitch();
}

// Sets the click colour outright, with no toggle, so repeated calls leave it on. The button's own
// listener ignores the message because it carries its own slot.
void ButtonExtension::ForceSetBtnColor() {
  ZVK::EventManager::Instance().Notify(EventDefine::ButtonColorReset, static_cast<int>(GetSceneObject().HandleSlot()));
  if (ButtonIcon) ButtonIcon->color = clickIconColor;
}

// Expects the button's name, optionally followed by an int count. A count of 0 still shows the
// point, and an event with three or more arguments changes nothing.
void ButtonExtension::ShowTip(const ZVK::EventArgs& args) {
  if (args.empty() || !ButtonHasTip || !RedPointTip) return;
  const std::string* name = ZVK::EventArg<std::string>(args, 0);
  if (!name || *name != Name()) return;
  if (args.size() == 2) {
    const int* count = ZVK::EventArg<int>(args, 1);
    if (!count) return;
    RedPointTip->SetActive(true);
    if (RedPointTipDes) RedPointTipDes->SetText(std::to_string(*count));
  } else if (args.size() == 1) {
    RedPointTip->SetActive(true);
  }
}

void ButtonExtension::HideTip(const ZVK::EventArgs& args) {
  if (args.empty() || !ButtonHasTip || !RedPointTip) return;
  const std::string* name = ZVK::EventArg<std::string>(args, 0);
  // The name "all" hides the point on each listening button.
  if (name && (*name == Name() || *name == "all")) RedPointTip->SetActive(false);
}

void ButtonExtension::ResetColor(const ZVK::EventArgs& args) {
  if (args.empty() || !ButtonClickChangeColor || !ButtonIcon) return;
  const int* id = ZVK::EventArg<int>(args, 0);
  // The event names only the sender, no group, so all listening colour buttons except the sender
  // go back to default.
  if (id && *id != static_cast<int>(GetSceneObject().HandleSlot())) ButtonIcon->color = defaultIconColor;
}

// Reads the item id from the sprite name and the price from the label text. Both members are set
// together, and only for an item that itemExists confirms; otherwise they keep their earlier
// values, -1 at first.
void ButtonExtension::CheckMoney() {
  if (!ButtonCanSkipToShop || !ButtonMoneyType || !ButtonMoney) return;
  const auto type = ParseInt(ButtonMoneyType->sprite);
  const auto price = ParseInt(ButtonMoney->text());
  if (!type || !price) {
    engine::Debug::LogError("ButtonExtension: price \"" + ButtonMoney->text() + "\" of item \"" +
                            ButtonMoneyType->sprite + "\" does not parse");
    return;
  }
  if (hooks.itemExists.IsSet() && hooks.itemExists(*type)) {
    moneyType = *type;
    money = *price;
  }
}

void ButtonExtension::ShowBanBtnTip() {
  ZVK::Tips::ShowText("请先完成教程");
}

// Each present value serves as the fallback, and references are replaced only if their field
// exists, so a partial layout leaves the rest untouched. actionRepeatTime is not read, as Awake
// works it out.
void ButtonExtension::ReadFields(const engine::FieldReader& f) {
  engine::Button::ReadFields(f);
  ButtonPressAnimation = f.GetBool("ButtonPressAnimation", ButtonPressAnimation);
  ButtonAddAnimator = f.GetBool("ButtonAddAnimator", ButtonAddAnimator);
  if (f.Has("ButtonAnimator")) ButtonAnimator = engine::Ref<engine::Animator>(f.Locate<engine::Animator>("ButtonAnimator"));
  SliderButton = f.GetBool("SliderButton", SliderButton);
  if (f.Has("ButtonTip")) ButtonTip = engine::Ref<engine::Image>(f.Locate<engine::Image>("ButtonTip"));
  if (f.Has("Slider")) Slider = engine::Ref<engine::Image>(f.Locate<engine::Image>("Slider"));
  SliderButtonIncludeTip = f.GetBool("SliderButtonIncludeTip", SliderButtonIncludeTip);
  if (f.Has("Tip")) Tip = engine::Ref<engine::Text>(f.Locate<engine::Text>("Tip"));
  TipOne = f.GetString("TipOne", TipOne);
  TipTwo = f.GetString("TipTwo", TipTwo);
  CanLongPress = f.GetBool("CanLongPress", CanLongPress);
  OverrideLongPressTime = f.GetBool("OverrideLongPressTime", OverrideLongPressTime);
  CheckLongPressTime = f.GetFloat("CheckLongPressTime", CheckLongPressTime);
  OverrideLongPressRepeatTime = f.GetBool("OverrideLongPressRepeatTime", OverrideLongPressRepeatTime);
  overrideActionRepeatTime = f.GetFloat("overrideActionRepeatTime", overrideActionRepeatTime);
  BanBtn = f.GetBool("BanBtn", BanBtn);
  ButtonHasTip = f.GetBool("ButtonHasTip", ButtonHasTip);
  if (f.Has("RedPointTip")) RedPointTip = engine::Ref<engine::SceneObject>(f.GetNode("RedPointTip"));
  if (f.Has("RedPointTipDes")) RedPointTipDes = engine::Ref<engine::Text>(f.Locate<engine::Text>("RedPointTipDes"));
  ButtonCanSkipToShop = f.GetBool("ButtonCanSkipToShop", ButtonCanSkipToShop);
  if (f.Has("ButtonMoneyType")) ButtonMoneyType = engine::Ref<engine::Image>(f.Locate<engine::Image>("ButtonMoneyType"));
  if (f.Has("ButtonMoney")) ButtonMoney = engine::Ref<engine::Text>(f.Locate<engine::Text>("ButtonMoney"));
  ButtonClickChangeColor = f.GetBool("ButtonClickChangeColor", ButtonClickChangeColor);
  if (f.Has("ButtonIcon")) ButtonIcon = engine::Ref<engine::Image>(f.Locate<engine::Image>("ButtonIcon"));
  ColorTableID = f.GetInt("ColorTableID", ColorTableID);
}
