/*
 * Joins an engine to a window, its input and its sound. For a frame, `beforeFrame` fits the
 * picture box and passes on events, the callback registered by `attach` draws when running in real
 * time, and `afterFrame` plays the sound and shows the picture. Outside real time, drawing waits
 * until pixels are asked for or the window is due a refresh. The frame count stamps both the drawn
 * picture and the pixels read back from it, so asking again within a frame reuses them. `attach`
 * has to come first, since the frame steps use the engine it stores.
 */
#include "frontend/frontend.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <stdexcept>
#include <thread>

#include "engine/engine.h"
#include "engine/scene.h"
#include "frontend/audio_mixer.h"
#include "frontend/audio_output.h"
#include "frontend/audio_wav.h"
#include "frontend/input_mapper.h"
#include "frontend/scene_renderer.h"
#include "frontend/ui_renderer.h"

#ifndef GLOWPLUG_FONT_FILE
#define GLOWPLUG_FONT_FILE "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
#endif

namespace glowplug {
namespace {

// The world is drawn at a fraction of the window's resolution on the lower
// quality levels, as a slow phone would; the UI always at the full resolution,
// so text stays sharp.
float resolutionScale(int qualityLevel) {
  static constexpr float kScales[] = {0.5f, 0.75f, 1.0f, 1.0f};
  return kScales[std::clamp(qualityLevel, 0, 3)];
}

// A script run as fast as it goes still shows a visible window this often.
constexpr auto kFastRefresh = std::chrono::milliseconds(250);

}  // namespace

Frontend::Frontend(const FrontendOptions& options, std::ostream& notes)
    : options_(options), notes_(notes), window_(options.window, notes) {
  sceneRenderer_ = std::make_unique<SceneRenderer>();
  uiRenderer_ = std::make_unique<UiRenderer>(GLOWPLUG_FONT_FILE);
  mixer_ = std::make_unique<AudioMixer>();
  mixer_->setNotes(notes_);
  if (!options_.dataFolder.empty()) mixer_->setDataFolder(options_.dataFolder.string());
  if (options_.sound && options_.realtime) audioOutput_ = std::make_unique<AudioOutput>(notes_);
  if (!options_.audioCapture.empty())
    capture_ = std::make_unique<WavWriter>(options_.audioCapture.string());
}

Frontend::~Frontend() = default;

// The engine is kept by pointer and its callback captures this object, so both must stay alive
// while frames run.
void Frontend::attach(Engine& engine) {
  engine_ = &engine;
  engine.setDisplay(this);
  input_ = std::make_unique<InputMapper>(engine, window_.sdl());
  engine.onFrameEnd([this] { render(); });
  lastShown_ = Clock::now();
}

bool Frontend::beforeFrame() {
  // Fitted anew for the frame because the window or the canvas may have changed size; this frame's
  // events and drawing then share one box.
  box_ = Letterbox::fit(window_.width(), window_.height(), engine_->screenSize);
  SDL_Event event;
  // The loop handles an event before it looks at `open`, so events queued behind a closing one
  // still get through.
  bool open = true;
  while (SDL_PollEvent(&event)) open = input_->handle(event, box_) && open;
  input_->update();
  return open;
}

void Frontend::render() {
  if (options_.realtime) drawFrame();
}

void Frontend::afterFrame() {
  playSound();
  if (options_.realtime) {
    present();
    keepPace();
    return;
  }
  // Frames that return here are not drawn at all unless their pixels are asked for.
  if (window_.offscreen() || Clock::now() - lastShown_ < kFastRefresh) return;
  ensureDrawn();
  present();
}

void Frontend::drawFrame() {
  frame_.resize(box_.width, box_.height, false);
  const float scale = resolutionScale(engine_->qualityLevel());
  // A 1280 x 720 box at quality 0 gives a world of 640 x 360; the minimum of 1 keeps a tiny box
  // from rounding to an empty buffer.
  const int worldWidth = std::max(1, static_cast<int>(std::lround(box_.width * scale)));
  const int worldHeight = std::max(1, static_cast<int>(std::lround(box_.height * scale)));
  world_.resize(worldWidth, worldHeight, true);
  world_.bind();
  Scene* scene = engine_->scene();
  if (scene) {
    sceneRenderer_->draw(*scene, *engine_, worldWidth, worldHeight);
  } else {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, world_.id());
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, frame_.id());
  glBlitFramebuffer(0, 0, worldWidth, worldHeight, 0, 0, box_.width, box_.height,
                    GL_COLOR_BUFFER_BIT, GL_LINEAR);
  // The interface goes on after the copy, which would otherwise paint over it.
  frame_.bind();
  if (scene) uiRenderer_->draw(*scene, engine_->screenSize, box_.width, box_.height);
  gl::check("drawing a frame");
  drawnFrame_ = engine_->time().frameCount;
}

void Frontend::ensureDrawn() {
  if (drawnFrame_ != engine_->time().frameCount) drawFrame();
}

void Frontend::present() {
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glViewport(0, 0, window_.width(), window_.height());
  glClearColor(0, 0, 0, 1);
  // Covers the whole window, so the bars around the box come out black.
  glClear(GL_COLOR_BUFFER_BIT);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, frame_.id());
  glBlitFramebuffer(0, 0, frame_.width(), frame_.height(), box_.x, box_.y, box_.x + box_.width,
                    box_.y + box_.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  window_.present();
  lastShown_ = Clock::now();
}

