#include "engine/engine.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/ads.h"
#include "engine/component.h"
#include "engine/registry.h"
#include "engine/required_references.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/simulated_ads.h"
#include "engine/ui_element.h"

namespace glowplug {

// ---- Input ----

float Input::axis(std::string_view name) const {
  auto it = axes_.find(name);
  return it == axes_.end() ? 0.0f : it->second;
}

// An axis reads as a controller's stick does, -1 to 1, whoever sets it: a runaway value would
// walk the player through walls in one step. NaN, which no stick gives, is no deflection.
void Input::setAxis(std::string_view name, float value) {
  axes_[std::string(name)] = std::isnan(value) ? 0.0f : std::clamp(value, -1.0f, 1.0f);
}

bool Input::key(std::string_view name) const {
  auto it = keys_.find(name);
  return it != keys_.end() && it->second;
}

void Input::setKey(std::string_view name, bool held) {
  keys_[std::string(name)] = held;
}

void Input::touchDown(int fingerId, Vec2 position) {
  for (auto& t : touches_) {
    if (t.fingerId == fingerId) {
      t.position = position;
      return;
    }
  }
  touches_.push_back({fingerId, position});
}

void Input::touchMove(int fingerId, Vec2 position) {
  for (auto& t : touches_) {
    if (t.fingerId == fingerId) t.position = position;
  }
}

void Input::touchUp(int fingerId) {
  std::erase_if(touches_, [&](const Touch& t) { return t.fingerId == fingerId; });
}

// ---- Engine ----

Engine::Engine(const Registry& registry, SceneLoader loader)
    : registry_(&registry),
      loader_(std::move(loader)),
      ads_(std::make_unique<SimulatedAds>(*this)) {}

Engine::~Engine() {
  scene_.reset();
}

void Engine::setAds(std::unique_ptr<AdsService> ads) {
  ads_ = std::move(ads);
}

const std::vector<std::string>& Engine::qualityNames() {
  static const std::vector<std::string> names = {"Low", "Medium", "High", "Ultra"};
  return names;
}

void Engine::setQualityLevel(int level) {
  qualityLevel_ = std::clamp(level, 0, static_cast<int>(qualityNames().size()) - 1);
}

void Engine::loadScene(std::string name) {
  pendingLoad_ = std::move(name);
}

void Engine::quit() {
  quitRequested_ = true;
  if (eventsWanted()) emit("quit");
}

void Engine::openLink(const std::string& url) {
  openedLinks_.push_back(url);
  if (eventsWanted()) emit("link_opened", {{"url", url}});
}

void Engine::log(const std::string& line) {
  logLines_.push_back(line);
  if (eventsWanted()) emit("log", {{"line", line}});
}

void Engine::emit(std::string type, nlohmann::json data) {
  Event e{std::move(type), time_.time, time_.frameCount, std::move(data)};
  for (const auto& listener : listeners_) listener(e);
}

void Engine::setScene(std::unique_ptr<Scene> scene) {
  pointerTargets_.clear();
  scene_.reset();  // the old scene is gone entirely before the new one runs
  scene_ = std::move(scene);
  // Primed with one step, so the first frame of a scene always runs a physics step before any
  // frame hook: readers in frame hooks rely on state that physics-step hooks set up.
  physicsAccumulator_ = time_.fixedDeltaTime;
  if (scene_) {
    scene_->loadTime = time_.time;
    if (!scene_->loaded()) scene_->finishLoading();
    if (eventsWanted()) emit("scene_loaded", {{"scene", scene_->name()}});
  }
}

void Engine::applyPendingLoad() {
  if (!pendingLoad_) return;
  std::string name = std::move(*pendingLoad_);
  pendingLoad_.reset();
  setScene(loader_(*this, name));
}

namespace {
// Splits a frame's wall time among its phases; reads no clock unless asked to.
class PhaseClock {
 public:
  explicit PhaseClock(bool on) : on_(on) {
    if (on_) start_ = last_ = std::chrono::steady_clock::now();
  }
  void lap(double& into) {
    if (!on_) return;
    const auto now = std::chrono::steady_clock::now();
    into = std::chrono::duration<double>(now - last_).count();
    last_ = now;
  }
  void end(double& total) {
    if (on_)
      total = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  }

