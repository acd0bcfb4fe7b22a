// The telephone dispatcher and the TA68 set, each in a small scene run by the real frame loop at
// one physics step per frame. The town's clock is there but stopped, so each test sets the time
// of day itself; random waits and orders are forced through the engine's queue.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio_clip.h"
#include "engine/audio_source.h"
#include "engine/engine.h"
#include "engine/material.h"
#include "engine/registry.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/ui_text.h"
#include "menus/airfield_setup.h"
#include "taxi/phone_processing_unit.h"
#include "taxi/subtitles_system.h"
#include "taxi/ta68.h"
#include "tests/support/game_registry.h"
#include "world/day_cycle.h"

namespace glowplug {
namespace {

constexpr int kFps = 50;

// A scene with a few telephones' worth of objects; each test builds what it needs.
struct Room {
  const Registry& registry = test::gameRegistry();
  Engine engine{registry, [](Engine& e, const std::string& name) {
                  return std::make_unique<Scene>(e, name);
                }};
  std::unique_ptr<Scene> building = std::make_unique<Scene>(engine, "Room");
  Scene* scene = building.get();
  // What was heard and seen: "what@seconds", seconds since the first frame.
  std::vector<std::string> log;

  Room() { engine.targetFrameRate = kFps; }

  SceneObject& object(const std::string& name, SceneObject* parent = nullptr) {
    return building->createObject(name, parent);
  }
  template <class T>
  T& add(SceneObject& o) {
    return building->add<T>(o, *registry.find(T::kTypeName));
  }
  AudioClip* clip(const std::string& name, double seconds) {
    return static_cast<AudioClip*>(
        &building->addAsset(std::make_unique<AudioClip>(name, seconds, name + ".ogg")));
  }
  double seconds() const { return engine.time().time - 1.0 / kFps; }
  void note(const std::string& what) {
    char at[32];
    std::snprintf(at, sizeof at, "@%.1f", seconds());
    log.push_back(what + at);
  }
  std::string joined() const {
    std::string out;
    for (const auto& e : log) out += (out.empty() ? "" : " ") + e;
    return out;
  }
  void start() {
    engine.setScene(std::move(building));
    engine.frame();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.frame();
  }
  // Runs until `at` seconds after the first frame.
  void runTo(double at) {
    while (seconds() < at - 1e-6) engine.frame();
  }
};

// The dispatcher with its display, speaker, lamp, clock, subtitles and nine passenger sets.
struct Telephone : Room {
  PhoneProcessingUnit* phone = nullptr;
  DayCycle* clock = nullptr;
  SubtitlesSystem* subtitles = nullptr;
  TextLabel* display = nullptr;
  TextLabel* subtitleLine = nullptr;
  SceneObject* speaker = nullptr;
  SceneObject* lamp = nullptr;
  Material* screen = nullptr;
  std::vector<SceneObject*> pickups;

