// Core math types for the engine: vectors, colours, quaternions and scalar helpers.
//
// World axes are fixed for the whole game: X right, Y up, Z forward (left-handed).
// Angles in the public API are in degrees, because that is what level data and
// tuning values are written in; radians only appear inside the implementation.
#pragma once

#include <cmath>

namespace glowplug {

namespace mathf {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;
// Smallest length treated as non-zero when deriving a direction, and the
// default tolerance for approximate comparisons.
inline constexpr float kEpsilon = 1e-5f;

constexpr float clamp(float v, float lo, float hi) {
  return v < lo ? lo : (v > hi ? hi : v);
}
constexpr float clamp01(float v) {
  return clamp(v, 0.0f, 1.0f);
}
constexpr float lerpUnclamped(float a, float b, float t) {
  return a + (b - a) * t;
}
constexpr float lerp(float a, float b, float t) {
  return lerpUnclamped(a, b, clamp01(t));
}

// Where v lies between a and b, as a fraction clamped to [0,1]. A degenerate
// range (a == b) yields 0 rather than dividing by zero.
constexpr float inverseLerp(float a, float b, float v) {
  return a == b ? 0.0f : clamp01((v - a) / (b - a));
}

// Steps current toward target by at most maxDelta without overshooting.
constexpr float moveTowards(float current, float target, float maxDelta) {
  const float diff = target - current;
  const float dist = diff < 0.0f ? -diff : diff;
  if (dist <= maxDelta) return target;
  return current + (diff < 0.0f ? -maxDelta : maxDelta);
}

// Wraps t into [0, length). A non-positive length yields 0.
float repeat(float t, float length);

// Bounces t back and forth: 0 .. length .. 0 as t grows. pingPong(t, 0) == 0.
float pingPong(float t, float length);

// Round half to even ("banker's rounding"), independent of the FPU rounding
// mode so replays round identically everywhere. Keeps the sign of zero:
// roundHalfEven(-0.5) == -0.0.
double roundHalfEven(double v);
int roundToInt(float v);

// Shortest signed difference from a to b in degrees, in (-180, 180].
float deltaAngle(float a, float b);

// Wraps an angle in degrees into [0, 360).
float normalizeAngle360(float degrees);

}  // namespace mathf

struct Vec2 {
  float x = 0, y = 0;

