// Feeds arbitrary bytes to the scene loader as a scene file. The loader must give back a scene
// or throw LoadError; any other exception, a crash or a sanitizer report is a finding.
//
// Pieces and asset files are looked up in $GLOWPLUG_FUZZ_DATA when it is set (point it at the
// repo's scenes/ to let inputs reach real pieces); otherwise in a folder that does not exist, so
// every file reference is refused the same way on every machine.
//
// A useful seed corpus is every JSON file of the game's and the tests' data folders, copied
// into one folder (say /tmp/corpus) at run time; then:
//   GLOWPLUG_FUZZ_DATA=tests/data/loader build/fuzz/fuzz/glowplug_fuzz_scene_loader \
//       -dict=fuzz/scene_loader.dict -max_total_time=20 /tmp/corpus
// The dictionary holds the format's keys and the data folder's piece files, so that inputs
// reach deep structures (nesting, pieces placing pieces) rather than stopping at the syntax.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string_view>

#include "engine/engine.h"
#include "engine/registry.h"
#include "engine/scene.h"
#include "engine/scene_loader.h"

namespace {

struct FuzzWorld {
  glowplug::Registry registry;
  std::unique_ptr<glowplug::Engine> engine;
  std::filesystem::path dataDir;

  FuzzWorld() {
    glowplug::registerEngineTypes(registry);
    engine = std::make_unique<glowplug::Engine>(registry, nullptr);
    const char* given = std::getenv("GLOWPLUG_FUZZ_DATA");
    dataDir = given ? std::filesystem::path(given)
                    : std::filesystem::temp_directory_path() / "glowplug-fuzz-no-data-folder";
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FuzzWorld world;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    auto scene = glowplug::loadSceneFromText(*world.engine, text, "fuzz.json", world.dataDir);
  } catch (const glowplug::LoadError&) {
    // Refused with a message: the expected outcome for nearly every input.
  }
  return 0;
}
