// The autopilot's commands: looking, walking and driving to places, taps, notes and the waits,
// with the $NAME bindings that wait-any-active makes for the lines after it.
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "app/runner/script_internal.h"

namespace glowplug::script::detail {

// A path naming $NAME needs a wait-any-active binding NAME on an earlier line.
std::string LineParser::checkedNames(std::string p) const {
  // Only a leading $ marks a binding. A $ further into the path is left as it stands.
  if (p.empty() || p[0] != '$') return p;
  // For $door/Handle the slash is at 5, so four characters from index 1 give "door". Without a
  // slash, find gives npos and substr clips the count to the rest, so $door gives the same name.
  const std::string name = p.substr(1, p.find('/') - 1);
  if (name.empty()) throw LineError("'$' needs a name: $NAME");
  // The set belongs to the caller and is held by reference, which lets a name bound by one line's
  // parser be known to the parser of a later line.
  if (!names_.count(name)) {
    throw LineError("$" + name + " is not bound: a wait-any-active ... as " + name +
                    " line must come first");
  }
  return p;
}

std::string LineParser::namedPath() {
  return checkedNames(path());
}

Target LineParser::checkedTarget() {
  Target t = target();
  // Called for its throw alone; the returned path is dropped because it is the same text.
  checkedNames(t.object.path);
  return t;
}

float LineParser::optionalFloat(float fallback, const char* what, bool positive) {
  if (remaining() == 0) return fallback;
  const float v = floatNumber(take(what), what);
  if (positive ? v <= 0 : v < 0) {
    throw LineError(std::string(what) + (positive ? " must be above 0" : " must not be negative"));
  }
  return v;
}

double LineParser::timeout(double fallback) {
  if (remaining() == 0) return fallback;
  const double v = number(take("a timeout"), "timeout");
  if (v <= 0 || v > kMaxTime) throw LineError("timeout out of range (above 0, to 1e6 s)");
  return v;
}

Place LineParser::place() {
  const Token& t = take("a PATH or a point [x, y, z]");
  // Only an unquoted bracket starts a point, so an object whose name begins with [ can still be
  // named in quotes.
  if (t.text.empty() || t.quoted || t.text[0] != '[') {
    checkPlainPath(t.text);
    return {checkedNames(t.text), std::nullopt};
  }
  const nlohmann::json j = jsonValue(t);
  if (!j.is_array() || j.size() != 3 || !isNumberList(j)) {
    throw LineError("a point is [x, y, z], not " + t.raw);
  }
  // Coordinates past a float's range would turn into infinities the car could never reach.
  for (const auto& coordinate : j) {
    // The test runs on the double, before narrowing: 1e39 is finite as a double but above the
    // float limit of about 3.4e38.
    if (std::abs(coordinate.get<double>()) > std::numeric_limits<float>::max()) {
      throw LineError("a point's coordinates must fit a float, not " + t.raw);
    }
  }
  return {"", Vec3{j[0].get<float>(), j[1].get<float>(), j[2].get<float>()}};
}

std::vector<Place> LineParser::places() {
  std::vector<Place> list{place()};
  while (remaining() > 0) list.push_back(place());
  return list;
}

Action LineParser::lookAt() {
  LookAt l{namedPath()};
  l.tolerance = optionalFloat(l.tolerance, "tolerance", true);
  return l;
}

// walk-to and drive-to go to one place and may say how; walk-via and drive-via take places only.
Action LineParser::walk(bool via) {
  WalkTo w;
  w.via = via;
  // The via form takes every remaining word as a place. A trailing number would be read as a PATH,
  // which is why the radius is read for walk-to only.
  w.places = via ? places() : std::vector{place()};
  if (!via) w.radius = optionalFloat(w.radius, "radius", true);
  return w;
}

Action LineParser::drive(bool via) {
  DriveTo d;
  d.via = via;
  d.places = via ? places() : std::vector{place()};
  if (!via) d.speed = optionalFloat(d.speed, "speed", true);
  return d;
}

Action LineParser::note() {
  Note n;
  while (remaining() > 0) {
    const Token& t = tokens_[pos_++];
    // The lexer keeps a {...} group as one token, so a target with spaces in it arrives whole.
    // Quoting it, as in "{fps}", prints the braces literally, and so does a brace in the middle of
    // a word.
    if (t.quoted || t.text.size() < 2 || t.text.front() != '{' || t.text.back() != '}') {
      n.words.push_back({t.text, std::nullopt});
      continue;
    }
    Target value = parseTargetOrThrow(t.text.substr(1, t.text.size() - 2), registry_);
    checkedNames(value.object.path);
    n.words.push_back({"", std::move(value)});
  }
  if (n.words.empty()) throw LineError("note needs words to print");
  return n;
}

Action LineParser::wait() {
  Wait w{number(take("seconds"), "seconds")};
  // Zero is accepted here, unlike for a timeout.
  if (w.seconds < 0 || w.seconds > kMaxTime) throw LineError("seconds out of range (0 to 1e6)");
  return w;
}

Action LineParser::waitUntil() {
  WaitUntil w;
  w.condition.target = checkedTarget();
  const bool activity = w.condition.target.kind == Target::Kind::Active ||
                        w.condition.target.kind == Target::Kind::ActiveInHierarchy;
  // A bare activity target means "until it is true". In "wait-until Door.active 30" the next word
  // is no comparison, so the condition becomes == true, and 30 is left to be read as the timeout.
  if (activity && (remaining() == 0 || !isCompare(tokens_[pos_].text))) {
    w.condition.value = true;
  } else {
    comparison(w.condition);
  }
  w.timeout = timeout(kDefaultWaitTimeout);
  return w;
}

Action LineParser::waitAnyActive() {
  WaitAnyActive w;
  // An unquoted "as" ends the list; an object of that name has to be quoted.
  while (remaining() > 0 && !(tokens_[pos_].text == "as" && !tokens_[pos_].quoted)) {
    w.paths.push_back(namedPath());
  }
  if (w.paths.empty()) throw LineError("wait-any-active needs at least one PATH");
  take("'as NAME'");
  w.name = take("a NAME after 'as'").text;
  // checkedNames cuts a name at the first slash, so a name holding one could never be found again.
  if (w.name.empty() || w.name.find_first_of("$/.#") != std::string::npos) {
    throw LineError("bad name '" + w.name + "' (letters, digits and _)");
  }
  w.timeout = timeout(kDefaultWaitTimeout);
  // Bound last, so the line's own paths cannot use the name it defines, and a line that throws
  // before this binds nothing.
  names_.insert(w.name);
  return w;
}

}  // namespace glowplug::script::detail
