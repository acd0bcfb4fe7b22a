#include "app/runner/runner.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>

#include "app/runner/autopilot.h"
#include "app/runner/field_path.h"
#include "app/runner/ray_report.h"
#include "app/runner/script.h"
#include "app/runner/script_file.h"
#include "engine/component.h"
#include "engine/display.h"
#include "engine/engine.h"
#include "engine/registry.h"
#include "engine/scene.h"
#include "engine/scene_loader.h"
#include "engine/simulated_ads.h"
#include "engine/ui_button.h"
#include "engine/ui_slider.h"
#include "player/interactor.h"

namespace glowplug {
namespace {

// A script command that cannot run; the message already names the script line.
class ScriptFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
// A command that did not finish in its time: the game did not do what the script waited for.
class TimeoutFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

constexpr double kTimeSlack = 1e-9;  // frame times are sums of 1/60 and drift by that much
constexpr double kDefaultSeconds = 10;
// A walk-via place counts as passed this close, in metres.
constexpr float kPassingRadius = 1.0f;

std::string timeText(double t) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.3f", t);
  return buf;
}

std::string compact(const nlohmann::json& j) {
  return jsonText(j);
}

bool near(const nlohmann::json& seen, const nlohmann::json& want, double tolerance) {
  // A little slack so that a tolerance written as 0.001 admits a difference of 0.001.
  const double slack = tolerance + 1e-12;
  if (want.is_number()) {
    return seen.is_number() && std::abs(seen.get<double>() - want.get<double>()) <= slack;
  }
  if (!seen.is_array() || seen.size() != want.size()) return false;
  for (size_t i = 0; i < want.size(); ++i) {
    if (!near(seen[i], want[i], tolerance)) return false;
  }
  return true;
}

bool holds(const nlohmann::json& seen, const script::Expect& e) {
  const nlohmann::json want = tidyNumbers(e.value);
  using script::Compare;
  switch (e.op) {
    case Compare::Equal:
      return seen == want;
    case Compare::NotEqual:
      return seen != want;
    case Compare::Near:
      return near(seen, want, e.tolerance);
    default:
      break;
  }
  if (!seen.is_number()) return false;
  const double a = seen.get<double>(), b = want.get<double>();
  switch (e.op) {
    case Compare::Less:
      return a < b;
    case Compare::LessEqual:
      return a <= b;
    case Compare::Greater:
      return a > b;
    default:
      return a >= b;
  }
}

std::string expectText(const script::Expect& e) {
  std::string s =
      script::targetText(e.target) + " " + script::compareText(e.op) + " " + compact(e.value);
  if (e.op == script::Compare::Near) {
    std::ostringstream tol;
    tol << e.tolerance;
    s += " " + tol.str();
  }
  return s;
}

ShowCompletion completionNamed(const std::string& name) {
  if (name == "SKIPPED") return ShowCompletion::Skipped;
  if (name == "UNKNOWN") return ShowCompletion::Unknown;
  return ShowCompletion::Completed;
}

// Folds "." and ".." segments: "Passengers/P1/Pickup/../Dropoff" is "Passengers/P1/Dropoff".
std::string normalizedPath(const std::string& path) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    const std::string part = path.substr(start, end - start);
    if (part == "..") {
      if (parts.empty()) throw TargetError("path " + path + " goes above the scene's top level");
      parts.pop_back();
    } else if (part != ".") {
      parts.push_back(part);
    }
    start = end + 1;
  }
  std::string joined;
  for (const auto& part : parts) joined += (joined.empty() ? "" : "/") + part;
  return joined;
}

// The frame-end commands: they see what the whole frame did.
bool checksAtFrameEnd(const script::Command& c) {
  return script::isObserver(c) || std::holds_alternative<script::WaitUntil>(c.action) ||
         std::holds_alternative<script::WaitAnyActive>(c.action);
}

void printProblems(const LoadError& e, std::ostream& err) {
  for (const auto& p : e.problems()) err << p << '\n';
}

