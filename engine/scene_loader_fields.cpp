// Field values: run once every object and component of the scene exists, so a reference may
// point anywhere in the scene. Values apply in each type's declaration order, whatever order
// the file lists them in, then the pieces' "set" overrides, innermost piece first.
#include <algorithm>

#include "engine/audio_clip.h"
#include "engine/component.h"
#include "engine/nearest_names.h"
#include "engine/registry.h"
#include "engine/scene_loader_internal.h"
#include "engine/scene_object.h"
#include "engine/video.h"

namespace glowplug::loading {

namespace {

// Gives components their values from JSON and settles the references that had to wait for the
// whole scene. Each kind of waiting work sits in its own list, with the frame its names belong to
// and the place to report. Plain fields and overrides both end in setField, which passes a
// FrameResolver along so that names inside a value are looked up from the right frame. Failures
// are reported and the walk goes on to the next item. applyComponentFields must run before
// applyOverrides, or a component's own value would replace the override.
std::string componentContext(const Component& c) {
  return "object " + inQuotes(c.object().path()) + ", " + c.type().name;
}

// Sets one field, reporting a value the field cannot take.
void setField(SceneBuilder& builder, Component& component, const FieldInfo& field,
              const json& value, Resolver& resolver, const Frame& frame, const std::string& where) {
  // A ValueError already carries a message fit for the author; any other exception gets the "bad
  // value" prefix. Neither escapes, so the remaining fields are still tried.
  try {
    field.set(component, value, resolver);
  } catch (const ValueError& e) {
    builder.problem(frame, where, componentContext(component), e.what());
  } catch (const std::exception& e) {
    builder.problem(frame, where, componentContext(component),
                    std::string("bad value: ") + e.what());
  }
}

std::string privateField(const Component& c, const FieldInfo& field) {
  return inQuotes(field.name) + " is a private field of " + c.type().name +
         "; scene data cannot set it";
}

}  // namespace

// Paths are relative to the frame. An ambiguous one throws ValueError out of here, which setField
// turns into a problem at the field.
SceneObject* FrameResolver::object(std::string_view path) {
  return builder_.findObject(frame_, path);
}

// Unlike object paths, asset names are the same in every frame, so the frame plays no part.
Asset* FrameResolver::asset(std::string_view name) {
  return scene_.findAsset(name);
}

// An empty name gives -1 without asking the scene.
int FrameResolver::layer(std::string_view name) {
  return name.empty() ? -1 : scene_.layer(name);
}

const TypeInfo* FrameResolver::type(std::string_view name) {
  return scene_.engine().registry().find(name);
}

std::string FrameResolver::missingObject(std::string_view path) {
  return builder_.missingObject(frame_, path);
}

std::string FrameResolver::unknownType(std::string_view name) {
  // The qualifier is needed: inside this class the plain name finds this member, which hides the
  // free function.
  return loading::unknownType(scene_.engine().registry(), name);
}

std::string unknownType(const Registry& registry, std::string_view name) {
  std::vector<std::string> names;
  for (const auto& [typeName, type] : registry.types()) names.push_back(typeName);
  return "unknown component type " + inQuotes(name) + didYouMean(name, names);
}

std::string noSuchField(const TypeInfo& type, std::string_view name) {
  std::vector<std::string> names;
  for (const auto& f : type.fields) {
    // Private fields are left out of the suggestions, because choosing one would only lead to the
    // privateField message.
    if (f.isPublic) names.push_back(f.name);
  }
  return type.name + " has no field " + inQuotes(name) + didYouMean(name, names);
}

// Walks the path a second time, purely to word the message: it stops at the first part with no
// match and lists what is there instead. For "Yard/Gate/Lock" with a Yard but no Gate, it names
// "Gate", not "Lock".
std::string SceneBuilder::missingObject(const Frame& frame, std::string_view path,
                                        std::string_view scope) const {
  std::string message = "no object at path " + inQuotes(path) + std::string(scope);
  std::string_view rest = path;
  SceneObject* at = frame.root;
  if (!rest.empty() && rest.front() == '/') {
    // A null `at` stands for the top level, so the next part is sought among the scene's roots.
    at = nullptr;
    rest.remove_prefix(1);
  }
  while (!rest.empty()) {
    const auto slash = rest.find('/');
    const std::string_view part = rest.substr(0, slash);
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    if (part == ".") continue;
    const auto& level = at ? at->children() : scene_->roots();
    SceneObject* found = nullptr;
    std::vector<std::string> names;
    for (SceneObject* candidate : level) {
      names.push_back(candidate->name());
      // The first of several namesakes is followed here; findObject is the one that rejects them.
      if (candidate->name() == part && !found) found = candidate;
    }
    if (found) {
      at = found;
      continue;
    }
    const std::string parent = at ? "under " + inQuotes(at->path()) : "at the top level";
    message += ": nothing named " + inQuotes(part) + " " + parent + didYouMean(part, names);
    message += names.empty() ? "; it has no children" : "; there are " + someNames(names);
    return message;
  }
  // Reached when no part failed to match, as with an empty path, so there is no detail to add.
  return message;
}

// Like Scene::find, but in a frame (a piece instance's root, or the top level with a leading
// "/"), with "." for the frame's root, and an error for a name two siblings share on the way.
SceneObject* SceneBuilder::findObject(const Frame& frame, std::string_view path) const {
  // The loop eats `path` from the front, so the whole text is kept for the ambiguity message.
  const std::string full(path);
  // An empty path means no object, not the frame's root; that is written ".".
  if (path.empty()) return nullptr;
  SceneObject* at = frame.root;
  if (!path.empty() && path.front() == '/') {
    at = nullptr;
    path.remove_prefix(1);
  }
  while (!path.empty()) {
    const auto slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    // The last part leaves an empty rest, which ends the loop. A trailing slash does the same, so
    // "Yard/" finds Yard, while "Yard//Gate" meets an empty part and finds nothing.
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    if (part == ".") continue;
    if (part.empty()) return nullptr;
    const auto& level = at ? at->children() : scene_->roots();
    SceneObject* found = nullptr;
    for (SceneObject* candidate : level) {
      if (candidate->name() != part) continue;
      // The scan goes on past the first match to catch a second one, at each level of the path.
      // Two siblings named Gate make "Gate/Lock" an error even if just one of them has a Lock.
      if (found) {
        throw ValueError("ambiguous path " + inQuotes(full) + ": more than one object named " +
                         inQuotes(part) +
                         (at ? " under " + inQuotes(at->path()) : " at the top level"));
      }
      found = candidate;
    }
    if (!found) return nullptr;
    at = found;
  }
  return at;
}

void SceneBuilder::applyComponentFields() {
  for (const auto& pending : components_) applyFields(pending);
}

void SceneBuilder::applyFields(const PendingComponent& pending) {
  Component& component = *pending.component;
  const TypeInfo& type = component.type();
  const json& entry = *pending.entry;
  FrameResolver resolver(*this, *scene_, *pending.frame);
  // Looping over the type's fields rather than the file's keys is what gives declaration order. A
  // field the entry doesn't mention is left as it was.
  for (const FieldInfo& field : type.fields) {
    const auto value = entry.find(field.name);
    if (value == entry.end()) continue;
    const std::string where = pending.where + "/" + pointerKey(field.name);
    if (!field.isPublic) {
      problem(*pending.frame, where, componentContext(component), privateField(component, field));
      continue;
    }
    setField(*this, component, field, *value, resolver, *pending.frame, where);
  }
  // The second pass finds the keys that match no field. "type" is exempt since it isn't a field
  // value, and private fields were reported in the first pass.
  for (auto it = entry.begin(); it != entry.end(); ++it) {
    if (it.key() == "type" || type.field(it.key())) continue;
    problem(*pending.frame, pending.where + "/" + pointerKey(it.key()), componentContext(component),
            noSuchField(type, it.key()));
  }
}

void SceneBuilder::applyOverrides() {
  // A piece's own "set" blocks (deeper frames) go first, so the file that places the piece has
  // the last word.
  std::stable_sort(overrides_.begin(), overrides_.end(), [](const auto& a, const auto& b) {
    // Deeper frames sort first: overrides from depths 0, 2 and 1 run as 2, 1, 0, and the one from
    // depth 0 stays. The sort is stable, so at equal depth the one queued later wins.
    return a.valueFrame->pieceDepth > b.valueFrame->pieceDepth;
  });
  for (const auto& pending : overrides_) applyOverride(pending);
}

// Two frames are in play: `instance` is where the target object is sought, `valueFrame` is where
// the override was written and where its problems are reported.
void SceneBuilder::applyOverride(const PendingOverride& pending) {
  const Frame& frame = *pending.valueFrame;
  const std::string& key = pending.key;
  const auto hash = key.find('#');
  // The dot is sought after the "#", so object names may contain dots: "Lamp.01#Light.range" has
  // its hash at 7 and dot at 13, giving path "Lamp.01", type "Light" and field "range".
  const auto dot = hash == std::string::npos ? std::string::npos : key.find('.', hash);
  // A missing "#" also leaves `dot` at npos, so the first test covers both. The others refuse an
  // empty type or field name; an empty path is allowed.
  if (dot == std::string::npos || dot == hash + 1 || dot + 1 == key.size()) {
    problem(frame, pending.where, "",
            "a set key must be \"Path#Type.field\" (path inside the piece), got " + inQuotes(key));
    return;
  }
  const std::string path = key.substr(0, hash);
  const std::string typeName = key.substr(hash + 1, dot - hash - 1);
  const std::string fieldName = key.substr(dot + 1);
  SceneObject* object = nullptr;
  try {
    // An empty path, as in "#Light.range", means the root of the piece instance.
    object = findObject(*pending.instance, path.empty() ? "." : path);
  } catch (const ValueError& e) {
    problem(frame, pending.where, "", e.what());
    return;
  }
  if (!object) {
    problem(frame, pending.where, "",
            missingObject(*pending.instance, path, " in the piece instance"));
    return;
  }
  const TypeInfo* type = engine_.registry().find(typeName);
  if (!type) {
    problem(frame, pending.where, "", unknownType(engine_.registry(), typeName));
    return;
  }
  // Types are matched by address, so only a component of exactly this type counts. If the object
  // has several, the first one gets the value.
  auto found = std::find_if(object->components().begin(), object->components().end(),
                            [&](const Component* c) { return &c->type() == type; });
  if (found == object->components().end()) {
    problem(frame, pending.where, "",
            "object " + inQuotes(object->path()) + " has no " + typeName + " component");
    return;
  }
  Component& component = **found;
  const FieldInfo* field = type->field(fieldName);
  if (!field) {
    problem(frame, pending.where, componentContext(component), noSuchField(*type, fieldName));
    return;
  }
  if (!field->isPublic) {
    problem(frame, pending.where, componentContext(component), privateField(component, *field));
    return;
  }
  // Names inside the value are resolved from the frame that wrote it, not from the piece, so an
  // override can point at objects outside the piece it changes.
  FrameResolver resolver(*this, *scene_, frame);
  setField(*this, component, *field, *pending.value, resolver, frame, pending.where);
}

// Only checks that each name leads to a material; it assigns nothing.
void SceneBuilder::checkMaterials() {
  for (const auto& pending : materials_) {
    const Asset* asset = scene_->findAsset(pending.name);
    const std::string context = "object " + inQuotes(pending.object->path());
    if (!asset) {
      problem(*pending.frame, pending.where, context, "no asset named " + inQuotes(pending.name));
    } else if (asset->kind() != "Material") {
      problem(*pending.frame, pending.where, context,
              "asset " + inQuotes(pending.name) + " is a " + std::string(asset->kind()) +
                  ", not a Material");
    }
  }
}

void SceneBuilder::resolveVideoSounds() {
  for (const auto& pending : videoSounds_) {
    // All kinds of asset share one set of names, so a lookup can succeed and still give the wrong
    // kind. A "sound" that names a material is reported, and setSound isn't called.
    Asset* asset = scene_->findAsset(pending.name);
    const std::string context = "VideoClip " + inQuotes(pending.video->name());
    if (!asset) {
      problem(*pending.frame, pending.where, context, "no asset named " + inQuotes(pending.name));
    } else if (auto* sound = dynamic_cast<AudioClip*>(asset)) {
      pending.video->setSound(sound);
    } else {
      problem(*pending.frame, pending.where, context,
              "asset " + inQuotes(pending.name) + " is a " + std::string(asset->kind()) +
                  ", not a AudioClip");
    }
  }
}

}  // namespace glowplug::loading
