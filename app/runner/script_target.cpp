// Targets as print, expect, set and wait-until name them, and the checks on object paths and
// component types that every command shares.
#include <string>

#include "app/runner/script_internal.h"
#include "engine/registry.h"

namespace glowplug::script {
namespace detail {

// Turns the text of a target into a Target, trying the forms in a fixed order: a pixels rectangle,
// a bare engine name, PATH#Type.field, then PATH.property. The helpers throw LineError on bad
// text; parseTarget catches it and hands back a message and an empty Target instead. Types and
// fields are checked only when a registry is given: without one checkedType returns null and any
// type name passes.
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

// pixels[x,y,w,h] with an optional .mean, .spread or .luma: a rectangle of the UI canvas.
Target pixelsTarget(const std::string& text) {
  constexpr std::string_view kPrefix = "pixels[";
  const size_t close = text.find(']');
  if (close == std::string::npos) throw LineError("pixels[x,y,w,h] needs its closing ']'");
  Target t;
  t.kind = Target::Kind::Pixels;
  // For pixels[0,0,64,32].mean the ']' is at 16 and the prefix is 7 long, so this takes the 9
  // characters 0,0,64,32.
  const std::string inside = text.substr(kPrefix.size(), close - kPrefix.size());
  size_t start = 0;
  for (size_t i = 0; i < t.region.size(); ++i) {
    const size_t comma = inside.find(',', start);
    const bool last = i + 1 == t.region.size();
    // A comma must be missing at the last number and nowhere else: 1,2,3 fails at the third
    // number, 1,2,3,4,5 at the fourth.
    if ((comma == std::string::npos) != last) {
      throw LineError("pixels[x,y,w,h] takes four numbers, not '" + inside + "'");
    }
    const auto v = toNumber(inside.substr(start, last ? std::string::npos : comma - start));
    if (!v || *v < 0 || *v > kMaxCanvasPixels) {
      throw LineError("pixels[x,y,w,h] takes canvas pixels from 0 to 1e5, not '" + inside + "'");
    }
    t.region[i] = static_cast<float>(*v);
    // After the last number comma is npos and this wraps to 0, which is never read because the
    // loop ends.
    start = comma + 1;
  }
  // The range check above lets 0 through, which is right for x and y but would leave an empty
  // rectangle here.
  if (t.region[2] <= 0 || t.region[3] <= 0) {
    throw LineError("pixels[x,y,w,h] needs a width and a height above 0");
  }
  const std::string rest = text.substr(close + 1);
  if (rest.empty()) return t;
  // The field is kept without its dot; a lone '.' gives an empty field and is refused below.
  t.field = rest.substr(1);
  if (rest[0] != '.' || (t.field != "mean" && t.field != "spread" && t.field != "luma")) {
    throw LineError("after pixels[x,y,w,h] comes .mean, .spread or .luma, not '" + rest + "'");
  }
  return t;
}

Target parseTargetOrThrow(const std::string& text, const Registry* registry) {
  if (text.starts_with("pixels[")) return pixelsTarget(text);
  Target t;
  if (auto kind = kindNamed(kEngineTargets, text)) {
    t.kind = *kind;
    return t;
  }
  if (const size_t hash = text.find('#'); hash != std::string::npos) {
    const std::string rest = text.substr(hash + 1);
    // The dot is sought after the '#', so dots in the path do no harm, and the first one ends the
    // type: Car#Light.a.b has the type Light and the field a.b.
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
  // The last dot splits here, so an object name may hold dots: Wheel.1.position is the position of
  // Wheel.1.
  const size_t dot = text.rfind('.');
  if (dot == std::string::npos) {
    throw LineError("unknown target '" + text +
                    "' (expected PATH#Type.field, PATH.property, scene, fps, quality, time, log "
                    "render or pixels[x,y,w,h])");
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
  // An empty array is no number list, nor is one with a nested array in it.
  if (!j.is_array() || j.empty()) return false;
  for (const auto& e : j) {
    if (!e.is_number()) return false;
  }
  return true;
}

}  // namespace detail

Target parseTarget(std::string_view text, const Registry* registry, std::string& error) {
  // Cleared first, so an error left from an earlier call can't be taken for this one's.
  error.clear();
  try {
    // Comes before parsing because the messages quote the text.
    if (!detail::isValidUtf8(text)) throw detail::LineError("target is not valid UTF-8 text");
    return detail::parseTargetOrThrow(std::string(text), registry);
  } catch (const detail::LineError& e) {
    error = e.what();
    return {};
  }
}

}  // namespace glowplug::script