class Run {
 public:
  Run(const Registry& registry, const RunOptions& options, std::ostream& out, std::ostream& err)
      : registry_(registry), options_(options), out_(out), err_(err) {}

  int execute() {
    if (!loadScript() || !parseWatches()) return kExitBadInput;
    library_.emplace(options_.dataDir);
    engine_ = std::make_unique<Engine>(registry_, library_->loader());
    autopilot_.emplace(*engine_);
    if (options_.host) options_.host->attach(*engine_);
    configureEngine();
    engine_->setScene(library_->load(*engine_, startScene()));
    queueStartingDraws();
    std::ofstream frameTimes;
    if (!options_.frameTimesFile.empty()) {
      frameTimes.open(options_.frameTimesFile);
      if (!frameTimes) {
        err_ << "--frame-times " << options_.frameTimesFile.string() << ": cannot write it\n";
        return kExitBadInput;
      }
      engine_->timePhases = true;
      frameTimes
          << "frame,time,load_us,start_us,physics_us,input_us,hooks_us,delayed_us,total_us\n";
    }
    while (!finished()) {
      if (options_.host && !options_.host->beforeFrame()) break;
      engine_->queueInput([this] { act(); });
      frame();
      if (frameTimes.is_open()) writeFrameTimes(frameTimes);
      if (options_.host) {
        options_.host->afterFrame();
        out_.flush();  // a window's run is watched as it goes: its lines appear as they happen
      }
      if (engine_->quitRequested()) break;
    }
    if (failures_ > 0) err_ << failures_ << " expectation(s) failed\n";
    return failures_ > 0 ? kExitExpectFailed : kExitOk;
  }

 private:
  struct Entry {
    script::Command command;
    int after = -1;        // a sequenced command: the entry it waits for
    bool started = false;  // an `at` or sequenced command that has begun
    bool done = false;     // ... and finished
    double startedAt = 0;  // game time it began
    size_t leg = 0;        // walk-via, drive-via: the place headed for now
    std::optional<std::vector<script::Place>> route;  // ... their places, `PATH/*` spread out
    double nextOccurrence = 0;  // an `every` command: index of its next due occurrence
  };
  struct ScriptLoad {
    std::string scene;    // as the script named it
    std::string command;  // FILE:LINE: COMMAND
  };
  struct Watch {
    std::string text;
    script::Target target;
    std::optional<nlohmann::json> last;
  };
  struct Finger {
    int id = 0;
    uint64_t generation = 0;  // the scene whose slider it holds
    Vec2 position;
    int64_t movedInFrame = -1;  // the slider follows a move only in that frame's frame hooks
  };

  bool loadScript() {
    if (options_.scriptFile.empty()) return true;
    std::string text;
    if (const std::string problem = readScriptFile(options_.scriptFile, text); !problem.empty()) {
      err_ << options_.scriptFile.string() << ": cannot read the script: " << problem << '\n';
      return false;
    }
    script::Script parsed = script::parseScript(text, &registry_);
    for (const auto& e : parsed.errors) err_ << location(e.line) << ": " << e.message << '\n';
    int previous = -1;  // the last line that is not an `every`
    for (auto& c : parsed.commands) {
      Entry entry;
      entry.command = std::move(c);
      if (!entry.command.repeats) {
        ++timedLeft_;
        entry.after = previous;
        previous = static_cast<int>(entries_.size());
      }
      entries_.push_back(std::move(entry));
    }
    return parsed.ok();
  }

  void writeFrameTimes(std::ostream& csv) const {
    const Engine::PhaseTimes& p = engine_->phaseTimes();
    const auto us = [](double seconds) { return std::lround(seconds * 1e7) / 10.0; };
    csv << engine_->time().frameCount << ',' << now() << ',' << us(p.load) << ',' << us(p.start)
        << ',' << us(p.physics) << ',' << us(p.input) << ',' << us(p.hooks) << ',' << us(p.delayed)
        << ',' << us(p.total) << '\n';
  }

