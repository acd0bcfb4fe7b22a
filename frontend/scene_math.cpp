/*
 * Builds the matrices that take a point from a shape's own space to the world, to the camera and
 * to clip space, and tests spheres against the result. Matrices act on column vectors, so the
 * product is read from right to left: projection times view times model. `Frustum` takes
 * projection times view, which leaves its planes in world space, where `seesSphere` expects its
 * centres.
 */
#include "frontend/scene_math.h"

#include <cmath>

namespace glowplug::render {

Mat4 Mat4::identity() {
  Mat4 r;
  for (int i = 0; i < 4; ++i) r.at(i, i) = 1;
  return r;
}

Mat4 operator*(const Mat4& a, const Mat4& b) {
  Mat4 r;
  for (int column = 0; column < 4; ++column) {
    for (int row = 0; row < 4; ++row) {
      float sum = 0;
      for (int k = 0; k < 4; ++k) sum += a.at(row, k) * b.at(k, column);
      r.at(row, column) = sum;
    }
  }
  return r;
}

Vec3 transformPoint(const Mat4& m, Vec3 p) {
  float out[4];
  for (int row = 0; row < 4; ++row) {
    out[row] = m.at(row, 0) * p.x + m.at(row, 1) * p.y + m.at(row, 2) * p.z + m.at(row, 3);
  }
  const float w = std::abs(out[3]) > 1e-12f ? out[3] : 1e-12f;
  return {out[0] / w, out[1] / w, out[2] / w};
}

// The columns are the rotated axes, taken from the engine's own quaternion rotation so the
// matrix can never disagree with how the game turns things.
Mat4 trs(Vec3 position, Quat rotation, Vec3 scaleBy) {
  const Vec3 axes[3] = {rotation * Vec3::right() * scaleBy.x, rotation * Vec3::up() * scaleBy.y,
                        rotation * Vec3::forward() * scaleBy.z};
  Mat4 r = Mat4::identity();
  for (int column = 0; column < 3; ++column) {
    r.at(0, column) = axes[column].x;
    r.at(1, column) = axes[column].y;
    r.at(2, column) = axes[column].z;
  }
  r.at(0, 3) = position.x;
  r.at(1, 3) = position.y;
  r.at(2, 3) = position.z;
  return r;
}

Mat4 viewMatrix(Vec3 position, Quat rotation) {
  const Vec3 axes[3] = {rotation * Vec3::right(), rotation * Vec3::up(),
                        rotation * Vec3::forward()};
  Mat4 r = Mat4::identity();
  // The axes become rows here where `trs` makes them columns: a rotation's transpose is its
  // inverse. The last column then brings the camera's position to the origin. This holds only for
  // a unit quaternion.
  for (int row = 0; row < 3; ++row) {
    r.at(row, 0) = axes[row].x;
    r.at(row, 1) = axes[row].y;
    r.at(row, 2) = axes[row].z;
    r.at(row, 3) = -dot(axes[row], position);
  }
  return r;
}

Mat4 perspective(float verticalFovDegrees, float aspect, float nearPlane, float farPlane) {
  const float f = 1.0f / std::tan(verticalFovDegrees * mathf::kDeg2Rad * 0.5f);
  Mat4 r;
  r.at(0, 0) = f / aspect;
  r.at(1, 1) = f;
  // With near 1 and far 3 this row is 2z - 3, and row 3 makes w equal to z. So z = 1 gives -1 / 1
  // = -1 and z = 3 gives 3 / 3 = 1.
  r.at(2, 2) = (farPlane + nearPlane) / (farPlane - nearPlane);
  r.at(2, 3) = -2.0f * farPlane * nearPlane / (farPlane - nearPlane);
  r.at(3, 2) = 1;
  return r;
}

Mat4 orthographic(float halfWidth, float zNear, float zFar) {
  Mat4 r = Mat4::identity();
  r.at(0, 0) = 1.0f / halfWidth;
  r.at(1, 1) = 1.0f / halfWidth;
  r.at(2, 2) = 2.0f / (zFar - zNear);
  r.at(2, 3) = -(zFar + zNear) / (zFar - zNear);
  return r;
}

// Gribb and Hartmann's extraction: each plane is the fourth row plus or minus one of the others.
Frustum::Frustum(const Mat4& vp) {
  for (int i = 0; i < 6; ++i) {
    const int row = i / 2;
    const float sign = (i % 2 == 0) ? 1.0f : -1.0f;
    std::array<float, 4> p{};
    // Inside means -w <= x <= w, and likewise for y and z, so w + x and w - x are both at least 0
    // there. The planes therefore face inwards.
    for (int c = 0; c < 4; ++c) p[static_cast<size_t>(c)] = vp.at(3, c) + sign * vp.at(row, c);
    // Unit normals turn the plane value into a distance in world units, which can then be compared
    // with a radius.
    const float length = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
    if (length > 0) {
      for (float& v : p) v /= length;
    }
    planes_[static_cast<size_t>(i)] = p;
  }
}

bool Frustum::seesSphere(Vec3 c, float radius) const {
  for (const auto& p : planes_) {
    // Dropped only when wholly behind one plane. A sphere just outside a corner may still pass,
    // which costs a draw but never loses a visible shape.
    if (p[0] * c.x + p[1] * c.y + p[2] * c.z + p[3] < -radius) return false;
  }
  return true;
}

}  // namespace glowplug::render
