#include "app/runner/script.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <set>
#include <stdexcept>
#include <utility>

#include "engine/registry.h"

namespace glowplug::script {
namespace {

// A problem with one line; caught per line so the parser reports every bad line at once.
class LineError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Token {
  std::string text;  // decoded: a quoted word without its quotes
  std::string raw;   // as written, for JSON values
  bool quoted = false;
};

// Deeper values are refused: nobody writes them, and they would only exercise recursion.
constexpr int kMaxNesting = 64;

bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// Rejects bytes that are not UTF-8, so every name and string can be printed back as JSON.
bool isValidUtf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    size_t extra = 0;
    if ((c & 0xe0) == 0xc0) {
      extra = 1;
    } else if ((c & 0xf0) == 0xe0) {
      extra = 2;
    } else if ((c & 0xf8) == 0xf0) {
      extra = 3;
    } else {
      return false;
    }
    if (i + extra >= s.size()) return false;
    uint32_t cp = c & (0x7fu >> (extra + 1));
    for (size_t k = 1; k <= extra; ++k) {
      const auto d = static_cast<unsigned char>(s[i + k]);
      if ((d & 0xc0) != 0x80) return false;
      cp = (cp << 6) | (d & 0x3fu);
    }
    static constexpr std::array<uint32_t, 4> kMinimum = {0, 0x80, 0x800, 0x10000};
    if (cp < kMinimum[extra] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return false;
    i += extra + 1;
  }
  return true;
}

// Index just past the closing quote of the string starting at `i`, or npos.
size_t endOfString(std::string_view line, size_t i) {
  for (size_t j = i + 1; j < line.size(); ++j) {
    if (line[j] == '\\') {
      ++j;
    } else if (line[j] == '"') {
      return j + 1;
    }
  }
  return std::string_view::npos;
}

// Index just past the bracket that closes the one at `i`; strings inside may hold brackets.
size_t endOfGroup(std::string_view line, size_t i) {
  int depth = 0;
  for (size_t j = i; j < line.size(); ++j) {
    const char c = line[j];
    if (c == '"') {
      j = endOfString(line, j);
      if (j == std::string_view::npos) throw LineError("unterminated string in a value");
      --j;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxNesting) throw LineError("value nested too deeply");
    } else if (c == ']' || c == '}') {
      if (--depth == 0) return j + 1;
    }
  }
  throw LineError(std::string("unclosed '") + line[i] + "' in a value");
}

Token quotedToken(std::string_view raw) {
  const auto j = nlohmann::json::parse(raw, nullptr, false);
  if (!j.is_string()) throw LineError("bad quoted word " + std::string(raw));
  return {j.get<std::string>(), std::string(raw), true};
}

// Words are separated by blanks; "double quotes" (JSON escapes) keep blanks inside a word, a
// [list] or {object} is one word, and a '#' starting a word starts a comment.
std::vector<Token> tokenize(std::string_view line) {
  std::vector<Token> tokens;
  size_t i = 0;
  while (true) {
    while (i < line.size() && isSpace(line[i])) ++i;
    if (i == line.size() || line[i] == '#') break;
    const size_t start = i;
    if (line[i] == '"') {
      i = endOfString(line, i);
      if (i == std::string_view::npos) throw LineError("unterminated string");
      tokens.push_back(quotedToken(line.substr(start, i - start)));
      continue;
    }
    if (line[i] == '[' || line[i] == '{') {
      i = endOfGroup(line, i);
    } else {
      while (i < line.size() && !isSpace(line[i])) ++i;
    }
    std::string word(line.substr(start, i - start));
    tokens.push_back({word, word, false});
  }
  return tokens;
}

