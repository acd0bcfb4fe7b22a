/*
 * Checks the engine's scalar helpers, vectors, colours and quaternions against hand-worked values.
 * Results that must be bit-for-bit right use EXPECT_EQ; those carrying float error go through
 * VecNear and QuatNear, which report both operands on failure. Later tests lean on rules set by
 * earlier ones: QuatNear accepts either sign of a quaternion, and the Euler tests measure their
 * error with deltaAngle. The tests share no mutable state, so they can run in any order. The last
 * two combine the quaternion rules the way moving objects use them.
 */
#include "engine/math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

namespace glowplug {

// Readable failure messages.
void PrintTo(const Vec3& v, std::ostream* os) {
  *os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
// GoogleTest finds these printers by argument-dependent lookup, so they must stay out of the
// unnamed namespace below, where that lookup would miss them. Components print in the same x, y,
// z, w order as the brace initialisers.
void PrintTo(const Quat& q, std::ostream* os) {
  *os << "(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}

namespace {

// An absolute tolerance, not a relative one, so it suits values near unit size; tests with larger
// or touchier results pass their own.
constexpr float kTol = 1e-4f;

::testing::AssertionResult VecNear(Vec3 a, Vec3 b, float eps = kTol) {
  // Each axis is compared on its own. A NaN component makes its comparison false, so NaN ends in
  // the failure branch.
  if (std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps && std::fabs(a.z - b.z) <= eps)
    return ::testing::AssertionSuccess();
  // EXPECT_TRUE alone would only report false; the streamed text puts both vectors in the log.
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs ("
                                       << b.x << ", " << b.y << ", " << b.z << ")";
}

::testing::AssertionResult QuatNear(Quat a, Quat b, float eps = kTol) {
  // Compares rotations rather than raw components: approxEqual accepts q and -q as equal, so
  // callers need not care which sign a calculation produced.
  if (approxEqual(a, b, eps)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "(" << a.x << ", " << a.y << ", " << a.z << ", " << a.w << ") vs (" << b.x << ", "
         << b.y << ", " << b.z << ", " << b.w << ")";
}

// One NaN or infinite component is enough to reject the quaternion.
bool isFinite(Quat q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// ---------------------------------------------------------------- mathf

TEST(Mathf, RoundHalfEven) {
  struct Case {
    double in, out;
  };
  // Ties go to the even neighbour: 2.5 gives 2 while 3.5 gives 4. A double can hold 1e15 + 0.5
  // exactly, so that row is a real tie and must fall to the even 1e15.
  const Case cases[] = {
      {0.5, 0.0},   {1.5, 2.0},         {2.5, 2.0},   {3.5, 4.0},    {-1.5, -2.0},
      {-2.5, -2.0}, {0.49, 0.0},        {0.51, 1.0},  {2.4999, 2.0}, {-2.5001, -3.0},
      {7.0, 7.0},   {1e15 + 0.5, 1e15}, {-3.7, -4.0},
  };
  for (const Case& c : cases) EXPECT_EQ(mathf::roundHalfEven(c.in), c.out) << c.in;
}

TEST(Mathf, RoundHalfEvenKeepsSignOfZero) {
  const double r = mathf::roundHalfEven(-0.5);
  // This passes for both zeros, since -0.0 == 0.0; only signbit below can tell them apart.
  EXPECT_EQ(r, 0.0);
  EXPECT_TRUE(std::signbit(r));
  EXPECT_FALSE(std::signbit(mathf::roundHalfEven(0.5)));
}

TEST(Mathf, RoundToInt) {
  struct Case {
    float in;
    int out;
  };
  // The same tie rule with an int result: 1.5 and 2.5 both give 2. An int has no negative zero, so
  // -0.5 gives plain 0.
  const Case cases[] = {{0.5f, 0},   {1.5f, 2}, {2.5f, 2},  {-0.5f, 0},
                        {-1.5f, -2}, {2.6f, 3}, {-2.6f, -3}};
  for (const Case& c : cases) EXPECT_EQ(mathf::roundToInt(c.in), c.out) << c.in;
}

TEST(Mathf, ClampAndLerp) {
  EXPECT_EQ(mathf::clamp(5.0f, 0.0f, 3.0f), 3.0f);
  EXPECT_EQ(mathf::clamp(-5.0f, 0.0f, 3.0f), 0.0f);
  EXPECT_EQ(mathf::clamp01(1.5f), 1.0f);
  EXPECT_EQ(mathf::lerp(2.0f, 4.0f, 0.5f), 3.0f);
  // lerp limits t to 0..1, so t = 2 stops at the end value 4. lerpUnclamped with the same
  // arguments carries on to 2 + 2 * 2 = 6.
  EXPECT_EQ(mathf::lerp(2.0f, 4.0f, 2.0f), 4.0f);
  EXPECT_EQ(mathf::lerp(2.0f, 4.0f, -1.0f), 2.0f);
  EXPECT_EQ(mathf::lerpUnclamped(2.0f, 4.0f, 2.0f), 6.0f);
  EXPECT_EQ(mathf::inverseLerp(2.0f, 4.0f, 3.0f), 0.5f);
  // The range may run downwards: (3.5 - 4) / (2 - 4) = 0.25.
  EXPECT_EQ(mathf::inverseLerp(4.0f, 2.0f, 3.5f), 0.25f);
  EXPECT_EQ(mathf::inverseLerp(2.0f, 4.0f, 9.0f), 1.0f);
  // Equal ends would mean 0 / 0; the answer is fixed at 0 instead of NaN.
  EXPECT_EQ(mathf::inverseLerp(2.0f, 2.0f, 2.0f), 0.0f);
}

TEST(Mathf, MoveTowardsNeverOvershoots) {
  struct Case {
    float current, target, maxDelta, out;
  };
  // maxDelta is a distance, so it is positive in both directions. From 9 towards 10 with a step of
  // 3 the result is 10, not 12, and the last row checks that zero distance with a zero step stays
  // put.
  const Case cases[] = {
      {0.0f, 10.0f, 3.0f, 3.0f},   {0.0f, -10.0f, 3.0f, -3.0f}, {9.0f, 10.0f, 3.0f, 10.0f},
      {11.0f, 10.0f, 3.0f, 10.0f}, {5.0f, 5.0f, 0.0f, 5.0f},
  };
  for (const Case& c : cases)
    EXPECT_EQ(mathf::moveTowards(c.current, c.target, c.maxDelta), c.out)
        << c.current << " -> " << c.target;
}

TEST(Mathf, RepeatAndPingPong) {
  struct Case {
    float t, length, repeat, pingPong;
  };
  // repeat wraps into [0, length), while pingPong folds over a period of twice the length. For t =
  // 4 and length 3, repeat gives 4 - 3 = 1 and pingPong gives 6 - 4 = 2. Negative t wraps upwards,
  // so -1 repeats to 2. The zero-length row must give 0 rather than divide by zero.
  const Case cases[] = {
      {0.0f, 3.0f, 0.0f, 0.0f}, {1.0f, 3.0f, 1.0f, 1.0f},  {3.0f, 3.0f, 0.0f, 3.0f},
      {4.0f, 3.0f, 1.0f, 2.0f}, {5.5f, 3.0f, 2.5f, 0.5f},  {6.0f, 3.0f, 0.0f, 0.0f},
      {7.0f, 3.0f, 1.0f, 1.0f}, {-1.0f, 3.0f, 2.0f, 1.0f}, {-4.0f, 3.0f, 2.0f, 2.0f},
      {5.0f, 0.0f, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(mathf::repeat(c.t, c.length), c.repeat, 1e-5f) << c.t << " / " << c.length;
    EXPECT_NEAR(mathf::pingPong(c.t, c.length), c.pingPong, 1e-5f) << c.t << " / " << c.length;
  }
}

TEST(Mathf, RepeatStaysBelowLengthForTinyNegatives) {
  // Near 360 a float cannot resolve 1e-8, so adding the length to this input rounds to exactly
  // 360. The half-open range has to hold in spite of that.
  const float r = mathf::repeat(-1e-8f, 360.0f);
  EXPECT_GE(r, 0.0f);
  EXPECT_LT(r, 360.0f);
}

TEST(Mathf, DeltaAngle) {
  struct Case {
    float a, b, out;
  };
  // The result is the shortest signed turn from a to b, in (-180, 180]. From 350 to 10 it is +20,
  // and 181 becomes -179. A half turn is +180 whichever way round the arguments are.
  const Case cases[] = {
      {0.0f, 90.0f, 90.0f},    {90.0f, 0.0f, -90.0f},   {350.0f, 10.0f, 20.0f},
      {10.0f, 350.0f, -20.0f}, {0.0f, 180.0f, 180.0f},  {180.0f, 0.0f, 180.0f},
      {0.0f, 540.0f, 180.0f},  {-720.0f, 45.0f, 45.0f}, {0.0f, 181.0f, -179.0f},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(mathf::deltaAngle(c.a, c.b), c.out, 1e-4f) << c.a << ", " << c.b;
}

TEST(Mathf, NormalizeAngle360) {
  struct Case {
    float in, out;
  };
  const Case cases[] = {{0.0f, 0.0f},   {360.0f, 0.0f},  {-90.0f, 270.0f},
                        {725.0f, 5.0f}, {-360.0f, 0.0f}, {359.5f, 359.5f}};
  for (const Case& c : cases) {
    const float r = mathf::normalizeAngle360(c.in);
    // The tolerance alone would let a tiny negative through where 0 is expected, so the range is
    // checked as well.
    EXPECT_NEAR(r, c.out, 1e-4f) << c.in;
    EXPECT_GE(r, 0.0f);
    EXPECT_LT(r, 360.0f);
  }
}

// ---------------------------------------------------------------- vectors

TEST(Vec2, Arithmetic) {
  // The compound operators change a in place: (1, 2) becomes (4, 6), then (3, 5), which the
  // remaining operators start from. Small whole numbers and halves are exact in float, so
  // EXPECT_EQ is enough.
  Vec2 a{1, 2};
  a += Vec2{3, 4};
  EXPECT_EQ(a, (Vec2{4, 6}));
  a -= Vec2{1, 1};
  EXPECT_EQ(a, (Vec2{3, 5}));
  EXPECT_EQ(-a, (Vec2{-3, -5}));
  EXPECT_EQ(a * 2.0f, (Vec2{6, 10}));
  EXPECT_EQ(a / 2.0f, (Vec2{1.5f, 2.5f}));
  EXPECT_NE(a, (Vec2{3, 4}));
  EXPECT_EQ((Vec2{3, 4}).length(), 5.0f);
  EXPECT_EQ((Vec2{3, 4}).sqrLength(), 25.0f);
}

TEST(Vec3, Arithmetic) {
  Vec3 a{1, 2, 3};
  a += Vec3{1, 1, 1};
  EXPECT_EQ(a, (Vec3{2, 3, 4}));
  // Leaves (0, 3, 4), whose length is exactly 5, for the checks that follow.
  a -= Vec3{2, 0, 0};
  EXPECT_EQ(a, (Vec3{0, 3, 4}));
  // Negating x gives -0, which still compares equal to 0.
  EXPECT_EQ(-a, (Vec3{0, -3, -4}));
  EXPECT_EQ(2.0f * a, (Vec3{0, 6, 8}));
  EXPECT_EQ(a / 2.0f, (Vec3{0, 1.5f, 2}));
  EXPECT_EQ(a.length(), 5.0f);
  EXPECT_EQ(a.sqrLength(), 25.0f);
  EXPECT_NE(a, (Vec3{0, 3, 5}));
  EXPECT_EQ(scale(Vec3{1, 2, 3}, Vec3{4, 5, 6}), (Vec3{4, 10, 18}));
  EXPECT_EQ(distance(Vec3{1, 1, 1}, Vec3{1, 4, 5}), 5.0f);
}

TEST(Vec3, CrossFollowsWorldAxes) {
  // up x forward == right is what lookRotation relies on to build its basis.
  EXPECT_EQ(cross(Vec3::up(), Vec3::forward()), Vec3::right());
  // Together with the other two lines this covers the full cycle of axes; swapping the operands of
  // any one would flip the sign of its result.
  EXPECT_EQ(cross(Vec3::forward(), Vec3::right()), Vec3::up());
  EXPECT_EQ(cross(Vec3::right(), Vec3::up()), Vec3::forward());
  EXPECT_EQ(dot(Vec3{1, 2, 3}, Vec3{4, -5, 6}), 12.0f);
}

TEST(Vec3, Normalized) {
  EXPECT_TRUE(VecNear((Vec3{0, 3, 4}).normalized(), Vec3{0, 0.6f, 0.8f}));
  // A zero vector has no direction, so it stays zero instead of becoming NaN. The next line shows
  // that a length of 1e-9 is treated the same way.
  EXPECT_EQ(Vec3::zero().normalized(), Vec3::zero());
  EXPECT_EQ((Vec3{1e-9f, 0, 0}).normalized(), Vec3::zero());
}

TEST(Vec3, LerpClampsT) {
  const Vec3 a{0, 0, 0}, b{2, 4, 6};
  EXPECT_EQ(lerp(a, b, 0.5f), (Vec3{1, 2, 3}));
  // Beyond either end the result equals the end point exactly, not just within a tolerance.
  EXPECT_EQ(lerp(a, b, 3.0f), b);
  EXPECT_EQ(lerp(a, b, -3.0f), a);
}

TEST(Vec3, MoveTowards) {
  const Vec3 start{0, 0, 0}, target{0, 3, 4};
  // The distance is 5, so a step of 1 covers a fifth of the way: (0, 0.6, 0.8).
  EXPECT_TRUE(VecNear(moveTowards(start, target, 1.0f), Vec3{0, 0.6f, 0.8f}));
  EXPECT_EQ(moveTowards(start, target, 5.0f), target);
  EXPECT_EQ(moveTowards(start, target, 100.0f), target);
  // With no distance left there is no direction to divide out, and the target must come back
  // unchanged.
  EXPECT_EQ(moveTowards(target, target, 0.0f), target);
}

TEST(Color, DefaultsToOpaqueWhite) {
  EXPECT_EQ(Color{}, (Color{1, 1, 1, 1}));
  EXPECT_NE(Color{}, (Color{1, 1, 1, 0.5f}));
}

// ---------------------------------------------------------------- quaternions

TEST(Quat, EulerSignConventions) {
  // Angles are in degrees. Positive yaw turns forward to the right, positive pitch tips forward
  // down, and positive roll lifts right towards up.
  EXPECT_TRUE(VecNear(Quat::euler(0, 90, 0) * Vec3::forward(), Vec3::right()));
  EXPECT_TRUE(VecNear(Quat::euler(90, 0, 0) * Vec3::forward(), Vec3::down()));
  EXPECT_TRUE(VecNear(Quat::euler(0, 0, 90) * Vec3::right(), Vec3::up()));
}

TEST(Quat, EulerAppliesZThenXThenY) {
  const float x = 20, y = 35, z = -50;
  // In a product the rightmost factor acts first, so this applies z, then x, then y. The three
  // angles differ and none is zero, so another order would give another rotation.
  const Quat expected = Quat::angleAxis(y, Vec3::up()) * Quat::angleAxis(x, Vec3::right()) *
                        Quat::angleAxis(z, Vec3::forward());
  EXPECT_TRUE(QuatNear(Quat::euler(x, y, z), expected));
  EXPECT_TRUE(QuatNear(Quat::euler(Vec3{x, y, z}), expected));
  // Roll happens before pitch: right rolls onto up, which then pitches onto forward.
  EXPECT_TRUE(VecNear(Quat::euler(90, 0, 90) * Vec3::right(), Vec3::forward()));
}

TEST(Quat, CompositionAppliesRightOperandFirst) {
  const Quat yaw = Quat::euler(0, 90, 0);
  const Quat pitch = Quat::euler(90, 0, 0);
  // forward -pitch-> down -yaw-> down
  EXPECT_TRUE(VecNear((yaw * pitch) * Vec3::forward(), Vec3::down()));
  // forward -yaw-> right -pitch-> right
  EXPECT_TRUE(VecNear((pitch * yaw) * Vec3::forward(), Vec3::right()));

  const Quat a = Quat::euler(10, 20, 30), b = Quat::euler(-40, 50, 60);
  const Vec3 v{1, -2, 3};
  // The general form of the two cases above: rotating by a product equals rotating by b and then
  // by a.
  EXPECT_TRUE(VecNear((a * b) * v, a * (b * v)));
}

TEST(Quat, RotationPreservesLength) {
  const Quat q = Quat::euler(33, -71, 128);
  const Vec3 v{3, -4, 12};
  // The input has length sqrt(9 + 16 + 144) = 13, and a rotation must not change it.
  EXPECT_NEAR((q * v).length(), 13.0f, 1e-4f);
}

TEST(Quat, InverseUndoesRotation) {
  const Quat q = Quat::euler(25, 140, -75);
  const Vec3 v{1, 2, 3};
  EXPECT_TRUE(VecNear(q.inverse() * (q * v), v));
  EXPECT_TRUE(QuatNear(q * q.inverse(), Quat::identity()));
  // Non-unit quaternions still invert properly.
  const Quat s{q.x * 2, q.y * 2, q.z * 2, q.w * 2};
  // Doubling q makes its squared length 4, so conjugating without dividing by that would give four
  // times the identity here.
  EXPECT_TRUE(QuatNear(s * s.inverse(), Quat::identity()));
}

TEST(Quat, Normalized) {
  // The length is sqrt(9 + 16) = 5, which gives 0.6 and 0.8.
  const Quat q = Quat{0, 0, 3, 4}.normalized();
  EXPECT_TRUE(QuatNear(q, Quat{0, 0, 0.6f, 0.8f}));
  // Zero length cannot be divided out, so the result is exactly the identity.
  EXPECT_EQ((Quat{0, 0, 0, 0}).normalized(), Quat::identity());
}

TEST(Quat, ApproxEqualTreatsNegationAsSameRotation) {
  const Quat q = Quat::euler(10, 20, 30);
  EXPECT_TRUE(approxEqual(q, Quat{-q.x, -q.y, -q.z, -q.w}, 1e-6f));
  // One degree of roll has to be seen as a difference at this tolerance, or QuatNear would prove
  // little.
  EXPECT_FALSE(approxEqual(q, Quat::euler(10, 20, 31), 1e-4f));
  // Flipping w alone gives the inverse rotation, unlike flipping all four components.
  EXPECT_FALSE(approxEqual(q, Quat{q.x, q.y, q.z, -q.w}, 1e-4f));
}

TEST(Quat, AngleAxis) {
  // Axis need not be unit length.
  EXPECT_TRUE(VecNear(Quat::angleAxis(90, Vec3{0, 5, 0}) * Vec3::forward(), Vec3::right()));
  EXPECT_TRUE(VecNear(Quat::angleAxis(180, Vec3::up()) * Vec3::forward(), Vec3::back()));
  // A zero axis names no direction to turn about, so the angle is ignored.
  EXPECT_EQ(Quat::angleAxis(45, Vec3::zero()), Quat::identity());
}

TEST(Quat, AxisHelpers) {
  const Quat q = Quat::euler(0, 90, 0);
  EXPECT_TRUE(VecNear(q.forward(), Vec3::right()));
  // After a quarter yaw the object's own right points to world back, while its up is unchanged.
  EXPECT_TRUE(VecNear(q.right(), Vec3::back()));
  EXPECT_TRUE(VecNear(q.up(), Vec3::up()));
}

TEST(Quat, EulerAnglesExactValues) {
  struct Case {
    Vec3 in, out;
  };
  // Angles come back in 0..360, so -30 returns as 330 and 400 as 40. Each pitch here lies strictly
  // between -90 and 90, which keeps the expected triple unambiguous.
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 0}},       {{30, 45, 60}, {30, 45, 60}},       {{0, -90, 0}, {0, 270, 0}},
      {{-30, 0, 0}, {330, 0, 0}},   {{10, -20, -30}, {10, 340, 330}},   {{0, 400, 0}, {0, 40, 0}},
      {{80, 170, 5}, {80, 170, 5}}, {{-80, 200, 350}, {280, 200, 350}},
  };
  for (const Case& c : cases) {
    const Vec3 e = Quat::euler(c.in).eulerAngles();
    // deltaAngle measures around the circle, so 359.9999 counts as close to 0 where a plain
    // subtraction would fail.
    EXPECT_NEAR(mathf::deltaAngle(e.x, c.out.x), 0.0f, 1e-3f)
        << c.in.x << "," << c.in.y << "," << c.in.z;
    EXPECT_NEAR(mathf::deltaAngle(e.y, c.out.y), 0.0f, 1e-3f)
        << c.in.x << "," << c.in.y << "," << c.in.z;
    EXPECT_NEAR(mathf::deltaAngle(e.z, c.out.z), 0.0f, 1e-3f)
        << c.in.x << "," << c.in.y << "," << c.in.z;
  }
}

TEST(Quat, EulerAnglesRoundTripIncludingGimbal) {
  // At a pitch of 90 or -90, yaw and roll turn about the same line, so many triples describe one
  // rotation. A pitch such as 120 can also come back as another triple. The loop therefore
  // compares the rebuilt rotation, not the angles.
  const Vec3 inputs[] = {
      {90, 0, 0},       {-90, 0, 0},      {90, 30, 0},       {90, 0, 30},   {-90, 40, 25},
      {90, 200, 70},    {89.99f, 10, 20}, {-89.99f, 10, 20}, {120, 30, 40}, {180, 0, 0},
      {-170, 300, -45}, {0, 0, 180},      {45, 180, 90},
  };
  for (const Vec3& in : inputs) {
    const Quat q = Quat::euler(in);
    const Vec3 e = q.eulerAngles();
    for (float c : {e.x, e.y, e.z}) {
      EXPECT_TRUE(std::isfinite(c)) << in.x << "," << in.y << "," << in.z;
      EXPECT_GE(c, 0.0f);
      EXPECT_LT(c, 360.0f);
    }
    // The tolerance is wider than kTol because angles recovered close to vertical pitch lose
    // precision.
    EXPECT_TRUE(QuatNear(Quat::euler(e), q, 1e-3f)) << in.x << "," << in.y << "," << in.z;
  }
}

TEST(Quat, LookRotation) {
  const Vec3 dirs[] = {{0, 0, 1}, {1, 0, 0}, {0, 0, -1}, {1, 2, 3}, {-4, -1, 0.5f}, {0, -1, 0.2f}};
  for (const Vec3& d : dirs) {
    const Quat q = Quat::lookRotation(d);
    EXPECT_TRUE(VecNear(q.forward(), d.normalized())) << d.x << "," << d.y << "," << d.z;
    // The right axis stays level, so the view never rolls.
    EXPECT_NEAR(q.right().y, 0.0f, kTol);
    // A level right axis also fits an upside-down view, so up must be seen to point upwards too.
    EXPECT_GT(q.up().y, 0.0f);
  }
  EXPECT_TRUE(QuatNear(Quat::lookRotation(Vec3::right()), Quat::euler(0, 90, 0)));
  // An explicit up vector sets the roll.
  const Quat rolled = Quat::lookRotation(Vec3::forward(), Vec3::left());
  // The requested up is already perpendicular to forward, so it must come through unchanged.
  EXPECT_TRUE(VecNear(rolled.up(), Vec3::left()));
  EXPECT_TRUE(VecNear(rolled.forward(), Vec3::forward()));
}

TEST(Quat, LookRotationFallbackAndParallelUp) {
  const Quat fallback = Quat::euler(0, 45, 0);
  // The fallback is not the identity, so returning the identity by mistake would be noticed.
  EXPECT_EQ(Quat::lookRotation(Vec3::zero(), Vec3::up(), fallback), fallback);
  EXPECT_EQ(Quat::lookRotation(Vec3{1e-9f, 0, 0}, Vec3::up(), fallback), fallback);

  // Each direction is parallel to up, so their cross product is zero and cannot supply the right
  // axis. The last one also checks a length other than 1.
  const Vec3 dirs[] = {Vec3::up(), Vec3::down(), Vec3{0, 5, 0}};
  for (const Vec3& d : dirs) {
    const Quat q = Quat::lookRotation(d, Vec3::up());
    EXPECT_TRUE(isFinite(q));
    EXPECT_NEAR(std::sqrt(dot(q, q)), 1.0f, kTol);
    EXPECT_TRUE(VecNear(q.forward(), d.normalized()));
  }
  // Looking straight up is just pitching up from forward.
  EXPECT_TRUE(QuatNear(Quat::lookRotation(Vec3::up()), Quat::euler(-90, 0, 0)));
  // A zero up vector behaves like the parallel case instead of producing NaN.
  const Quat noUp = Quat::lookRotation(Vec3::right(), Vec3::zero());
  EXPECT_TRUE(VecNear(noUp.forward(), Vec3::right()));
}

TEST(Quat, FromToRotation) {
  struct Case {
    Vec3 from, to;
  };
  // The rows include equal directions and exact opposites. For opposites the cross product
  // vanishes, so an axis has to be chosen some other way. Several inputs are not unit length.
  const Case cases[] = {
      {{0, 0, 1}, {1, 0, 0}},  {{0, 0, 1}, {0, 0, 1}},  {{0, 0, 1}, {0, 0, -1}},
      {{1, 0, 0}, {-1, 0, 0}}, {{1, 2, 3}, {-3, 0, 1}}, {{0, 2, 0}, {0, -7, 0}},
  };
  for (const Case& c : cases) {
    const Quat q = Quat::fromToRotation(c.from, c.to);
    EXPECT_TRUE(isFinite(q));
    // Both sides are normalised because only direction is rotated; the lengths of from and to may
    // differ.
    EXPECT_TRUE(VecNear(q * c.from.normalized(), c.to.normalized()))
        << c.from.x << "," << c.from.y << "," << c.from.z;
  }
  // Turning to face the opposite way is an about-face, not a somersault.
  EXPECT_TRUE(VecNear(Quat::fromToRotation(Vec3::forward(), Vec3::back()).up(), Vec3::up()));
}

TEST(Quat, SlerpEndpointsAndMidpoint) {
  const Quat a = Quat::identity();
  const Quat b = Quat::euler(0, 90, 0);
  EXPECT_TRUE(QuatNear(Quat::slerp(a, b, 0), a));
  EXPECT_TRUE(QuatNear(Quat::slerp(a, b, 1), b));
  EXPECT_TRUE(QuatNear(Quat::slerp(a, b, 0.5f), Quat::euler(0, 45, 0)));
  // This row checks even angular speed: a quarter of 90 degrees is 22.5. Blending the components
  // and normalising would give about 21.6, yet would still pass the midpoint test above.
  EXPECT_TRUE(QuatNear(Quat::slerp(a, b, 0.25f), Quat::euler(0, 22.5f, 0)));
  EXPECT_TRUE(QuatNear(Quat::slerp(a, b, 5), b));
  EXPECT_TRUE(QuatNear(Quat::slerp(a, b, -5), a));
}

TEST(Quat, SlerpTakesShorterPath) {
  // From 10 to 350 degrees is 20 degrees through zero or 340 the other way, so the short path has
  // the identity at its middle.
  const Quat a = Quat::euler(0, 10, 0);
  const Quat b = Quat::euler(0, 350, 0);
  // Passing b's negation must not change the path either.
  for (const Quat& target : {b, Quat{-b.x, -b.y, -b.z, -b.w}}) {
    // One of b and its negation has a negative dot product with a, so slerp must flip a sign for
    // one of the two targets.
    const Quat mid = Quat::slerp(a, target, 0.5f);
    EXPECT_TRUE(QuatNear(mid, Quat::identity())) << "went the long way round";
  }
}

TEST(Quat, SlerpNearlyEqualIsFinite) {
  const Quat a = Quat::euler(10, 20, 30);
  const Quat b = Quat::euler(10, 20, 30.0001f);
  for (float t : {0.0f, 0.3f, 0.5f, 1.0f}) {
    const Quat q = Quat::slerp(a, b, t);
    EXPECT_TRUE(isFinite(q));
    // The end points differ by only 0.0001 degrees of roll, so every t must land within tolerance
    // of a.
    EXPECT_TRUE(QuatNear(q, a, 1e-4f));
  }
  // A dot product of exactly 1 would make sin(theta) zero in a textbook slerp.
  EXPECT_TRUE(QuatNear(Quat::slerp(a, a, 0.5f), a));
  EXPECT_EQ(Quat::slerp(Quat::identity(), Quat::identity(), 0.5f), Quat::identity());
}

TEST(Quat, Angle) {
  struct Case {
    Quat a, b;
    float degrees;
  };
  // The 350-degree row must give 20, not 340, and 180 is the largest possible angle. The
  // 0.05-degree row is there for precision: its dot product is so close to 1 that an arc cosine of
  // the float value would miss by more than 1e-3.
  const Case cases[] = {
      {Quat::identity(), Quat::identity(), 0},
      {Quat::identity(), Quat::euler(0, 90, 0), 90},
      {Quat::euler(0, 10, 0), Quat::euler(0, 350, 0), 20},
      {Quat::identity(), Quat::euler(180, 0, 0), 180},
      {Quat::euler(30, 0, 0), Quat::euler(30, 0, 0) * Quat::angleAxis(0.05f, Vec3::up()), 0.05f},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(Quat::angle(c.a, c.b), c.degrees, 1e-3f);
    // Swapping the arguments must give the same unsigned angle.
    EXPECT_NEAR(Quat::angle(c.b, c.a), c.degrees, 1e-3f);
  }
}

// ---------------------------------------------------------------- gameplay usage

TEST(Quat, TiltedHandRollsAboutItsOwnZ) {
  // The hand is tilted 16 degrees and its roll is driven by -a; changing a
  // must only spin it about its own (tilted) forward axis.
  const float pairs[][2] = {{0, 30}, {-45, 120}, {10, 11}, {170, -170}, {90, 270}};
  for (const auto& p : pairs) {
    const Quat q1 = Quat::euler(16, 0, -p[0]);
    const Quat q2 = Quat::euler(16, 0, -p[1]);
    // Roll is applied first, so each q is pitch times roll. The inverse cancels the shared
    // 16-degree pitch and leaves a pure roll about Z, which cannot move forward.
    const Quat relative = q1.inverse() * q2;
    EXPECT_TRUE(VecNear(relative * Vec3::forward(), Vec3::forward())) << p[0] << " -> " << p[1];
    // And the hand's world forward stays put.
    EXPECT_TRUE(VecNear(q1.forward(), q2.forward()));
  }
}

TEST(Quat, TurningAndMovingInLocalSpace) {
  Quat local = Quat::identity();
  Vec3 position{1, 2, 3};
  // Multiplying on the right turns about the object's own axes. Own forward is now world right, so
  // the two-unit step below adds (2, 0, 0) to (1, 2, 3).
  local = local * Quat::euler(Vec3{0, 90, 0});
  position += local * Vec3{0, 0, 2};
  EXPECT_TRUE(VecNear(position, Vec3{3, 2, 3}));

  // A second turn is about the already-turned axes: pitching down about own X
  // after the yaw still sends own forward toward world down.
  local = local * Quat::euler(Vec3{90, 0, 0});
  EXPECT_TRUE(VecNear(local * Vec3::forward(), Vec3::down()));
  // The pitch turns about own X, so that axis stays where the yaw left it.
  EXPECT_TRUE(VecNear(local * Vec3::right(), Vec3::back()));
}

}  // namespace
}  // namespace glowplug
