/*
 * Pins the exact results of the integer maths: rounding, table contents, saturation and quaternion
 * products. Vectors and quaternions count in thousandths, so 1000 stands for 1, while the
 * trigonometric tables and angles count in ten-thousandths. The tests go from the scalar helpers
 * and tables up to the types, and nearly all compare exactly, so a changed rounding rule shows up
 * even when it moves a result by one unit.
 */
#include "framework/core/FixedMath.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

using namespace ZVK;

// 7/2 is 3.5 and becomes 4, -7/2 becomes -4, and 4/3 falls to 1. A zero divisor gives 0 instead of
// trapping.
TEST(IntMath, DivideRoundsHalvesAwayFromZero) {
  struct Case {
    std::int64_t a, b, q;
  } cases[] = {{7, 2, 4}, {-7, 2, -4}, {7, -2, -4}, {-7, -2, 4}, {6, 4, 2}, {-6, 4, -2},
               {5, 3, 2}, {4, 3, 1}, {0, 5, 0}, {1, 3, 0}, {2, 3, 1}, {9, 0, 0}};
  for (const auto& c : cases) EXPECT_EQ(IntMath::Divide(c.a, c.b), c.q) << c.a << "/" << c.b;
}

// Negative input gives 0. The largest root, 3037000499, is past the signed 32-bit range, which is
// why the result is unsigned.
TEST(IntMath, SqrtRoundsDown) {
  struct Case {
    std::int64_t a;
    std::uint32_t r;
  } cases[] = {{16384, 128},
               {15, 3},
               {16, 4},
               {-5, 0},
               {0, 0},
               {1, 1},
               {0xFFFFFFFFLL, 65535},
               {1LL << 32, 65536},
               {(1LL << 40) - 1, 1048575},
               {1000000000000000000LL, 1000000000},
               {std::numeric_limits<std::int64_t>::max(), 3037000499}};
  for (const auto& c : cases) EXPECT_EQ(IntMath::Sqrt(c.a), c.r) << c.a;
}

// A full turn has 4096 steps, so index 1024 is a quarter turn. Entries are rounded to nearest:
// sin[2] is about 30.68 and is stored as 31.
TEST(LookupTables, ValuesInTenThousandths) {
  const auto& sin = SinCosLookupTable::sin_table();
  const auto& cos = SinCosLookupTable::cos_table();
  EXPECT_EQ(sin[0], 0);
  EXPECT_EQ(sin[1], 15);
  EXPECT_EQ(sin[2], 31);
  EXPECT_EQ(sin[3], 46);
  EXPECT_EQ(sin[1024], 10000);
  EXPECT_EQ(sin[3072], -10000);
  EXPECT_EQ(cos[0], 10000);
  EXPECT_EQ(cos[6], 10000);
  EXPECT_EQ(cos[7], 9999);
  EXPECT_EQ(cos[2048], -10000);

  // Index i stands for the cosine i/512 - 1, so 0 is -1, 512 is 0 and 1024 is 1.
  const auto& acos = AcosLookupTable::table();
  EXPECT_EQ(acos.size(), 1025u);
  EXPECT_EQ(acos[0], 31416);
  EXPECT_EQ(acos[512], 15708);
  EXPECT_EQ(acos[1024], 0);

  // A 128 by 128 grid indexed as y * 128 + x, so index 128 is y = 1, x = 0.
  const auto& atan = Atan2LookupTable::table();
  EXPECT_EQ(atan.size(), 16384u);
  EXPECT_EQ(atan[0], 0);
  EXPECT_EQ(atan[1], 0);              // atan2(0, 1)
  EXPECT_EQ(atan[128], 15708);        // atan2(1, 0)
  EXPECT_EQ(atan[16383], 7854);       // atan2(127, 127)
}

// The angle is nom/den radians, wrapped into one turn. -0.01 is about -6.5 steps, cut to -6 and
// wrapped to 4090; 94248/10000 is one and a half turns and lands on 2048 like half a turn.
TEST(LookupTables, IndexOfAnAngle) {
  struct Case {
    std::int64_t nom, den;
    int index;
  } cases[] = {{31416, 10000, 2048}, {62832, 10000, 0}, {15708, 10000, 1024}, {0, 1, 0},
               {-100, 10000, 4090}, {-31416, 10000, 2048}, {94248, 10000, 2048}};
  for (const auto& c : cases) EXPECT_EQ(SinCosLookupTable::getIndex(c.nom, c.den), c.index) << c.nom << "/" << c.den;

  VFactor s, c;
  IntMath::sincos(s, c, VFactor::pi);
  EXPECT_EQ(s, VFactor(0, 1));
  EXPECT_EQ(c, VFactor(-1, 1));
}

TEST(IntMath, AcosAndAtan2FromTables) {
  EXPECT_EQ(IntMath::acos(1, 1).nom, 0);
  EXPECT_EQ(IntMath::acos(0, 1).nom, 15708);
  EXPECT_EQ(IntMath::acos(-5, 1).nom, 31416);  // clamped
  EXPECT_EQ(IntMath::atan2(0, 0).nom, 0);
  EXPECT_EQ(IntMath::atan2(1000, 1000).nom, 7854);
  EXPECT_EQ(IntMath::atan2(1000, -1000).nom, 31416 - 7854);
  EXPECT_EQ(IntMath::atan2(-1000, 0).nom, -15708);
}

