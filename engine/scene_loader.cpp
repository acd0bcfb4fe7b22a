// The scene library and the loader's outline: read the build list, find a scene's file, and run
// the stages (settings, objects and pieces, assets, then field values once every object exists).
#include "engine/scene_loader.h"

#include <algorithm>

#include "engine/scene.h"
#include "engine/scene_loader_internal.h"

namespace glowplug {
namespace fs = std::filesystem;
using loading::json;

namespace {

// The separator is added only once something has been written, so "a" and "b" give "a\nb" with no
// trailing newline, and an empty list gives an empty string.
std::string joinLines(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& line : lines) out += (out.empty() ? "" : "\n") + line;
  return out;
}

// The size test comes first because the unsigned subtraction would wrap for a text shorter than
// the ending, and substr would then throw.
bool endsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// Without a document there is nothing to build, so the parse problems are thrown at once.
// Otherwise they move into the builder, where they count with those found later and still fail the
// load.
std::unique_ptr<Scene> loadScene(Engine& engine, std::string_view text, const std::string& label,
                                 const loading::DataFolder& data, const std::string& defaultName) {
  loading::Problems problems;
  auto document = loading::parseDocument(text, label, problems);
  if (!document) throw LoadError(problems);
  loading::SceneBuilder builder(engine, data, label, defaultName);
  builder.problems() = std::move(problems);
  return builder.build(*document);
}

}  // namespace

// The base class is initialised before the member, so joinLines reads the list before it is moved
// into problems_.
LoadError::LoadError(std::vector<std::string> problems)
    : std::runtime_error(joinLines(problems)), problems_(std::move(problems)) {}

// Trouble with the list as a whole throws at once, while faults in single entries are gathered and
// thrown together at the end. After success buildList_ and buildFiles_ run in parallel: the same
// index gives a scene's name and its file, and load() depends on that.
SceneLibrary::SceneLibrary(fs::path dataDir) : dataDir_(std::move(dataDir)) {
  const loading::DataFolder data(dataDir_);
  std::error_code ec;
  const fs::file_status folder = fs::status(dataDir_, ec);
  // Rejects only something that exists and is not a folder; a path that does not exist gets past
  // this test.
  if (fs::exists(folder) && !fs::is_directory(folder)) {
    throw LoadError({dataDir_.string() + ": not a data folder: it is a file, not a folder"});
  }
  const fs::path listPath = data.root() / "build.json";
  const std::string label = data.label(listPath);
  // The build list obeys the rule of every file scene data names: it lies inside the folder.
  const fs::path real = fs::weakly_canonical(listPath, ec);
  // A link loop leaves no resolved path to test for containment, so it is recognised by its error
  // code first. Other resolution errors skip the containment test and go on to the checks below.
  if (ec == std::errc::too_many_symbolic_link_levels) {
    throw LoadError({label + ": " + loading::loopMessage("build.json")});
  }
  if (!ec && !data.contains(real)) {
    throw LoadError({label + ": the build list lies outside the data folder (a symbolic link to " +
                     loading::inQuotes(real.string()) + ")"});
  }
  if (fs::is_directory(listPath, ec)) {
    throw LoadError({label + ": the build list is a folder, not a file"});
  }
  const auto text = loading::readFile(listPath);
  if (!text) throw LoadError({label + ": cannot read the build list"});
  loading::Problems problems;
  const auto document = loading::parseDocument(*text, label, problems);
  if (!document) throw LoadError(problems);
  // Records a problem without throwing, so one run can report several faulty entries.
  auto fail = [&](const std::string& where, const std::string& what) {
    problems.push_back(label + ": " + where + ": " + what);
  };
  if (!document->is_object() || !document->contains("scenes") ||
      !(*document)["scenes"].is_array()) {
    throw LoadError({label + ": expected {\"scenes\": [{\"name\": ..., \"file\": ...}, ...]}"});
  }
  for (auto it = document->begin(); it != document->end(); ++it) {
    if (it.key() != "scenes") fail("/" + loading::pointerKey(it.key()), "unknown key");
  }
  const json& scenes = (*document)["scenes"];
  if (scenes.empty()) fail("/scenes", "the build list names no scenes");
  for (size_t i = 0; i < scenes.size(); ++i) {
    const std::string where = "/scenes/" + std::to_string(i);
    const json& entry = scenes[i];
    // The presence tests must precede the lookups, since indexing a const json object with a
    // missing key is undefined. With both keys known to be there, a size other than 2 means an
    // extra key: name, file and one more make 3, and the entry is refused.
    if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string() ||
        !entry.contains("file") || !entry["file"].is_string() || entry.size() != 2) {
      fail(where, "expected {\"name\": \"SceneName\", \"file\": \"file.json\"}, got " +
                      describeJson(entry));
      continue;
    }
    const std::string name = entry["name"].get<std::string>();
    const std::string file = entry["file"].get<std::string>();
    if (name.empty()) fail(where + "/name", "a scene name cannot be empty");
    // Only earlier entries are in buildList_ at this point, so the report lands on the repeat and
    // not on the first use of the name.
    if (std::find(buildList_.begin(), buildList_.end(), name) != buildList_.end()) {
      fail(where + "/name", "scene " + loading::inQuotes(name) + " is listed twice");
    }
    fs::path full;
    const auto check = data.locate(file, full);
    if (check == loading::DataFolder::Check::Outside) {
      fail(where + "/file", "scene path outside the data folder: " + loading::inQuotes(file));
    } else if (check == loading::DataFolder::Check::Missing) {
      fail(where + "/file", "missing file " + loading::inQuotes(file));
    } else if (check == loading::DataFolder::Check::Loop) {
      fail(where + "/file", loading::loopMessage(file));
    }
    // Both lists grow together, even for an entry with a problem, so a later repeat of its name is
    // still noticed. An unusable path cannot reach load(), because the check after the loop
    // throws.
    buildList_.push_back(name);
    buildFiles_.push_back(full);
  }
  if (!problems.empty()) throw LoadError(problems);
}

