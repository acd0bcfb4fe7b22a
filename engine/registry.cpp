/*
 * Answers lookups on registered component types and takes new ones into the registry.
 * Registry::add puts the shared field in a fresh TypeInfo, lets the type reflect itself and ends
 * in insert, which takes ownership. The document calls then edit descriptive text in place, so
 * FieldInfo and OpInfo pointers handed out earlier stay valid.
 */
#include "engine/registry.h"

#include "engine/component.h"

namespace glowplug {

const FieldInfo* TypeInfo::field(std::string_view fieldName) const {
  for (const auto& f : fields) {
    if (f.name == fieldName) return &f;
  }
  return nullptr;
}

const OpInfo* TypeInfo::op(std::string_view opName) const {
  for (const auto& o : ops) {
    if (o.name == opName) return &o;
  }
  return nullptr;
}

const OpInfo* TypeInfo::opByKey(const void* key) const {
  for (const auto& o : ops) {
    if (o.key == key) return &o;
  }
  return nullptr;
}

void Registry::addCommonFields(TypeInfo& info) {
  // `enabled` goes through setEnabled so that enable and disable hooks fire.
  FieldInfo fi;
  fi.name = "enabled";
  fi.typeName = "bool";
  fi.get = [](const Component& c) { return nlohmann::json(c.enabled()); };
  // Starts from the current state, and a throw in fromJson leaves the component as it was because
  // setEnabled is not reached.
  fi.set = [](Component& c, const nlohmann::json& j, Resolver& r) {
    bool value = c.enabled();
    Codec<bool>::fromJson(j, value, r);
    c.setEnabled(value);
  };
  info.fields.push_back(std::move(fi));
}

void Registry::insert(std::unique_ptr<TypeInfo> info) {
  const TypeInfo* raw = info.get();
  auto create = std::move(info->create);
  // Each created component gets a pointer to its TypeInfo. The raw pointer survives the move into
  // the map, since only the unique_ptr moves, not the object it owns.
  info->create = [create, raw] {
    auto component = create();
    component->type_ = raw;
    return component;
  };
  // Copied because info is moved away before the error message needs the name.
  const std::string name = info->name;
  if (!types_.emplace(name, std::move(info)).second) {
    throw std::logic_error("component type registered twice: " + name);
  }
}

bool Registry::documentField(std::string_view type, std::string_view field, std::string meaning) {
  auto it = types_.find(type);
  if (it == types_.end()) return false;
  for (auto& f : it->second->fields) {
    if (f.name == field) {
      f.meaning = std::move(meaning);
      return true;
    }
  }
  return false;
}

bool Registry::documentOperation(std::string_view type, std::string_view op,
                                 std::string description) {
  auto it = types_.find(type);
  if (it == types_.end()) return false;
  for (auto& o : it->second->ops) {
    if (o.name == op) {
      o.description = std::move(description);
      return true;
    }
  }
  return false;
}

const TypeInfo* Registry::find(std::string_view name) const {
  auto it = types_.find(name);
  return it == types_.end() ? nullptr : it->second.get();
}

}  // namespace glowplug
