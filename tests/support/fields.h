// Fields read and written by name through the registry, private fields of the data model too,
// the way scene data and the runner reach them.
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string_view>

#include "engine/codec.h"
#include "engine/component.h"
#include "engine/registry.h"

namespace glowplug::test {

// Resolves nothing: enough for plain values, which name no object, asset, layer or type.
struct NoReferences : Resolver {
  SceneObject* object(std::string_view) override { return nullptr; }
  Asset* asset(std::string_view) override { return nullptr; }
  int layer(std::string_view) override { return -1; }
  const TypeInfo* type(std::string_view) override { return nullptr; }
};

inline void writeField(Component& component, std::string_view field, const nlohmann::json& value) {
  const FieldInfo* f = component.type().field(field);
  ASSERT_NE(f, nullptr) << field;
  NoReferences none;
  f->set(component, value, none);
}

inline nlohmann::json readField(const Component& component, std::string_view field) {
  const FieldInfo* f = component.type().field(field);
  EXPECT_NE(f, nullptr) << field;
  return f ? f->get(component) : nlohmann::json();
}

inline float readNumber(const Component& component, std::string_view field) {
  return readField(component, field).get<float>();
}

}  // namespace glowplug::test
