// How the interaction ray's read-only state prints in the runner: a borrowed ActionList prints as
// the list it points at, a ray hit as the hit object's path and point. Neither can be set from
// scene data or scripts; the next cast overwrites them anyway.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "engine/action_list.h"
#include "engine/codec.h"
#include "engine/physics/queries.h"

namespace glowplug {

template <>
struct Codec<const ActionList*, void> {
  static std::string typeName() { return "ActionList reference"; }
  static nlohmann::json toJson(const ActionList* list) {
    return list ? Codec<ActionList>::toJson(*list) : nlohmann::json(nullptr);
  }
  static void fromJson(const nlohmann::json&, const ActionList*&, Resolver&) {
    throw ValueError(
        "an ActionList reference is taken from the looked-at object and cannot be set");
  }
};

template <>
struct Codec<RaycastHit, void> {
  static std::string typeName() { return "RaycastHit"; }
  static nlohmann::json toJson(const RaycastHit& hit);
  static void fromJson(const nlohmann::json&, RaycastHit&, Resolver&) {
    throw ValueError("a ray hit is written by the cast and cannot be set");
  }
};

}  // namespace glowplug