  explicit Telephone(size_t passengers = 8) {
    clock = &add<DayCycle>(object("Sun"));
    clock->setEnabled(false);  // stopped: each test sets RealTime
    SceneObject& settings = object("Settings");
    auto& panel = add<AirfieldSetup>(settings);
    panel.areSubtitles = true;
    subtitleLine = &add<TextLabel>(object("SubtitleLine"));
    subtitles = &add<SubtitlesSystem>(object("Subtitles"));
    subtitles->TheAirFieldSetup = &panel;
    subtitles->TheMainText = subtitleLine;
    subtitles->DurationOfTheSubtitle = 1;
    for (int i = 0; i < 19; ++i) subtitles->SubLines.push_back("line" + std::to_string(i));

    SceneObject& set = object("Phone");
    phone = &add<PhoneProcessingUnit>(set);
    speaker = &object("Speaker", &set);
    speaker->setActive(false);
    phone->SpeakerSource = &add<AudioSource>(*speaker);
    phone->PhoneSpeaker = speaker;
    display = &add<TextLabel>(object("Display", &set));
    phone->ScreenTXT = display;
    screen = static_cast<Material*>(&building->addAsset(std::make_unique<Material>("Screen")));
    phone->ScreenMaterial = screen;
    lamp = &object("TaxiLamp");
    phone->TaxiLamp = lamp;
    phone->TheDayCycleScript = clock;
    phone->TheSubtitlesSystem = subtitles;
    phone->PhoneBeep = clip("Beep", 0.2);
    phone->RingTone1 = clip("RingTone1", 3);
    phone->RingTone2 = clip("RingTone2", 3);
    phone->RingTone3 = clip("RingTone3", 3);
    phone->DevSpeach = clip("DevSpeach", 8);
    phone->SpookySpeach = clip("SpookySpeach", 6);
    phone->CommercialSpeach = clip("CommercialSpeach", 7);
    for (size_t i = 0; i < passengers; ++i) {
      SceneObject& pickup = object("Pickup" + std::to_string(i + 1));
      pickup.setActive(false);
      pickups.push_back(&pickup);
      phone->TaxiPassengers.push_back(&pickup);
      phone->TaxiCallOuts.push_back(clip("Order" + std::to_string(i + 1), 4));
    }
    engine.onEvent([this](const Event& e) { record(e); });
  }

  void record(const Event& e) {
    const std::string path = e.data.value("object", "");
    if (e.type == "sound_played" && path == "Phone/Speaker") note(e.data["clip"]);
    if (e.type == "sound_one_shot" && path == "Phone/Speaker") note("beep");
    if (e.type == "text_changed" && path == "Phone/Display") {
      const std::string text = e.data["text"];
      note(text.empty() ? "off" : "\"" + text + "\"");
    }
    if (e.type == "object_activated" && path.starts_with("Pickup")) note("+" + path);
  }

