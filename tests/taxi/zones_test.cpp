// The pick-up and drop-off zones on the real engine and real physics: a 1,400 kg taxi on four
// wheel colliders over a road, with trigger boxes for the zones, the advertising components on
// the simulated service, the telephone dispatcher, the subtitles and a stopped town clock whose
// RealTime each test sets. At 64 frames per second every delay lands on an exact frame; the
// 0.02 s physics step divides the standing times below exactly in float, so the progress
// reaches 1 on a known step.
//
// Two taxis serve the tests: a rolling one, driven by its body's velocity and stopped by its
// brakes, and a kinematic one parked in a zone whose front wheels are switched off so the test
// can set their rpm by name, as the runner does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "car/marcedes_powertrain.h"
#include "economy/ads_initializer.h"
#include "economy/interstitial_ads.h"
#include "economy/rewarded_ads.h"
#include "engine/audio_clip.h"
#include "engine/audio_source.h"
#include "engine/engine.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/registry.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/simulated_ads.h"
#include "engine/ui_text.h"
#include "game/game_types.h"
#include "menus/airfield_setup.h"
#include "taxi/phone_processing_unit.h"
#include "taxi/subtitles_system.h"
#include "taxi/taxi_drop_zone.h"
#include "taxi/taxi_take_zone.h"
#include "tests/support/fields.h"
#include "tests/support/probe.h"
#include "world/day_cycle.h"

namespace glowplug {
namespace {

constexpr int kFps = 64;
constexpr float kSittingTime = 0.64f;     // 32 standing steps of 0.02 s
constexpr float kCompletingTime = 0.32f;  // 16 standing steps
constexpr float kDoorDelay = 0.5f;        // 32 frames
constexpr float kPickUpDelay = 2;         // 128 frames from boarding to the drop-off zone
constexpr float kDropOffDelay = 3;        // 192 frames from alighting to the next order
constexpr int kMinFare = 10;
constexpr int kAverageFare = 20;
constexpr int kRushFare = 30;
constexpr int kMaxFare = 50;
constexpr float kIdle = 750;
constexpr float kPickUpZ = 20;
constexpr float kDropOffZ = 60;
constexpr float kBig = 1e6f;  // queued for a draw, it lands on the range's last value

// Hidden fields are set the way the runner sets them, by name.
using test::writeField;

enum class Taxi { Rolling, ParkedInPickUp, ParkedInDropOff };

struct Ride {
  Registry registry = makeRegistry();
  Engine engine{registry, nullptr};
  SimulatedAds& service = dynamic_cast<SimulatedAds&>(engine.ads());
  std::unique_ptr<Scene> building = std::make_unique<Scene>(engine, "Ride");
  Scene& scene = *building;

  SceneObject* taxi = nullptr;
  Rigidbody* body = nullptr;
  MarcedesPowertrain* powertrain = nullptr;
  std::vector<WheelCollider*> wheels;
  SceneObject* passenger = nullptr;
  SceneObject* pickUpMessage = nullptr;
  SceneObject* fareScreen = nullptr;
  TextLabel* fareText = nullptr;
  SceneObject* pickUp = nullptr;
  TaxiTakeZone* take = nullptr;
  SceneObject* dropOff = nullptr;
  TaxiDropZone* drop = nullptr;
  RewardedAds* wallet = nullptr;
  DayCycle* clock = nullptr;
  TextLabel* subtitleText = nullptr;
  PhoneProcessingUnit* phone = nullptr;
  SceneObject* taxiLamp = nullptr;
  test::Probe* script = nullptr;
  int step = 0;                         // physics steps run so far
  std::function<void(int)> beforeStep;  // runs at the start of each step, before the world
  std::vector<std::string> log;         // "what@frame"
  std::vector<std::string> engineLog;   // the debug lines
  std::vector<std::pair<std::string, std::function<bool()>>> watched;
  std::vector<bool> lastSeen;

  static Registry makeRegistry() {
    Registry r;
    registerAllTypes(r);
    r.add<test::Probe>();
    return r;
  }

  explicit Ride(Taxi kind = Taxi::ParkedInPickUp) {
    engine.targetFrameRate = kFps;
    service.settings.initDelay = 0.1;
    service.settings.loadDelay = 0.1;
    service.settings.showDuration = 0.1;
    listen();
    SceneObject& scriptObject = object("Script");
    script = &add<test::Probe>(scriptObject);
    script->logFrames = false;
    script->onStepDo = [this](test::Probe&) {
      ++step;
      if (beforeStep) beforeStep(step);
    };
    road();
    buildTaxi(kind);
    buildServices();
    buildPickUp();
    buildDropOff();
    buildPhone();
    watch("PickUp", [this] { return pickUp->activeSelf(); });
    watch("Message", [this] { return pickUpMessage->activeSelf(); });
    watch("Passenger", [this] { return passenger->activeSelf(); });
    watch("DropOff", [this] { return dropOff->activeSelf(); });
    watch("FareScreen", [this] { return fareScreen->activeSelf(); });
    watch("OrderPending", [this] { return phone->ProtectedMode; });
  }

