// The anti-addiction screen on its shipped layout over the gate on the test's
// clock: which window opens for each account, the seven tips, the fail-closed
// paths, the badge, and the lock-outs of the running game.
#include <gtest/gtest.h>

#include "engine/device/Application.h"
#include "engine/scene/Transform.h"
#include "framework/core/EventDefine.h"
#include "framework/core/EventManager.h"
#include "tests/account/AccountFixture.h"

namespace {

using accounttest::Screens;
using Gate = AntiAddictionSystemManager;

// These tests put a saved account record into the fixture, start the gate, step frames and read
// which window the screen shows. The record, the clock `now` and the `inWorld` flag decide the
// outcome, so each case sets them before the step that reads them. Screen and gate are reached
// through static instances, so a panel left open by one case would carry into the next unless it
// is closed first. The number below is an 18-digit ID whose last digit is a check digit: its
// weighted sum is 174, 174 mod 11 is 9, and 9 maps to 3.
constexpr const char* kAdult = "110101199601151233";

// A saved record whose window started at `since` (so it goes on today).
std::string Record(int type, bool first, bool locked, ZVK::DateTime since, int age = 0) {
  // The time is a whole number of milliseconds with ".0" added, so the record holds it as a
  // decimal like the other time fields.
  const std::string ms = std::to_string(Gate::GetDateLong(since)) + ".0";
  // The two flags are stored the wrong way round from their names: 0 means yes and 1 means no. A
  // first play is written as "IsFirstPlay":0 and a locked account as "IsLockUp":0. Swapping them
  // here would turn each case into its opposite.
  return R"({"Age":)" + std::to_string(age) + R"(,"IsFirstPlay":)" + (first ? "0" : "1") + R"(,"IsLockUp":)" +
         (locked ? "0" : "1") + R"(,"CurrentAntiType":)" + std::to_string(type) + R"(,"LastLogoutTime":)" + ms +
         R"(,"LastLoginTime":)" + ms + R"(,"VistorModeTime":0.0,"AntiModeTime":0.0,"LastMouth":0,"Money":0})";
}

// Adds to the shared fixture a way to log in with a chosen record and a way to name the visible
// window as a short string.
class AntiScreen : public Screens {
 protected:
  // The quit request is static, so a press on a quitting tip would still be seen by the next test
  // if it were not cleared here.
  void TearDown() override {
    engine::Application::ClearQuitRequest();
    Screens::TearDown();
  }
  static UIAntiAddictionSystem& S() { return UIAntiAddictionSystem::Instance(); }
  // Dereferences the instance without a check, so it must not be called once a test has destroyed
  // the gate.
  static Gate& G() { return *Gate::Instance(); }
  // Login step 20 with the record as saved.
  void Enter(std::optional<std::string> saved) {
    // An empty optional stands for a player with no record. The parameter is taken by value, so a
    // test can pass `record` itself to log in again with what the gate last stored.
    record = std::move(saved);
    G().DoInit();
    Frames(2);
  }
  // The windows are asked in a fixed order and the first one showing wins. A tip is reported with
  // its kind number, for example "tip 3". "none" covers both a window that is not there and one
  // that is hidden.
  std::string Shown() const {
    if (S().FirstWindow && S().FirstWindow->IsShown()) return "first";
    if (S().WriteInfoWindow && S().WriteInfoWindow->IsShown()) return "entry";
    if (S().TipWindow && S().TipWindow->IsShown()) return "tip " + std::to_string(S().TipWindow->shownKind);
    return "none";
  }
  // Reads the text drawn on the confirm button itself, since the caption changes with the tip
  // kind.
  engine::Text* Caption() const { return S().TipWindow->Confirm->GetSceneObject().LocateInTree<engine::Text>(true); }
};

TEST_F(AntiScreen, WindowChosenByAccount) {
  struct Case {
    const char* name;
    // 0 is an adult, 1 a minor and 2 a visitor.
    int type;
    bool first, locked;
    int hour;
    const char* shown;
    bool holds;  // drawn over everything and taking every tap
  };
  // The table fixes the order of the decisions. First play comes before the lock: a locked visitor
  // on first play still gets the first window, but it holds the screen. A lock comes before the
  // hours. For a minor the hours end exactly at 22:00, so 21:59 gives tip 3 and 22:00 gives tip 6.
  const Case cases[] = {
      {"visitor, first play", 2, true, false, 10, "first", false},
      {"visitor, first play, locked", 2, true, true, 10, "first", true},
      {"visitor", 2, false, false, 10, "entry", false},
      {"visitor, locked", 2, false, true, 10, "tip 5", true},
      {"minor, first play", 1, true, false, 10, "first", false},
      {"minor in the allowed hours", 1, false, false, 10, "tip 3", true},
      {"minor at 21:59", 1, false, false, 21, "tip 3", true},
      {"minor at 22:00", 1, false, false, 22, "tip 6", true},
      {"minor at 07:00", 1, false, false, 7, "tip 6", true},
      {"minor, locked", 1, false, true, 10, "tip 4", true},
  };
  for (const Case& c : cases) {
    // The last case's panel must be gone before the next login, or its window could be read as the
    // new result.
    ui()->CloseUI(UIAntiAddictionSystem::kUIType);
    Frames(2);
    // Only the 21 o'clock case runs at minute 59, to stand one minute before the curfew; the
    // others are on the hour.
    now = At(2026, 3, 4, c.hour, c.hour == 21 ? 59 : 0);
    Enter(Record(c.type, c.first, c.locked, now));
    EXPECT_EQ(Shown(), c.shown) << c.name;
    EXPECT_TRUE(G().IsWaitingAtGate()) << c.name;
    EXPECT_EQ(ui()->GetUIByType(UIAntiAddictionSystem::kUIType)->HoldsScreen(), c.holds) << c.name;
  }
  // An adult (type 0) passes at once and never sees a window.
  ui()->CloseUI(UIAntiAddictionSystem::kUIType);
  Frames(2);
  Enter(Record(0, false, false, now, 30));
  EXPECT_FALSE(G().IsWaitingAtGate());
  EXPECT_FALSE(ui()->IsHasUI(UIAntiAddictionSystem::kUIType));
}

// Shows the tip kinds directly, without playing through the situations that lead to them, and
// compares text, caption, button places and the quit action.
TEST_F(AntiScreen, EachTipKindShowsItsTextCaptionPlaceAndAction) {
  struct Case {
    TipsEventType kind;
    const char* textStart;
    const char* caption;
    float x;
    bool writeInfo, quits;
  };
  // Confirm sits at x = -6 when it is alone. The visitor's limit tip also offers the entry button,
  // so there confirm moves to -136 and the other button stands at 130.
  const Case cases[] = {
      {TipsEventType::VerifyPassChild, "实名认证通过，由于你的年龄少于18岁", "确定", -6, false, false},
      {TipsEventType::VerifyPassAdult, "实名认证通过,你可以正常进行游戏", "确定", -6, false, false},
      {TipsEventType::VerifyFailed, "认证失败，请填写正确的真实姓名与身份证号码。", "确定", -6, false, false},
      {TipsEventType::ChildLoginTips, "根据国家规定，未成年人每日22时至次日8时禁用", "确定", -6, false, false},
      {TipsEventType::ChildTimeLimitTips, "您今日累积游戏时间已经超过<color=#FF0000>1.5</color>小时", "退出游戏", -6,
       false, true},
      {TipsEventType::VisitorTimeLimitTips, "您的体验时间已达上限，每<color=#FF0000>15</color>日重置", "退出游戏", -136,
       true, true},
      {TipsEventType::ChildTimeLimitLoginTips, "根据有关部门规定，未成年人<color=#FF0000>每日22时至次日8时</color>禁止游玩。",
       "退出游戏", -6, false, true},
  };
  // A visitor's login is used only to get the panel open; the loop then changes the tip window
  // itself.
  Enter(Record(2, false, false, now));
  for (const Case& c : cases) {
    // Cleared for each case, so that a quit asked for by an earlier tip cannot satisfy a later
    // check.
    engine::Application::ClearQuitRequest();
    S().TipWindow->ShowContent(c.kind);
    const std::string text = S().TipWindow->Content->text();
    // `rfind` with position 0 can only match at the start, so this is a prefix test and the rest
    // of the text is free to change.
    EXPECT_EQ(text.rfind(c.textStart, 0), 0u) << static_cast<int>(c.kind) << ": " << text;
    EXPECT_EQ(Caption()->text(), c.caption) << static_cast<int>(c.kind);
    EXPECT_FLOAT_EQ(S().TipWindow->Confirm->GetTransform().localPosition().x, c.x) << static_cast<int>(c.kind);
    EXPECT_FLOAT_EQ(S().TipWindow->Confirm->GetTransform().localPosition().y, -189);
    // The button is hidden by a scale of zero and not by switching its object off, so the scale is
    // what must be read.
    const bool writeShown = S().TipWindow->WriteInfoBtn->GetTransform().localScale().x > 0;
    EXPECT_EQ(writeShown, c.writeInfo) << static_cast<int>(c.kind);
    if (c.writeInfo) EXPECT_FLOAT_EQ(S().TipWindow->WriteInfoBtn->GetTransform().localPosition().x, 130);
    if (c.quits) {
      Press(S().TipWindow->Confirm.Get());
      EXPECT_TRUE(engine::Application::IsQuitRequested()) << static_cast<int>(c.kind);
    }
  }
}

// 4 March 2026 is a Wednesday, while the 7th and 8th are a Saturday and a Sunday; the weekend
// allows 3 hours instead of 1.5.
TEST_F(AntiScreen, TheDaysLimitDecidesTheHoursOfTipFour) {
  Enter(Record(1, false, false, now, 16));
  struct Case {
    ZVK::DateTime day;
    const char* hours;
  };
  // The angle brackets belong to the colour tag around the number. With them ">3<" matches only a
  // whole tagged value and not a 3 elsewhere in the text.
  for (const Case& c : {Case{At(2026, 3, 4), ">1.5<"}, Case{At(2026, 3, 7), ">3<"}, Case{At(2026, 3, 8), ">3<"}}) {
    // The clock moves while the panel stays open, so the hours must be worked out when the tip is
    // shown and not when the panel opens.
    now = c.day;
    S().TipWindow->ShowContent(TipsEventType::ChildTimeLimitTips);
    EXPECT_NE(S().TipWindow->Content->text().find(c.hours), std::string::npos) << c.hours;
  }
}

TEST_F(AntiScreen, RealNameEntryFromFirstPlayToTheWorld) {
  Enter(std::nullopt);  // a new player: visitor, first play
  ASSERT_EQ(Shown(), "first");
  EXPECT_EQ(S().FirstWindow->IgnoreBtn->GetTransform().localScale().x, 0) << "the visitor button stays hidden";
  Press(S().FirstWindow->GoBtn.Get());
  ASSERT_EQ(Shown(), "entry");
  EXPECT_EQ(S().WriteInfoWindow->Content->text(), AntiWriteInfoWindow::kPrivacyText);

  // A wrong number: tip 2, whose confirm brings the entry back with the text kept.
  Type(S().WriteInfoWindow->NameInput.Get(), "张三");
  // The same digits as the adult's number but ending in 4, so only the check digit is wrong.
  Type(S().WriteInfoWindow->IdInput.Get(), "110101199601151234");
  Press(S().WriteInfoWindow->ConfirmInfoBtn.Get());
  ASSERT_EQ(Shown(), "tip 2");
  EXPECT_TRUE(G().IsWaitingAtGate());
  Press(S().TipWindow->Confirm.Get());
  ASSERT_EQ(Shown(), "entry");
  EXPECT_EQ(S().WriteInfoWindow->IdInput->text(), "110101199601151234");

  Type(S().WriteInfoWindow->IdInput.Get(), kAdult);
  Press(S().WriteInfoWindow->ConfirmInfoBtn.Get());
  ASSERT_EQ(Shown(), "tip 1");
  std::vector<int> steps;
  // The delegate is kept in a variable because the same one must be handed back for removal. It
  // captures the local `steps` by reference and must not outlive this test.
  auto bus = ZVK::EventManager::EventDelegate::Keyed(this, 7, [&](const ZVK::EventArgs& a) {
    if (const int* s = ZVK::EventArg<int>(a, 0)) steps.push_back(*s);
  });
  ZVK::EventManager::Instance().AddEventListener(EventDefine::LOGIN_STATE, bus);
  Press(S().TipWindow->Confirm.Get());
  ZVK::EventManager::Instance().RemoveEventListener(EventDefine::LOGIN_STATE, bus);
  // Comparing the whole list also proves that the step is sent once and that no other step comes
  // with it.
  EXPECT_EQ(steps, std::vector<int>{19}) << "the pass moves the login on";
  EXPECT_FALSE(G().IsWaitingAtGate());
  EXPECT_EQ(G().GetAntiType(), Gate::kAdult);
  EXPECT_EQ(Shown(), "none");
  Frames(40);  // the badge comes 0.5 s after the pass
  EXPECT_EQ(S().FillInPageBtn->GetTransform().localScale().x, 0) << "an adult has no badge";
}

TEST_F(AntiScreen, FailsClosed) {
  // A tip kind nobody knows: back to the entry, nobody let through.
  Enter(Record(2, false, false, now));
  // The cast makes a value outside the seven kinds, as a bad caller might.
  S().TipWindow->ShowContent(static_cast<TipsEventType>(9));
  EXPECT_EQ(Shown(), "entry");
  EXPECT_TRUE(G().IsWaitingAtGate());

  // A check that breaks (no gate to ask): tip 2, not a pass.
  Type(S().WriteInfoWindow->NameInput.Get(), "张三");
  Type(S().WriteInfoWindow->IdInput.Get(), kAdult);
  // Both fields are filled in first, so the check gets past them and fails for want of a gate.
  // From here on only the screen may be asked.
  engine::DestroyImmediate(G().GetSceneObject());
  Press(S().WriteInfoWindow->ConfirmInfoBtn.Get());
  EXPECT_EQ(Shown(), "tip 2");
}

// Each case stops one minute short, expects no window, then adds the last minute. The weekday case
// goes from 10:00 to 11:29 and then 11:30. The curfew case goes from 21:30 to 21:59 and then
// 22:00, with only 30 minutes played, so the 90-minute limit cannot be what locks it.
TEST_F(AntiScreen, MinorIsLockedAtTheLimitAndAtTheCurfew) {
  struct Case {
    const char* name;
    ZVK::DateTime login;
    int playMinutes;
    int tip;
  };
  const Case cases[] = {
      {"weekday limit 90 minutes", At(2026, 3, 4, 10), 90, 4},
      {"curfew at 22:00", At(2026, 3, 4, 21, 30), 30, 6},
  };
  for (const Case& c : cases) {
    ui()->CloseUI(UIAntiAddictionSystem::kUIType);
    Frames(2);
    // The last case left the player in the world; a login has to start outside it.
    inWorld = false;
    now = c.login;
    Enter(Record(1, false, false, now, 16));
    ASSERT_EQ(Shown(), "tip 3") << c.name;
    Press(S().TipWindow->Confirm.Get());
    EXPECT_FALSE(G().IsWaitingAtGate());
    Frames(40);
    EXPECT_EQ(S().FillInPageBtnText->text(), "防沉迷模式:");
    inWorld = true;
    // The LL suffix makes the product 64 bits wide before it reaches the clock. The jump is made
    // at once, and the frames after it let the screen notice the new time.
    now = now.AddMilliseconds((c.playMinutes - 1) * 60000LL);
    Frames(2);
    EXPECT_EQ(Shown(), "none") << c.name << ": still inside the limit";
    // Eight characters is the width of "hh:mm:ss".
    EXPECT_EQ(S().TimeText->text().size(), 8u);
    now = now.AddMilliseconds(60000);
    Frames(2);
    EXPECT_EQ(Shown(), "tip " + std::to_string(c.tip)) << c.name;
    EXPECT_TRUE(S().TipWindow->block_bg->GetSceneObject().ActiveSelf()) << "the tip covers the game";
  }
}

TEST_F(AntiScreen, ALockOutStaysOverAFullScreenPanelOpenedAfterItAndTakesEveryTap) {
  // The story's dialog fills the screen and switches off the panels below it;
  // its whole face is one button that moves the story on.
  Panel(100029, R"({"name":"Dialog","rect":{"anchorMin":[0,0],"anchorMax":[1,1],"sizeDelta":[0,0]},
    "components":[{"type":"UIWidgetBinds"}],"children":[{"name":"Next","rect":{"anchorMin":[0,0],"anchorMax":[1,1],"sizeDelta":[0,0]},
    "components":[{"type":"Image"},{"type":"Button"}]}]})", 2);
  // Set after the panel is registered, because the flag belongs to its row, and before the dialog
  // is first opened.
  rows[100029].fullFillScreen = 1;
  int storyTaps = 0;
  // A failed ASSERT inside a lambda leaves only the lambda, so the test itself would go on. The
  // listener is added at every opening because it is attached to the dialog just opened.
  auto openDialog = [&] {
    UIWidgetBinds* d = ui()->OpenUI(100029);
    ASSERT_NE(d, nullptr);
    d->Root()->Find("Next")->Locate<engine::Button>()->onClick.AddListener([&] { ++storyTaps; });
  };
  auto anti = [&] { return ui()->GetUIByType(UIAntiAddictionSystem::kUIType); };
  // Every tap over a grid of the screen lands in the anti-addiction panel.
  auto tapsLandOnTheLock = [&] {
    // Counts the points that miss the panel, so 0 means that the lock took all 45 taps of the 9 by
    // 5 grid.
    int outside = 0;
    for (int gx = 1; gx < 10; ++gx)
      for (int gy = 1; gy < 6; ++gy) {
        const engine::Vector2 p{engine::Screen::width() * gx / 10.0f, engine::Screen::height() * gy / 6.0f};
        engine::RaycastResult hit;
        bool inside = engine::EventSystem::Raycast(p, hit);
        // Walks up from the object hit. Reaching the panel's root breaks out with `inside` still
        // true; running out of parents first sets it to false. A tap that hits nothing skips the
        // loop and counts as outside.
        for (engine::Transform* t = inside ? &hit.object->GetTransform() : nullptr; inside && t; t = t->Parent())
          if (&t->GetSceneObject() == anti()->Root()) break;
          else if (!t->Parent()) inside = false;
        outside += !inside;
      }
    return outside;
  };