  // The wait of the next passenger calls: below the lower bound gives the lower bound.
  void nextWaits(std::vector<double> waits) {
    for (double w : waits) engine.random().queue(w);
  }
  void answer() { phone->TakeTheCall(); }
  size_t pendingPassengerCalls() {
    // The scheduler counts every pending call; the others are the one-off calls.
    size_t others = 0;
    for (const char* op : {"DeveloperCall", "SpookiestCall", "CommercialCall", "StopTheCAll"}) {
      if (phone->isScheduled(op)) ++others;
    }
    return scene->scheduler().pending() - others;
  }
};

// ---- Scheduling passenger calls ------------------------------------------------------------

TEST(PhoneDispatcher, WithTheTaxiLampOffNoPassengerEverCalls) {
  Telephone t;
  t.lamp->setActive(false);
  t.start();
  t.clock->RealTime = 12;
  t.runTo(1500);
  EXPECT_EQ(t.joined(), "\"TOLBRIK\"@40.0 RingTone3@40.0 off@70.0");
  EXPECT_FALSE(t.phone->ProtectedMode);
  EXPECT_FALSE(t.phone->TaxiMode);
}

TEST(PhoneDispatcher, TheWindowTableDecidesHowManyCallsAFrameSchedules) {
  struct Case {
    float hours;
    size_t calls;
  };
  // clang-format off
  const std::vector<Case> cases = {
      {0.0f, 0}, {0.01f, 1}, {7.29f, 1},
      {7.3f, 0}, {7.32f, 0}, {7.35f, 0}, {7.36f, 1},
      {10.49f, 1}, {10.5f, 0}, {10.52f, 0}, {10.55f, 0}, {10.56f, 1},
      {16.14f, 1}, {16.15f, 0}, {16.17f, 0}, {16.2f, 0}, {16.21f, 1},
      {18.55f, 1}, {18.57f, 2}, {18.6f, 1},
      {21.74f, 1}, {21.75f, 0}, {21.78f, 0}, {21.8f, 0}, {21.81f, 1},
      {23.99f, 1}, {24.0f, 0}, {24.001f, 0},
  };
  // clang-format on
  for (const Case& c : cases) {
    Telephone t;
    t.lamp->setActive(false);
    t.start();
    t.clock->RealTime = c.hours;
    t.lamp->setActive(true);
    t.frames(1);
    EXPECT_EQ(t.pendingPassengerCalls(), c.calls) << c.hours;
    // Only a frame that scheduled a call shuts the door behind it.
    EXPECT_EQ(t.phone->ProtectedMode, c.calls > 0) << c.hours;
    t.frames(1);
    EXPECT_EQ(t.pendingPassengerCalls(), c.calls) << c.hours << ", second frame";
  }
}

TEST(PhoneDispatcher, EachWindowDrawsItsWaitFromItsOwnRange) {
  struct Case {
    float hours;
    double drawn;  // clamped into the window's range
    const char* rings;
  };
  const std::vector<Case> cases = {
      {12, 1e6, "RingTone1@120.0"},                     // day
      {8, 1e6, "RingTone1@60.0"},                       // rush hour
      {22, 1e6, "RingTone1@600.0"},                     // night
      {3, 0, "RingTone1@25.0"},                         // every window waits at least 25 s
      {18.57f, 1e6, "RingTone1@60.0 RingTone1@120.0"},  // rush hour and day together
  };
  for (const Case& c : cases) {
    Telephone t;
    t.phone->FirstCallWaitTime = 5000;
    t.phone->CallingTime = 1000;  // keep both rings in the log
    t.engine.random().queue(0);   // the order
    t.nextWaits({c.drawn, c.drawn});
    t.start();
    t.clock->RealTime = c.hours;
    t.log.clear();
    t.runTo(601);
    std::string rings;
    for (const auto& e : t.log) {
      if (e.starts_with("RingTone1")) rings += (rings.empty() ? "" : " ") + e;
    }
    EXPECT_EQ(rings, c.rings) << c.hours;
  }
}

// The mended dispatcher: a missed call, a dropped pending call and a frame in a gap each leave
// the door open for the next call instead of silencing the dispatcher for the rest of the scene.
TEST(PhoneDispatcherMend, AMissedPassengerCallLetsTheNextOneCome) {
  Telephone t;
  t.phone->FirstCallWaitTime = 5000;
  t.engine.random().queue(0);
  t.nextWaits({0, 0});
  t.start();
  t.clock->RealTime = 12;
  t.runTo(90);
  EXPECT_EQ(t.joined(),
            "\"Passenger\"@25.0 RingTone1@25.0 off@55.0 \"Passenger\"@80.0 "
            "RingTone1@80.0");
}

TEST(PhoneDispatcherMend, APendingPassengerCallDroppedByAnsweringTheBankLetsANewOneCome) {
  Telephone t;
  t.phone->FirstCallWaitTime = 5000;
  t.phone->CommercialCallWaitTime = 10;
  t.engine.random().queue(0);
  t.nextWaits({100, 0});
  t.start();
  t.clock->RealTime = 12;
  t.phone->BankCommercialCallOut();
  t.runTo(12);
  ASSERT_EQ(t.pendingPassengerCalls(), 1u);
  t.answer();
  EXPECT_FALSE(t.phone->ProtectedMode);
  t.runTo(40);
  EXPECT_EQ(t.joined(),
            "\"BANK\"@10.0 RingTone1@10.0 CommercialSpeach@12.0 beep@12.0 off@19.0 "
            "\"Passenger\"@37.0 RingTone1@37.0");
}

TEST(PhoneDispatcherMend, AFrameInAGapSchedulesNothingAndTheNextFrameTriesAgain) {
  Telephone t;
  t.start();
  t.clock->RealTime = 7.32f;  // between the night and the rush hour
  t.frames(10);
  EXPECT_EQ(t.pendingPassengerCalls(), 0u);
  EXPECT_FALSE(t.phone->ProtectedMode);
  t.clock->RealTime = 7.4f;
  t.frames(1);
  EXPECT_EQ(t.pendingPassengerCalls(), 1u);
  EXPECT_TRUE(t.phone->ProtectedMode);
}

TEST(PhoneDispatcher, AnAnsweredRideKeepsTheDoorShutUntilTheNextOrder) {
  Telephone t;
  t.phone->FirstCallWaitTime = 5000;
  t.engine.random().queue(4);
  t.nextWaits({0});
  t.start();
  t.clock->RealTime = 12;
  t.runTo(26);
  t.answer();
  t.runTo(300);
  EXPECT_EQ(t.pendingPassengerCalls(), 0u);
  EXPECT_TRUE(t.phone->ProtectedMode);
  // The ride ends: a new order is drawn and its call scheduled at the next frame.
  t.engine.random().queue(6);
  t.phone->TheNewPassengerCallOut();
  EXPECT_EQ(t.phone->TaxiCalls, 6);
  EXPECT_FALSE(t.phone->ProtectedMode);
  t.frames(1);
  EXPECT_EQ(t.pendingPassengerCalls(), 1u);
}

// Between 18.55 and 18.6 two passenger calls are scheduled. Answering the first starts a ride and
// drops the second; that ride's end, not the dropped call, frees the order, so no second passenger
// rings while the first one rides.
TEST(PhoneDispatcherMend, ASecondCallDroppedByAnsweringAPassengerWaitsForTheRideToEnd) {
  Telephone t;
  t.phone->FirstCallWaitTime = 5000;
  t.engine.random().queue(2);
  t.nextWaits({0, 60});
  t.start();
  t.clock->RealTime = 18.57f;
  t.runTo(26);
  ASSERT_EQ(t.pendingPassengerCalls(), 1u);
  t.answer();
  EXPECT_TRUE(t.phone->ProtectedMode);
  t.runTo(300);
  EXPECT_EQ(t.pendingPassengerCalls(), 0u);
  EXPECT_EQ(t.joined(),
            "\"Passenger\"@25.0 RingTone1@25.0 Order3@26.0 +Pickup3@26.0 beep@26.0 off@30.0");
}

// ---- Answering and hanging up --------------------------------------------------------------

TEST(PhoneCalls, AnsweringAPassengerCancelsTheDeveloperAndCallsHimBack40SecondsLater) {
  Telephone t;
  t.engine.random().queue(2);  // the third order
  t.nextWaits({30});
  t.start();
  t.clock->RealTime = 12;
  t.runTo(31);
  t.answer();
  EXPECT_EQ(t.subtitleLine->text(), "line5");
  t.runTo(80);
  EXPECT_EQ(t.joined(),
            "\"Passenger\"@30.0 RingTone1@30.0 Order3@31.0 +Pickup3@31.0 beep@31.0 "
            "off@35.0 \"TOLBRIK\"@71.0 RingTone3@71.0");
}

TEST(PhoneCalls, AnsweringTheBankWhileTheUnknownCallerWaitsPutsHimBack40Seconds) {
  Telephone t;
  t.lamp->setActive(false);
  t.phone->CommercialCallWaitTime = 5;
  t.start();
  t.phone->SpookyCAllOut();          // due at 13
  t.phone->BankCommercialCallOut();  // due at 5
  t.runTo(6);
  t.answer();
  t.runTo(50);
  // The developer (due at 40) and the unknown caller both ring 40 s after the answer, in the
  // order they were put back; the last ring takes the display.
  EXPECT_EQ(t.joined(),
            "\"BANK\"@5.0 RingTone1@5.0 CommercialSpeach@6.0 beep@6.0 off@13.0 "
            "\"TOLBRIK\"@46.0 RingTone3@46.0 \"UNKNOWN\"@46.0 RingTone2@46.0");
  EXPECT_TRUE(t.phone->DevCall);
  EXPECT_TRUE(t.phone->SpookyCall);
}

TEST(PhoneCalls, HangingUpDuringASpeechEndsItHalfASecondLaterWithTheBeepAtOnce) {
  Telephone t;
  t.lamp->setActive(false);
  t.start();
  t.runTo(41);
  t.answer();
  t.runTo(43);
  t.answer();
  EXPECT_FALSE(t.phone->TakeCall);
  t.runTo(60);
  EXPECT_EQ(t.joined(),
            "\"TOLBRIK\"@40.0 RingTone3@40.0 DevSpeach@41.0 beep@41.0 beep@43.0 "
            "off@43.5");
  EXPECT_FALSE(t.speaker->activeSelf());
  EXPECT_FALSE(t.screen->isKeywordEnabled("_EMISSION"));
  EXPECT_EQ(t.phone->SpeakerSource->clip, nullptr);
}

// A press that comes while the phone is still hanging up ends the call there and then: the
// press has nothing to answer, so it must not cancel the pending end and leave the phone in a
// call nobody is on, which the next caller's first press would hang up instead of answering.
TEST(PhoneCalls, PressingAgainWhileHangingUpEndsTheCallAtOnce) {
  Telephone t;
  t.phone->FirstCallWaitTime = 5000;
  t.engine.random().queue(2);
  t.nextWaits({0});
  t.start();
  t.clock->RealTime = 12;
  t.runTo(26);
  t.answer();
  t.runTo(27);
  t.answer();  // hang up: the call ends half a second later...
  t.runTo(27.2);
  t.answer();  // ...unless the player presses again first
  EXPECT_FALSE(t.phone->TakeCall);
  EXPECT_FALSE(t.speaker->activeSelf());
  EXPECT_FALSE(t.screen->isKeywordEnabled("_EMISSION"));
  EXPECT_EQ(t.display->text(), "");
  t.runTo(40);
  EXPECT_EQ(t.joined(),
            "\"Passenger\"@25.0 RingTone1@25.0 Order3@26.0 +Pickup3@26.0 beep@26.0 beep@27.0 "
            "off@27.2");
  // The ride ends and the next passenger rings: the first press answers them.
  t.engine.random().queue(4);
  t.nextWaits({0});
  t.phone->TheNewPassengerCallOut();
  t.runTo(66);
  t.answer();
  EXPECT_TRUE(t.phone->TakeCall);
  EXPECT_TRUE(t.pickups[4]->activeSelf());
}

// A new call that rings while the last one is being hung up is answered by the next press as
// before: it is a call of its own, not the end of the old one.
TEST(PhoneCalls, ACallRingingWhileTheLastIsHungUpIsAnsweredByTheNextPress) {
  Telephone t;
  t.lamp->setActive(false);
  t.phone->FirstCallWaitTime = 5000;
  t.phone->CommercialCallWaitTime = 2.3f;
  t.start();
  t.phone->SpookyCAllOut();  // due at 13
  t.runTo(14);
  t.answer();
  t.phone->BankCommercialCallOut();  // due at 16.3
  t.runTo(16);
  t.answer();  // hang up: the end is due at 16.5
  t.runTo(16.4);
  t.answer();  // the bank, ringing since 16.3
  EXPECT_TRUE(t.phone->TakeCall);
  t.runTo(40);
  EXPECT_EQ(t.joined(),
            "\"UNKNOWN\"@13.0 RingTone2@13.0 SpookySpeach@14.0 beep@14.0 beep@16.0 "
            "\"BANK\"@16.3 RingTone1@16.3 CommercialSpeach@16.4 beep@16.4 off@23.4");
}

TEST(PhoneCalls, TwoSpookyCallOutsRingTheUnknownCallerTwice) {
  Telephone t;
  t.lamp->setActive(false);
  t.phone->FirstCallWaitTime = 5000;
  t.start();
  t.phone->SpookyCAllOut();
  t.runTo(2);
  t.phone->SpookyCAllOut();
  t.runTo(50);
  // The first ring's timeout ends both.
  EXPECT_EQ(t.joined(), "\"UNKNOWN\"@13.0 RingTone2@13.0 RingTone2@15.0 off@43.0");
}

TEST(PhoneCalls, TheBankIsCalledOutOnlyOnceWhileItsCallWaits) {
  Telephone t;
  t.lamp->setActive(false);
  t.phone->CommercialCallWaitTime = 5;
  t.phone->CallingTime = 1;
  t.start();
  t.phone->BankCommercialCallOut();
  t.runTo(2);
  t.phone->BankCommercialCallOut();  // still waiting: ignored
  t.runTo(10);
  t.phone->BankCommercialCallOut();  // rang: a new call-out counts
  t.runTo(20);
  EXPECT_EQ(t.joined(), "\"BANK\"@5.0 RingTone1@5.0 off@6.0 \"BANK\"@15.0 RingTone1@15.0 off@16.0");
}

TEST(PhoneCalls, TakeTheCallWithNothingRingingDoesNothingNotEvenTheBeep) {
  Telephone t;
  t.start();
  t.answer();
  t.frames(5);
  EXPECT_FALSE(t.phone->TakeCall);
  EXPECT_EQ(t.joined(), "");
  EXPECT_TRUE(t.phone->isScheduled<&PhoneProcessingUnit::DeveloperCall>());
}

TEST(PhoneCalls, EachCallerHasItsNameToneSpeechAndSubtitle) {
  struct Case {
    const char* callOut;
    const char* heard;
    const char* line;
  };
  const std::vector<Case> cases = {
      {"DeveloperCall", "\"TOLBRIK\" RingTone3 DevSpeach", "line0"},
      {"SpookiestCall", "\"UNKNOWN\" RingTone2 SpookySpeach", "line2"},
      {"CommercialCall", "\"BANK\" RingTone1 CommercialSpeach", "line1"},
  };
  for (const Case& c : cases) {
    Telephone t;
    t.lamp->setActive(false);
    t.start();
    t.phone->type().op(c.callOut)->call(*t.phone);
    t.frames(1);
    t.answer();
    std::string heard;
    for (const auto& e : t.log) {
      if (e.starts_with("beep")) continue;
      heard += (heard.empty() ? "" : " ") + e.substr(0, e.find('@'));
    }
    EXPECT_EQ(heard, c.heard) << c.callOut;
    EXPECT_EQ(t.subtitleLine->text(), c.line) << c.callOut;
    EXPECT_TRUE(t.phone->TakeCall);
    EXPECT_TRUE(t.screen->isKeywordEnabled("_EMISSION"));
  }
}

TEST(PhoneCalls, EachOrderPlaysItsRecordingShowsItsLineAndBringsOutItsPassenger) {
  const char* lines[] = {"line3",  "line4",  "line5",  "line9",
                         "line10", "line11", "line12", "line13"};
  for (int order = 0; order < 8; ++order) {
    Telephone t;
    t.engine.random().queue(order);
    t.nextWaits({0});
    t.start();
    t.clock->RealTime = 12;
    t.runTo(26);
    t.answer();
    const std::string n = std::to_string(order + 1);
    EXPECT_EQ(t.log.at(2), "Order" + n + "@26.0") << order;
    EXPECT_EQ(t.subtitleLine->text(), lines[order]) << order;
    for (int i = 0; i < 8; ++i) EXPECT_EQ(t.pickups[i]->activeSelf(), i == order) << order;
    t.runTo(31);
    EXPECT_EQ(t.log.back(), "off@30.0") << order;  // the recording is 4 s long
  }
}

TEST(PhoneCalls, AnOrderPastTheEighthRingsButAnsweringItPlaysNothingUntilHungUp) {
  Telephone t(9);
  t.phone->FirstCallWaitTime = 5000;
  t.engine.random().queue(8);
  t.nextWaits({0});
  t.start();
  t.clock->RealTime = 12;
  t.runTo(26);
  t.answer();
  t.runTo(200);
  EXPECT_EQ(t.joined(), "\"Passenger\"@25.0 RingTone1@25.0 beep@26.0");
  EXPECT_FALSE(t.pickups[8]->activeSelf());
  EXPECT_TRUE(t.speaker->activeSelf());
  t.answer();
  t.runTo(201);
  EXPECT_EQ(t.log.back(), "off@200.5");
}

// ---- TA68 -----------------------------------------------------------------------------------

struct OldSet : Room {
  TA68* set = nullptr;
  SceneObject *handset, *picked, *earpiece, *bells;

