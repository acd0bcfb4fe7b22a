// The `glowplug` command line: run, validate and describe.
#include <CLI/CLI.hpp>
#include <ctime>
#include <filesystem>
#include <ostream>

#include "app/runner/command_line.h"
#include "app/runner/field_path.h"
#include "app/runner/runner.h"
#include "engine/component.h"
#include "engine/registry.h"
#include "engine/scene.h"
#include "engine/scene_loader.h"
#include "game/game_types.h"

#ifndef GLOWPLUG_DEFAULT_DATA_DIR
#define GLOWPLUG_DEFAULT_DATA_DIR "scenes"
#endif

namespace glowplug {
namespace {

std::filesystem::path defaultDataDir() {
  std::error_code ec;
  if (std::filesystem::is_directory("scenes", ec)) return "scenes";
  return GLOWPLUG_DEFAULT_DATA_DIR;
}

// The device clock is the one thing a run takes from the machine, and only when not told.
int localHour() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local.tm_hour;
}

int validate(const Registry& registry, const std::filesystem::path& dataDir,
             std::vector<std::string> names, std::ostream& out, std::ostream& err) {
  bool bad = false;
  try {
    SceneLibrary library(dataDir);
    Engine engine(registry, library.loader());
    if (names.empty()) names = library.buildList();
    for (const auto& name : names) {
      try {
        library.load(engine, name);
        out << "ok " << name << '\n';
      } catch (const LoadError& e) {
        for (const auto& p : e.problems()) err << p << '\n';
        bad = true;
      }
    }
  } catch (const LoadError& e) {
    for (const auto& p : e.problems()) err << p << '\n';
    bad = true;
  }
  return bad ? kExitBadInput : kExitOk;
}

void describeType(const TypeInfo& type, std::ostream& out) {
  // Defaults come from a fresh instance, the same values a component has before scene data.
  const std::unique_ptr<Component> instance = type.create();
  out << type.name << '\n';
  out << "  fields:\n";
  for (const auto& f : type.fields) {
    out << "    " << f.name << ": " << f.typeName << " = "
        << tidyNumbers(f.get(*instance))
               .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)
        << (f.isPublic ? "" : " (private)") << '\n';
  }
  out << "  operations:" << (type.ops.empty() ? " none" : "") << '\n';
  for (const auto& op : type.ops) out << "    " << op.name << '\n';
}

int describe(const Registry& registry, const std::string& typeName, std::ostream& out,
             std::ostream& err) {
  if (!typeName.empty()) {
    const TypeInfo* type = registry.find(typeName);
    if (!type) {
      err << "unknown component type '" << typeName << "' (glowplug describe lists them all)\n";
      return kExitBadInput;
    }
    describeType(*type, out);
    return kExitOk;
  }
  bool first = true;
  for (const auto& [name, type] : registry.types()) {
    if (!first) out << '\n';
    first = false;
    describeType(*type, out);
  }
  return kExitOk;
}

int parseAndDispatch(int argc, char** argv, std::ostream& out, std::ostream& err,
                     const Registry& registry, CommandLineExtension* extension) {
  CLI::App app{extension ? extension->description()
                         : "Runs the game headless, checks scenes and lists component types.",
               extension ? extension->programName() : "glowplug"};
  app.require_subcommand(1);

  RunOptions run;
  std::string dataDir, scriptFile;
  double seconds = 0;
  int64_t frames = 0;
  int hour = 0;
  CLI::App* runCmd = app.add_subcommand("run", "Run a scene headless, with an optional script");
  runCmd->add_option("SCENE", run.scene,
                     "Build-list scene name or .json file (default: the first)");
  CLI::Option* secondsOpt = runCmd->add_option("--seconds", seconds, "Game seconds to run")
                                ->check(CLI::NonNegativeNumber);
  CLI::Option* framesOpt = runCmd->add_option("--frames", frames, "Frames to run")
                               ->check(CLI::NonNegativeNumber)
                               ->excludes(secondsOpt);
  runCmd->add_option("--seed", run.seed, "Seed of the engine's random draws");
  CLI::Option* hourOpt = runCmd->add_option("--hour", hour, "Device clock hour (default: now)")
                             ->check(CLI::Range(0, 23));
  runCmd->add_flag("--iphone", run.iphone, "Run as on an iPhone");
  runCmd->add_option("--script", scriptFile, "Script of timed commands");
  runCmd->add_flag("--events", run.events, "Print every engine event as a JSON line");
  runCmd->add_flag("--verbose", run.verbose, "Also report expects that hold");
  runCmd->add_option("--watch", run.watches, "Target printed whenever it changes (repeatable)")
      ->allow_extra_args(false);
  runCmd->add_option("--data", dataDir, "Data folder with build.json");
  if (extension) extension->addRunOptions(*runCmd);

  std::vector<std::string> scenes;
  std::string validateData;
  CLI::App* validateCmd = app.add_subcommand("validate", "Load scenes and report every problem");
  validateCmd->add_option("SCENE", scenes, "Scenes to check (default: the whole build list)");
  validateCmd->add_option("--data", validateData, "Data folder with build.json");

  std::string typeName;
  CLI::App* describeCmd = app.add_subcommand("describe", "List component types and their fields");
  describeCmd->add_option("TYPE", typeName, "Only this type");

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e, out, err) == 0 ? kExitOk : kExitBadInput;
  }

  if (*describeCmd) return describe(registry, typeName, out, err);
  if (*validateCmd) {
    return validate(registry,
                    validateData.empty() ? defaultDataDir() : std::filesystem::path(validateData),
                    scenes, out, err);
  }
  run.dataDir = dataDir.empty() ? defaultDataDir() : std::filesystem::path(dataDir);
  run.scriptFile = scriptFile;
  if (*secondsOpt) run.seconds = seconds;
  if (*framesOpt) run.frames = frames;
  run.hour = *hourOpt ? hour : localHour();
  return extension ? extension->run(registry, run, out, err) : runScene(registry, run, out, err);
}

int guardedCommandLine(int argc, char** argv, std::ostream& out, std::ostream& err,
                       const Registry& registry, CommandLineExtension* extension) {
  try {
    return parseAndDispatch(argc, argv, out, err, registry, extension);
  } catch (const std::exception& e) {
    // A component that throws is a bug, but the runner still ends with a message, not an abort.
    err << (extension ? extension->programName() : "glowplug") << ": " << e.what() << '\n';
    return kExitBadInput;
  }
}

}  // namespace

int runCommandLine(int argc, char** argv, std::ostream& out, std::ostream& err,
                   const Registry& registry) {
  return guardedCommandLine(argc, argv, out, err, registry, nullptr);
}

int runCommandLine(int argc, char** argv, std::ostream& out, std::ostream& err) {
  Registry registry;
  registerAllTypes(registry);
  return runCommandLine(argc, argv, out, err, registry);
}

int runCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                   const Registry& registry) {
  return runCommandLine(args, out, err, registry, nullptr);
}

int runCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                   const Registry& registry, CommandLineExtension* extension) {
  std::vector<std::string> storage;
  storage.reserve(args.size() + 1);
  storage.push_back("glowplug");
  storage.insert(storage.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& s : storage) argv.push_back(s.data());
  argv.push_back(nullptr);
  return guardedCommandLine(static_cast<int>(storage.size()), argv.data(), out, err, registry,
                            extension);
}

}  // namespace glowplug
