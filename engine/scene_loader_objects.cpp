// Building the scene graph: the scene's settings, objects with their transforms and shapes,
// components (created empty; values come later), and piece instances.
#include <algorithm>

#include "engine/component.h"
#include "engine/registry.h"
#include "engine/scene_loader_internal.h"
#include "engine/scene_object.h"

namespace glowplug::loading {
namespace fs = std::filesystem;

namespace {

// Decodes one optional plain value and reports a bad one. The result is true only when the key was
// present and decoded, so a caller can tell a fresh value from an untouched one. A missing key is
// not a problem: it gives false silently, and `out` keeps what it held.
template <class T>
bool readValue(SceneBuilder& builder, const json& entry, const char* key, T& out,
               const std::string& where, const Frame& frame, const std::string& context = "") {
  if (!entry.contains(key)) return false;
  PlainValues plain;
  try {
    // The codec works on a copy, so one that throws halfway cannot leave `out` partly written. The
    // copy starts from the current value rather than from a blank one.
    T value = out;
    Codec<T>::fromJson(entry[key], value, plain);
    out = value;
    return true;
  } catch (const ValueError& e) {
    builder.problem(frame, where + "/" + key, context, e.what());
    return false;
  }
}

// As readValue, with both limits allowed. The range is tested on a copy before `out` is written:
// an ambientIntensity of 9 against 0 to 8 is reported as "number out of range: 9.000000 (allowed
// 0.000000 to 8.000000)" and the old intensity stays.
bool readRanged(SceneBuilder& builder, const json& entry, const char* key, float& out, float low,
                float high, const std::string& where, const Frame& frame) {
  float value = out;
  if (!readValue(builder, entry, key, value, where, frame)) return false;
  if (value < low || value > high) {
    builder.problem(frame, where + "/" + key, "",
                    "number out of range: " + std::to_string(value) + " (allowed " +
                        std::to_string(low) + " to " + std::to_string(high) + ")");
    return false;
  }
  out = value;
  return true;
}

// The position in this table is cast straight to Shape::Kind, so the order must match that enum:
// "box" is 1, "sphere" is 3. The blank entry holds place 0 and is left out of the search.
constexpr std::string_view kShapeKinds[] = {"", "box", "cylinder", "sphere", "capsule", "plane"};

std::string objectContext(const SceneObject& object) {
  return "object " + inQuotes(object.path());
}

// What is wrong with an object name, or nothing: paths split at '/', targets at '#', and a NUL
// ends a name early wherever it is passed on as text.
std::string badName(const std::string& name) {
  if (name.empty()) return "an object name cannot be empty";
  // The length 3 is needed: a string_view made from the bare literal would end at the NUL and miss
  // it.
  if (name.find_first_of(std::string_view("/#\0", 3)) != std::string::npos) {
    // JSON printing shows a NUL as a visible escape. The replace handler matters because the
    // default one throws on invalid UTF-8, which would lose the message.
    return "an object name cannot hold '/', '#' or NUL (they break paths), got " +
           json(name).dump(-1, ' ', false, json::error_handler_t::replace);
  }
  return "";
}

}  // namespace

// Layers come first because the physics "ignore" pairs may name them, and layerOf looks those
// names up in the scene. The sections are optional and independent, so a bad one does not stop the
// next from being read.
void SceneBuilder::readSettings(const json& document, const Frame& frame) {
  if (document.contains("layers")) readLayers(document["layers"], frame);
  if (document.contains("physics")) readPhysics(document["physics"], frame);
  if (document.contains("render")) readRender(document["render"], frame);
}

// Fills the scene's table of 32 layer names, indexed by number. Bad entries are reported and
// skipped while the rest still count. The JSON library walks keys in sorted order, not file order,
// so with {"Water": 4, "Ground": 4} "Ground" takes slot 4 and "Water" is reported.
void SceneBuilder::readLayers(const json& layers, const Frame& frame) {
  if (!layers.is_object()) {
    problem(frame, "/layers", "",
            "expected {\"LayerName\": number, ...}, got " + describeJson(layers));
    return;
  }
  for (auto it = layers.begin(); it != layers.end(); ++it) {
    const std::string where = "/layers/" + pointerKey(it.key());
    const json& number = it.value();
    // The range is checked at 64 bits before the value is narrowed to int; otherwise 4294967296
    // could turn into layer 0. A number written 3.0 is a float to the library and is refused.
    if (!number.is_number_integer() || number.get<int64_t>() < 0 || number.get<int64_t>() > 31) {
      problem(frame, where, "",
              "a layer number must be a whole number from 0 to 31, got " + describeJson(number));
      continue;
    }
    // An empty string in the table marks a free slot, so an empty name would leave its number
    // looking unused.
    if (it.key().empty()) {
      problem(frame, where, "", "a layer name cannot be empty");
      continue;
    }
    auto& slot = scene_->layerNames[static_cast<size_t>(number.get<int>())];
    if (!slot.empty()) {
      problem(frame, where, "",
              "layers " + inQuotes(slot) + " and " + inQuotes(it.key()) + " both use number " +
                  number.dump());
      continue;
    }
    slot = it.key();
  }
}

// Gravity and the ignore list are read separately, so a bad gravity still lets the pairs be read.
// Needs the scene's layer names in place already.
void SceneBuilder::readPhysics(const json& physics, const Frame& frame) {
  if (!physics.is_object()) {
    problem(frame, "/physics", "",
            "expected {\"gravity\": ..., \"ignore\": ...}, got " + describeJson(physics));
    return;
  }
  checkKeys(*this, physics, {"gravity", "ignore"}, "the physics settings", "/physics", frame);
  readValue(*this, physics, "gravity", scene_->physicsSettings.gravity, "/physics", frame);
  if (!physics.contains("ignore")) return;
  const json& pairs = physics["ignore"];
  if (!pairs.is_array()) {
    problem(frame, "/physics/ignore", "",
            "expected a list of layer pairs, got " + describeJson(pairs));
    return;
  }
  for (size_t i = 0; i < pairs.size(); ++i) {
    const std::string where = "/physics/ignore/" + std::to_string(i);
    if (!pairs[i].is_array() || pairs[i].size() != 2) {
      problem(frame, where, "", "expected a pair of layers [a, b], got " + describeJson(pairs[i]));
      continue;
    }
    // Both layers are resolved before either result is tested, so a pair with two bad layers gets
    // both reported. Layer 0 is valid, which is why the test below is for >= 0.
    const int a = layerOf(pairs[i][0], where + "/0", frame, "");
    const int b = layerOf(pairs[i][1], where + "/1", frame, "");
    if (a >= 0 && b >= 0) scene_->physicsSettings.ignore(a, b);
  }
}

// Writes straight into the scene's settings, field by field. A field that is missing or refused
// keeps the value it had, and the others are still applied.
void SceneBuilder::readRender(const json& render, const Frame& frame) {
  if (!render.is_object()) {
    problem(frame, "/render", "",
            "expected the render settings as an object, got " + describeJson(render));
    return;
  }
  checkKeys(*this, render,
            {"ambientIntensity", "reflectionIntensity", "fog", "fogColor", "fogDensity"},
            "the render settings", "/render", frame);
  RenderSettings& r = scene_->renderSettings;
  readRanged(*this, render, "ambientIntensity", r.ambientIntensity, 0, 8, "/render", frame);
  readRanged(*this, render, "reflectionIntensity", r.reflectionIntensity, 0, 1, "/render", frame);
  readValue(*this, render, "fog", r.fog, "/render", frame);
  readValue(*this, render, "fogColor", r.fogColor, "/render", frame);
  readRanged(*this, render, "fogDensity", r.fogDensity, 0, 1e6f, "/render", frame);
}

// A layer by number or by a name the scene declares; -1 after reporting a bad one.
int SceneBuilder::layerOf(const json& value, const std::string& where, const Frame& frame,
                          const std::string& context) {
  // A number needs no declared name; being within 0 to 31 is enough. A string of digits such as
  // "3" does not come this way: it is looked up as a name.
  if (value.is_number_integer()) {
    const auto n = value.get<int64_t>();
    if (n >= 0 && n <= 31) return static_cast<int>(n);
    problem(frame, where, context, "layer number out of range (0 to 31): " + value.dump());
    return -1;
  }
  if (value.is_string()) {
    const int n = scene_->layer(value.get<std::string>());
    // The empty name is refused whatever the lookup gives, since unnamed slots hold empty strings
    // too.
    if (n >= 0 && !value.get<std::string>().empty()) return n;
    problem(frame, where, context,
            "no layer named " + value.dump() + " (declare it under \"layers\" in the scene file)");
    return -1;
  }
  problem(frame, where, context, "expected a layer number or name, got " + describeJson(value));
  return -1;
}

// The way in for every object entry, at the top of a file or below a parent. It recurses through
// addChildren and, for pieces, through buildInstance, so the depth limit sits here where both
// kinds pass. Returns nullptr once the problem is reported, and callers must expect that.
SceneObject* SceneBuilder::buildObject(const json& entry, const std::string& where,
                                       const Frame& frame, SceneObject* parent, int depth,
                                       const std::string* rename) {
  if (!entry.is_object()) {
    problem(frame, where, "",
            "expected an object entry {\"name\": ...}, got " + describeJson(entry));
    return nullptr;
  }
  if (depth > kMaxObjectDepth) {
    problem(frame, where, "",
            "objects nested more than " + std::to_string(kMaxObjectDepth) + " levels deep");
    return nullptr;
  }
  // The key alone decides, whatever its value; openPiece reports a "piece" that is not a string.
  if (entry.contains("piece")) return buildInstance(entry, where, frame, parent, depth, rename);
  return buildPlainObject(entry, where, frame, parent, depth, rename);
}

// Builds the object even when its name is missing or bad, so that problems in its shape,
// components and children come out in the same load. Given a `rename`, the entry's own name is
// neither used nor checked; buildInstance has already checked the new one.
SceneObject* SceneBuilder::buildPlainObject(const json& entry, const std::string& where,
                                            const Frame& frame, SceneObject* parent, int depth,
                                            const std::string* rename) {
  checkKeys(*this, entry,
            {"name", "tag", "layer", "active", "position", "rotation", "scale", "shape",
             "components", "children"},
            "an object entry", where, frame);
  std::string name;
  if (rename) {
    name = *rename;
  } else if (!entry.contains("name") || !entry["name"].is_string()) {
    problem(frame, where, "", "an object needs a \"name\" string");
  } else {
    name = entry["name"].get<std::string>();
    if (const std::string bad = badName(name); !bad.empty())
      problem(frame, where + "/name", "", bad);
  }
  // Counted before it is made, so a scene past the limit is refused without creating one more
  // object.
  countObject(frame, where);
  SceneObject& object = scene_->createObject(name, parent);
  applyProperties(object, entry, where, frame);
  if (entry.contains("shape")) readShape(object, entry["shape"], where + "/shape", frame);
  if (entry.contains("components")) addComponents(object, entry["components"], where, frame);
  if (entry.contains("children")) addChildren(object, entry["children"], where, frame, depth);
  return &object;
}

// Runs twice on a piece instance's root: first with the piece's own entry, then with the
// instance's. Each value starts from what the object holds and is set only when read, so the
// second pass changes just the keys it has. If the piece gives scale 2 and the instance only a
// position, the scale stays 2.
void SceneBuilder::applyProperties(SceneObject& object, const json& entry, const std::string& where,
                                   const Frame& frame) {
  const std::string context = objectContext(object);
  if (entry.contains("tag")) {
    if (entry["tag"].is_string()) {
      object.setTag(entry["tag"].get<std::string>());
    } else {
      problem(frame, where + "/tag", context,
              "expected a tag string, got " + describeJson(entry["tag"]));
    }
  }
  if (entry.contains("layer")) {
    const int layer = layerOf(entry["layer"], where + "/layer", frame, context);
    // A negative result means layerOf has already reported the problem.
    if (layer >= 0) object.setLayer(layer);
  }
  bool active = object.activeSelf();
  if (readValue(*this, entry, "active", active, where, frame, context)) object.setActive(active);
  Vec3 position = object.localPosition();
  if (readValue(*this, entry, "position", position, where, frame, context)) {
    object.setLocalPosition(position);
  }
  Quat rotation = object.localRotation();
  if (readValue(*this, entry, "rotation", rotation, where, frame, context)) {
    object.setLocalRotation(rotation);
  }
  Vec3 scale = object.localScale();
  if (readValue(*this, entry, "scale", scale, where, frame, context)) object.setLocalScale(scale);
}

// A bad kind does not end the reading: size, color, slot and material are still checked, so the
// author sees all of the shape's problems at once.
void SceneBuilder::readShape(SceneObject& object, const json& shape, const std::string& where,
                             const Frame& frame) {
  const std::string context = objectContext(object);
  if (!shape.is_object()) {
    problem(frame, where, context, "expected a shape {\"kind\": ...}, got " + describeJson(shape));
    return;
  }
  checkKeys(*this, shape, {"kind", "size", "color", "material", "slot"}, "a shape", where, frame,
            context);
  // A missing kind becomes JSON null and so takes the same path to the message as a kind of the
  // wrong type.
  const json kind = shape.contains("kind") ? shape["kind"] : json();
  // The search starts at place 1, so an empty string is not accepted as a kind. The distance is
  // later measured from place 0 to give the enum value.
  const auto* found = kind.is_string() ? std::find(std::begin(kShapeKinds) + 1,
                                                   std::end(kShapeKinds), kind.get<std::string>())
                                       : std::end(kShapeKinds);
  if (found == std::end(kShapeKinds)) {
    problem(
        frame, where + "/kind", context,
        "expected a shape kind (box, cylinder, sphere, capsule, plane), got " + describeJson(kind));
  } else {
    object.shape.kind = static_cast<Shape::Kind>(found - std::begin(kShapeKinds));
  }
  readValue(*this, shape, "size", object.shape.size, where, frame, context);
  readValue(*this, shape, "color", object.shape.color, where, frame, context);
  readShapeSlot(object, shape, where, frame);
  if (shape.contains("material")) {
    if (shape["material"].is_string()) {
      object.shape.material = shape["material"].get<std::string>();
      // Only the name can be stored now, because a piece placed later may still define the
      // material. The entry keeps the addresses of the object and the frame, so both must stay put
      // until checkMaterials has run.
      materials_.push_back({&object, object.shape.material, &frame, where + "/material"});
    } else {
      problem(frame, where + "/material", context,
              "expected a material name, got " + describeJson(shape["material"]));
    }
  }
}

// A material slot is a small whole number: renderers hold a handful of materials.
void SceneBuilder::readShapeSlot(SceneObject& object, const json& shape, const std::string& where,
                                 const Frame& frame) {
  if (!shape.contains("slot")) return;
  const json& slot = shape["slot"];
  // Checked at 64 bits before narrowing, as for layer numbers: 15 passes, while 16, -1 and 2.0 are
  // refused and leave the slot as it was.
  if (!slot.is_number_integer() || slot.get<int64_t>() < 0 || slot.get<int64_t>() > kMaxSlot) {
    problem(frame, where + "/slot", objectContext(object),
            "expected a material slot from 0 to " + std::to_string(kMaxSlot) + ", got " +
                describeJson(slot));
    return;
  }
  object.shape.slot = slot.get<int>();
}

// Creates the components in list order and queues their entries for applyComponentFields. An entry
// with no usable type is reported and skipped, and the ones after it are still made. Field names
// and values are not looked at here.
void SceneBuilder::addComponents(SceneObject& object, const json& list, const std::string& where,
                                 const Frame& frame) {
  const std::string context = objectContext(object);
  if (!list.is_array()) {
    problem(frame, where + "/components", context,
            "expected a list of components, got " + describeJson(list));
    return;
  }
  for (size_t i = 0; i < list.size(); ++i) {
    const std::string at = where + "/components/" + std::to_string(i);
    const json& entry = list[i];
    if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
      problem(frame, at, context,
              "a component entry needs a \"type\" string, got " + describeJson(entry));
      continue;
    }
    const std::string typeName = entry["type"].get<std::string>();
    const TypeInfo* type = engine_.registry().find(typeName);
    if (!type) {
      problem(frame, at + "/type", context, unknownType(engine_.registry(), typeName));
      continue;
    }
    countComponent(frame, at);
    Component& component = scene_->addComponent(object, *type);
    // Holds pointers into the parsed JSON and to the frame, not copies. The document must
    // therefore stay alive and unchanged until the fields are applied; a piece's document is kept
    // in pieces_ for this.
    components_.push_back({&component, &entry, &frame, at});
  }
}

