#pragma once
// The account and password rules of the login and register faces, apart
// from the screen so they can be checked case by case. Lengths count code
// points; a digit is any Unicode decimal digit (full-width and Arabic-Indic
// digits included), a letter only A-Z and a-z. Text that is not UTF-8 fails.
#include <string_view>

namespace account {

// 6 to 18 of: ASCII letters, decimal digits, "{", "," and "}".
bool AccountOk(std::string_view account);
// 6 to 15 of: ASCII letters, decimal digits and "{,}!@#$%^&*."; the register
// rule also wants a digit and a letter or symbol.
bool PasswordOk(std::string_view password, bool registering);

}  // namespace account
