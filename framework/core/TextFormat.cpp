/*
 * Builds number texts by letting snprintf round to scientific form, then taking the digits and
 * exponent apart and laying them out again as plain or scientific text.
 */
#include "framework/core/TextFormat.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace ZVK {

std::string FormatGeneral(double v, int precision) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  if (precision < 1) precision = 1;
  if (precision > 17) precision = 17;
  // Negative zero compares equal to zero, so it also loses its sign here.
  if (v == 0) return "0";

  // Significant digits and the decimal exponent, rounded once.
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*e", precision - 1, v);
  std::string s(buf);
  const auto e = s.find('e');
  const int exp = std::atoi(s.c_str() + e + 1);
  std::string mant = s.substr(0, e);
  const bool neg = mant[0] == '-';
  if (neg) mant.erase(0, 1);
  std::string digits;
  for (char c : mant)
    if (c != '.') digits += c;
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  std::string out = neg ? "-" : "";
  // The exponent is read after rounding: 9999999.6 at precision 7 becomes 1.000000e+07 and so
  // takes the scientific branch. In the plain branch, 0.00012 has digits 12 and exponent -4,
  // giving three zeros after the point; 1500 has digits 15 and exponent 3, so two zeros are
  // appended.
  if (exp >= -4 && exp < precision) {
    if (exp < 0) {
      out += "0.";
      out.append(static_cast<std::size_t>(-exp - 1), '0');
      out += digits;
    } else if (static_cast<int>(digits.size()) <= exp + 1) {
      out += digits;
      out.append(static_cast<std::size_t>(exp + 1 - static_cast<int>(digits.size())), '0');
    } else {
      out += digits.substr(0, static_cast<std::size_t>(exp + 1));
      out += '.';
      out += digits.substr(static_cast<std::size_t>(exp + 1));
    }
    return out;
  }
  out += digits[0];
  if (digits.size() > 1) {
    out += '.';
    out += digits.substr(1);
  }
  char ebuf[16];
  std::snprintf(ebuf, sizeof ebuf, "E%c%02d", exp < 0 ? '-' : '+', std::abs(exp));
  return out + ebuf;
}

std::string FormatFloat(float v) { return FormatGeneral(v, 7); }
std::string FormatDouble(double v) { return FormatGeneral(v, 15); }

}  // namespace ZVK
