// The social screens' rules apart from their widgets: the rename rule and its
// charge, the chat's conversation filter, keys, time text and cap, the gift
// and unread records in exact decimal (old keys still read), and markup
// escaping of outside text.
#include <cstdlib>
#include <ctime>

#include "engine/core/WallClock.h"
#include "engine/render/Text.h"
#include "net/protocol/AccountMessages.h"
#include "screens/social/SocialRecords.h"
#include "screens/social/account/RenameRequest.h"
#include "screens/social/account/RenameRule.h"
#include "screens/social/chat/ChatText.h"
#include "tests/screens/SocialFixture.h"

namespace {

using socialtest::Line;

// The tests that need the store, the connection or the loaded tables run on this fixture, which
// takes them from socialtest::Social; the pure text rules below are plain TESTs.
class Rules : public socialtest::Social {};

TEST(RenameStrip, DropsWhatARoleNameMayNotHold) {
  // Some literals are split after a hex escape because the next letter is itself a hex digit:
  // "\x80" followed by c in one literal would be read as one longer escape. The row with NUL
  // passes its length, 3 + 1 + 3 + 1 = 8 bytes, since a plain C string would end at the NUL.
  struct Case {
    const char* name;
    std::string in, out;
  } cases[] = {
      {"six Chinese and an emoji", "小麦田里的人\xF0\x9F\x98\x80", "小麦田里的人"},
      {"private use", "ab\xEE\x80\x80" "c", "abc"},
      {"unassigned", "a\xCD\xB8" "b", "ab"},  // U+0378
      {"dingbats from U+2702 to U+27B0", "a\xE2\x9C\x82\xE2\x9E\xB0" "b\xE2\x9E\xB1", "ab\xE2\x9E\xB1"},
      {"plain text stays", "阿福 A1", "阿福 A1"},
      {"control characters: a newline, NUL", std::string("阿\n福\0", 8) + "田", "阿福田"},
      {"format characters: a right-to-left override, a zero-width space", "阿\xE2\x80\xAE福\xE2\x80\x8B田", "阿福田"},
      {"malformed bytes are repaired, not passed", "a\xC3", "a\xEF\xBF\xBD"},
  };
  for (const Case& c : cases) EXPECT_EQ(RenameRule::Strip(c.in), c.out) << c.name;
}

TEST_F(Rules, RenameTipsComeInTheirOrder) {
  // Any path asked for yields the same one-word list, so the banned-word row does not hang on the
  // shipped list.
  auto words = CSVManager::loadTextResource.Install(
      [](const std::string&) -> std::optional<std::string> { return std::string("坏蛋"); });
  // Has to follow the replacement of the loader, so that the list holds the word the last row
  // uses.
  CSVManager::Instance().DoInitSensititeWord();
  // Each row breaks one rule or several, and the tip shows which is tested first: diamonds, then
  // length, then space, then banned word. "一二三 五六七" counts 3 + 1 + 3 = 7 characters, so it gets
  // 1023 and not 1024. A tip of 0 means the name passes, and exactly 20 diamonds are enough.
  struct Case {
    const char* name;
    std::string text;
    int diamonds;
    int tip;
  } cases[] = {
      {"too few diamonds, even for an empty name", "", 19, 1002},
      {"one character", "麦", 20, 1022},
      {"two characters pass", "麦田", 20, 0},
      {"six characters pass", "一二三四五六", 20, 0},
      {"seven characters", "一二三四五六七", 20, 1023},
      {"seven with a space: length first", "一二三 五六七", 20, 1023},
      {"a space", "阿 福", 20, 1024},
      {"a banned word", "我是坏蛋", 20, 1025},
  };
  for (const Case& c : cases) EXPECT_EQ(RenameRule::Check(c.text, c.diamonds, 20), c.tip) << c.name;
  // The rows above pass the price as a literal; this ties that 20 to the value the game reads.
  EXPECT_EQ(RenameRule::Cost(), 20) << "economy row 6";
}

TEST_F(Rules, TheRenameIsChargedOnlyWhenTheServerSaysYesAndPendsUntilItAnswersOrTheLineDrops) {
  ConnectPeer();
  // A request left pending by an earlier test would make the first Send here return false.
  Singleton<RenameRequest>::EmptyInstance();
  std::int64_t nowMs = 1700000000000LL;
  engine::WallClock::SetSource([&nowMs] { return nowMs; });
  store->SetValue(UserData::kDiam, 50, false);
  RenameRequest& r = RenameRequest::Instance();
  enum class Act { Send, Answer, Wait, Drop };
  // The steps share one request and one purse, so their order matters: each starts from what the
  // last one left. The answer field is read for Answer steps, and sentExpected for Send steps.
  struct Step {
    const char* name;
    Act act;
    int32_t answer;
    bool sentExpected;
    bool pendingAfter;
    int diamondsAfter;
  } steps[] = {
      {"the request leaves, nothing taken yet", Act::Send, 0, true, true, 50},
      {"a second one waits for the first", Act::Send, 0, false, true, 50},
      {"still pending a minute later", Act::Wait, 0, false, true, 50},
      {"and a second one still waits", Act::Send, 0, false, true, 50},
      {"refused: nothing taken", Act::Answer, 2, false, false, 50},
      {"sent again", Act::Send, 0, true, true, 50},
      {"success takes the cost", Act::Answer, LoginResult::Success, false, false, 30},
      {"a stray answer takes nothing", Act::Answer, LoginResult::Success, false, false, 30},
      {"sent once more", Act::Send, 0, true, true, 30},
      {"the connection drops: no answer will come", Act::Drop, 0, false, false, 30},
  };
  int sent = 0;
  for (const Step& s : steps) {
    switch (s.act) {
      case Act::Send: {
        const bool went = r.Send("麦田", 20);
        EXPECT_EQ(went, s.sentExpected) << s.name;
        // Adds one for a request that was accepted while the line was up; a held-back one adds
        // nothing.
        sent += went && net->IsConnected();
        break;
      }
      case Act::Answer: r.OnAnswer(s.answer); break;
      // One minute in milliseconds: time alone must not end the wait for an answer.
      case Act::Wait: nowMs += 60000; break;
      case Act::Drop:
        // Three requests were accepted by now, so exactly three messages must have gone up; the
        // two that were held back left no trace.
        EXPECT_EQ(Only(Uploads(), ProtoCodeDef::MsgChangeNameReq).size(), static_cast<std::size_t>(sent));
        net->Drop("test");
        break;
    }
    EXPECT_EQ(r.Pending(), s.pendingAfter) << s.name;
    EXPECT_EQ(UserData::Diam(), s.diamondsAfter) << s.name;
  }
  // The clock's source holds a reference to the local nowMs, so it must be gone before this
  // function returns.
  engine::WallClock::Reset();
}

TEST(ChatRules, ALineBelongsToTheConversationWithThePartner) {
  const int64_t me = 7, partner = 9, other = 11;
  struct Case {
    const char* name;
    int64_t from, to;
    bool shown;
  } cases[] = {
      {"mine to the partner", me, partner, true},
      {"the partner's to me", partner, me, true},
      {"the partner's to a third player", partner, other, false},
      {"a third player's to me", other, me, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ChatText::BelongsTo(Line(c.from, c.to, 5, "x"), partner, me), c.shown) << c.name;
  // The key is built from the sender and the stamp, not the receiver. The sender id is too large
  // for 32 bits, so a narrowed id would show here.
  EXPECT_EQ(ChatText::Key(Line(9000000000123LL, me, 1700000000, "x")), "9000000000123_1700000000");
}

TEST(ChatRules, TimeTextIsLocalMonthDayHourMinuteWithoutLeadingZeros) {
  const char* old = std::getenv("TZ");
  // Copied because setenv may invalidate what getenv returned; afterwards the old pointer is just
  // tested for null.
  const std::string saved = old ? old : "";
  ::setenv("TZ", "UTC", 1);
  ::tzset();
  // Stamps written out at chosen UTC times.
  EXPECT_EQ(ChatText::TimeText(1702868700, 0), "12/18 3:5");   // 2023-12-18 03:05:00
  EXPECT_EQ(ChatText::TimeText(1709284020, 0), "3/1 9:7");     // 2024-03-01 09:07:00
  // A stamp of 0 falls back to the second argument, the current time.
  EXPECT_EQ(ChatText::TimeText(0, 1735689540), "12/31 23:59"); // now: 2024-12-31 23:59:00
  // An unset TZ is put back as unset, since an empty value would mean something else to the C
  // library.
  if (old)
    ::setenv("TZ", saved.c_str(), 1);
  else
    ::unsetenv("TZ");
  ::tzset();
}

TEST(ChatRules, ALineIsCappedAtAHundredCharacters) {
  std::string chinese;
  for (int i = 0; i < 120; ++i) chinese += "麦";
  const std::string capped = ChatText::Cap(chinese);
  EXPECT_EQ(ChatText::CharCount(capped), 100u);
  // The character is three bytes long in UTF-8, so 360 bytes go in and 100 * 3 remain.
  EXPECT_EQ(capped.size(), 300u) << "cut at a character, not inside one";
  EXPECT_EQ(ChatText::Cap("short"), "short");
  EXPECT_EQ(ChatText::Shown("$power$"), "我来给你送体力啦!");
}

TEST_F(Rules, GiftKeysAreExactAndOldKeysStillCount) {
  const int64_t big = 9007199254740993LL;  // 2^53 + 1: a double cannot hold it
  EXPECT_EQ(SocialRecords::GiftKey(big, 1700000000), "pw_9007199254740993_1700000000");
  // Two gifts whose sums collide under the old key stay apart under the new one.
  EXPECT_EQ(SocialRecords::LegacyGiftKey(100, 1700000000), SocialRecords::LegacyGiftKey(101, 1699999999));
  // Under the old key both pairs add up to 1700000100, so claiming the first would have claimed
  // the second too.
  SocialRecords::NoteGift(100, 1700000000);
  SocialRecords::ClaimGift(100, 1700000000);
  EXPECT_TRUE(SocialRecords::GiftClaimed(100, 1700000000));
  EXPECT_FALSE(SocialRecords::GiftClaimed(101, 1699999999));
  // A gift claimed under the old key stays claimed.
  store->SetDetailJson(SocialRecords::LegacyGiftKey(55, 1600000000), "1", false);
  // No record exists under the new key here; the old one alone must answer.
  EXPECT_TRUE(SocialRecords::GiftClaimed(55, 1600000000));
  SocialRecords::NoteGift(55, 1600000000);
  EXPECT_FALSE(store->DetailData.contains(SocialRecords::GiftKey(55, 1600000000))) << "no second record";

  EXPECT_EQ(SocialRecords::UnreadKey(big), "nr_9007199254740993");
  SocialRecords::MarkUnread(big);
  EXPECT_FALSE(SocialRecords::IsRead(big));
  // As a double, 2^53 + 1 rounds to 2^53, which is this neighbour's id, so both would share a
  // record. It also shows that a friend without a record counts as read.
  EXPECT_TRUE(SocialRecords::IsRead(big - 1)) << "a neighbour id is another friend";
  SocialRecords::MarkRead(big);
  EXPECT_TRUE(SocialRecords::IsRead(big));
  store->SetDetailJson("nr_42", "0", false);  // written by an earlier build
  EXPECT_FALSE(SocialRecords::IsRead(42));
}

TEST(Markup, OutsideTextShowsAsTypedInARichTextWidget) {
  struct Case {
    const char* name;
    std::string text;
  } cases[] = {
      {"a size tag", "<size=999>大</size>"},
      {"a colour tag", "<color=#FF0000>红</color>名"},
      {"a closer of the escape itself", "a</noparse><color=red>b"},
      {"a lone bracket", "1 < 2"},
  };
  for (const Case& c : cases) {
    // A tag that got through would either vanish from the joined text or change a run's colour, so
    // the loop checks both.
    const auto runs = engine::ParseRichText(engine::EscapeRichText(c.text), engine::Color::white());
    std::string shown;
    for (const auto& r : runs) {
      shown += r.text;
      EXPECT_EQ(r.color, engine::Color::white()) << c.name;
    }
    EXPECT_EQ(shown, c.text) << c.name;
  }
  // Our own markup still works around it.
  const auto runs = engine::ParseRichText("<color=#2FC35D>" + engine::EscapeRichText("<b>x") + "</color>", engine::Color::white());
  // The outer colour tag is consumed and the escaped part stays in a single run, its bracketed b
  // kept as text.
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].text, "<b>x");
}

}  // namespace
