// The canonical text of commands: what formatCommand prints parses back to the same command,
// so error messages and start and done lines can show a command as a script would write it.
#include <array>
#include <charconv>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/runner/script.h"
#include "app/runner/script_internal.h"

namespace glowplug::script {
namespace {

using detail::isSpace;
using detail::kCompares;
using detail::kEngineTargets;
using detail::kObjectProperties;
using detail::nameOfKind;

std::string numberText(double v) {
  std::array<char, 64> buf{};
  auto result = std::to_chars(buf.data(), buf.data() + buf.size(), v);
  return std::string(buf.data(), result.ptr);
}

// Floats need their own overload. Widened to double, 0.6f would print as 0.6000000238418579
// instead of 0.6.
std::string numberText(float v) {
  std::array<char, 64> buf{};
  auto result = std::to_chars(buf.data(), buf.data() + buf.size(), v);
  return std::string(buf.data(), result.ptr);
}

// A word as the tokenizer reads it back: quoted when it would otherwise split or change.
std::string word(const std::string& s) {
  // These first characters mean something to the tokenizer: a string, a comment or a group. Later
  // in a word they are ordinary, so Player#Type stays bare. An empty word needs quotes to exist as
  // a token at all.
  bool plain = !s.empty() && s[0] != '"' && s[0] != '#' && s[0] != '[' && s[0] != '{';
  for (char c : s) plain = plain && !isSpace(c) && c != '\n';
  // The lexer decodes quoted words as JSON, so JSON escaping is what survives the trip. dump
  // throws on text that is not valid UTF-8.
  return plain ? s : nlohmann::json(s).dump();
}

// One overload for each alternative of Action. A type added to the variant needs one here too, or
// std::visit does not compile.
struct ActionFormatter {
  std::string operator()(const CallOp& c) const {
    // Path and type are joined before quoting because they are read back as one word: "My
    // Car#Engine" gets quotes around the whole.
    return "call " + word(c.target.path + "#" + c.target.type) + " " + word(c.op);
  }
  std::string operator()(const SetField& s) const {
    // The value is written as JSON rather than through word, which keeps the string "5" distinct
    // from the number 5.
    return "set " + word(targetText(s.target)) + " " + s.value.dump();
  }
  std::string operator()(const Print& p) const { return "print " + word(targetText(p.target)); }
  std::string operator()(const Expect& e) const {
    std::string s =
        "expect " + word(targetText(e.target)) + " " + compareText(e.op) + " " + e.value.dump();
    if (e.op == Compare::Near) s += " " + numberText(e.tolerance);
    return s;
  }
  std::string operator()(const PressButton& p) const { return "press " + word(p.path); }
  std::string operator()(const DragSlider& s) const {
    return "slider " + word(s.path) + " " + numberText(s.value);
  }
  // Shares its verb with DragSlider; the word after the path, "up" or a number, tells them apart.
  std::string operator()(const ReleaseSlider& s) const { return "slider " + word(s.path) + " up"; }
  std::string operator()(const SetAxis& a) const {
    return "axis " + word(a.name) + " " + numberText(a.value);
  }
  std::string operator()(const SetKey& k) const {
    return "key " + word(k.name) + (k.down ? " down" : " up");
  }
  std::string operator()(const Touch& t) const {
    // Indexed by the enum's value, so the order must follow TouchPhase.
    static constexpr std::array<const char*, 3> kPhases = {"down", "move", "up"};
    std::string s = std::string("touch ") + kPhases[static_cast<size_t>(t.phase)] + " " +
                    std::to_string(t.pointerId) + " " + numberText(t.position.x) + " " +
                    numberText(t.position.y);
    // An empty path is left out, since word would turn it into a pair of quotes, an extra token.
    if (!t.path.empty()) s += " " + word(t.path);
    return s;
  }
  std::string operator()(const MoveMouse& m) const {
    return "mouse " + numberText(m.position.x) + " " + numberText(m.position.y);
  }
  std::string operator()(const Tilt& t) const {
    return "tilt " + numberText(t.acceleration.x) + " " + numberText(t.acceleration.y) + " " +
           numberText(t.acceleration.z);
  }
  std::string operator()(const QueueRandom& r) const {
    std::string s = "random";
    for (double v : r.values) s += " " + numberText(v);
    return s;
  }
  std::string operator()(const AdsSetting& a) const {
    std::string value = a.value.dump();
    // Strings such as COMPLETED are written bare, without the quotes dump adds. Numbers go through
    // numberText, so 1 and 1.0 both print as 1; a bool keeps its dumped form.
    if (a.value.is_string()) value = a.value.get<std::string>();
    if (a.value.is_number()) value = numberText(a.value.get<double>());
    return "ads " + word(a.key) + " " + value;
  }
  std::string operator()(const LoadScene& l) const { return "load " + word(l.scene); }
  std::string operator()(const Quit&) const { return "quit"; }
  std::string operator()(const Screenshot& s) const { return "screenshot " + s.name; }
  std::string operator()(const LookAt& l) const {
    std::string s = "look-at " + word(l.path);
    // A default is left out because the parser fills it in again: a tolerance of 2 prints nothing,
    // 0.5 is written.
    if (l.tolerance != LookAt{}.tolerance) s += " " + numberText(l.tolerance);
    return s;
  }
  std::string operator()(const WalkTo& w) const {
    std::string s = (w.via ? "walk-via" : "walk-to") + placesText(w.places);
    // The via form never prints a radius, as the parser would take it for another place.
    if (!w.via && w.radius != WalkTo{}.radius) s += " " + numberText(w.radius);
    return s;
  }
  std::string operator()(const DriveTo& d) const {
    std::string s = (d.via ? "drive-via" : "drive-to") + placesText(d.places);
    if (!d.via && d.speed != DriveTo{}.speed) s += " " + numberText(d.speed);
    return s;
  }
  std::string operator()(const PressHud& p) const { return hudButtonName(p.button); }
  std::string operator()(const Tap& t) const { return "tap " + word(t.path); }
  std::string operator()(const Note& n) const {
    std::string s = "note";
    for (const NoteWord& w : n.words) {
      // The braces stay outside word, which would quote them and turn the target into plain text.
      // A literal word that starts with { does go through word, and its quotes keep it literal
      // when read back.
      s += " " + (w.value ? "{" + targetText(*w.value) + "}" : word(w.text));
    }
    return s;
  }
  std::string operator()(const Wait& w) const { return "wait " + numberText(w.seconds); }
  std::string operator()(const WaitUntil& w) const {
    // Borrows the text of expect and cuts its first seven characters, the verb and the space, so
    // both commands write conditions alike.
    std::string s = "wait-until " + (*this)(w.condition).substr(std::string("expect ").size());
    return s + timeoutText(w.timeout);
  }
  std::string operator()(const WaitAnyActive& w) const {
    std::string s = "wait-any-active";
    for (const auto& p : w.paths) s += " " + word(p);
    return s + " as " + word(w.name) + timeoutText(w.timeout);
  }

