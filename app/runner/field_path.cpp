/*
 * Turns a parsed script target into a live value, or writes one into the running scene. Reads
 * split by the target's kind into engine-wide values, display pixels, properties of an object, and
 * component fields found through the registry; the results all pass through tidyNumbers. Writes
 * reach only an object's active flag and public fields. Nothing found is kept between calls, so
 * each call looks its target up afresh, and the helpers that turn a name into a reference throw
 * TargetError when it is not there.
 */
#include "app/runner/field_path.h"

#include <array>
#include <charconv>
#include <cmath>

#include "engine/component.h"
#include "engine/display.h"
#include "engine/engine.h"
#include "engine/registry.h"
#include "engine/scene.h"

namespace glowplug {
namespace {

std::string quoted(const std::string& s) {
  return "\"" + s + "\"";
}

Scene& runningScene(Engine& engine) {
  Scene* scene = engine.scene();
  if (!scene) throw TargetError("no scene is running");
  return *scene;
}

const TypeInfo& typeNamed(const Engine& engine, const std::string& name) {
  const TypeInfo* type = engine.registry().find(name);
  if (!type) throw TargetError("unknown component type " + quoted(name));
  return *type;
}

const FieldInfo& fieldOf(const TypeInfo& type, const std::string& name) {
  const FieldInfo* field = type.field(name);
  if (!field) throw TargetError(type.name + " has no field " + quoted(name));
  return *field;
}

nlohmann::json renderSettingsJson(const RenderSettings& r) {
  return {{"ambientIntensity", r.ambientIntensity},
          {"reflectionIntensity", r.reflectionIntensity},
          {"fog", r.fog},
          {"fogColor", Codec<Color>::toJson(r.fogColor)},
          {"fogDensity", r.fogDensity}};
}

// Game time as a script sees it: microseconds are plenty, and 1.5 reads better than
// 1.5000000000000009.
double tidyTime(double t) {
  // 1.5000000000000009 becomes 1500000.0000000009, rounds to 1500000 and divides back to 1.5.
  return std::round(t * 1e6) / 1e6;
}

// Null is the answer for kinds that are no object property; readTarget sends those elsewhere
// before it gets here.
nlohmann::json objectProperty(const SceneObject& o, script::Target::Kind kind) {
  using Kind = script::Target::Kind;
  switch (kind) {
    case Kind::Active:
      return o.activeSelf();
    case Kind::ActiveInHierarchy:
      return o.activeInHierarchy();
    case Kind::Position:
      return Codec<Vec3>::toJson(o.position());
    case Kind::LocalPosition:
      return Codec<Vec3>::toJson(o.localPosition());
    case Kind::Rotation:
      return Codec<Quat>::toJson(o.rotation());
    case Kind::LocalRotation:
      return Codec<Quat>::toJson(o.localRotation());
    case Kind::Tag:
      return o.tag();
    case Kind::Layer:
      return o.layer();
    default:
      return nullptr;
  }
}

// Only the scene's name and the render settings need a running scene and throw without one; the
// other kinds are answered from the engine alone.
nlohmann::json engineValue(Engine& engine, script::Target::Kind kind) {
  using Kind = script::Target::Kind;
  switch (kind) {
    case Kind::Scene:
      return runningScene(engine).name();
    case Kind::Fps:
      return engine.targetFrameRate;
    case Kind::Quality:
      return engine.qualityLevel();
    case Kind::Time:
      return tidyTime(engine.time().time);
    case Kind::Log:
      return engine.logLines();
    case Kind::Render:
      return renderSettingsJson(runningScene(engine).renderSettings);
    default:
      return nullptr;
  }
}

// Colours to three decimals: a thousandth of the range is finer than a player can tell, and a
// driver's rounding never shows in the output.
double tidyChannel(float v) {
  // Widened to double before scaling, so the result is the double nearest the three decimals:
  // 0.12345 gives 123.45, then 123, then 0.123.
  return std::round(static_cast<double>(v) * 1000) / 1000;
}

nlohmann::json channels(Color c) {
  return {tidyChannel(c.r), tidyChannel(c.g), tidyChannel(c.b)};
}

nlohmann::json pixelsValue(Engine& engine, const script::Target& target) {
  Display* display = engine.display();
  if (!display) {
    throw TargetError(
        "pixels need a picture: headless runs draw nothing (run it with glowplug-play)");
  }
  const auto& r = target.region;
  PixelStats stats;
  try {
    stats = display->pixels({r[0], r[1], r[2], r[3]});
  } catch (const std::runtime_error& e) {
    // The display's own message is kept, with the target's text put before it, so the script sees
    // which read failed.
    throw TargetError(script::targetText(target) + ": " + e.what());
  }
  if (target.field == "mean") return channels(stats.mean);
  if (target.field == "spread") return channels(stats.spread);
  if (target.field == "luma") return tidyChannel(stats.luma());
  // A field that is none of the three names gets all of them in one object.
  return {{"mean", channels(stats.mean)},
          {"spread", channels(stats.spread)},
          {"luma", tidyChannel(stats.luma())}};
}

// Must list the same kinds as engineValue: one missing here would go on to the object lookup, and
// one missing there would read as null.
bool isEngineWide(script::Target::Kind kind) {
  using Kind = script::Target::Kind;
  return kind == Kind::Scene || kind == Kind::Fps || kind == Kind::Quality || kind == Kind::Time ||
         kind == Kind::Log || kind == Kind::Render;
}

// A float field of 0.68 widens to about 0.68000000715. Cast back it is the same float, whose
// shortest text is "0.68", and that text parsed as a double is 0.68.
double shortestFloat(double d) {
  if (d == 0) return 0.0;  // -0.0 from a rotation or a product is noise to a reader
  const auto f = static_cast<float>(d);
  // A double that no float holds exactly keeps its full precision. Infinity would survive the
  // round trip, so it needs the test of its own.
  if (!std::isfinite(d) || static_cast<double>(f) != d) return d;
  std::array<char, 32> buf{};
  auto end = std::to_chars(buf.data(), buf.data() + buf.size(), f).ptr;
  double shortest = d;
  std::from_chars(buf.data(), end, shortest);
  return shortest;
}

}  // namespace

SceneObject* SceneResolver::object(std::string_view path) {
  return scene_.find(path);
}
Asset* SceneResolver::asset(std::string_view name) {
  return scene_.findAsset(name);
}
int SceneResolver::layer(std::string_view name) {
  return scene_.layer(name);
}
const TypeInfo* SceneResolver::type(std::string_view name) {
  return scene_.engine().registry().find(name);
}

// Takes a plain function pointer so that the findWidget template can pass a lambda without
// captures while the loop stays here, where Scene is fully defined.
SceneObject* firstObjectWith(const Scene& scene, bool (*carries)(const SceneObject&)) {
  for (SceneObject* o : scene.objects()) {
    if (carries(*o)) return o;
  }
  return nullptr;
}

SceneObject& findObject(const Scene& scene, const std::string& path, const TypeInfo* type) {
  // Without a type "*" has no special meaning and is looked up like any other path.
  if (path == "*" && type) {
    for (SceneObject* o : scene.objects()) {
      for (const Component* c : o->components()) {
        // Types are compared by address, so `type` must be the very TypeInfo that components
        // return, not a copy of it.
        if (&c->type() == type) return *o;
      }
    }
    throw TargetError("no object in scene " + quoted(scene.name()) + " carries a " + type->name);
  }
  SceneObject* o = scene.find(path);
  if (!o) throw TargetError("no object " + quoted(path) + " in scene " + quoted(scene.name()));
  return *o;
}

// With "*" the object found is already known to carry the type, so the last throw is only for a
// named object that lacks it.
Component& findComponent(const Scene& scene, const script::ObjectRef& ref, const TypeInfo& type) {
  SceneObject& o = findObject(scene, ref.path, &type);
  for (Component* c : o.components()) {
    if (&c->type() == &type) return *c;
  }
  throw TargetError("object " + quoted(o.path()) + " has no " + type.name);
}

nlohmann::json readTarget(Engine& engine, const script::Target& target) {
  // Engine-wide and pixel targets are answered before a scene is asked for, so that frame rate or
  // time can be read with none running.
  if (isEngineWide(target.kind)) return tidyNumbers(engineValue(engine, target.kind));
  if (target.kind == script::Target::Kind::Pixels) return tidyNumbers(pixelsValue(engine, target));
  const Scene& scene = runningScene(engine);
  if (target.kind != script::Target::Kind::Field) {
    return tidyNumbers(objectProperty(findObject(scene, target.object.path, nullptr), target.kind));
  }
  // The type and field are checked before the object, so a misspelt type is reported as that and
  // not as a missing object.
  const TypeInfo& type = typeNamed(engine, target.object.type);
  const FieldInfo& field = fieldOf(type, target.field);
  return tidyNumbers(field.get(findComponent(scene, target.object, type)));
}

void writeField(Engine& engine, const script::Target& target, const nlohmann::json& value) {
  Scene& scene = runningScene(engine);
  if (target.kind == script::Target::Kind::Active) {
    findObject(scene, target.object.path, nullptr).setActive(value.get<bool>());
    return;
  }
  const TypeInfo& type = typeNamed(engine, target.object.type);
  const FieldInfo& field = fieldOf(type, target.field);
  // Refused before the component is looked up, so a private field gives this message even when the
  // object does not exist.
  if (!field.isPublic) throw TargetError(type.name + "." + field.name + " is private");
  Component& component = findComponent(scene, target.object, type);
  SceneResolver resolver(scene);
  try {
    // The resolver lets the value name objects, assets, layers and types as scene data does.
    field.set(component, value, resolver);
  } catch (const ValueError& e) {
    throw TargetError(type.name + "." + field.name + ": " + e.what());
  }
}

std::string jsonText(const nlohmann::json& value) {
  if (value.is_number_float() && !std::isfinite(value.get<double>())) {
    const double v = value.get<double>();
    return std::isnan(v) ? "NaN" : v > 0 ? "Infinity" : "-Infinity";
  }
  // Text that is not valid UTF-8 gets replacement characters; the default handler would throw.
  const auto plain = [](const nlohmann::json& j) {
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  };
  // Arrays and objects are put together by hand, because dump would write a nested NaN as null:
  // [1.5, NaN] prints as [1.5,NaN]. A length above 1 means an element already follows the bracket,
  // so a comma is due.
  if (value.is_array()) {
    std::string out = "[";
    for (const auto& element : value) out += (out.size() > 1 ? "," : "") + jsonText(element);
    return out + "]";
  }
  if (value.is_object()) {
    std::string out = "{";
    for (auto it = value.begin(); it != value.end(); ++it) {
      out += (out.size() > 1 ? "," : "") + plain(it.key()) + ":" + jsonText(it.value());
    }
    return out + "}";
  }
  return plain(value);
}

nlohmann::json tidyNumbers(nlohmann::json value) {
  if (value.is_number_float()) return shortestFloat(value.get<double>());
  if (value.is_structured()) {
    // Walks an object's values as well as an array's elements, at any depth; keys, integers and
    // strings stay as they are.
    for (auto& element : value) element = tidyNumbers(std::move(element));
  }
  return value;
}

}  // namespace glowplug
