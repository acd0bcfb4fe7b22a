// Finds what a script names in the running scene and reads or writes it as JSON, in the same
// form scene data uses (engine/codec.h).
#pragma once

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

#include "app/runner/script.h"
#include "engine/codec.h"
#include "engine/scene_object.h"

namespace glowplug {

class Component;
class Engine;
class Scene;
struct TypeInfo;

// A target that does not exist in the scene now, or a value that does not fit it.
class TargetError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Resolves references in values that scripts set, as scene data would: paths from the scene's
// top level, the scene's assets and layers, the registry's types.
class SceneResolver : public Resolver {
 public:
  explicit SceneResolver(Scene& scene) : scene_(scene) {}
  SceneObject* object(std::string_view path) override;
  Asset* asset(std::string_view name) override;
  int layer(std::string_view name) override;
  const TypeInfo* type(std::string_view name) override;

 private:
  Scene& scene_;
};

// The object at `path`; "*" is the first object in scene order carrying a component of `type`
// (required then). Throws TargetError.
SceneObject& findObject(const Scene& scene, const std::string& path, const TypeInfo* type);
// The first component of exactly `type` on the object the reference names. Throws TargetError.
Component& findComponent(const Scene& scene, const script::ObjectRef& ref, const TypeInfo& type);
// The first component of class T (a widget) on the object at `path`; "*" is the first object
// carrying one. Throws TargetError.
template <class T>
T& findWidget(const Scene& scene, const std::string& path);

// The value of a target now, numbers tidied (see tidyNumbers). Throws TargetError.
nlohmann::json readTarget(Engine& engine, const script::Target& target);
// Sets a public field through FieldInfo::set. Throws TargetError.
void writeField(Engine& engine, const script::Target& target, const nlohmann::json& value);

// Floats are stored as doubles in JSON; one that is exactly a float is written as the shortest
// decimal that reads back as that float, so a float field of 0.68 prints and compares as 0.68.
// Negative zero becomes zero.
nlohmann::json tidyNumbers(nlohmann::json value);

// Compact JSON as output lines show values; numbers that JSON cannot hold print as NaN, Infinity
// and -Infinity rather than as null, so a broken value never passes for an empty one.
std::string jsonText(const nlohmann::json& value);

// Scene-order search for templated widget lookups.
SceneObject* firstObjectWith(const Scene& scene, bool (*carries)(const SceneObject&));

template <class T>
T& findWidget(const Scene& scene, const std::string& path) {
  SceneObject* object = nullptr;
  if (path == "*") {
    object =
        firstObjectWith(scene, [](const SceneObject& o) { return o.component<T>() != nullptr; });
    if (!object) throw TargetError("no object carries a " + std::string(T::kTypeName));
  } else {
    object = &findObject(scene, path, nullptr);
  }
  T* widget = object->component<T>();
  if (!widget) throw TargetError("object \"" + path + "\" has no " + std::string(T::kTypeName));
  return *widget;
}

}  // namespace glowplug
