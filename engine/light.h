// A light source. Switching a lamp on or off is its `enabled` flag.
#pragma once

#include <array>
#include <string_view>

#include "engine/component.h"
#include "engine/registry.h"

namespace glowplug {

enum class LightKind { Directional, Point, Spot };

template <>
struct EnumNames<LightKind> {
  static constexpr std::string_view typeName = "LightKind";
  static constexpr std::array<std::string_view, 3> names = {"Directional", "Point", "Spot"};
};

class Light : public Component {
  GLOWPLUG_COMPONENT(Light)

 public:
  LightKind kind =
      LightKind::Point;  // how it shines: everywhere along a direction, round a point, or in a cone
  Color color;           // colour of the light
  float intensity = 1;   // brightness factor, 0 and up
  float range = 10;      // metres a point or spot light reaches
  float spotAngle = 30;  // full cone angle of a spot light, degrees

  static void reflect(Reflector<Light>& r) {
    r.field("kind", &Light::kind)
        .field("color", &Light::color)
        .field("intensity", &Light::intensity)
        .field("range", &Light::range)
        .field("spotAngle", &Light::spotAngle);
  }
};

}  // namespace glowplug
