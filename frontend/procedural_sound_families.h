// The families of procedural sounds, one maker per kind of noise a thing makes. Every maker gets
// a generator seeded from the clip's name and the clip's length in seconds, and returns mono
// samples at sound::kRate; the makers of loops return buffers that close on themselves.
#pragma once

#include "frontend/procedural_sound_synth.h"

namespace glowplug::sound {

// The car (procedural_sound_car.cpp). Engine and exhaust fire at kEngineLoopRpm.
Samples dieselEngineLoop(Rng& rng, double length);
Samples dieselExhaustLoop(Rng& rng, double length);
Samples petrolEngineLoop(Rng& rng, double length);
Samples brokenEngineLoop(Rng& rng, double length);
Samples pistonBreaking(Rng& rng, double length);
Samples starterMotorLoop(Rng& rng, double length);
Samples gearboxWhineLoop(Rng& rng, double length);
Samples carHorn(Rng& rng, double length, float pitchHz);
Samples blinkerRelayLoop(Rng& rng, double length);
Samples wiperMotorLoop(Rng& rng, double length);
Samples handbrakeRatchet(Rng& rng, double length);
Samples carDoor(Rng& rng, double length, bool opening);

// Switches, doors and household things (procedural_sound_home.cpp).
Samples click(Rng& rng, double length, float hz, int clicks);
Samples clunk(Rng& rng, double length, float hz);
Samples metalSlide(Rng& rng, double length, bool outwards);
Samples furnitureDoor(Rng& rng, double length, bool opening);
Samples lockedDoorRattle(Rng& rng, double length);
Samples drawer(Rng& rng, double length, bool opening);
Samples curtain(Rng& rng, double length, bool opening);
Samples fridgeDoor(Rng& rng, double length, bool opening);
Samples mainsHumLoop(Rng& rng, double length, float hz, float buzz);
Samples overloadBuzz(Rng& rng, double length);
Samples tvSwitch(Rng& rng, double length, bool on);

// Water, gas and fire (procedural_sound_elements.cpp).
Samples tapValve(Rng& rng, double length);
Samples toiletFlush(Rng& rng, double length);
Samples pouring(Rng& rng, double length, float brightness);
Samples gasHiss(Rng& rng, double length, float loudness);
Samples gasIgnition(Rng& rng, double length);
Samples flameLoop(Rng& rng, double length, float strength);
Samples fireCrackleLoop(Rng& rng, double length);
Samples matchStrike(Rng& rng, double length);
Samples blowOut(Rng& rng, double length);
Samples sprayShake(Rng& rng, double length);
Samples sleepBreathing(Rng& rng, double length);

// Outdoors (procedural_sound_outdoor.cpp).
Samples sparrowsLoop(Rng& rng, double length);
Samples crowCaws(Rng& rng, double length);
Samples churchBell(Rng& rng, double length, int strikes);
Samples windLoop(Rng& rng, double length);
Samples rainLoop(Rng& rng, double length);
Samples nightAmbienceLoop(Rng& rng, double length);
Samples bicycleRideLoop(Rng& rng, double length);
Samples bicycleBell(Rng& rng, double length);
Samples footstepsLoop(Rng& rng, double length);
Samples cashRegister(Rng& rng, double length);

// Voices, phones, radio and television (procedural_sound_media.cpp).
struct VoiceTone {
  float baseHz = 120;      // speaking pitch
  float formantScale = 1;  // larger for smaller heads
  float pace = 1;          // syllables per second relative to normal speech
  bool telephone = false;  // band-limited like a phone line
};
Samples speechBabble(Rng& rng, double length, VoiceTone voice);
Samples phoneConversation(Rng& rng, double length);
Samples beep(Rng& rng, double length, float hz);
Samples ringing(Rng& rng, double length, int pattern);
Samples dialToneLoop(Rng& rng, double length);
Samples busyToneLoop(Rng& rng, double length);
Samples radioStaticLoop(Rng& rng, double length);
Samples stationMusicLoop(Rng& rng, double length, int station);
Samples televisionLoop(Rng& rng, double length);
Samples advertJingle(Rng& rng, double length);
Samples pianoTune(Rng& rng, double length, int tune);
Samples tapeSong(Rng& rng, double length);

}  // namespace glowplug::sound