  // A scene load the script asked for that fails names the script's line, before the problems
  // of the scene itself.
  void frame() {
    const std::optional<std::string> loading = engine_->pendingLoad();
    try {
      engine_->frame();
    } catch (const LoadError& e) {
      if (!scriptLoad_ || loading != scriptLoad_->scene) throw;
      std::vector<std::string> problems;
      for (const auto& p : e.problems()) problems.push_back(scriptLoad_->command + ": " + p);
      throw LoadError(problems);
    }
    if (loading && scriptLoad_ && loading == scriptLoad_->scene) scriptLoad_.reset();
  }

  bool parseWatches() {
    for (const auto& text : options_.watches) {
      std::string error;
      script::Target target = script::parseTarget(text, &registry_, error);
      if (!error.empty()) {
        err_ << "--watch " << text << ": " << error << '\n';
        return false;
      }
      watches_.push_back({text, target, std::nullopt});
    }
    return true;
  }

  std::string location(int line) const {
    return options_.scriptFile.string() + ":" + std::to_string(line);
  }

  std::string startScene() const {
    if (!options_.scene.empty()) return options_.scene;
    if (library_->buildList().empty()) {
      throw LoadError(
          {(library_->dataDir() / "build.json").string() + ": the build list is empty"});
    }
    return library_->buildList().front();
  }

  void configureEngine() {
    Engine& e = *engine_;
    e.random().setSeed(options_.seed);
    e.deviceHour = options_.hour;
    if (options_.iphone) e.platform = Platform::IPhone;
    if (options_.events) e.onEvent([this](const Event& ev) { printEvent(ev); });
    e.onFrameEnd([this] { observe(); });
  }

  bool finished() const {
    const Time& t = engine_->time();
    if (options_.frames) return t.frameCount >= *options_.frames;
    if (options_.seconds) return t.time >= *options_.seconds - kTimeSlack;
    if (options_.untilClosed && entries_.empty()) return false;
    if (lastTimedFrame_) return t.frameCount > *lastTimedFrame_;
    if (timedLeft_ > 0) return false;
    return t.time >= kDefaultSeconds - kTimeSlack;
  }

  // Whether an `every` entry runs in the frame at time `now`; marks the occurrence as run.
  bool takeOccurrence(Entry& entry, double now) {
    const script::Command& c = entry.command;
    if (now < entry.nextOccurrence * c.time - kTimeSlack) return false;
    // Several occurrences falling in one frame run once.
    entry.nextOccurrence = std::floor((now + kTimeSlack) / c.time) + 1;
    return true;
  }

  bool isDue(const Entry& entry, double now) const {
    if (entry.command.sequenced) {
      return entry.after < 0 || entries_[static_cast<size_t>(entry.after)].done;
    }
    return now >= entry.command.time - kTimeSlack;
  }

  void finish(Entry& entry) {
    entry.done = true;
    if (script::isLong(entry.command)) {
      out_ << now() << " done " << script::formatAction(entry.command.action) << doneNote(entry)
           << '\n';
    }
    if (--timedLeft_ == 0) lastTimedFrame_ = engine_->time().frameCount;
  }

  // Runs what is due of one entry this frame: an `every` occurrence, the start of a command,
  // a frame of a long one.
  void step(Entry& entry, double time) {
    if (entry.command.repeats) {
      if (takeOccurrence(entry, time)) perform(entry.command);
      return;
    }
    if (entry.done) return;
    if (!entry.started) {
      if (!isDue(entry, time)) return;
      entry.started = true;
      entry.startedAt = time;
      if (!script::isLong(entry.command)) {
        perform(entry.command);
        finish(entry);
        return;
      }
      out_ << now() << " start " << script::formatAction(entry.command.action) << '\n';
      begin(entry);
    }
    if (guarded(entry, [&] { return advance(entry); })) {
      finish(entry);
      return;
    }
    if (time - entry.startedAt > script::timeoutOf(entry.command) + kTimeSlack) {
      out_ << now() << " TIMEOUT " << script::formatAction(entry.command.action) << '\n';
      throw TimeoutFailure(location(entry.command.line) + ": " +
                           script::formatCommand(entry.command) + ": not done after " +
                           timeText(script::timeoutOf(entry.command)) + " s");
    }
  }