void SceneBuilder::addChildren(SceneObject& parent, const json& list, const std::string& where,
                               const Frame& frame, int depth) {
  if (!list.is_array()) {
    problem(frame, where + "/children", objectContext(parent),
            "expected a list of objects, got " + describeJson(list));
    return;
  }
  for (size_t i = 0; i < list.size(); ++i) {
    // The result is dropped on purpose: a child that fails has reported itself, and its siblings
    // are still built.
    buildObject(list[i], where + "/children/" + std::to_string(i), frame, &parent, depth + 1);
  }
}

// Finds, checks and reads the piece an entry names, giving its resolved path in `full`. Returns
// nullptr when there is no usable document. Two caches are at work: located_ by the text as
// written, and pieces_ by the resolved path, so different spellings that resolve alike share one
// document.
PieceFile* SceneBuilder::openPiece(const json& entry, const std::string& where, const Frame& frame,
                                   fs::path& full) {
  const json& piece = entry["piece"];
  if (!piece.is_string()) {
    problem(frame, where + "/piece", "", "expected a piece file name, got " + describeJson(piece));
    return nullptr;
  }
  const std::string& file = piece.get_ref<const std::string&>();
  // A failed lookup is remembered as well, so later uses of a bad name get their own report
  // without going back to the disk.
  auto [located, unseen] = located_.try_emplace(file);
  if (unseen) located->second.first = data_.locate(file, located->second.second);
  const DataFolder::Check check = located->second.first;
  full = located->second.second;
  if (check == DataFolder::Check::Outside) {
    problem(frame, where + "/piece", "", "piece path outside the data folder: " + inQuotes(file));
    return nullptr;
  }
  if (check == DataFolder::Check::Loop) {
    problem(frame, where + "/piece", "", loopMessage(file));
    return nullptr;
  }
  if (check == DataFolder::Check::Missing) {
    problem(frame, where + "/piece", "",
            "unknown piece " + inQuotes(file) + ": no such file in " + data_.label(data_.root()));
    return nullptr;
  }
  const std::string key = full.string();
  // Must come before the pieces_ lookup: a piece in the middle of being built is already cached
  // there and would open again without complaint. The chain starts at the repeated piece, so with
  // c, a, b on the stack and b placing a, the message reads "a -> b -> a" and leaves c out.
  if (std::find(pieceStack_.begin(), pieceStack_.end(), key) != pieceStack_.end()) {
    std::string chain;
    for (auto it = std::find(pieceStack_.begin(), pieceStack_.end(), key); it != pieceStack_.end();
         ++it) {
      chain += data_.label(*it) + " -> ";
    }
    problem(frame, where + "/piece", "", "piece cycle: " + chain + data_.label(full));
    return nullptr;
  }
  // The entry stays even when reading or parsing fails, with no document in it. Later uses then
  // get nullptr without a second read or a second report. Returning its address is sound because a
  // std::map does not move its elements when nested pieces are added.
  auto [it, fresh] = pieces_.try_emplace(key);
  PieceFile& pieceFile = it->second;
  if (fresh) {
    pieceFile.label = data_.label(full);
    const std::string usedBy = "used at " + frame.file + " " + where;
    const auto text = readFile(full);
    if (!text) {
      problem(frame, where + "/piece", "", "cannot read piece " + inQuotes(file));
    } else {
      pieceFile.document = parseDocument(*text, pieceFile.label, problems_, usedBy);
    }
  }
  return pieceFile.document ? &pieceFile : nullptr;
}

