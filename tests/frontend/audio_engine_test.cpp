// The taxi's engine as the player hears it: the diesel's firing pulses come at the rate its
// engine speed gives (a four-cylinder four-stroke fires twice a revolution), at idle and revved.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>
#include <vector>

#include "car/car_parenter.h"
#include "car/marcedes_powertrain.h"
#include "engine/audio_source.h"
#include "engine/ui_slider.h"
#include "frontend/audio_wav.h"
#include "tests/frontend/audio_fixture.h"

namespace glowplug {
namespace {

constexpr int kEnvelopeRate = 4000;  // Hz: the loudness curve the pulses are counted on

// The loudness of the mono sum, rectified, smoothed and taken 4,000 times a second.
std::vector<double> envelope(const test::Stereo& sound) {
  const int step = AudioMixer::kSampleRate / kEnvelopeRate;
  const double smoothing = 1 - std::exp(-2 * std::numbers::pi * 300.0 / AudioMixer::kSampleRate);
  std::vector<double> out;
  double level = 0;
  for (size_t i = 0; i < sound.frames(); ++i) {
    level += smoothing * (std::fabs(sound.left(i) + sound.right(i)) - level);
    if (i % static_cast<size_t>(step) == 0) out.push_back(level);
  }
  const double mean =
      std::accumulate(out.begin(), out.end(), 0.0) / static_cast<double>(out.size());
  for (double& v : out) v -= mean;
  return out;
}

double correlation(const std::vector<double>& e, size_t lag) {
  double sum = 0;
  for (size_t i = 0; i + lag < e.size(); ++i) sum += e[i] * e[i + lag];
  return sum / static_cast<double>(e.size() - lag);
}

// The pulse rate: the shortest lag (between 12 and 150 Hz) whose autocorrelation is nearly the
// strongest, refined between its neighbours.
double pulseRate(const test::Stereo& sound) {
  const std::vector<double> e = envelope(sound);
  const size_t shortest = kEnvelopeRate / 150, longest = kEnvelopeRate / 12;
  std::vector<double> r(longest + 2, 0.0);
  for (size_t lag = shortest - 1; lag <= longest + 1; ++lag) r[lag] = correlation(e, lag);
  const double strongest = *std::max_element(r.begin() + static_cast<long>(shortest), r.end() - 1);
  for (size_t lag = shortest; lag <= longest; ++lag) {
    const bool peak = r[lag] >= r[lag - 1] && r[lag] >= r[lag + 1];
    if (!peak || r[lag] < 0.8 * strongest) continue;
    const double bend = r[lag - 1] - 2 * r[lag] + r[lag + 1];
    const double shift = bend != 0 ? 0.5 * (r[lag - 1] - r[lag + 1]) / bend : 0.0;
    return kEnvelopeRate / (static_cast<double>(lag) + shift);
  }
  return 0;
}

double firingRate(float rpm) {
  return 2 * rpm / 60;
}

class TaxiEngineSound : public ::testing::Test {
 protected:
  TaxiEngineSound() {
    car = run.scene().find("Taxi")->component<MarcedesPowertrain>();
    for (const char* path :
         {"Taxi/DrivingControls/Tilt/Throttle", "Taxi/DrivingControls/Arrows/Throttle"}) {
      throttles.push_back(run.scene().find(path)->component<Slider>());
    }
  }
  // Key to ignition and on to start, with the engine warm enough for the quick start.
  void startEngine() {
    run.frames(2);
    car->CarParenterScript->IsSeated = true;  // the pedals count only under a driver
    car->CurrentTemperature = 30;
    car->Up();
    car->Up();
    run.frames(10);
    car->Up();
  }
  void throttle(float value) {
    for (Slider* s : throttles) s->setValue(value);
  }
  // Plays `seconds` holding the throttle; returns the sound and the mean engine speed.
  test::Stereo listen(double seconds, float pedal, float& meanRpm) {
    test::Stereo out;
    const int frames = static_cast<int>(seconds * 60);
    double rpmSum = 0;
    for (int i = 0; i < frames; ++i) {
      throttle(pedal);
      const test::Stereo part = test::playFrames(run, mixer, 1);
      out.samples.insert(out.samples.end(), part.samples.begin(), part.samples.end());
      rpmSum += car->CurrentRPM;
    }
    meanRpm = static_cast<float>(rpmSum / frames);
    return out;
  }

  test::SceneRun run{"TestTrack"};
  AudioMixer mixer;
  MarcedesPowertrain* car = nullptr;
  std::vector<Slider*> throttles;
};

TEST_F(TaxiEngineSound, IdleFiresAtTheRateOfItsEngineSpeed) {
  startEngine();
  float rpm = 0;
  listen(6, 0, rpm);  // settles to idle
  const test::Stereo idle = listen(2, 0, rpm);
  ASSERT_NEAR(rpm, car->IdleRPM, 30) << "the engine should idle";
  EXPECT_GT(idle.rms(), 0.01) << "a running engine is heard";
  EXPECT_NEAR(pulseRate(idle), firingRate(rpm), 0.05 * firingRate(rpm));
}

TEST_F(TaxiEngineSound, RevvingRaisesTheFiringRateInProportion) {
  startEngine();
  float idleRpm = 0;
  listen(6, 0, idleRpm);
  const double idleRate = pulseRate(listen(1, 0, idleRpm));
  float revvedRpm = 0;
  listen(3, 0.15f, revvedRpm);  // up to about 1,900 rpm
  // Just enough throttle to hold the engine speed where it is.
  const float hold = car->DividerRPM / car->MaxRPM;
  const double revvedRate = pulseRate(listen(1, hold, revvedRpm));
  ASSERT_GT(revvedRpm, 2 * idleRpm) << "the engine should have revved up";
  EXPECT_NEAR(revvedRate, firingRate(revvedRpm), 0.06 * firingRate(revvedRpm));
  EXPECT_NEAR(revvedRate / idleRate, revvedRpm / idleRpm, 0.08 * revvedRpm / idleRpm);
}

// A capture of the taxi starting and idling, for listening to (and `sox ... -n stat`).
TEST_F(TaxiEngineSound, CaptureOfStartingAndIdlingIsWritten) {
  WavWriter wav("/tmp/glowplug_taxi_start.wav");
  run.frames(2);
  car->CurrentTemperature = 30;
  car->Up();
  car->Up();
  const test::Stereo keyOn = test::playSeconds(run, mixer, 0.7);
  wav.write(keyOn.samples.data(), static_cast<int>(keyOn.frames()));
  car->Up();
  float rpm = 0;
  const test::Stereo running = listen(8, 0, rpm);
  wav.write(running.samples.data(), static_cast<int>(running.frames()));
  wav.close();
  EXPECT_GT(running.rms(), 0.01);
  EXPECT_LE(running.peak(), 1.0);
  EXPECT_GT(wav.framesWritten(), 8 * AudioMixer::kSampleRate);
}

}  // namespace
}  // namespace glowplug