TEST(VFactor, ExactComparisonsAndArithmetic) {
  EXPECT_EQ(VFactor(1, 2), VFactor(2, 4));
  EXPECT_LT(VFactor(1, 3), VFactor(1, 2));
  // The negative denominator matters here: 1/-3 is -1/3, and cross-multiplying without regard to
  // its sign would turn the comparison round.
  EXPECT_LT(VFactor(-1, 2), VFactor(1, -3));
  EXPECT_EQ((VFactor(1, 2) + VFactor(1, 3)), VFactor(5, 6));
  EXPECT_EQ((VFactor(1, 2) * VFactor(2, 3)).Reduced().den, 3);
  EXPECT_EQ(VFactor(7, 2).roundInt(), 4);
  // integer() cuts towards zero, so -3.5 gives -3, while roundInt() above takes 3.5 to 4.
  EXPECT_EQ(VFactor(-7, 2).integer(), -3);
  // Products beyond 64 bits stay correct in comparisons.
  const VFactor big(std::numeric_limits<std::int64_t>::max() / 2, 3);
  // The cross products are about 1.5 and 2 times the 64-bit maximum.
  EXPECT_LT(VFactor(std::numeric_limits<std::int64_t>::max() / 2, 4), big);
}

TEST(VInt, ConstantsAndRotations) {
  EXPECT_EQ(VInt3::one, VInt3(1000, 1000, 1000));
  EXPECT_EQ(VInt3::half, VInt3(500, 500, 500));
  EXPECT_EQ(VInt3::forward, VInt3(0, 0, 1000));
  EXPECT_EQ(VInt3::up, VInt3(0, 1000, 0));
  EXPECT_EQ(VInt3::right, VInt3(1000, 0, 0));
  // Rotate counts clockwise quarter turns, and a negative count wraps, so -1 equals 3.
  EXPECT_EQ(VInt2(1000, 0).Rotate(1), VInt2(0, -1000));
  EXPECT_EQ(VInt2(1000, 0).Rotate(2), VInt2(-1000, 0));
  EXPECT_EQ(VInt2(1000, 0).Rotate(-1), VInt2(1000, 0).Rotate(3));
  EXPECT_EQ(VInt3(3000, 4000, 0).magnitude(), 5000);
  // Normalized means length 1000: 3000 * 1000 / 5000 = 600.
  EXPECT_EQ(VInt3(3000, 4000, 0).Normalized(), VInt3(600, 800, 0));
  // The raw product of two unit vectors is 1000 * 1000, so Cross has to bring it back to 1000.
  EXPECT_EQ(VInt3::Cross(VInt3::right, VInt3::up), VInt3::forward);
  EXPECT_EQ(VInt3::FromVector3({1.2345f, -0.5f, 2.0f}), VInt3(1235, -500, 2000));
  EXPECT_EQ(VInt3(1, 2, 3).ToString(), "(1, 2, 3)");
}

// Squares of components near INT32_MIN overflow a signed 64-bit sum, and
// their roots do not fit an int.
TEST(VInt, HugeComponentsSaturate) {
  constexpr int kMin = std::numeric_limits<int>::min();
  constexpr int kMax = std::numeric_limits<int>::max();
  constexpr std::int64_t kLongMax = std::numeric_limits<std::int64_t>::max();
  constexpr std::int64_t kMinSquare = static_cast<std::int64_t>(kMin) * kMin;  // 2^62
  // One component at INT32_MIN gives 2^62, which fits, but its root 2^31 is one above kMax and is
  // clamped. Two give 2^63, one past the 64-bit maximum, so the square itself saturates.
  struct Case {
    const char* name;
    VInt3 v;
    std::int64_t sqr;
    int length;
  } cases[] = {
      {"one at INT32_MIN", {kMin, 0, 0}, kMinSquare, kMax},
      {"two at INT32_MIN", {kMin, kMin, 0}, kLongMax, kMax},
      {"three at INT32_MIN", {kMin, kMin, kMin}, kLongMax, kMax},
      {"three at INT32_MAX", {kMax, kMax, kMax}, kLongMax, kMax},
      {"root just fits", {kMax, 0, 0}, static_cast<std::int64_t>(kMax) * kMax, kMax},
      {"ordinary", {-3000, 4000, 0}, 25000000, 5000},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.v.sqrMagnitudeLong(), c.sqr) << c.name;
    EXPECT_EQ(c.v.magnitude(), c.length) << c.name;
    EXPECT_GE(c.v.magnitude(), 0) << c.name;
  }
  EXPECT_EQ(VInt2(kMin, kMin).sqrMagnitudeLong(), kLongMax);
  EXPECT_EQ(VInt2(kMin, kMin).magnitude(), kMax);
  // Direction survives lengths past the int range.
  EXPECT_EQ(VInt3(kMin, 0, 0).Normalized(), VInt3(-1000, 0, 0));
  // 1000 divided by the root of 3 is about 577.35.
  EXPECT_EQ(VInt3(kMin, kMin, kMin).Normalized(), VInt3(-577, -577, -577));
}

