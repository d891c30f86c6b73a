/*
 * Implements integer fixed-point math on fractions, vectors and quaternions. Fraction arithmetic
 * widens its operands to 128 bits and passes through Make, which reduces the result and brings it
 * back to 64 bits. Angles go through getIndex to a table position, so Euler and sincos read sines
 * and cosines rather than compute them. Vector and quaternion code works in 64 bits, divides by
 * the scale and saturates to 32 bits in many places. The only shared state is the lookup tables,
 * filled from floating-point functions on first use and only read afterwards.
 */
#include "framework/core/FixedMath.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace ZVK {

namespace {

using i128 = __int128;

i128 Abs128(i128 v) { return v < 0 ? -v : v; }

// Euclid's algorithm. Signs are dropped first because % takes the sign of the dividend, which
// could make the divisor negative. If one argument is 0 the result is the other's magnitude.
i128 Gcd128(i128 a, i128 b) {
  a = Abs128(a);
  b = Abs128(b);
  while (b != 0) {
    i128 t = a % b;
    a = b;
    b = t;
  }
  return a;
}

bool Fits64(i128 v) {
  return v >= std::numeric_limits<std::int64_t>::min() && v <= std::numeric_limits<std::int64_t>::max();
}

// An exact fraction brought back to 64 bits: reduced first, then (only when
// still too large) both parts halved until they fit, which keeps the value
// close but no longer exact.
VFactor Make(i128 n, i128 d) {
  // A zero denominator is kept as a marker that holds only the sign: 5/0 becomes 1/0 and -5/0
  // becomes -1/0. Returning here lets the steps below rely on d being nonzero.
  if (d == 0) return VFactor(n == 0 ? 0 : (n > 0 ? 1 : -1), 0);
  if (d < 0) {
    n = -n;
    d = -d;
  }
  // With d nonzero the divisor is at least 1. A zero numerator has d itself as divisor, so 0/7
  // becomes 0/1.
  if (i128 g = Gcd128(n, d); g > 1) {
    n /= g;
    d /= g;
  }
  while (!Fits64(n) || !Fits64(d)) {
    n /= 2;
    d /= 2;
    // Halving a denominator of 1 gives 0, which would turn a finite value into the n/0 marker, so
    // it is held at 1.
    if (d == 0) d = 1;
  }
  return VFactor(static_cast<std::int64_t>(n), static_cast<std::int64_t>(d));
}

int NearestInt(double v) { return static_cast<int>(std::nearbyint(v)); }

constexpr double kPi = 3.14159265358979323846;

// Saturates instead of wrapping, so an oversized result keeps its sign: 3000000000 becomes
// 2147483647.
std::int32_t Clamp32(std::int64_t v) {
  if (v > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  if (v < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(v);
}

}  // namespace

// ---- VFactor

const VFactor VFactor::zero{0, 1};
const VFactor VFactor::one{1, 1};
// Four decimals, matching the 62832 in getIndex: twoPi lands on step 4096, which the mask wraps to
// 0, exactly one full circle.
const VFactor VFactor::pi{31416, 10000};
const VFactor VFactor::twoPi{62832, 10000};

// The n/0 marker that Make can return reads as 0 here, as it does in roundInt and single.
std::int64_t VFactor::integer() const { return den == 0 ? 0 : nom / den; }
std::int64_t VFactor::roundInt() const { return IntMath::Divide(nom, den); }
float VFactor::single() const {
  return den == 0 ? 0.0f : static_cast<float>(static_cast<double>(nom) / static_cast<double>(den));
}
VFactor VFactor::Reduced() const { return Make(nom, den); }
// Signs are compared because the constructor does not normalise the denominator: -1/-2 is
// positive. The nom test is needed since 0 with a negative denominator would pass the sign
// comparison.
bool VFactor::IsPositive() const { return den != 0 && ((nom > 0) == (den > 0)) && nom != 0; }
bool VFactor::IsNegative() const { return den != 0 && nom != 0 && ((nom > 0) != (den > 0)); }
VFactor VFactor::Abs() const { return VFactor(std::llabs(nom), std::llabs(den)); }
std::string VFactor::ToString() const { return std::to_string(nom) + "/" + std::to_string(den); }

VFactor operator+(const VFactor& a, const VFactor& b) {
  // Equal denominators are kept as they are, which spares the larger products. Otherwise 1/2 + 1/3
  // becomes (1*3 + 1*2) / (2*3) = 5/6.
  if (a.den == b.den) return Make(static_cast<i128>(a.nom) + b.nom, a.den);
  return Make(static_cast<i128>(a.nom) * b.den + static_cast<i128>(b.nom) * a.den,
              static_cast<i128>(a.den) * b.den);
}
VFactor operator-(const VFactor& a, const VFactor& b) { return a + (-b); }
VFactor operator*(const VFactor& a, const VFactor& b) {
  return Make(static_cast<i128>(a.nom) * b.nom, static_cast<i128>(a.den) * b.den);
}
// Multiplies by the reciprocal. A negative b puts its sign in the denominator, which Make moves to
// the numerator; a zero b yields a zero denominator, not a fault.
VFactor operator/(const VFactor& a, const VFactor& b) {
  return Make(static_cast<i128>(a.nom) * b.den, static_cast<i128>(a.den) * b.nom);
}
VFactor operator*(const VFactor& a, std::int64_t b) { return Make(static_cast<i128>(a.nom) * b, a.den); }

// Cross products make 1/2 equal to 2/4 without reducing either side.
bool operator==(const VFactor& a, const VFactor& b) {
  return static_cast<i128>(a.nom) * b.den == static_cast<i128>(b.nom) * a.den;
}
bool operator<(const VFactor& a, const VFactor& b) {
  // Compare with positive denominators so the cross products keep the order.
  i128 an = a.nom, ad = a.den, bn = b.nom, bd = b.den;
  // Negating both parts leaves the value unchanged. Without it, 1/-2 < 1/3 would compare 3 with -2
  // and come out false.
  if (ad < 0) {
    an = -an;
    ad = -ad;
  }
  if (bd < 0) {
    bn = -bn;
    bd = -bd;
  }
  return an * bd < bn * ad;
}

// ---- lookup tables

const std::array<int, SinCosLookupTable::COUNT>& SinCosLookupTable::sin_table() {
  static const auto t = [] {
    std::array<int, COUNT> a{};
    for (int i = 0; i < COUNT; ++i) a[i] = NearestInt(FACTOR * std::sin(2.0 * kPi * i / COUNT));
    return a;
  }();
  return t;
}

const std::array<int, SinCosLookupTable::COUNT>& SinCosLookupTable::cos_table() {
  static const auto t = [] {
    std::array<int, COUNT> a{};
    for (int i = 0; i < COUNT; ++i) a[i] = NearestInt(FACTOR * std::cos(2.0 * kPi * i / COUNT));
    return a;
  }();
  return t;
}

// Computes angle / 6.2832 * 4096 in one division, in 128 bits since nom * NOM_MUL can pass 64. For
// 31416/10000 the index is 2048, half a turn. The mask wraps whole turns and negatives:
// -15708/10000 gives -1024, which becomes 3072.
int SinCosLookupTable::getIndex(std::int64_t nom, std::int64_t den) {
  i128 d = static_cast<i128>(den) * 62832;
  if (d == 0) return 0;
  i128 q = static_cast<i128>(nom) * NOM_MUL / d;
  return static_cast<int>(static_cast<std::int64_t>(q) & MASK);
}

// Entry i covers the cosine i/512 - 1, so entry 0 is 31416, entry 512 is 15708 and entry 1024 is
// 0. The extra entry is there so that a cosine of exactly 1 has a place.
const std::array<int, AcosLookupTable::COUNT + 1>& AcosLookupTable::table() {
  static const auto t = [] {
    std::array<int, COUNT + 1> a{};
    for (int i = 0; i <= COUNT; ++i)
      a[i] = NearestInt(10000.0 * std::acos(static_cast<double>(i) / HALF_COUNT - 1.0));
    return a;
  }();
  return t;
}

// Covers the first quadrant only, y choosing the row and x the column; IntMath::atan2 restores the
// other quadrants from the signs.
const std::array<int, Atan2LookupTable::COUNT>& Atan2LookupTable::table() {
  static const auto t = [] {
    std::array<int, COUNT> a{};
    for (int y = 0; y < DIM; ++y)
      for (int x = 0; x < DIM; ++x) a[y * DIM + x] = NearestInt(10000.0 * std::atan2(y, x));
    return a;
  }();
  return t;
}

// ---- IntMath

std::int64_t IntMath::Divide(std::int64_t a, std::int64_t b) {
  if (b == 0) return 0;
  const std::int64_t s = ((a < 0) != (b < 0)) ? -1 : 1;
  // Half the divisor is added in the direction of the quotient's sign before the truncating
  // division. For -7/2, s is -1 and (-7 - 1) / 2 = -4. The adjusted numerator has to fit 64 bits.
  return (a + s * (b / 2)) / b;
}

int IntMath::Divide(int a, int b) {
  // Widening and clamping cover INT32_MIN / -1, whose quotient 2147483648 does not fit an int and
  // becomes 2147483647.
  return Clamp32(Divide(static_cast<std::int64_t>(a), static_cast<std::int64_t>(b)));
}

namespace {
// Bit by bit, rounded down; a value that fits 32 bits takes the shorter walk.
template <class U>
U BitSqrt(U n) {
  U res = 0;
  // Starts at the highest power of four in U; each pass settles one bit of the root. For n = 10,
  // bit 4 leaves n = 6 and res = 4, then bit 1 leaves n = 1 and res = 3, the root rounded down.
  U bit = U{1} << (sizeof(U) * 8 - 2);
  for (std::size_t i = 0; i < sizeof(U) * 4; ++i) {
    if (n >= res + bit) {
      n -= res + bit;
      res = (res >> 1) + bit;
    } else {
      res >>= 1;
    }
    bit >>= 2;
  }
  return res;
}
// Squares of up to three 32-bit components: each is at most 2^62, so the sum
// fits 64 unsigned bits (not signed ones, near INT32_MIN).
template <class... I>
std::uint64_t SumOfSquares(I... c) {
  return ((static_cast<std::uint64_t>(static_cast<std::int64_t>(c) * c)) + ...);
}
// Two components of INT32_MIN already sum to 2^63, one past the signed maximum, so the sum is
// capped before the cast.
std::int64_t SaturateSquares(std::uint64_t sum) {
  constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
  return static_cast<std::int64_t>(sum > kMax ? kMax : sum);
}
// The root of a sum of three squares is below 2^32.
std::int64_t RootOfSquares(std::uint64_t sum) { return static_cast<std::int64_t>(BitSqrt(sum)); }
// A long vector's root can exceed an int even though each component fits one.
int SaturateRoot(std::int64_t root) {
  return root > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(root);
}
}  // namespace

std::uint32_t IntMath::Sqrt(std::int64_t a) {
  if (a <= 0) return 0;
  if (a <= 0xFFFFFFFFLL) return BitSqrt(static_cast<std::uint32_t>(a));
  return static_cast<std::uint32_t>(BitSqrt(static_cast<std::uint64_t>(a)));
}

// One index serves both tables, so the pair belongs to the same step of the circle. A zero den
// selects index 0, giving sine 0 and cosine 1.
void IntMath::sincos(VFactor& s, VFactor& c, std::int64_t nom, std::int64_t den) {
  const int i = SinCosLookupTable::getIndex(nom, den);
  s = VFactor(SinCosLookupTable::sin_table()[i], SinCosLookupTable::FACTOR);
  c = VFactor(SinCosLookupTable::cos_table()[i], SinCosLookupTable::FACTOR);
}

void IntMath::sincos(VFactor& s, VFactor& c, const VFactor& angle) { sincos(s, c, angle.nom, angle.den); }

VFactor IntMath::acos(std::int64_t nom, std::int64_t den) {
  if (den == 0) return VFactor(0, 10000);
  // Maps [-1, 1] onto 0 to 1024: 1/2 gives 256 + 512 = 768, whose entry is 10472. The clamps run
  // while the index is still 128 bits wide, before it is narrowed to int.
  i128 i = static_cast<i128>(nom) * AcosLookupTable::HALF_COUNT / den + AcosLookupTable::HALF_COUNT;
  if (i < 0) i = 0;
  if (i > AcosLookupTable::COUNT) i = AcosLookupTable::COUNT;
  return VFactor(AcosLookupTable::table()[static_cast<int>(i)], 10000);
}

VFactor IntMath::atan2(int y, int x) {
  if (x == 0 && y == 0) return VFactor(0, 10000);
  // Widened first, because the magnitude of INT32_MIN does not fit an int.
  std::int64_t ax = std::llabs(static_cast<std::int64_t>(x));
  std::int64_t ay = std::llabs(static_cast<std::int64_t>(y));
  const std::int64_t m = ax > ay ? ax : ay;
  constexpr int top = Atan2LookupTable::DIM - 1;
  // Scales the larger side to 127 so that both index the table while their ratio is roughly kept.
  // For y = 300, x = -400 this gives ay = 95, ax = 127 and entry 6422.
  if (m > top) {
    ax = ax * top / m;
    ay = ay * top / m;
  }
  int r = Atan2LookupTable::table()[static_cast<int>(ay * Atan2LookupTable::DIM + ax)];
  // Mirrors across the y axis first, then across the x axis; the other order would give wrong
  // angles when both are negative. Continuing the example, 31416 - 6422 = 24994.
  if (x < 0) r = 31416 - r;
  if (y < 0) r = -r;
  return VFactor(r, 10000);
}

// ---- VInt2

const VInt2 VInt2::zero{0, 0};

// Scaling in double avoids a float rounding step before lround, which rounds halves away from
// zero.
VInt2 VInt2::FromVector2(engine::Vector2 v) {
  return {static_cast<int>(std::lround(static_cast<double>(v.x) * Precision)),
          static_cast<int>(std::lround(static_cast<double>(v.y) * Precision))};
}

VInt2 VInt2::Rotate(int r) const {
  // The added 4 makes a negative remainder usable, and the last factor steps over four matrix
  // entries. For r = -1, k is 12 and (1000, 0) turns into (0, 1000).
  const int k = ((r % 4) + 4) % 4 * 4;
  return {Rotations[k] * x + Rotations[k + 1] * y, Rotations[k + 2] * x + Rotations[k + 3] * y};
}

std::int64_t VInt2::sqrMagnitudeLong() const { return SaturateSquares(SumOfSquares(x, y)); }
// Takes the root of the uncapped sum, so it does not inherit the cap in sqrMagnitudeLong.
int VInt2::magnitude() const { return SaturateRoot(RootOfSquares(SumOfSquares(x, y))); }
VInt2 VInt2::Normalized() const {
  // Uses the 64-bit root, since magnitude() stops at the int maximum and would skew very long
  // vectors. (3000, 4000) has length 5000 and gives (600, 800).
  const std::int64_t len = RootOfSquares(SumOfSquares(x, y));
  if (len == 0) return zero;
  return {static_cast<int>(IntMath::Divide(static_cast<std::int64_t>(x) * Precision, len)),
          static_cast<int>(IntMath::Divide(static_cast<std::int64_t>(y) * Precision, len))};
}
std::int64_t VInt2::DotLong(const VInt2& a, const VInt2& b) {
  return static_cast<std::int64_t>(a.x) * b.x + static_cast<std::int64_t>(a.y) * b.y;
}
std::string VInt2::ToString() const { return "(" + std::to_string(x) + ", " + std::to_string(y) + ")"; }
// Rounds each component to nearest; dividing by 0 gives the zero vector.
VInt2 operator/(VInt2 a, int s) { return {IntMath::Divide(a.x, s), IntMath::Divide(a.y, s)}; }

// ---- VInt3

const VInt3 VInt3::zero{0, 0, 0};
const VInt3 VInt3::one{1000, 1000, 1000};
const VInt3 VInt3::half{500, 500, 500};
const VInt3 VInt3::forward{0, 0, 1000};
const VInt3 VInt3::up{0, 1000, 0};
const VInt3 VInt3::right{1000, 0, 0};

VInt3 VInt3::FromVector3(engine::Vector3 v) {
  return {static_cast<int>(std::lround(static_cast<double>(v.x) * Precision)),
          static_cast<int>(std::lround(static_cast<double>(v.y) * Precision)),
          static_cast<int>(std::lround(static_cast<double>(v.z) * Precision))};
}

std::int64_t VInt3::sqrMagnitudeLong() const { return SaturateSquares(SumOfSquares(x, y, z)); }
int VInt3::magnitude() const { return SaturateRoot(RootOfSquares(SumOfSquares(x, y, z))); }
VInt3 VInt3::Normalized() const {
  const std::int64_t len = RootOfSquares(SumOfSquares(x, y, z));
  if (len == 0) return zero;
  return {static_cast<int>(IntMath::Divide(static_cast<std::int64_t>(x) * Precision, len)),
          static_cast<int>(IntMath::Divide(static_cast<std::int64_t>(y) * Precision, len)),
          static_cast<int>(IntMath::Divide(static_cast<std::int64_t>(z) * Precision, len))};
}
std::int64_t VInt3::DotLong(const VInt3& a, const VInt3& b) {
  return static_cast<std::int64_t>(a.x) * b.x + static_cast<std::int64_t>(a.y) * b.y +
         static_cast<std::int64_t>(a.z) * b.z;
}
VInt3 VInt3::Cross(const VInt3& a, const VInt3& b) {
  // Both products carry the scale twice, so one factor of 1000 is divided out: right x up has z =
  // 1000 * 1000 / 1000 = 1000, which is forward.
  auto c = [](std::int64_t p, std::int64_t q) { return Clamp32(IntMath::Divide(p - q, std::int64_t{Precision})); };
  return {c(static_cast<std::int64_t>(a.y) * b.z, static_cast<std::int64_t>(a.z) * b.y),
          c(static_cast<std::int64_t>(a.z) * b.x, static_cast<std::int64_t>(a.x) * b.z),
          c(static_cast<std::int64_t>(a.x) * b.y, static_cast<std::int64_t>(a.y) * b.x)};
}
std::string VInt3::ToString() const {
  return "(" + std::to_string(x) + ", " + std::to_string(y) + ", " + std::to_string(z) + ")";
}
// Each component times f.nom must fit 64 bits. The result rounds to nearest, so 1000 times 2/3 is
// 667, and a zero denominator gives 0.
VInt3 operator*(VInt3 a, const VFactor& f) {
  auto m = [&](int c) { return Clamp32(IntMath::Divide(static_cast<std::int64_t>(c) * f.nom, f.den)); };
  return {m(a.x), m(a.y), m(a.z)};
}
VInt3 operator/(VInt3 a, int s) { return {IntMath::Divide(a.x, s), IntMath::Divide(a.y, s), IntMath::Divide(a.z, s)}; }

// ---- VQuaternion

const VQuaternion VQuaternion::identity{0, 0, 0, 1000};

VQuaternion VQuaternion::Euler(const VInt3& eulerAngles) {
  // Half angle in radians as a reduced fraction over 180 (degrees to
  // radians with pi taken as 3.1416), then its sine and cosine over 10000.
  auto halfSinCos = [](int a, VFactor& s, VFactor& c) {
    // Quaternions take half angles. For 90000, h is 45000, rad comes to 0.7854, the index is 512
    // and the sine is 7071.
    const std::int64_t h = a / 2;
    VFactor rad = Make(static_cast<i128>(h) * 31416, static_cast<i128>(10000) * 1000);
    rad.den *= 180;
    IntMath::sincos(s, c, rad.nom, rad.den);
  };
  VFactor sx, cx, sy, cy, sz, cz;
  halfSinCos(eulerAngles.x, sx, cx);
  halfSinCos(eulerAngles.y, sy, cy);
  halfSinCos(eulerAngles.z, sz, cz);

  // All six values are over 10000, so every product of three is over 10^12
  // and the sums are exact in 128 bits.
  const i128 SX = sx.nom, CX = cx.nom, SY = sy.nom, CY = cy.nom, SZ = sz.nom, CZ = cz.nom;
  const i128 den = static_cast<i128>(1000000000000LL);
  // Multiplies before dividing to keep the thousandths, and truncates toward zero. A lone y angle
  // of 90000 gives (0, 707, 0, 707).
  auto comp = [&](i128 num) { return static_cast<int>(num * 1000 / den); };
  return {comp(SY * SX * CZ + CY * CX * SZ), comp(SY * CX * CZ + CY * SX * SZ), comp(CY * SX * CZ - SY * CX * SZ),
          comp(CY * CX * CZ - SY * SX * SZ)};
}

VQuaternion VQuaternion::Multiply(const VQuaternion& l, const VQuaternion& r) {
  VQuaternion q;
  Multiply(l, r, q);
  return q;
}

void VQuaternion::Multiply(const VQuaternion& l, const VQuaternion& r, VQuaternion& result) {
  using I = std::int64_t;
  // Both operands are copied before result is written, so result may be the same object as l or r.
  // The divisions below truncate toward zero, unlike IntMath::Divide.
  const I lx = l.x, ly = l.y, lz = l.z, lw = l.w;
  const I rx = r.x, ry = r.y, rz = r.z, rw = r.w;
  result.x = Clamp32((lw * rx + lx * rw + ly * rz - lz * ry) / 1000);
  result.y = Clamp32((lw * ry - lx * rz + ly * rw + lz * rx) / 1000);
  result.z = Clamp32((lw * rz + lx * ry - ly * rx + lz * rw) / 1000);
  result.w = Clamp32((lw * rw - lx * rx - ly * ry - lz * rz) / 1000);
}

VQuaternion VQuaternion::Multiply(const VQuaternion& q, const VFactor& scale) {
  VQuaternion r;
  Multiply(q, scale, r);
  return r;
}

void VQuaternion::Multiply(const VQuaternion& q, const VFactor& scale, VQuaternion& result) {
  auto m = [&](int c) { return Clamp32(IntMath::Divide(static_cast<std::int64_t>(c) * scale.nom, scale.den)); };
  // The new quaternion is complete before the assignment, so result may be q itself. A zero
  // scale.den makes every component 0.
  result = VQuaternion(m(q.x), m(q.y), m(q.z), m(q.w));
}

// Mixes exactly the four fields that operator== compares, so equal quaternions hash alike. The
// components enter in the order x, w, y, z, and changing it changes the hash values.
int VQuaternion::GetHashCode() const {
  // Wrapping 32-bit arithmetic, done unsigned so it cannot overflow.
  auto u = [](int v) { return static_cast<std::uint32_t>(v); };
  std::uint32_t h = u(x) ^ (u(w) * 397u);
  h = (h * 397u) ^ u(y);
  h = (h * 397u) ^ u(z);
  return static_cast<int>(h);
}

std::string VQuaternion::ToString() const {
  return "(" + std::to_string(x) + ", " + std::to_string(y) + ", " + std::to_string(z) + ", " + std::to_string(w) +
         ")";
}


}  // namespace ZVK
