// An ordered list of zero-argument operations that scene data wires to components: buttons,
// interaction targets and switches fire one of these and never learn who answers.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/codec.h"

namespace glowplug {

struct OpInfo;

class ActionList {
 public:
  struct Call {
    Component* target = nullptr;
    const OpInfo* op = nullptr;
  };

  // Calls each wired operation in order. The list is copied first, so an operation that rewires
  // this list does not disturb the calls in progress.
  void invoke() const;
  void add(Component& target, const OpInfo& op) { calls_.push_back({&target, &op}); }
  void clear() { calls_.clear(); }
  bool empty() const { return calls_.empty(); }
  const std::vector<Call>& calls() const { return calls_; }

 private:
  std::vector<Call> calls_;
};

// Written as a list of "Path#Type.Operation" strings; the operation must exist when the scene
// loads, not only when it fires.
template <>
struct Codec<ActionList> {
  static std::string typeName() { return "ActionList"; }
  static nlohmann::json toJson(const ActionList& list);
  static void fromJson(const nlohmann::json& j, ActionList& list, Resolver& r);
};

}  // namespace glowplug
