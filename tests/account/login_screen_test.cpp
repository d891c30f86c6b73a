// The account screen on its shipped layout: the empty checks in their order,
// the rules' dialogs, the agreement path, the init request's bytes, the card's
// faces and motions, the background by aspect, and what a refused send shows.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/device/Preferences.h"
#include "engine/device/Screen.h"
#include "engine/scene/Transform.h"
#include "framework/core/EventDefine.h"
#include "framework/core/EventManager.h"
#include "playerdata/store/UserData.h"
#include "tests/account/AccountFixture.h"
#include "ui/manager/LayoutValidator.h"

namespace {

using accounttest::Screens;

// Types into the account screen's fields, presses its buttons and compares the dialogs raised with
// the frames caught in `sent`. A press should give either one dialog or one frame, so the tables
// clear both lists before each case. The other tests follow the card's turn and bounce over
// frames, the background's choice of picture and scale, and the remembered agreement. Screen size,
// orientation and preferences are static state, so the tests that change them put them back.
class LoginScreen : public Screens {
 protected:
  // Both panels must be open before a widget is touched. A failed ASSERT here makes gtest skip the
  // test body, so the tests may use the widgets without checking them.
  void SetUp() override {
    Screens::SetUp();
    ASSERT_NE(ui()->OpenUI(100032), nullptr);
    ASSERT_NE(ui()->OpenUI(UILogin::kUIType), nullptr);
    Frames(2);
    ASSERT_TRUE(L().HasView());
  }
  static UILogin& L() { return UILogin::Instance(); }
  // The card rests at y = 204, and the motion tests compare against that height.
  float CardY() const { return L().LoginPanel->GetTransform().localPosition().y; }
};

TEST_F(LoginScreen, ShippedLayoutHasEveryWidget) {
  for (const char* file : {"Login", "UIAntiAddictionSystem", "UISetting"}) {
    // The file name picks the widget table that goes with it; a name added to the list without a
    // branch here would be checked against the anti-addiction table.
    const UIScreenWidgets& table = std::string(file) == "Login" ? UILogin::Widgets()
                                   : std::string(file) == "UISetting" ? UISetting::Widgets()
                                                                      : UIAntiAddictionSystem::Widgets();
    // The layout is checked as a file against the table of widgets the code expects, so a renamed
    // or missing widget is reported by name. The message reads the first problem only when there
    // is one.
    const auto problems =
        ValidateLayout(accounttest::Shipped(std::string("templates/ui/panels/") + file + ".prefab"), table, file);
    EXPECT_TRUE(problems.empty()) << file << ": " << (problems.empty() ? "" : problems.front());
  }
  EXPECT_EQ(L().SkipBtn->GetTransform().localScale().x, 0) << "the skip button hides when the panel opens";
}

// The checks run from empty fields to name format, password format and, last, the agreement. Each
// row is wrong at one step and good before it, so the dialog shows where the checking stopped.
TEST_F(LoginScreen, LoginChecksShowTheFirstFaultOnly) {
  struct Case {
    const char* account;
    const char* password;
    bool agree;
    const char* dialog;  // empty: sent
  };
  // A single space is not empty, so it reaches the format check. Five characters are too short for
  // a name and 19 too long, while braces and a comma are allowed. A password of 16 characters is
  // one over the limit of 15.
  const Case cases[] = {
      {"", "", true, "请填写用户名和密码"},
      {"", "abc123", true, "请填写用户名"},
      {"player1", "", true, "请填写密码"},
      {" ", " ", true, "用户名格式不正确"},
      {"abcde", "abc123", true, "用户名格式不正确"},
      {"abcdefghij123456789", "abc123", true, "用户名格式不正确"},
      {"ab{c,d}e", "abc123", true, ""},
      {"player1", "abcdefghij123456", true, "密码格式不正确\n须包含数字和字母或符号，且长度为6-15位"},
      {"player1", "abcdef", true, ""},  // six letters pass the login rule
      {"player1", "abc123", false, "请先同意用户协议"},
  };
  for (const Case& c : cases) {
    // Cleared for each case so that the counts below belong to this press alone.
    sent.clear();
    L().dialogs.clear();
    Type(L().userName_l.Get(), c.account);
    Type(L().password_l.Get(), c.password);
    L().clientToggle_l->SetIsOn(c.agree);
    Press(L().LoginBtn.Get());
    // Looks at the first character; an empty string has only its terminator, which reads as false.
    if (*c.dialog) {
      ASSERT_EQ(L().dialogs.size(), 1u) << c.account << "/" << c.password;
      EXPECT_EQ(L().dialogs[0], c.dialog) << c.account << "/" << c.password;
      EXPECT_TRUE(sent.empty()) << c.account;
    } else {
      EXPECT_TRUE(L().dialogs.empty()) << c.account << ": " << (L().dialogs.empty() ? "" : L().dialogs[0]);
      ASSERT_EQ(sent.size(), 1u) << c.account;
    }
    EXPECT_EQ(L().userName_l->text(), c.account) << "the fields keep what was typed";
  }
}

// Registration is stricter than login about passwords: letters alone or digits alone are refused,
// while digits with a symbol pass. The comparison of the two passwords comes last and heeds case,
// so "Abc123" and "abc123" differ.
TEST_F(LoginScreen, RegisterChecksInTheirOrder) {
  struct Case {
    const char *account, *password, *again;
    const char* dialog;
  };
  const Case cases[] = {
      {"", "", "", "请填写用户名和密码"},
      {"", "abc123", "abc123", "请填写用户名"},
      {"player1", "", "abc123", "请填写密码"},
      {"player1", "abc123", "", "请再次输入密码"},
      {"abc", "abc123", "abc123", "用户名格式不正确"},
      {"player1", "abcdef", "abcdef", "密码格式不正确\n须包含数字和字母或符号，且长度为6-15位"},
      {"player1", "123456", "123456", "密码格式不正确\n须包含数字和字母或符号，且长度为6-15位"},
      {"player1", "Abc123", "abc123", "两次输入的密码不一致"},
      {"player1", "12345!", "12345!", ""},
  };
  // Pressed once before the loop, since the card stays on the register face through all the cases.
  Press(L().RegiterBtn.Get());
  for (const Case& c : cases) {
    sent.clear();
    L().dialogs.clear();
    Type(L().userName_r.Get(), c.account);
    Type(L().password_r.Get(), c.password);
    Type(L().rePassword_r.Get(), c.again);
    L().clientToggle_r->SetIsOn(true);
    Press(L().ConfirmBtn.Get());
    if (*c.dialog) {
      ASSERT_EQ(L().dialogs.size(), 1u) << c.account << "/" << c.password;
      EXPECT_EQ(L().dialogs[0], c.dialog) << c.account << "/" << c.password << "/" << c.again;
      EXPECT_TRUE(sent.empty());
    } else {
      EXPECT_TRUE(L().dialogs.empty());
      ASSERT_EQ(sent.size(), 1u);
      // The header takes 4 + 4 + 8 + 2 = 18 bytes and the entry's own length takes 2 more, so its
      // single character lies at index 20. Login sends '2' in the same place.
      EXPECT_EQ(sent[0][18 + 2], '1') << "entry 1: register";
    }
  }
  EXPECT_TRUE(L().LoginPanel_r->ActiveSelf()) << "the card waits on the register face for the server";
}

TEST_F(LoginScreen, AgreementTicksShowWhatTheTogglesHold) {
  // The shipped layout draws the tick; a fresh screen has not agreed, so no
  // tick may show until the player taps, and it follows each tap.
  for (engine::Toggle* t : {L().clientToggle_l.Get(), L().clientToggle_r.Get()}) {
    ASSERT_NE(t, nullptr);
    ASSERT_NE(t->graphic.Get(), nullptr);
    EXPECT_FALSE(t->isOn());
    // The toggle's value and its drawn tick are separate, so each is checked; a tick left on by
    // the layout would show a consent that the code does not hold.
    EXPECT_FALSE(t->graphic->Enabled()) << "no tick over an agreement not given";
    t->SetIsOn(true);
    EXPECT_TRUE(t->graphic->Enabled());
    t->SetIsOn(false);
    EXPECT_FALSE(t->graphic->Enabled());
  }
}

TEST_F(LoginScreen, AgreementDialogTurnsTheToggleOnAndSendsNothing) {
  Type(L().userName_l.Get(), "player1");
  Type(L().password_l.Get(), "abc123");
  L().clientToggle_l->SetIsOn(false);
  Press(L().LoginBtn.Get());
  EXPECT_EQ(Dialog(), "请先同意用户协议");
  EXPECT_TRUE(sent.empty());
  // Confirming runs the dialog's action, which turns the toggle on. The player still has to press
  // the login button again.
  UITipSimple::Instance().TipConfirm();
  Frames(2);
  EXPECT_TRUE(L().clientToggle_l->isOn());
  EXPECT_TRUE(sent.empty()) << "confirming the dialog sends nothing";
  Press(L().LoginBtn.Get());
  EXPECT_EQ(sent.size(), 1u) << "pressing again sends";
}

TEST_F(LoginScreen, AnAgreementGivenOnceIsTickedAtTheNextLogin) {
  // Preferences outlast a single test, so the key is removed both before and after. Left behind,
  // it would tick the toggles in tests that expect a fresh screen.
  engine::Preferences::DeleteKey(UILogin::kAgreedKey);
  // Closing and reopening makes the toggles take their state from the preferences again. The
  // frames between let the close finish first.
  auto reopen = [this] {
    ui()->CloseUI(UILogin::kUIType);
    Frames(2);
    ASSERT_NE(ui()->OpenUI(UILogin::kUIType), nullptr);
    Frames(2);
  };
  reopen();
  EXPECT_FALSE(L().clientToggle_l->isOn()) << "not given yet";
  // Ticked but nothing sent: not given.
  L().clientToggle_l->SetIsOn(true);
  // The tick was set but no login was sent, so reopening must lose it.
  reopen();
  EXPECT_FALSE(L().clientToggle_l->isOn());
  L().clientToggle_l->SetIsOn(true);
  Type(L().userName_l.Get(), "player1");
  Type(L().password_l.Get(), "abc123");
  Press(L().LoginBtn.Get());
  ASSERT_EQ(sent.size(), 1u);
  reopen();
  // One login sent from the login face is enough to tick the toggles of both faces.
  for (engine::Toggle* t : {L().clientToggle_l.Get(), L().clientToggle_r.Get()}) {
    EXPECT_TRUE(t->isOn()) << "remembered";
    EXPECT_TRUE(t->graphic->Enabled()) << "and its tick shows";
  }
  engine::Preferences::DeleteKey(UILogin::kAgreedKey);
}

// Needs no screen, since the frame is built by a static function from its arguments. Numbers are
// little-endian and each text has a two-byte length in front. The 30 bytes are the 18-byte header
// and six such lengths; the texts add 1 + 11 + 6 + 4 + 19 + 1 = 42.
TEST(LoginFrame, InitRequestBytesWrittenByHand) {
  // An account with Arabic-Indic digits: two UTF-8 bytes each.
  const std::vector<uint8_t> want = {
      0x48, 0, 0, 0,                                         // length 72 = 30 + 42 bytes of text
      2, 0, 0, 0,                                            // type 2
      0, 0, 0, 0, 0, 0, 0, 0,                                // sid
      0x6A, 0,                                               // message 106
      1, 0, '2',                                             // entry
      11, 0, 'a', 'b', 0xD9, 0xA1, 0xD9, 0xA2, 0xD9, 0xA3, '4', '5', '6',
      6, 0, 'p', 'w', '1', '2', '3', '4',
      4, 0, '9', '0', '0', '0',                              // channel
      19, 0, '2', '0', '2', '6', '-', '0', '3', '-', '0', '4', ' ', '1', '0', ':', '0', '0', ':', '0', '0',
      1, 0, '1',                                             // flag
  };
  EXPECT_EQ(UILogin::InitFrame("2", "ab\u0661\u0662\u0663456", "pw1234", "2026-03-04 10:00:00"), want);
}

TEST_F(LoginScreen, SentFrameCarriesWhatWasTyped) {
  L().clientToggle_l->SetIsOn(true);
  Type(L().userName_l.Get(), "player1");
  Type(L().password_l.Get(), "abc123");
  Press(L().LoginBtn.Get());
  ASSERT_EQ(sent.size(), 1u);
  // The frame carries the send time, so the expected one is built from the fixture's clock and not
  // from the real one.
  const std::string stime = now.ToString();
  EXPECT_EQ(sent[0], UILogin::InitFrame("2", "player1", "abc123", stime));
}

TEST_F(LoginScreen, RefusedSendsShowWhy) {
  struct Case {
    UILogin::SendResult result;
    const char* dialog;
  };
  const Case cases[] = {{UILogin::SendResult::Insecure, "连接未加密，无法发送密码。请在设置文件中开启加密连接。"},
                        {UILogin::SendResult::NotConnected, "网络不稳定"}};
  for (const Case& c : cases) {
    // The fixture's sender answers with this result, so both refusals can be tried without a
    // connection.
    sendResult = c.result;
    L().dialogs.clear();
    // Reset so that the zero at the end of the case speaks for this press alone.
    L().framesSent = 0;
    L().clientToggle_l->SetIsOn(true);
    Type(L().userName_l.Get(), "player1");
    Type(L().password_l.Get(), "abc123");
    Press(L().LoginBtn.Get());
    ASSERT_EQ(L().dialogs.size(), 1u);
    EXPECT_EQ(L().dialogs[0], c.dialog);
    EXPECT_EQ(L().framesSent, 0);
  }
}

// Follows the card through one run: opening, the turn to the register face with a bounce, the turn
// back without one, and a bounce on login. Each part starts from where the last one left the card,
// so their order matters.
TEST_F(LoginScreen, CardFacesAndMotions) {
  Press(L().StartBtn.Get());
  Frames(30);
  EXPECT_EQ(L().BlackBG->GetTransform().localScale().x, 1);
  EXPECT_FLOAT_EQ(L().LoginPanel->GetTransform().localScale().x, 1);
  EXPECT_TRUE(L().LoginPanel_l->ActiveSelf());
  EXPECT_FALSE(L().LoginPanel_r->ActiveSelf());

  Press(L().RegiterBtn.Get());
  EXPECT_FALSE(L().LoginPanel_l->ActiveSelf()) << "faces switch at the start of the turn";
  EXPECT_TRUE(L().LoginPanel_r->ActiveSelf());
  Frames(10);
  // Half a unit above the resting height of 204 is more than rounding could give, so the card must
  // really be moving up.
  EXPECT_GT(CardY(), 204.5f) << "the y bounce goes up first";
  Frames(40);
  EXPECT_NEAR(CardY(), 204, 0.01);
  // A half turn may be read back as 180 or -180, hence the absolute value.
  EXPECT_NEAR(std::abs(L().LoginPanel->GetTransform().localEulerAngles().y), 180, 0.5);

  // The registration came back: the card turns without the bounce.
  ZVK::EventManager::Instance().NotifyEvent(EventDefine::LoginRegister, {});
  // Checked before any frame runs, so the faces must switch as the event is handled.
  EXPECT_TRUE(L().LoginPanel_l->ActiveSelf());
  float highest = 0;
  // Looks after every single frame and keeps the highest point, since a short bounce could fall
  // between two wider samples.
  for (int i = 0; i < 40; ++i) {
    Frames(1);
    highest = std::max(highest, CardY());
  }
  EXPECT_NEAR(highest, 204, 0.01) << "no bounce after event 150000";
  // A full turn may read as 0 or just under 360. `remainder` brings both near zero; 359.9, for
  // example, becomes -0.1.
  EXPECT_NEAR(std::remainder(L().LoginPanel->GetTransform().localEulerAngles().y, 360.0f), 0, 0.5);

  // A login send bounces even though the login face is up already.
  L().clientToggle_l->SetIsOn(true);
  Type(L().userName_l.Get(), "player1");
  Type(L().password_l.Get(), "abc123");
  Press(L().LoginBtn.Get());
  Frames(10);
  EXPECT_GT(CardY(), 204.5f);
}

TEST_F(LoginScreen, BackgroundScaleByAspect) {
  struct Case {
    int w, h;
    bool horizontal;
    float scale;
    const char* sprite;
  };
  // The scale follows long side over short side: 2340/1080 is about 2.17 and 2160/1080 is 2, both
  // giving 1.3, while 1920/1080 is about 1.78 and gives 1.1. The orientation chooses the picture.
  const Case cases[] = {{2340, 1080, true, 1.3f, "UI/Texture/Loading/loading_h.png"},
                        {1920, 1080, true, 1.1f, "UI/Texture/Loading/loading_h.png"},
                        {1080, 2160, false, 1.3f, "UI/Texture/Loading/loading_v.png"},
                        {1080, 1920, false, 1.1f, "UI/Texture/Loading/loading_v.png"}};
  for (const Case& c : cases) {
    engine::Screen::SetSize(c.w, c.h);
    UserData::isHorizontal = c.horizontal;
    L().LoadBG(c.horizontal);
    EXPECT_FLOAT_EQ(L().BG->GetTransform().localScale().x, c.scale) << c.w << "x" << c.h;
    EXPECT_EQ(L().BG->sprite, c.sprite);
  }
  // Orientation and screen size are shared by the whole test program. The checks above are
  // EXPECTs, which do not leave the function, so this is reached even when one fails.
  UserData::isHorizontal = true;
  engine::Screen::ResetForTests();
}

TEST_F(LoginScreen, RotationEventWithOneArgumentOnly) {
  engine::Screen::SetSize(1080, 1920);
  UserData::isHorizontal = false;
  // One argument, false, turns the background to the upright picture.
  ZVK::EventManager::Instance().Notify(EventDefine::ScreenRotate, false);
  EXPECT_EQ(L().BG->sprite, "UI/Texture/Loading/loading_v.png");
  // Both values ask for the horizontal picture, so if the event were obeyed the sprite would
  // change and the check below would fail.
  ZVK::EventManager::Instance().NotifyEvent(EventDefine::ScreenRotate, {std::any(true), std::any(true)});
  EXPECT_EQ(L().BG->sprite, "UI/Texture/Loading/loading_v.png") << "two arguments are ignored";
  UserData::isHorizontal = true;
  engine::Screen::ResetForTests();
}

}  // namespace
