#pragma once
// Deterministic integer math: vectors and quaternions in thousandths, exact
// fractions of 64-bit integers, and trigonometric lookup tables whose values
// are radians in ten-thousandths. No floating point in any result that the
// logic compares.
#include <array>
#include <cstdint>
#include <string>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace ZVK {

// A fraction nom / den of 64-bit integers.
struct VFactor {
  std::int64_t nom = 0;
  std::int64_t den = 1;

  static constexpr std::int64_t mask_ = INT64_MAX;
  static constexpr std::int64_t upper_ = (1LL << 24) - 1;

  constexpr VFactor() = default;
  constexpr VFactor(std::int64_t n, std::int64_t d) : nom(n), den(d) {}

  static const VFactor zero;
  static const VFactor one;
  static const VFactor pi;
  static const VFactor twoPi;

  // Truncated toward zero; 0 for a zero denominator.
  std::int64_t integer() const;
  // Rounded to nearest, halves away from zero.
  std::int64_t roundInt() const;
  float single() const;
  // The same value with numerator and denominator divided by their greatest
  // common divisor and a positive denominator.
  VFactor Reduced() const;
  bool IsPositive() const;
  bool IsNegative() const;
  bool IsZero() const { return nom == 0; }
  VFactor Abs() const;
  std::string ToString() const;

  friend VFactor operator+(const VFactor& a, const VFactor& b);
  friend VFactor operator-(const VFactor& a, const VFactor& b);
  friend VFactor operator*(const VFactor& a, const VFactor& b);
  friend VFactor operator/(const VFactor& a, const VFactor& b);
  friend VFactor operator*(const VFactor& a, std::int64_t b);
  friend VFactor operator-(const VFactor& a) { return VFactor(-a.nom, a.den); }

  // Exact comparisons of values (cross-multiplied without overflow).
  friend bool operator==(const VFactor& a, const VFactor& b);
  friend bool operator<(const VFactor& a, const VFactor& b);
  friend bool operator!=(const VFactor& a, const VFactor& b) { return !(a == b); }
  friend bool operator>(const VFactor& a, const VFactor& b) { return b < a; }
  friend bool operator<=(const VFactor& a, const VFactor& b) { return !(b < a); }
  friend bool operator>=(const VFactor& a, const VFactor& b) { return !(a < b); }
};

struct SinCosLookupTable {
  static constexpr int BITS = 12;
  static constexpr int MASK = 4095;
  static constexpr int COUNT = 4096;
  static constexpr int FACTOR = 10000;
  static constexpr std::int64_t NOM_MUL = static_cast<std::int64_t>(FACTOR) * COUNT;

  static const std::array<int, COUNT>& sin_table();
  static const std::array<int, COUNT>& cos_table();
  // Position of the angle nom / den radians on a circle of 4096 steps, with
  // 2 pi taken as 6.2832; negative angles wrap to the top.
  static int getIndex(std::int64_t nom, std::int64_t den);
};

struct AcosLookupTable {
  static constexpr int COUNT = 1024;
  static constexpr int HALF_COUNT = 512;
  static const std::array<int, COUNT + 1>& table();
};

struct Atan2LookupTable {
  static constexpr int BITS = 7;
  static constexpr int BITS2 = 14;
  static constexpr int MASK = 16383;
  static constexpr int COUNT = 16384;
  static constexpr int DIM = 128;
  static const std::array<int, COUNT>& table();
};

class IntMath {
 public:
  // Rounded to nearest, halves away from zero: 7/2 -> 4, -7/2 -> -4.
  // A zero divisor gives 0 instead of a fault.
  static std::int64_t Divide(std::int64_t a, std::int64_t b);
  static int Divide(int a, int b);
  // Integer square root rounded down; 0 for a <= 0. Unsigned so that the
  // root of every 64-bit value fits.
  static std::uint32_t Sqrt(std::int64_t a);
  static void sincos(VFactor& s, VFactor& c, std::int64_t nom, std::int64_t den);
  static void sincos(VFactor& s, VFactor& c, const VFactor& angle);
  // acos of nom / den (clamped to [-1, 1]) from the table, in radians.
  static VFactor acos(std::int64_t nom, std::int64_t den);
  // atan2 of (y, x) from the table, in radians in (-pi, pi]; 0 for (0, 0).
  static VFactor atan2(int y, int x);
};

struct VInt2 {
  static constexpr int Precision = 1000;
  static constexpr float FloatPrecision = 1000.0f;
  static constexpr float PrecisionFactor = 0.001f;

  int x = 0;
  int y = 0;

  constexpr VInt2() = default;
  constexpr VInt2(int x_, int y_) : x(x_), y(y_) {}

  static const VInt2 zero;
  // The 2x2 rotation matrices for 0, 90, 180 and 270 degrees, row by row.
  static constexpr std::array<int, 16> Rotations = {1, 0, 0, 1, 0, 1, -1, 0, -1, 0, 0, -1, 0, -1, 1, 0};

  static VInt2 FromVector2(engine::Vector2 v);
  engine::Vector2 vec2() const { return {x * PrecisionFactor, y * PrecisionFactor}; }

