#include "framework/utils/NumberText.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <type_traits>

namespace ZVK::NumberText {
namespace {

bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Splits off one leading sign; false when the text is only a sign or empty.
bool TakeSign(std::string_view& text, bool& negative) {
  negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  return !text.empty();
}

// Magnitude of an unsigned digit run; nullopt on a non-digit or past 64 bits.
std::optional<std::uint64_t> Magnitude(std::string_view digits) {
  if (digits.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : digits) {
    if (!IsDigit(c)) return std::nullopt;
    const std::uint64_t d = static_cast<std::uint64_t>(c - '0');
    if (value > (std::numeric_limits<std::uint64_t>::max() - d) / 10) return std::nullopt;
    value = value * 10 + d;
  }
  return value;
}

template <class Float>
std::optional<Float> ParseFloating(std::string_view text) {
  text = Trim(text);
  bool negative = false;
  if (!TakeSign(text, negative)) return std::nullopt;
  // Digits or a dot must lead: no "inf", "nan", nor a second sign.
  if (!IsDigit(text.front()) && text.front() != '.') return std::nullopt;
  if (text.front() == '.' && (text.size() < 2 || !IsDigit(text[1]))) return std::nullopt;
  Float value{};
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value, std::chars_format::general);
  if (ec != std::errc() || ptr != end) return std::nullopt;
  if (!std::isfinite(value)) return std::nullopt;
  return negative ? -value : value;
}

}  // namespace

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

std::optional<std::int64_t> ParseInt64(std::string_view text) {
  text = Trim(text);
  bool negative = false;
  if (!TakeSign(text, negative)) return std::nullopt;
  auto magnitude = Magnitude(text);
  if (!magnitude) return std::nullopt;
  constexpr std::uint64_t kMaxPositive = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
  if (negative) {
    if (*magnitude > kMaxPositive + 1) return std::nullopt;
    if (*magnitude == kMaxPositive + 1) return std::numeric_limits<std::int64_t>::min();
    return -static_cast<std::int64_t>(*magnitude);
  }
  if (*magnitude > kMaxPositive) return std::nullopt;
  return static_cast<std::int64_t>(*magnitude);
}

std::optional<std::uint64_t> ParseUInt64(std::string_view text) {
  text = Trim(text);
  bool negative = false;
  if (!TakeSign(text, negative)) return std::nullopt;
  auto magnitude = Magnitude(text);
  if (!magnitude) return std::nullopt;
  if (negative && *magnitude != 0) return std::nullopt;  // "-0" is still zero
  return *magnitude;
}

template <class Int>
std::optional<Int> ParseInteger(std::string_view text) {
  if constexpr (std::is_signed_v<Int>) {
    auto value = ParseInt64(text);
    if (!value || *value < std::numeric_limits<Int>::min() || *value > std::numeric_limits<Int>::max())
      return std::nullopt;
    return static_cast<Int>(*value);
  } else {
    auto value = ParseUInt64(text);
    if (!value || *value > std::numeric_limits<Int>::max()) return std::nullopt;
    return static_cast<Int>(*value);
  }
}

template std::optional<std::int8_t> ParseInteger<std::int8_t>(std::string_view);
template std::optional<std::int16_t> ParseInteger<std::int16_t>(std::string_view);
template std::optional<std::int32_t> ParseInteger<std::int32_t>(std::string_view);
template std::optional<std::int64_t> ParseInteger<std::int64_t>(std::string_view);
template std::optional<std::uint8_t> ParseInteger<std::uint8_t>(std::string_view);
template std::optional<std::uint16_t> ParseInteger<std::uint16_t>(std::string_view);
template std::optional<std::uint32_t> ParseInteger<std::uint32_t>(std::string_view);
template std::optional<std::uint64_t> ParseInteger<std::uint64_t>(std::string_view);

std::optional<double> ParseDouble(std::string_view text) { return ParseFloating<double>(text); }
std::optional<float> ParseFloat(std::string_view text) { return ParseFloating<float>(text); }

std::optional<std::int32_t> ParseHundredths(std::string_view text) {
  text = Trim(text);
  bool negative = false;
  if (!TakeSign(text, negative)) return std::nullopt;

  // Mantissa digits (integer and fraction run together) and a decimal exponent.
  std::string digits;
  std::int64_t exponent = 2;  // times 100
  std::size_t i = 0;
  bool anyDigit = false;
  while (i < text.size() && IsDigit(text[i])) digits += text[i++], anyDigit = true;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && IsDigit(text[i])) digits += text[i++], --exponent, anyDigit = true;
  }
  if (!anyDigit) return std::nullopt;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    bool expNegative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) expNegative = text[i++] == '-';
    if (i >= text.size()) return std::nullopt;
    std::int64_t e = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
      if (e < 100000) e = e * 10 + (text[i] - '0');  // saturates far past any int
    }
    exponent += expNegative ? -e : e;
  }
  if (i != text.size()) return std::nullopt;

  const auto firstNonZero = digits.find_first_not_of('0');
  if (firstNonZero == std::string::npos) return 0;
  digits.erase(0, firstNonZero);
  if (exponent < 0) {
    // Truncation toward zero drops the digits below the units place.
    const auto drop = static_cast<std::uint64_t>(-exponent);
    if (drop >= digits.size()) return 0;
    digits.resize(digits.size() - drop);
    exponent = 0;
  }
  if (static_cast<std::int64_t>(digits.size()) + exponent > 10) return std::nullopt;
  std::int64_t value = 0;
  for (char c : digits) value = value * 10 + (c - '0');
  for (std::int64_t k = 0; k < exponent; ++k) value *= 10;
  if (negative) value = -value;
  if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
    return std::nullopt;
  return static_cast<std::int32_t>(value);
}

}  // namespace ZVK::NumberText