  // A minor logs in within the hours: the rules hold the screen until confirmed.
  now = At(2026, 3, 4, 10);
  Enter(Record(1, false, false, now, 16));
  ASSERT_EQ(Shown(), "tip 3");
  openDialog();
  Frames(2);
  EXPECT_TRUE(anti()->canvas()->Enabled());
  EXPECT_EQ(tapsLandOnTheLock(), 0);
  Press(S().TipWindow->Confirm.Get());
  Frames(40);
  EXPECT_FALSE(anti()->HoldsScreen()) << "once confirmed the panel is one like the others";
  ui()->CloseUI(100029);
  // Entered only after the rules are confirmed, as in a real login, so the limit below is met by a
  // player in the game.
  inWorld = true;

  // In the world the dialog opens over the badge, and the day's limit comes.
  openDialog();
  Frames(2);
  EXPECT_FALSE(anti()->canvas()->Enabled()) << "the badge goes under the full-screen dialog";
  // The clock goes from 10:00 to 11:30, the full weekday limit of 90 minutes.
  now = now.AddMilliseconds(90 * 60000LL);
  Frames(2);
  ASSERT_EQ(Shown(), "tip 4");
  EXPECT_TRUE(anti()->canvas()->Enabled()) << "the lock-out is drawn";
  EXPECT_EQ(tapsLandOnTheLock(), 0) << "nothing under the lock-out takes a tap";
  // Clicks by screen position near a corner, where the dialog's full-size button also lies, so a
  // lock that let taps through would raise `storyTaps`.
  engine::EventSystem::current()->Click({engine::Screen::width() * 0.1f, engine::Screen::height() * 0.9f});
  Frames(20);
  EXPECT_EQ(storyTaps, 0) << "the story does not move on under the lock";
  EXPECT_EQ(Shown(), "tip 4");
  // A panel opened later does not cover it either.
  ui()->CloseUI(100029);
  openDialog();
  Frames(2);
  EXPECT_TRUE(anti()->canvas()->Enabled());
  EXPECT_EQ(tapsLandOnTheLock(), 0);
  EXPECT_FALSE(engine::Application::IsQuitRequested());
  Press(S().TipWindow->Confirm.Get());
  EXPECT_TRUE(engine::Application::IsQuitRequested()) << "退出游戏 is the only way on";
}

