// The component registry: every component type declares its fields and operations once, in its
// static reflect() function, and the scene loader, ActionList wiring, delayed calls by name and
// the runner's describe, set and print all read that one list.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/codec.h"
#include "engine/op_key.h"

namespace glowplug {

class Component;
class Registry;

// One field of a component's data model.
struct FieldInfo {
  std::string name;
  std::string typeName;  // as `describe` shows it: "float", "list<AudioClip>", "SceneObject"
  bool isPublic = true;  // scene data may set only public fields; the runner reads all
  // A reference the scene must set: what breaks without it (empty: optional). The engine
  // reports each one left unset once, when the scene starts.
  std::string requiredFor;
  // True while a reference (or a list) is empty; unset for other kinds of field.
  std::function<bool(const Component&)> isUnset;
  std::function<nlohmann::json(const Component&)> get;
  // Throws ValueError on a value of the wrong kind or an unresolved reference.
  std::function<void(Component&, const nlohmann::json&, Resolver&)> set;
  // What the value means and its unit, as `describe` shows it; taken from the field's comment in
  // its header (scripts/type_docs.py), so it is written once.
  std::string meaning;
  // The names an enumeration (or a list of one) accepts; empty for other kinds of field.
  std::vector<std::string> allowedValues;
};

// A zero-argument public operation, callable from ActionLists, buttons, delayed calls and scripts.
struct OpInfo {
  std::string name;
  const void* key = nullptr;  // opKey of the member function it calls
  std::function<void(Component&)> call;
  std::string description;  // what it does, from the comment above its declaration
};

struct TypeInfo {
  std::string name;
  std::vector<FieldInfo> fields;  // declaration order
  std::vector<OpInfo> ops;        // declaration order
  std::function<std::unique_ptr<Component>()> create;
  bool hasFrameHook = false;        // the type overrides onFrame
  bool hasPhysicsStepHook = false;  // the type overrides onPhysicsStep

  const FieldInfo* field(std::string_view fieldName) const;
  const OpInfo* op(std::string_view opName) const;
  const OpInfo* opByKey(const void* key) const;
};

template <class F>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {};

// The value names of an enumeration field, or of a list of one (flag sets with a codec of their
// own have none).
template <class F, class = void>
struct EnumValueNames {
  static std::vector<std::string> get() { return {}; }
};
template <class E>
struct EnumValueNames<E, std::void_t<decltype(EnumNames<E>::names)>> {
  static std::vector<std::string> get() {
    return {EnumNames<E>::names.begin(), EnumNames<E>::names.end()};
  }
};
template <class E, class A>
struct EnumValueNames<std::vector<E, A>, void> {
  static std::vector<std::string> get() { return EnumValueNames<E>::get(); }
};

// Builds a TypeInfo from a class's reflect() function. Member pointers of base classes work too,
// so a derived component can reflect its base's fields by calling Base::reflect on the same
// reflector (see Reflector::base).
template <class T>
class Reflector {
 public:
  explicit Reflector(TypeInfo& info) : info_(info) {}

