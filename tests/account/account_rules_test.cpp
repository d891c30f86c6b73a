// The account and password rules, case by case: lengths in code points, ASCII
// letters only, any Unicode decimal digit, the allowed symbols, and the
// register rule's digit-and-letter test.
#include <gtest/gtest.h>

#include <string>

#include "screens/account/AccountRules.h"

namespace {

// One text with three expected answers: as an account name, as a password at login, and as a
// password when registering, where the rule is stricter.
struct Case {
  const char* name;
  std::string text;
  bool account, login, registering;
};

TEST(AccountRules, TableOfCases) {
  // The rows sit on both sides of each limit: 18 characters pass as an account and 19 do not, 15
  // pass as a password and 16 do not. Six full-width digits take 18 bytes in UTF-8 yet must pass
  // as a login password, which shows that code points are counted. The broken text is six bytes
  // long, so its refusal cannot come from being too short.
  const Case cases[] = {
      {"five letters", "abcde", false, false, false},
      {"six letters", "abcdef", true, true, false},
      {"six digits", "123456", true, true, false},
      {"letters and digits", "abc123", true, true, true},
      {"digits and a symbol", "12345!", false, true, true},
      {"eighteen characters", "abcdefghi123456789", true, false, false},
      {"nineteen characters", "abcdefghi1234567890", false, false, false},
      {"fifteen characters", "abcdefghij12345", true, true, true},
      {"sixteen characters", "abcdefghij123456", true, false, false},
      {"braces and comma in an account", "ab{c,d}e", true, true, false},
      {"Arabic-Indic digits", "ab\u0661\u0662\u0663\u0664", true, true, true},
      {"full-width digits", "\uff11\uff12\uff13\uff14\uff15\uff16", true, true, false},
      {"full-width digits and a letter", "\uff11\uff12\uff13\uff14\uff15x", true, true, true},
      {"a Chinese character", "abc12\u73a9", false, false, false},
      {"a full-width letter", "abc12\uff41", false, false, false},
      {"a space", "abc 123", false, false, false},
      {"an underscore", "abc_123", false, false, false},
      {"every password symbol", "1{,}!@#$%^&*.", false, true, true},
      {"a symbol outside the list", "abc123?", false, false, false},
      {"Roman numeral is no decimal digit", "abc12\u2167", false, false, false},
      {"broken UTF-8", std::string("abc12\xff", 6), false, false, false},
      {"empty", "", false, false, false},
  };
  // EXPECT with the case name lets one run report every failing row.
  for (const Case& c : cases) {
    EXPECT_EQ(account::AccountOk(c.text), c.account) << c.name;
    EXPECT_EQ(account::PasswordOk(c.text, false), c.login) << c.name;
    EXPECT_EQ(account::PasswordOk(c.text, true), c.registering) << c.name;
  }
}

}  // namespace
