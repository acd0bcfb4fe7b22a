// The engine: clocks, input, application state, random draws, quality, events, advertising, and
// the frame loop that runs the current scene.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"
#include "engine/random.h"

namespace glowplug {

class AdsService;
class Component;
class Display;
class Registry;
class Scene;
class SceneObject;
struct HookList;
struct PointerEvent;

struct Time {
  double time = 0;       // game seconds since the engine started
  double deltaTime = 0;  // of the phase in progress: the step's inside physics, else the frame's
  double frameDeltaTime = 0;  // of the current frame, capped at maxDeltaTime
  double fixedDeltaTime = 0.02;
  double maxDeltaTime = 1.0 / 3.0;
  int64_t frameCount = 0;  // number of the frame in progress, from 1
  bool inPhysicsStep = false;
  float dt() const { return static_cast<float>(deltaTime); }
};

class Input {
 public:
  struct Touch {
    int fingerId = 0;
    Vec2 position;
  };

  // Virtual axes ("Horizontal", "Vertical", "CarSteeringAxis"); 0 when never set.
  float axis(std::string_view name) const;
  void setAxis(std::string_view name, float value);
  // Keys held ("space", "left shift").
  bool key(std::string_view name) const;
  void setKey(std::string_view name, bool held);
  // Current touches, in the order they went down.
  const std::vector<Touch>& touches() const { return touches_; }
  void touchDown(int fingerId, Vec2 position);
  void touchMove(int fingerId, Vec2 position);
  void touchUp(int fingerId);

  Vec2 mousePosition;
  Vec3 acceleration{0, -1, 0};  // device acceleration in g, lying flat face up

 private:
  std::map<std::string, float, std::less<>> axes_;
  std::map<std::string, bool, std::less<>> keys_;
  std::vector<Touch> touches_;
};

enum class Platform { Android, IPhone, Desktop };

struct Event {
  std::string type;
  double time = 0;
  int64_t frame = 0;
  nlohmann::json data;
};

class Engine {
 public:
  using SceneLoader = std::function<std::unique_ptr<Scene>(Engine&, const std::string& name)>;

  Engine(const Registry& registry, SceneLoader loader);
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
  ~Engine();

  const Registry& registry() const { return *registry_; }
  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Input& input() { return input_; }
  Random& random() { return random_; }
  AdsService& ads() { return *ads_; }
  void setAds(std::unique_ptr<AdsService> ads);

  // The scene running now; nullptr before the first load.
  Scene* scene() const { return scene_.get(); }
  // Replaces the current scene at once (tests and the runner's start); components of the new
  // scene get their creation hooks at the next frame.
  void setScene(std::unique_ptr<Scene> scene);

  // Wall-clock time each phase of the last frame took, in seconds, while `timePhases` is set
  // (a frame counter's, or the runner's --frame-times; the game never reads it).
  struct PhaseTimes {
    double load = 0;     // (a) and (b): a scene load and its creation hooks
    double start = 0;    // (c)
    double physics = 0;  // (d): physics-step hooks, steps and trigger hooks
    double input = 0;    // (e)
    double hooks = 0;    // (f)
    double delayed = 0;  // (g)
    double total = 0;    // the whole frame, end-of-frame hooks included
  };
  bool timePhases = false;
  const PhaseTimes& phaseTimes() const { return phaseTimes_; }

  // Runs one frame of the loop (docs/engine.md lists its phases).
  void frame();

  // Application.
  void loadScene(std::string name);  // takes effect at the start of the next frame
  const std::optional<std::string>& pendingLoad() const { return pendingLoad_; }
  void quit();
  bool quitRequested() const { return quitRequested_; }
  void openLink(const std::string& url);
  const std::vector<std::string>& openedLinks() const { return openedLinks_; }
  void log(const std::string& line);
  const std::vector<std::string>& logLines() const { return logLines_; }
  int targetFrameRate = 60;  // engine-wide: outlives scenes; -1 or 0 runs headless at 60
  Platform platform = Platform::Android;
  int deviceHour = 12;  // hour of the device's clock, 0 to 23
  Vec2 screenSize{1920, 1080};
  // The front-end's picture of the game (engine/display.h); nullptr headless.
  Display* display() const { return display_; }
  void setDisplay(Display* display) { display_ = display; }

  // Engine-wide quality preset, 0 (lowest) to qualityNames.size() - 1.
  int qualityLevel() const { return qualityLevel_; }
  void setQualityLevel(int level);
  static const std::vector<std::string>& qualityNames();

  // Input and UI events queued from outside (the runner, a front-end) run in the frame's input
  // phase, in the order queued.
  void queueInput(std::function<void()> action) { inputQueue_.push_back(std::move(action)); }
  void pointerDown(int pointerId, Vec2 position, SceneObject* target);
  void pointerMove(int pointerId, Vec2 position);
  void pointerUp(int pointerId, Vec2 position);
  // The object under a screen point: the last UI element in scene order that contains it.
  SceneObject* hitTest(Vec2 position) const;
  // The point on the screen nearest to `position`: where a pointer there is taken to be.
  Vec2 onScreen(Vec2 position) const;

  // Events (sounds, log lines, scene loads, ...) for --events and tests. Emitting is cheap when
  // nobody listens.
  bool eventsWanted() const { return !listeners_.empty(); }
  void emit(std::string type, nlohmann::json data = nlohmann::json::object());
  void onEvent(std::function<void(const Event&)> listener) {
    listeners_.push_back(std::move(listener));
  }

  // Called at the end of each frame (the runner's observers, a front-end's render).
  void onFrameEnd(std::function<void()> hook) { frameEndHooks_.push_back(std::move(hook)); }

 private:
  void applyPendingLoad();
  void runCreationHooks(Scene& scene);
  void runStartHooks(Scene& scene);
  void runPhysics(Scene& scene);
  void runInput();
  void runFrameHooks(Scene& scene);
  template <void (Component::*Hook)()>
  static void runHooks(HookList& list);
  template <class Run>
  static void runCarefully(HookList& list, Run run);
  void runDelayed(Scene& scene);

  const Registry* registry_;
  SceneLoader loader_;
  Time time_;
  Input input_;
  Random random_;
  std::unique_ptr<AdsService> ads_;
  std::unique_ptr<Scene> scene_;
  std::optional<std::string> pendingLoad_;
  bool quitRequested_ = false;
  std::vector<std::string> openedLinks_;
  std::vector<std::string> logLines_;
  int qualityLevel_ = 3;
  Display* display_ = nullptr;
  double physicsAccumulator_ = 0;
  std::deque<std::function<void()>> inputQueue_;
  std::deque<std::function<void()>> inputRunning_;  // the actions of the input phase running now
  std::map<int, SceneObject*> pointerTargets_;      // pointer id -> object that got its down
  std::vector<std::function<void(const Event&)>> listeners_;
  std::vector<std::function<void()>> frameEndHooks_;
  PhaseTimes phaseTimes_;
};

}  // namespace glowplug
