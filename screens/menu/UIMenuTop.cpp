/*
 * Draws the player's experience, level, energy and diamonds in the top bar and animates them when
 * rewards arrive. DoStart binds the widgets, OnEventListen routes taps to UIMenuControl, and
 * InitDone makes the first full draw. From then on numbers reach the screen in two ways:
 * DoSliderEffect counts them up step by step, and KeepTrue compares them with UserData and calls
 * InfoRefresh where they differ. Both ways record what is on screen in shown_, which is what that
 * comparison relies on. DoClose stops the tweens and also shuts down UIMenuControl.
 */
#include "screens/menu/UIMenuTop.h"

#include <algorithm>
#include <climits>

#include "engine/device/DeveloperGate.h"
#include "engine/device/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/widgets/Animator.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/Graphic.h"
#include "engine/widgets/Selectable.h"
#include "net/client/NetManager.h"
#include "playerdata/store/UserData.h"
#include "quests/progress/Achievements.h"
#include "quests/progress/Missions.h"
#include "screens/menu/MenuArgs.h"
#include "screens/menu/UIMenu.h"
#include "screens/menu/UIMenuControl.h"
#include "ui/feedback/UIRewardTool.h"
#include "ui/manager/UIBase.h"

using ZVK::EventArgs;

namespace {

// Gives an empty reference when the widget is missing or carries no animator; Cue accepts that and
// does nothing.
template <class T>
engine::Ref<engine::Animator> AnimatorOn(const engine::Ref<T>& widget) {
  return engine::Ref<engine::Animator>(widget ? widget->GetSceneObject().template Locate<engine::Animator>()
                                              : nullptr);
}

// An effect still active from the last reward would not react to being activated again, so it is
// switched off first.
void Restart(const engine::Ref<engine::SceneObject>& effect) {
  if (!effect) return;
  effect->SetActive(false);
  effect->SetActive(true);
}

void Cue(const engine::Ref<engine::Animator>& ani, const char* state) {
  if (ani) ani->Play(state);
}

std::string Pair(long long a, long long b) { return std::to_string(a) + " / " + std::to_string(b); }

// A total of zero or less gives 0 instead of a division by zero. The result has no upper limit, so
// 95 of 60 gives about 1.58 and callers that need a full bar at most clamp it themselves.
float Ratio(double value, double total) { return total > 0 ? static_cast<float>(value / total) : 0.0f; }

}  // namespace

// The names and kinds here have to agree with the lookups in DoStart, which asks the view for each
// widget by the same string and a matching type.
const UIScreenWidgets& UIMenuTop::Widgets() {
  using K = WidgetBindType;
  static const UIScreenWidgets table{kUIType,
                                     "UIMenuTop",
                                     "UIMenuTop",
                                     {{"PlayerInfoBtn", K::Button},
                                      {"PlayerExpSlider", K::Image},
                                      {"PlayerExpSlider2", K::Slider},
                                      {"PlayerID", K::Text},
                                      {"PlayerIcon", K::Image},
                                      {"NewIconTip", K::SceneObject},
                                      {"PlayerExp", K::Text},
                                      {"ExpIcon", K::Image},
                                      {"PlayerExpEffect", K::SceneObject},
                                      {"PlayerLevel", K::Text},
                                      {"EnergyBtn", K::Button},
                                      {"PlayerEnergySlider", K::Image},
                                      {"PlayerEnergy", K::Text},
                                      {"PlayerEnergyEffect", K::SceneObject},
                                      {"EnergyIcon", K::Image},
                                      {"DiamondBtn", K::Button},
                                      {"PlayerDiamondIcon", K::Image},
                                      {"PlayerDiamond", K::Text},
                                      {"EnergyCountDown", K::Text},
                                      {"GMButton", K::Button}}};
  return table;
}

bool UIMenuTop::HasView() const { return static_cast<bool>(mono); }

