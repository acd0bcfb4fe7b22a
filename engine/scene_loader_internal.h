// The scene loader's stages, shared by its source files: reading and checking JSON files, the data
// folder's path rules, building objects and pieces, assets, and applying field values once every
// object of the scene exists. Nothing outside engine/scene_loader*.cpp includes this.
#pragma once

#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/codec.h"
#include "engine/engine.h"
#include "engine/scene.h"

namespace glowplug {

class Component;
class SceneObject;
class VideoClip;
struct TypeInfo;

namespace loading {

using nlohmann::json;

// Deeper JSON than this is refused before anything reads it, so no recursive walk (ours or the
// JSON library's printing) can run out of stack on hostile input.
inline constexpr int kMaxJsonDepth = 128;
// Objects nested deeper than this are refused; real scenes stay far below it.
inline constexpr int kMaxObjectDepth = 48;
// Pieces inside pieces, as a backstop to cycle detection.
inline constexpr int kMaxPieceDepth = 16;
// The most objects, and components, a scene may expand to with all its pieces placed: many times
// the town, yet small enough that pieces placing pieces many times over are refused in a moment
// rather than filling the memory.
inline constexpr size_t kMaxSceneObjects = 100000;
inline constexpr size_t kMaxSceneComponents = 200000;

// Every problem found so far, already worded for the scene author.
using Problems = std::vector<std::string>;

// Escapes a key for a JSON pointer ("/" and "~" inside keys).
std::string pointerKey(std::string_view key);
// Parses JSON text (comments allowed). On malformed text adds "file:line:col: malformed JSON: ..."
// and returns nothing. Numbers outside the float range are reported (and zeroed so no codec meets
// them); too-deep nesting is reported and the document refused.
std::optional<json> parseDocument(std::string_view text, const std::string& label,
                                  Problems& problems, const std::string& usedBy = "");
// Reads a whole file; nothing when it cannot be read.
std::optional<std::string> readFile(const std::filesystem::path& path);

// The data folder: every file named by scene data must lie inside it.
class DataFolder {
 public:
  enum class Check { Ok, Outside, Missing, Loop };

  explicit DataFolder(const std::filesystem::path& dir);
  const std::filesystem::path& root() const { return root_; }
  // Checks a relative path from scene data and gives the full path in `full`.
  Check locate(std::string_view relative, std::filesystem::path& full) const;
  // How messages name a file: from the folder as given, "scenes/pieces/taxi.json", for files
  // inside it.
  std::string label(const std::filesystem::path& full) const;
  bool contains(const std::filesystem::path& full) const;

 private:
  std::filesystem::path root_;  // weakly canonical
  std::string prefix_;          // the folder as given (empty for "."), for labels
};

// The file an entry is written in, and what its relative paths start from.
struct Frame {
  std::string file;             // label of the file
  SceneObject* root = nullptr;  // a piece instance's root; nullptr: the scene's top level
  std::string via;              // "piece instance \"Taxi\" placed at scenes/town.json /objects/3"
  int pieceDepth = 0;           // 0 for the scene file
};

// A component waiting for its field values.
struct PendingComponent {
  Component* component;
  const json* entry;
  const Frame* frame;
  std::string where;
};

// A piece instance's "set" block entry, applied after the piece's own values.
struct PendingOverride {
  const Frame* instance;    // key paths are relative to this instance's root
  const Frame* valueFrame;  // the file the set block is written in: values resolve here
  std::string key;
  const json* value;
  std::string where;
};

// A shape's material, checked once every asset of the scene (and its pieces) is known.
struct PendingMaterial {
  SceneObject* object;
  std::string name;
  const Frame* frame;
  std::string where;
};

// A video's sound track, found once every asset of the scene (and its pieces) is known.
struct PendingVideoSound {
  VideoClip* video;
  std::string name;
  const Frame* frame;
  std::string where;
};

// One asset definition as written, for telling identical repeats from conflicts.
struct AssetDefinition {
  std::string kind;
  json definition;
  std::string place;  // "scenes/pieces/lamp.json /assets/materials/0"
};

// A piece file, read once per load however many instances use it.
struct PieceFile {
  std::string label;
  std::optional<json> document;
  bool assetsCollected = false;
};

class SceneBuilder {
 public:
  SceneBuilder(Engine& engine, const DataFolder& data, std::string label, std::string defaultName);
  // Builds the scene from its parsed document; throws LoadError listing every problem.
  std::unique_ptr<Scene> build(const json& document);
  Problems& problems() { return problems_; }

  // Stage helpers (scene_loader_objects.cpp).
  void readSettings(const json& document, const Frame& frame);
  // `rename` is a piece instance's name for the root it builds.
  SceneObject* buildObject(const json& entry, const std::string& where, const Frame& frame,
                           SceneObject* parent, int depth, const std::string* rename = nullptr);

  // Assets (scene_loader_assets.cpp).
  void collectAssets(const json& assets, const std::string& where, const Frame& frame);

  // Field values (scene_loader_fields.cpp).
  void applyComponentFields();
  void applyOverrides();
  void checkMaterials();
  void resolveVideoSounds();
  void addVideoSound(VideoClip& video, const json& entry, const std::string& where,
                     const Frame& frame, const std::string& context);
  // Finds an object by path in a frame; throws ValueError naming an ambiguous path.
  SceneObject* findObject(const Frame& frame, std::string_view path) const;
  // Why a path names nothing: the nearest object on the way that exists, its children, and the
  // names nearest the one that is missing.
  // `scope` follows the path: " in the piece instance".
  std::string missingObject(const Frame& frame, std::string_view path,
                            std::string_view scope = "") const;