  // ---- building ----

  SceneObject& object(const std::string& name, SceneObject* parent = nullptr) {
    return scene.createObject(name, parent);
  }
  template <class T>
  T& add(SceneObject& o) {
    return scene.add<T>(o, *registry.find(T::kTypeName));
  }
  // Both zones share the door sounds, as in the town.
  AudioClip* clip(const std::string& name, double seconds = 0.4) {
    if (Asset* known = scene.findAsset(name)) return static_cast<AudioClip*>(known);
    return static_cast<AudioClip*>(
        &scene.addAsset(std::make_unique<AudioClip>(name, seconds, name + ".ogg")));
  }
  SceneObject& hidden(const std::string& name, SceneObject* parent = nullptr) {
    SceneObject& o = object(name, parent);
    o.setActive(false);
    return o;
  }

  void listen() {
    engine.onEvent([this](const Event& e) {
      const std::string at = "@" + std::to_string(e.frame);
      if (e.type == "sound_one_shot") log.push_back(e.data["clip"].get<std::string>() + at);
      if (e.type == "ad_shown" && e.data["placement"] == "Interstitial_Android") {
        log.push_back("ad" + at);
      }
      if (e.type == "log") engineLog.push_back(e.data["line"].get<std::string>());
      if (e.type == "text_changed") {
        const std::string text = e.data["text"];
        if (e.data["object"] == "FareScreen/FareText") log.push_back("fare:" + text + at);
        if (e.data["object"] == "Subtitle" && !text.empty()) log.push_back("sub:" + text + at);
      }
    });
  }

  void road() {
    SceneObject& road = object("Road");
    road.setLocalPosition({0, -0.5f, 0});
    add<BoxCollider>(road).size = {40, 1, 400};
  }

  WheelCollider* wheel(const char* name, Vec3 at) {
    SceneObject& w = object(name, taxi);
    w.setLocalPosition(at);
    auto& wc = add<WheelCollider>(w);
    wc.radius = 0.32f;
    return &wc;
  }

  void buildTaxi(Taxi kind) {
    taxi = &object("Taxi");
    taxi->setTag("Car");
    const float z = kind == Taxi::ParkedInPickUp    ? kPickUpZ
                    : kind == Taxi::ParkedInDropOff ? kDropOffZ
                                                    : 0.0f;
    taxi->setLocalPosition({0, 0.6f, z});
    body = &add<Rigidbody>(*taxi);
    body->mass = 1400;
    auto& shell = add<BoxCollider>(*taxi);
    shell.size = {1.7f, 0.6f, 4.4f};
    shell.center = {0, 0.45f, 0};
    // Only read by the zones: its own step stays off, so the test sets rpm and brakes itself.
    powertrain = &add<MarcedesPowertrain>(*taxi);
    powertrain->setEnabled(false);
    powertrain->IdleRPM = kIdle;
    powertrain->CurrentRPM = kIdle;
    wheels = {wheel("WheelFL", {-0.75f, 0, 1.35f}), wheel("WheelFR", {0.75f, 0, 1.35f}),
              wheel("WheelRL", {-0.75f, 0, -1.35f}), wheel("WheelRR", {0.75f, 0, -1.35f})};
    powertrain->WheelFL = wheels[0];
    powertrain->WheelFR = wheels[1];
    powertrain->WheelRL = wheels[2];
    powertrain->WheelRR = wheels[3];
    passenger = &hidden("Passenger1", taxi);
    if (kind != Taxi::Rolling) park();
  }

  // Parked in a zone: the body moves only when the test moves its object, and the front wheels
  // leave the world so that their rpm holds what the test sets.
  void park() {
    body->isKinematic = true;
    wheels[0]->setEnabled(false);
    wheels[1]->setEnabled(false);
  }
  void setFrontRpm(float left, float right) {
    writeField(*wheels[0], "rpm", left);
    writeField(*wheels[1], "rpm", right);
  }

  InterstitialAds* interstitial = nullptr;
  SubtitlesSystem* subtitles = nullptr;
  AudioSource* doors = nullptr;

