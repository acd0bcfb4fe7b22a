// Reads a script into commands: the time prefix, the plain commands (call, set, print, expect,
// the input and ads commands, load, quit) and the properties of a command the runner asks about.
// The autopilot's commands are read in script_autopilot.cpp, targets in script_target.cpp.
#include "app/runner/script.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <utility>

#include "app/runner/script_internal.h"
#include "app/runner/script_repeat.h"
#include "engine/registry.h"

namespace glowplug::script {
namespace detail {

// Reads one line in the fixed order time prefix, command, end of line, moving pos_ through the
// tokens as it goes. Problems leave as a LineError without a line number; parseScript catches it
// and adds the number. `every 2 print T` gives repeats = true and time = 2, `at 2 print T` only
// time = 2, and `print T` gives sequenced = true.
Command LineParser::parse(int line) {
  Command c;
  c.line = line;
  if (pos_ >= tokens_.size()) throw LineError("expected a command");
  const Token& start = tokens_[pos_];
  if (start.text != "at" && start.text != "every") {
    c.sequenced = true;
  } else {
    // Only a time word is consumed here. On a line without one the first token is the command
    // itself, and action() must still find it at pos_.
    ++pos_;
  }
  if (c.sequenced) {
    // A line without a time runs after the one before it.
  } else if (start.text == "at") {
    c.time = number(take("a time after 'at'"), "time");
    if (c.time < 0 || c.time > kMaxTime) throw LineError("time out of range (0 to 1e6 s)");
  } else if (start.text == "every") {
    c.repeats = true;
    c.time = number(take("a period after 'every'"), "period");
    // Zero is refused here though `at 0` is fine: a period of zero would never move on to a later
    // time.
    if (c.time <= 0 || c.time > kMaxTime)
      throw LineError("period out of range (above 0, to 1e6 s)");
  }
  c.action = action();
  // Whether a command may repeat depends on its kind, so this check has to wait until action() has
  // returned. `every 5 wait 1` ends here.
  if (c.repeats && isLong(c)) throw LineError(verb_ + " cannot repeat: use 'at T' or no time");
  // Each command takes just the words it knows, so leftovers are caught once, here: `quit now`
  // fails with "unexpected 'now' at the end".
  if (pos_ < tokens_.size()) throw LineError("unexpected '" + tokens_[pos_].raw + "' at the end");
  return c;
}

// Hands out the next token and steps past it. While verb_ is still empty, as in the time prefix,
// the message reads "expected ..."; once action() has set it, the message names the command, as in
// "load needs a scene name".
const Token& LineParser::take(const char* what) {
  if (pos_ >= tokens_.size()) {
    throw LineError(verb_.empty() ? std::string("expected ") + what : verb_ + " needs " + what);
  }
  return tokens_[pos_++];
}

// A quoted number is refused, so "5" in quotes stays a string. `what` names the value in the
// message, which shows the token as it was written.
double LineParser::number(const Token& t, const char* what) {
  auto v = toNumber(t.text);
  if (!v || t.quoted) throw LineError(std::string("bad ") + what + " '" + t.raw + "'");
  return *v;
}

// For values kept as float. The range is checked on the double first, because converting a double
// beyond the float range is undefined behaviour: 1e39 is refused instead of converted.
float LineParser::floatNumber(const Token& t, const char* what) {
  const double v = number(t, what);
  if (std::abs(v) > std::numeric_limits<float>::max()) {
    throw LineError(std::string(what) + " out of range: " + t.raw);
  }
  return static_cast<float>(v);
}

// Parses the raw token and not its text, since JSON needs the quotes to tell the string "true"
// from the boolean true. The last argument turns exceptions off, so bad input comes back as a
// discarded value and gets a script error of its own.
nlohmann::json LineParser::jsonValue(const Token& t) {
  auto j = nlohmann::json::parse(t.raw, nullptr, false);
  if (j.is_discarded()) {
    throw LineError("'" + t.raw + "' is not a JSON value (strings go in double quotes)");
  }
  return j;
}

// The words left, but the last, joined: names of axes and keys may hold blanks.
std::string LineParser::nameBeforeLast(const char* what) {
  // Two words are the least that can work, one for the name and one for the value the caller takes
  // next. `key left shift down` yields "left shift" and leaves "down" at pos_.
  if (remaining() < 2) throw LineError(verb_ + " needs " + what);
  std::string name;
  while (remaining() > 1) name += (name.empty() ? "" : " ") + tokens_[pos_++].text;
  // A quoted empty string counts as a word, so the count above can pass and the name still be
  // empty.
  if (name.empty()) throw LineError(verb_ + " needs " + what);
  return name;
}

std::string LineParser::path() {
  std::string p = take("an object PATH").text;
  checkPlainPath(p);
  return p;
}

// Chooses the reader by the first word after the time. verb_ is set before anything else is read,
// so that errors from take() name the command. Each reader leaves pos_ behind its last argument,
// which parse() relies on for its end-of-line check.
Action LineParser::action() {
  verb_ = take("a command after the time").text;
  if (verb_ == "call") return call();
  if (verb_ == "set") return set();
  if (verb_ == "print") return Print{checkedTarget()};
  if (verb_ == "expect") return expect();
  if (verb_ == "press") return PressButton{namedPath()};
  if (verb_ == "slider") return slider();
  if (verb_ == "axis") return axis();
  if (verb_ == "key") return key();
  if (verb_ == "touch") return touch();
  if (verb_ == "mouse") return MoveMouse{vec2()};
  if (verb_ == "tilt") return tilt();
  if (verb_ == "random") return random();
  if (verb_ == "ads") return ads();
  if (verb_ == "load") return load();
  if (verb_ == "quit") return Quit{};
  if (verb_ == "screenshot") return screenshot();
  if (verb_ == "look-at") return lookAt();
  if (verb_ == "walk-to" || verb_ == "walk-via") return walk(verb_ == "walk-via");
  if (verb_ == "drive-to" || verb_ == "drive-via") return drive(verb_ == "drive-via");
  // The HUD commands have no words of their own here: the verb is compared with hudButtonName for
  // each button, so `throw` becomes PressHud with the button of that name.
  for (HudButton b : kHudButtons) {
    if (verb_ == hudButtonName(b)) return PressHud{b};
  }
  if (verb_ == "tap") return Tap{namedPath()};
  if (verb_ == "note") return note();
  if (verb_ == "wait") return wait();
  if (verb_ == "wait-until") return waitUntil();
  if (verb_ == "wait-any-active") return waitAnyActive();
  throw LineError("unknown command '" + verb_ + "'");
}

Target LineParser::target() {
  return parseTargetOrThrow(take("a target").text, registry_);
}

// The name becomes a file name in the screenshot folder, so it may not name a path.
Action LineParser::screenshot() {
  const Token& name = take("a NAME for the picture");
  constexpr size_t kMaxName = 64;
  const bool plain = !name.text.empty() && name.text.size() <= kMaxName &&
                     std::all_of(name.text.begin(), name.text.end(), [](char c) {
                       // The cast matters: isalnum is undefined for negative values, which the
                       // bytes of non-ASCII text can be where char is signed. Dots and slashes
                       // fail the test, so neither `..` nor `a/b` gets through.
                       return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
                     });
  if (!plain) {
    throw LineError("screenshot NAME takes 1 to 64 letters, digits, '-' or '_', not '" + name.raw +
                    "'");
  }
  return Screenshot{name.text};
}

// Splits at the first '#': `Car/Door#Hinge open` gives path "Car/Door", type "Hinge" and operation
// "open". A '#' at either end would leave the path or the type empty and is refused.
Action LineParser::call() {
  const std::string text = take("PATH#Type").text;
  const size_t hash = text.find('#');
  if (hash == std::string::npos || hash == 0 || hash + 1 == text.size()) {
    throw LineError("call takes PATH#Type and an operation, not '" + text + "'");
  }
  CallOp c{{text.substr(0, hash), text.substr(hash + 1)}, take("an operation").text};
  const TypeInfo* info = checkedType(registry_, c.target.type);
  // Without type information the operation name is accepted unchecked; with it, a misspelt
  // operation is an error at parse time and not in the middle of a run.
  if (info && !info->op(c.op)) throw LineError(c.target.type + " has no operation '" + c.op + "'");
  return c;
}

namespace {

// The numbers of a value as scene data takes them: finite and within the float range, since
// float fields would hold anything larger as infinity. Nesting is bounded by the lexer.
void checkNumbers(const nlohmann::json& value) {
  // Only floating-point values need the test: a 64-bit integer is at most about 1.8e19, far inside
  // the float range of about 3.4e38. Lists and objects are walked recursively, so a bad number
  // deep inside a value is found too.
  if (value.is_number_float()) {
    const double v = value.get<double>();
    if (!std::isfinite(v) || std::abs(v) > std::numeric_limits<float>::max()) {
      throw LineError("number out of range: " + value.dump());
    }
  } else if (value.is_structured()) {
    for (const auto& element : value) checkNumbers(element);
  }
}

}  // namespace

// The kind of target decides which values are allowed, so the target is read and judged before the
// value. A wrong target is therefore reported even when the value is missing as well.
Action LineParser::set() {
  SetField s{target(), {}};
  if (s.target.kind == Target::Kind::Active) {
    // An object switched on or off as scene data's "active" would start it (a shift that begins
    // with the taxi's lamp already fitted).
    s.value = jsonValue(take("a value"));
    if (!s.value.is_boolean()) throw LineError("set PATH.active takes true or false");
    return s;
  }
  if (s.target.kind != Target::Kind::Field) {
    throw LineError("set takes PATH#Type.field or PATH.active");
  }
  if (const TypeInfo* info = checkedType(registry_, s.target.object.type)) {
    // The field lookup is used without a null check, so it relies on target() having turned down a
    // field the type does not have.
    if (!info->field(s.target.field)->isPublic) {
      throw LineError(s.target.object.type + "." + s.target.field +
                      " is private: scripts may set public fields only");
    }
  }
  s.value = jsonValue(take("a value"));
  checkNumbers(s.value);
  return s;
}

Action LineParser::expect() {
  Expect e;
  e.target = checkedTarget();
  comparison(e);
  return e;
}

bool LineParser::isCompare(const std::string& word) {
  for (const auto& entry : kCompares) {
    if (entry.first == word) return true;
  }
  return false;
}

// Fills in the operator, value and tolerance of an Expect whose target is already set. == and !=
// take any JSON value, the ordering operators one number, and ~= a number or a list of numbers
// followed by a tolerance: in `~= 1.5 0.1` the value is 1.5 and the tolerance 0.1.
void LineParser::comparison(Expect& e) {
  const std::string op = take("a comparison (== != < <= > >= ~=)").text;
  bool known = false;
  for (const auto& [name, value] : kCompares) {
    if (name == op) e.op = value, known = true;
  }
  if (!known) throw LineError("unknown comparison '" + op + "' (== != < <= > >= ~=)");
  e.value = jsonValue(take("a value"));
  if (e.op == Compare::Near) {
    if (!e.value.is_number() && !isNumberList(e.value)) {
      throw LineError("~= compares numbers or lists of numbers");
    }
    e.tolerance = number(take("a tolerance after the value"), "tolerance");
    if (e.tolerance < 0) throw LineError("tolerance must not be negative");
  } else if (e.op != Compare::Equal && e.op != Compare::NotEqual && !e.value.is_number()) {
    throw LineError(op + " compares numbers");
  }
}

Action LineParser::slider() {
  std::string p = path();
  const Token& t = take("a value or 'up'");
  // Only the bare word releases the slider. A quoted "up" goes on to floatNumber, which refuses
  // quoted tokens.
  if (t.text == "up" && !t.quoted) return ReleaseSlider{p};
  return DragSlider{p, floatNumber(t, "slider value")};
}

Action LineParser::axis() {
  SetAxis a;
  a.name = nameBeforeLast("an axis name and a value");
  a.value = floatNumber(take("a value"), "axis value");
  return a;
}

Action LineParser::key() {
  SetKey k;
  k.name = nameBeforeLast("a key name and down or up");
  const std::string state = take("down or up").text;
  // Checked before the comparison below, which would otherwise read any other word as up.
  if (state != "down" && state != "up")
    throw LineError("key takes down or up, not '" + state + "'");
  k.down = state == "down";
  return k;
}

Action LineParser::touch() {
  Touch t;
  const std::string phase = take("down, move or up").text;
  if (phase == "down") {
    t.phase = TouchPhase::Down;
  } else if (phase == "move") {
    t.phase = TouchPhase::Move;
  } else if (phase == "up") {
    t.phase = TouchPhase::Up;
  } else {
    throw LineError("touch takes down, move or up, not '" + phase + "'");
  }
  const Token& id = take("a pointer id");
  const auto [end, ec] =
      std::from_chars(id.text.data(), id.text.data() + id.text.size(), t.pointerId);
  // from_chars stops at the first character it cannot use and still reports success, so the end
  // pointer must be checked as well: `3x` would otherwise pass as 3. The limit keeps scripts clear
  // of the ids the runner uses for its own fingers.
  if (ec != std::errc() || end != id.text.data() + id.text.size() || id.quoted ||
      t.pointerId < -1 || t.pointerId > kMaxScriptFinger) {
    throw LineError("bad pointer id '" + id.raw + "' (a whole number from 0 to " +
                    std::to_string(kMaxScriptFinger) +
                    "; -1 is the mouse, and the runner's own fingers use the ids above)");
  }
  t.position = vec2();
  if (remaining() > 0) {
    // The optional path is looked for in every phase, so that a path after move or up gets this
    // message and not the general one about unexpected words.
    if (t.phase != TouchPhase::Down) throw LineError("only touch down takes an object PATH");
    t.path = path();
  }
  return t;
}

Vec2 LineParser::vec2() {
  // X is read in a statement of its own because each take() moves pos_ on; the order of the calls
  // decides which word becomes which coordinate.
  const float x = floatNumber(take("X and Y"), "X");
  return {x, floatNumber(take("X and Y"), "Y")};
}

Action LineParser::tilt() {
  Tilt t;
  t.acceleration.x = floatNumber(take("X, Y and Z"), "X");
  t.acceleration.y = floatNumber(take("X, Y and Z"), "Y");
  t.acceleration.z = floatNumber(take("X, Y and Z"), "Z");
  return t;
}

Action LineParser::random() {
  QueueRandom r;
  // The first value is taken outside the loop so that a bare `random` is an error. The loop then
  // uses up the rest of the line, and the values keep the order in which they were written.
  r.values.push_back(number(take("at least one value"), "value"));
  while (remaining() > 0) r.values.push_back(number(take("a value"), "value"));
  return r;
}

// The setting's name decides the type stored in a.value: seconds for the delays, a boolean for the
// fail switches, text for the result. Code that reads the value has to choose the type by the same
// key. Names and result words are case-sensitive.
Action LineParser::ads() {
  AdsSetting a;
  a.key = take("a setting and a value").text;
  const Token& v = take("a value");
  if (a.key == "initDelay" || a.key == "loadDelay" || a.key == "showDuration") {
    const double seconds = number(v, "delay");
    if (seconds < 0) throw LineError(a.key + " must not be negative");
    a.value = seconds;
  } else if (a.key == "failInit" || a.key == "failLoad" || a.key == "failShow") {
    if (v.quoted || (v.text != "true" && v.text != "false")) {
      throw LineError(a.key + " takes true or false");
    }
    a.value = v.text == "true";
  } else if (a.key == "result") {
    if (v.text != "COMPLETED" && v.text != "SKIPPED" && v.text != "UNKNOWN") {
      throw LineError("result takes COMPLETED, SKIPPED or UNKNOWN");
    }
    a.value = v.text;
  } else {
    throw LineError("unknown ads setting '" + a.key +
                    "' (initDelay, loadDelay, showDuration, failInit, failLoad, failShow, "
                    "result)");
  }
  return a;
}

Action LineParser::load() {
  LoadScene l{take("a scene name").text};
  // take() only makes sure that a word is there, and a quoted empty string is one.
  if (l.scene.empty()) throw LineError("empty scene name");
  return l;
}

}  // namespace detail

using detail::isValidUtf8;
using detail::LineError;
using detail::LineParser;
using detail::SourceLine;
using detail::Token;
using detail::tokenize;
using detail::unrollRepeats;

// Names the commands that report on the game: print, expect and screenshot. A new command of this
// sort must be added here, or it counts as one that acts.
bool isObserver(const Command& command) {
  return std::holds_alternative<Print>(command.action) ||
         std::holds_alternative<Expect>(command.action) ||
         std::holds_alternative<Screenshot>(command.action);
}

// Parses the whole text and collects errors instead of stopping at the first, so one pass reports
// every bad line. A failed line adds no command, so with errors present the command list may have
// gaps and callers should look at script.errors first.
Script parseScript(std::string_view text, const Registry* registry) {
  // Editors may start a UTF-8 file with a byte-order mark; it is no part of the first line.
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  // Has to come before the text is split: left in place, the mark would stick to the first word,
  // and `print` on the first line would be an unknown command. Only the view moves; the caller's
  // text is untouched.
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  Script script;
  std::set<std::string> names;  // bound by wait-any-active so far
  for (const SourceLine& line : unrollRepeats(text, script.errors)) {
    try {
      if (!isValidUtf8(line.text)) throw LineError("line is not valid UTF-8 text");
      std::vector<Token> tokens = tokenize(line.text);
      // A line without tokens is skipped here because parse() would report it as "expected a
      // command".
      if (tokens.empty()) continue;
      // Each line gets a new parser, so position and verb start afresh, while `names` is shared by
      // the whole script and lets a line use names bound on earlier ones.
      script.commands.push_back(LineParser(std::move(tokens), registry, names).parse(line.number));
    } catch (const LineError& e) {
      script.errors.push_back({line.number, e.what()});
    }
  }
  // In line order, whichever stage found them; a repeated line's problem once, not every round.
  std::stable_sort(script.errors.begin(), script.errors.end(),
                   [](const ParseError& a, const ParseError& b) { return a.line < b.line; });
  // unique removes only equal neighbours, so it depends on the sort above having brought the
  // errors of one line together.
  script.errors.erase(std::unique(script.errors.begin(), script.errors.end()), script.errors.end());
  return script;
}

// parse() refuses `every` for these commands. A new command that must not repeat has to be listed
// here, or parse() will accept it with a period.
bool isLong(const Command& command) {
  return std::holds_alternative<LookAt>(command.action) ||
         std::holds_alternative<WalkTo>(command.action) ||
         std::holds_alternative<DriveTo>(command.action) ||
         std::holds_alternative<Wait>(command.action) ||
         std::holds_alternative<WaitUntil>(command.action) ||
         std::holds_alternative<WaitAnyActive>(command.action);
}

// The two waits on a condition carry a timeout of their own, while looking, walking and driving
// use fixed ones. Everything else, a plain `wait` included, gets kMaxTime.
double timeoutOf(const Command& command) {
  if (const auto* w = std::get_if<WaitUntil>(&command.action)) return w->timeout;
  if (const auto* w = std::get_if<WaitAnyActive>(&command.action)) return w->timeout;
  if (std::holds_alternative<LookAt>(command.action)) return kLookTimeout;
  if (std::holds_alternative<WalkTo>(command.action)) return kWalkTimeout;
  if (std::holds_alternative<DriveTo>(command.action)) return kDriveTimeout;
  return kMaxTime;
}

// The enum value is the index, so the names must stay in the order of HudButton, and a new button
// needs a name here or the lookup runs past the array. These names are also the script's command
// words, since action() compares against them.
std::string hudButtonName(HudButton button) {
  static constexpr std::array<const char*, 7> kNames = {"interact", "up",      "down",     "take",
                                                        "throw",    "install", "uninstall"};
  return kNames[static_cast<size_t>(button)];
}

}  // namespace glowplug::script
