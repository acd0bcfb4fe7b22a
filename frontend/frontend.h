// The game in a window: a run host that draws every scene in the frame's render phase (the
// world as its camera sees it, then the UI canvas over it, letterboxed to the window), turns the
// player's mouse, keyboard and fingers into the next frame's input, plays the scene's sounds, and
// shows scripts the picture they ask about.
//
// With `realtime` every frame is drawn and shown and the loop keeps to 1 / target frame rate;
// without it (a script run as fast as headless) a frame is drawn only when a script looks at it,
// and a visible window is refreshed a few times a second of wall time for whoever watches.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>
#include <vector>

#include "app/runner/runner.h"
#include "engine/display.h"
#include "frontend/gl.h"
#include "frontend/letterbox.h"
#include "frontend/window.h"

namespace glowplug {

class AudioMixer;
class AudioOutput;
class InputMapper;
class SceneRenderer;
class UiRenderer;
class WavWriter;

struct FrontendOptions {
  WindowOptions window;
  bool realtime = false;               // draw every frame and keep the frame rate's pace
  bool sound = true;                   // play through the sound device
  std::filesystem::path audioCapture;  // a WAV file of everything mixed; empty: none
  std::filesystem::path dataFolder;    // where clip files are looked up
};

class Frontend : public RunHost, public Display {
 public:
  // Opens the window and the sound device. Throws gl::FrontendError.
  Frontend(const FrontendOptions& options, std::ostream& notes);
  ~Frontend() override;

  void attach(Engine& engine) override;
  bool beforeFrame() override;
  void afterFrame() override;

  PixelStats pixels(const CanvasRect& region) override;
  void screenshot(const std::filesystem::path& file) override;

 private:
  void render();     // the engine's render phase
  void drawFrame();  // world and UI of the current frame into frame_
  void ensureDrawn();
  void present();
  const std::vector<unsigned char>& framePixels();  // read back once a frame
  void playSound();
  void keepPace();

  FrontendOptions options_;
  std::ostream& notes_;
  Window window_;
  Engine* engine_ = nullptr;
  std::unique_ptr<SceneRenderer> sceneRenderer_;
  std::unique_ptr<UiRenderer> uiRenderer_;
  std::unique_ptr<InputMapper> input_;
  std::unique_ptr<AudioMixer> mixer_;
  std::unique_ptr<AudioOutput> audioOutput_;
  std::unique_ptr<WavWriter> capture_;
  std::vector<float> mixBuffer_;
  uint64_t clipsMadeFor_ = 0;  // generation of the scene whose clips are being made ahead

  gl::Framebuffer world_;  // the 3D view, at the quality level's resolution
  gl::Framebuffer frame_;  // the whole picture, at the letterbox's size
  Letterbox box_;
  int64_t drawnFrame_ = -1;                 // engine frame the picture shows
  int64_t readFrame_ = -1;                  // engine frame framePixels_ holds
  std::vector<unsigned char> framePixels_;  // RGBA, bottom row first

  using Clock = std::chrono::steady_clock;
  std::optional<Clock::time_point> nextFrameAt_;  // real time pacing
  Clock::time_point lastShown_;                   // fast runs: when the window was refreshed
};

}  // namespace glowplug