  void buildServices() {
    SceneObject& ads = object("Ads");
    add<Ads_Initializer>(ads);
    interstitial = &add<InterstitialAds>(ads);
    wallet = &add<RewardedAds>(ads);
    wallet->CurrentBalance = 100;
    clock = &add<DayCycle>(object("Sun"));
    clock->setEnabled(false);  // stopped: each test sets the hour
    clock->RealTime = 12;
    SceneObject& settings = object("Settings");
    auto& setup = add<AirfieldSetup>(settings);
    setup.setEnabled(false);
    setup.areSubtitles = true;
    subtitles = &add<SubtitlesSystem>(object("Subtitles"));
    subtitleText = &add<TextLabel>(object("Subtitle"));
    subtitles->TheMainText = subtitleText;
    subtitles->TheAirFieldSetup = &setup;
    subtitles->DurationOfTheSubtitle = 0.5f;
    for (size_t i = 0; i < SubtitlesSystem::kLineCount; ++i) {
      subtitles->SubLines.push_back("line " + std::to_string(i));
    }
    // Off the zones' own objects, which hide themselves while their sounds must go on.
    SceneObject& doorSpeaker = object("Doors", taxi);
    doors = &add<AudioSource>(doorSpeaker);
    doors->playOnAwake = false;
  }

  void buildPickUp() {
    pickUp = &hidden("PickUp1");
    pickUp->setLocalPosition({0, 1, kPickUpZ});
    auto& volume = add<BoxCollider>(*pickUp);
    volume.isTrigger = true;
    volume.size = {6, 2, 6};
    take = &add<TaxiTakeZone>(*pickUp);
    take->SittingTime = kSittingTime;
    take->TimeToCloseTheDoor = kDoorDelay;
    take->TimeToDestroyIts = kPickUpDelay;
    take->TheSubtitleCount = 1;
    take->TakeZone = pickUp;
    take->Passenger = passenger;
    pickUpMessage = &hidden("PickUpMessage");
    take->ScreenTxt = pickUpMessage;
    take->OpenTheDoorClip = clip("OpenDoor");
    take->CloseTheDoorClip = clip("CloseDoor");
    take->SpeechClip = clip("Speech1", 2);
    take->MainAudioSource = doors;
    take->TheMarcedesPowerTrain = powertrain;
    take->TheInterstitialAds = interstitial;
    take->TheSusbtitlesSystem = subtitles;
  }

  void buildDropOff() {
    dropOff = &hidden("DropOff1");
    dropOff->setLocalPosition({0, 1, kDropOffZ});
    auto& volume = add<BoxCollider>(*dropOff);
    volume.isTrigger = true;
    volume.size = {6, 2, 6};
    drop = &add<TaxiDropZone>(*dropOff);
    drop->MinEarningsAmount = kMinFare;
    drop->AverageEarningsAmount = kAverageFare;
    drop->RushHourEarningsAmount = kRushFare;
    drop->MaxEarningsAmount = kMaxFare;
    drop->CompletingTime = kCompletingTime;
    drop->TimeToCloseTheDoor = kDoorDelay;
    drop->TimeToDestroyIts = kDropOffDelay;
    drop->DropOff = dropOff;
    drop->Passenger1 = passenger;
    drop->Passenger2 = &hidden("Passenger2", taxi);
    drop->Passenger3 = &hidden("Passenger3", taxi);
    fareScreen = &hidden("FareScreen");
    fareText = &add<TextLabel>(object("FareText", fareScreen));
    drop->ScreenTxt = fareScreen;
    drop->TheEarningsAmount = fareText;
    drop->OpenTheDoorClip = clip("OpenDoor");
    drop->CloseTheDoorClip = clip("CloseDoor");
    drop->MainAudioSource = doors;
    drop->TheMarcedesPowertrain = powertrain;
    drop->TheDayCycle = clock;
    drop->TheInterstitialAds = interstitial;
    drop->TheCharacterValues = wallet;
    take->DropZone = dropOff;
  }

  // The pick-up set of the one passenger is the pick-up zone object itself, so answering a
  // later call brings the same zone out again.
  void buildPhone() {
    SceneObject& phoneObject = object("Phone");
    phone = &add<PhoneProcessingUnit>(phoneObject);
    phone->FirstCallWaitTime = 1e4f;  // no one-off callers during a ride
    phone->PassengerCallMinWaitTime = 1;
    phone->PassengerCallAverageWaitTime = 1;
    phone->PassengerCallRushHourWaitTime = 1;
    phone->PassengerCallNightHourWaitTime = 1;
    phone->ScreenTXT = &add<TextLabel>(object("PhoneDisplay", &phoneObject));
    SceneObject& speaker = hidden("PhoneSpeaker", &phoneObject);
    phone->PhoneSpeaker = &speaker;
    phone->SpeakerSource = &add<AudioSource>(speaker);
    taxiLamp = &hidden("TaxiLamp", taxi);  // no passenger calls until a test switches it on
    phone->TaxiLamp = taxiLamp;
    phone->TaxiPassengers = {pickUp};
    phone->TaxiCallOuts = {clip("Order1", 0.5)};
    phone->RingTone1 = clip("Ring", 1);
    phone->TheSubtitlesSystem = subtitles;
    phone->TheDayCycleScript = clock;
    drop->ThePhoneProcessingUnit = phone;
  }

