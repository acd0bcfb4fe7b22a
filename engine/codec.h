// How each kind of field value is written in scene data and printed by the runner. One Codec per
// C++ type; the registry picks it from the field's declared type, so a component only names its
// fields and never writes conversion code.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/math.h"

namespace glowplug {

class SceneObject;
class Component;
class Asset;
class ActionList;
struct TypeInfo;

// A value in scene data or a script that does not fit the field it is meant for.
class ValueError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Looks up what references name while a scene loads or a script sets a field.
class Resolver {
 public:
  virtual ~Resolver() = default;
  // An object by path ("Taxi/Dashboard/Key"); nullptr when there is none.
  virtual SceneObject* object(std::string_view path) = 0;
  // An asset by name; nullptr when there is none.
  virtual Asset* asset(std::string_view name) = 0;
  // A layer by name; -1 when the scene names no such layer.
  virtual int layer(std::string_view name) = 0;
  // A component type by name, for ActionList targets; nullptr when unknown.
  virtual const TypeInfo* type(std::string_view name) = 0;
  // What to tell an author about a path that names no object; the scene loader adds the nearest
  // existing parent and the names it might have meant.
  virtual std::string missingObject(std::string_view path);
  // The same for a component type that is not registered.
  virtual std::string unknownType(std::string_view name);
};

// A set of the 32 physics layers.
struct LayerMask {
  uint32_t bits = 0;
  bool contains(int layer) const { return layer >= 0 && layer < 32 && (bits >> layer) & 1u; }
  bool operator==(const LayerMask&) const = default;
};

// Enums name their values for scene data: specialise EnumNames<E> with a `names` array whose
// index is the enum's underlying value.
template <class E>
struct EnumNames;

template <class T, class = void>
struct Codec;

std::string describeJson(const nlohmann::json& j);  // short form for error messages

namespace codec_detail {
float number(const nlohmann::json& j);
std::vector<float> numbers(const nlohmann::json& j, size_t count, std::string_view what);
std::string objectPath(const SceneObject* object);
SceneObject* resolveObject(const nlohmann::json& j, Resolver& r);
Component* findOnObject(SceneObject& object, const void* (*cast)(const Component*));
const std::string& objectNameForError(const SceneObject& object);
std::string assetName(const Asset* asset);
Asset* resolveAsset(const nlohmann::json& j, Resolver& r);
std::string_view assetKind(const Asset& asset);
}  // namespace codec_detail

template <>
struct Codec<bool> {
  static std::string typeName() { return "bool"; }
  static nlohmann::json toJson(bool v) { return v; }
  static void fromJson(const nlohmann::json& j, bool& v, Resolver&) {
    if (!j.is_boolean()) throw ValueError("expected true or false, got " + describeJson(j));
    v = j.get<bool>();
  }
};

template <>
struct Codec<int> {
  static std::string typeName() { return "int"; }
  static nlohmann::json toJson(int v) { return v; }
  static void fromJson(const nlohmann::json& j, int& v, Resolver&) {
    if (!j.is_number_integer()) {
      const double d = j.is_number_float() ? j.get<double>() : 0.5;
      if (std::floor(d) == d) {
        if (d < INT32_MIN || d > INT32_MAX) throw ValueError("number out of range: " + j.dump());
        v = static_cast<int>(d);
        return;
      }
      throw ValueError("expected a whole number, got " + describeJson(j));
    }
    auto n = j.get<int64_t>();
    if (n < INT32_MIN || n > INT32_MAX) throw ValueError("number out of range: " + j.dump());
    v = static_cast<int>(n);
  }
};

template <>
struct Codec<float> {
  static std::string typeName() { return "float"; }
  static nlohmann::json toJson(float v) { return v; }
  static void fromJson(const nlohmann::json& j, float& v, Resolver&) {
    v = codec_detail::number(j);
  }
};

template <>
struct Codec<double> {
  static std::string typeName() { return "double"; }
  static nlohmann::json toJson(double v) { return v; }
  static void fromJson(const nlohmann::json& j, double& v, Resolver&) {
    if (!j.is_number()) throw ValueError("expected a number, got " + describeJson(j));
    v = j.get<double>();
  }
};

template <>
struct Codec<std::string> {
  static std::string typeName() { return "string"; }
  static nlohmann::json toJson(const std::string& v) { return v; }
  static void fromJson(const nlohmann::json& j, std::string& v, Resolver&) {
    if (!j.is_string()) throw ValueError("expected a string, got " + describeJson(j));
    v = j.get<std::string>();
  }
};

template <>
struct Codec<Vec2> {
  static std::string typeName() { return "Vec2"; }
  static nlohmann::json toJson(Vec2 v) { return {v.x, v.y}; }
  static void fromJson(const nlohmann::json& j, Vec2& v, Resolver&) {
    auto n = codec_detail::numbers(j, 2, "[x, y]");
    v = {n[0], n[1]};
  }
};

template <>
struct Codec<Vec3> {
  static std::string typeName() { return "Vec3"; }
  static nlohmann::json toJson(Vec3 v) { return {v.x, v.y, v.z}; }
  static void fromJson(const nlohmann::json& j, Vec3& v, Resolver&) {
    auto n = codec_detail::numbers(j, 3, "[x, y, z]");
    v = {n[0], n[1], n[2]};
  }
};

// Rotations are written as Euler angles in degrees, [x, y, z]; four numbers are taken as a
// quaternion [x, y, z, w]. They print as Euler angles, which is what a scene author reads.
template <>
struct Codec<Quat> {
  static std::string typeName() { return "rotation"; }
  static nlohmann::json toJson(Quat q) {
    Vec3 e = q.eulerAngles();
    return {e.x, e.y, e.z};
  }
  static void fromJson(const nlohmann::json& j, Quat& q, Resolver&) {
    if (j.is_array() && j.size() == 4) {
      auto n = codec_detail::numbers(j, 4, "[x, y, z, w]");
      q = Quat{n[0], n[1], n[2], n[3]}.normalized();
      return;
    }
    auto n = codec_detail::numbers(j, 3, "Euler angles [x, y, z]");
    q = Quat::euler(n[0], n[1], n[2]);
  }
};

// Colours are [r, g, b] or [r, g, b, a] from 0 to 1, or "#rrggbb" / "#rrggbbaa".
template <>
struct Codec<Color> {
  static std::string typeName() { return "Color"; }
  static nlohmann::json toJson(Color c) { return {c.r, c.g, c.b, c.a}; }
  static void fromJson(const nlohmann::json& j, Color& c, Resolver&);
};

template <>
struct Codec<LayerMask> {
  static std::string typeName() { return "LayerMask"; }
  static nlohmann::json toJson(LayerMask m) { return m.bits; }
  // A number (the bits) or a list of layer numbers and names.
  static void fromJson(const nlohmann::json& j, LayerMask& m, Resolver& r);
};

template <class E>
struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static std::string typeName() { return std::string(EnumNames<E>::typeName); }
  static nlohmann::json toJson(E e) {
    auto i = static_cast<size_t>(e);
    return i < EnumNames<E>::names.size() ? nlohmann::json(EnumNames<E>::names[i])
                                          : nlohmann::json(i);
  }
  static void fromJson(const nlohmann::json& j, E& e, Resolver&) {
    const auto& names = EnumNames<E>::names;
    if (j.is_string()) {
      for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] == j.get<std::string>()) {
          e = static_cast<E>(i);
          return;
        }
      }
    }
    std::string list;
    for (auto n : names) list += (list.empty() ? "" : ", ") + std::string(n);
    throw ValueError("expected one of " + list + ", got " + describeJson(j));
  }
};

