// The bicycle's controls and effects on the piece as the game ships it: the tilt steering and
// the bars, the pedal drive and its push-back at 25 km/h, the brake, the riding sound and the
// dynamo lamp's brightness, the lamp lever, the bell, the mount button's refusals, and what a
// half-wired bicycle says.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/lamp_glow.h"
#include "engine/audio_source.h"
#include "engine/light.h"
#include "engine/material.h"
#include "engine/ui_button.h"
#include "player/interactable.h"
#include "tests/bicycle/meadow.h"

namespace glowplug {
namespace {

using test::kNear;
using test::kRiding;
using test::Meadow;

// A meadow whose player rides; sounds and clicks are logged as "clip@frame".
class RidingTest : public ::testing::Test {
 protected:
  RidingTest() {
    m.engine.onEvent([this](const Event& e) {
      if (e.type != "sound_played" && e.type != "sound_one_shot") return;
      sounds.push_back(e.data["clip"].get<std::string>() + "@" + std::to_string(e.frame));
    });
  }
  void mount() {
    ASSERT_TRUE(m.mount());
    sounds.clear();
  }
  std::string soundLog() const {
    std::string out;
    for (const auto& s : sounds) out += (out.empty() ? "" : " ") + s;
    return out;
  }
  bool lit(const char* material) const {
    return dynamic_cast<Material*>(m.engine.scene()->findAsset(material))
        ->isKeywordEnabled(kEmissionKeyword);
  }
  Light& headLight() const { return *m.object("Bicycle/Model/Fork/HeadLamp")->component<Light>(); }
  AudioSource& rideSound() const {
    return *m.object("Bicycle/RideSound")->component<AudioSource>();
  }
  void interact(const char* path) {
    m.object(std::string("Bicycle/Model/Fork/") + path)
        ->component<Interactable>()
        ->onInteract.invoke();
  }
  // Whether `path`'s local rotation is Euler (x, y, z).
  ::testing::AssertionResult turnedTo(const char* path, float x, float y, float z) const {
    const Quat q = m.object(std::string("Bicycle/Model/") + path)->localRotation();
    if (Quat::angle(q, Quat::euler(x, y, z)) < 0.05f) return ::testing::AssertionSuccess();
    const Vec3 e = q.eulerAngles();
    return ::testing::AssertionFailure() << path << " at (" << e.x << ", " << e.y << ", " << e.z
                                         << "), expected (" << x << ", " << y << ", " << z << ")";
  }
  // Gives the bicycle a speed along its heading; its next step measures it.
  void rideAt(float kmh) {
    m.body->setVelocity(m.object("Bicycle")->forward() * (kmh / 3.6f));
    m.frames(1);
  }

