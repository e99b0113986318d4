#include "vaun/geom/vector.h"

#include <algorithm>
#include <cmath>

#include "vaun/geom/maths.h"

namespace {

VECTOR3 Normalized(const VECTOR3& v) { return v * (1 / VECTOR_length3(v)); }

// Turns row `from` towards row `to`; the third row is the axis.
void RotateRows(MATRIX3 m, int from, int to, float angle, MATRIX3* dst) {
  const float sin = MATH_sinf(angle);
  const float cos = MATH_cosf(angle);
  *dst = m;
  dst->row[from] = m.row[from] * cos + m.row[to] * sin;
  dst->row[to] = m.row[to] * cos - m.row[from] * sin;
}

}  // namespace

const VECTOR3* VECTOR_add(const VECTOR3& a, const VECTOR3& b, VECTOR3* out) {
  *out = a + b;
  return &a + 1;
}

const VECTOR3* VECTOR_sub(const VECTOR3& a, const VECTOR3& b, VECTOR3* out) {
  *out = a - b;
  return &a + 1;
}

float VECTOR_dot(const VECTOR3& a, const VECTOR3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
float VECTOR_dot3(const VECTOR3& a, const VECTOR3& b) { return VECTOR_dot(a, b); }

void VECTOR_cross(const VECTOR3& a, const VECTOR3& b, VECTOR3* out) {
  *out = VECTOR3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float VECTOR_length3(const VECTOR3& v) { return MATH_sqrtf(VECTOR_dot(v, v)); }
float VECTOR_distance(const VECTOR3& a, const VECTOR3& b) { return VECTOR_length3(b - a); }
void VECTOR_transform(const VECTOR3& v, const MATRIX3& m, VECTOR3* out) { *out = v * m; }
void VECTOR_normalize(const VECTOR3& v, VECTOR3* out) { *out = Normalized(v); }

void VECTOR_setlength(const VECTOR3& v, float length, VECTOR3* out) {
  *out = Normalized(v) * length;
}

void VECTOR_crossnormal(const VECTOR3& a, const VECTOR3& b, VECTOR3* out) {
  VECTOR_cross(a, b, out);
  *out = Normalized(*out);
}

float VECTOR_angle(const VECTOR3& a, const VECTOR3& b) {
  // Rounding can carry the cosine of parallel vectors past 1.
  const double cos = std::clamp(VECTOR_dot(Normalized(a), Normalized(b)), -1.0f, 1.0f);
  return static_cast<float>(std::acos(cos) * kTurnsPerRadian);
}

void VECTOR_addarray(int count, const VECTOR3* in, VECTOR3 v, VECTOR3* out) {
  for (int i = 0; i < count; ++i) out[i] = in[i] + v;
}

void VECTOR_subarray(int count, const VECTOR3* in, VECTOR3 v, VECTOR3* out) {
  for (int i = 0; i < count; ++i) out[i] = in[i] - v;
}

void VECTOR_scalearray(int count, const VECTOR3* in, float scale, VECTOR3* out) {
  for (int i = 0; i < count; ++i) out[i] = in[i] * scale;
}

void VECTOR_dotarray(int count, const VECTOR3* in, VECTOR3 v, float* out) {
  for (int i = 0; i < count; ++i) out[i] = VECTOR_dot(in[i], v);
}

void MATRIX_rotatex(const MATRIX3& src, float angle, MATRIX3* dst) {
  RotateRows(src, 1, 2, angle, dst);
}

void MATRIX_rotatey(const MATRIX3& src, float angle, MATRIX3* dst) {
  RotateRows(src, 2, 0, angle, dst);
}

void MATRIX_rotatez(const MATRIX3& src, float angle, MATRIX3* dst) {
  RotateRows(src, 0, 1, angle, dst);
}

void MATRIX_setrotatex(MATRIX3* dst, float angle) { MATRIX_rotatex(kIdentityMatrix, angle, dst); }
void MATRIX_setrotatey(MATRIX3* dst, float angle) { MATRIX_rotatey(kIdentityMatrix, angle, dst); }
void MATRIX_setrotatez(MATRIX3* dst, float angle) { MATRIX_rotatez(kIdentityMatrix, angle, dst); }

void MATRIX_axisangle(const VECTOR3& axis, float angle, MATRIX3* dst) {
  if (angle == 0) {
    *dst = kIdentityMatrix;
    return;
  }
  const VECTOR3 n = Normalized(axis);
  const float cos = MATH_cosf(angle);
  const VECTOR3 s = n * MATH_sinf(angle);
  const VECTOR3 t = n * (1 - cos);
  dst->row[0] = n * t.x + VECTOR3{cos, s.z, -s.y};
  dst->row[1] = n * t.y + VECTOR3{-s.z, cos, s.x};
  dst->row[2] = n * t.z + VECTOR3{s.y, -s.x, cos};
}

void MATRIX_scale(const MATRIX3& src, const VECTOR3& factors, MATRIX3* dst) {
  *dst = MATRIX3{{src.row[0] * factors.x, src.row[1] * factors.y, src.row[2] * factors.z}};
}

void MATRIX_transpose(const MATRIX3& src, MATRIX3* dst) {
  const auto [a, b, c] = src.row;
  *dst = MATRIX3{{{a.x, b.x, c.x}, {a.y, b.y, c.y}, {a.z, b.z, c.z}}};
}

void MATRIX_transform3(const MATRIX3& a, const MATRIX3& b, MATRIX3* dst) {
  *dst = MATRIX3{{a.row[0] * b, a.row[1] * b, a.row[2] * b}};
}