 private:
  bool on_;
  std::chrono::steady_clock::time_point start_, last_;
};
}  // namespace

void Engine::frame() {
  const double fps = targetFrameRate > 0 ? targetFrameRate : 60;
  time_.frameCount += 1;
  time_.frameDeltaTime = std::min(1.0 / fps, time_.maxDeltaTime);
  time_.deltaTime = time_.frameDeltaTime;
  time_.time += time_.frameDeltaTime;

  phaseTimes_ = PhaseTimes{};
  PhaseClock clock(timePhases);
  applyPendingLoad();
  if (Scene* s = scene_.get()) {
    const uint64_t generation = s->generation();
    runCreationHooks(*s);
    clock.lap(phaseTimes_.load);
    runStartHooks(*s);
    clock.lap(phaseTimes_.start);
    runPhysics(*s);
    clock.lap(phaseTimes_.physics);
    runInput();
    clock.lap(phaseTimes_.input);
    runFrameHooks(*s);
    clock.lap(phaseTimes_.hooks);
    if (scene_ && scene_->generation() == generation) runDelayed(*s);
    clock.lap(phaseTimes_.delayed);
  } else {
    clock.lap(phaseTimes_.load);
    runInput();
    clock.lap(phaseTimes_.input);
  }
  for (const auto& hook : frameEndHooks_) hook();
  clock.end(phaseTimes_.total);
}

void Engine::runCreationHooks(Scene& s) {
  if (s.created) return;
  s.created = true;
  for (const std::string& line : unsetRequiredReferences(s)) log(line);
  const auto components = s.components();
  for (Component* c : components) c->onCreate();
  // Then the first enable hook of everything that starts active and enabled.
  for (Component* c : components) c->setEnabled(c->enabled());
}

// Walks a phase list in scene order with the entries' state checked at each turn, as HookList
// says for a pass under which entries come and go.
template <class Run>
void Engine::runCarefully(HookList& list, Run run) {
  list.careful = true;
  while (list.done < std::ssize(list.items)) {
    Component* c = list.items[static_cast<size_t>(list.done)];
    list.passOrder = c->sceneOrder();
    ++list.done;
    run(c);
  }
  list.careful = false;
  list.passOrder = -1;
}

// Runs one hook of every entry. While every entry has started and no hook changes the list, this
// is the plain loop of virtual calls (a change turns the list careful before it touches the
// entries, so the loop's ends stay valid while it runs); the first change hands the rest of the
// pass to the careful walk, which starts and checks each entry at its turn.
template <void (Component::*Hook)()>
void Engine::runHooks(HookList& list) {
  if (list.unstarted == 0) {
    Component* const* const end = list.items.data() + list.items.size();
    for (Component* const* at = list.items.data(); at != end; ++at) {
      list.running = at;
      ((*at)->*Hook)();
      if (list.careful) break;
    }
    list.running = nullptr;
    if (!list.careful) return;
  } else {
    list.done = 0;
  }
  runCarefully(list, [](Component* c) {
    if (c->started_ || c->startIfNeeded()) (c->*Hook)();
  });
}

void Engine::runStartHooks(Scene& s) {
  HookList& pending = s.pendingStarts();
  if (pending.items.empty()) return;
  pending.done = 0;
  runCarefully(pending, [](Component* c) {
    if (!c->started_ && c->isActiveAndEnabled()) c->startIfNeeded();
  });
  // Started ones leave, and so do those switched off (they come back when switched on again);
  // one switched on during the pass earlier in scene order than the hook that did it stays.
  std::erase_if(pending.items, [](Component* c) {
    const bool leaves = c->started_ || !c->isActiveAndEnabled();
    if (leaves) c->pendingStart_ = false;
    return leaves;
  });
  pending.unstarted = static_cast<int>(pending.items.size());  // those that stay have not started
}

void Engine::runPhysics(Scene& s) {
  physicsAccumulator_ += time_.frameDeltaTime;
  const double step = time_.fixedDeltaTime;
  while (physicsAccumulator_ >= step - 1e-9) {
    physicsAccumulator_ -= step;
    time_.inPhysicsStep = true;
    time_.deltaTime = step;
    runHooks<&Component::onPhysicsStep>(s.activeStepHooks());
    if (PhysicsWorld* world = s.physics()) world->step(static_cast<float>(step));
    time_.inPhysicsStep = false;
    time_.deltaTime = time_.frameDeltaTime;
  }
}

void Engine::runInput() {
  // Actions queued by these actions wait for the next frame.
  // Swapped with a kept queue rather than moved out, so no frame allocates a queue of its own.
  inputRunning_.swap(inputQueue_);
  for (auto& action : inputRunning_) action();
  inputRunning_.clear();
}

void Engine::runFrameHooks(Scene& s) {
  runHooks<&Component::onFrame>(s.activeFrameHooks());
}

void Engine::runDelayed(Scene& s) {
  ads_->update();
  s.scheduler().runDue(time_.time, time_.frameCount);
}

// ---- Pointers ----

SceneObject* Engine::hitTest(Vec2 position) const {
  if (!scene_) return nullptr;
  const auto& components = scene_->components();
  for (auto it = components.rbegin(); it != components.rend(); ++it) {
    auto* ui = dynamic_cast<UIElement*>(*it);
    if (ui && ui->raycastTarget && ui->isActiveAndEnabled() && ui->rect.contains(position)) {
      return &ui->object();
    }
  }
  return nullptr;
}

namespace {
void deliver(SceneObject& target, const PointerEvent& e, bool down) {
  const auto components = target.components();
  for (Component* c : components) {
    if (!c->isActiveAndEnabled()) continue;
    if (down) {
      c->onPointerDown(e);
    } else {
      c->onPointerUp(e);
    }
  }
}
}  // namespace

// A finger or the mouse is always on the screen: a point past its edges is taken at the edge, and a
// coordinate that is not a number at the bottom left, so no pointer can drag a view or a slider
// to infinity.
Vec2 Engine::onScreen(Vec2 position) const {
  const auto clamped = [](float v, float high) {
    return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, high);
  };
  return {clamped(position.x, screenSize.x), clamped(position.y, screenSize.y)};
}

void Engine::pointerDown(int pointerId, Vec2 position, SceneObject* target) {
  position = onScreen(position);
  if (pointerId >= 0) {
    input_.touchDown(pointerId, position);
  } else {
    input_.mousePosition = position;
  }
  if (!target) target = hitTest(position);
  if (!target) return;
  pointerTargets_[pointerId] = target;
  deliver(*target, PointerEvent{pointerId, position}, true);
}

void Engine::pointerMove(int pointerId, Vec2 position) {
  position = onScreen(position);
  if (pointerId >= 0) {
    input_.touchMove(pointerId, position);
  } else {
    input_.mousePosition = position;
  }
}

void Engine::pointerUp(int pointerId, Vec2 position) {
  position = onScreen(position);
  pointerMove(pointerId, position);
  if (pointerId >= 0) input_.touchUp(pointerId);
  auto it = pointerTargets_.find(pointerId);
  if (it == pointerTargets_.end()) return;
  SceneObject* target = it->second;
  pointerTargets_.erase(it);
  deliver(*target, PointerEvent{pointerId, position}, false);
}

}  // namespace glowplug
