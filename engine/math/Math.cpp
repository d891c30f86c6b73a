/*
 * Implements the larger quaternion, colour and matrix operations. Matrices are indexed
 * m[row][column] and multiply column vectors, so translation sits in the fourth column and the
 * right-hand factor acts first. Angles come in and go out in degrees, while quaternions are built
 * from half angles in radians. FromMatrixColumns, EulerAngles and TRS share one rotation layout,
 * so a sign changed in one must change in the others. Quaternions too short to use and singular
 * matrices give the identity instead of dividing by nearly zero.
 */
#include <cctype>
#include <cmath>
#include <cstring>

#include "engine/math/Math.h"

namespace engine {

// ---- Quaternion ----

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
  // q = qy * qx * qz: z is applied first, then x, then y.
  float hx = xDeg * math::Deg2Rad * 0.5f, hy = yDeg * math::Deg2Rad * 0.5f, hz = zDeg * math::Deg2Rad * 0.5f;
  Quaternion qx{std::sin(hx), 0, 0, std::cos(hx)};
  Quaternion qy{0, std::sin(hy), 0, std::cos(hy)};
  Quaternion qz{0, 0, std::sin(hz), std::cos(hz)};
  return qy * qx * qz;
}

Quaternion Quaternion::AngleAxis(float deg, Vector3 axis) {
  Vector3 n = axis.Normalized();
  // A zero axis has no direction to turn about. Otherwise, 90 degrees about (0, 2, 0) gives (0,
  // 0.7071, 0, 0.7071).
  if (n.SqrMagnitude() == 0.0f) return identity();
  float h = deg * math::Deg2Rad * 0.5f;
  float s = std::sin(h);
  return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

Quaternion Quaternion::Inverse(Quaternion q) {
  // Dividing the conjugate by the squared length also inverts quaternions that are not of unit
  // length.
  float n = Dot(q, q);
  if (n < 1e-20f) return identity();
  return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

Quaternion Quaternion::Normalize(Quaternion q) {
  float n = std::sqrt(Dot(q, q));
  if (n < 1e-10f) return identity();
  return {q.x / n, q.y / n, q.z / n, q.w / n};
}

static Quaternion FromMatrixColumns(Vector3 right, Vector3 up, Vector3 fwd) {
  // Columns are the images of x, y, z.
  float m00 = right.x, m01 = up.x, m02 = fwd.x;
  float m10 = right.y, m11 = up.y, m12 = fwd.y;
  float m20 = right.z, m21 = up.z, m22 = fwd.z;
  // The columns must be orthonormal. The branches pick a component well away from zero, since s is
  // four times its size and divides the others. A half turn about y has diagonal (-1, 1, -1): the
  // trace is -1, the m11 branch gets s = 4 and the result is y = 1, the rest 0.
  float trace = m00 + m11 + m22;
  Quaternion q;
  if (trace > 0) {
    float s = std::sqrt(trace + 1.0f) * 2;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return Quaternion::Normalize(q);
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
  Vector3 f = forward.Normalized();
  if (f.SqrMagnitude() == 0.0f) return identity();
  // up need not be of unit length or at right angles to forward. A zero up also gives a zero cross
  // product and takes the fallback.
  Vector3 r = Vector3::Cross(up, f);
  if (r.SqrMagnitude() < 1e-12f) {
    // forward parallel to up: any right will do
    return FromToRotation(Vector3::forward(), f);
  }
  r = r.Normalized();
  // Rebuilds up from the other two axes, so the three columns are orthonormal; the caller's up
  // only sets the roll.
  Vector3 u = Vector3::Cross(f, r);
  return FromMatrixColumns(r, u, f);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
  Vector3 a = from.Normalized(), b = to.Normalized();
  if (a.SqrMagnitude() == 0.0f || b.SqrMagnitude() == 0.0f) return identity();
  float d = Vector3::Dot(a, b);
  if (d > 1.0f - 1e-6f) return identity();
  // For opposite directions both the cross product and 1 + d vanish, so a half turn about a
  // perpendicular axis is used. Crossing with right fails when a lies along x, hence the second
  // try with up.
  if (d < -1.0f + 1e-6f) {
    Vector3 axis = Vector3::Cross(Vector3::right(), a);
    if (axis.SqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up(), a);
    return AngleAxis(180.0f, axis);
  }
  Vector3 c = Vector3::Cross(a, b);
  // The cross product with 1 + cos is the half-angle quaternion before scaling: x to y gives (0,
  // 0, 1, 1), normalised to (0, 0, 0.7071, 0.7071).
  return Normalize({c.x, c.y, c.z, 1.0f + d});
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
  t = math::Clamp01(t);
  // q and -q are the same rotation; flipping b makes the blend take the shorter way.
  if (Dot(a, b) < 0) b = {-b.x, -b.y, -b.z, -b.w};
  return Normalize({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t});
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
  t = math::Clamp01(t);
  float d = Dot(a, b);
  if (d < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  // Near d = 1 the sine below goes to zero. The straight blend is close enough for such small
  // arcs, and d is no longer negative, so Lerp flips nothing.
  if (d > 0.9995f) return Lerp(a, b, t);
  float th = std::acos(math::Clamp(d, -1.0f, 1.0f));
  float s = std::sin(th);
  float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
  return Normalize({a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb});
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
  // The absolute value treats q and -q as equal, which keeps the result within 0..180. d is the
  // cosine of half the angle, hence the doubling below.
  float d = std::fabs(Dot(Normalize(a), Normalize(b)));
  if (d > 1.0f - 1e-6f) return 0.0f;
  return std::acos(math::Min(d, 1.0f)) * 2.0f * math::Rad2Deg;
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
  float angle = Angle(from, to);
  // Avoids dividing by zero and lands exactly on the target once Angle reports no difference, at
  // about 0.16 degrees or less.
  if (angle == 0.0f) return to;
  // With 90 degrees to go and a limit of 30, t is 1/3. The cap at 1 prevents overshoot.
  return Slerp(from, to, math::Min(1.0f, maxDegrees / angle));
}

static float Wrap360(float deg) {
  // fmod keeps the sign of its input, so -90 stays -90 and becomes 270 below. Results within 1e-4
  // of 360 turn to 0, so a tiny negative rounding error does not read as almost a full turn.
  float r = std::fmod(deg, 360.0f);
  if (r < 0) r += 360.0f;
  if (r >= 360.0f - 1e-4f) r = 0.0f;
  return r;
}

Vector3 Quaternion::EulerAngles() const {
  // R = Ry * Rx * Rz: m12 = -sin x, m02 / m22 give y, m10 / m11 give z.
  Quaternion q = Normalize(*this);
  float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
  float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
  float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
  float m00 = 1 - 2 * (yy + zz), m02 = 2 * (xz + wy);
  float m10 = 2 * (xy + wz), m11 = 1 - 2 * (xx + zz), m12 = 2 * (yz - wx);
  float m20 = 2 * (xz - wy), m22 = 1 - 2 * (xx + yy);
  // Rounding can push the value just past 1, where asin would give NaN.
  float sx = math::Clamp(-m12, -1.0f, 1.0f);
  // asin yields only -90..90, so the angles may differ from those given to Euler while the
  // rotation is the same: Euler(100, 0, 0) reads back as (80, 180, 180).
  float x = std::asin(sx), y, z;
  // Within about 0.26 degrees of straight up or down, the four terms used here are nearly zero and
  // atan2 would return noise.
  if (std::fabs(sx) < 0.99999f) {
    y = std::atan2(m02, m22);
    z = std::atan2(m10, m11);
  } else {
    // Gimbal lock: put all the turn about the vertical in y.
    y = std::atan2(-m20, m00);
    z = 0;
  }
  return {Wrap360(x * math::Rad2Deg), Wrap360(y * math::Rad2Deg), Wrap360(z * math::Rad2Deg)};
}

// ---- Color ----

static int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// out is written only on success. "#FF8000" gives bytes 255, 128, 0 and the preset alpha 255.
bool Color::TryParseHtml(const char* text, Color& out) {
  if (!text) return false;
  if (*text == '#') ++text;
  std::size_t n = std::strlen(text);
  // The length is checked without the '#', so the loop reads whole digit pairs inside the string.
  if (n != 6 && n != 8) return false;
  int bytes[4] = {0, 0, 0, 255};
  for (std::size_t i = 0; i < n / 2; ++i) {
    int hi = HexDigit(text[2 * i]), lo = HexDigit(text[2 * i + 1]);
    if (hi < 0 || lo < 0) return false;
    bytes[i] = hi * 16 + lo;
  }
  out = FromBytes(static_cast<uint8_t>(bytes[0]), static_cast<uint8_t>(bytes[1]), static_cast<uint8_t>(bytes[2]),
                  static_cast<uint8_t>(bytes[3]));
  return true;
}

// ---- Matrix4x4 ----

Matrix4x4 Matrix4x4::Translate(Vector3 t) {
  Matrix4x4 r;
  r.m[0][3] = t.x;
  r.m[1][3] = t.y;
  r.m[2][3] = t.z;
  return r;
}

Matrix4x4 Matrix4x4::Rotate(Quaternion q) { return TRS({}, q, Vector3::one()); }

Matrix4x4 Matrix4x4::Scale(Vector3 s) {
  Matrix4x4 r;
  r.m[0][0] = s.x;
  r.m[1][1] = s.y;
  r.m[2][2] = s.z;
  return r;
}

// Scales first, then rotates, then translates: each rotation column is multiplied by its own scale
// factor. q must be of unit length, as it is not normalised here.
Matrix4x4 Matrix4x4::TRS(Vector3 t, Quaternion q, Vector3 s) {
  float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
  float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
  float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
  Matrix4x4 r;
  r.m[0][0] = (1 - 2 * (yy + zz)) * s.x;
  r.m[0][1] = 2 * (xy - wz) * s.y;
  r.m[0][2] = 2 * (xz + wy) * s.z;
  r.m[1][0] = 2 * (xy + wz) * s.x;
  r.m[1][1] = (1 - 2 * (xx + zz)) * s.y;
  r.m[1][2] = 2 * (yz - wx) * s.z;
  r.m[2][0] = 2 * (xz - wy) * s.x;
  r.m[2][1] = 2 * (yz + wx) * s.y;
  r.m[2][2] = (1 - 2 * (xx + yy)) * s.z;
  r.m[0][3] = t.x;
  r.m[1][3] = t.y;
  r.m[2][3] = t.z;
  return r;
}

// Maps the box to -1..1 on each axis, with z = -n going to -1 and z = -f to 1. For l = 0 and r =
// 800, x = 800 gives 2 - 1 = 1. Opposite planes must differ.
Matrix4x4 Matrix4x4::Ortho(float l, float r, float b, float t, float n, float f) {
  Matrix4x4 o;
  o.m[0][0] = 2 / (r - l);
  o.m[1][1] = 2 / (t - b);
  o.m[2][2] = -2 / (f - n);
  o.m[0][3] = -(r + l) / (r - l);
  o.m[1][3] = -(t + b) / (t - b);
  o.m[2][3] = -(f + n) / (f - n);
  return o;
}

Matrix4x4 Matrix4x4::Perspective(float fovDeg, float aspect, float n, float f) {
  // The angle is the vertical one, as only x is divided by aspect; 90 degrees gives c = 1.
  float c = 1.0f / std::tan(fovDeg * math::Deg2Rad * 0.5f);
  Matrix4x4 p;
  p.m[0][0] = c / aspect;
  p.m[1][1] = c;
  p.m[2][2] = -(f + n) / (f - n);
  p.m[2][3] = -2 * f * n / (f - n);
  // Copies -z into w, so the later divide by w shrinks distant points; the zero below keeps w free
  // of any constant.
  p.m[3][2] = -1;
  p.m[3][3] = 0;
  return p;
}

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
  Matrix4x4 r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += a.m[i][k] * b.m[k][j];
      r.m[i][j] = s;
    }
  return r;
}

Matrix4x4 Matrix4x4::Transpose() const {
  Matrix4x4 r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) r.m[i][j] = m[j][i];
  return r;
}

Matrix4x4 Matrix4x4::Inverse() const {
  // Gauss-Jordan with partial pivoting, in double for headroom.
  double a[4][8];
  // Puts the identity to the right of the matrix; the row steps that turn the left half into the
  // identity turn the right half into the inverse.
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      a[i][j] = m[i][j];
      a[i][j + 4] = (i == j) ? 1.0 : 0.0;
    }
  for (int c = 0; c < 4; ++c) {
    int p = c;
    for (int r = c + 1; r < 4; ++r)
      if (std::fabs(a[r][c]) > std::fabs(a[p][c])) p = r;
    // No usable pivot means the matrix is singular. The caller gets the identity and no other sign
    // of failure.
    if (std::fabs(a[p][c]) < 1e-12) return identity();
    if (p != c)
      for (int j = 0; j < 8; ++j) std::swap(a[p][j], a[c][j]);
    double inv = 1.0 / a[c][c];
    for (int j = 0; j < 8; ++j) a[c][j] *= inv;
    for (int r = 0; r < 4; ++r) {
      if (r == c) continue;
      double f = a[r][c];
      if (f == 0) continue;
      for (int j = 0; j < 8; ++j) a[r][j] -= f * a[c][j];
    }
  }
  Matrix4x4 out;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) out.m[i][j] = static_cast<float>(a[i][j + 4]);
  return out;
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
  Vector4 v = (*this) * Vector4(p, 1.0f);
  // A projection needs the divide by w. Affine matrices give w = 1 and skip it, and w = 0 is left
  // undivided.
  if (v.w != 0 && v.w != 1) return {v.x / v.w, v.y / v.w, v.z / v.w};
  return {v.x, v.y, v.z};
}

// Ignores the bottom row, so it matches MultiplyPoint only for affine matrices.
Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
  return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
          m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
          m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
}

// Leaves out the translation column, as suits directions and offsets.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
  return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
          m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
}

Vector4 Matrix4x4::operator*(Vector4 v) const {
  Vector4 r;
  for (int i = 0; i < 4; ++i) r[i] = m[i][0] * v.x + m[i][1] * v.y + m[i][2] * v.z + m[i][3] * v.w;
  return r;
}

}  // namespace engine
