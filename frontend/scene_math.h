// The matrices the scene renderer hands to OpenGL. Column-major like GLSL, in the world's own
// left-handed frame (X right, Y up, Z forward): the camera looks along its +Z, so the view and
// projection keep that handedness all the way to OpenGL's clip space and no axis is mirrored.
#pragma once

#include <array>

#include "engine/math.h"

namespace glowplug::render {

struct Mat4 {
  std::array<float, 16> m{};  // column-major: m[column * 4 + row]

  static Mat4 identity();
  float& at(int row, int column) { return m[static_cast<size_t>(column * 4 + row)]; }
  float at(int row, int column) const { return m[static_cast<size_t>(column * 4 + row)]; }
  const float* data() const { return m.data(); }
};

// A colour's red, green and blue as a vector, for mixing light.
inline Vec3 rgb(Color c) {
  return {c.r, c.g, c.b};
}

Mat4 operator*(const Mat4& a, const Mat4& b);
Vec3 transformPoint(const Mat4& m, Vec3 p);  // with the perspective divide

// Translation · rotation · scale: an object's pose with a shape's size folded into the scale.
Mat4 trs(Vec3 position, Quat rotation, Vec3 scale);
// The inverse of a camera's pose: world to the camera's own axes.
Mat4 viewMatrix(Vec3 position, Quat rotation);
// Perspective along +Z; depth -1 at `nearPlane`, +1 at `farPlane`.
Mat4 perspective(float verticalFovDegrees, float aspect, float nearPlane, float farPlane);
// Orthographic box in view space: x and y in [-halfWidth, halfWidth], z in [zNear, zFar].
Mat4 orthographic(float halfWidth, float zNear, float zFar);

// The six planes of a view-projection's frustum, for dropping shapes that cannot be seen.
class Frustum {
 public:
  explicit Frustum(const Mat4& viewProjection);
  bool seesSphere(Vec3 centre, float radius) const;

 private:
  std::array<std::array<float, 4>, 6> planes_{};
};

}  // namespace glowplug::render