TEST_F(AntiScreen, APassIsKeptAsSoonAsItIsGranted) {
  struct Case {
    const char* number;
    int type;
  };
  // The second number gives a birth date of 1 January 2010, so its holder is 16 on the fixture's
  // dates in 2026.
  for (Case c : {Case{kAdult, Gate::kAdult}, Case{"110101201001011237", Gate::kMinor}}) {
    SCOPED_TRACE(c.number);
    ui()->CloseUI(UIAntiAddictionSystem::kUIType);
    Frames(2);
    Enter(std::nullopt);  // a new player
    Press(S().FirstWindow->GoBtn.Get());
    Type(S().WriteInfoWindow->NameInput.Get(), "张三");
    Type(S().WriteInfoWindow->IdInput.Get(), c.number);
    Press(S().WriteInfoWindow->ConfirmInfoBtn.Get());
    ASSERT_TRUE(Shown() == "tip 0" || Shown() == "tip 1") << Shown();
    // The game is closed on the tip, unconfirmed: the next login knows the pass.
    ui()->CloseUI(UIAntiAddictionSystem::kUIType);
    Frames(2);
    // The login above began with no record, so whatever is in `record` now was saved by the gate
    // during the check. Had the pass been saved only on confirm, this would be a first play again.
    Enter(record);
    EXPECT_EQ(G().GetAntiType(), c.type);
    EXPECT_FALSE(G().CheckFirst());
    if (c.type == Gate::kAdult)
      EXPECT_FALSE(G().IsWaitingAtGate()) << "an adult passes at once";
    else
      EXPECT_EQ(Shown(), "tip 3") << "a minor sees the rules, not the entry";
  }
}