  template <class F>
  bool guarded(const Entry& entry, F&& f) {
    try {
      return f();
    } catch (const TargetError& e) {
      throw ScriptFailure(location(entry.command.line) + ": " +
                          script::formatCommand(entry.command) + ": " + e.what());
    }
  }

  // `at 0 random` values are queued before the first frame: components draw in their creation
  // and start hooks, which run before the first frame's input phase.
  void queueStartingDraws() {
    for (Entry& entry : entries_) {
      const script::Command& c = entry.command;
      if (c.repeats || c.sequenced || c.time > kTimeSlack) continue;
      if (!std::holds_alternative<script::QueueRandom>(c.action)) continue;
      entry.started = true;
      perform(c);
      finish(entry);
    }
  }

  // The input phase: every acting command now due, in script order.
  void act() {
    const double now = engine_->time().time;
    if (Scene* s = engine_->scene(); s && s->generation() != autopilotScene_) {
      autopilot_->forgetScene();
      autopilotScene_ = s->generation();
    }
    autopilot_->tendStoppedCar();
    for (Entry& entry : entries_) {
      if (!checksAtFrameEnd(entry.command)) step(entry, now);
    }
  }

  // The end of the frame: due prints and expects, then the watches.
  void observe() {
    liftFingersAtFrameEnd();
    const double now = engine_->time().time;
    for (Entry& entry : entries_) {
      if (checksAtFrameEnd(entry.command)) step(entry, now);
    }
    for (Watch& w : watches_) observeWatch(w);
  }

  void perform(const script::Command& command) {
    try {
      performing_ = &command;
      std::visit([this](const auto& action) { run(action); }, command.action);
    } catch (const TargetError& e) {
      throw ScriptFailure(location(command.line) + ": " + script::formatCommand(command) + ": " +
                          e.what());
    }
  }

  Scene& scene() const {
    Scene* s = engine_->scene();
    if (!s) throw TargetError("no scene is running");
    return *s;
  }

  std::string now() const { return timeText(engine_->time().time); }

  void run(const script::Print& p) {
    const script::Target target = expanded(p.target);
    out_ << now() << " " << script::targetText(target) << " = "
         << compact(readTarget(*engine_, target)) << '\n';
  }

  void run(const script::Expect& e) {
    const nlohmann::json seen = readTarget(*engine_, expanded(e.target));
    if (holds(seen, e)) {
      if (options_.verbose) out_ << now() << " expect ok: " << expectText(e) << '\n';
      return;
    }
    ++failures_;
    out_ << now() << " EXPECT FAILED: " << expectText(e) << " (seen " << compact(seen) << ")\n";
  }

  void observeWatch(Watch& w) {
    nlohmann::json value;
    try {
      value = readTarget(*engine_, w.target);
    } catch (const TargetError&) {
      w.last.reset();  // not in this scene; print again once it resolves
      return;
    }
    if (w.last && *w.last == value) return;
    out_ << now() << " " << w.text << " = " << compact(value) << '\n';
    w.last = std::move(value);
  }

  void run(const script::CallOp& c) {
    const TypeInfo* type = registry_.find(c.target.type);
    if (!type) throw TargetError("unknown component type " + c.target.type);
    const OpInfo* op = type->op(c.op);
    if (!op) throw TargetError(type->name + " has no operation " + c.op);
    op->call(findComponent(scene(), c.target, *type));
  }

  void run(const script::SetField& s) { writeField(*engine_, expanded(s.target), s.value); }

