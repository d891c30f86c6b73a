/*
 * Binds the settings panel's widgets to handlers that flip stored switches, then saves the result.
 * The view looks up its buttons in DoStart, wires them in OnEventListen and hands itself to the
 * control in InitDone, so the three must run in that order. Each handler plays the click first,
 * then works on the preferences, the application's settings through hooks, or the player's setting
 * data. None of them moves a switch knob: only Init does that, when the panel opens. DoClose
 * detaches the control from the view again.
 */
#include "screens/account/UISetting.h"

#include <nlohmann/json.hpp>

#include "engine/device/Preferences.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/widgets/Graphic.h"
#include "engine/widgets/Selectable.h"
#include "platform/audio/WAudioManager.h"
#include "playerdata/store/UserData.h"
#include "ui/core/ButtonExtension.h"
#include "ui/feedback/UITipSystem.h"
#include "ui/manager/EUIType.h"
#include "ui/manager/UIBase.h"
#include "ui/manager/UIManager.h"

const UIScreenWidgets& UISetting::Widgets() {
  using K = WidgetBindType;
  // Built once, on the first call. The names must match those DoStart looks up, since both sides
  // are joined only by these strings.
  static const UIScreenWidgets table{kUIType,
                                     "UISetting",
                                     "UISetting",
                                     {{"ExitBtn", K::Button},
                                      {"ExitBtnBG", K::Button},
                                      {"MusicBtn", K::Button},
                                      {"MusicEffectBtn", K::Button},
                                      {"RotateBtn", K::Button},
                                      {"HandLayoutBtn", K::Button},
                                      {"NoticeBtn", K::Button},
                                      {"ExitLoginBtn", K::Button},
                                      {"Name", K::Text}}};
  return table;
}

void UISetting::DoStart(UIWidgetBinds* view) {
  // Stored even when null, so HasView() then reports no view and OnEventListen wires nothing.
  mono = engine::Ref<UIWidgetBinds>(view);
  if (!view) return;
  for (auto [slot, name] : {std::pair{&ExitBtn, "ExitBtn"}, {&ExitBtnBG, "ExitBtnBG"}, {&MusicBtn, "MusicBtn"},
                            {&MusicEffectBtn, "MusicEffectBtn"}, {&RotateBtn, "RotateBtn"},
                            {&HandLayoutBtn, "HandLayoutBtn"}, {&NoticeBtn, "NoticeBtn"},
                            {&ExitLoginBtn, "ExitLoginBtn"}})
    *slot = engine::Ref<engine::Button>(view->Widget<engine::Button>(name));
  Name = engine::Ref<engine::Text>(view->Widget<engine::Text>("Name"));
}

void UISetting::OnEventListen() {
  if (!mono) return;
  UISettingControl& c = UISettingControl::Instance();
  // A button that was not bound is skipped, so one missing widget leaves the others working. The
  // listeners are registered through the view's binds.
  auto wire = [this](engine::Ref<engine::Button>& b, std::function<void()> fn) {
    if (engine::Button* button = b.Get()) mono->ListenWidgetEvent(button->onClick, std::move(fn));
  };
  wire(ExitBtn, [&c] { c.ExitUI(); });
  wire(ExitBtnBG, [&c] { c.ExitUI(); });
  wire(MusicBtn, [&c] { c.MusicSetting(); });
  wire(MusicEffectBtn, [&c] { c.MusicEffectSetting(); });
  wire(RotateBtn, [&c] { c.RotateSetting(); });
  wire(HandLayoutBtn, [&c] { c.LayoutSetting(); });
  wire(NoticeBtn, [&c] { c.OpenNotice(); });
  wire(ExitLoginBtn, [&c] { c.ExitLogin(); });
}

void UISetting::InitDone() {
  // The control must hold the view before any handler runs, and this call also brings the switches
  // into line with the stored values.
  UISettingControl::Instance().Init(this);
  if (Name) Name->SetText(UISettingControl::hooks.roleName ? UISettingControl::hooks.roleName() : std::string());
}

void UISetting::DoClose() {
  UISettingControl::Instance().DestoryInstance();
  mono = nullptr;
}

// ---- control ----

void UISettingControl::Click() { WAudioManager::Instance().PostEvent(true, kClickSound, false); }

void UISettingControl::Init(UISetting* view) {
  ui = view;
  if (!ui) return;
  // The switches' templates stand off; a panel the manager kept from an
  // earlier opening may stand either way, so each is brought to what is stored.
  auto sync = [this](engine::Button* btn, bool on) {
    // A knob to the right of centre (x above 0) reads as on. The motion plays only when that
    // differs from the stored state. A button that is not a ButtonExtension reads as off, and
    // ForceInitSetting then does nothing to it.
    auto* ext = dynamic_cast<ButtonExtension*>(btn);
    const bool shownOn = ext && ext->ButtonTip && ext->ButtonTip->GetTransform().localPosition().x > 0;
    if (shownOn != on) ForceInitSetting(btn);
  };
  sync(ui->MusicBtn.Get(), engine::Preferences::GetInt("Music") < 1);
  sync(ui->MusicEffectBtn.Get(), engine::Preferences::GetInt("SFX") < 1);
  // Layout 1 (left-handed) is this switch's on position; without loaded data it stands off.
  sync(ui->HandLayoutBtn.Get(), UserData::Data && UserData::Data->layout == 1);
}

