#pragma once
// Number texts in the engine's default form: the general format with 7
// significant digits for floats and 15 for doubles, trailing zeros dropped,
// scientific ("1E+07", "1E-05") from the precision's exponent up and below 1E-04.
#include <string>

namespace ZVK {

std::string FormatFloat(float v);
std::string FormatDouble(double v);
// The general format with `precision` significant digits.
std::string FormatGeneral(double v, int precision);

}  // namespace ZVK