  // ---- running ----

  void watch(std::string name, std::function<bool()> seen) {
    watched.emplace_back(std::move(name), std::move(seen));
    lastSeen.push_back(false);
  }
  void start() {
    for (size_t i = 0; i < watched.size(); ++i) lastSeen[i] = watched[i].second();
    engine.setScene(std::move(building));
  }
  void frame() {
    engine.frame();
    for (size_t i = 0; i < watched.size(); ++i) {
      const bool now = watched[i].second();
      if (now == lastSeen[i]) continue;
      lastSeen[i] = now;
      log.push_back(watched[i].first + (now ? "+" : "-") + "@" +
                    std::to_string(engine.time().frameCount));
    }
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  void steps(int n) {
    const int target = step + n;
    while (step < target) frame();
  }
  int64_t frameNow() const { return engine.time().frameCount; }
  // Runs frames until `done` holds; fails the test after `limit` frames.
  bool runUntil(const std::function<bool()>& done, int limit = 3000) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      frame();
    }
    ADD_FAILURE() << "gave up after " << limit << " frames";
    return false;
  }
  // The log from `frame` on, each entry's frame given relative to it.
  std::string logSince(int64_t base) const {
    std::string out;
    for (const std::string& entry : log) {
      const size_t at = entry.rfind('@');
      const int64_t f = std::stoll(entry.substr(at + 1));
      if (f < base) continue;
      out += (out.empty() ? "" : " ") + entry.substr(0, at + 1) + std::to_string(f - base);
    }
    return out;
  }
  int64_t frameOf(const std::string& what) const {
    for (const std::string& entry : log) {
      if (entry.rfind(what + "@", 0) == 0) return std::stoll(entry.substr(what.size() + 1));
    }
    return -1;
  }
  int count(const std::string& what) const {
    int n = 0;
    for (const std::string& entry : log) n += entry.rfind(what + "@", 0) == 0 ? 1 : 0;
    return n;
  }

  // The full-screen advertisement is loaded a second after the scene starts.
  bool waitForTheAdvertisement() {
    return runUntil([&] { return service.isLoaded("Interstitial_Android"); });
  }