// Stores the view first, even a null one, because HasView and the guards in the other methods go
// by mono. Tweens of an earlier view are killed before the references they were made for are
// replaced.
void UIMenuTop::DoStart(UIWidgetBinds* view) {
  mono = engine::Ref<UIWidgetBinds>(view);
  for (engine::TweenRef* t : {&t1, &t2}) {
    if (*t) (*t)->Kill();
    *t = nullptr;
  }
  if (!view) return;
  auto button = [view](const char* n) { return engine::Ref<engine::Button>(view->Widget<engine::Button>(n)); };
  auto image = [view](const char* n) { return engine::Ref<engine::Image>(view->Widget<engine::Image>(n)); };
  auto text = [view](const char* n) { return engine::Ref<engine::Text>(view->Widget<engine::Text>(n)); };
  auto object = [view](const char* n) { return engine::Ref<engine::SceneObject>(view->Widget<engine::SceneObject>(n)); };
  PlayerInfoBtn = button("PlayerInfoBtn");
  EnergyBtn = button("EnergyBtn");
  // The box's designed alpha has to be read before the first InfoRefresh, which sets it to 0 at
  // full energy; read later, that 0 would be taken for the normal value.
  if (EnergyBtn)
    if (auto* box = EnergyBtn->GetSceneObject().Locate<engine::Image>()) energyBoxAlpha_ = box->color.a;
  DiamondBtn = button("DiamondBtn");
  GMButton = button("GMButton");
  // The developer panel's way in exists only behind the developer gate.
  if (GMButton) GMButton->GetSceneObject().SetActive(engine::DeveloperGate::IsOn());
  PlayerExpSlider = image("PlayerExpSlider");
  PlayerIcon = image("PlayerIcon");
  ExpIcon = image("ExpIcon");
  PlayerEnergySlider = image("PlayerEnergySlider");
  EnergyIcon = image("EnergyIcon");
  PlayerDiamondIcon = image("PlayerDiamondIcon");
  PlayerExpSlider2 = engine::Ref<engine::Slider>(view->Widget<engine::Slider>("PlayerExpSlider2"));
  PlayerID = text("PlayerID");
  PlayerExp = text("PlayerExp");
  PlayerLevel = text("PlayerLevel");
  PlayerEnergy = text("PlayerEnergy");
  PlayerDiamond = text("PlayerDiamond");
  EnergyCountDown = text("EnergyCountDown");
  NewIconTip = object("NewIconTip");
  PlayerExpEffect = object("PlayerExpEffect");
  PlayerEnergyEffect = object("PlayerEnergyEffect");
  // The animators are looked up on the widgets bound above, so these lines have to follow those
  // assignments.
  ExpTextAni = AnimatorOn(PlayerExp);
  ExpIconAni = AnimatorOn(ExpIcon);
  EnergyTextAni = AnimatorOn(PlayerEnergy);
  EnergyIconAni = AnimatorOn(EnergyIcon);
  DiamondIconAni = AnimatorOn(PlayerDiamondIcon);
  DiamondTextAni = AnimatorOn(PlayerDiamond);
}

// The handlers only forward to UIMenuControl, which plays the click and checks the locks, so no
// lock logic belongs here.
void UIMenuTop::OnEventListen() {
  if (!mono) return;
  UIMenuControl& c = UIMenuControl::Instance();
  if (PlayerInfoBtn) mono->ListenWidgetEvent(PlayerInfoBtn->onClick, [&c] { c.OpenPlayerInfo(); });
  if (EnergyBtn) mono->ListenWidgetEvent(EnergyBtn->onClick, [&c] { c.OpenEnergy(); });
  if (DiamondBtn) mono->ListenWidgetEvent(DiamondBtn->onClick, [&c] { c.OpenDiamond(); });
  if (GMButton) mono->ListenWidgetEvent(GMButton->onClick, [&c] { c.ShowGMPanel(); });
}

void UIMenuTop::InitDone() {
  if (!mono) return;
  UIMissionControl::Instance().Init();
  UIAchieveControl::Instance().Init();
  engine::SceneObject& root = mono->GetSceneObject();
  // HideUI fades the bar and DoIconShakeEffect reads its alpha through this group, so one is added
  // when the root has none.
  engine::CanvasGroup* group = root.Locate<engine::CanvasGroup>();
  if (!group) group = root.AddComponent<engine::CanvasGroup>();
  canvasGroup = engine::Ref<engine::CanvasGroup>(group);
  InfoRefresh(0);
  if (DiamondBtn)
    if (engine::SceneObject* plus = DiamondBtn->GetSceneObject().Find("Button")) plus->SetActive(false);
}

// The tweens are stopped before the view is let go. UIMenuControl drops its bus subscriptions here
// as well, so no bus event reaches this bar through it afterwards, and clearing mono turns
// InfoRefresh and KeepTrue into no-ops.
void UIMenuTop::DoClose() {
  for (engine::TweenRef* t : {&t2, &t1}) {
    if (*t) (*t)->Kill();
    *t = nullptr;
  }
  UIMenuControl::Instance().DestroyInstance();
  mono = {};
}