TEST_F(AntiScreen, VisitorBadgeAndTimeText) {
  Enter(Record(2, false, false, now));
  ASSERT_EQ(Shown(), "entry");
  // The entry's close button is hidden, so a visitor passes only by the check
  // or, here, by the gate itself.
  G().Skip();
  Frames(40);
  EXPECT_EQ(S().FillInPageBtnText->text(), "游客模式:");
  EXPECT_GT(S().FillInPageBtn->GetTransform().localScale().x, 0);
  Press(S().FillInPageBtn.Get());
  EXPECT_EQ(Shown(), "entry") << "the badge opens the entry for a visitor";

  struct Case {
    std::int64_t seconds;
    bool locked;
    const char* text;
  };
  // 3661 seconds are 1 hour, 1 minute and 1 second. A locked account shows zeros whatever time it
  // has. 93600 seconds are 26 hours, written "1.02:00:00" with the day in front, and the cut to
  // eight characters leaves "1.02:00:".
  const Case cases[] = {{0, false, "00:00:00"},   {3661, false, "01:01:01"}, {59 * 60 + 59, false, "00:59:59"},
                        {3661, true, "00:00:00"}, {93600, false, "1.02:00:"}};
  for (const Case& c : cases)
    EXPECT_EQ(UIAntiAddictionSystem::TimeTextFor({c.seconds * TimeSpanTicks::PerSecond}, c.locked), c.text) << c.seconds;
}

}  // namespace
