// Vectors and 3x3 matrices. A point is a row, p' = p * M, so row r of a matrix is where axis r
// goes. Angles are in turns. A result may be one of the inputs unless the call says otherwise.
#pragma once

struct VECTOR3 {
  float x, y, z;

  bool operator==(const VECTOR3&) const = default;
};

struct MATRIX3 {
  VECTOR3 row[3];

  bool operator==(const MATRIX3&) const = default;
};
static_assert(sizeof(MATRIX3) == 9 * sizeof(float));

constexpr MATRIX3 kIdentityMatrix = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};

constexpr VECTOR3 operator+(VECTOR3 a, VECTOR3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
constexpr VECTOR3 operator-(VECTOR3 a, VECTOR3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
constexpr VECTOR3 operator*(VECTOR3 v, float s) { return {v.x * s, v.y * s, v.z * s}; }
constexpr VECTOR3 operator*(VECTOR3 v, const MATRIX3& m) {
  return m.row[0] * v.x + m.row[1] * v.y + m.row[2] * v.z;
}

// Both return the address after a, for walking an array.
const VECTOR3* VECTOR_add(const VECTOR3& a, const VECTOR3& b, VECTOR3* out);
const VECTOR3* VECTOR_sub(const VECTOR3& a, const VECTOR3& b, VECTOR3* out);

float VECTOR_dot(const VECTOR3& a, const VECTOR3& b);
float VECTOR_dot3(const VECTOR3& a, const VECTOR3& b);
void VECTOR_cross(const VECTOR3& a, const VECTOR3& b, VECTOR3* out);
float VECTOR_length3(const VECTOR3& v);
float VECTOR_distance(const VECTOR3& a, const VECTOR3& b);
void VECTOR_transform(const VECTOR3& v, const MATRIX3& m, VECTOR3* out);

// These need a direction: none takes the zero vector.
void VECTOR_normalize(const VECTOR3& v, VECTOR3* out);
void VECTOR_setlength(const VECTOR3& v, float length, VECTOR3* out);
void VECTOR_crossnormal(const VECTOR3& a, const VECTOR3& b, VECTOR3* out);
float VECTOR_angle(const VECTOR3& a, const VECTOR3& b);

void VECTOR_addarray(int count, const VECTOR3* in, VECTOR3 v, VECTOR3* out);
void VECTOR_subarray(int count, const VECTOR3* in, VECTOR3 v, VECTOR3* out);
void VECTOR_scalearray(int count, const VECTOR3* in, float scale, VECTOR3* out);
void VECTOR_dotarray(int count, const VECTOR3* in, VECTOR3 v, float* out);

void MATRIX_setrotatex(MATRIX3* dst, float angle);
void MATRIX_setrotatey(MATRIX3* dst, float angle);
void MATRIX_setrotatez(MATRIX3* dst, float angle);

// Turn about one of the object's own axes: the rotation is applied before src.
void MATRIX_rotatex(const MATRIX3& src, float angle, MATRIX3* dst);
void MATRIX_rotatey(const MATRIX3& src, float angle, MATRIX3* dst);
void MATRIX_rotatez(const MATRIX3& src, float angle, MATRIX3* dst);

// An angle of exactly 0 gives the identity, whatever the axis.
void MATRIX_axisangle(const VECTOR3& axis, float angle, MATRIX3* dst);

// Multiplies each row by its own factor.
void MATRIX_scale(const MATRIX3& src, const VECTOR3& factors, MATRIX3* dst);
void MATRIX_transpose(const MATRIX3& src, MATRIX3* dst);

// dst = a * b: apply a, then b.
void MATRIX_transform3(const MATRIX3& a, const MATRIX3& b, MATRIX3* dst);