// A request ending in ".json" is taken as a path, anything else as a name from the build list.
// Both ways end with a file and a default scene name, which the document may replace with its own
// "scene" value.
std::unique_ptr<Scene> SceneLibrary::load(Engine& engine, std::string_view nameOrFile) const {
  const loading::DataFolder data(dataDir_);
  fs::path file;
  std::string defaultName;
  std::error_code ec;
  if (endsWith(nameOrFile, ".json")) {
    const fs::path given(nameOrFile);
    // A file reachable from the current folder wins over one of the same name in the data folder.
    // An absolute path is kept even if nothing is there, and the next check reports it.
    if (given.is_absolute() || fs::is_regular_file(given, ec)) {
      file = given;
    } else {
      file = data.root() / given;
    }
    if (!fs::is_regular_file(file, ec)) {
      throw LoadError({"no scene file " + loading::inQuotes(nameOrFile) +
                       " (looked in the current folder and in " + dataDir_.string() + ")"});
    }
    // Paths compare by their text, not by the file they lead to, so links and relative parts are
    // resolved before the comparison with buildFiles_.
    file = fs::weakly_canonical(fs::absolute(file, ec), ec);
    defaultName = file.stem().string();
    // A file outside the build list keeps its stem as the name, "hall" for "hall.json". There is
    // no early exit, so if two entries share the file, the later entry's name is used.
    for (size_t i = 0; i < buildFiles_.size(); ++i) {
      if (buildFiles_[i] == file) defaultName = buildList_[i];
    }
  } else {
    const auto it = std::find(buildList_.begin(), buildList_.end(), nameOrFile);
    if (it == buildList_.end()) {
      std::string names;
      for (const auto& n : buildList_) names += (names.empty() ? "" : ", ") + n;
      throw LoadError({"no scene named " + loading::inQuotes(nameOrFile) +
                       " in the build list (it has: " + names + ")"});
    }
    file = buildFiles_[static_cast<size_t>(it - buildList_.begin())];
    defaultName = *it;
  }
  // A file outside the data folder is named as it was asked for.
  const std::string label = data.contains(file) ? data.label(file) : std::string(nameOrFile);
  const auto text = loading::readFile(file);
  if (!text) throw LoadError({label + ": cannot read the file"});
  return loadScene(engine, *text, label, data, defaultName);
}

// The lambda holds its own copy of the library, so the returned loader stays usable after this
// object is gone and does not read the build list again.
Engine::SceneLoader SceneLibrary::loader() const {
  return [library = *this](Engine& engine, const std::string& name) {
    return library.load(engine, name);
  };
}

// The label is not opened as a file: it names the source in messages, and its stem is the default
// scene name, so "rooms/hall.json" gives "hall".
std::unique_ptr<Scene> loadSceneFromText(Engine& engine, std::string_view text,
                                         const std::string& fileLabel, const fs::path& dataDir) {
  const loading::DataFolder data(dataDir);
  return loadScene(engine, text, fileLabel, data, fs::path(fileLabel).stem().string());
}