void UISettingControl::ForceInitSetting(engine::Button* btn) {
  if (auto* ext = dynamic_cast<ButtonExtension*>(btn)) ext->ForcePlayUIMotion();
}

void UISettingControl::ExitUI() {
  Click();
  if (UIManager* m = UIManager::Find()) m->CloseUI(EUIType::UISetting);
}

void UISettingControl::FlipSound(const char* key, const char* parameter) {
  // This is the state before the press. Stored 0 means the sound was on, so the parameter goes to
  // 0 and 1 is stored; the next press reads 1, sets 100 and stores 0.
  const bool on = engine::Preferences::GetInt(key) < 1;
  WAudioManager::Instance().SetGlobalRTPCValue(parameter, on ? 0.0f : 100.0f);
  engine::Preferences::SetInt(key, on ? 1 : 0);
  engine::Preferences::SaveIfChanged();
}

void UISettingControl::MusicSetting() {
  Click();
  FlipSound("Music", "BR_Music");
}

void UISettingControl::MusicEffectSetting() {
  Click();
  FlipSound("SFX", "BR_SFX");
}

int UISettingControl::Flip(int which, const char*) {
  // The hook hands out a pointer into the application's own setting, so the write below changes it
  // in place. Without one, a static slot per setting keeps the flip alternating for the run.
  int* setting = hooks.appSetting ? hooks.appSetting(which) : nullptr;
  static int fallback[2] = {0, 0};
  if (!setting) setting = &fallback[which & 1];
  // 1 becomes 2 and 2 becomes 1; the run's starting 0 gives 2, so the first
  // press of a run stores 2 and the next 1.
  *setting = *setting == 2 ? 1 : 2;
  return *setting;
}

void UISettingControl::RotateSetting() {
  Click();
  const int value = Flip(0, "Rotate");
  engine::Preferences::SetInt("Rotate", value);
  engine::Preferences::SaveIfChanged();
  // Runs last, when both the application's setting and the preference already hold the new value.
  if (hooks.lockScreen) hooks.lockScreen();
}

void UISettingControl::LayoutSetting() {
  Click();
  // Flipped from what is stored (2 right-handed, the default; 1 left-handed),
  // so the first press of a run changes the layout the player sees.
  UserData& data = UserData::Instance();
  // The flip needs the stored layout, so the data is loaded first if nothing has done so yet.
  if (!UserData::Data) data.LoadSettingData();
  // Only a stored 1 gives 2; any other value, or no data at all, gives 1.
  const int value = UserData::Data && UserData::Data->layout == 1 ? 2 : 1;
  if (int* setting = hooks.appSetting ? hooks.appSetting(1) : nullptr) *setting = value;
  SetData(2, value);
}

// Type 0 is music, 1 the effects, 2 the layout; another type changes no field. The save runs in
// every case.
void UISettingControl::SetData(int type, int value) {
  UserData& data = UserData::Instance();
  if (!UserData::Data) data.LoadSettingData();
  if (UserData::Data) {
    if (type == 0) UserData::Data->music = value;
    if (type == 1) UserData::Data->musicEffect = value;
    if (type == 2) UserData::Data->layout = value;
  }
  data.SaveSettingData();
}

void UISettingControl::OpenNotice() {
  Click();
  UITipSystem::ShowNotices(UserData::ServiceNotice, nullptr);
}

void UISettingControl::ExitLogin() {
  Click();
  if (hooks.disconnect) hooks.disconnect();
}

std::string UISettingControl::DumpShown() const {
  nlohmann::json j;
  // A closed screen reports false here and for both knobs, while the stored values are still read.
  // Listing stored values beside knob positions lets a dump show whether the two agree.
  j["open"] = ui != nullptr && ui->HasView();
  j["Music"] = engine::Preferences::GetInt("Music");
  j["SFX"] = engine::Preferences::GetInt("SFX");
  j["Rotate"] = engine::Preferences::GetInt("Rotate");
  auto knob = [](const engine::Ref<engine::Button>& b) {
    auto* ext = dynamic_cast<ButtonExtension*>(b.Get());
    return ext && ext->ButtonTip && ext->ButtonTip->GetTransform().localPosition().x > 0;
  };
  j["musicOn"] = ui && knob(ui->MusicBtn);
  j["sfxOn"] = ui && knob(ui->MusicEffectBtn);
  return j.dump();
}
