#include "home/sonya.h"

#include "core/lamp_glow.h"
#include "core/scene_helpers.h"
#include "engine/audio_source.h"
#include "engine/light.h"
#include "engine/scene_object.h"
#include "home/flat_electrical_meter.h"

namespace glowplug {

namespace {

constexpr float kButtonTravel = 0.006f;  // metres along the button's own X axis
constexpr float kMaxVolume = 10;
constexpr int kChannels = 4;

}  // namespace

void Sonya::reflect(Reflector<Sonya>& r) {
  r.field("isOn", &Sonya::isOn)
      .field("vol", &Sonya::vol)
      .field("power", &Sonya::power)
      .field("ch", &Sonya::ch)
      .field("meter", &Sonya::meter)
      .required("the set never gets power")
      .field("tvButton", &Sonya::tvButton)
      .field("screen", &Sonya::screen)
      .field("tvLight", &Sonya::tvLight)
      .field("ch1", &Sonya::ch1)
      .field("ch2", &Sonya::ch2)
      .field("ch3", &Sonya::ch3)
      .field("ch4", &Sonya::ch4)
      .field("tvSource", &Sonya::tvSource)
      .field("buttonSource", &Sonya::buttonSource)
      .field("On", &Sonya::On)
      .field("Off", &Sonya::Off);
  r.op<&Sonya::OnOff>("OnOff")
      .op<&Sonya::VolUp>("VolUp")
      .op<&Sonya::VolDown>("VolDown")
      .op<&Sonya::CHUp>("CHUp")
      .op<&Sonya::CHDown>("CHDown");
}

// Without power only the click and the button's travel happen; the panel brings the picture
// when phase one comes back.
void Sonya::OnOff() {
  isOn = !isOn;
  if (isOn) {
    switchedOn();
  } else {
    switchedOff();
  }
}

void Sonya::switchedOn() {
  click(On);
  pushButton(kButtonTravel);
  if (!hasPower()) return;
  setGlow(screen, true);
  if (tvLight) tvLight->setEnabled(true);
  meter->TargetKiloWatts += power;
  showChannel(ch);
}

void Sonya::switchedOff() {
  click(Off);
  pushButton(-kButtonTravel);
  if (!hasPower()) return;
  meter->TargetKiloWatts -= power;
  setGlow(screen, false);
  if (tvLight) tvLight->setEnabled(false);
  showChannel(0);
}

void Sonya::VolUp() {
  stepVolume(1);
}

void Sonya::VolDown() {
  stepVolume(-1);
}

// Both volume buttons click alike; the volume moves only while there is a picture.
void Sonya::stepVolume(float step) {
  click(On);
  if (!isPlaying()) return;
  if (step > 0 && vol < kMaxVolume) vol += step;
  if (step < 0 && vol > 0) vol += step;
  if (tvSource) tvSource->volume = vol / kMaxVolume;
}

void Sonya::CHUp() {
  stepChannel(1);
}

void Sonya::CHDown() {
  stepChannel(-1);
}

// Channels stop at 1 and 4; they do not wrap round.
void Sonya::stepChannel(int step) {
  click(On);
  if (!isPlaying()) return;
  if (step > 0 && ch <= kChannels - 1) ch += step;
  if (step < 0 && ch >= 2) ch += step;
  showChannel(ch);
}

void Sonya::showPicture(bool powered) {
  if (tvLight) tvLight->setEnabled(powered);
  showChannel(powered ? ch : 0);
}

// Channel 0 shows none of them.
void Sonya::showChannel(int channel) {
  setActive(ch1, channel == 1);
  setActive(ch2, channel == 2);
  setActive(ch3, channel == 3);
  setActive(ch4, channel == 4);
}

bool Sonya::hasPower() const {
  return meter && meter->isOnOne;
}

void Sonya::click(AudioClip* clip) {
  playOneShot(buttonSource, clip);
}

void Sonya::pushButton(float metres) {
  if (tvButton) tvButton->translate({metres, 0, 0});
}

}  // namespace glowplug