  // A finger on the button's middle, as a player presses it: a widget lying over it takes the
  // touch instead, and the command fails naming it.
  void run(const script::PressButton& p) {
    tapCentre(*engine_, findWidget<Button>(scene(), expandPath(p.path)), kPressFinger);
  }

  // A finger goes down where the slider stands now and then moves to the value; the slider
  // follows it in this frame's frame hooks, as it would under a real finger. A pedal the
  // autopilot still stands on (a car held at a stop) is let go first: the later command takes it.
  void run(const script::DragSlider& d) {
    Slider& slider = findWidget<Slider>(scene(), d.path);
    const uint64_t generation = scene().generation();
    auto it = fingers_.find(&slider);
    if (it != fingers_.end() && it->second.generation != generation) {
      fingers_.erase(it);  // an old scene's slider at a reused address
      it = fingers_.end();
    }
    if (it == fingers_.end()) {
      autopilot_->releasePedal(slider);
      Finger finger{freeSliderFinger(), generation, slider.screenPointFor(slider.value())};
      engine_->pointerDown(finger.id, finger.position, &slider.object());
      it = fingers_.emplace(&slider, finger).first;
    }
    it->second.position = slider.screenPointFor(d.value);
    it->second.movedInFrame = engine_->time().frameCount;
    engine_->pointerMove(it->second.id, it->second.position);
  }

  // A finger moved in this same frame lifts at the frame's end, once the slider has followed
  // it: lifted at once, it would leave the slider where the finger went down.
  void run(const script::ReleaseSlider& r) {
    Slider& slider = findWidget<Slider>(scene(), r.path);
    auto it = fingers_.find(&slider);
    if (it == fingers_.end()) return;
    if (it->second.generation == scene().generation()) {
      if (it->second.movedInFrame == engine_->time().frameCount) {
        liftsAtFrameEnd_.push_back(it->second);
      } else {
        engine_->pointerUp(it->second.id, it->second.position);
      }
    }
    fingers_.erase(it);
  }

  // The lowest slider finger id no slider holds now, so ids never run into the pedals' however
  // many drags a script makes.
  int freeSliderFinger() const {
    for (int id = kFirstSliderFinger;; ++id) {
      const auto held = [id](const auto& entry) { return entry.second.id == id; };
      const auto lifting = [id](const Finger& f) { return f.id == id; };
      if (std::none_of(fingers_.begin(), fingers_.end(), held) &&
          std::none_of(liftsAtFrameEnd_.begin(), liftsAtFrameEnd_.end(), lifting)) {
        return id;
      }
    }
  }

  void liftFingersAtFrameEnd() {
    const Scene* s = engine_->scene();
    for (const Finger& f : liftsAtFrameEnd_) {
      if (s && f.generation == s->generation()) engine_->pointerUp(f.id, f.position);
    }
    liftsAtFrameEnd_.clear();
  }

  void run(const script::SetAxis& a) { engine_->input().setAxis(a.name, a.value); }
  void run(const script::SetKey& k) { engine_->input().setKey(k.name, k.down); }

  void run(const script::Touch& t) {
    switch (t.phase) {
      case script::TouchPhase::Down: {
        SceneObject* target = t.path.empty() ? nullptr : &findObject(scene(), t.path, nullptr);
        engine_->pointerDown(t.pointerId, t.position, target);
        break;
      }
      case script::TouchPhase::Move:
        engine_->pointerMove(t.pointerId, t.position);
        break;
      case script::TouchPhase::Up:
        engine_->pointerUp(t.pointerId, t.position);
        break;
    }
  }

  void run(const script::MoveMouse& m) { engine_->pointerMove(kMousePointer, m.position); }
  void run(const script::Tilt& t) { engine_->input().acceleration = t.acceleration; }

  void run(const script::QueueRandom& r) {
    for (double v : r.values) engine_->random().queue(v);
  }

