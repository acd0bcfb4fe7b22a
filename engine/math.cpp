#include "engine/math.h"

#include <cmath>

namespace glowplug {

namespace mathf {

float repeat(float t, float length) {
  if (!(length > 0.0f)) return 0.0f;
  const float r = t - std::floor(t / length) * length;
  // Float rounding can land exactly on `length` (e.g. tiny negative t) or just
  // below zero; fold both back so callers can rely on the half-open range.
  if (r >= length || r < 0.0f) return 0.0f;
  return r;
}

float pingPong(float t, float length) {
  const float r = repeat(t, length * 2.0f);
  return length - std::fabs(r - length);
}

double roundHalfEven(double v) {
  if (!std::isfinite(v)) return v;
  const double lower = std::floor(v);
  const double frac = v - lower;
  double r;
  if (frac < 0.5) {
    r = lower;
  } else if (frac > 0.5) {
    r = lower + 1.0;
  } else {
    r = std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
  }
  // -0.4 and -0.5 round to negative zero, matching the hardware rounding of
  // the same values.
  return r == 0.0 ? std::copysign(0.0, v) : r;
}

int roundToInt(float v) {
  return static_cast<int>(roundHalfEven(static_cast<double>(v)));
}

float deltaAngle(float a, float b) {
  float d = repeat(b - a, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  return d;
}

float normalizeAngle360(float degrees) {
  return repeat(degrees, 360.0f);
}

}  // namespace mathf

Vec3 Vec3::normalized() const {
  const float len = length();
  if (len > mathf::kEpsilon) return *this / len;
  return zero();
}

Vec3 moveTowards(Vec3 current, Vec3 target, float maxDelta) {
  const Vec3 diff = target - current;
  const float dist = diff.length();
  if (dist <= maxDelta || dist == 0.0f) return target;
  return current + diff / dist * maxDelta;
}

namespace {

// Builds a unit quaternion from an orthonormal basis given as matrix columns
// (the images of world right, up and forward). Picks the largest diagonal
// term as pivot to stay accurate near 180 degree turns.
Quat fromBasis(Vec3 r, Vec3 u, Vec3 f) {
  const double m00 = r.x, m10 = r.y, m20 = r.z;
  const double m01 = u.x, m11 = u.y, m21 = u.z;
  const double m02 = f.x, m12 = f.y, m22 = f.z;
  const double trace = m00 + m11 + m22;
  double qx, qy, qz, qw;
  if (trace > 0.0) {
    const double s = std::sqrt(trace + 1.0) * 2.0;
    qw = 0.25 * s;
    qx = (m21 - m12) / s;
    qy = (m02 - m20) / s;
    qz = (m10 - m01) / s;
  } else if (m00 > m11 && m00 > m22) {
    const double s = std::sqrt(1.0 + m00 - m11 - m22) * 2.0;
    qw = (m21 - m12) / s;
    qx = 0.25 * s;
    qy = (m01 + m10) / s;
    qz = (m02 + m20) / s;
  } else if (m11 > m22) {
    const double s = std::sqrt(1.0 + m11 - m00 - m22) * 2.0;
    qw = (m02 - m20) / s;
    qx = (m01 + m10) / s;
    qy = 0.25 * s;
    qz = (m12 + m21) / s;
  } else {
    const double s = std::sqrt(1.0 + m22 - m00 - m11) * 2.0;
    qw = (m10 - m01) / s;
    qx = (m02 + m20) / s;
    qy = (m12 + m21) / s;
    qz = 0.25 * s;
  }
  return Quat{static_cast<float>(qx), static_cast<float>(qy), static_cast<float>(qz),
              static_cast<float>(qw)}
      .normalized();
}

double wrap360(double degrees) {
  double r = std::fmod(degrees, 360.0);
  if (r < 0.0) r += 360.0;
  return r;
}

}  // namespace

Quat Quat::angleAxis(float degrees, Vec3 axis) {
  const Vec3 n = axis.normalized();
  if (n == Vec3::zero()) return identity();
  const float half = degrees * mathf::kDeg2Rad * 0.5f;
  const float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quat Quat::euler(float xDeg, float yDeg, float zDeg) {
  return angleAxis(yDeg, Vec3::up()) * angleAxis(xDeg, Vec3::right()) *
         angleAxis(zDeg, Vec3::forward());
}

Vec3 Quat::eulerAngles() const {
  const Quat q = normalized();
  const double qx = q.x, qy = q.y, qz = q.z, qw = q.w;
  // Rotation matrix entries needed for R = Ry * Rx * Rz, where
  // row 1 = (cx*sz, cx*cz, -sx) and column 2 = (sy*cx, -sx, cy*cx).
  const double m00 = 1.0 - 2.0 * (qy * qy + qz * qz);
  const double m01 = 2.0 * (qx * qy - qw * qz);
  const double m02 = 2.0 * (qx * qz + qw * qy);
  const double m10 = 2.0 * (qx * qy + qw * qz);
  const double m11 = 1.0 - 2.0 * (qx * qx + qz * qz);
  const double m12 = 2.0 * (qy * qz - qw * qx);
  const double m22 = 1.0 - 2.0 * (qx * qx + qy * qy);

  const double cosX = std::sqrt(m10 * m10 + m11 * m11);
  const double pitch = std::atan2(-m12, cosX);
  double yaw, roll;
  // Float quaternions carry ~1e-7 noise, so once cos(pitch) falls to around
  // sqrt of that, yaw and roll can no longer be told apart reliably; fold the
  // roll into yaw instead of returning noise.
  constexpr double kGimbal = 5e-4;
  if (cosX > kGimbal) {
    yaw = std::atan2(m02, m22);
    roll = std::atan2(m10, m11);
  } else if (-m12 > 0.0) {
    // Looking straight down: row 0 is (cos(yaw - roll), sin(yaw - roll), 0).
    yaw = std::atan2(m01, m00);
    roll = 0.0;
  } else {
    // Looking straight up: row 0 is (cos(yaw + roll), -sin(yaw + roll), 0).
    yaw = std::atan2(-m01, m00);
    roll = 0.0;
  }
  constexpr double kToDeg = 180.0 / 3.14159265358979323846;
  const auto finish = [&](double radians) {
    const float deg = static_cast<float>(wrap360(radians * kToDeg));
    // Rounding to float can produce exactly 360 from 359.99999999.
    return deg >= 360.0f ? 0.0f : deg;
  };
  return {finish(pitch), finish(yaw), finish(roll)};
}

Quat Quat::fromToRotation(Vec3 from, Vec3 to) {
  const Vec3 a = from.normalized();
  const Vec3 b = to.normalized();
  if (a == Vec3::zero() || b == Vec3::zero()) return identity();
  const float d = dot(a, b);
  if (d >= 1.0f - 1e-6f) return identity();
  if (d <= -1.0f + 1e-6f) {
    // Opposite directions: any perpendicular axis works. Prefer one that
    // turns about world up, so turning forward onto back is a plain about-face.
    Vec3 axis = cross(a, Vec3::right());
    if (axis.sqrLength() < 1e-6f) axis = cross(a, Vec3::up());
    return angleAxis(180.0f, axis);
  }
  const Vec3 c = cross(a, b);
  return Quat{c.x, c.y, c.z, 1.0f + d}.normalized();
}

Quat Quat::lookRotation(Vec3 forward, Vec3 up, Quat fallback) {
  const Vec3 f = forward.normalized();
  if (f == Vec3::zero()) return fallback;
  const Vec3 rawRight = cross(up, f);
  if (rawRight.sqrLength() < 1e-8f) return fromToRotation(Vec3::forward(), f);
  const Vec3 r = rawRight.normalized();
  const Vec3 u = cross(f, r);
  return fromBasis(r, u, f);
}

Quat Quat::slerp(Quat a, Quat b, float t) {
  t = mathf::clamp01(t);
  float d = dot(a, b);
  if (d < 0.0f) {
    b = Quat{-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  float wa, wb;
  if (d > 0.9995f) {
    // acos is ill-conditioned here and sin(theta) is near zero; a normalised
    // lerp is indistinguishable and cannot divide by zero.
    wa = 1.0f - t;
    wb = t;
  } else {
    const float theta = std::acos(d);
    const float s = std::sin(theta);
    wa = std::sin((1.0f - t) * theta) / s;
    wb = std::sin(t * theta) / s;
  }
  return Quat{wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z, wa * a.w + wb * b.w}
      .normalized();
}

float Quat::angle(Quat a, Quat b) {
  const Quat r = a.normalized().inverse() * b.normalized();
  // atan2 of the vector and scalar parts stays accurate for tiny angles,
  // where acos(dot) would lose nearly all precision.
  const double v = std::sqrt(static_cast<double>(r.x) * r.x + static_cast<double>(r.y) * r.y +
                             static_cast<double>(r.z) * r.z);
  const double deg =
      2.0 * std::atan2(v, std::fabs(static_cast<double>(r.w))) * 180.0 / 3.14159265358979323846;
  return static_cast<float>(deg);
}

Quat Quat::inverse() const {
  const float n = dot(*this, *this);
  if (n == 0.0f) return identity();
  return {-x / n, -y / n, -z / n, w / n};
}

Quat Quat::normalized() const {
  const float len = std::sqrt(dot(*this, *this));
  if (!(len > 0.0f)) return identity();
  return {x / len, y / len, z / len, w / len};
}

Vec3 Quat::forward() const {
  return *this * Vec3::forward();
}
Vec3 Quat::right() const {
  return *this * Vec3::right();
}
Vec3 Quat::up() const {
  return *this * Vec3::up();
}

Vec3 operator*(Quat q, Vec3 v) {
  // Expanded form of q * v * conjugate(q).
  const Vec3 u{q.x, q.y, q.z};
  const Vec3 t = 2.0f * cross(u, v);
  return v + q.w * t + cross(u, t);
}

bool approxEqual(Quat a, Quat b, float eps) {
  const auto near = [eps](Quat p, Quat q) {
    return std::fabs(p.x - q.x) <= eps && std::fabs(p.y - q.y) <= eps &&
           std::fabs(p.z - q.z) <= eps && std::fabs(p.w - q.w) <= eps;
  };
  return near(a, b) || near(a, Quat{-b.x, -b.y, -b.z, -b.w});
}

}  // namespace glowplug
