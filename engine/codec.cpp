/*
 * Converts scene JSON to the values components hold, and action lists back to JSON. Object, asset,
 * layer and type names are looked up through the Resolver, and input that does not fit raises
 * ValueError with a message meant for whoever edits the scene. The fromJson functions assign their
 * target after the whole input has passed, so a failed read leaves the old value in place.
 * ActionList::invoke, also here, later runs the calls that were resolved during loading.
 */
#include "engine/codec.h"

#include <cctype>

#include "engine/action_list.h"
#include "engine/asset.h"
#include "engine/component.h"
#include "engine/nearest_names.h"
#include "engine/registry.h"
#include "engine/scene_object.h"

namespace glowplug {

std::string describeJson(const nlohmann::json& j) {
  std::string text = j.dump();
  // Text of up to 40 bytes stays whole; longer text becomes 37 bytes plus three dots, again 40.
  if (text.size() > 40) text = text.substr(0, 37) + "...";
  return text;
}

namespace codec_detail {

float number(const nlohmann::json& j) {
  // Integers and fractions both pass, but a quoted number does not. Testing first makes the
  // failure a ValueError rather than the JSON library's own exception.
  if (!j.is_number()) throw ValueError("expected a number, got " + describeJson(j));
  return j.get<float>();
}

std::vector<float> numbers(const nlohmann::json& j, size_t count, std::string_view what) {
  if (!j.is_array() || j.size() != count) {
    // `what` describes the expected shape as a whole, so a wrong count and a non-numeric element
    // give the same message.
    throw ValueError("expected " + std::string(what) + ", got " + describeJson(j));
  }
  std::vector<float> out;
  for (const auto& e : j) {
    if (!e.is_number())
      throw ValueError("expected " + std::string(what) + ", got " + describeJson(j));
    out.push_back(e.get<float>());
  }
  return out;
}

std::string objectPath(const SceneObject* object) {
  return object->path();
}

SceneObject* resolveObject(const nlohmann::json& j, Resolver& r) {
  // JSON null is a deliberate "no reference"; a path that finds nothing is an error instead.
  if (j.is_null()) return nullptr;
  if (!j.is_string()) throw ValueError("expected an object path, got " + describeJson(j));
  SceneObject* o = r.object(j.get<std::string>());
  if (!o) throw ValueError(r.missingObject(j.get<std::string>()));
  return o;
}

// The cast's result serves purely as a yes or no, and the component itself is returned. With
// several matches, the first in the object's order wins.
Component* findOnObject(SceneObject& object, const void* (*cast)(const Component*)) {
  for (Component* c : object.components()) {
    if (cast(c)) return c;
  }
  return nullptr;
}

std::string assetName(const Asset* asset) {
  return asset->name();
}

// Checks that the name exists, not what kind of asset it is; assetKind lets a caller tell a
// material from a clip.
Asset* resolveAsset(const nlohmann::json& j, Resolver& r) {
  if (j.is_null()) return nullptr;
  if (!j.is_string()) throw ValueError("expected an asset name, got " + describeJson(j));
  Asset* a = r.asset(j.get<std::string>());
  if (!a) throw ValueError("no asset named \"" + j.get<std::string>() + "\"");
  return a;
}

std::string_view assetKind(const Asset& asset) {
  return asset.kind();
}

}  // namespace codec_detail

void Codec<Color>::fromJson(const nlohmann::json& j, Color& c, Resolver&) {
  if (j.is_string()) {
    const std::string s = j.get<std::string>();
    // The search starts at 1 to skip the '#'. Checking the digits beforehand means stoi below
    // cannot fail or stop halfway through a pair.
    const bool hex = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                     s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
    if (!hex)
      throw ValueError("expected a colour \"#rrggbb\" or \"#rrggbbaa\", got " + describeJson(j));
    // "#ff8000" gives 255, 128 and 0, so red 1, green about 0.502 and blue 0, with alpha 1 because
    // no fourth pair follows.
    auto channel = [&](size_t at) {
      return static_cast<float>(std::stoi(s.substr(at, 2), nullptr, 16)) / 255.0f;
    };
    c = {channel(1), channel(3), channel(5), s.size() == 9 ? channel(7) : 1.0f};
    return;
  }
  if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
    auto n = codec_detail::numbers(j, j.size(), "[r, g, b] or [r, g, b, a]");
    // Array components are taken as written, neither divided by 255 nor clamped.
    c = {n[0], n[1], n[2], n.size() == 4 ? n[3] : 1.0f};
    return;
  }
  throw ValueError("expected a colour [r, g, b, a] or \"#rrggbb\", got " + describeJson(j));
}