  void run(const script::AdsSetting& a) {
    auto* ads = dynamic_cast<SimulatedAds*>(&engine_->ads());
    if (!ads) throw TargetError("the advertising service is not the simulated one");
    SimulatedAds::Settings& s = ads->settings;
    if (a.key == "initDelay") s.initDelay = a.value.get<double>();
    if (a.key == "loadDelay") s.loadDelay = a.value.get<double>();
    if (a.key == "showDuration") s.showDuration = a.value.get<double>();
    if (a.key == "failInit") s.failInit = a.value.get<bool>();
    if (a.key == "failLoad") s.failLoad = a.value.get<bool>();
    if (a.key == "failShow") s.failShow = a.value.get<bool>();
    if (a.key == "result") s.result = completionNamed(a.value.get<std::string>());
  }

  void run(const script::LoadScene& l) {
    engine_->loadScene(l.scene);
    scriptLoad_ = ScriptLoad{
        l.scene, location(performing_->line) + ": " + script::formatCommand(*performing_)};
  }
  void run(const script::Quit&) { engine_->quit(); }

  // Screenshots print nothing, so a script's output is the same with a window and without.
  void run(const script::Screenshot& s) {
    Display* display = engine_->display();
    if (!display) {
      if (!screenshotsSkipped_)
        err_ << location(performing_->line)
             << ": screenshots skipped: headless runs draw nothing\n";
      screenshotsSkipped_ = true;
      return;
    }
    std::error_code ec;
    std::filesystem::create_directories(options_.screenshotDir, ec);
    const std::filesystem::path file = options_.screenshotDir / (s.name + ".png");
    try {
      display->screenshot(file);
    } catch (const std::runtime_error& e) {
      throw TargetError(e.what());
    }
  }

  // Long commands: `begin` when they start, `advance` once a frame until it says done.
  void begin(const Entry& entry) {
    const auto& action = entry.command.action;
    if (std::holds_alternative<script::LookAt>(action) ||
        std::holds_alternative<script::WalkTo>(action)) {
      autopilot_->releaseAll();  // on foot: the pedals are not under the fingers any more
    } else if (std::holds_alternative<script::DriveTo>(action)) {
      autopilot_->letGo();
    }
  }

  bool advance(Entry& entry) {
    const auto& action = entry.command.action;
    if (const auto* l = std::get_if<script::LookAt>(&action)) {
      return autopilot_->lookAt(objectAt(l->path), l->tolerance);
    }
    if (const auto* w = std::get_if<script::WalkTo>(&action)) {
      const auto& places = routeOf(entry, w->places);
      const bool last = entry.leg + 1 == places.size();
      if (!autopilot_->walkTo(placeAt(places[entry.leg]), last ? w->radius : kPassingRadius)) {
        return false;
      }
      return last || (++entry.leg, false);
    }
    if (const auto* d = std::get_if<script::DriveTo>(&action)) {
      const auto& places = routeOf(entry, d->places);
      skipPlacesBehind(entry, places);
      const bool last = entry.leg + 1 == places.size();
      const auto after = last ? std::nullopt : std::optional(placeAt(places[entry.leg + 1]));
      const auto before =
          entry.leg == 0 ? std::nullopt : std::optional(placeAt(places[entry.leg - 1]));
      if (!autopilot_->driveTo(before, placeAt(places[entry.leg]), after, d->speed, last)) {
        return false;
      }
      return last || (++entry.leg, false);
    }
    if (const auto* w = std::get_if<script::Wait>(&action)) {
      return engine_->time().time >= entry.startedAt + w->seconds - kTimeSlack;
    }
    if (const auto* w = std::get_if<script::WaitUntil>(&action)) {
      script::Expect condition = w->condition;
      condition.target = expanded(condition.target);
      return holds(readTarget(*engine_, condition.target), condition);
    }
    if (const auto* w = std::get_if<script::WaitAnyActive>(&action)) {
      for (const auto& path : w->paths) {
        const std::string full = expandPath(path);
        if (!findObject(scene(), full, nullptr).activeInHierarchy()) continue;
        bound_[w->name] = full;
        return true;
      }
    }
    return false;
  }

