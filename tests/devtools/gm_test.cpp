// The GM panel through its headless commands: the gate in front of it, the
// value edits with their clamp, the confirmations of the destructive
// actions, and the window taking the pointer from the game.
#include <climits>

#include "devtools/gm/UserDataEditor.h"
#include "engine/device/Preferences.h"
#include "engine/device/Screen.h"
#include "engine/input/Input.h"
#include "net/protocol/ProtoCodeDef.h"
#include "tests/devtools/DevFixture.h"

namespace {

using devtest::DevWorld;

// The gate is tried on a single panel object. With it off, Run returns false for a plain command
// and for a value edit, and a frame draws no window. With it on, the same object shows one window,
// so the zero above does not come from a panel that cannot draw.
TEST_F(DevWorld, WithTheGateOffThePanelNeitherShowsNorRunsAnything) {
  engine::DeveloperGate::Set(false);
  GameManagerInfo& p = Panel(false);
  EXPECT_FALSE(p.IsShow());
  // The amount is read rather than assumed, so the check holds whatever diamonds the fixture
  // starts with.
  const int before = UserData::Diam();
  EXPECT_FALSE(p.Run("Normal"));
  EXPECT_FALSE(p.Run("确认修改钻石"));
  EXPECT_EQ(UserData::Diam(), before);
  backend.Frame();
  EXPECT_EQ(engine::DevGui::WindowCount(), 0) << "no developer window is drawn";

  engine::DeveloperGate::Set(true);
  p.Show();
  backend.Frame();
  EXPECT_TRUE(p.IsShow());
  EXPECT_EQ(engine::DevGui::WindowCount(), 1);
}

// Typed text must be a whole number that fits in 32 bits, with an optional sign; other text leaves
// the value alone. The sum is held between 0 and INT_MAX: 20 with "-50" would be -30 and stops at
// 0, and INT_MAX - 5 with "100" stops at INT_MAX instead of wrapping to a negative.
TEST_F(DevWorld, TypedAmountsAddSaturatedAndClampedAtZero) {
  struct Case {
    const char* name;
    const char* button;
    int valueId;
    int start;
    const char* typed;
    int expected;
  };
  const Case cases[] = {
      {"adds", "确认修改钻石", UserData::kDiam, 20, "100", 120},
      {"subtracts", "确认修改钻石", UserData::kDiam, 70, "-50", 20},
      {"stops at zero", "确认修改钻石", UserData::kDiam, 20, "-50", 0},
      {"stops at the top", "确认修改钻石", UserData::kDiam, INT_MAX - 5, "100", INT_MAX},
      {"refuses letters", "确认修改钻石", UserData::kDiam, 20, "abc", 20},
      {"refuses an empty field", "确认修改钻石", UserData::kDiam, 20, "", 20},
      {"refuses a fraction", "确认修改钻石", UserData::kDiam, 20, "1.5", 20},
      {"refuses past 32 bits", "确认修改钻石", UserData::kDiam, 20, "99999999999", 20},
      {"energy adds", "确认修改体力", UserData::kPower, 10, "+5", 15},
      {"energy stops at zero", "确认修改体力", UserData::kPower, 10, "-9999", 0},
      {"zero button", "钻石归零", UserData::kDiam, 55, "", 0},
  };
  GameManagerInfo& p = Panel();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The value and the typed text are both set anew for each case, so no case depends on the one
    // before it.
    store->SetValue(c.valueId, c.start, false);
    (c.valueId == UserData::kDiam ? p.Diamond : p.Power) = c.typed;
    // Run returns true for refused text as well. Its result tells that the button was there to
    // press, not that the value changed, which is why the stored value is checked separately.
    EXPECT_TRUE(p.Run(c.button));
    EXPECT_EQ(store->GetValue(c.valueId), c.expected);
  }
}

TEST_F(DevWorld, LevelButtonsStepByOneAndNeverBelowZero) {
  struct Case {
    int start;
    const char* button;
    int expected;
  } const cases[] = {{1, "玩家等级下降-1", 0}, {0, "玩家等级下降-1", 0}, {5, "玩家等级上升+1", 6}, {0, "玩家等级上升+1", 1}};
  GameManagerInfo& p = Panel();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.button) + " from " + std::to_string(c.start));
    store->SetValue(UserData::kLevel, c.start, false);
    p.Run(c.button);
    EXPECT_EQ(UserData::Level(), c.expected);
  }
}

// The limit counts characters, not bytes. Eight Chinese characters keep seven, which take 21 bytes
// in UTF-8; a cut at seven bytes would end inside the third character. Text that is too long is
// shortened and still accepted, while an unknown field name gives false.
TEST_F(DevWorld, AFieldTakesAtMostSevenCharacters) {
  GameManagerInfo& p = Panel();
  EXPECT_TRUE(p.SetField("Diamond", "12345678"));
  EXPECT_EQ(p.Diamond, "1234567");
  EXPECT_TRUE(p.SetField("ItemID", "钻石钻石钻石钻石"));
  EXPECT_EQ(p.ItemID, "钻石钻石钻石钻");
  EXPECT_FALSE(p.SetField("Nothing", "1"));
}