namespace loading {

SceneBuilder::SceneBuilder(Engine& engine, const DataFolder& data, std::string label,
                           std::string defaultName)
    : engine_(engine), data_(data), defaultName_(std::move(defaultName)) {
  frames_.push_back(Frame{std::move(label), nullptr, "", 0});
}

// Stages record problems and carry on where they can, so one attempt reports as much as possible,
// and a scene is returned only if nothing was recorded. The finished scene is moved out of the
// builder.
std::unique_ptr<Scene> SceneBuilder::build(const json& document) {
  const Frame& top = frames_.front();
  try {
    if (!document.is_object()) {
      problem(top, "/", "", "a scene file must be a JSON object, got " + describeJson(document));
      throw LoadError(reported());
    }
    checkKeys(*this, document, {"scene", "layers", "physics", "render", "assets", "objects"},
              "a scene file", "", top);
    // A bad "scene" value is recorded, but the build goes on under the default name so that the
    // later stages can still report their own problems.
    std::string name = defaultName_;
    if (document.contains("scene")) {
      const json& given = document["scene"];
      if (given.is_string() && !given.get<std::string>().empty()) {
        name = given.get<std::string>();
      } else {
        problem(top, "/scene", "", "expected a scene name, got " + describeJson(given));
      }
    }
    scene_ = std::make_unique<Scene>(engine_, name);
    readSettings(document, top);
    if (document.contains("assets")) collectAssets(document["assets"], "/assets", top);
    if (document.contains("objects")) {
      const json& objects = document["objects"];
      if (!objects.is_array()) {
        problem(top, "/objects", "", "expected a list of objects, got " + describeJson(objects));
      } else {
        for (size_t i = 0; i < objects.size(); ++i) {
          buildObject(objects[i], "/objects/" + std::to_string(i), top, nullptr, 1);
        }
      }
    }
    applyComponentFields();
    applyOverrides();
    checkMaterials();
    resolveVideoSounds();
  } catch (const LoadError&) {
    // Rethrown unchanged, so a stage that gave up with a full report, such as countObject, is not
    // wrapped in the generic message below.
    throw;
  } catch (const std::exception& e) {
    // A stage let something slip; the author still gets a message rather than a crash.
    problem(top, "/", "", std::string("cannot load: ") + e.what());
  }
  // Checked before finishLoading, which fixes scene order and active states from the complete
  // object tree; a scene with problems is never marked as loaded.
  if (!problems_.empty()) throw LoadError(reported());
  scene_->finishLoading();
  return std::move(scene_);
}

// Builds "file: where (context; via): text", leaving out the brackets when both context and via
// are empty. Only frames with a via are checked for repeats; problems in the top file are always
// added.
void SceneBuilder::problem(const Frame& frame, const std::string& where, const std::string& context,
                           const std::string& text) {
  // A piece placed a thousand times over has its problem at one place in its file: the author
  // fixes it once, so it is reported once.
  if (!frame.via.empty()) {
    // The key leaves out context and via, which may differ between placements of the same piece.
    // The stored value is the index the message is about to get in problems_, so this must run
    // before the push_back.
    const auto [it, fresh] =
        repeatable_.try_emplace(frame.file + '\n' + where + '\n' + text, problems_.size());
    if (!fresh) {
      // The entry starts at 1 for the occurrence already reported and is then raised, so the
      // second occurrence gives 2 and the third 3.
      auto [count, first] = places_.try_emplace(it->second, 1);
      ++count->second;
      return;
    }
  }
  std::string message = frame.file + ": " + (where.empty() ? "/" : where);
  std::string about = context;
  if (!frame.via.empty()) about += (about.empty() ? "" : "; ") + frame.via;
  if (!about.empty()) message += " (" + about + ")";
  problems_.push_back(message + ": " + text);
}

// The counts are added to a copy, so problems_ keeps its plain messages and repeated calls do not
// stack suffixes.
Problems SceneBuilder::reported() const {
  Problems out = problems_;
  for (const auto& [index, count] : places_) {
    out[index] += " (the same at " + std::to_string(count) + " places)";
  }
  return out;
}

// Counts before comparing, so exactly kMaxSceneObjects objects are accepted and the next one
// fails. It throws at once, unlike most problems, because carrying on would let the expansion keep
// growing.
void SceneBuilder::countObject(const Frame& frame, const std::string& where) {
  if (++objects_ <= kMaxSceneObjects) return;
  problem(frame, where, "",
          "the scene expands to more than " + std::to_string(kMaxSceneObjects) +
              " objects (pieces placing pieces many times over?)");
  throw LoadError(reported());
}

// Components have a count and limit of their own, so a scene with few objects can still be stopped
// here.
void SceneBuilder::countComponent(const Frame& frame, const std::string& where) {
  if (++componentsMade_ <= kMaxSceneComponents) return;
  problem(frame, where, "",
          "the scene expands to more than " + std::to_string(kMaxSceneComponents) +
              " components (pieces placing pieces many times over?)");
  throw LoadError(reported());
}

// The entry must already be known to be a JSON object, because key() throws on iterators over
// other kinds. Each unknown key is recorded as a separate problem, and the caller carries on with
// the keys it knows.
void checkKeys(SceneBuilder& builder, const json& entry,
               std::initializer_list<std::string_view> keys, const std::string& what,
               const std::string& where, const Frame& frame, const std::string& context) {
  for (auto it = entry.begin(); it != entry.end(); ++it) {
    if (std::find(keys.begin(), keys.end(), it.key()) != keys.end()) continue;
    std::string allowed;
    for (auto k : keys) allowed += (allowed.empty() ? "" : ", ") + std::string(k);
    builder.problem(
        frame, where + "/" + pointerKey(it.key()), context,
        "unknown key " + inQuotes(it.key()) + " in " + what + " (allowed: " + allowed + ")");
  }
}

}  // namespace loading
}  // namespace glowplug
