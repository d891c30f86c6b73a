/*
 * Checks resident identity numbers of 18 or 15 characters and reads birth date, age and sex from
 * them. Check is the full test: it picks Check18 or Check15 by length and then rejects birth dates
 * after today. Age, Birthday and Sex do not validate the number, so a result from them does not
 * mean that it passed.
 */
#include "platform/antiaddiction/IdCard.h"

#include <charconv>
#include <string_view>

using ZVK::DateTime;

namespace {

// The first-level region codes the gate accepts, separated by "x".
constexpr const char* kRegionCodes =
    "11x22x35x44x53x12x23x36x45x54x13x31x37x46x61x14x32x41x50x62x15x33x42x51x63x21x34x43x52x64x65x71x81x82x91";

bool AllDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// A whole number of decimal digits, first not 0.
bool LeadingNonZeroDigits(std::string_view s) { return AllDigits(s) && s.front() != '0'; }

// The digit test comes first because from_chars would accept a leading minus. Leading zeros are
// fine, "05" gives 5, and a value too big for int gives nothing.
std::optional<int> ParseInt(std::string_view s) {
  if (!AllDigits(s)) return std::nullopt;
  int v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

bool RegionKnown(std::string_view number) {
  if (number.size() < 2) return false;
  const std::string_view codes = kRegionCodes;
  // Each entry is two digits and a separator, hence the step of 3; a plain search could match
  // across entries.
  for (std::size_t i = 0; i + 1 < codes.size(); i += 3)
    if (codes.substr(i, 2) == number.substr(0, 2)) return true;
  return false;
}

// The ISO 7064 MOD 11-2 check character of the first 17 digits.
char CheckCharacter(std::string_view first17) {
  static const int weights[17] = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
  static const char codes[11] = {'1', '0', 'x', '9', '8', '7', '6', '5', '4', '3', '2'};
  int sum = 0;
  // Needs 17 digits, which Check18 has made sure of. For a 1 followed by sixteen zeros the sum is
  // 7, and codes[7] is '5'.
  for (int i = 0; i < 17; ++i) sum += (first17[i] - '0') * weights[i];
  return codes[sum % 11];
}

// Whole years from the birth date to today; a birthday not reached yet this
// year does not count.
int AgeOn(int birthYear, int birthMonth, int birthDay, DateTime today) {
  int age = today.Year() - birthYear;
  // Someone born on 2008-05-20 is 17 on 2026-05-19 and 18 a day later.
  if (today.Month() < birthMonth || (today.Month() == birthMonth && today.Day() < birthDay)) --age;
  return age;
}

}  // namespace

std::optional<DateTime> IdCard::BirthDate(const std::string& number) {
  std::optional<int> y, m, d;
  if (number.size() == 18) {
    y = ParseInt(std::string_view(number).substr(6, 4));
    m = ParseInt(std::string_view(number).substr(10, 2));
    d = ParseInt(std::string_view(number).substr(12, 2));
  } else if (number.size() == 15) {
    // The short form has a two-digit year, read as 19xx: "850203" is 1985-02-03. Any other length
    // leaves all three parts empty and returns nothing.
    y = ParseInt(std::string_view(number).substr(6, 2));
    if (y) *y += 1900;
    m = ParseInt(std::string_view(number).substr(8, 2));
    d = ParseInt(std::string_view(number).substr(10, 2));
  }
  if (!y || !m || !d) return std::nullopt;
  return DateTime::FromDate(*y, *m, *d);
}

int IdCard::Age(const std::string& number) {
  // Result calls this before the number is checked, so any text may arrive. The year needs
  // characters 6 to 9, and substr would throw on fewer than six.
  if (number.size() < 10) return 0;
  const DateTime today = DateTime::Now();
  if (const std::optional<DateTime> birth = BirthDate(number))
    return AgeOn(birth->Year(), birth->Month(), birth->Day(), today);
  // No full date: from the year alone, counted as if the birthday were still
  // to come, so the answer never makes anyone older than they are.
  const std::optional<int> year = number.size() == 15 ? ParseInt(std::string_view(number).substr(6, 2))
                                                      : ParseInt(std::string_view(number).substr(6, 4));
  if (!year) return 0;
  // A year of 2000 read in 2025 gives 24.
  return today.Year() - (number.size() == 15 ? 1900 + *year : *year) - 1;
}

bool IdCard::Check18(const std::string& number) {
  if (number.size() != 18) return false;
  const std::string_view n = number;
  if (!LeadingNonZeroDigits(n.substr(0, 17))) return false;
  const char last = n[17];
  if (!((last >= '0' && last <= '9') || last == 'x' || last == 'X')) return false;
  if (!RegionKnown(n)) return false;
  if (!BirthDate(number)) return false;
  const char expected = CheckCharacter(n.substr(0, 17));
  // CheckCharacter answers with a small x, so a typed capital is folded before comparing.
  const char got = last == 'X' ? 'x' : last;
  return expected == got;
}

// The 15-digit form has no check character, so only digits, region and date can be tested.
bool IdCard::Check15(const std::string& number) {
  if (number.size() != 15) return false;
  if (!LeadingNonZeroDigits(number)) return false;
  if (!RegionKnown(number)) return false;
  return BirthDate(number).has_value();
}

bool IdCard::Check(const std::string& number) {
  bool formOk = false;
  // A birth date in the future gives an age of 0 or less and passes this limit, which is why the
  // date itself is compared below.
  if (number.size() == 18)
    formOk = Check18(number) && Age(number) <= 100;
  else if (number.size() == 15)
    formOk = Check15(number);
  if (!formOk) return false;
  // Nobody is born after today.
  const std::optional<DateTime> birth = BirthDate(number);
  return birth && birth->Date() <= DateTime::Now().Date();
}

std::string IdCard::Birthday(const std::string& number) {
  // The short form keeps its two-digit year, "85-02-03" against "1985-02-03" for 18 characters.
  if (number.size() == 15) return number.substr(6, 2) + "-" + number.substr(8, 2) + "-" + number.substr(10, 2);
  if (number.size() == 18) return number.substr(6, 4) + "-" + number.substr(10, 2) + "-" + number.substr(12, 2);
  return "1900-01-01";
}

std::string IdCard::Sex(const std::string& number) {
  std::optional<int> v;
  if (number.size() == 15)
    v = ParseInt(std::string_view(number).substr(12, 3));
  else if (number.size() == 18)
    v = ParseInt(std::string_view(number).substr(14, 3));
  if (!v) return "";
  // The three-digit sequence number is odd for a man and even for a woman; in the long form it
  // ends just before the check character.
  return *v % 2 == 1 ? "男" : "女";
}
