// What the script files share and nobody else needs: the names of targets and comparisons, the
// checks on targets and paths, and the parser of one command line, whose plain commands and
// autopilot commands are read in separate files.
#pragma once

#include <array>
#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/runner/script.h"
#include "app/runner/script_lexer.h"

namespace glowplug {
struct TypeInfo;
}

namespace glowplug::script::detail {

struct NamedKind {
  std::string_view name;
  Target::Kind kind;
};
inline constexpr std::array<NamedKind, 6> kEngineTargets = {{{"scene", Target::Kind::Scene},
                                                             {"fps", Target::Kind::Fps},
                                                             {"quality", Target::Kind::Quality},
                                                             {"time", Target::Kind::Time},
                                                             {"log", Target::Kind::Log},
                                                             {"render", Target::Kind::Render}}};
inline constexpr std::array<NamedKind, 8> kObjectProperties = {
    {{"active", Target::Kind::Active},
     {"activeInHierarchy", Target::Kind::ActiveInHierarchy},
     {"position", Target::Kind::Position},
     {"localPosition", Target::Kind::LocalPosition},
     {"rotation", Target::Kind::Rotation},
     {"localRotation", Target::Kind::LocalRotation},
     {"tag", Target::Kind::Tag},
     {"layer", Target::Kind::Layer}}};

// The largest coordinate a pixels[x,y,w,h] target takes; the canvas is 1920 x 1080.
inline constexpr double kMaxCanvasPixels = 1e5;

template <size_t N>
std::optional<Target::Kind> kindNamed(const std::array<NamedKind, N>& table,
                                      std::string_view name) {
  for (const auto& e : table) {
    if (e.name == name) return e.kind;
  }
  return std::nullopt;
}

template <size_t N>
std::string_view nameOfKind(const std::array<NamedKind, N>& table, Target::Kind kind) {
  for (const auto& e : table) {
    if (e.kind == kind) return e.name;
  }
  return {};
}

inline constexpr std::array<std::pair<std::string_view, Compare>, 7> kCompares = {{
    {"==", Compare::Equal},
    {"!=", Compare::NotEqual},
    {"<", Compare::Less},
    {"<=", Compare::LessEqual},
    {">", Compare::Greater},
    {">=", Compare::GreaterEqual},
    {"~=", Compare::Near},
}};

inline constexpr std::array<HudButton, 7> kHudButtons = {
    HudButton::Interact, HudButton::Up,      HudButton::Down,     HudButton::Take,
    HudButton::Throw,    HudButton::Install, HudButton::Uninstall};

// The type's registry entry, or null without a registry; an unknown type is an error.
const TypeInfo* checkedType(const Registry* registry, const std::string& type);
// Refuses an empty path and a PATH#Type where a command takes PATH alone.
void checkPlainPath(const std::string& path);
// parseTarget, but throwing LineError.
Target parseTargetOrThrow(const std::string& text, const Registry* registry);
// A non-empty JSON array of numbers only.
bool isNumberList(const nlohmann::json& j);

// Reads the words of one command after its `at T` / `every DT` prefix.
class LineParser {
 public:
  LineParser(std::vector<Token> tokens, const Registry* registry, std::set<std::string>& names)
      : tokens_(std::move(tokens)), registry_(registry), names_(names) {}

  Command parse(int line);

 private:
  // Reading words (script.cpp).
  const Token& take(const char* what);
  size_t remaining() const { return tokens_.size() - pos_; }
  static double number(const Token& t, const char* what);
  static float floatNumber(const Token& t, const char* what);
  static nlohmann::json jsonValue(const Token& t);
  std::string nameBeforeLast(const char* what);
  std::string path();
  Target target();

  // The plain commands (script.cpp).
  Action action();
  Action call();
  Action set();
  Action expect();
  static bool isCompare(const std::string& word);
  void comparison(Expect& e);
  Action slider();
  Action axis();
  Action key();
  Action touch();
  Vec2 vec2();
  Action tilt();
  Action random();
  Action ads();
  Action load();
  Action screenshot();

  // The autopilot commands and the $NAME bindings they share (script_autopilot.cpp).
  std::string checkedNames(std::string p) const;
  std::string namedPath();
  Target checkedTarget();
  float optionalFloat(float fallback, const char* what, bool positive);
  double timeout(double fallback);
  Place place();
  std::vector<Place> places();
  Action lookAt();
  Action walk(bool via);
  Action drive(bool via);
  Action note();
  Action wait();
  Action waitUntil();
  Action waitAnyActive();

  std::vector<Token> tokens_;
  size_t pos_ = 0;
  const Registry* registry_;
  std::set<std::string>& names_;
  std::string verb_;
};

}  // namespace glowplug::script::detail
