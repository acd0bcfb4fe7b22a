// A component that records every hook it receives, for tests of the frame loop's order.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/engine.h"
#include "engine/registry.h"
#include "engine/scene.h"
#include "engine/scene_object.h"

namespace glowplug::test {

// The shared log: "name:hook@frame" entries in the order they happened.
struct HookLog {
  std::vector<std::string> entries;
  std::string joined() const {
    std::string out;
    for (const auto& e : entries) out += (out.empty() ? "" : " ") + e;
    return out;
  }
  void clear() { entries.clear(); }
};

class Probe : public Component {
  GLOWPLUG_COMPONENT(Probe)
  std::string label = "p";  // name used in the log
  int counter = 0;          // bumped by Ping
  static inline HookLog* log = nullptr;
  // Extra behaviour a test plugs into a hook.
  std::function<void(Probe&)> onFrameDo, onStepDo, onStartDo, onCreateDo, onPingDo;
  bool* destroyed = nullptr;  // set when the probe is destroyed with its scene
  ~Probe() override {
    if (destroyed) *destroyed = true;
  }
  bool logFrames = true;  // frame and step entries can be noisy

  void onCreate() override { record("create", onCreateDo); }
  void onStart() override { record("start", onStartDo); }
  void onFrame() override {
    if (logFrames)
      record("frame", onFrameDo);
    else if (onFrameDo)
      onFrameDo(*this);
  }
  void onPhysicsStep() override {
    if (logFrames)
      record("step", onStepDo);
    else if (onStepDo)
      onStepDo(*this);
  }
  void onEnable() override { record("enable", {}); }
  void onDisable() override { record("disable", {}); }
  void Ping() {
    ++counter;
    record("Ping", onPingDo);
  }
  void Pong() { record("Pong", {}); }

  static void reflect(Reflector<Probe>& r) {
    r.field("label", &Probe::label).hidden("counter", &Probe::counter);
    r.op<&Probe::Ping>("Ping").op<&Probe::Pong>("Pong");
  }

 private:
  void record(const char* hook, const std::function<void(Probe&)>& extra) {
    if (log)
      log->entries.push_back(label + ":" + hook + "@" + std::to_string(engine().time().frameCount));
    if (extra) extra(*this);
  }
};

// A registry with the engine's types and the probe, and an engine over it whose scene loads go
// to a test-supplied factory.
struct TestWorld {
  Registry registry;
  HookLog log;
  std::function<std::unique_ptr<Scene>(Engine&, const std::string&)> factory;
  Engine engine;

  TestWorld()
      : registry(makeRegistry()),
        engine(registry, [this](Engine& e, const std::string& name) { return factory(e, name); }) {
    Probe::log = &log;
  }
  ~TestWorld() { Probe::log = nullptr; }

  static Registry makeRegistry() {
    Registry r;
    registerEngineTypes(r);
    r.add<Probe>();
    return r;
  }
  std::unique_ptr<Scene> newScene(std::string name = "Test") {
    return std::make_unique<Scene>(engine, std::move(name));
  }
  template <class T>
  T& add(Scene& scene, SceneObject& object) {
    return scene.add<T>(object, *registry.find(T::kTypeName));
  }
  Probe& probe(Scene& scene, SceneObject& object, std::string label) {
    Probe& p = add<Probe>(scene, object);
    p.label = std::move(label);
    return p;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.frame();
  }
};

}  // namespace glowplug::test