// Places a piece in the tree. The piece's object is built first, then the instance's properties go
// over it, then its extra children are added, and its "set" block is queued for later. Two frames
// are in play: `inside` for what the piece file says and `frame` for what the placing file says;
// mixing them would resolve names and report problems in the wrong file.
SceneObject* SceneBuilder::buildInstance(const json& entry, const std::string& where,
                                         const Frame& frame, SceneObject* parent, int depth,
                                         const std::string* rename) {
  checkKeys(*this, entry,
            {"piece", "name", "tag", "layer", "active", "position", "rotation", "scale", "set",
             "children"},
            "a piece instance", where, frame);
  // The scene file has depth 0 and each instance adds one, so 16 levels are allowed and an
  // instance written at depth 16 is refused.
  if (frame.pieceDepth >= kMaxPieceDepth) {
    problem(frame, where, "",
            "pieces nested more than " + std::to_string(kMaxPieceDepth) + " deep");
    return nullptr;
  }
  fs::path full;
  PieceFile* piece = openPiece(entry, where, frame, full);
  if (!piece) return nullptr;
  const json& document = *piece->document;
  if (!document.is_object() || !document.contains("object")) {
    // The fault lies in the piece file, so it is reported under that file's label, with the place
    // that uses it in the text.
    problem(Frame{piece->label, nullptr, "", 0}, "/", "",
            "a piece file must be {\"assets\": {...}, \"object\": {...}} (used at " + frame.file +
                " " + where + ")");
    return nullptr;
  }
  // The outermost instance names the root: a piece whose object is itself an instance passes
  // its own name down only when nothing outside it gave one.
  if (!rename && entry.contains("name")) {
    if (entry["name"].is_string()) {
      // Points at the string inside the entry, which outlives the build below. When the name is
      // not a string, `rename` stays null and the piece's own name is used.
      rename = &entry["name"].get_ref<const std::string&>();
      if (const std::string bad = badName(*rename); !bad.empty()) {
        problem(frame, where + "/name", "", bad);
      }
    } else {
      problem(frame, where + "/name", "",
              "expected a name string, got " + describeJson(entry["name"]));
    }
  }
  // This copy is only for messages; `rename` is what names the object. It stays empty when neither
  // the instance nor the piece's object entry gives a name.
  std::string instanceName = rename ? *rename : "";
  if (!rename && document["object"].is_object() && document["object"].contains("name") &&
      document["object"]["name"].is_string()) {
    instanceName = document["object"]["name"].get<std::string>();
  }
  // Reads from the inside out, for example: piece instance "Lamp" placed at
  // scenes/pieces/street.json /object/children/0, within piece instance "Street" placed at
  // scenes/town.json /objects/3.
  std::string via =
      "piece instance " + inQuotes(instanceName) + " placed at " + frame.file + " " + where;
  if (!frame.via.empty()) via += ", within " + frame.via;
  // Appending to a deque leaves references to its elements valid, so `inside`, and `frame` when it
  // lives here too, survive the nested instances that add more. The frame is kept even if the
  // build fails, as queued entries may already point at it.
  frames_.push_back(Frame{piece->label, nullptr, via, frame.pieceDepth + 1});
  Frame& inside = frames_.back();
  // Assets belong to the file, not to the instance, so the first instance collects them and later
  // ones skip the work. The check of the file's top-level keys is done once in the same way.
  if (!piece->assetsCollected) {
    piece->assetsCollected = true;
    checkKeys(*this, document, {"assets", "object"}, "a piece file", "", inside);
    if (document.contains("assets")) collectAssets(document["assets"], "/assets", inside);
  }
  // On the stack only while the piece's own object is built. The instance's extra children come
  // after the pop, so a taxi instance may have another taxi as a child without being taken for a
  // cycle.
  pieceStack_.push_back(full.string());
  // The depth is passed on unchanged, because the piece's root stands in the instance's place
  // rather than one level below it.
  SceneObject* root = buildObject(document["object"], "/object", inside, parent, depth, rename);
  pieceStack_.pop_back();
  if (!root) return nullptr;
  // Entries queued during the build hold this frame's address, so they see the root once it is set
  // here. It has to be set before any of them is applied.
  inside.root = root;
  applyProperties(*root, entry, where, frame);
  // These children are written in the placing file, so they get its frame and not the piece's.
  if (entry.contains("children")) addChildren(*root, entry["children"], where, frame, depth);
  if (entry.contains("set")) recordOverrides(entry["set"], where + "/set", inside, frame);
  return root;
}

// Only queues the entries; keys are not split or looked up here, since the components have no
// values yet. Paths start from `instance`, while values resolve in `valueFrame`. An inner instance
// queues its block before the one around it does, so the list runs from the inside outward.
void SceneBuilder::recordOverrides(const json& set, const std::string& where, const Frame& instance,
                                   const Frame& valueFrame) {
  if (!set.is_object()) {
    problem(valueFrame, where, "",
            "expected {\"Path#Type.field\": value, ...}, got " + describeJson(set));
    return;
  }
  for (auto it = set.begin(); it != set.end(); ++it) {
    // The value is kept as a pointer into the document. The key is escaped for the place only:
    // "Body/Door#Light.color" is shown as "Body~1Door#Light.color" but stored as written.
    overrides_.push_back(
        {&instance, &valueFrame, it.key(), &it.value(), where + "/" + pointerKey(it.key())});
  }
}

}  // namespace glowplug::loading