  // Reports a problem. One inside a piece is reported once however many instances meet it (the
  // first instance's place shown), with the count of the places it stands for.
  void problem(const Frame& frame, const std::string& where, const std::string& context,
               const std::string& text);
  // Every problem as reported: the repeated ones with their counts.
  Problems reported() const;

 private:
  // Counts an object or component about to be made; refuses the scene past the limits.
  void countObject(const Frame& frame, const std::string& where);
  void countComponent(const Frame& frame, const std::string& where);
  SceneObject* buildPlainObject(const json& entry, const std::string& where, const Frame& frame,
                                SceneObject* parent, int depth, const std::string* rename);
  SceneObject* buildInstance(const json& entry, const std::string& where, const Frame& frame,
                             SceneObject* parent, int depth, const std::string* rename);
  PieceFile* openPiece(const json& entry, const std::string& where, const Frame& frame,
                       std::filesystem::path& full);
  void applyProperties(SceneObject& object, const json& entry, const std::string& where,
                       const Frame& frame);
  static constexpr int kMaxSlot = 15;
  void readShapeSlot(SceneObject& object, const json& shape, const std::string& where,
                     const Frame& frame);
  void readShape(SceneObject& object, const json& shape, const std::string& where,
                 const Frame& frame);
  void addComponents(SceneObject& object, const json& list, const std::string& where,
                     const Frame& frame);
  void addChildren(SceneObject& parent, const json& list, const std::string& where,
                   const Frame& frame, int depth);
  void recordOverrides(const json& set, const std::string& where, const Frame& instance,
                       const Frame& valueFrame);
  int layerOf(const json& value, const std::string& where, const Frame& frame,
              const std::string& context);
  void readLayers(const json& layers, const Frame& frame);
  void readPhysics(const json& physics, const Frame& frame);
  void readRender(const json& render, const Frame& frame);
  void collectAssetList(const json& list, const std::string& kind, const std::string& where,
                        const Frame& frame);
  void defineAsset(const json& entry, const std::string& kind, const std::string& where,
                   const Frame& frame);
  bool checkAssetFile(const json& entry, const std::string& where, const Frame& frame,
                      std::string& file);
  void applyFields(const PendingComponent& pending);
  void applyOverride(const PendingOverride& pending);

  Engine& engine_;
  const DataFolder& data_;
  std::unique_ptr<Scene> scene_;
  std::string defaultName_;
  Problems problems_;
  std::deque<Frame> frames_;  // stable addresses: pending entries point at them
  std::vector<PendingComponent> components_;
  std::vector<PendingOverride> overrides_;
  std::vector<PendingMaterial> materials_;
  std::vector<PendingVideoSound> videoSounds_;
  std::map<std::string, AssetDefinition, std::less<>> assets_;
  std::map<std::string, PieceFile> pieces_;  // by full path
  // Each piece path as the data folder resolved it, so a piece placed a hundred times is looked
  // up on disk once.
  std::map<std::string, std::pair<DataFolder::Check, std::filesystem::path>, std::less<>> located_;
  std::vector<std::string> pieceStack_;  // full paths of the pieces being built, outermost first
  std::map<std::string, size_t> repeatable_;  // a piece's problem, without the instance: its index
  std::map<size_t, size_t> places_;           // index of a problem met more than once: the count
  size_t objects_ = 0;                        // objects made so far
  size_t componentsMade_ = 0;                 // components made so far
};

// Resolves references in the frame of the file a value is written in.
class FrameResolver : public Resolver {
 public:
  FrameResolver(const SceneBuilder& builder, const Scene& scene, const Frame& frame)
      : builder_(builder), scene_(scene), frame_(frame) {}
  SceneObject* object(std::string_view path) override;
  Asset* asset(std::string_view name) override;
  int layer(std::string_view name) override;
  const TypeInfo* type(std::string_view name) override;
  std::string missingObject(std::string_view path) override;
  std::string unknownType(std::string_view name) override;

 private:
  const SceneBuilder& builder_;
  const Scene& scene_;
  const Frame& frame_;
};

// For codecs of plain values (numbers, vectors, colours), which never look anything up.
class PlainValues : public Resolver {
 public:
  SceneObject* object(std::string_view) override { return nullptr; }
  Asset* asset(std::string_view) override { return nullptr; }
  int layer(std::string_view) override { return -1; }
  const TypeInfo* type(std::string_view) override { return nullptr; }
};

// Checks that an entry has only the keys it may have; reports each other key.
void checkKeys(SceneBuilder& builder, const json& entry,
               std::initializer_list<std::string_view> keys, const std::string& what,
               const std::string& where, const Frame& frame, const std::string& context = "");
std::string inQuotes(std::string_view text);
// "unknown component type \"X\"", with the registered names nearest it.
std::string unknownType(const Registry& registry, std::string_view name);
// "T has no field \"x\"", with T's field names nearest it.
std::string noSuchField(const TypeInfo& type, std::string_view name);
// The message for a path whose symbolic links lead round in a circle.
std::string loopMessage(std::string_view file);

}  // namespace loading
}  // namespace glowplug