  // Each place brings its own leading space, so the result is appended straight to the verb. The
  // spaces inside a point are harmless, since the lexer reads a bracketed group as one token.
  static std::string placesText(const std::vector<Place>& places) {
    std::string s;
    for (const Place& p : places) {
      if (!p.point) {
        s += " " + word(p.path);
        continue;
      }
      s += " [" + numberText(p.point->x) + ", " + numberText(p.point->y) + ", " +
           numberText(p.point->z) + "]";
    }
    return s;
  }
  static std::string timeoutText(double timeout) {
    return timeout == kDefaultWaitTimeout ? "" : " " + numberText(timeout);
  }
};

}  // namespace

std::string targetText(const Target& target) {
  if (target.kind == Target::Kind::Field) {
    return target.object.path + "#" + target.object.type + "." + target.field;
  }
  // No spaces after the commas here: this word starts with p, not a bracket, so the lexer would
  // split it at a space. A full canvas gives pixels[0,0,1920,1080].mean.
  if (target.kind == Target::Kind::Pixels) {
    std::string s = "pixels[";
    for (size_t i = 0; i < target.region.size(); ++i) {
      s += (i ? "," : "") + numberText(target.region[i]);
    }
    return s + "]" + (target.field.empty() ? "" : "." + target.field);
  }
  // An empty name means the kind is not engine-wide, which leaves the object properties, written
  // PATH.property.
  if (auto name = nameOfKind(kEngineTargets, target.kind); !name.empty()) return std::string(name);
  return target.object.path + "." + std::string(nameOfKind(kObjectProperties, target.kind));
}

std::string compareText(Compare op) {
  // The table the names come from lists all seven comparisons, so the "?" is reached only by a
  // value outside the enum.
  for (const auto& [name, value] : kCompares) {
    if (value == op) return std::string(name);
  }
  return "?";
}

std::string formatAction(const Action& action) {
  return std::visit(ActionFormatter{}, action);
}

std::string formatCommand(const Command& command) {
  // A sequenced command has no time of its own, and printing one would change it into an "at"
  // command when read back.
  if (command.sequenced) return formatAction(command.action);
  return std::string(command.repeats ? "every " : "at ") + numberText(command.time) + " " +
         formatAction(command.action);
}

}  // namespace glowplug::script