// References to scene objects are paths; null leaves the reference empty.
template <>
struct Codec<SceneObject*> {
  static std::string typeName() { return "SceneObject"; }
  static nlohmann::json toJson(const SceneObject* o) {
    return o ? nlohmann::json(codec_detail::objectPath(o)) : nlohmann::json(nullptr);
  }
  static void fromJson(const nlohmann::json& j, SceneObject*& o, Resolver& r) {
    o = codec_detail::resolveObject(j, r);
  }
};

// A reference to a component is the path of its object; the first component of the field's type
// on that object is taken.
template <class T>
struct Codec<T*, std::enable_if_t<std::is_base_of_v<Component, T>>> {
  static std::string typeName() { return std::string(T::kTypeName); }
  static nlohmann::json toJson(const T* c) {
    if (!c) return nullptr;
    return codec_detail::objectPath(&c->object());
  }
  static void fromJson(const nlohmann::json& j, T*& c, Resolver& r) {
    SceneObject* o = codec_detail::resolveObject(j, r);
    if (!o) {
      c = nullptr;
      return;
    }
    auto cast = [](const Component* x) -> const void* { return dynamic_cast<const T*>(x); };
    Component* found = codec_detail::findOnObject(*o, cast);
    if (!found) {
      throw ValueError("object \"" + j.get<std::string>() + "\" has no " +
                       std::string(T::kTypeName) + " component");
    }
    c = dynamic_cast<T*>(found);
  }
};

// Assets (materials, clips, videos) are named.
template <class T>
struct Codec<T*, std::enable_if_t<std::is_base_of_v<Asset, T>>> {
  static std::string typeName() { return std::string(T::kAssetKind); }
  static nlohmann::json toJson(const T* a) {
    return a ? nlohmann::json(codec_detail::assetName(a)) : nlohmann::json(nullptr);
  }
  static void fromJson(const nlohmann::json& j, T*& a, Resolver& r) {
    Asset* found = codec_detail::resolveAsset(j, r);
    if (!found) {
      a = nullptr;
      return;
    }
    a = dynamic_cast<T*>(found);
    if (!a) {
      throw ValueError("asset \"" + j.get<std::string>() + "\" is a " +
                       std::string(codec_detail::assetKind(*found)) + ", not a " +
                       std::string(T::kAssetKind));
    }
  }
};

template <class T>
struct Codec<std::vector<T>> {
  static std::string typeName() { return "list<" + Codec<T>::typeName() + ">"; }
  static nlohmann::json toJson(const std::vector<T>& v) {
    auto a = nlohmann::json::array();
    for (const auto& e : v) a.push_back(Codec<T>::toJson(e));
    return a;
  }
  static void fromJson(const nlohmann::json& j, std::vector<T>& v, Resolver& r) {
    if (!j.is_array()) throw ValueError("expected a list, got " + describeJson(j));
    std::vector<T> out;
    out.reserve(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      try {
        T entry{};
        Codec<T>::fromJson(j[i], entry, r);
        out.push_back(std::move(entry));
      } catch (const ValueError& e) {
        throw ValueError("entry " + std::to_string(i) + ": " + e.what());
      }
    }
    v = std::move(out);
  }
};

}  // namespace glowplug
