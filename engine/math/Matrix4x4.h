#pragma once
// Column-vector 4x4 matrix: p' = M * p; m[row][col].
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {

struct Matrix4x4 {
  float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

  static Matrix4x4 identity() { return {}; }
  static Matrix4x4 Translate(Vector3 t);
  static Matrix4x4 Rotate(Quaternion q);
  static Matrix4x4 Scale(Vector3 s);
  static Matrix4x4 TRS(Vector3 t, Quaternion r, Vector3 s);
  static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
  static Matrix4x4 Perspective(float fovDeg, float aspect, float zNear, float zFar);

  // General inverse; identity when singular.
  Matrix4x4 Inverse() const;
  Matrix4x4 Transpose() const;

  Vector3 MultiplyPoint(Vector3 p) const;      // with the projective divide
  Vector3 MultiplyPoint3x4(Vector3 p) const;   // affine only
  Vector3 MultiplyVector(Vector3 v) const;     // no translation
  Vector4 operator*(Vector4 v) const;
  Vector3 GetPosition() const { return {m[0][3], m[1][3], m[2][3]}; }

  friend Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
};

}  // namespace engine