TEST_F(DevWorld, DestructiveActionsWaitForTheirConfirmation) {
  ConnectPeer();
  struct Case {
    const char* button;
    std::function<void()> prepare;
    std::function<bool()> done;  // whether the action has happened
  };
  // The first two actions can be seen in local state. The third shows up as a message sent out, so
  // its check looks for MsgClearPlayerReq among the uploads, which is why the peer is connected
  // first.
  const Case cases[] = {
      {"重置存档", [] { engine::Preferences::SetInt("Music", 1); }, [] { return !engine::Preferences::HasKey("Music"); }},
      {"清空仓库", [this] { store->SetValue(1001, 7, false); }, [this] { return store->GetValue(1001) == 0; }},
      {"清除服务器存档", [] {},
       [this] { return !Only(Uploads(200), static_cast<uint16_t>(ProtoCodeDef::MsgClearPlayerReq)).empty(); }},
  };
  GameManagerInfo& p = Panel();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    c.prepare();
    ASSERT_TRUE(p.Run(c.button));
    EXPECT_EQ(p.PendingConfirm(), c.button);
    // An action that wrongly ran without waiting, at once or on the next frame, has had its chance
    // to show before done is asked.
    backend.Frame();
    EXPECT_FALSE(c.done()) << "ran before its confirmation";
    EXPECT_FALSE(p.Run("一键最终状态")) << "nothing else is offered while one waits";
    EXPECT_TRUE(p.Run("取消"));
    EXPECT_EQ(p.PendingConfirm(), "");
    backend.Frame();
    EXPECT_FALSE(c.done()) << "ran although cancelled";
    // Cancelling emptied the pending confirmation, so the button has to be pressed again before
    // "确认" has something to confirm.
    ASSERT_TRUE(p.Run(c.button));
    EXPECT_TRUE(p.Run("确认"));
    backend.Frame();
    EXPECT_TRUE(c.done());
  }
}

TEST_F(DevWorld, AllItemsButtonsSetTheStorageKindsUnlockedByLevelTwenty) {
  Serve("data_info", {"id", "data_type", "data_unlock_level"},
        {{"1001", "[30, 3]", "0"}, {"1200", "[30, 4]", "20"}, {"1400", "[8]", "0"}, {"1600", "[3]", "21"},
         {"1700", "[9]", "0"}});
  // The starting amounts differ from 20, so setting cannot be mistaken for adding: 1001 goes from
  // 40 to 20 and then to 5. An unwanted write to 1600 or 1700 would show too.
  store->SetValue(1001, 40, false);
  store->SetValue(1600, 2, false);
  store->SetValue(1700, 3, false);
  GameManagerInfo& p = Panel();
  p.Run("所有道具=20");
  EXPECT_EQ(store->GetValue(1001), 20) << "more than 20 comes down to 20";
  EXPECT_EQ(store->GetValue(1200), 20) << "unlock level 20 is in";
  EXPECT_EQ(store->GetValue(1400), 20);
  EXPECT_EQ(store->GetValue(1600), 2) << "unlock level 21 is left alone";
  EXPECT_EQ(store->GetValue(1700), 3) << "not a storage kind";
  p.Run("所有道具=5");
  EXPECT_EQ(store->GetValue(1001), 5);
}

TEST_F(DevWorld, TheWindowTakesThePointerWhereItStands) {
  engine::Screen::SetSize(1280, 720);
  GameManagerInfo& p = Panel(false);
  backend.Frame();
  backend.Frame();
  ASSERT_EQ(engine::DevGui::WindowCount(), 1);
  ASSERT_TRUE(engine::DevGui::Covers(10, 700));
  // Press and release go through separate frames. What the game saw is kept before the release is
  // queued, because the later frames change the input state.
  auto click = [this](float x, float y) {
    engine::Input::Queue({engine::InputEvent::Kind::MouseDown, {x, y}, 0, {}});
    backend.Frame();
    const bool gameSaw = engine::Input::MousePressed(0);
    engine::Input::Queue({engine::InputEvent::Kind::MouseUp, {x, y}, 0, {}});
    backend.Frame();
    backend.Frame();
    return gameSaw;
  };
  EXPECT_TRUE(click(900, 300)) << "away from the window the game gets the press";
  EXPECT_TRUE(p.IsShow());
  // The close button is the window's first control, under its title bar.
  EXPECT_FALSE(click(15, 720 - 50)) << "on the window the game gets nothing";
  EXPECT_FALSE(p.IsShow()) << "the click on x closed the panel";
  backend.Frame();
  EXPECT_FALSE(engine::DevGui::Covers(10, 700));
  EXPECT_TRUE(click(15, 720 - 50)) << "a closed window takes nothing";
}

}  // namespace
