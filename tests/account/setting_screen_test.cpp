// The settings screen on its shipped layout: the sound switches' preferences,
// the audio parameters they set and their knobs; the rotation and hand-layout
// values; the log-out.
#include <gtest/gtest.h>

#include "engine/device/Preferences.h"
#include "engine/scene/Transform.h"
#include "playerdata/store/CredentialStore.h"
#include "playerdata/store/UserData.h"
#include "tests/account/AccountFixture.h"
#include "engine/widgets/EventSystem.h"
#include "ui/core/ButtonExtension.h"

namespace {

using accounttest::Screens;

// Presses the switches of the settings screen and looks at what each one changes: the stored
// preference, the parameter sent to the sound recorder, the knob's place or a hook's counter. The
// hooks stand in for the application, so rotation, screen lock and log-out end in this fixture's
// own fields. The sound switches take their position when the screen opens, so a test stores its
// preferences before calling `Open`.
class SettingScreen : public Screens {
 protected:
  void SetUp() override {
    Screens::SetUp();
    engine::Preferences::DeleteAll();
    // The hooks are static and capture `this`, so each token from `Install` is kept with the
    // fixture. `which` picks the slot in `app`: 0 for rotation, 1 for the hand layout.
    tokens.push_back(UISettingControl::hooks.appSetting.Install([this](int which) { return &app[which]; }));
    tokens.push_back(UISettingControl::hooks.lockScreen.Install([this] { ++locks; }));
    tokens.push_back(UISettingControl::hooks.disconnect.Install([this] { ++disconnects; }));
    tokens.push_back(UISettingControl::hooks.roleName.Install([] { return std::string("小麦"); }));
  }
  void TearDown() override {
    // Preferences are shared between tests, so what the presses stored is wiped again.
    engine::Preferences::DeleteAll();
    Screens::TearDown();
  }
  void Open() {
    ASSERT_NE(ui()->OpenUI(UISetting::kUIType), nullptr);
    Frames(20);
  }
  static UISetting& V() { return UISetting::Instance(); }
  // A tap as the pointer gives it: the switch slides, then its handler runs.
  void Tap(const engine::Ref<engine::Button>& b) {
    // The knob belongs to the extended button, so a plain one in the layout stops the helper here.
    auto* ext = dynamic_cast<ButtonExtension*>(b.Get());
    ASSERT_NE(ext, nullptr);
    engine::PointerEventData e;
    ext->OnPointerClick(e);
    Frames(20);
  }
  static bool KnobOn(const engine::Ref<engine::Button>& b) {
    auto* ext = dynamic_cast<ButtonExtension*>(b.Get());
    // A knob to the right of the centre means on. A button without the extension reads as off.
    return ext && ext->ButtonTip->GetTransform().localPosition().x > 0;
  }
  // Returns the values in the order they were sent, so a test can check their sequence and number.
  std::vector<float> Rtpc(const std::string& name) const {
    std::vector<float> out;
    for (const auto& c : sound->Calls())
      if (c.what == "rtpc" && c.name == name) out.push_back(c.value);
    return out;
  }
  int app[2] = {0, 0};
  int locks = 0, disconnects = 0;
};

TEST_F(SettingScreen, SoundSwitchesOpenFromTheirPreferences) {
  struct Case {
    const char* name;
    std::optional<int> music, sfx;
    bool musicOn, sfxOn;
  };
  // Only a stored 1 is tested as off; a missing value and -5 both count as on.
  const Case cases[] = {{"nothing stored", std::nullopt, std::nullopt, true, true},
                        {"-5 counts as on", -5, 1, true, false},
                        {"both off", 1, 1, false, false}};
  for (const Case& c : cases) {
    ui()->CloseUI(UISetting::kUIType);
    Frames(20);
    // Wiped while the screen is closed, then set for this case, so the next opening finds only
    // these values.
    engine::Preferences::DeleteAll();
    if (c.music) engine::Preferences::SetInt("Music", *c.music);
    if (c.sfx) engine::Preferences::SetInt("SFX", *c.sfx);
    Open();
    EXPECT_EQ(KnobOn(V().MusicBtn), c.musicOn) << c.name;
    EXPECT_EQ(KnobOn(V().MusicEffectBtn), c.sfxOn) << c.name;
    EXPECT_FALSE(KnobOn(V().RotateBtn)) << "rotation opens in its template position";
  }
}

TEST_F(SettingScreen, PressesFlipPreferenceParameterAndKnob) {
  Open();
  EXPECT_EQ(V().Name->text(), "小麦");
  Tap(V().MusicBtn);
  EXPECT_EQ(engine::Preferences::GetInt("Music"), 1);
  // The list has a single 0, so opening the screen sent no music value of its own. The stored 1
  // means off and goes with a parameter of 0.
  EXPECT_EQ(Rtpc("BR_Music"), std::vector<float>{0});
  EXPECT_FALSE(KnobOn(V().MusicBtn));

  Tap(V().MusicEffectBtn);
  Tap(V().MusicEffectBtn);
  EXPECT_EQ(engine::Preferences::GetInt("SFX"), 0);
  // Two taps turn the effects off and on again: the parameter goes to 0 and then 100, and the
  // preference ends at 0.
  EXPECT_EQ(Rtpc("BR_SFX"), (std::vector<float>{0, 100}));
  EXPECT_TRUE(KnobOn(V().MusicEffectBtn));
}

TEST_F(SettingScreen, RotationStoresTwoThenOneAndTheHandLayoutFlipsWhatIsStored) {
  // The hand layout is saved with the user's data, so a store in memory keeps the test away from
  // real saved data.
  UserData::SetCredentialStore(std::make_shared<MemoryCredentialStore>());
  Open();
  Press(V().RotateBtn.Get());
  EXPECT_EQ(app[0], 2);
  EXPECT_EQ(engine::Preferences::GetInt("Rotate"), 2);
  EXPECT_EQ(locks, 1);
  Press(V().RotateBtn.Get());
  EXPECT_EQ(engine::Preferences::GetInt("Rotate"), 1);

  // Right-handed (2) is stored to begin with: the first press goes left.
  Press(V().HandLayoutBtn.Get());
  EXPECT_EQ(app[1], 1);
  // The pointer must hold data before the next line reads through it, hence the ASSERT.
  ASSERT_TRUE(UserData::Data);
  EXPECT_EQ(UserData::Data->layout, 1);
  Press(V().HandLayoutBtn.Get());
  EXPECT_EQ(UserData::Data->layout, 2);
  EXPECT_EQ(app[1], 2);
}

TEST_F(SettingScreen, LogOutAndClose) {
  Open();
  Press(V().ExitLoginBtn.Get());
  // Logging out calls the disconnect hook once; the close button is then pressed separately.
  EXPECT_EQ(disconnects, 1);
  Press(V().ExitBtn.Get());
  // Gives the panel time to close before its absence is checked.
  Frames(30);
  EXPECT_FALSE(ui()->IsHasUI(UISetting::kUIType));
}

}  // namespace