// Products are divided by 1000 and truncated: 2 * 707 * 707 / 1000 is 999.698 and gives 999.
// Scaling by a factor rounds instead: 353.5 becomes 354 and -5/3 becomes -2.
TEST(VQuaternion, ProductAndScale) {
  const VQuaternion qY90(0, 707, 0, 707);
  struct Case {
    const char* name;
    VQuaternion got, want;
  } cases[] = {
      {"identity x identity", VQuaternion::identity * VQuaternion::identity, VQuaternion::identity},
      {"identity x q", VQuaternion::identity * VQuaternion(1, -2, 3, 4), VQuaternion(1, -2, 3, 4)},
      {"q x identity", VQuaternion(1, -2, 3, 4) * VQuaternion::identity, VQuaternion(1, -2, 3, 4)},
      {"half turns add up, truncated", qY90 * qY90, VQuaternion(0, 999, 0, 0)},
      {"i x j = k", VQuaternion(1000, 0, 0, 0) * VQuaternion(0, 1000, 0, 0), VQuaternion(0, 0, 1000, 0)},
      {"j x i = -k", VQuaternion(0, 1000, 0, 0) * VQuaternion(1000, 0, 0, 0), VQuaternion(0, 0, -1000, 0)},
      {"scaled by one half, rounded", qY90 * VFactor(1, 2), VQuaternion(0, 354, 0, 354)},
      {"scale on the left", VFactor(-1, 3) * VQuaternion(3, 5, 0, -3), VQuaternion(-1, -2, 0, 1)},
      {"sum", VQuaternion(1, 2, 3, 4) + VQuaternion(1, 1, 1, 1), VQuaternion(2, 3, 4, 5)},
      {"difference", VQuaternion(1, 2, 3, 4) - VQuaternion(1, 1, 1, 1), VQuaternion(0, 1, 2, 3)},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.name << ": " << c.got.ToString();
}

// The components come from half the angle: 90 degrees uses 45, hence 707 twice. A full turn uses
// 180, whose cosine is -1, so w is -1000, the same rotation as the identity with the opposite
// sign.
TEST(VQuaternion, EulerFromThousandthsOfADegree) {
  struct Case {
    VInt3 angles;
    VQuaternion want;
  } cases[] = {
      {{0, 0, 0}, VQuaternion::identity},
      {{0, 90000, 0}, {0, 707, 0, 707}},     // about Y
      {{90000, 0, 0}, {0, 0, 707, 707}},     // the x angle turns about Z
      {{0, 0, 90000}, {707, 0, 0, 707}},     // the z angle turns about X
      {{0, 180000, 0}, {0, 1000, 0, 0}},
      {{0, -90000, 0}, {0, -707, 0, 707}},
      {{0, 360000, 0}, {0, 0, 0, -1000}},
  };
  for (const auto& c : cases) {
    VQuaternion q = VQuaternion::Euler(c.angles);
    EXPECT_EQ(q, c.want) << c.angles.ToString() << " gave " << q.ToString();
  }
  // The product order qY(y) qZ(x) qX(z).
  const VInt3 mixed(30000, 45000, 60000);
  const VQuaternion composed =
      VQuaternion::Euler({0, 45000, 0}) * VQuaternion::Euler({30000, 0, 0}) * VQuaternion::Euler({0, 0, 60000});
  const VQuaternion direct = VQuaternion::Euler(mixed);
  // The composed value went through two truncating products, so it may differ from the direct one
  // by a few units.
  EXPECT_NEAR(direct.x, composed.x, 3);
  EXPECT_NEAR(direct.y, composed.y, 3);
  EXPECT_NEAR(direct.z, composed.z, 3);
  EXPECT_NEAR(direct.w, composed.w, 3);
}

TEST(VQuaternion, TextHashEqualityAndFloats) {
  EXPECT_EQ(VQuaternion::identity.ToString(), "(0, 0, 0, 1000)");
  // Exact numbers, so a change in the order or the arithmetic of the hash is noticed.
  EXPECT_EQ(VQuaternion::identity.GetHashCode(), -1853736440);
  EXPECT_EQ(VQuaternion(1, -2, 3, -4).GetHashCode(), 250125480);
  EXPECT_FALSE(VQuaternion::identity.Equals(nullptr));
  EXPECT_TRUE(VQuaternion::identity.Equals(&VQuaternion::identity));
  EXPECT_NE(VQuaternion(0, 0, 0, 1000), VQuaternion(0, 0, 1, 1000));
  // The implicit conversion divides by 1000.
  const engine::Quaternion f = VQuaternion(0, 707, 0, 707);
  EXPECT_FLOAT_EQ(f.y, 0.707f);
  EXPECT_FLOAT_EQ(f.w, 0.707f);
}

}  // namespace
