// The runner's script language: one timed command a line ("at 1.5 press Menu/Play",
// "every 0.5 print *#Zoom.isZoom"). Parsing is a pure function from text to commands, so a bad
// script is rejected whole, with every problem and its line, before anything runs.
#pragma once

#include <array>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/math.h"

namespace glowplug {
class Registry;
}

namespace glowplug::script {

// "PATH" names an object by its path from the scene's top level; "*" names the first object in
// scene order that carries `type`.
struct ObjectRef {
  std::string path;
  std::string type;  // component type; empty where the command implies one (press, slider)
  bool operator==(const ObjectRef&) const = default;
};

// What print, expect and --watch read (and set writes, for fields).
struct Target {
  enum class Kind {
    Field,  // PATH#Type.field
    Active,
    ActiveInHierarchy,
    Position,
    LocalPosition,
    Rotation,
    LocalRotation,
    Tag,
    Layer,  // PATH.property
    Scene,
    Fps,
    Quality,
    Time,
    Log,
    Render,  // engine-wide words
    Pixels   // pixels[x,y,w,h]: the picture a front-end drew, .mean .spread or .luma
  };
  Kind kind = Kind::Field;
  ObjectRef object;   // empty for engine-wide targets
  std::string field;  // Kind::Field; for Pixels the part read (mean, spread, luma; empty: all)
  std::array<float, 4> region{};  // Kind::Pixels: x, y, width, height on the UI canvas
  bool operator==(const Target&) const = default;
};

enum class Compare { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual, Near };
enum class TouchPhase { Down, Move, Up };

struct CallOp {
  ObjectRef target;
  std::string op;
  bool operator==(const CallOp&) const = default;
};
struct SetField {
  Target target;
  nlohmann::json value;
  bool operator==(const SetField&) const = default;
};
struct Print {
  Target target;
  bool operator==(const Print&) const = default;
};
struct Expect {
  Target target;
  Compare op = Compare::Equal;
  nlohmann::json value;
  double tolerance = 0;  // Compare::Near only
  bool operator==(const Expect&) const = default;
};
struct PressButton {
  std::string path;
  bool operator==(const PressButton&) const = default;
};
struct DragSlider {
  std::string path;
  float value = 0;
  bool operator==(const DragSlider&) const = default;
};
struct ReleaseSlider {
  std::string path;
  bool operator==(const ReleaseSlider&) const = default;
};
struct SetAxis {
  std::string name;
  float value = 0;
  bool operator==(const SetAxis&) const = default;
};
struct SetKey {
  std::string name;
  bool down = false;
  bool operator==(const SetKey&) const = default;
};
struct Touch {
  TouchPhase phase = TouchPhase::Down;
  int pointerId = 0;
  Vec2 position;
  std::string path;  // down only: the object that gets it without hit-testing
  bool operator==(const Touch&) const = default;
};
struct MoveMouse {
  Vec2 position;
  bool operator==(const MoveMouse&) const = default;
};
struct Tilt {
  Vec3 acceleration;
  bool operator==(const Tilt&) const = default;
};
struct QueueRandom {
  std::vector<double> values;
  bool operator==(const QueueRandom&) const = default;
};
struct AdsSetting {
  std::string key;       // a SimulatedAds::Settings field
  nlohmann::json value;  // number, bool, or "COMPLETED" / "SKIPPED" / "UNKNOWN" for result
  bool operator==(const AdsSetting&) const = default;
};
struct LoadScene {
  std::string scene;
  bool operator==(const LoadScene&) const = default;
};
struct Quit {
  bool operator==(const Quit&) const = default;
};
// Writes the picture of the frame as NAME.png into the run's screenshot folder (a front-end's
// run only; headless runs note that they skip it).
struct Screenshot {
  std::string name;  // letters, digits, '-' and '_' only: a file name, never a path
  bool operator==(const Screenshot&) const = default;
};

// The autopilot's commands. They play through the player's own controls only: the walking
// axes, the look area, on-screen buttons, the pedal sliders and the steering axis.

// Where the autopilot heads: an object's position, or a fixed point written [x, y, z]. A path
// may start with $NAME (bound by wait-any-active) and hold ".." segments (the parent).
struct Place {
  std::string path;
  std::optional<Vec3> point;
  bool operator==(const Place&) const = default;
};
struct LookAt {
  std::string path;
  float tolerance = 2;  // degrees between the view and the direction to the object
  bool operator==(const LookAt&) const = default;
};
struct WalkTo {
  std::vector<Place> places;  // walk-to: one; walk-via: passed in order
  float radius = 0.6f;        // metres, on the ground, from the last place
  bool via = false;
  bool operator==(const WalkTo&) const = default;
};
struct DriveTo {
  std::vector<Place> places;  // drive-to: one; drive-via: passed in order
  float speed = 30;           // km/h at most
  bool via = false;
  bool operator==(const DriveTo&) const = default;
};
enum class HudButton { Interact, Up, Down, Take, Throw, Install, Uninstall };
struct PressHud {
  HudButton button = HudButton::Interact;
  bool operator==(const PressHud&) const = default;
};
struct Tap {
  std::string path;  // a touch down and up on the middle of the object's on-screen rect
  bool operator==(const Tap&) const = default;
};
// One word of a note: printed as it stands, or, written {TARGET}, the target's value then.
struct NoteWord {
  std::string text;
  std::optional<Target> value;
  bool operator==(const NoteWord&) const = default;
};
struct Note {
  std::vector<NoteWord> words;  // for a log of play: "ride 1: fare {Economy#Bank.balance}"
  bool operator==(const Note&) const = default;
};
struct Wait {
  double seconds = 0;
  bool operator==(const Wait&) const = default;
};
struct WaitUntil {
  Expect condition;
  double timeout = 0;
  bool operator==(const WaitUntil&) const = default;
};
struct WaitAnyActive {
  std::vector<std::string> paths;
  std::string name;  // without the $
  double timeout = 0;
  bool operator==(const WaitAnyActive&) const = default;
};

// How long a command may take before the run fails, in game seconds, unless it says.
inline constexpr double kDefaultWaitTimeout = 600;
inline constexpr double kLookTimeout = 10;
inline constexpr double kWalkTimeout = 120;
inline constexpr double kDriveTimeout = 600;

using Action = std::variant<CallOp, SetField, Print, Expect, PressButton, DragSlider, ReleaseSlider,
                            SetAxis, SetKey, Touch, MoveMouse, Tilt, QueueRandom, AdsSetting,
                            LoadScene, Quit, Screenshot, LookAt, WalkTo, DriveTo, PressHud, Tap,
                            Note, Wait, WaitUntil, WaitAnyActive>;

struct Command {
  int line = 0;            // 1-based line in the script
  double time = 0;         // `at` time, or the period of `every`, in game seconds
  bool repeats = false;    // an `every` command
  bool sequenced = false;  // no time: runs once the line before it (not an `every`) has finished
  Action action;
  bool operator==(const Command&) const = default;
};

// Print, expect and screenshot observe the frame after everything in it has run; the rest act
// on it.
bool isObserver(const Command& command);
// Commands that take frames to finish (walking, driving, waiting) and print a start and a done
// line; the rest finish in the frame they run.
bool isLong(const Command& command);
// The game seconds a long command may take before the run fails.
double timeoutOf(const Command& command);
// The name of a HUD button as scripts write it ("interact", "take").
std::string hudButtonName(HudButton button);

struct ParseError {
  int line = 0;
  std::string message;
  bool operator==(const ParseError&) const = default;
};

struct Script {
  std::vector<Command> commands;  // in script order
  std::vector<ParseError> errors;
  bool ok() const { return errors.empty(); }
};

// The latest `at` time the language accepts; past it a typo would make a run last for days.
inline constexpr double kMaxTime = 1e6;
// A script's own touches use pointer ids -1 (the mouse) to this; the runner's fingers (the
// autopilot's, the slider and press commands') use the ids above it, so neither can lift the
// other's.
inline constexpr int kMaxScriptFinger = 999;

// Parses a whole script. With a registry, component types, fields and operations are checked
// against it; without one only the syntax is.
Script parseScript(std::string_view text, const Registry* registry);

// Parses one target as print takes it ("Player#PlayerMovement.sit", "Car.position", "scene").
// On failure `error` holds the message and the result is meaningless.
Target parseTarget(std::string_view text, const Registry* registry, std::string& error);

// The target as a script writes it, for output lines.
std::string targetText(const Target& target);
std::string compareText(Compare op);
// The command in canonical script form; parsing it gives the same command back.
std::string formatCommand(const Command& command);
// The command without its time, as the start and done lines of a run print it.
std::string formatAction(const Action& action);

}  // namespace glowplug::script