std::optional<double> toNumber(std::string_view s) {
  double v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::string numberText(double v) {
  std::array<char, 64> buf{};
  auto result = std::to_chars(buf.data(), buf.data() + buf.size(), v);
  return std::string(buf.data(), result.ptr);
}

std::string numberText(float v) {
  std::array<char, 64> buf{};
  auto result = std::to_chars(buf.data(), buf.data() + buf.size(), v);
  return std::string(buf.data(), result.ptr);
}

// A word as the tokenizer reads it back: quoted when it would otherwise split or change.
std::string word(const std::string& s) {
  bool plain = !s.empty() && s[0] != '"' && s[0] != '#' && s[0] != '[' && s[0] != '{';
  for (char c : s) plain = plain && !isSpace(c) && c != '\n';
  return plain ? s : nlohmann::json(s).dump();
}

struct NamedKind {
  std::string_view name;
  Target::Kind kind;
};
constexpr std::array<NamedKind, 6> kEngineTargets = {{{"scene", Target::Kind::Scene},
                                                      {"fps", Target::Kind::Fps},
                                                      {"quality", Target::Kind::Quality},
                                                      {"time", Target::Kind::Time},
                                                      {"log", Target::Kind::Log},
                                                      {"render", Target::Kind::Render}}};
constexpr std::array<NamedKind, 8> kObjectProperties = {
    {{"active", Target::Kind::Active},
     {"activeInHierarchy", Target::Kind::ActiveInHierarchy},
     {"position", Target::Kind::Position},
     {"localPosition", Target::Kind::LocalPosition},
     {"rotation", Target::Kind::Rotation},
     {"localRotation", Target::Kind::LocalRotation},
     {"tag", Target::Kind::Tag},
     {"layer", Target::Kind::Layer}}};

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

constexpr std::array<std::pair<std::string_view, Compare>, 7> kCompares = {{
    {"==", Compare::Equal},
    {"!=", Compare::NotEqual},
    {"<", Compare::Less},
    {"<=", Compare::LessEqual},
    {">", Compare::Greater},
    {">=", Compare::GreaterEqual},
    {"~=", Compare::Near},
}};

constexpr std::array<HudButton, 7> kHudButtons = {
    HudButton::Interact, HudButton::Up,      HudButton::Down,     HudButton::Take,
    HudButton::Throw,    HudButton::Install, HudButton::Uninstall};

const TypeInfo* checkedType(const Registry* registry, const std::string& type) {
  if (!registry) return nullptr;
  const TypeInfo* info = registry->find(type);
  if (!info) throw LineError("unknown component type '" + type + "'");
  return info;
}

void checkPlainPath(const std::string& path) {
  if (path.empty()) throw LineError("empty object path");
  if (path.find('#') != std::string::npos) {
    throw LineError("'" + path + "' is not an object path: this command takes PATH alone");
  }
}

Target parseTargetOrThrow(const std::string& text, const Registry* registry) {
  Target t;
  if (auto kind = kindNamed(kEngineTargets, text)) {
    t.kind = *kind;
    return t;
  }
  if (const size_t hash = text.find('#'); hash != std::string::npos) {
    const std::string rest = text.substr(hash + 1);
    const size_t dot = rest.find('.');
    if (hash == 0) throw LineError("missing object path before '#' in '" + text + "'");
    if (dot == std::string::npos || dot == 0 || dot + 1 == rest.size()) {
      throw LineError("expected PATH#Type.field, got '" + text + "'");
    }
    t.object = {text.substr(0, hash), rest.substr(0, dot)};
    t.field = rest.substr(dot + 1);
    const TypeInfo* info = checkedType(registry, t.object.type);
    if (info && !info->field(t.field)) {
      throw LineError(t.object.type + " has no field '" + t.field + "'");
    }
    return t;
  }
  const size_t dot = text.rfind('.');
  if (dot == std::string::npos) {
    throw LineError("unknown target '" + text +
                    "' (expected PATH#Type.field, PATH.property, scene, fps, quality, time, log "
                    "or render)");
  }
  const std::string property = text.substr(dot + 1);
  auto kind = kindNamed(kObjectProperties, property);
  if (!kind) {
    throw LineError("unknown object property '" + property +
                    "' (active, activeInHierarchy, position, localPosition, rotation, "
                    "localRotation, tag, layer; a component field is PATH#Type.field)");
  }
  t.kind = *kind;
  t.object.path = text.substr(0, dot);
  if (t.object.path.empty()) throw LineError("missing object path before '." + property + "'");
  if (t.object.path == "*") throw LineError("'*' needs a component type: write *#Type.field");
  return t;
}

bool isNumberList(const nlohmann::json& j) {
  if (!j.is_array() || j.empty()) return false;
  for (const auto& e : j) {
    if (!e.is_number()) return false;
  }
  return true;
}

// Reads the words of one command after its `at T` / `every DT` prefix.
class LineParser {
 public:
  LineParser(std::vector<Token> tokens, const Registry* registry, std::set<std::string>& names)
      : tokens_(std::move(tokens)), registry_(registry), names_(names) {}

  Command parse(int line) {
    Command c;
    c.line = line;
    if (pos_ >= tokens_.size()) throw LineError("expected a command");
    const Token& start = tokens_[pos_];
    if (start.text != "at" && start.text != "every") {
      c.sequenced = true;
    } else {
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
      if (c.time <= 0 || c.time > kMaxTime)
        throw LineError("period out of range (above 0, to 1e6 s)");
    }
    c.action = action();
    if (c.repeats && isLong(c)) throw LineError(verb_ + " cannot repeat: use 'at T' or no time");
    if (pos_ < tokens_.size()) throw LineError("unexpected '" + tokens_[pos_].raw + "' at the end");
    return c;
  }

 private:
  const Token& take(const char* what) {
    if (pos_ >= tokens_.size()) {
      throw LineError(verb_.empty() ? std::string("expected ") + what : verb_ + " needs " + what);
    }
    return tokens_[pos_++];
  }
  size_t remaining() const { return tokens_.size() - pos_; }

  static double number(const Token& t, const char* what) {
    auto v = toNumber(t.text);
    if (!v || t.quoted) throw LineError(std::string("bad ") + what + " '" + t.raw + "'");
    return *v;
  }
  static float floatNumber(const Token& t, const char* what) {
    const double v = number(t, what);
    if (std::abs(v) > std::numeric_limits<float>::max()) {
      throw LineError(std::string(what) + " out of range: " + t.raw);
    }
    return static_cast<float>(v);
  }
  static nlohmann::json jsonValue(const Token& t) {
    auto j = nlohmann::json::parse(t.raw, nullptr, false);
    if (j.is_discarded()) {
      throw LineError("'" + t.raw + "' is not a JSON value (strings go in double quotes)");
    }
    return j;
  }
  // The words left, but the last, joined: names of axes and keys may hold blanks.
  std::string nameBeforeLast(const char* what) {
    if (remaining() < 2) throw LineError(verb_ + " needs " + what);
    std::string name;
    while (remaining() > 1) name += (name.empty() ? "" : " ") + tokens_[pos_++].text;
    if (name.empty()) throw LineError(verb_ + " needs " + what);
    return name;
  }
  std::string path() {
    std::string p = take("an object PATH").text;
    checkPlainPath(p);
    return p;
  }

  Action action() {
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
    if (verb_ == "look-at") return lookAt();
    if (verb_ == "walk-to" || verb_ == "walk-via") return walk(verb_ == "walk-via");
    if (verb_ == "drive-to" || verb_ == "drive-via") return drive(verb_ == "drive-via");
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

  Target target() { return parseTargetOrThrow(take("a target").text, registry_); }

  Action call() {
    const std::string text = take("PATH#Type").text;
    const size_t hash = text.find('#');
    if (hash == std::string::npos || hash == 0 || hash + 1 == text.size()) {
      throw LineError("call takes PATH#Type and an operation, not '" + text + "'");
    }
    CallOp c{{text.substr(0, hash), text.substr(hash + 1)}, take("an operation").text};
    const TypeInfo* info = checkedType(registry_, c.target.type);
    if (info && !info->op(c.op))
      throw LineError(c.target.type + " has no operation '" + c.op + "'");
    return c;
  }

  Action set() {
    SetField s{target(), {}};
    if (s.target.kind != Target::Kind::Field) throw LineError("set takes PATH#Type.field");
    if (const TypeInfo* info = checkedType(registry_, s.target.object.type)) {
      if (!info->field(s.target.field)->isPublic) {
        throw LineError(s.target.object.type + "." + s.target.field +
                        " is private: scripts may set public fields only");
      }
    }
    s.value = jsonValue(take("a value"));
    return s;
  }

  Action expect() {
    Expect e;
    e.target = checkedTarget();
    comparison(e);
    return e;
  }

  static bool isCompare(const std::string& word) {
    for (const auto& entry : kCompares) {
      if (entry.first == word) return true;
    }
    return false;
  }

  void comparison(Expect& e) {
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

  Action slider() {
    std::string p = path();
    const Token& t = take("a value or 'up'");
    if (t.text == "up" && !t.quoted) return ReleaseSlider{p};
    return DragSlider{p, floatNumber(t, "slider value")};
  }

  Action axis() {
    SetAxis a;
    a.name = nameBeforeLast("an axis name and a value");
    a.value = floatNumber(take("a value"), "axis value");
    return a;
  }

  Action key() {
    SetKey k;
    k.name = nameBeforeLast("a key name and down or up");
    const std::string state = take("down or up").text;
    if (state != "down" && state != "up")
      throw LineError("key takes down or up, not '" + state + "'");
    k.down = state == "down";
    return k;
  }

  Action touch() {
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
    if (ec != std::errc() || end != id.text.data() + id.text.size() || id.quoted) {
      throw LineError("bad pointer id '" + id.raw + "' (a whole number; -1 is the mouse)");
    }
    t.position = vec2();
    if (remaining() > 0) {
      if (t.phase != TouchPhase::Down) throw LineError("only touch down takes an object PATH");
      t.path = path();
    }
    return t;
  }

  Vec2 vec2() {
    const float x = floatNumber(take("X and Y"), "X");
    return {x, floatNumber(take("X and Y"), "Y")};
  }

  Action tilt() {
    Tilt t;
    t.acceleration.x = floatNumber(take("X, Y and Z"), "X");
    t.acceleration.y = floatNumber(take("X, Y and Z"), "Y");
    t.acceleration.z = floatNumber(take("X, Y and Z"), "Z");
    return t;
  }

  Action random() {
    QueueRandom r;
    r.values.push_back(number(take("at least one value"), "value"));
    while (remaining() > 0) r.values.push_back(number(take("a value"), "value"));
    return r;
  }

  Action ads() {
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

  Action load() {
    LoadScene l{take("a scene name").text};
    if (l.scene.empty()) throw LineError("empty scene name");
    return l;
  }

  // A path naming $NAME needs a wait-any-active binding NAME on an earlier line.
  std::string checkedNames(std::string p) const {
    if (p.empty() || p[0] != '$') return p;
    const std::string name = p.substr(1, p.find('/') - 1);
    if (name.empty()) throw LineError("'$' needs a name: $NAME");
    if (!names_.count(name)) {
      throw LineError("$" + name + " is not bound: a wait-any-active ... as " + name +
                      " line must come first");
    }
    return p;
  }
  std::string namedPath() { return checkedNames(path()); }
  Target checkedTarget() {
    Target t = target();
    checkedNames(t.object.path);
    return t;
  }
  float optionalFloat(float fallback, const char* what, bool positive) {
    if (remaining() == 0) return fallback;
    const float v = floatNumber(take(what), what);
    if (positive ? v <= 0 : v < 0) {
      throw LineError(std::string(what) +
                      (positive ? " must be above 0" : " must not be negative"));
    }
    return v;
  }
  double timeout(double fallback) {
    if (remaining() == 0) return fallback;
    const double v = number(take("a timeout"), "timeout");
    if (v <= 0 || v > kMaxTime) throw LineError("timeout out of range (above 0, to 1e6 s)");
    return v;
  }

  Place place() {
    const Token& t = take("a PATH or a point [x, y, z]");
    if (t.text.empty() || t.quoted || t.text[0] != '[') {
      checkPlainPath(t.text);
      return {checkedNames(t.text), std::nullopt};
    }
    const nlohmann::json j = jsonValue(t);
    if (!j.is_array() || j.size() != 3 || !isNumberList(j)) {
      throw LineError("a point is [x, y, z], not " + t.raw);
    }
    return {"", Vec3{j[0].get<float>(), j[1].get<float>(), j[2].get<float>()}};
  }
  std::vector<Place> places() {
    std::vector<Place> list{place()};
    while (remaining() > 0) list.push_back(place());
    return list;
  }

  Action lookAt() {
    LookAt l{namedPath()};
    l.tolerance = optionalFloat(l.tolerance, "tolerance", true);
    return l;
  }
  Action walk(bool via) {
    WalkTo w;
    w.via = via;
    if (via) {
      w.places = places();
      return w;
    }
    w.places = {place()};
    w.radius = optionalFloat(w.radius, "radius", true);
    return w;
  }
  Action drive(bool via) {
    DriveTo d;
    d.via = via;
    if (via) {
      d.places = places();
      return d;
    }
    d.places = {place()};
    d.speed = optionalFloat(d.speed, "speed", true);
    return d;
  }
  Action note() {
    Note n;
    while (remaining() > 0) n.text += (n.text.empty() ? "" : " ") + tokens_[pos_++].text;
    if (n.text.empty()) throw LineError("note needs words to print");
    return n;
  }
  Action wait() {
    Wait w{number(take("seconds"), "seconds")};
    if (w.seconds < 0 || w.seconds > kMaxTime) throw LineError("seconds out of range (0 to 1e6)");
    return w;
  }
  Action waitUntil() {
    WaitUntil w;
    w.condition.target = checkedTarget();
    const bool activity = w.condition.target.kind == Target::Kind::Active ||
                          w.condition.target.kind == Target::Kind::ActiveInHierarchy;
    if (activity && (remaining() == 0 || !isCompare(tokens_[pos_].text))) {
      w.condition.value = true;
    } else {
      comparison(w.condition);
    }
    w.timeout = timeout(kDefaultWaitTimeout);
    return w;
  }
  Action waitAnyActive() {
    WaitAnyActive w;
    while (remaining() > 0 && !(tokens_[pos_].text == "as" && !tokens_[pos_].quoted)) {
      w.paths.push_back(namedPath());
    }
    if (w.paths.empty()) throw LineError("wait-any-active needs at least one PATH");
    take("'as NAME'");
    w.name = take("a NAME after 'as'").text;
    if (w.name.empty() || w.name.find_first_of("$/.#") != std::string::npos) {
      throw LineError("bad name '" + w.name + "' (letters, digits and _)");
    }
    w.timeout = timeout(kDefaultWaitTimeout);
    names_.insert(w.name);
    return w;
  }

  std::vector<Token> tokens_;
  size_t pos_ = 0;
  const Registry* registry_;
  std::set<std::string>& names_;
  std::string verb_;
};

std::vector<std::string_view> splitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

struct ActionFormatter {
  std::string operator()(const CallOp& c) const {
    return "call " + word(c.target.path + "#" + c.target.type) + " " + word(c.op);
  }
  std::string operator()(const SetField& s) const {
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
  std::string operator()(const ReleaseSlider& s) const { return "slider " + word(s.path) + " up"; }
  std::string operator()(const SetAxis& a) const {
    return "axis " + word(a.name) + " " + numberText(a.value);
  }
  std::string operator()(const SetKey& k) const {
    return "key " + word(k.name) + (k.down ? " down" : " up");
  }
  std::string operator()(const Touch& t) const {
    static constexpr std::array<const char*, 3> kPhases = {"down", "move", "up"};
    std::string s = std::string("touch ") + kPhases[static_cast<size_t>(t.phase)] + " " +
                    std::to_string(t.pointerId) + " " + numberText(t.position.x) + " " +
                    numberText(t.position.y);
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
    if (a.value.is_string()) value = a.value.get<std::string>();
    if (a.value.is_number()) value = numberText(a.value.get<double>());
    return "ads " + word(a.key) + " " + value;
  }
  std::string operator()(const LoadScene& l) const { return "load " + word(l.scene); }
  std::string operator()(const Quit&) const { return "quit"; }
  std::string operator()(const LookAt& l) const {
    std::string s = "look-at " + word(l.path);
    if (l.tolerance != LookAt{}.tolerance) s += " " + numberText(l.tolerance);
    return s;
  }
  std::string operator()(const WalkTo& w) const {
    std::string s = (w.via ? "walk-via" : "walk-to") + placesText(w.places);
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
    size_t start = 0;
    while (start <= n.text.size()) {
      size_t end = n.text.find(' ', start);
      if (end == std::string::npos) end = n.text.size();
      if (end > start) s += " " + word(n.text.substr(start, end - start));
      start = end + 1;
    }
    return s;
  }
  std::string operator()(const Wait& w) const { return "wait " + numberText(w.seconds); }
  std::string operator()(const WaitUntil& w) const {
    std::string s = "wait-until " + (*this)(w.condition).substr(std::string("expect ").size());
    return s + timeoutText(w.timeout);
  }
  std::string operator()(const WaitAnyActive& w) const {
    std::string s = "wait-any-active";
    for (const auto& p : w.paths) s += " " + word(p);
    return s + " as " + word(w.name) + timeoutText(w.timeout);
  }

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

bool isObserver(const Command& command) {
  return std::holds_alternative<Print>(command.action) ||
         std::holds_alternative<Expect>(command.action);
}

Script parseScript(std::string_view text, const Registry* registry) {
  Script script;
  std::set<std::string> names;  // bound by wait-any-active so far
  int lineNumber = 0;
  for (std::string_view line : splitLines(text)) {
    ++lineNumber;
    try {
      if (!isValidUtf8(line)) throw LineError("line is not valid UTF-8 text");
      std::vector<Token> tokens = tokenize(line);
      if (tokens.empty()) continue;
      script.commands.push_back(LineParser(std::move(tokens), registry, names).parse(lineNumber));
    } catch (const LineError& e) {
      script.errors.push_back({lineNumber, e.what()});
    }
  }
  return script;
}

Target parseTarget(std::string_view text, const Registry* registry, std::string& error) {
  error.clear();
  try {
    if (!isValidUtf8(text)) throw LineError("target is not valid UTF-8 text");
    return parseTargetOrThrow(std::string(text), registry);
  } catch (const LineError& e) {
    error = e.what();
    return {};
  }
}

std::string targetText(const Target& target) {
  if (target.kind == Target::Kind::Field) {
    return target.object.path + "#" + target.object.type + "." + target.field;
  }
  if (auto name = nameOfKind(kEngineTargets, target.kind); !name.empty()) return std::string(name);
  return target.object.path + "." + std::string(nameOfKind(kObjectProperties, target.kind));
}

std::string compareText(Compare op) {
  for (const auto& [name, value] : kCompares) {
    if (value == op) return std::string(name);
  }
  return "?";
}

std::string formatAction(const Action& action) {
  return std::visit(ActionFormatter{}, action);
}

std::string formatCommand(const Command& command) {
  if (command.sequenced) return formatAction(command.action);
  return std::string(command.repeats ? "every " : "at ") + numberText(command.time) + " " +
         formatAction(command.action);
}

bool isLong(const Command& command) {
  return std::holds_alternative<LookAt>(command.action) ||
         std::holds_alternative<WalkTo>(command.action) ||
         std::holds_alternative<DriveTo>(command.action) ||
         std::holds_alternative<Wait>(command.action) ||
         std::holds_alternative<WaitUntil>(command.action) ||
         std::holds_alternative<WaitAnyActive>(command.action);
}

double timeoutOf(const Command& command) {
  if (const auto* w = std::get_if<WaitUntil>(&command.action)) return w->timeout;
  if (const auto* w = std::get_if<WaitAnyActive>(&command.action)) return w->timeout;
  if (std::holds_alternative<LookAt>(command.action)) return kLookTimeout;
  if (std::holds_alternative<WalkTo>(command.action)) return kWalkTimeout;
  if (std::holds_alternative<DriveTo>(command.action)) return kDriveTimeout;
  return kMaxTime;
}

std::string hudButtonName(HudButton button) {
  static constexpr std::array<const char*, 7> kNames = {"interact", "up",      "down",     "take",
                                                        "throw",    "install", "uninstall"};
  return kNames[static_cast<size_t>(button)];
}

}  // namespace glowplug::script
