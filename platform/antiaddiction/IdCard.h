#pragma once
// Resident identity numbers (GB 11643): the 18-character form with its
// ISO 7064 MOD 11-2 check character, the older 15-character form, and what
// can be read from them. Dates are real calendar dates; "today" is the
// engine's wall clock.
#include <optional>
#include <string>

#include "framework/core/DateTime.h"

class IdCard {
 public:
  // Either form, born on or before today; an 18-character number also at
  // most 100 years of age.
  static bool Check(const std::string& number);
  static bool Check18(const std::string& number);
  static bool Check15(const std::string& number);
  // Whole years of age today, from the full birth date; 0 when the number
  // gives no birth year. A 15-character number is born in the 1900s.
  static int Age(const std::string& number);
  // The birth date text (yy-MM-dd or yyyy-MM-dd; "1900-01-01" for other lengths).
  static std::string Birthday(const std::string& number);
  // "男" or "女" from the sequence digits; empty when they are not digits.
  static std::string Sex(const std::string& number);
  // The birth date of a number of 15 or 18 characters, when it is a real date.
  static std::optional<ZVK::DateTime> BirthDate(const std::string& number);
};
