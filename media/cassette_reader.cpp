/*
 * Runs a car radio and tape player whose sound and display follow the ignition and the volume. On
 * every frame CheckBox mutes or unmutes the speakers and writes the station or tape label, unless
 * Wait says a temporary text holds the display. Knobs and buttons change the state, then use
 * showTemporary for the display and restartSpeakers for a new clip. A tape comes in through
 * onTriggerEnter and insert, and leaves through Pullout, after which Pulling keeps the slot shut
 * for a moment.
 */
#include "media/cassette_reader.h"

#include <charconv>

#include "car/marcedes_powertrain.h"
#include "core/lamp_glow.h"
#include "core/random_draws.h"
#include "core/scene_helpers.h"
#include "core/tags.h"
#include "engine/audio_source.h"
#include "engine/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene_object.h"
#include "engine/ui_text.h"
#include "media/tape.h"

namespace glowplug {

namespace {

constexpr float kMaxStep = 10;
constexpr double kTemporaryTextSeconds = 1.5;
constexpr double kEjectGuardSeconds = 0.5;

// A step as the display writes it: a plain number without trailing zeros (5, 0.5).
std::string plainNumber(float value) {
  // The shortest form of a float fits well within 32 characters, so the buffer cannot run out.
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  // to_chars writes no terminating zero, so the string is built from the start and end pointers.
  return std::string(text, end);
}

void setText(TextLabel* label, const std::string& text) {
  if (label) label->setText(text);
}

void setMute(AudioSource* source, bool muted) {
  if (source) source->mute = muted;
}

void setVolume(AudioSource* source, float volume) {
  if (source) source->volume = volume;
}

}  // namespace

void CassetteReader::reflect(Reflector<CassetteReader>& r) {
  r.field("Wait", &CassetteReader::Wait)
      .field("isCassette", &CassetteReader::isCassette)
      .field("Pulling", &CassetteReader::Pulling)
      .field("Channel", &CassetteReader::Channel)
      .field("TracksCount", &CassetteReader::TracksCount)
      .field("MainVol", &CassetteReader::MainVol)
      .field("GainVol", &CassetteReader::GainVol)
      .field("Cassette", &CassetteReader::Cassette)
      .field("CassetteTracks", &CassetteReader::CassetteTracks)
      .field("VectorOfVolHandle", &CassetteReader::VectorOfVolHandle)
      .field("VectorOfGainHandle", &CassetteReader::VectorOfGainHandle)
      .field("WelcomeLogos", &CassetteReader::WelcomeLogos)
      .required("switching on greets nobody and shows the volume instead")
      .field("VolHandle", &CassetteReader::VolHandle)
      .required("the volume knob does not turn")
      .field("GainHandle", &CassetteReader::GainHandle)
      .required("the gain knob does not turn")
      .field("Speakers", &CassetteReader::Speakers)
      .required("a new station or track does not start from its beginning")
      .field("ScaleBacklight", &CassetteReader::ScaleBacklight)
      .required("the display never lights")
      .field("marcedesPowertrain", &CassetteReader::marcedesPowertrain)
      .required("the player never has power")
      .field("Scale", &CassetteReader::Scale)
      .required("the display shows nothing")
      .field("BeepSound", &CassetteReader::BeepSound)
      .field("InsertTape", &CassetteReader::InsertTape)
      .field("SwitchOn", &CassetteReader::SwitchOn)
      .field("RadioStation1", &CassetteReader::RadioStation1)
      .required("the first station is silent")
      .field("RadioStation2", &CassetteReader::RadioStation2)
      .required("the second station is silent")
      .field("DashSpeakers", &CassetteReader::DashSpeakers)
      .required("nothing is heard from the dashboard")
      .field("Subwoofer", &CassetteReader::Subwoofer)
      .required("nothing is heard from the subwoofer")
      .field("DashboardSource", &CassetteReader::DashboardSource)
      .required("the buttons and the slot make no sound");
  r.op<&CassetteReader::VolUp>("VolUp")
      .op<&CassetteReader::VolDown>("VolDown")
      .op<&CassetteReader::GainUp>("GainUp")
      .op<&CassetteReader::GainDown>("GainDown")
      .op<&CassetteReader::SeekRadioChannel>("SeekRadioChannel")
      .op<&CassetteReader::Pullout>("Pullout")
      .op<&CassetteReader::NextTrack>("NextTrack")
      .op<&CassetteReader::PrevTrack>("PrevTrack")
      .op<&CassetteReader::StopText>("StopText")
      .op<&CassetteReader::DelayPullout>("DelayPullout");
}

bool CassetteReader::powered() const {
  return marcedesPowertrain && marcedesPowertrain->isPowered;
}

bool CassetteReader::on() const {
  // Volume 0 counts as switched off, even with the ignition on.
  return powered() && MainVol > 0;
}

// ---- every frame: sound and display follow the power ----------------------------------------

void CassetteReader::onFrame() {
  CheckBox();
}

void CassetteReader::CheckBox() {
  if (!on()) {
    // Muting leaves the clip, station and track as they are, ready for when the player comes on
    // again.
    setMute(DashSpeakers, true);
    setMute(Subwoofer, true);
    setGlow(ScaleBacklight, false);
    setText(Scale, "");
    return;
  }
  setMute(DashSpeakers, false);
  setMute(Subwoofer, false);
  setGlow(ScaleBacklight, true);
  // The wait holds back only the label; the mutes and the backlight above are still kept up to
  // date.
  if (Wait) return;
  setText(Scale, isCassette ? "Tape" : (Channel ? "88.33Mhz" : "106Mhz"));
}

// ---- the display's temporary text -------------------------------------------------------------

void CassetteReader::showTemporary(const std::string& text) {
  setText(Scale, text);
  // Without this the next CheckBox would write the station or tape label over the text.
  Wait = true;
  schedule<&CassetteReader::StopText>(kTemporaryTextSeconds);
}

void CassetteReader::StopText() {
  Wait = false;
  // Blank only until the next CheckBox, which writes the usual label if the player is on.
  setText(Scale, "");
}

// ---- knobs --------------------------------------------------------------------------------------

// The pending text is cancelled only where a new one replaces it: cancelled with the ignition
// off, nothing would clear the display's wait and it would stay blank once the power returned.
void CassetteReader::VolUp() {
  if (MainVol >= kMaxStep) return;
  MainVol += 1;
  turn(VolHandle, VectorOfVolHandle);
  playOneShot(DashSpeakers, BeepSound);
  // Steps 0 to 10 become a source volume of 0 to 1, so step 7 gives 0.7.
  setVolume(DashSpeakers, MainVol / kMaxStep);
  // With the ignition off the knob still turns and keeps its new step; only the display is left
  // out.
  if (!powered()) return;
  cancelScheduled<&CassetteReader::StopText>();
  showTemporary("Vol:" + plainNumber(MainVol));
  // Going from 0 to 1 is what switches the player on, so a greeting takes the place of the "Vol:1"
  // just written.
  if (MainVol == 1 && !WelcomeLogos.empty()) {
    const int pick = drawRange(*this, 0, static_cast<int>(WelcomeLogos.size()));
    showTemporary(WelcomeLogos[static_cast<size_t>(pick)]);
  }
}

void CassetteReader::VolDown() {
  if (MainVol <= 0) return;
  // Reaching 0 switches the player off: on() turns false, and the next CheckBox mutes both
  // speakers and darkens the display.
  MainVol -= 1;
  turn(VolHandle, -VectorOfVolHandle);
  playOneShot(DashSpeakers, BeepSound);
  setVolume(DashSpeakers, MainVol / kMaxStep);
  if (!powered()) return;
  cancelScheduled<&CassetteReader::StopText>();
  showTemporary("Vol:" + plainNumber(MainVol));
}

void CassetteReader::GainUp() {
  if (GainVol >= kMaxStep) return;
  GainVol += 1;
  turn(GainHandle, VectorOfGainHandle);
  // Gain drives the subwoofer alone, and the main volume drives the dashboard speakers alone.
  setVolume(Subwoofer, GainVol / kMaxStep);
  if (!powered()) return;
  cancelScheduled<&CassetteReader::StopText>();
  // Gain is shown as a fraction, not as a step: 5 reads "Gain:0.5" and 10 reads "Gain:1".
  showTemporary("Gain:" + plainNumber(GainVol / kMaxStep));
}

void CassetteReader::GainDown() {
  if (GainVol <= 0) return;
  GainVol -= 1;
  turn(GainHandle, -VectorOfGainHandle);
  setVolume(Subwoofer, GainVol / kMaxStep);
  if (!powered()) return;
  cancelScheduled<&CassetteReader::StopText>();
  showTemporary("Gain:" + plainNumber(GainVol / kMaxStep));
}

// ---- buttons --------------------------------------------------------------------------------

void CassetteReader::click() {
  playOneShot(DashboardSource, SwitchOn);
}

AudioClip* CassetteReader::selectedStation() const {
  return Channel ? RadioStation2 : RadioStation1;
}

// Both sources get the same clip while the Speakers object is inactive; activating it again is
// what starts the clip from its beginning. A null clip leaves them nothing to play.
void CassetteReader::restartSpeakers(AudioClip* clip) {
  setActive(Speakers, false);
  if (DashSpeakers) DashSpeakers->clip = clip;
  if (Subwoofer) Subwoofer->clip = clip;
  setActive(Speakers, true);
}

// The stations can be changed with the volume at 0: only the ignition matters here.
void CassetteReader::SeekRadioChannel() {
  click();
  // With a tape in, the button only clicks, and the station stays as it was for after the eject.
  if (!powered() || isCassette) return;
  Channel = !Channel;
  playOneShot(DashSpeakers, BeepSound);
  restartSpeakers(selectedStation());
}

void CassetteReader::Pullout() {
  click();
  if (!on() || !isCassette) return;
  // Back to 0 so that the count agrees with insert, which starts the next tape at its first track.
  TracksCount = 0;
  isCassette = false;
  // Set before the tape is activated below: it reappears at the slot, and accepts would otherwise
  // let it be taken straight back in.
  Pulling = true;
  schedule<&CassetteReader::DelayPullout>(kEjectGuardSeconds);
  if (Cassette) {
    // Undoes what insert did to the tape, which has been an inactive child of the player since
    // then.
    Cassette->setParent(nullptr, true);
    Cassette->setActive(true);
  }
  Cassette = nullptr;
  restartSpeakers(selectedStation());
}

void CassetteReader::DelayPullout() {
  Pulling = false;
}

// No wrap at either end: past the last track, or before the first, only the click is heard.
void CassetteReader::NextTrack() {
  click();
  if (!on() || !isCassette) return;
  // The size is cast before 1 is taken away, so an empty list gives -1 and not a huge unsigned
  // number. With three tracks the count goes 0, 1, 2 and stops there.
  if (TracksCount >= static_cast<int>(CassetteTracks.size()) - 1) return;
  TracksCount += 1;
  showTemporary(">>");
  playTrack();
}

void CassetteReader::PrevTrack() {
  click();
  if (!on() || !isCassette) return;
  if (TracksCount <= 0) return;
  TracksCount -= 1;
  showTemporary("<<");
  playTrack();
}

// TracksCount comes from the scene at first; one past the tape's end plays nothing rather than
// reading beyond the list.
void CassetteReader::playTrack() {
  // A negative count becomes a huge size_t, so the one comparison below covers both ends of the
  // list.
  const auto index = static_cast<size_t>(TracksCount);
  restartSpeakers(index < CassetteTracks.size() ? CassetteTracks[index] : nullptr);
}

// ---- the slot -------------------------------------------------------------------------------

// A tape in the hand has its gravity off: touching the slot with it takes nothing.
bool CassetteReader::accepts(const Collider& other) const {
  if (other.object().tag() != tags::kCassette) return false;
  const Rigidbody* body = other.attachedRigidbody();
  if (!body || !body->useGravity) return false;
  // The player must be on, with no tape inside and no eject in the last half second.
  return on() && !isCassette && !Pulling;
}

void CassetteReader::onTriggerEnter(Collider& other) {
  if (!accepts(other)) return;
  SceneObject& tape = other.object();
  const Tape* tracks = tape.component<Tape>();
  // A tape without tracks would leave nothing to play, not even a first track: it stays out.
  if (!tracks || tracks->tracks.empty()) {
    // Logged once per player, so that repeated touches do not fill the log.
    if (!reportedEmptyTape_) {
      engine().log(object().path() + "#CassetteReader: refused " + tape.path() +
                   ", a tape without tracks");
      reportedEmptyTape_ = true;
    }
    return;
  }
  insert(tape, tracks->tracks);
}

void CassetteReader::insert(SceneObject& tape, const std::vector<AudioClip*>& tracks) {
  Cassette = &tape;
  // As a child of the player, the hidden tape moves along with it until Pullout.
  tape.setParent(&object(), true);
  tape.setActive(false);
  // A copy, so playback does not depend on the tape's own list while the tape is inside.
  CassetteTracks = tracks;
  isCassette = true;
  playOneShot(DashboardSource, InsertTape);
  // front() needs a list with at least one track, which onTriggerEnter has checked before calling.
  restartSpeakers(CassetteTracks.front());
}

}  // namespace glowplug
