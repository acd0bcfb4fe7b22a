// Sitting on, riding and getting off the bicycle on the real physics, with the player as the
// game ships it: walking into the seat zone holds the bicycle upright, the mount button seats
// the player, the pedal slider drives the rear wheel up to 25 km/h, the phone's tilt steers, and
// getting off hands the player back to the walking controls 0.1 s later.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/audio_source.h"
#include "engine/ui_button.h"
#include "tests/bicycle/meadow.h"

namespace glowplug {
namespace {

using test::kNear;
using test::kRiding;
using test::kStanding;
using test::Meadow;

// Degrees from a to b, the short way round.
float yawDifference(float a, float b) {
  return std::remainder(b - a, 360.0f);
}

TEST(BicycleRiding, StandsOnItsWheelsAndIsHeldUprightWhileThePlayerIsNear) {
  Meadow m;
  m.seconds(1);
  EXPECT_EQ(m.state(), kStanding);
  EXPECT_NEAR(m.object("Bicycle")->position().y, 0, 0.05f);
  EXPECT_LT(m.tilt(), 0.5f);
  EXPECT_TRUE(m.wheel("WheelF").isGrounded());
  EXPECT_TRUE(m.wheel("WheelR").isGrounded());
  EXPECT_TRUE(m.engine.logLines().empty());

  ASSERT_TRUE(m.walkUntil(1, true));
  EXPECT_EQ(m.state(), kNear);
}

TEST(BicycleRiding, TheMountButtonOutsideTheSeatZoneDoesNothing) {
  Meadow m;
  m.seconds(0.5);
  m.object("Bicycle/Controls/Mount")->component<Button>()->Click();
  m.frames(10);
  EXPECT_EQ(m.state(), kStanding);
}

TEST(BicycleRiding, SittingOnCarriesThePlayerUprightWithItsHeadingAndSwapsThePanels) {
  Meadow m(30);
  const float heading = m.player->rotation().eulerAngles().y;
  ASSERT_TRUE(m.walkUntil(1, true));
  m.object("Bicycle/Controls/Mount")->component<Button>()->Click();
  EXPECT_EQ(m.state(), kRiding);
  EXPECT_NEAR((m.player->position() - m.object("Bicycle/Model/Saddle/Seat")->position()).length(),
              0, 1e-4f);
  EXPECT_NEAR(yawDifference(m.player->rotation().eulerAngles().y, heading), 0, 0.05f);
  EXPECT_LT(Quat::angle(m.player->rotation(), Quat::euler(0, heading, 0)), 0.5f);

  // The walker gets no steps: walking input moves nothing relative to the bicycle, and the
  // rider's capsule, kept apart by its layer, does not shove the bicycle it sits on.
  const Vec3 bikeAt = m.object("Bicycle")->position();
  const Vec3 seatedAt = m.player->localPosition();
  m.engine.input().setAxis("Vertical", 1);
  m.seconds(2);
  EXPECT_NEAR((m.player->localPosition() - seatedAt).length(), 0, 1e-4f);
  EXPECT_LT((m.object("Bicycle")->position() - bikeAt).length(), 0.01f);
  EXPECT_EQ(m.state(), kRiding);
}

// Where the player's eyes are while riding, measured from the saddle: sideways and along the
// bicycle (m), and up from the saddle's top (m).
struct Eyes {
  float across, along, up;
};
// The player's camera, wherever the player hangs in the scene.
const SceneObject& cameraOf(const Meadow& m) {
  for (const SceneObject* child : m.player->children()) {
    if (child->name() == "Camera") return *child;
  }
  throw std::runtime_error("the player has no camera");
}

Eyes eyesOverTheSaddle(const Meadow& m) {
  const SceneObject& saddle = *m.object("Bicycle/Model/Saddle");
  const Vec3 eyes = saddle.inverseTransformPoint(cameraOf(m).position());
  return {eyes.x, eyes.z, eyes.y - saddle.shape.size.y * 0.5f};
}

// The rider sits on the saddle, not beside the frame at a standing eye height: the camera is
// straight above the saddle at a seated rider's eyes, there while riding along, and getting off
// puts the player back on its feet where it got on.
TEST(BicycleRiding, TheRiderSitsOnTheSaddleWithTheEyesAboveIt) {
  Meadow m(30);
  ASSERT_TRUE(m.walkUntil(1, true));
  const Vec3 stoodAt = m.object("Bicycle")->inverseTransformPoint(m.player->position());
  const float standingEyes = cameraOf(m).position().y;
  ASSERT_TRUE(m.mount());
  for (const char* when : {"seated", "riding"}) {
    const Eyes eyes = eyesOverTheSaddle(m);
    EXPECT_LT(std::abs(eyes.across), 0.05f) << when;
    EXPECT_LT(std::abs(eyes.along), 0.05f) << when;
    EXPECT_GT(eyes.up, 0.6f) << when;
    EXPECT_LT(eyes.up, 0.9f) << when;
    m.slider("Pedal").setValue(1);
    m.seconds(2);
  }
  EXPECT_GT(m.kmh(), 5);
  EXPECT_GT(cameraOf(m).position().y, standingEyes - 0.1f);  // high on the bicycle
  m.slider("Pedal").setValue(0);
  m.slider("Brake").setValue(1);
  m.seconds(3);
  m.bicycle->SeatIt();
  m.seconds(0.2);
  ASSERT_EQ(m.player->parent(), nullptr);
  const Vec3 offAt = m.object("Bicycle")->inverseTransformPoint(m.player->position());
  EXPECT_LT(std::hypot(offAt.x - stoodAt.x, offAt.z - stoodAt.z), 0.1f);
  EXPECT_GT(std::abs(offAt.x), 0.4f);  // beside the frame, not inside it
}

// Full pedal from rest: the rear wheel pulls the bicycle up to 25 km/h, where pedalling starts
// to push back, so it rides on at about that speed; the rider goes with it.
TEST(BicycleRiding, FullPedalRidesUpToAboutTwentyFiveKilometresAnHour) {
  Meadow m;
  ASSERT_TRUE(m.mount());
  const Vec3 start = m.object("Bicycle")->position();
  const Vec3 riderOffset = m.player->localPosition();
  m.slider("Pedal").setValue(1);
  float fastest = 0;
  m.seconds(3);
  for (int i = 0; i < 250; ++i) {
    m.frames(1);
    fastest = std::max(fastest, m.kmh());
  }
  EXPECT_GT(m.number("speed"), 23);
  EXPECT_LT(fastest, 26.5f);
  EXPECT_GT(fastest, 24.5f);
  const Vec3 travelled = m.object("Bicycle")->position() - start;
  EXPECT_GT(dot(travelled, Vec3::forward()), 40);
  EXPECT_LT(std::abs(travelled.x), 0.5f);
  EXPECT_LT(m.tilt(), 1);
  EXPECT_NEAR((m.player->localPosition() - riderOffset).length(), 0, 1e-4f);

  // Let go and brake: it comes to a stop.
  m.slider("Pedal").setValue(0);
  m.slider("Brake").setValue(1);
  m.seconds(3);
  EXPECT_LT(m.kmh(), 0.1f);
}

struct HeadingCase {
  const char* name;
  float bicycleYaw;
};

// The body's rotation locks are world axes, so holding only the one about Z would let a bicycle
// heading along X fall over at the first knock; whichever way it heads it stays upright.
TEST(BicycleRiding, StaysUprightWhileTurningWhicheverWayItHeads) {
  const HeadingCase cases[] = {{"north", 0}, {"east", 90}, {"south-west", 225}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Meadow m(c.bicycleYaw);
    ASSERT_TRUE(m.mount());
    m.slider("Pedal").setValue(0.6f);
    m.seconds(2);
    const float yawBefore = m.object("Bicycle")->rotation().eulerAngles().y;
    m.engine.input().acceleration.x = 0.3f;
    m.seconds(2);
    const float turned = yawDifference(yawBefore, m.object("Bicycle")->rotation().eulerAngles().y);
    EXPECT_GT(turned, 20);  // tilting right turns right
    EXPECT_LT(m.tilt(), 1);
    // A knock from the side (a bump in the road) does not tip it either.
    m.body->AddTorque(m.object("Bicycle")->forward() * 5, ForceMode::Impulse);
    m.seconds(1);
    EXPECT_LT(m.tilt(), 1);
  }
}

// Getting off: the bicycle is stood upright and let go at once, the player stays on it and its
// steps go on for 0.1 s, then the walking controls come back; the seat zone sees the walking
// player again and holds the bicycle upright.
TEST(BicycleRiding, GettingOffHandsThePlayerBackAfterATenthOfASecond) {
  Meadow m;
  ASSERT_TRUE(m.mount());
  m.slider("Pedal").setValue(1);
  m.seconds(0.5);
  m.slider("Pedal").setValue(0);
  m.slider("Brake").setValue(1);
  m.seconds(2);
  ASSERT_LT(m.kmh(), 0.5f);
  m.engine.input().acceleration.x = 0.5f;
  m.frames(1);
  const float heading = m.player->rotation().eulerAngles().y;

  m.bicycle->SeatIt();
  EXPECT_FALSE(m.flag("isSeated"));
  EXPECT_FALSE(m.held());
  // Each frame tilts further; the front wheel shows which steps still ran.
  std::string log;
  for (int frame = 1; frame <= 8; ++frame) {
    m.engine.input().acceleration.x = frame * 0.1f;
    m.frames(1);
    char entry[48];
    std::snprintf(entry, sizeof entry, "%s%s:%.0f", log.empty() ? "" : " ",
                  m.player->parent() ? "on" : "off", m.wheel("WheelF").steerAngle);
    log += entry;
  }
  // Five more riding steps (0.1 s); the fifth frame's step runs before its delayed calls.
  EXPECT_EQ(log, "on:3 on:6 on:9 on:12 off:15 off:15 off:15 off:15");
  EXPECT_EQ(m.state(), kNear);  // held again: the zone saw the walking player come back
  EXPECT_FALSE(m.object("Bicycle/RideSound")->component<AudioSource>()->enabled());
  EXPECT_LT(Quat::angle(m.player->rotation(), Quat::euler(0, heading, 0)), 0.5f);

  // And walking works again; walking away lets the bicycle go.
  ASSERT_TRUE(m.walkUntil(-1, false));
  EXPECT_EQ(m.state(),
            "zone=0 seated=0 riding=0 held=0 parent=none layer=3 walker=1 capsuleTrigger=0 "
            "walkPanel=1 ridePanel=0");
}

// Left alone the bicycle may fall over; walking back to it stands it up again.
TEST(BicycleRiding, LeftAloneItTopplesAndWalkingBackStandsItUp) {
  Meadow m(90);
  ASSERT_TRUE(m.walkUntil(1, true));
  ASSERT_TRUE(m.held());
  ASSERT_TRUE(m.walkUntil(-1, false));
  EXPECT_FALSE(m.held());
  m.walkFor(-1, 1);
  m.body->setAngularVelocity(m.object("Bicycle")->forward() * 0.3f);  // a gust
  m.seconds(3);
  EXPECT_GT(m.tilt(), 45);

  ASSERT_TRUE(m.walkUntil(1, true));
  EXPECT_TRUE(m.held());
  m.seconds(1);
  EXPECT_LT(m.tilt(), 1);
  EXPECT_TRUE(m.wheel("WheelF").isGrounded());
  EXPECT_TRUE(m.wheel("WheelR").isGrounded());
}

}  // namespace
}  // namespace glowplug
