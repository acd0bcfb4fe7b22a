// The flat's television as its scene data wires it, worked through its interaction targets: each
// channel is heard through the set's speaker at the volume the knob sets, the empty channel
// hisses instead, and the picture marker the clock's night call looks at is active in the scene
// exactly while the set shows a picture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio_clip.h"
#include "player/interactable.h"
#include "player/turner.h"
#include "tests/home/flat_fixture.h"

namespace glowplug {
namespace {

using test::FlatScene;

const std::string kSpeaker = "LivingRoom/Television/Speaker";
const std::string kPicture = "LivingRoom/Television/Board/Picture";
const std::string kPower = "LivingRoom/Television/PowerButton";
const std::string kBreaker = "Hall/MeterBox/BreakerOne";

// What the speaker plays now, "" while it is silent.
std::string heard(const FlatScene& flat) {
  const AudioSource& speaker = flat.source(kSpeaker);
  if (!speaker.isPlaying() || !speaker.clip) return "";
  return speaker.clip->name();
}

TEST(FlatTelevisionSound, EachChannelIsHeardThroughTheSpeakerAtTheKnobsVolume) {
  FlatScene flat;
  EXPECT_EQ(heard(flat), "") << "the set starts off";
  interact(flat, kPower);
  flat.frames(2);
  EXPECT_EQ(heard(flat), "FlatChannel1Sound");
  EXPECT_FLOAT_EQ(flat.source(kSpeaker).volume, 0.5f);
  EXPECT_TRUE(flat.source(kSpeaker).loop);

  turn(flat, "LivingRoom/Television/VolumeKnob", true);
  EXPECT_FLOAT_EQ(flat.source(kSpeaker).effectiveVolume(), 0.6f);
  EXPECT_EQ(heard(flat), "FlatChannel1Sound") << "the volume does not restart the programme";

  const std::vector<std::string> up = {"FlatChannel2Sound", "FlatChannel3Sound",
                                       "FlatInterferenceHiss"};
  for (const std::string& sound : up) {
    turn(flat, "LivingRoom/Television/ChannelKnob", true);
    flat.frames(1);
    EXPECT_EQ(heard(flat), sound) << "channel " << flat.sonya->ch;
    EXPECT_FLOAT_EQ(flat.source(kSpeaker).effectiveVolume(), 0.6f);
  }
  // Back down: the lower channel's sound follows, whichever order the set switches them in.
  turn(flat, "LivingRoom/Television/ChannelKnob", false);
  EXPECT_EQ(heard(flat), "FlatChannel3Sound");

  interact(flat, kPower);
  EXPECT_EQ(heard(flat), "") << "switched off, the set is silent";
}

TEST(FlatTelevisionSound, TheSetIsSilentWithoutPowerAndHeardAgainWithIt) {
  FlatScene flat;
  interact(flat, kPower);
  interact(flat, kBreaker);
  EXPECT_EQ(heard(flat), "");
  interact(flat, kBreaker);
  EXPECT_EQ(heard(flat), "FlatChannel1Sound");
}

// The marker is what the clock's night call reads: it must follow the picture through every
// order of the set's button and the breaker of phase one.
TEST(FlatTelevisionPicture, TheMarkerIsActiveExactlyWhileThereIsAPicture) {
  struct Step {
    const char* press;
    bool picture;
  };
  const std::vector<std::vector<Step>> orders = {
      {{"power", true}, {"breaker", false}, {"breaker", true}, {"power", false}},
      {{"breaker", false}, {"power", false}, {"breaker", true}, {"power", false}},
      {{"breaker", false}, {"breaker", false}, {"power", true}, {"power", false}},
      {{"power", true}, {"breaker", false}, {"power", false}, {"breaker", false}, {"power", true}},
  };
  for (size_t i = 0; i < orders.size(); ++i) {
    SCOPED_TRACE("order " + std::to_string(i));
    FlatScene flat;
    EXPECT_FALSE(flat.at(kPicture).activeInHierarchy());
    for (const Step& step : orders[i]) {
      interact(flat, std::string(step.press) == "power" ? kPower : kBreaker);
      const bool shows = flat.sonya->isOn && flat.meter->isOnOne;
      ASSERT_EQ(shows, step.picture) << "the order's own expectation";
      EXPECT_EQ(flat.at(kPicture).activeInHierarchy(), step.picture) << step.press;
      for (int channel = 2; channel <= 4 && shows; ++channel) {
        turn(flat, "LivingRoom/Television/ChannelKnob", true);
        EXPECT_TRUE(flat.at(kPicture).activeInHierarchy()) << "channel " << channel;
      }
    }
  }
}

}  // namespace
}  // namespace glowplug
