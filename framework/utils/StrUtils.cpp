/*
 * Builds display text from numbers and colours, and reads numbers back out of text. Nothing is
 * kept between calls. Byte counts and clock times are first split into integer parts, and Padded
 * then supplies the leading zeros. The two readers give 0 for text without digits and log only
 * when a number is too big.
 */
#include "framework/utils/StrUtils.h"

#include <cmath>
#include <limits>

#include "engine/device/Log.h"
#include "framework/utils/Crypto.h"

namespace Utils {
namespace {

// Digits of v, at least width of them, with a minus sign in front for negatives.
std::string Padded(std::int64_t v, int width) {
  const bool negative = v < 0;
  // Negated as unsigned, since the smallest int64 has no positive counterpart.
  std::string digits = std::to_string(negative ? -static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v));
  if (static_cast<int>(digits.size()) < width) digits.insert(0, width - digits.size(), '0');
  return negative ? "-" + digits : digits;
}

std::uint8_t ChannelByte(float c) {
  if (!(c > 0.0f)) return 0;  // NaN and negatives
  if (c > 1.0f) c = 1.0f;
  return static_cast<std::uint8_t>(c * 255.0f);
}

}  // namespace

std::string StrUtils::SetColor(std::string_view str, engine::Color color) {
  const std::uint8_t rgb[] = {ChannelByte(color.r), ChannelByte(color.g), ChannelByte(color.b)};
  std::string tag = "<color=#" + ZVK::Crypto::ToHex(std::span<const std::uint8_t>(rgb)) + ">";
  tag.append(str);
  tag += "</color>";
  return tag;
}

std::string StrUtils::ToNumString(std::int64_t num) {
  // Negatives stop here too, whatever their size: -5000 gives "-5000.000".
  if (num < 1024) return std::to_string(num) + ".000";
  // The bound on index is tested first, so the shift never goes past 60.
  int index = 0;
  while (index < 6 && (num >> (10 * (index + 1))) >= 1) ++index;
  const int shift = 10 * index;
  // 128 bits, because rest times 1000 can need about 70 bits at the largest unit.
  const auto divisor = static_cast<unsigned __int128>(1) << shift;
  const auto value = static_cast<unsigned __int128>(num);
  std::uint64_t whole = static_cast<std::uint64_t>(value >> shift);
  // Thousandths rounded to nearest; the quotient of a power of two is never
  // exactly halfway between two thousandths.
  const unsigned __int128 rest = value & (divisor - 1);
  std::uint64_t thousandths = static_cast<std::uint64_t>((rest * 1000 + divisor / 2) >> shift);
  // Rounding can carry: 1073741823 has whole 1023 and thousandths 1000, and becomes "1024.000M";
  // the unit is not chosen again.
  if (thousandths == 1000) {
    ++whole;
    thousandths = 0;
  }
  return std::to_string(whole) + "." + Padded(static_cast<std::int64_t>(thousandths), 3) +
         std::string(Meter[index]);
}

std::string StrUtils::ToTimeString(float time) {
  const double ms = std::trunc(static_cast<double>(time) * 1000.0);
  // NaN, infinities and values the cast to int64 could not hold give the zero clock.
  if (!std::isfinite(ms) || std::fabs(ms) > 9.0e18) return "00:00:00.000";
  const auto total = static_cast<std::int64_t>(ms);
  const std::int64_t hours = total / 3600000;
  const std::int64_t minutes = (total / 60000) % 60;
  const std::int64_t seconds = (total / 1000) % 60;
  const std::int64_t millis = total % 1000;
  return Padded(hours, 2) + ":" + Padded(minutes, 2) + ":" + Padded(seconds, 2) + "." + Padded(millis, 3);
}

std::int64_t StrUtils::Hex(std::string_view hexstr) {
  if (hexstr.size() <= 2) return 0;
  std::uint64_t value = 0;
  for (char c : hexstr.substr(2)) {
    int digit;
    if (c >= '0' && c <= '9')
      digit = c - '0';
    else if (c >= 'a' && c <= 'f')
      digit = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
      digit = c - 'A' + 10;
    else
      continue;
    // A nonzero top digit would be shifted out. Leading zeros do not count towards the limit,
    // however many there are.
    if (value >> 60 != 0) {
      engine::Debug::LogError("Hex: value past 64 bits in " + std::string(hexstr));
      return 0;
    }
    value = (value << 4) | static_cast<std::uint64_t>(digit);
  }
  // Sixteen f digits give -1.
  return static_cast<std::int64_t>(value);
}

int StrUtils::EndId(std::string_view name) {
  std::size_t start = name.size();
  while (start > 0 && name[start - 1] >= '0' && name[start - 1] <= '9') --start;
  const std::string_view digits = name.substr(start);
  if (digits.empty()) return 0;
  // Checked after every digit, the 64-bit value stays near ten times the int range and cannot
  // overflow, however long the run.
  std::int64_t value = 0;
  for (char c : digits) {
    value = value * 10 + (c - '0');
    if (value > std::numeric_limits<int>::max()) {
      engine::Debug::LogError("EndId: number past the int range in " + std::string(name));
      return 0;
    }
  }
  return static_cast<int>(value);
}

}  // namespace Utils