  OldSet() {
    SceneObject& body = object("TA68");
    set = &add<TA68>(body);
    handset = &object("HandSet", &body);
    picked = &object("PickedHandSet", &body);
    picked->setActive(false);
    earpiece = &object("Earpiece", &body);
    earpiece->setActive(false);
    bells = &object("Bells", &body);
    bells->setActive(false);
    set->HandSet = handset;
    set->PickedHandSet = picked;
    set->SpeakerObject = earpiece;
    set->RingingBells = bells;
    set->Speaker = &add<AudioSource>(*earpiece);
    set->TelephoneSource = &add<AudioSource>(body);
    set->PickUpSound = clip("PickUp", 0.3);
    set->DialTone = clip("DialTone", 10);
    set->Conversation = clip("Conversation", 20);
    set->CallTimer = 5;
    set->CallLength = 3;
    engine.onEvent([this](const Event& e) {
      const std::string path = e.data.value("object", "");
      if (e.type == "sound_played") note(e.data["clip"]);
      if (e.type == "sound_one_shot") note("click");
      if (e.type == "object_activated" && path == "TA68/Bells") note("bells");
      if (e.type == "object_deactivated" && path == "TA68/Bells") note("quiet");
    });
  }
};

TEST(TA68Set, WithTheHandsetAlreadyLiftedTheConversationPlaysWithoutBellsThenTheDialTone) {
  OldSet s;
  s.set->isPicked = true;
  s.start();
  s.runTo(20);
  EXPECT_EQ(s.joined(), "Conversation@5.0 DialTone@8.0");
  EXPECT_TRUE(s.set->isInCall);
}

TEST(TA68Set, LiftingStopsTheBellsAndTheCallEndsCallLengthLater) {
  OldSet s;
  s.start();
  s.runTo(7);
  s.set->PickUpHandSet();
  s.runTo(20);
  EXPECT_EQ(s.joined(), "Conversation@5.0 bells@5.0 click@7.0 quiet@7.0 DialTone@10.0");
  EXPECT_FALSE(s.handset->activeSelf());
  EXPECT_TRUE(s.picked->activeSelf());
}

TEST(TA68Set, PuttingTheHandsetDownEndsTheCallAndCancelsThePendingEnd) {
  OldSet s;
  s.start();
  s.runTo(6);
  s.set->PickUpHandSet();
  s.runTo(7);
  s.set->PickUpHandSet();
  s.runTo(30);
  EXPECT_EQ(s.joined(), "Conversation@5.0 bells@5.0 click@6.0 quiet@6.0 click@7.0 DialTone@7.0");
  EXPECT_FALSE(s.set->isInCall);
  EXPECT_TRUE(s.handset->activeSelf());
  EXPECT_FALSE(s.picked->activeSelf());
}

TEST(TA68Set, ASetAlreadyMarkedAsCalledStaysSilent) {
  OldSet s;
  s.set->isStartToCall = true;
  s.start();
  s.runTo(30);
  EXPECT_EQ(s.joined(), "");
}

}  // namespace
}  // namespace glowplug
