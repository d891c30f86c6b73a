/*
 * A pair of floats with value semantics: operators and helpers return new vectors, and only the
 * compound assignments and the mutable index change one in place. Lengths build on SqrMagnitude,
 * and clamping and per-component minima come from the scalar helpers. Equality is a distance test,
 * not a comparison of bits.
 */
#pragma once
#include <cmath>

#include "engine/math/Scalar.h"

namespace engine {

struct Vector2 {
  float x = 0, y = 0;

  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

  static constexpr Vector2 zero() { return {0, 0}; }
  static constexpr Vector2 one() { return {1, 1}; }
  static constexpr Vector2 up() { return {0, 1}; }
  static constexpr Vector2 right() { return {1, 0}; }

  // There is no range check: any index other than 0 selects y.
  float& operator[](int i) { return i == 0 ? x : y; }
  float operator[](int i) const { return i == 0 ? x : y; }

  float SqrMagnitude() const { return x * x + y * y; }
  float Magnitude() const { return std::sqrt(SqrMagnitude()); }
  Vector2 Normalized() const {
    float m = Magnitude();
    // A length of 1e-5 or less gives the zero vector instead of dividing by a tiny number, so the
    // result is not always of unit length.
    return m > 1e-5f ? Vector2{x / m, y / m} : Vector2{};
  }

  static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
  static float Distance(Vector2 a, Vector2 b) { return Vector2{a.x - b.x, a.y - b.y}.Magnitude(); }
  static Vector2 Lerp(Vector2 a, Vector2 b, float t) {
    // Clamped once for both components, so the result stays between a and b.
    t = math::Clamp01(t);
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
  }
  static Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }
  // Multiplies component by component: (2, 3) and (4, 5) give (8, 15).
  static Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
  static Vector2 Min(Vector2 a, Vector2 b) { return {math::Min(a.x, b.x), math::Min(a.y, b.y)}; }
  static Vector2 Max(Vector2 a, Vector2 b) { return {math::Max(a.x, b.x), math::Max(a.y, b.y)}; }

  friend constexpr Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
  friend constexpr Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
  friend constexpr Vector2 operator-(Vector2 a) { return {-a.x, -a.y}; }
  friend constexpr Vector2 operator*(Vector2 a, float s) { return {a.x * s, a.y * s}; }
  friend constexpr Vector2 operator*(float s, Vector2 a) { return {a.x * s, a.y * s}; }
  friend constexpr Vector2 operator/(Vector2 a, float s) { return {a.x / s, a.y / s}; }
  Vector2& operator+=(Vector2 b) { x += b.x; y += b.y; return *this; }
  Vector2& operator-=(Vector2 b) { x -= b.x; y -= b.y; return *this; }
  Vector2& operator*=(float s) { x *= s; y *= s; return *this; }
  // Approximate equality, as the engine compares vectors.
  friend bool operator==(Vector2 a, Vector2 b) { return (a - b).SqrMagnitude() < 1e-10f; }
  // Vectors less than about 1e-5 apart count as equal. Such equality is not transitive, so it does
  // not suit hashing or ordered keys.
  friend bool operator!=(Vector2 a, Vector2 b) { return !(a == b); }
};

}  // namespace engine
