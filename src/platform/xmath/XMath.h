#pragma once
// Matrix, vector, quaternion and plane helpers in the Direct3D conventions the
// game's numbers are written in: row vectors multiplied on the left of a
// matrix (p' = p M), translation in elements 12 to 14, left-handed view and
// projection matrices, clip depth 0 to 1, quaternions with w last.

namespace xm {

struct Vector2 {
  float x, y;
};

struct Vector3 {
  float x, y, z;
};

struct Vector4 {
  float x, y, z, w;
};

struct Quaternion {
  float x, y, z, w;
};

// a x + b y + c z + d = 0, (a, b, c) the normal.
struct Plane {
  float a, b, c, d;
};

struct Matrix {
  float m[4][4];

  float& operator()(int row, int col) { return m[row][col]; }
  float operator()(int row, int col) const { return m[row][col]; }
  // Element i of the 16 floats in memory order (row-major).
  float& At(int i) { return m[i >> 2][i & 3]; }
  float At(int i) const { return m[i >> 2][i & 3]; }
};

// ---- vectors
Vector3 Add(const Vector3& a, const Vector3& b);
Vector3 Subtract(const Vector3& a, const Vector3& b);
Vector3 Scale(const Vector3& v, float s);
float Dot(const Vector3& a, const Vector3& b);
Vector3 Cross(const Vector3& a, const Vector3& b);
float Length(const Vector3& v);
// Unit vector along v; the zero vector stays zero.
Vector3 Normalise(const Vector3& v);

// (x, y, z, 1) M divided by the resulting w.
Vector3 TransformCoord(const Vector3& v, const Matrix& m);
// (x, y, z, 0) M: directions ignore the translation.
Vector3 TransformNormal(const Vector3& v, const Matrix& m);
// (x, y, z, 1) M with w kept.
Vector4 Transform(const Vector3& v, const Matrix& m);

// ---- matrices
Matrix Identity();
// a then b: a point transformed by the result is p a b.
Matrix Multiply(const Matrix& a, const Matrix& b);
inline Matrix operator*(const Matrix& a, const Matrix& b) { return Multiply(a, b); }
Matrix Transpose(const Matrix& m);
float Determinant(const Matrix& m);
// false (out untouched) when m is singular; the determinant is stored when asked.
bool Inverse(Matrix& out, const Matrix& m, float* determinant = nullptr);

Matrix Translation(float x, float y, float z);
Matrix Scaling(float x, float y, float z);
// Angles in radians, rotating clockwise when looking down the axis towards
// the origin (the left-handed sense).
Matrix RotationX(float angle);
Matrix RotationY(float angle);
Matrix RotationZ(float angle);
// The axis need not be of unit length.
Matrix RotationAxis(const Vector3& axis, float angle);
// Roll about z first, then pitch about x, then yaw about y.
Matrix RotationYawPitchRoll(float yaw, float pitch, float roll);
Matrix RotationQuaternion(const Quaternion& q);

Matrix LookAtLH(const Vector3& eye, const Vector3& at, const Vector3& up);
// Vertical field of view in radians; depth maps near..far to 0..1.
Matrix PerspectiveFovLH(float fovY, float aspect, float zNear, float zFar);
// The view volume's bounds on the near plane.
Matrix PerspectiveOffCenterLH(float left, float right, float bottom, float top, float zNear,
                              float zFar);
Matrix OrthoLH(float width, float height, float zNear, float zFar);
Matrix OrthoOffCenterLH(float left, float right, float bottom, float top, float zNear, float zFar);

// ---- quaternions
float Dot(const Quaternion& a, const Quaternion& b);
// Unit quaternion along q; a zero quaternion stays zero.
Quaternion Normalise(const Quaternion& q);
// The rotation of the upper 3x3 of m, assumed a pure rotation.
Quaternion QuaternionFromMatrix(const Matrix& m);
Quaternion QuaternionAxisAngle(const Vector3& axis, float angle);
Quaternion QuaternionYawPitchRoll(float yaw, float pitch, float roll);
// From a (t = 0) to b (t = 1) along the shorter arc; nearly equal rotations
// blend linearly. Not renormalised.
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);

// ---- planes
Plane PlaneFromPoints(const Vector3& a, const Vector3& b, const Vector3& c);
Plane PlaneFromPointNormal(const Vector3& point, const Vector3& normal);
Plane Normalise(const Plane& p);
// a x + b y + c z + d for the point.
float PlaneDotCoord(const Plane& p, const Vector3& v);
// Where the line through p1 and p2 meets the plane; false when it runs parallel.
bool PlaneIntersectLine(Vector3& out, const Plane& p, const Vector3& p1, const Vector3& p2);

}  // namespace xm