void Codec<LayerMask>::fromJson(const nlohmann::json& j, LayerMask& m, Resolver& r) {
  if (j.is_number_integer()) {
    auto bits = j.get<int64_t>();
    // The range spans signed and unsigned 32-bit spellings of a mask: -1 and 4294967295 both set
    // all 32 bits.
    if (bits < INT32_MIN || bits > UINT32_MAX) throw ValueError("layer mask out of range");
    m.bits = static_cast<uint32_t>(bits);
    return;
  }
  if (!j.is_array()) throw ValueError("expected a layer mask (a number or a list of layers)");
  LayerMask out;
  for (const auto& e : j) {
    // Stays -1 for an entry that is neither an integer nor a string, such as true or 1.5, so the
    // range check below refuses it.
    int layer = -1;
    if (e.is_number_integer()) {
      layer = e.get<int>();
    } else if (e.is_string()) {
      layer = r.layer(e.get<std::string>());
      if (layer < 0) throw ValueError("no layer named " + describeJson(e));
    }
    if (layer < 0 || layer > 31) throw ValueError("not a layer (0 to 31): " + describeJson(e));
    // Layers 0 and 3 give 1 | 8 = 9. Repeating a layer changes nothing, and an empty list gives an
    // empty mask.
    out.bits |= 1u << layer;
  }
  m = out;
}

void ActionList::invoke() const {
  const auto calls = calls_;
  // Neither pointer is tested, so a target must still exist when its turn comes, even after
  // earlier operations have run.
  for (const Call& call : calls) call.op->call(*call.target);
}

std::string Resolver::missingObject(std::string_view path) {
  return "no object at path \"" + std::string(path) + "\"";
}

std::string Resolver::unknownType(std::string_view name) {
  return "unknown component type \"" + std::string(name) + "\"";
}

namespace {

// Adds one "Path#Type.Operation" entry to `out`; what is wrong with it, or "".
std::string actionListEntry(const nlohmann::json& entry, Resolver& r, ActionList& out) {
  if (!entry.is_string()) return "expected \"Path#Type.Operation\", got " + describeJson(entry);
  const std::string s = entry.get<std::string>();
  // The first '#' ends the path and the last '.' starts the operation, so
  // "Car.Body/Horn#AudioSource.Play" splits correctly despite the dot in its path. In
  // "Shop.Old#Till" the last dot comes before the '#', and the entry is refused.
  const auto hash = s.find('#');
  const auto dot = s.rfind('.');
  if (hash == std::string::npos || dot == std::string::npos || dot < hash) {
    return "expected \"Path#Type.Operation\", got \"" + s + "\"";
  }
  const std::string path = s.substr(0, hash);
  const std::string typeName = s.substr(hash + 1, dot - hash - 1);
  const std::string opName = s.substr(dot + 1);
  SceneObject* object = r.object(path);
  if (!object) return r.missingObject(path);
  const TypeInfo* type = r.type(typeName);
  if (!type) return r.unknownType(typeName);
  const OpInfo* op = type->op(opName);
  if (!op) {
    std::vector<std::string> names;
    for (const auto& o : type->ops) names.push_back(o.name);
    return typeName + " has no operation \"" + opName + "\"" + didYouMean(opName, names);
  }
  for (Component* c : object->components()) {
    // Types are compared by address, so a component of a derived type does not match. If the
    // object has two of this type, the first is wired.
    if (&c->type() == type) {
      out.add(*c, *op);
      return "";
    }
  }
  std::vector<std::string> present;
  for (const Component* c : object->components()) present.push_back(c->type().name);
  return "object \"" + path + "\" has no " + typeName + " component" +
         (present.empty() ? "" : " (it has " + someNames(present) + ")");
}

}  // namespace

nlohmann::json Codec<ActionList>::toJson(const ActionList& list) {
  auto a = nlohmann::json::array();
  for (const auto& call : list.calls()) {
    // The path is read from the target now, so the text reflects where the object currently sits.
    a.push_back(call.target->object().path() + "#" + call.target->type().name + "." +
                call.op->name);
  }
  return a;
}

void Codec<ActionList>::fromJson(const nlohmann::json& j, ActionList& list, Resolver& r) {
  if (!j.is_array())
    throw ValueError("expected a list of \"Path#Type.Operation\", got " + describeJson(j));
  // Every bad entry is reported, not only the first, so one validate shows all there is to fix.
  ActionList out;
  std::string problems;
  for (size_t i = 0; i < j.size(); ++i) {
    // Good entries still collect in `out` after a bad one, but the throw below discards them
    // together. Entries are numbered from 0 in the message.
    const std::string problem = actionListEntry(j[i], r, out);
    if (!problem.empty()) {
      problems += (problems.empty() ? "" : "; ") + ("entry " + std::to_string(i) + ": " + problem);
    }
  }
  if (!problems.empty()) throw ValueError(problems);
  list = std::move(out);
}

}  // namespace glowplug