  Meadow m;
  std::vector<std::string> sounds;
};

struct SteerCase {
  float tilt;             // g
  float angleOfSteering;  // degrees per g
  float wheel;            // degrees
  float bars;             // degrees
};

// The bars model turns a fixed 30 degrees per g whatever the wheel's steering gain.
TEST_F(RidingTest, TiltSteersTheFrontWheelAndTurnsTheBars) {
  mount();
  const SteerCase cases[] = {
      {0.5f, 30, 15, 15}, {-1, 30, -30, -30}, {0, 30, 0, 0}, {0.5f, 20, 10, 15}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "tilt " << c.tilt << " gain " << c.angleOfSteering);
    test::writeField(*m.bicycle, "AngelOfSteering", c.angleOfSteering);
    m.engine.input().acceleration.x = c.tilt;
    m.frames(1);
    EXPECT_FLOAT_EQ(m.number("SteerAxis"), c.tilt);
    EXPECT_NEAR(m.wheel("WheelF").steerAngle, c.wheel, 1e-4f);
    EXPECT_NEAR(m.wheel("WheelR").steerAngle, 0, 1e-6f);
    EXPECT_TRUE(turnedTo("Fork", 24, c.bars, 0));
  }
}

struct DriveCase {
  const char* name;
  float pedal;
  float brake;
  float lastKmh;  // the speed the previous step measured
  float motor;    // N·m on the rear wheel
  float brakeTorque;
};

TEST_F(RidingTest, PedalDrivesTheRearWheelAndPushesBackFromTwentyFiveKilometresAnHour) {
  mount();
  const DriveCase cases[] = {
      {"full pedal at 24", 1, 0, 24, 120, 0},  {"full pedal at 25", 1, 0, 25, -120, 0},
      {"full pedal at 40", 1, 0, 40, -120, 0}, {"half pedal at 10", 0.5f, 0, 10, 60, 0},
      {"full brake", 0, 1, 10, 0, 150},        {"half brake with pedal", 1, 0.5f, 5, 120, 75},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    m.slider("Pedal").setValue(c.pedal);
    m.slider("Brake").setValue(c.brake);
    test::writeField(*m.bicycle, "speed", c.lastKmh);
    m.frames(1);
    EXPECT_FLOAT_EQ(m.number("GasValue"), c.pedal);
    EXPECT_FLOAT_EQ(m.number("BrakeValue"), c.brake);
    EXPECT_NEAR(m.wheel("WheelR").motorTorque, c.motor, 1e-4f);
    EXPECT_NEAR(m.wheel("WheelR").brakeTorque, c.brakeTorque, 1e-4f);
    EXPECT_NEAR(m.wheel("WheelF").motorTorque, 0, 1e-6f);
    EXPECT_NEAR(m.number("speed"), m.kmh(), 0.5f);  // measured afresh after the drive is set
  }
}

struct EffectCase {
  float kmh;
  float pitch;
  float intensity;
};

// The riding sound rises by 0.3 per 48 km/h and the dynamo lamp brightens by 2 per 48 km/h;
// below 1 km/h the sound stops and the lamp keeps the brightness it last had.
TEST_F(RidingTest, RidingSoundAndDynamoLampFollowTheSpeed) {
  mount();
  EXPECT_FALSE(rideSound().enabled());
  const EffectCase cases[] = {{48, 1.3f, 2}, {12, 1.075f, 0.5f}, {24, 1.15f, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kmh);
    rideAt(c.kmh);
    EXPECT_NEAR(m.number("speed"), c.kmh, 1e-3f);
    EXPECT_TRUE(rideSound().enabled());
    EXPECT_TRUE(rideSound().isPlaying());
    EXPECT_NEAR(rideSound().pitch, c.pitch, 1e-4f);
    EXPECT_NEAR(headLight().intensity, c.intensity, 1e-4f);
  }
  rideAt(0.5f);
  EXPECT_FALSE(rideSound().enabled());
  EXPECT_NEAR(headLight().intensity, 1, 1e-4f);
  EXPECT_FALSE(headLight().enabled());  // bright or not, it shines only when switched on
}

// Standing still, the lever lights the lamps; the head light keeps the brightness of the last
// ride, or the scene's dark value if never ridden.
TEST_F(RidingTest, TheLampLeverSwitchesTheLampsAndClicks) {
  m.frames(1);
  const float sceneIntensity = headLight().intensity;
  interact("DynamoLever");
  m.frames(1);
  EXPECT_TRUE(m.flag("isSwitched"));
  EXPECT_TRUE(headLight().enabled());
  EXPECT_FLOAT_EQ(headLight().intensity, sceneIntensity);
  EXPECT_TRUE(lit("BicycleFrontLamp"));
  EXPECT_TRUE(lit("BicycleRearLamp"));
  EXPECT_TRUE(turnedTo("Fork/DynamoLever", 0, 0, -17));
  interact("DynamoLever");
  m.frames(1);
  EXPECT_FALSE(headLight().enabled());
  EXPECT_FALSE(lit("BicycleFrontLamp"));
  EXPECT_FALSE(lit("BicycleRearLamp"));
  EXPECT_TRUE(turnedTo("Fork/DynamoLever", 0, 0, 0));
  EXPECT_EQ(soundLog(), "BicycleLeverOn@2 BicycleLeverOff@3");

  // After a ride at 24 km/h the lamp comes on at the brightness that ride left.
  mount();
  rideAt(24);
  rideAt(0);
  m.object("Bicycle/Controls/Riding/Lamp")->component<Button>()->Click();
  EXPECT_TRUE(headLight().enabled());
  EXPECT_NEAR(headLight().intensity, 1, 1e-4f);
}

// The bell rings at most once in 0.2 s, its lever turning aside meanwhile.
TEST_F(RidingTest, RingingTwiceWithinTwoTenthsOfASecondRingsOnce) {
  m.frames(1);
  sounds.clear();
  std::string lever;
  for (int frame = 1; frame <= 16; ++frame) {
    if (frame == 1 || frame == 6 || frame == 13) interact("Handlebar/Bell");
    m.frames(1);
    if (turnedTo("Fork/Handlebar/Bell", 0, -30, 0)) lever += std::to_string(frame) + " ";
  }
  const int64_t first = m.engine.time().frameCount - 16;
  EXPECT_EQ(soundLog(),
            "BicycleBell@" + std::to_string(first) + " BicycleBell@" + std::to_string(first + 12));
  // Turned aside from the ring until the 0.2 s are up, then back.
  EXPECT_EQ(lever, "1 2 3 4 5 6 7 8 9 13 14 15 16 ");
}

// Getting off within the bell's 0.2 s must not strand the bell: it is let go on time and
// rings again.
TEST_F(RidingTest, GettingOffRightAfterRingingLeavesTheBellWorking) {
  mount();
  m.object("Bicycle/Controls/Riding/Bell")->component<Button>()->Click();
  m.bicycle->SeatIt();
  m.seconds(0.5);
  EXPECT_EQ(m.state(), kNear);
  EXPECT_TRUE(m.flag("protectedBell"));
  EXPECT_TRUE(turnedTo("Fork/Handlebar/Bell", 0, 0, 0));
  sounds.clear();
  interact("Handlebar/Bell");
  EXPECT_EQ(sounds.size(), 1u);
}

// A second press while the player is still being let off is refused, so the seat flag and the
// player agree and the next press seats again.
TEST_F(RidingTest, APressWhileGettingOffIsRefused) {
  mount();
  m.bicycle->SeatIt();
  m.frames(2);
  m.bicycle->SeatIt();
  EXPECT_FALSE(m.flag("isSeated"));
  m.seconds(0.5);
  EXPECT_EQ(m.state(), kNear);
  m.bicycle->SeatIt();
  EXPECT_EQ(m.state(), kRiding);
}

// The player sits in the car (parented to it) inside the bicycle's seat zone: the mount button
// leaves the player where it is.
TEST(BicycleMount, ThePlayerSeatedElsewhereIsLeftAlone) {
  Meadow m(0, true, nlohmann::json::parse(R"([{"name": "Taxi", "position": [-1, 0, 0]}])"));
  ASSERT_TRUE(m.walkUntil(1, true));
  m.player->setParent(m.object("Taxi"), true);
  m.bicycle->SeatIt();
  m.frames(10);
  EXPECT_FALSE(m.flag("isSeated"));
  EXPECT_FALSE(m.bicycle->enabled());
  EXPECT_EQ(m.player->parent(), m.object("Taxi"));
  EXPECT_EQ(m.player->layer(), 3);
  EXPECT_TRUE(m.walkingPanel->activeSelf());
  EXPECT_FALSE(m.ridingPanel->activeSelf());
}

// A bicycle placed without its player references says which are missing, once each and in the
// order the bicycle declares them, and the mount button does nothing.
TEST(BicycleMount, MissingPlayerReferencesAreReportedAndNothingBreaks) {
  Meadow m(0, false);
  const std::vector<std::string> expected = {
      "Bicycle#Bicycle: Player is not set; the bicycle cannot be mounted properly",
      "Bicycle#Bicycle: AxisUI is not set; the bicycle cannot be mounted properly",
      "Bicycle#Bicycle: PlayerCollider is not set; the bicycle cannot be mounted properly",
      "Bicycle#Bicycle: playerMovement is not set; the bicycle cannot be mounted properly"};
  EXPECT_EQ(m.engine.logLines(), expected);
  ASSERT_TRUE(m.walkUntil(1, true));
  m.bicycle->SeatIt();
  m.seconds(0.5);
  EXPECT_FALSE(m.flag("isSeated"));
  EXPECT_EQ(m.player->parent(), nullptr);
  EXPECT_EQ(m.engine.logLines().size(), expected.size());
}

}  // namespace
}  // namespace glowplug