  constexpr Vec2& operator+=(Vec2 o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  constexpr Vec2& operator-=(Vec2 o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  float length() const { return std::sqrt(sqrLength()); }
  constexpr float sqrLength() const { return x * x + y * y; }
};

constexpr Vec2 operator+(Vec2 a, Vec2 b) {
  return {a.x + b.x, a.y + b.y};
}
constexpr Vec2 operator-(Vec2 a, Vec2 b) {
  return {a.x - b.x, a.y - b.y};
}
constexpr Vec2 operator-(Vec2 v) {
  return {-v.x, -v.y};
}
constexpr Vec2 operator*(Vec2 v, float s) {
  return {v.x * s, v.y * s};
}
constexpr Vec2 operator*(float s, Vec2 v) {
  return v * s;
}
constexpr Vec2 operator/(Vec2 v, float s) {
  return {v.x / s, v.y / s};
}
constexpr bool operator==(Vec2 a, Vec2 b) {
  return a.x == b.x && a.y == b.y;
}
constexpr bool operator!=(Vec2 a, Vec2 b) {
  return !(a == b);
}

struct Vec3 {
  float x = 0, y = 0, z = 0;

  static constexpr Vec3 zero() { return {0, 0, 0}; }
  static constexpr Vec3 one() { return {1, 1, 1}; }
  static constexpr Vec3 up() { return {0, 1, 0}; }
  static constexpr Vec3 down() { return {0, -1, 0}; }
  static constexpr Vec3 forward() { return {0, 0, 1}; }
  static constexpr Vec3 back() { return {0, 0, -1}; }
  static constexpr Vec3 right() { return {1, 0, 0}; }
  static constexpr Vec3 left() { return {-1, 0, 0}; }

  constexpr Vec3& operator+=(Vec3 o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  constexpr Vec3& operator-=(Vec3 o) {
    x -= o.x;
    y -= o.y;
    z -= o.z;
    return *this;
  }
  float length() const { return std::sqrt(sqrLength()); }
  constexpr float sqrLength() const { return x * x + y * y + z * z; }
  // Unit vector in the same direction; vectors too short to have a direction
  // come back as zero instead of blowing up to NaN/inf.
  Vec3 normalized() const;
};

constexpr Vec3 operator+(Vec3 a, Vec3 b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}
constexpr Vec3 operator-(Vec3 a, Vec3 b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
constexpr Vec3 operator-(Vec3 v) {
  return {-v.x, -v.y, -v.z};
}
constexpr Vec3 operator*(Vec3 v, float s) {
  return {v.x * s, v.y * s, v.z * s};
}
constexpr Vec3 operator*(float s, Vec3 v) {
  return v * s;
}
constexpr Vec3 operator/(Vec3 v, float s) {
  return {v.x / s, v.y / s, v.z / s};
}
constexpr bool operator==(Vec3 a, Vec3 b) {
  return a.x == b.x && a.y == b.y && a.z == b.z;
}
constexpr bool operator!=(Vec3 a, Vec3 b) {
  return !(a == b);
}

constexpr float dot(Vec3 a, Vec3 b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
constexpr Vec3 cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
constexpr Vec3 scale(Vec3 a, Vec3 b) {
  return {a.x * b.x, a.y * b.y, a.z * b.z};
}
inline float distance(Vec3 a, Vec3 b) {
  return (b - a).length();
}
// t is clamped to [0,1] so callers can feed raw timers without overshooting.
constexpr Vec3 lerp(Vec3 a, Vec3 b, float t) {
  return a + (b - a) * mathf::clamp01(t);
}
// Moves current toward target by at most maxDelta, landing exactly on target.
Vec3 moveTowards(Vec3 current, Vec3 target, float maxDelta);

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
};

constexpr bool operator==(Color a, Color b) {
  return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}
constexpr bool operator!=(Color a, Color b) {
  return !(a == b);
}

struct Quat {
  float x = 0, y = 0, z = 0, w = 1;

  static constexpr Quat identity() { return {0, 0, 0, 1}; }

  // Rotation of `degrees` about `axis` (normalised internally). Positive
  // angles follow the left-handed convention of the world axes.
  static Quat angleAxis(float degrees, Vec3 axis);

  // Rotation applying z first, then x, then y (all in degrees, about the world
  // axes): euler(x, y, z) == angleAxis(y, up) * angleAxis(x, right) * angleAxis(z, forward).
  // This order keeps roll about the object's own Z no matter how it is pitched or yawed.
  static Quat euler(float xDeg, float yDeg, float zDeg);
  static Quat euler(Vec3 degrees) { return euler(degrees.x, degrees.y, degrees.z); }

  // Inverse of euler(): degrees with every component in [0, 360). Pitch comes
  // back in [0, 90] or [270, 360); at straight up/down the roll is folded into yaw.
  Vec3 eulerAngles() const;

  // Rotation whose forward axis points along `forward` and whose up axis is as
  // close to `up` as possible. Returns `fallback` when forward has no direction;
  // when forward is parallel to up, turns the shortest way from world forward.
  static Quat lookRotation(Vec3 forward, Vec3 up = Vec3::up(), Quat fallback = Quat::identity());

  // Shortest rotation that turns direction `from` onto direction `to`.
  static Quat fromToRotation(Vec3 from, Vec3 to);

  // Spherical interpolation along the shorter arc; t is clamped to [0,1].
  static Quat slerp(Quat a, Quat b, float t);

  // Angle in degrees of the rotation taking a to b, in [0, 180].
  static float angle(Quat a, Quat b);

  Quat inverse() const;
  // Unit quaternion; a zero quaternion becomes identity.
  Quat normalized() const;

  Vec3 forward() const;
  Vec3 right() const;
  Vec3 up() const;
};

// (a * b) rotates by b first, then by a. So world-space turns pre-multiply and
// turns about the object's own axes post-multiply.
constexpr Quat operator*(Quat a, Quat b) {
  return {
      a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
      a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Rotates v by a unit quaternion.
Vec3 operator*(Quat q, Vec3 v);

constexpr float dot(Quat a, Quat b) {
  return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

constexpr bool operator==(Quat a, Quat b) {
  return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}
constexpr bool operator!=(Quat a, Quat b) {
  return !(a == b);
}

// Componentwise comparison within eps; q and -q describe the same rotation,
// so either sign matches.
bool approxEqual(Quat a, Quat b, float eps = mathf::kEpsilon);

}  // namespace glowplug