// Mode 0 redraws everything, 1 diamonds, 2 level, 3 energy and 4 experience; the role name is
// rewritten in each case. Each part also stores the drawn values in shown_, otherwise KeepTrue
// would see a difference and redraw in every frame.
void UIMenuTop::InfoRefresh(int mode) {
  if (!mono) return;
  if ((mode == 0 || mode == 1) && PlayerDiamond) {
    shown_.diamond = UserData::Diam();
    PlayerDiamond->SetText(std::to_string(shown_.diamond));
  }
  if ((mode == 0 || mode == 2) && PlayerLevel) {
    shown_.level = UserData::Level();
    PlayerLevel->SetText(std::to_string(shown_.level));
  }
  if (mode == 0 || mode == 3) {
    // Energy granted past the maximum is kept and shown as it is ("95 / 60"), the bar full.
    const int energy = UserData::Power(), max = UserData::PowerMax();
    if (PlayerEnergySlider) PlayerEnergySlider->SetFillAmount(std::min(1.0f, Ratio(energy, max)));
    if (PlayerEnergy) PlayerEnergy->SetText(Pair(energy, max));
    shown_.energy = energy;
    shown_.energyMax = max;
    // The countdown and the box that holds it under the bar only while energy comes back.
    if (EnergyCountDown) EnergyCountDown->GetSceneObject().SetActive(energy < max);
    // The box image sits on the energy button's own object, so it is made transparent instead of
    // inactive; deactivating the object would take the button away with it.
    if (EnergyBtn)
      if (auto* box = EnergyBtn->GetSceneObject().Locate<engine::Image>())
        box->color.a = energy < max ? energyBoxAlpha_ : 0.0f;
  }
  if (mode == 0 || mode == 4) {
    const int next = UserData::Instance().GetNextLevelExp();
    const int exp = UserData::Exp();
    if (PlayerExpSlider) PlayerExpSlider->SetFillAmount(Ratio(exp, next));
    if (PlayerExpSlider2) PlayerExpSlider2->SetValue(Ratio(exp, next));
    if (PlayerExp) PlayerExp->SetText(Pair(exp, next));
    shown_.exp = exp;
    shown_.expNext = next;
  }
  if (PlayerID) PlayerID->SetText(NetManager::Instance().roleName);
}

// Handles one counting step with three ints: the type, the number to show now and the number the
// count will end at. The types differ from the modes of InfoRefresh: here 1 is experience, 2
// energy and 3 diamonds.
void UIMenuTop::DoSliderEffect(const EventArgs& args) {
  if (UIMenuControl::Instance().isPlayingUpgradeAni || args.size() != 3) return;
  const std::optional<int> type = menuargs::Int(args[0]), shown = menuargs::Int(args[1]),
                           final = menuargs::Int(args[2]);
  if (!type || !shown || !final) return;
  engine::Ref<engine::Image> bar;
  double total = 0;
  if (*type == 3) {
    if (!PlayerDiamond) return;
    const std::optional<int> showing = menuargs::ParseInt(PlayerDiamond->text());
    // A step whose end value lies below the number on screen is out of date and is dropped, so the
    // counter does not jump back. With 120 shown, an end value of 110 is ignored, while a step to
    // 125 with an end value of 130 is drawn.
    if (!showing || *final < *showing) return;
    PlayerDiamond->SetText(std::to_string(*shown));
    shown_.diamond = *shown;
    return;
  }
  engine::Ref<engine::Text> label;
  if (*type == 2) {
    label = PlayerEnergy;
    total = UserData::PowerMax();
    bar = PlayerEnergySlider;
  } else if (*type == 1) {
    label = PlayerExp;
    total = UserData::Instance().GetNextLevelExp();
    bar = PlayerExpSlider;
  } else {
    return;
  }
  if (!label) return;
  const std::string& now = label->text();
  const std::size_t slash = now.find('/');
  // Only text with exactly one slash is accepted, the form Pair writes. From "45 / 60" the part
  // before the slash is parsed and compared with the end value as above.
  if (slash == std::string::npos || now.find('/', slash + 1) != std::string::npos) return;
  const std::optional<int> showing = menuargs::ParseInt(std::string_view(now).substr(0, slash));
  if (!showing || *final < *showing) return;
  label->SetText(Pair(*shown, static_cast<long long>(total)));
  // Recorded even when there is no bar to animate, since the label has already changed.
  if (*type == 2) {
    shown_.energy = *shown;
    shown_.energyMax = static_cast<long long>(total);
  } else {
    shown_.exp = *shown;
    shown_.expNext = static_cast<long long>(total);
  }
  if (!bar) return;
  if (t1) t1->Kill();
  // Experience is drawn on two widgets, a filled image and a slider, and both follow the same
  // tween; for energy this stays empty.
  engine::Ref<engine::Slider> second = *type == 1 ? PlayerExpSlider2 : engine::Ref<engine::Slider>();
  // The bar moves only over the last unit: at 46 of 60 it runs from 45, a fill of 0.75, to 46,
  // about 0.77, in 0.2 s. The lambda holds its own references and the total instead of reading
  // members, so a later rebinding does not change what it moves.
  t1 = engine::Tweens::Value(static_cast<float>(*shown) - 1, static_cast<float>(*shown), 0.2f,
                             [bar, second, total](float v) {
                               if (bar) bar->SetFillAmount(std::min(1.0f, Ratio(v, total)));
                               if (second) second->SetValue(Ratio(v, total));
                             });
}

