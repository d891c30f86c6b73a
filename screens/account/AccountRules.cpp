/*
 * Each check decodes the text once, walks its code points against the field's own symbol set and
 * stops at the first character outside it; nothing is kept between calls.
 */
#include "screens/account/AccountRules.h"

#include <unicode/uchar.h>

#include <string_view>

#include "framework/utils/Utf8.h"

namespace account {
namespace {

bool AsciiLetter(char32_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool Digit(char32_t c) { return u_charType(static_cast<UChar32>(c)) == U_DECIMAL_DIGIT_NUMBER; }
bool In(char32_t c, std::u32string_view set) { return set.find(c) != std::u32string_view::npos; }

constexpr std::u32string_view kAccountSymbols = U"{,}";
constexpr std::u32string_view kPasswordSymbols = U"{,}!@#$%^&*.";

}  // namespace

bool AccountOk(std::string_view account) {
  const auto chars = ZVK::Utf8::Decode(std::string(account));
  if (!chars || chars->size() < 6 || chars->size() > 18) return false;
  for (char32_t c : *chars)
    if (!AsciiLetter(c) && !Digit(c) && !In(c, kAccountSymbols)) return false;
  return true;
}

bool PasswordOk(std::string_view password, bool registering) {
  const auto chars = ZVK::Utf8::Decode(std::string(password));
  // The size is taken after decoding, so six full-width digits count as 6 here although they fill
  // 18 bytes.
  if (!chars || chars->size() < 6 || chars->size() > 15) return false;
  bool digit = false, other = false;
  for (char32_t c : *chars) {
    if (Digit(c)) {
      digit = true;
    } else if (AsciiLetter(c) || In(c, kPasswordSymbols)) {
      other = true;
    } else {
      return false;
    }
  }
  // Login skips the mix rule: "123456" passes there but fails when registering, while "12345{"
  // passes both because a symbol sets `other` just as a letter does.
  return !registering || (digit && other);
}

}  // namespace account
