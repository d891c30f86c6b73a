#pragma once
// Number parsing shared by the text readers. Every parser trims surrounding
// white space, accepts one leading sign and reads the invariant format (a dot
// for decimals, no group separators); anything else is "does not parse".
#include <cstdint>
#include <optional>
#include <string_view>

namespace ZVK::NumberText {

std::string_view Trim(std::string_view text);

std::optional<std::int64_t> ParseInt64(std::string_view text);
std::optional<std::uint64_t> ParseUInt64(std::string_view text);

// The same, range-checked into the narrower type.
template <class Int>
std::optional<Int> ParseInteger(std::string_view text);

std::optional<double> ParseDouble(std::string_view text);
std::optional<float> ParseFloat(std::string_view text);

// A decimal text times 100, truncated toward zero, worked out on the digits
// themselves so "0.29" gives 29 (a float would give 28). Plain, fractional and
// exponent forms; nullopt when it does not parse or leaves the 32-bit range.
std::optional<std::int32_t> ParseHundredths(std::string_view text);

}  // namespace ZVK::NumberText