void UIMenuTop::DoIconShakeEffect(const EventArgs& args) {
  if (UIMenuControl::Instance().isPlayingUpgradeAni || args.size() != 1) return;
  // Cues are played only while the bar is fully visible. A fade in progress or a hidden bar skips
  // them, type 0 for the storage box button included.
  if (!canvasGroup || canvasGroup->alpha != 1.0f) return;
  const std::optional<int> type = menuargs::Int(args[0]);
  if (!type) return;
  switch (*type) {
    case 0: UIMenu::Instance().PlayStoreBoxBtnAni(); break;
    case 1:
      Cue(ExpIconAni, "IconScaleAnimation");
      Restart(PlayerExpEffect);
      break;
    case 2:
      Cue(EnergyIconAni, "IconScaleAnimation");
      Cue(EnergyTextAni, "TextScaleAnimation");
      Restart(PlayerEnergyEffect);
      break;
    case 3:
      Cue(DiamondIconAni, "IconScaleAnimation");
      Cue(DiamondTextAni, "TextScaleAnimation");
      break;
    default: break;
  }
}

// The alpha jumps to the start value of the fade before the tween begins, so a call in the middle
// of another fade does not continue from the current alpha. The earlier tween is killed because
// both would write the same group.
void UIMenuTop::HideUI(bool hide) {
  if (!canvasGroup) return;
  if (PlayerEnergyEffect) PlayerEnergyEffect->SetActive(false);
  if (t2) t2->Kill();
  engine::Ref<engine::CanvasGroup> group = canvasGroup;
  const float from = hide ? 1.0f : 0.0f, to = hide ? 0.0f : 1.0f;
  group->alpha = from;
  t2 = engine::Tweens::Value(from, to, 0.3f, [group](float v) {
    if (group) group->alpha = v;
  });
}

void UIMenuTop::SetDiamondAndEnergyBtnState(bool isShowDiamond, bool isShowEnergy) {
  if (PlayerEnergyEffect) PlayerEnergyEffect->SetActive(false);
  if (EnergyBtn) EnergyBtn->GetSceneObject().SetActive(isShowEnergy);
  if (DiamondBtn) DiamondBtn->GetSceneObject().SetActive(isShowDiamond);
}

// Changes the text only; whether the countdown is visible is decided by the energy part of
// InfoRefresh.
void UIMenuTop::EnergyCountDownRefresh(const std::string& text) {
  if (EnergyCountDown) EnergyCountDown->SetText(text);
}

// Runs every frame and corrects numbers that changed without an event. If 40 energy is shown and
// UserData holds 41, mode 3 redraws and stores 41, so the next frame finds nothing to do. During
// the level-up animation it stands back, so the new values do not appear early.
void UIMenuTop::KeepTrue() {
  if (!mono || UIMenuControl::Instance().isPlayingUpgradeAni) return;
  // Icons on their way count the counters up themselves.
  if (UIRewardTool::HasInstance() && UIRewardTool::Instance()->IconsInScene > 0) return;
  if (shown_.diamond != UserData::Diam()) InfoRefresh(1);
  if (shown_.level != UserData::Level()) InfoRefresh(2);
  if (shown_.energy != UserData::Power() || shown_.energyMax != UserData::PowerMax()) InfoRefresh(3);
  if (shown_.exp != UserData::Exp() || shown_.expNext != UserData::Instance().GetNextLevelExp()) InfoRefresh(4);
}
