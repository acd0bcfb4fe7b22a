// Scene data: JSON files under the data folder (scenes/), one per scene, plus reusable pieces,
// and a build list that names the scenes (its first is the start-up scene). Every problem is
// reported with the file, the place in it and what is wrong; nothing half-loaded ever runs.
#pragma once

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"

namespace glowplug {

class Scene;

// One or more problems found while loading; what() joins them, one a line.
class LoadError : public std::runtime_error {
 public:
  explicit LoadError(std::vector<std::string> problems);
  const std::vector<std::string>& problems() const { return problems_; }

 private:
  std::vector<std::string> problems_;
};

class SceneLibrary {
 public:
  // Reads `dataDir`/build.json. Throws LoadError when it is missing or malformed.
  explicit SceneLibrary(std::filesystem::path dataDir);

  const std::filesystem::path& dataDir() const { return dataDir_; }
  // Scene names in build order; the first is the start-up scene.
  const std::vector<std::string>& buildList() const { return buildList_; }
  // Loads a scene by build-list name, or by file path (anything ending in ".json"). Throws
  // LoadError listing every problem.
  std::unique_ptr<Scene> load(Engine& engine, std::string_view nameOrFile) const;
  // The loader the engine calls for Engine::loadScene.
  Engine::SceneLoader loader() const;

 private:
  std::filesystem::path dataDir_;
  std::vector<std::string> buildList_;
  std::vector<std::filesystem::path> buildFiles_;
};

// Loads a scene from JSON text; `fileLabel` names it in messages, `dataDir` is where pieces and
// asset files are looked up. For tests and tools.
std::unique_ptr<Scene> loadSceneFromText(Engine& engine, std::string_view text,
                                         const std::string& fileLabel,
                                         const std::filesystem::path& dataDir);

}  // namespace glowplug