  // Rolls the taxi at `speed` m/s along the road until it passes `z`, then brakes it to a stop.
  void driveTo(float z, float speed) {
    brakes(0);
    runUntil([&] {
      body->setVelocity({0, 0, speed});
      return speed > 0 ? taxi->position().z >= z : taxi->position().z <= z;
    });
    brakes(1e5f);
  }
  void brakes(float torque) {
    for (WheelCollider* w : wheels) w->brakeTorque = torque;
  }
};

// ---- the standing test ----

struct StandingCase {
  const char* what;
  const char* tag;
  float left, right;  // front wheels' rpm
  float engineRpm;
  bool advances;
};

class StandingTest : public testing::TestWithParam<StandingCase> {};

// Each case stands the parked taxi in the pick-up zone for ten steps; the first step inside only
// reports the taxi entering.
TEST_P(StandingTest, ProgressGrowsOnlyForAStandingTaxiAtIdle) {
  const StandingCase& c = GetParam();
  Ride ride;
  ride.taxi->setTag(c.tag);
  ride.setFrontRpm(c.left, c.right);
  ride.powertrain->CurrentRPM = c.engineRpm;
  ride.pickUp->setActive(true);
  ride.start();
  ride.steps(11);
  EXPECT_FLOAT_EQ(ride.take->TimeToStart, c.advances ? 10 / 32.0f : 0.0f);
}

INSTANTIATE_TEST_SUITE_P(
    TaxiZones, StandingTest,
    testing::Values(StandingCase{"still_at_idle", "Car", 0, 0, kIdle, true},
                    StandingCase{"right_counts_half", "Car", 0, 1.9f, kIdle, true},
                    StandingCase{"left_plus_half_right_is_one", "Car", 0.6f, 0.8f, kIdle, false},
                    StandingCase{"not_the_mean", "Car", 1.9f, 0, kIdle, false},
                    StandingCase{"left_just_below_one", "Car", 0.99f, 0, kIdle, true},
                    StandingCase{"right_at_two", "Car", 0, 2, kIdle, false},
                    StandingCase{"rolling_back", "Car", -60, -60, kIdle, true},
                    StandingCase{"revving", "Car", 0, 0, kIdle + 1, false},
                    StandingCase{"engine_off", "Car", 0, 0, 0, true},
                    StandingCase{"the_player", "Player", 0, 0, kIdle, false},
                    StandingCase{"untagged_body", "Untagged", 0, 0, kIdle, false}),
    [](const testing::TestParamInfo<StandingCase>& row) { return row.param.what; });

// Stops add up: revving and leaving the zone freeze the progress and never reset it.
TEST(TaxiZones, ProgressIsKeptAcrossRevvingAndLeaving) {
  Ride ride;
  ride.pickUp->setActive(true);
  std::vector<std::string> trace;
  ride.beforeStep = [&](int step) {
    if (step == 12) ride.powertrain->CurrentRPM = 2000;  // steps 12-16 revving
    if (step == 17) ride.powertrain->CurrentRPM = kIdle;
    if (step == 23) ride.taxi->setPosition({0, 0.6f, 0});  // steps 23-32 outside
    if (step == 33) ride.taxi->setPosition({0, 0.6f, kPickUpZ});
    // The progress after the step before; the first step inside only reports the entry.
    if (step % 5 == 1) trace.push_back(std::to_string(std::lround(ride.take->TimeToStart * 32)));
  };
  ride.start();
  ride.steps(52);
  // 10 standing steps, none while revving, 6 more, none outside nor on re-entering, then on
  // until the 32nd standing step, step 49, boards.
  EXPECT_EQ(testing::PrintToString(trace),
            testing::PrintToString(std::vector<std::string>{"0", "4", "9", "10", "14", "16", "16",
                                                            "18", "23", "28", "0"}));
  EXPECT_EQ(ride.take->TimeToStart, 0);
  EXPECT_TRUE(ride.passenger->activeSelf());
}

// ---- boarding ----

TEST(TaxiZones, BoardingRunsItsStepsAndTheDropOffAppearsAfterTheDelay) {
  Ride ride;
  ride.start();
  ASSERT_TRUE(ride.waitForTheAdvertisement());
  ride.pickUp->setActive(true);
  ASSERT_TRUE(ride.runUntil([&] { return ride.passenger->activeSelf(); }));
  const int64_t boarded = ride.frameOf("Passenger+");
  EXPECT_EQ(ride.take->TimeToStart, 0);
  ride.frames(200);
  // The zone hid its own object at boarding, and its delayed calls still carried the ride on.
  EXPECT_EQ(ride.logSince(boarded),
            "OpenDoor@0 sub:line 6@0 ad@0 PickUp-@0 Message+@0 Passenger+@0 CloseDoor@32 "
            "Speech1@128 Message-@128 DropOff+@128");
  EXPECT_EQ(ride.count("ad"), 1);
}

struct SubtitleCase {
  float count;
  const char* line;  // empty: none
};

class BoardingSubtitleTest : public testing::TestWithParam<SubtitleCase> {};

TEST_P(BoardingSubtitleTest, ThePassengerNumberPicksTheLine) {
  Ride ride;
  ride.take->TheSubtitleCount = GetParam().count;
  ride.pickUp->setActive(true);
  ride.start();
  ASSERT_TRUE(ride.runUntil([&] { return ride.passenger->activeSelf(); }));
  EXPECT_EQ(ride.subtitleText->text(), GetParam().line);
  ride.frames(130);
  EXPECT_TRUE(ride.dropOff->activeSelf());  // boards normally with or without a line
}

INSTANTIATE_TEST_SUITE_P(TaxiZones, BoardingSubtitleTest,
                         testing::Values(SubtitleCase{1, "line 6"}, SubtitleCase{2, "line 7"},
                                         SubtitleCase{3, "line 8"}, SubtitleCase{4, "line 14"},
                                         SubtitleCase{5, "line 15"}, SubtitleCase{6, "line 16"},
                                         SubtitleCase{7, "line 17"}, SubtitleCase{8, "line 18"},
                                         SubtitleCase{0, ""}, SubtitleCase{9, ""},
                                         SubtitleCase{1.5f, ""}, SubtitleCase{-1, ""}));

// ---- alighting and the fare ----

TEST(TaxiZones, AlightingPaysAndTellsTheTelephoneAfterTheDelay) {
  Ride ride(Taxi::ParkedInDropOff);
  ride.passenger->setActive(true);
  ride.drop->Passenger2->setActive(true);
  ride.start();
  ASSERT_TRUE(ride.waitForTheAdvertisement());
  ride.phone->ProtectedMode = true;  // the order of this ride
  ride.engine.random().queue(13);
  ride.engine.random().queue(0);  // the next order
  ride.dropOff->setActive(true);
  ASSERT_TRUE(ride.runUntil([&] { return !ride.dropOff->activeSelf(); }));
  const int64_t alighted = ride.frameOf("DropOff-");
  ride.frames(200);
  EXPECT_EQ(ride.logSince(alighted),
            "OpenDoor@0 fare:You have earned:13@0 ad@0 Passenger-@0 DropOff-@0 FareScreen+@0 "
            "CloseDoor@32 FareScreen-@192 OrderPending-@192");
  EXPECT_FALSE(ride.drop->Passenger2->activeSelf());
  EXPECT_EQ(ride.wallet->CurrentBalance, 113);
  EXPECT_EQ(ride.drop->CurrentEarnings, 13);
  EXPECT_EQ(ride.drop->TimeToEnd, 0);
}

// A fare into a balance at the top of the int keeps it there: it never wraps into a debt.
TEST(TaxiZones, AFareIntoTheLargestBalanceKeepsItThere) {
  Ride ride(Taxi::ParkedInDropOff);
  ride.wallet->CurrentBalance = std::numeric_limits<int>::max() - 5;
  ride.clock->RealTime = 12;
  ride.start();
  ride.frames(2);
  ride.engine.random().queue(13);
  ride.dropOff->setActive(true);
  ASSERT_TRUE(ride.runUntil([&] { return !ride.dropOff->activeSelf(); }));
  EXPECT_EQ(ride.drop->CurrentEarnings, 13);
  EXPECT_EQ(ride.wallet->CurrentBalance, std::numeric_limits<int>::max());
}

struct FareCase {
  const char* what;
  float hour;
  std::vector<double> draws;  // forced values of the draws in their order
  int paid;                   // added to the balance
  int earnings;               // CurrentEarnings afterwards (7 before the ride)
  std::string label;
  bool badPassenger;
};

float above(float t) {
  return std::nextafter(t, 100.0f);
}
float below(float t) {
  return std::nextafter(t, -100.0f);
}

class FareTest : public testing::TestWithParam<FareCase> {};

// The fare label and CurrentEarnings start as a previous ride left them.
TEST_P(FareTest, TheHourPicksTheFare) {
  const FareCase& c = GetParam();
  Ride ride(Taxi::ParkedInDropOff);
  ride.drop->CurrentEarnings = 7;
  ride.fareText->setText("You have earned:7");
  ride.clock->RealTime = c.hour;
  ride.start();
  ride.frames(2);
  for (double v : c.draws) ride.engine.random().queue(v);
  ride.dropOff->setActive(true);
  ASSERT_TRUE(ride.runUntil([&] { return !ride.dropOff->activeSelf(); }));
  EXPECT_EQ(ride.wallet->CurrentBalance, 100 + c.paid);
  EXPECT_EQ(ride.drop->CurrentEarnings, c.earnings);
  EXPECT_EQ(ride.fareText->text(), c.label);
  EXPECT_EQ(ride.drop->TheBadPassenger, c.badPassenger);
  EXPECT_EQ(ride.engine.random().queued(), 0u) << "draws left unused";
}

const std::string kNothing = "You have earned:0";
const std::string kRefused = "The passenger didn't pay for the trip";

INSTANTIATE_TEST_SUITE_P(
    TaxiZones, FareTest,
    testing::Values(
        // Day: from the lowest fare up to the average, the average excluded.
        FareCase{"day", 12, {15}, 15, 15, "You have earned:15", false},
        FareCase{"day_highest", 12, {kBig}, 19, 19, "You have earned:19", false},
        FareCase{"day_lowest", 12, {-kBig}, 10, 10, "You have earned:10", false},
        FareCase{
            "day_starts_after_10_55", above(10.55f), {15}, 15, 15, "You have earned:15", false},
        FareCase{"day_ends_before_16_15", below(16.15f), {15}, 15, 15, "You have earned:15", false},
        FareCase{
            "evening_ends_before_21_75", below(21.75f), {15}, 15, 15, "You have earned:15", false},
        // Rush hour: up to the rush-hour fare, excluded.
        FareCase{"rush_highest", 17, {kBig}, 29, 29, "You have earned:29", false},
        FareCase{"rush_starts_after_16_2", above(16.2f), {25}, 25, 25, "You have earned:25", false},
        FareCase{
            "morning_rush_after_7_35", above(7.35f), {25}, 25, 25, "You have earned:25", false},
        FareCase{
            "morning_rush_before_10_5", below(10.5f), {25}, 25, 25, "You have earned:25", false},
        // Day and rush hour overlap: both are paid, the label shows the second.
        FareCase{"overlap", 18.57f, {12, 25}, 37, 25, "You have earned:25", false},
        FareCase{"overlap_starts_after_18_55",
                 above(18.55f),
                 {12, 25},
                 37,
                 25,
                 "You have earned:25",
                 false},
        FareCase{"at_18_55_only_rush", 18.55f, {25}, 25, 25, "You have earned:25", false},
        FareCase{"at_18_6_only_day", 18.6f, {12}, 12, 12, "You have earned:12", false},
        // Night: half refuse; those who pay, pay from the average up to the highest, excluded.
        FareCase{"night_pays", 3, {0.2, 45}, 45, 45, "You have earned:45", false},
        FareCase{"night_highest", 23, {0.49, kBig}, 49, 49, "You have earned:49", false},
        FareCase{"night_lowest", 23, {0, -kBig}, 20, 20, "You have earned:20", false},
        FareCase{"night_refuses_at_half", 3, {0.5}, 0, 7, kRefused, true},
        FareCase{"night_refuses", 23, {0.9}, 0, 7, kRefused, true},
        FareCase{"night_after_21_8", above(21.8f), {0.9}, 0, 7, kRefused, true},
        FareCase{"night_before_7_3", below(7.3f), {0.2, 45}, 45, 45, "You have earned:45", false},
        FareCase{"night_just_after_0", above(0.0f), {0.2, 45}, 45, 45, "You have earned:45", false},
        // The gaps, bounds included, and midnight itself: nobody pays, and the label says so
        // instead of showing the previous ride's fare again.
        FareCase{"gap_7_3", 7.3f, {}, 0, 7, kNothing, false},
        FareCase{"gap_7_32", 7.32f, {}, 0, 7, kNothing, false},
        FareCase{"gap_7_35", 7.35f, {}, 0, 7, kNothing, false},
        FareCase{"gap_10_5", 10.5f, {}, 0, 7, kNothing, false},
        FareCase{"gap_10_52", 10.52f, {}, 0, 7, kNothing, false},
        FareCase{"gap_10_55", 10.55f, {}, 0, 7, kNothing, false},
        FareCase{"gap_16_15", 16.15f, {}, 0, 7, kNothing, false},
        FareCase{"gap_16_17", 16.17f, {}, 0, 7, kNothing, false},
        FareCase{"gap_16_2", 16.2f, {}, 0, 7, kNothing, false},
        FareCase{"gap_21_75", 21.75f, {}, 0, 7, kNothing, false},
        FareCase{"gap_21_77", 21.77f, {}, 0, 7, kNothing, false},
        FareCase{"gap_21_8", 21.8f, {}, 0, 7, kNothing, false},
        FareCase{"midnight", 0, {}, 0, 7, kNothing, false},
        FareCase{"hour_24", 24, {}, 0, 7, kNothing, false}),
    [](const testing::TestParamInfo<FareCase>& row) { return row.param.what; });

// Night rides one after another in the same zone, on the generator's own draws.
TEST(TaxiZones, AboutHalfTheNightPassengersRefuseAndRefusalsPayNothing) {
  Ride ride(Taxi::ParkedInDropOff);
  ride.clock->RealTime = 2;
  ride.engine.random().setSeed(20240611);
  ride.start();
  int refused = 0;
  int paidTotal = 0;
  constexpr int kRides = 200;
  for (int i = 0; i < kRides; ++i) {
    const int earningsBefore = ride.drop->CurrentEarnings;
    const int balanceBefore = ride.wallet->CurrentBalance;
    ride.dropOff->setActive(true);
    ASSERT_TRUE(ride.runUntil([&] { return !ride.dropOff->activeSelf(); }));
    const int paid = ride.wallet->CurrentBalance - balanceBefore;
    if (ride.drop->TheBadPassenger) {
      ++refused;
      EXPECT_EQ(paid, 0);
      EXPECT_EQ(ride.drop->CurrentEarnings, earningsBefore);
    } else {
      EXPECT_GE(paid, kAverageFare);
      EXPECT_LT(paid, kMaxFare);
      EXPECT_EQ(ride.drop->CurrentEarnings, paid);
    }
    paidTotal += paid;
  }
  EXPECT_GT(refused, kRides * 35 / 100);
  EXPECT_LT(refused, kRides * 65 / 100);
  EXPECT_EQ(ride.wallet->CurrentBalance, 100 + paidTotal);
}

// ---- whole rides on the rolling taxi ----

// The taxi rolls through the pick-up zone without the passenger boarding, brakes inside, and
// stands at idle until she does; then on to the drop-off. The telephone brings the same
// passenger's zone out again for a second ride, which this time the taxi reverses into.
TEST(TaxiZones, TwoRidesWithTheSamePassenger) {
  Ride ride(Taxi::Rolling);
  ride.clock->RealTime = 12;
  ride.taxiLamp->setActive(true);
  ride.start();

  auto answerTheNextCall = [&] {
    ASSERT_TRUE(ride.runUntil([&] { return ride.phone->ThePassengerCall; }));
    ride.phone->TakeTheCall();
    ASSERT_TRUE(ride.pickUp->activeSelf());
    ride.frames(40);  // the order plays out
  };

  answerTheNextCall();
  // Rolling through at 5 m/s: the wheels turn at about 150 rpm and nobody boards.
  ride.driveTo(kPickUpZ + 8, 5);
  EXPECT_EQ(ride.take->TimeToStart, 0);
  ride.driveTo(kPickUpZ - 1, -3);
  ASSERT_TRUE(ride.runUntil([&] { return ride.passenger->activeSelf(); }, 200));
  EXPECT_EQ(ride.count("ad"), 1);
  ASSERT_TRUE(ride.runUntil([&] { return ride.dropOff->activeSelf(); }, 200));

  ride.driveTo(kDropOffZ - 1, 5);
  ASSERT_TRUE(ride.runUntil([&] { return !ride.dropOff->activeSelf(); }, 200));
  EXPECT_EQ(ride.count("ad"), 2);  // one at boarding, one at alighting
  EXPECT_FALSE(ride.passenger->activeSelf());
  const int firstFare = ride.wallet->CurrentBalance - 100;
  EXPECT_GE(firstFare, kMinFare);
  EXPECT_LT(firstFare, kAverageFare);
  EXPECT_EQ(ride.fareText->text(), "You have earned:" + std::to_string(firstFare));

  // After the fare message the telephone prepares the next order and schedules its call.
  ASSERT_TRUE(ride.runUntil([&] { return !ride.phone->ProtectedMode; }, 200));
  answerTheNextCall();
  EXPECT_EQ(ride.take->TimeToStart, 0);
  // Rolling backwards the wheels' rpm are negative, which counts as standing.
  ride.brakes(0);
  ASSERT_TRUE(ride.runUntil(
      [&] {
        ride.body->setVelocity({0, 0, -4});
        return ride.passenger->activeSelf();
      },
      1500));
  EXPECT_NEAR(ride.taxi->position().z, kPickUpZ, 5);
  ride.brakes(1e5f);
  ASSERT_TRUE(ride.runUntil([&] { return ride.dropOff->activeSelf(); }, 200));
  ride.driveTo(kDropOffZ - 1, 5);
  ASSERT_TRUE(ride.runUntil([&] { return !ride.dropOff->activeSelf(); }, 200));
  EXPECT_EQ(ride.count("ad"), 4);
  const int secondFare = ride.wallet->CurrentBalance - 100 - firstFare;
  EXPECT_GE(secondFare, kMinFare);
  EXPECT_LT(secondFare, kAverageFare);
}

// ---- scene data left empty ----

TEST(TaxiZones, UnwiredZonesSayWhatIsMissingAndNeverAdvance) {
  Ride ride;
  auto& bareTake = ride.add<TaxiTakeZone>(ride.object("BarePickUp"));
  auto& bareDrop = ride.add<TaxiDropZone>(ride.object("BareDropOff"));
  ride.pickUp->setActive(true);
  ride.take->TheMarcedesPowerTrain = nullptr;
  ride.start();
  ride.steps(40);
  EXPECT_EQ(ride.take->TimeToStart, 0);
  EXPECT_FALSE(ride.passenger->activeSelf());
  auto logged = [&](const std::string& line) {
    return std::count(ride.engineLog.begin(), ride.engineLog.end(), line);
  };
  EXPECT_EQ(logged("PickUp1#TaxiTakeZone: TheMarcedesPowerTrain is not set; that part of the "
                   "pick-up is skipped"),
            1);
  EXPECT_EQ(logged("BarePickUp#TaxiTakeZone: SittingTime must be above 0; the passenger "
                   "boards at the first standing step"),
            1);
  EXPECT_EQ(logged("BareDropOff#TaxiDropZone: TheDayCycle is not set; that part of the "
                   "drop-off is skipped"),
            1);
  EXPECT_EQ(bareTake.TimeToStart, 0);
  EXPECT_EQ(bareDrop.TimeToEnd, 0);
}

}  // namespace
}  // namespace glowplug