  // Rotated by r quarter turns (any integer; wraps).
  VInt2 Rotate(int r) const;
  std::int64_t sqrMagnitudeLong() const;
  int magnitude() const;
  // Length 1000 in the same direction; zero stays zero.
  VInt2 Normalized() const;
  static std::int64_t DotLong(const VInt2& a, const VInt2& b);
  std::string ToString() const;

  friend constexpr VInt2 operator+(VInt2 a, VInt2 b) { return {a.x + b.x, a.y + b.y}; }
  friend constexpr VInt2 operator-(VInt2 a, VInt2 b) { return {a.x - b.x, a.y - b.y}; }
  friend constexpr VInt2 operator-(VInt2 a) { return {-a.x, -a.y}; }
  friend constexpr VInt2 operator*(VInt2 a, int s) { return {a.x * s, a.y * s}; }
  friend VInt2 operator/(VInt2 a, int s);
  friend constexpr bool operator==(VInt2 a, VInt2 b) { return a.x == b.x && a.y == b.y; }
  friend constexpr bool operator!=(VInt2 a, VInt2 b) { return !(a == b); }
};

struct VInt3 {
  static constexpr int Precision = 1000;
  static constexpr float FloatPrecision = 1000.0f;
  static constexpr float PrecisionFactor = 0.001f;

  int x = 0;
  int y = 0;
  int z = 0;

  constexpr VInt3() = default;
  constexpr VInt3(int x_, int y_, int z_) : x(x_), y(y_), z(z_) {}

  static const VInt3 zero;
  static const VInt3 one;
  static const VInt3 half;
  static const VInt3 forward;
  static const VInt3 up;
  static const VInt3 right;

  // Nearest thousandths of a float vector, and back.
  static VInt3 FromVector3(engine::Vector3 v);
  engine::Vector3 vec3() const { return {x * PrecisionFactor, y * PrecisionFactor, z * PrecisionFactor}; }

  std::int64_t sqrMagnitudeLong() const;
  int magnitude() const;
  VInt3 Normalized() const;
  static std::int64_t DotLong(const VInt3& a, const VInt3& b);
  // Cross product kept at the scale of 1000.
  static VInt3 Cross(const VInt3& a, const VInt3& b);
  std::string ToString() const;

  friend constexpr VInt3 operator+(VInt3 a, VInt3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend constexpr VInt3 operator-(VInt3 a, VInt3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend constexpr VInt3 operator-(VInt3 a) { return {-a.x, -a.y, -a.z}; }
  friend constexpr VInt3 operator*(VInt3 a, int s) { return {a.x * s, a.y * s, a.z * s}; }
  friend VInt3 operator*(VInt3 a, const VFactor& f);
  friend VInt3 operator/(VInt3 a, int s);
  friend constexpr bool operator==(VInt3 a, VInt3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
  friend constexpr bool operator!=(VInt3 a, VInt3 b) { return !(a == b); }
};

struct VQuaternion {
  static constexpr int Precision = 1000;
  static constexpr float FloatPrecision = 1000.0f;
  static constexpr float PrecisionFactor = 0.001f;

  int x = 0;
  int y = 0;
  int z = 0;
  int w = 0;

  constexpr VQuaternion() = default;
  constexpr VQuaternion(int x_, int y_, int z_, int w_) : x(x_), y(y_), z(z_), w(w_) {}

  static const VQuaternion identity;

  VInt3 xyz() const { return {x, y, z}; }
  // From angles in thousandths of a degree: the x angle turns about Z, the z
  // angle about X, y about Y (qY(y) qZ(x) qX(z)).
  static VQuaternion Euler(const VInt3& eulerAngles);

  static VQuaternion Multiply(const VQuaternion& left, const VQuaternion& right);
  static void Multiply(const VQuaternion& left, const VQuaternion& right, VQuaternion& result);
  static VQuaternion Multiply(const VQuaternion& q, const VFactor& scale);
  static void Multiply(const VQuaternion& q, const VFactor& scale, VQuaternion& result);

  bool Equals(const VQuaternion& other) const { return *this == other; }
  // Equality with an object that may be none: false for null.
  bool Equals(const VQuaternion* other) const { return other != nullptr && *this == *other; }
  int GetHashCode() const;
  std::string ToString() const;

  // The engine's float quaternion: each component times 0.001.
  operator engine::Quaternion() const {  // NOLINT: implicit on purpose
    return {x * PrecisionFactor, y * PrecisionFactor, z * PrecisionFactor, w * PrecisionFactor};
  }

  friend VQuaternion operator+(const VQuaternion& a, const VQuaternion& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
  }
  friend VQuaternion operator-(const VQuaternion& a, const VQuaternion& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
  }
  friend VQuaternion operator*(const VQuaternion& l, const VQuaternion& r) { return Multiply(l, r); }
  friend VQuaternion operator*(const VQuaternion& q, const VFactor& s) { return Multiply(q, s); }
  friend VQuaternion operator*(const VFactor& s, const VQuaternion& q) { return Multiply(q, s); }
  friend bool operator==(const VQuaternion& a, const VQuaternion& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
  }
  friend bool operator!=(const VQuaternion& a, const VQuaternion& b) { return !(a == b); }
};

}  // namespace ZVK
