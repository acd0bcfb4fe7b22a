#include "car/marcedes_interior_heater.h"

#include <string>

#include "car/marcedes_powertrain.h"
#include "core/glass.h"
#include "core/scene_helpers.h"
#include "core/time_windows.h"
#include "engine/audio_clip.h"
#include "engine/audio_source.h"
#include "engine/engine.h"
#include "engine/material.h"
#include "engine/scene_object.h"

namespace glowplug {

void MarcedesInteriorHeater::reflect(Reflector<MarcedesInteriorHeater>& r) {
  using H = MarcedesInteriorHeater;
  r.hidden("isRecirculation", &H::isRecirculation)
      .hidden("HeaterMode", &H::HeaterMode)
      .hidden("ColorA", &H::ColorA)
      .field("HeaterPitchMode1", &H::HeaterPitchMode1)
      .field("HeaterPitchMode2", &H::HeaterPitchMode2)
      .field("HeaterPitchMode3", &H::HeaterPitchMode3)
      .field("FreeFrozeTime", &H::FreeFrozeTime)
      .field("FrozenGlassValue", &H::FrozenGlassValue)
      .field("NonFrozenGlassValue", &H::NonFrozenGlassValue)
      .field("VectorOfHeaterHandle", &H::VectorOfHeaterHandle)
      .field("VectorOfRecirculationHandle", &H::VectorOfRecirculationHandle)
      .field("marcedesPowertrain", &H::marcedesPowertrain)
      .required("the heater never sees the ignition or the engine's warmth")
      .field("HeaterHandle", &H::HeaterHandle)
      .required("that model does not move")
      .field("RecirculationHandle", &H::RecirculationHandle)
      .required("that model does not move")
      .field("GlassMaterial", &H::GlassMaterial)
      .required("the cabin glass's fog is not drawn")
      .field("SwitchOnClip", &H::SwitchOnClip)
      .required("that sound stays silent")
      .field("SwitchOffClip", &H::SwitchOffClip)
      .required("that sound stays silent")
      .field("DashboardSource", &H::DashboardSource)
      .required("that sound stays silent")
      .field("HeaterSource", &H::HeaterSource)
      .required("that sound stays silent");
  r.op<&H::TurnUp>("TurnUp")
      .op<&H::TurnDown>("TurnDown")
      .op<&H::RecirculationDamper>("RecirculationDamper");
}

// The cabin glass starts fogged.
void MarcedesInteriorHeater::onStart() {
  ColorA = alphaFrom255(FrozenGlassValue);
  reportBadValues();
}

// A time factor of 0 or less would divide the fog's ramps by nothing: the fog stands still.
void MarcedesInteriorHeater::reportBadValues() const {
  if (FreeFrozeTime > 0) return;
  engine().log(object().path() + "#MarcedesInteriorHeater: FreeFrozeTime is " +
               std::to_string(FreeFrozeTime) +
               "; it must be above 0 s, so the cabin glass neither clears nor fogs");
}

void MarcedesInteriorHeater::onFrame() {
  fanSound();
  fog(engine().time().dt());
  setGlassOpacity(GlassMaterial, ColorA);
}

// ---- Switches ------------------------------------------------------------------------------

// Only switching the fan on from off clicks; the other steps just change its note.
void MarcedesInteriorHeater::TurnUp() {
  if (!(HeaterMode < kTopSpeed)) return;
  HeaterMode += 1;
  if (HeaterHandle) HeaterHandle->rotate(VectorOfHeaterHandle);
  if (HeaterMode == 1) {
    click(SwitchOnClip);
    setPitch(HeaterPitchMode1);
  } else if (HeaterMode == 2) {
    setPitch(HeaterPitchMode2);
  } else if (HeaterMode == 3) {
    setPitch(HeaterPitchMode3);
  }
}

void MarcedesInteriorHeater::TurnDown() {
  if (!(HeaterMode > 0)) return;
  HeaterMode -= 1;
  if (HeaterHandle) HeaterHandle->rotate(-VectorOfHeaterHandle);
  if (HeaterMode == 0) {
    click(SwitchOffClip);
  } else if (HeaterMode == 1) {
    setPitch(HeaterPitchMode1);
  } else if (HeaterMode == 2) {
    setPitch(HeaterPitchMode2);
  }
}

// The lever slides rather than turns.
void MarcedesInteriorHeater::RecirculationDamper() {
  isRecirculation = !isRecirculation;
  if (RecirculationHandle) {
    RecirculationHandle->translate(isRecirculation ? VectorOfRecirculationHandle
                                                   : -VectorOfRecirculationHandle);
  }
}

// ---- Every frame ---------------------------------------------------------------------------

void MarcedesInteriorHeater::fanSound() {
  if (HeaterSource) HeaterSource->setEnabled(powered() && HeaterMode > 0);
}

// A warm engine and a running fan clear the glass: with the flap closed the fan speed multiplies
// the rate, with fresh air from outside every speed clears as speed 1 does. Recirculating the
// cabin's damp air without heating fogs it again; fresh air without heating leaves it as it is.
// Either ramp may pass its limit by one frame's change.
void MarcedesInteriorHeater::fog(float dt) {
  if (!(FreeFrozeTime > 0)) return;
  if (heating()) {
    const float duration = isRecirculation ? FreeFrozeTime / HeaterMode : FreeFrozeTime;
    lowerTowards(ColorA, alphaFrom255(NonFrozenGlassValue), dt / duration);
  } else if (isRecirculation) {
    raiseTowards(ColorA, alphaFrom255(FrozenGlassValue), dt * kFoggingSpeedUp / FreeFrozeTime);
  }
}

// ---- Helpers -------------------------------------------------------------------------------

bool MarcedesInteriorHeater::powered() const {
  return marcedesPowertrain && marcedesPowertrain->isPowered;
}

bool MarcedesInteriorHeater::heating() const {
  return powered() && marcedesPowertrain->CurrentTemperature > kWarmEngine && HeaterMode > 0;
}

void MarcedesInteriorHeater::setPitch(float pitch) {
  if (HeaterSource) HeaterSource->pitch = pitch;
}

void MarcedesInteriorHeater::click(AudioClip* clip) {
  playOneShot(DashboardSource, clip);
}

}  // namespace glowplug
