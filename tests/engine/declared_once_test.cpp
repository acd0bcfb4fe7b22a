// What a component declares once in reflect serves the rest: required references are reported
// when a scene starts, and delayed calls name the operation's function.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/audio_source.h"
#include "engine/registry.h"
#include "tests/support/probe.h"

namespace glowplug::test {
namespace {

// A lamp that needs its bulb and its clicks, and may have a shade.
class Lamp : public Component {
  GLOWPLUG_COMPONENT(Lamp)

 public:
  SceneObject* Bulb = nullptr;       // the glowing part
  SceneObject* Shade = nullptr;      // optional
  std::vector<AudioSource*> Clicks;  // switch sounds, one per press
  float Brightness = 1;              // 0 to 1
  int ons = 0;                       // turned on so often
  int offs = 0;                      // turned off so often
  size_t logLinesAtCreate = 0;       // engine log lines when onCreate ran

  static void reflect(Reflector<Lamp>& r) {
    r.field("Bulb", &Lamp::Bulb)
        .required("the lamp never lights")
        .field("Shade", &Lamp::Shade)
        .field("Clicks", &Lamp::Clicks)
        .required("the switch is silent")
        .field("Brightness", &Lamp::Brightness);
    r.op<&Lamp::TurnOn>("TurnOn").op<&Lamp::TunrOn>("TunrOn").op<&Lamp::TurnOff>("TurnOff");
  }
  void TurnOn() { ++ons; }
  void TunrOn() { ++ons; }  // the old spelling that scene data still wires, as its own entry
  void TurnOff() { ++offs; }
  void Unregistered() {}
  void onCreate() override { logLinesAtCreate = engine().logLines().size(); }
};

// A type that marks a plain number as required: a mistake of the component's author.
class BadMark : public Component {
  GLOWPLUG_COMPONENT(BadMark)

 public:
  float Speed = 0;  // m/s
  static void reflect(Reflector<BadMark>& r) { r.field("Speed", &BadMark::Speed).required("x"); }
};

struct LampWorld : TestWorld {
  Scene* scene = nullptr;
  Lamp* wired = nullptr;
  Lamp* bare = nullptr;
  Lamp* hidden = nullptr;

  LampWorld() {
    registry.add<Lamp>();
    auto s = newScene();
    SceneObject& room = s->createObject("Room");
    SceneObject& bulb = s->createObject("Bulb", &room);
    AudioSource& click = add<AudioSource>(*s, bulb);
    wired = &add<Lamp>(*s, s->createObject("Wired", &room));
    wired->Bulb = &bulb;
    wired->Clicks = {&click};
    bare = &add<Lamp>(*s, s->createObject("Bare", &room));
    SceneObject& cellar = s->createObject("Cellar");
    cellar.setActive(false);
    hidden = &add<Lamp>(*s, s->createObject("Hidden", &cellar));
    hidden->Clicks = {&click};
    scene = s.get();
    engine.setScene(std::move(s));
  }
};

TEST(RequiredReferences, EachUnsetOneIsReportedOnceBeforeAnyCreateInSceneOrder) {
  LampWorld w;
  w.frames(3);
  EXPECT_EQ(w.engine.logLines(), (std::vector<std::string>{
                                     "Room/Bare#Lamp: Bulb is not set; the lamp never lights",
                                     "Room/Bare#Lamp: Clicks is not set; the switch is silent",
                                     "Cellar/Hidden#Lamp: Bulb is not set; the lamp never lights",
                                 }));
  EXPECT_EQ(w.wired->logLinesAtCreate, 3u) << "reported before the first onCreate";
}

TEST(RequiredReferences, MarksShowInTheTypeAndOnlyFollowReferencesOrLists) {
  Registry r;
  r.add<Lamp>();
  const TypeInfo& lamp = *r.find("Lamp");
  EXPECT_EQ(lamp.field("Bulb")->requiredFor, "the lamp never lights");
  EXPECT_EQ(lamp.field("Shade")->requiredFor, "");
  EXPECT_EQ(lamp.field("Clicks")->requiredFor, "the switch is silent");
  EXPECT_FALSE(lamp.field("Brightness")->isUnset);
  EXPECT_THROW(r.add<BadMark>(), std::logic_error);
}

TEST(DelayedCalls, AnOperationIsScheduledAndCancelledByItsFunction) {
  LampWorld w;
  w.frames(1);
  Lamp& lamp = *w.wired;
  lamp.schedule<&Lamp::TurnOn>(0.05);
  lamp.schedule<&Lamp::TurnOn>(0.1);
  lamp.schedule<&Lamp::TunrOn>(0.05);
  lamp.schedule<&Lamp::TurnOff>(0.05);
  EXPECT_TRUE(lamp.isScheduled<&Lamp::TurnOn>());
  lamp.cancelScheduled<&Lamp::TurnOn>();
  EXPECT_FALSE(lamp.isScheduled<&Lamp::TurnOn>());
  EXPECT_TRUE(lamp.isScheduled<&Lamp::TunrOn>()) << "each function is its own operation";
  EXPECT_TRUE(lamp.isScheduled("TurnOff")) << "a name finds the same calls";
  w.frames(10);
  EXPECT_EQ(lamp.ons, 1);
  EXPECT_EQ(lamp.offs, 1);
  EXPECT_THROW(lamp.schedule<&Lamp::Unregistered>(0), std::logic_error);
}

}  // namespace
}  // namespace glowplug::test
