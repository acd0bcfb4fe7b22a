// The runner's script language: one timed command a line ("at 1.5 press Menu/Play",
// "every 0.5 print *#Zoom.isZoom"). Parsing is a pure function from text to commands, so a bad
// script is rejected whole, with every problem and its line, before anything runs.
#pragma once

#include <nlohmann/json.hpp>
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
    Render  // engine-wide words
  };
  Kind kind = Kind::Field;
  ObjectRef object;   // empty for engine-wide targets
  std::string field;  // Kind::Field only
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

using Action =
    std::variant<CallOp, SetField, Print, Expect, PressButton, DragSlider, ReleaseSlider, SetAxis,
                 SetKey, Touch, MoveMouse, Tilt, QueueRandom, AdsSetting, LoadScene, Quit>;

struct Command {
  int line = 0;          // 1-based line in the script
  double time = 0;       // `at` time, or the period of `every`, in game seconds
  bool repeats = false;  // an `every` command
  Action action;
  bool operator==(const Command&) const = default;
};

// Print and expect observe the frame after everything in it has run; the rest act on it.
bool isObserver(const Command& command);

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

}  // namespace glowplug::script
