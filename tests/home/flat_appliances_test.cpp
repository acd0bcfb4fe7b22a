// The fridge and the television on the flat's panel, operated through the interaction targets the
// flat's scene data wires, and one press through the real interaction ray.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/collider.h"
#include "player/interactable.h"
#include "player/interactor.h"
#include "player/turner.h"
#include "tests/home/flat_fixture.h"

namespace glowplug {
namespace {

using test::FlatScene;

constexpr float kFridge = 120;
constexpr float kTv = 300;

const std::string kDoor = "Kitchen/Fridge/Door";
const std::string kLamp = "Kitchen/Fridge/InteriorLamp";

bool fridgeLampLit(const FlatScene& flat) {
  return flat.lightOn(kLamp) && flat.glows("FlatFridgeLamp");
}

bool fridgeLampDark(const FlatScene& flat) {
  return !flat.lightOn(kLamp) && !flat.glows("FlatFridgeLamp");
}

// Frame by frame: the door moves for exactly one second, a second press inside it is ignored,
// the sounds come after their delays (0.1 s open, 0.8 s close; a delay that ends on a frame's
// time may run in the frame after, as game time is a sum of 0.02 s steps).
TEST(FlatFridge, TheDoorSwingsForOneSecondAndIgnoresPressesMeanwhile) {
  FlatScene flat;
  SceneObject& door = flat.at(kDoor);
  Collider* collider = door.component<Collider>();
  const Quat shut = door.localRotation();

  interact(flat, kDoor);
  EXPECT_TRUE(flat.fridge->isOpen);
  EXPECT_FALSE(flat.fridge->isProtected);
  EXPECT_TRUE(flat.fridge->enabled());
  EXPECT_FALSE(collider->enabled());
  EXPECT_TRUE(fridgeLampLit(flat));

  flat.frames(1);
  interact(flat, kDoor);  // ignored: the door is still moving
  EXPECT_TRUE(flat.fridge->isOpen);
  flat.frames(3);
  EXPECT_EQ(flat.takeSounds(), "");
  flat.frames(2);  // 0.1 s after the press
  EXPECT_EQ(flat.takeSounds(), "FlatFridgeOpen@Flat/Kitchen/Fridge/Door");
  flat.frames(43);
  EXPECT_FALSE(flat.fridge->isProtected);
  flat.frames(1);
  EXPECT_TRUE(flat.fridge->isProtected);
  EXPECT_FALSE(flat.fridge->enabled());
  EXPECT_TRUE(collider->enabled());
  EXPECT_LT(Quat::angle(shut * Quat::euler(0, 100, 0), door.localRotation()), 0.01f);
  flat.frames(10);
  EXPECT_LT(Quat::angle(shut * Quat::euler(0, 100, 0), door.localRotation()), 0.01f);

  interact(flat, kDoor);
  EXPECT_FALSE(flat.fridge->isOpen);
  EXPECT_TRUE(fridgeLampLit(flat)) << "the lamp goes out with the closing sound";
  flat.frames(39);
  EXPECT_TRUE(fridgeLampLit(flat));
  EXPECT_EQ(flat.takeSounds(), "");
  flat.frames(2);  // 0.8 s after the press
  EXPECT_EQ(flat.takeSounds(), "FlatFridgeClose@Flat/Kitchen/Fridge/Door");
  EXPECT_TRUE(fridgeLampDark(flat));
  flat.frames(10);
  EXPECT_LT(Quat::angle(shut, door.localRotation()), 0.01f);
  EXPECT_FLOAT_EQ(flat.meter->TargetKiloWatts, kFridge) << "the lamp adds no load";
}

TEST(FlatFridge, TheLampNeedsPhaseOne) {
  FlatScene flat;
  flat.meter->Phase1();
  interact(flat, kDoor);
  EXPECT_TRUE(fridgeLampDark(flat));
  flat.frames(60);
  flat.meter->Phase1();
  EXPECT_TRUE(fridgeLampLit(flat)) << "the panel lights an open fridge";
  flat.meter->Phase1();
  EXPECT_TRUE(fridgeLampDark(flat)) << "and darkens it again";
  interact(flat, kDoor);
  flat.frames(60);
  EXPECT_TRUE(fridgeLampDark(flat)) << "closed without power, the lamp stays as it was";
  flat.meter->Phase1();
  EXPECT_TRUE(fridgeLampDark(flat)) << "a shut fridge stays dark";
}

// Shut just before the breaker drops: the panel sees a shut door and leaves the lamp; the
// closing sound then puts it out, so no lamp glows without power.
TEST(FlatFridge, ADoorShutAsThePowerGoesDoesNotKeepItsLampLit) {
  FlatScene flat;
  interact(flat, kDoor);
  flat.frames(60);
  interact(flat, kDoor);
  flat.meter->Phase1();
  flat.frames(60);
  EXPECT_TRUE(fridgeLampDark(flat));
  flat.meter->Phase1();
  EXPECT_TRUE(fridgeLampDark(flat));
}

const std::string kSet = "LivingRoom/Television";
const char* const kChannels[] = {"LivingRoom/Television/Channel1", "LivingRoom/Television/Channel2",
                                 "LivingRoom/Television/Channel3",
                                 "LivingRoom/Television/Channel4"};

// Which channel objects are active, "1000" for the first alone.
std::string channels(const FlatScene& flat) {
  std::string out;
  for (const char* path : kChannels) out += flat.active(path) ? "1" : "0";
  return out;
}

bool picture(const FlatScene& flat) {
  return flat.glows("FlatTvScreen") && flat.lightOn("LivingRoom/Television/ScreenLight");
}

Vec3 buttonPosition(const FlatScene& flat) {
  return flat.at("LivingRoom/Television/PowerButton").position();
}

TEST(FlatTelevision, SwitchedOnItShowsItsChannelAndDraws300Watts) {
  FlatScene flat;
  const Vec3 out = buttonPosition(flat);
  const Vec3 inwards = flat.at("LivingRoom/Television/PowerButton").right();

  interact(flat, "LivingRoom/Television/PowerButton");
  EXPECT_TRUE(flat.sonya->isOn);
  EXPECT_TRUE(picture(flat));
  EXPECT_EQ(channels(flat), "1000");
  EXPECT_FLOAT_EQ(flat.meter->TargetKiloWatts, kFridge + kTv);
  EXPECT_LT((buttonPosition(flat) - (out + inwards * 0.006f)).length(), 1e-5f);
  EXPECT_EQ(flat.takeSounds(),
            "FlatTvOn@Flat/LivingRoom/Television"
            " play:FlatChannel1Sound@Flat/LivingRoom/Television/Speaker");

  interact(flat, "LivingRoom/Television/PowerButton");
  EXPECT_FALSE(flat.sonya->isOn);
  EXPECT_FALSE(flat.glows("FlatTvScreen"));
  EXPECT_FALSE(flat.lightOn("LivingRoom/Television/ScreenLight"));
  EXPECT_EQ(channels(flat), "0000");
  EXPECT_FLOAT_EQ(flat.meter->TargetKiloWatts, kFridge);
  EXPECT_LT((buttonPosition(flat) - out).length(), 1e-5f);
  EXPECT_EQ(flat.takeSounds(), "FlatTvOff@Flat/LivingRoom/Television");
}

// Switched on without power the set only clicks; the picture, glow and load come with phase one,
// and go with it again.
TEST(FlatTelevision, ThePictureFollowsPhaseOne) {
  FlatScene flat;
  flat.meter->Phase1();
  flat.takeSounds();
  const Vec3 out = buttonPosition(flat);
  interact(flat, "LivingRoom/Television/PowerButton");
  EXPECT_EQ(flat.takeSounds(), "FlatTvOn@Flat/LivingRoom/Television");
  EXPECT_GT((buttonPosition(flat) - out).length(), 0.005f);
  EXPECT_FALSE(flat.glows("FlatTvScreen"));
  EXPECT_FALSE(flat.lightOn("LivingRoom/Television/ScreenLight"));
  EXPECT_EQ(channels(flat), "0000");
  EXPECT_FLOAT_EQ(flat.meter->TargetKiloWatts, 0);

  flat.meter->Phase1();
  EXPECT_TRUE(picture(flat));
  EXPECT_TRUE(flat.active("LivingRoom/Television/Board"));
  EXPECT_EQ(channels(flat), "1000");
  EXPECT_FLOAT_EQ(flat.meter->TargetKiloWatts, kFridge + kTv);

  flat.meter->Phase1();
  EXPECT_FALSE(flat.glows("FlatTvScreen"));
  EXPECT_FALSE(flat.lightOn("LivingRoom/Television/ScreenLight"));
  EXPECT_FALSE(flat.active("LivingRoom/Television/Board"));
  EXPECT_EQ(channels(flat), "0000") << "no picture and no sound without power";
  EXPECT_FLOAT_EQ(flat.meter->TargetKiloWatts, 0);

  interact(flat, "LivingRoom/Television/PowerButton");  // off without power: a click only
  flat.meter->Phase1();
  EXPECT_FALSE(picture(flat));
  EXPECT_EQ(channels(flat), "0000");
  EXPECT_FLOAT_EQ(flat.meter->TargetKiloWatts, kFridge);
}

struct Press {
  const char* name;
  const char* knob;
  bool up;
  bool setOn;
  bool powered;
  int ch;
  float vol;
  int chAfter;
  float volAfter;
};

// Every press clicks; channel and volume move only with a picture, stop at their ends and do not
// wrap round.
TEST(FlatTelevision, ChannelAndVolumeButtons) {
  const char* chKnob = "LivingRoom/Television/ChannelKnob";
  const char* volKnob = "LivingRoom/Television/VolumeKnob";
  const std::vector<Press> presses = {
      {"channel up", chKnob, true, true, true, 2, 5, 3, 5},
      {"channel up at 4", chKnob, true, true, true, 4, 5, 4, 5},
      {"channel down", chKnob, false, true, true, 3, 5, 2, 5},
      {"channel down at 1", chKnob, false, true, true, 1, 5, 1, 5},
      {"channel up, set off", chKnob, true, false, true, 2, 5, 2, 5},
      {"channel up, no power", chKnob, true, true, false, 2, 5, 2, 5},
      {"volume up", volKnob, true, true, true, 1, 5, 1, 6},
      {"volume up at 10", volKnob, true, true, true, 1, 10, 1, 10},
      {"volume down", volKnob, false, true, true, 1, 5, 1, 4},
      {"volume down at 0", volKnob, false, true, true, 1, 0, 1, 0},
      {"volume up, set off", volKnob, true, false, true, 1, 5, 1, 5},
      {"volume down, no power", volKnob, false, true, false, 1, 5, 1, 5},
  };
  for (const Press& press : presses) {
    SCOPED_TRACE(press.name);
    FlatScene flat({{kSet + "#Sonya.ch", press.ch}, {kSet + "#Sonya.vol", press.vol}});
    if (press.setOn) flat.sonya->OnOff();
    if (!press.powered) flat.meter->Phase1();
    const std::string shownBefore = channels(flat);
    const float volumeBefore = flat.source("LivingRoom/Television/Speaker").volume;
    flat.takeSounds();

    turn(flat, press.knob, press.up);
    // A new channel brings its own sound to the set's speaker.
    const bool newChannel = press.setOn && press.powered && press.chAfter != press.ch;
    const char* const sounds[] = {"FlatChannel1Sound", "FlatChannel2Sound", "FlatChannel3Sound",
                                  "FlatInterferenceHiss"};
    EXPECT_EQ(flat.takeSounds(),
              std::string("FlatTvOn@Flat/LivingRoom/Television") +
                  (newChannel ? std::string(" play:") + sounds[press.chAfter - 1] +
                                    "@Flat/LivingRoom/Television/Speaker"
                              : ""));
    EXPECT_EQ(flat.sonya->ch, press.chAfter);
    EXPECT_FLOAT_EQ(flat.sonya->vol, press.volAfter);
    const bool moved = press.setOn && press.powered;
    if (moved) {
      EXPECT_EQ(channels(flat), std::string(4, '0').replace(press.chAfter - 1, 1, "1"));
      EXPECT_FLOAT_EQ(flat.source("LivingRoom/Television/Speaker").volume, press.volAfter / 10);
    } else {
      EXPECT_EQ(channels(flat), shownBefore);
      EXPECT_FLOAT_EQ(flat.source("LivingRoom/Television/Speaker").volume, volumeBefore);
    }
  }
}

// The channel and the volume stay while the set is off.
TEST(FlatTelevision, ChannelAndVolumeOutlastSwitchingOff) {
  FlatScene flat;
  flat.sonya->OnOff();
  flat.sonya->CHUp();
  flat.sonya->CHUp();
  flat.sonya->VolUp();
  flat.sonya->OnOff();
  flat.sonya->OnOff();
  EXPECT_EQ(channels(flat), "0010");
  EXPECT_FLOAT_EQ(flat.sonya->vol, 6);
}

struct Target {
  std::string path;
  std::function<bool(const FlatScene&)> done;
};

// Every interaction target of the flat reaches the operation its object stands for.
TEST(FlatWiring, EveryTargetReachesItsOperation) {
  const std::vector<Target> targets = {
      {"Hall/MeterBox/BreakerOne", [](const FlatScene& f) { return !f.meter->isOnOne; }},
      {"Hall/MeterBox/BreakerTwo", [](const FlatScene& f) { return !f.meter->isOnTwo; }},
      {"Hall/Switch0", [](const FlatScene& f) { return f.meter->lightZero; }},
      {"Hall/Switch1", [](const FlatScene& f) { return f.meter->lightOne; }},
      {"Hall/Switch2", [](const FlatScene& f) { return f.meter->lightTwo; }},
      {"LivingRoom/Switch3", [](const FlatScene& f) { return f.meter->lightThree; }},
      {"Bedroom/Switch4", [](const FlatScene& f) { return f.meter->lightFour; }},
      {"LivingRoom/Switch5", [](const FlatScene& f) { return f.meter->lightFive; }},
      {"LivingRoom/Switch6", [](const FlatScene& f) { return f.meter->lightSix; }},
      {"Kitchen/Fridge/Door", [](const FlatScene& f) { return f.fridge->isOpen; }},
      {"LivingRoom/Television/PowerButton", [](const FlatScene& f) { return f.sonya->isOn; }},
  };
  for (const Target& target : targets) {
    SCOPED_TRACE(target.path);
    FlatScene flat;
    EXPECT_FALSE(target.done(flat));
    EXPECT_EQ(flat.at(target.path).layer(), 6) << "on the Interactable layer";
    EXPECT_NE(flat.at(target.path).component<Collider>(), nullptr) << "the ray needs a collider";
    interact(flat, target.path);
    EXPECT_TRUE(target.done(flat));
  }
}

// The player's view, 0.6 m in front of the meter box, looking at the phase-one breaker: the
// interact button trips it.
TEST(FlatWiring, TheInteractionRayFindsTheBreaker) {
  const nlohmann::json eye = {
      {"name", "Eye"},
      {"position", {-0.8, 1.45, -3.32}},
      {"rotation", {0, -90, 0}},
      {"components", {{{"type", "Interactor"}, {"interactableLayer", {"Interactable"}}}}}};
  FlatScene flat({}, nlohmann::json::array({eye}));
  flat.frames(2);
  Interactor& ray = *flat.scene->find("Eye")->component<Interactor>();
  ASSERT_TRUE(ray.OnIn);
  EXPECT_EQ(ray.raycast.collider->object().path(), "Flat/Hall/MeterBox/BreakerOne");
  ray.OnInteract();
  EXPECT_FALSE(flat.meter->isOnOne);
  EXPECT_TRUE(flat.meter->isOnTwo);
}

}  // namespace
}  // namespace glowplug