  // The places a walk or drive goes through, read once when it starts: `PATH/*` stands for the
  // waypoints below PATH, the objects without children depth first in scene order, so a route
  // the scene lays out may share a stretch through a piece (a group of waypoints).
  const std::vector<script::Place>& routeOf(Entry& entry,
                                            const std::vector<script::Place>& written) const {
    if (entry.route) return *entry.route;
    std::vector<script::Place> route;
    for (const script::Place& place : written) {
      if (place.point || !place.path.ends_with("/*")) {
        route.push_back(place);
        continue;
      }
      const std::string parent = expandPath(place.path.substr(0, place.path.size() - 2));
      addWaypoints(findObject(scene(), parent, nullptr), route);
    }
    // An empty route as the only place would leave the command nowhere to go.
    if (route.empty()) throw TargetError("the route " + written.back().path + " has no places");
    return *(entry.route = std::move(route));
  }

  static void addWaypoints(const SceneObject& group, std::vector<script::Place>& route) {
    for (const SceneObject* child : group.children()) {
      if (child->children().empty()) {
        route.push_back({child->path(), std::nullopt});
      } else {
        addWaypoints(*child, route);
      }
    }
  }

  // A drive-via place is on the way only while the place after it is farther: a corner is
  // taken when the target lies round it and left out when the target is nearer than it.
  void skipPlacesBehind(Entry& entry, const std::vector<script::Place>& places) const {
    const Vec3 car = autopilot_->carPosition();
    auto ground = [&](Vec3 p) { return std::hypot(p.x - car.x, p.z - car.z); };
    while (entry.leg + 1 < places.size() &&
           ground(placeAt(places[entry.leg + 1])) < ground(placeAt(places[entry.leg]))) {
      ++entry.leg;
    }
  }

  std::string doneNote(const Entry& entry) const {
    const auto* w = std::get_if<script::WaitAnyActive>(&entry.command.action);
    if (!w) return "";
    auto it = bound_.find(w->name);
    return it == bound_.end() ? "" : ": $" + w->name + " = " + it->second;
  }

  // $NAME stands for the path wait-any-active bound to it; ".." is the parent.
  std::string expandPath(const std::string& path) const {
    if (path.empty() || path[0] != '$') {
      return path.find("..") == std::string::npos ? path : normalizedPath(path);
    }
    const size_t slash = path.find('/');
    const std::string name = path.substr(1, slash == std::string::npos ? slash : slash - 1);
    auto it = bound_.find(name);
    if (it == bound_.end()) throw TargetError("$" + name + " is not bound yet");
    return normalizedPath(it->second + (slash == std::string::npos ? "" : path.substr(slash)));
  }

  script::Target expanded(script::Target target) const {
    if (!target.object.path.empty() && target.object.path != "*") {
      target.object.path = expandPath(target.object.path);
    }
    return target;
  }

  SceneObject& objectAt(const std::string& path) const {
    return findObject(scene(), expandPath(path), nullptr);
  }

  Vec3 placeAt(const script::Place& place) const {
    return place.point ? *place.point : objectAt(place.path).position();
  }