// Sleeps until the frame's time has come; a frame that took longer than its
// share starts the next at once rather than hurrying to catch up.
void Frontend::keepPace() {
  const int fps = engine_->targetFrameRate > 0 ? engine_->targetFrameRate : 60;
  const auto period =
      std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
  const auto now = Clock::now();
  // At 60 frames per second a frame due at 100 ms but ready at 130 goes on at once, and the next
  // is due at about 146.7; one ready at 96 waits for 100, and the next is due at about 116.7.
  if (!nextFrameAt_ || *nextFrameAt_ < now) nextFrameAt_ = now;
  std::this_thread::sleep_until(*nextFrameAt_);
  *nextFrameAt_ += period;
}

// The mixer hears the scene as it stands at the end of the frame and renders
// exactly the frame's share of samples, so a capture is the same whatever the
// machine's speed.
void Frontend::playSound() {
  if (!audioOutput_ && !capture_) return;
  const Scene* scene = engine_->scene();
  // Only live playing needs clips made early, and once per scene generation is enough; a capture
  // alone can wait for them.
  if (audioOutput_ && scene && scene->generation() != clipsMadeFor_) {
    clipsMadeFor_ = scene->generation();
    mixer_->makeClipsAhead(*scene);
  }
  mixer_->sync(engine_->scene(), *engine_);
  const int frames = mixer_->framesFor(engine_->time().frameDeltaTime);
  if (frames <= 0) return;
  mixBuffer_.resize(static_cast<size_t>(frames) * 2);
  mixer_->mix(mixBuffer_.data(), frames);
  // The device may take only part of the block, while the capture is given the whole of it.
  if (audioOutput_) audioOutput_->queue(mixBuffer_.data(), frames);
  if (capture_) capture_->write(mixBuffer_.data(), frames);
}

const std::vector<unsigned char>& Frontend::framePixels() {
  ensureDrawn();
  if (readFrame_ == drawnFrame_) return framePixels_;
  framePixels_.resize(static_cast<size_t>(frame_.width()) * static_cast<size_t>(frame_.height()) *
                      4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, frame_.id());
  // Rows must follow each other without gaps, as the index sums in `pixels` and `screenshot`
  // assume.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, frame_.width(), frame_.height(), GL_RGBA, GL_UNSIGNED_BYTE,
               framePixels_.data());
  gl::check("reading the picture back");
  readFrame_ = drawnFrame_;
  return framePixels_;
}

PixelStats Frontend::pixels(const CanvasRect& region) {
  const std::vector<unsigned char>& picture = framePixels();
  const double sx = frame_.width() / engine_->screenSize.x;
  const double sy = frame_.height() / engine_->screenSize.y;
  // Rounds outwards to whole pixels: at 1.5 pixels per unit, x = 1 and width = 1 span 1.5 to 3 and
  // take pixels 1 and 2. Row 0 is the bottom one, so y counts upwards.
  const int x0 = std::clamp(static_cast<int>(std::floor(region.x * sx)), 0, frame_.width());
  const int y0 = std::clamp(static_cast<int>(std::floor(region.y * sy)), 0, frame_.height());
  const int x1 =
      std::clamp(static_cast<int>(std::ceil((region.x + region.width) * sx)), 0, frame_.width());
  const int y1 =
      std::clamp(static_cast<int>(std::ceil((region.y + region.height) * sy)), 0, frame_.height());
  // Clamping squeezes a region outside the picture to nothing, and the division by `count` needs
  // at least one pixel.
  if (x1 <= x0 || y1 <= y0) throw std::runtime_error("the region lies outside the canvas");
  double sum[3] = {}, squares[3] = {};
  for (int y = y0; y < y1; ++y) {
    const unsigned char* row = &picture[(static_cast<size_t>(y) * frame_.width() + x0) * 4];
    for (int x = x0; x < x1; ++x, row += 4) {
      for (int c = 0; c < 3; ++c) {
        const double v = row[c] / 255.0;
        sum[c] += v;
        squares[c] += v * v;
      }
    }
  }
  const double count = static_cast<double>(x1 - x0) * (y1 - y0);
  float mean[3], spread[3];
  for (int c = 0; c < 3; ++c) {
    const double m = sum[c] / count;
    mean[c] = static_cast<float>(m);
    // Standard deviation, as the root of the mean square minus the squared mean: half black and
    // half white gives sqrt(0.5 - 0.25) = 0.5. Rounding can push the difference for a flat colour
    // just below zero, hence the max.
    spread[c] = static_cast<float>(std::sqrt(std::max(0.0, squares[c] / count - m * m)));
  }
  return {{mean[0], mean[1], mean[2], 1}, {spread[0], spread[1], spread[2], 0}};
}

void Frontend::screenshot(const std::filesystem::path& file) {
  const std::vector<unsigned char>& picture = framePixels();
  const int width = frame_.width(), height = frame_.height();
  // PNG rows go top down; OpenGL reads them bottom up.
  std::vector<unsigned char> rgb(static_cast<size_t>(width) * height * 3);
  for (int y = 0; y < height; ++y) {
    // With 3 rows, output row 0 comes from row 2 of the picture.
    const unsigned char* from = &picture[static_cast<size_t>(height - 1 - y) * width * 4];
    unsigned char* to = &rgb[static_cast<size_t>(y) * width * 3];
    for (int x = 0; x < width; ++x) {
      to[x * 3 + 0] = from[x * 4 + 0];
      to[x * 3 + 1] = from[x * 4 + 1];
      to[x * 3 + 2] = from[x * 4 + 2];
    }
  }
  if (!stbi_write_png(file.string().c_str(), width, height, 3, rgb.data(), width * 3)) {
    throw std::runtime_error("cannot write the picture " + file.string());
  }
}

}  // namespace glowplug