  // A public field: scene data may set it.
  template <class C, class F>
  Reflector& field(std::string name, F C::*member) {
    return add<C, F>(std::move(name), member, true);
  }
  // A private field of the data model: the runner can print it, scene data cannot set it.
  template <class C, class F>
  Reflector& hidden(std::string name, F C::*member) {
    return add<C, F>(std::move(name), member, false);
  }
  // A field read and written through accessors, for state that must react to a change.
  template <class F>
  Reflector& property(std::string name, std::function<F(const T&)> getter,
                      std::function<void(T&, const F&)> setter) {
    FieldInfo fi;
    fi.name = std::move(name);
    fi.typeName = Codec<F>::typeName();
    fi.allowedValues = EnumValueNames<F>::get();
    fi.get = [getter](const Component& c) {
      return Codec<F>::toJson(getter(static_cast<const T&>(c)));
    };
    fi.set = [getter, setter](Component& c, const nlohmann::json& j, Resolver& r) {
      F value = getter(static_cast<const T&>(c));
      Codec<F>::fromJson(j, value, r);
      setter(static_cast<T&>(c), value);
    };
    info_.fields.push_back(std::move(fi));
    return *this;
  }
  // Marks the field just declared as a reference the scene must set, saying what breaks
  // without it: `.field("Flame", &GasStove::Flame).required("the flame never shows")`.
  Reflector& required(std::string consequence) {
    if (info_.fields.empty() || !info_.fields.back().isUnset) {
      throw std::logic_error(info_.name + ": required() must follow a reference or list field");
    }
    info_.fields.back().requiredFor = std::move(consequence);
    return *this;
  }
  // An operation: `.op<&Door::Open>("Open")`. The call is bound at compile time, so nothing
  // calls through a stored member-function pointer.
  template <auto Op>
  Reflector& op(std::string name) {
    using Fn = decltype(Op);
    static_assert(std::is_member_function_pointer_v<Fn>);
    info_.ops.push_back(
        OpInfo{std::move(name), opKey<Op>(), [](Component& c) { (static_cast<T&>(c).*Op)(); }, {}});
    return *this;
  }
  // Reflects the fields and operations of a base class first, in its own declaration order.
  template <class B>
  Reflector& base() {
    static_assert(std::is_base_of_v<B, T>);
    Reflector<T>& self = *this;
    B::reflect(self);
    return *this;
  }

 private:
  template <class C, class F>
  Reflector& add(std::string name, F C::*member, bool isPublic) {
    static_assert(std::is_base_of_v<C, T>);
    FieldInfo fi;
    fi.name = std::move(name);
    fi.typeName = Codec<F>::typeName();
    fi.isPublic = isPublic;
    fi.allowedValues = EnumValueNames<F>::get();
    fi.get = [member](const Component& c) {
      return Codec<F>::toJson(static_cast<const T&>(c).*member);
    };
    fi.set = [member](Component& c, const nlohmann::json& j, Resolver& r) {
      Codec<F>::fromJson(j, static_cast<T&>(c).*member, r);
    };
    if constexpr (std::is_pointer_v<F>) {
      fi.isUnset = [member](const Component& c) {
        return static_cast<const T&>(c).*member == nullptr;
      };
    } else if constexpr (IsVector<F>::value) {
      fi.isUnset = [member](const Component& c) {
        return (static_cast<const T&>(c).*member).empty();
      };
    }
    info_.fields.push_back(std::move(fi));
    return *this;
  }

  TypeInfo& info_;
};

class Registry {
 public:
  // Adds a component type; T provides `static void reflect(Reflector<T>&)` and kTypeName.
  template <class T>
  void add() {
    auto info = std::make_unique<TypeInfo>();
    info->name = std::string(T::kTypeName);
    info->create = [] { return std::unique_ptr<Component>(new T()); };
    // A class that does not override a hook names the base's member function here, so the frame
    // loop can skip it instead of calling an empty virtual every frame.
    info->hasFrameHook = !std::is_same_v<decltype(&T::onFrame), void (Component::*)()>;
    info->hasPhysicsStepHook = !std::is_same_v<decltype(&T::onPhysicsStep), void (Component::*)()>;
    Reflector<T> reflector(*info);
    addCommonFields(*info);
    T::reflect(reflector);
    insert(std::move(info));
  }

  const TypeInfo* find(std::string_view name) const;
  // Give a registered field or operation its text for `describe`; false when the type has no
  // such field or operation.
  bool documentField(std::string_view type, std::string_view field, std::string meaning);
  bool documentOperation(std::string_view type, std::string_view op, std::string description);
  const std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>>& types() const {
    return types_;
  }

 private:
  static void addCommonFields(TypeInfo& info);
  void insert(std::unique_ptr<TypeInfo> info);

  std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> types_;
};

// The engine's own component types (audio, rendering, UI, physics).
void registerEngineTypes(Registry& registry);

}  // namespace glowplug

// Inside a component class: names the type for the registry and for reference fields.
#define GLOWPLUG_COMPONENT(Type) \
 public:                         \
  static constexpr std::string_view kTypeName = #Type;