  // The interaction buttons, found through the player's Interactor rather than by path.
  SceneObject& hudButton(script::HudButton button) const {
    SceneObject* holder = firstObjectWith(
        scene(), [](const SceneObject& o) { return o.component<Interactor>() != nullptr; });
    if (!holder) throw TargetError("no player here: no object carries an Interactor");
    const Interactor& i = *holder->component<Interactor>();
    using script::HudButton;
    struct Way {
      SceneObject* parent;
      const char* child;  // nullptr: the parent is the button
    };
    static constexpr const char* kNone = nullptr;
    const Way way = button == HudButton::Interact  ? Way{i.Icon1, kNone}
                    : button == HudButton::Up      ? Way{i.Vol, "Up"}
                    : button == HudButton::Down    ? Way{i.Vol, "Down"}
                    : button == HudButton::Take    ? Way{i.Take, "TakeButton"}
                    : button == HudButton::Throw   ? Way{i.Take, "ThrowButton"}
                    : button == HudButton::Install ? Way{i.InstallerPrnt, "InstallButton"}
                                                   : Way{i.UninstallObj, kNone};
    const std::string name = script::hudButtonName(button);
    if (!way.parent) throw TargetError("the Interactor has no " + name + " button");
    SceneObject* target = way.parent;
    if (way.child) target = scene().find(way.parent->path() + "/" + way.child);
    if (!target) throw TargetError("the " + name + " button has no child " + way.child);
    if (!target->activeInHierarchy()) {
      throw TargetError("the " + name + " button (" + target->path() +
                        ") is not showing: " + rayReport(scene(), i, button));
    }
    return *target;
  }

  // The whole line is read before any of it is printed: a value that is not there prints nothing.
  void run(const script::Note& n) {
    std::string line = now();
    for (const script::NoteWord& w : n.words) {
      line += ' ' + (w.value ? compact(readTarget(*engine_, expanded(*w.value))) : w.text);
    }
    out_ << line << '\n';
  }
  void run(const script::PressHud& p) { autopilot_->tap(hudButton(p.button)); }
  void run(const script::Tap& t) { autopilot_->tap(objectAt(t.path)); }
  // Long commands do their work in advance().
  void run(const script::LookAt&) {}
  void run(const script::WalkTo&) {}
  void run(const script::DriveTo&) {}
  void run(const script::Wait&) {}
  void run(const script::WaitUntil&) {}
  void run(const script::WaitAnyActive&) {}

  // One line per event: time, frame and type first, then what the event carries.
  void printEvent(const Event& e) {
    nlohmann::ordered_json line;
    line["t"] = std::round(e.time * 1000) / 1000;
    line["frame"] = e.frame;
    line["type"] = e.type;
    const nlohmann::json data = tidyNumbers(e.data);
    if (data.is_object()) {
      if (data.contains("object")) line["object"] = data["object"];
      for (const auto& [key, value] : data.items()) {
        if (key != "object") line[key] = value;
      }
    }
    out_ << line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
  }

  const Registry& registry_;
  const RunOptions& options_;
  std::ostream& out_;
  std::ostream& err_;
  std::optional<SceneLibrary> library_;
  std::unique_ptr<Engine> engine_;  // after the library: its loader refers to it
  std::vector<Entry> entries_;
  std::vector<Watch> watches_;
  int timedLeft_ = 0;                      // `at` commands that have not run
  std::optional<int64_t> lastTimedFrame_;  // frame in which the last of them ran
  int failures_ = 0;
  bool screenshotsSkipped_ = false;              // the headless note was given
  const script::Command* performing_ = nullptr;  // the command run() is running
  std::optional<ScriptLoad> scriptLoad_;         // the script's load not yet taken
  std::map<const Slider*, Finger> fingers_;
  std::vector<Finger> liftsAtFrameEnd_;  // lifted by `slider PATH up` once the slider followed
  std::optional<Autopilot> autopilot_;
  uint64_t autopilotScene_ = 0;  // generation of the scene the autopilot's fingers are in
  std::map<std::string, std::string> bound_;  // wait-any-active names and the paths they hold
};

}  // namespace

int runScene(const Registry& registry, const RunOptions& options, std::ostream& out,
             std::ostream& err) {
  try {
    return Run(registry, options, out, err).execute();
  } catch (const LoadError& e) {
    printProblems(e, err);
  } catch (const ScriptFailure& e) {
    err << e.what() << '\n';
  } catch (const TimeoutFailure& e) {
    err << e.what() << '\n';
    return kExitExpectFailed;
  }
  return kExitBadInput;
}

}  // namespace glowplug
