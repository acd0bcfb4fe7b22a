// The `glowplug` command line: run, validate and describe.
#include <CLI/CLI.hpp>
#include <cctype>
#include <charconv>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <limits>
#include <optional>
#include <ostream>

#include "app/runner/command_line.h"
#include "app/runner/describe.h"
#include "app/runner/field_path.h"
#include "app/runner/runner.h"
#include "engine/component.h"
#include "engine/nearest_names.h"
#include "engine/registry.h"
#include "engine/required_references.h"
#include "engine/scene.h"
#include "engine/scene_loader.h"
#include "game/game_types.h"
#include "game/scene_checks.h"

#ifndef GLOWPLUG_DEFAULT_DATA_DIR
// A build may define this itself; otherwise the fallback is a relative path, found from the
// working directory.
#define GLOWPLUG_DEFAULT_DATA_DIR "scenes"
#endif

namespace glowplug {
namespace {

// A scenes folder in the working directory wins over the built-in default. The error_code form of
// is_directory returns false when the check fails instead of throwing, so an unreadable path just
// leads to the default.
std::filesystem::path defaultDataDir() {
  std::error_code ec;
  if (std::filesystem::is_directory("scenes", ec)) return "scenes";
  return GLOWPLUG_DEFAULT_DATA_DIR;
}

// The device clock is the one thing a run takes from the machine, and only when not told.
int localHour() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // localtime_r fills the caller's own struct rather than a shared static one. Its tm_hour runs
  // from 0 to 23, the same range --hour accepts.
  localtime_r(&now, &local);
  return local.tm_hour;
}

// The longest run the options take, in game seconds and in frames: past it a typo would make a
// run last for days.
constexpr double kMaxSeconds = 1e6;
// The help text of --frames spells this number out as well, so the two have to change together.
constexpr int64_t kMaxFrames = 100000000;

// A numeric option's word is read whole as a plain decimal: no hexadecimal, no sign where none is
// allowed, nothing after the number, and nothing that wraps, saturates or is not finite.
class BadOption : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Gives nullopt unless the whole word is one number that fits T. "12x" fails because parsing stops
// at the x, short of the end. "-5" passes the first-character test for every T, but from_chars
// takes a minus sign only for signed types, so it is still refused for the unsigned seed.
template <class T>
std::optional<T> wholeNumber(const std::string& text) {
  T value{};
  const char* end = text.data() + text.size();
  const bool digits =
      !text.empty() &&
      (std::isdigit(static_cast<unsigned char>(text[0])) ||
       (text[0] == '-' && text.size() > 1 && std::isdigit(static_cast<unsigned char>(text[1]))));
  if (!digits) return std::nullopt;
  // A number too large for T comes back as an error code instead of wrapping, so
  // 18446744073709551616 is refused as a uint64_t.
  const auto [ptr, ec] = std::from_chars(text.data(), end, value, 10);
  if (ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

// Both bounds are inclusive. For --hour, "24" parses but exceeds 23, so it gets the same message
// as a word that is no number at all.
template <class T>
T wholeOption(const char* name, const std::string& text, T low, T high) {
  const auto value = wholeNumber<T>(text);
  if (!value || *value < low || *value > high) {
    throw BadOption(std::string(name) + ": expected a whole number from " + std::to_string(low) +
                    " to " + std::to_string(high) + ", got '" + text + "'");
  }
  return *value;
}

// A leading digit or point is required, which shuts out signs, "inf" and "nan". Exponents are
// allowed: "1e3" is 1000 seconds, while "1e7" parses but is over the limit. "0x10" reads as 0 and
// stops at the x, so it fails the end check.
double secondsOption(const std::string& text) {
  double value = 0;
  const char* end = text.data() + text.size();
  const bool digits = !text.empty() && (std::isdigit(static_cast<unsigned char>(text[0])) ||
                                        (text[0] == '.' && text.size() > 1));
  const auto [ptr, ec] = std::from_chars(text.data(), end, value, std::chars_format::general);
  // The error code has to be tested along with the range: a failed parse leaves value at 0, which
  // would otherwise pass as a valid length.
  if (!digits || ec != std::errc() || ptr != end || !std::isfinite(value) || value < 0 ||
      value > kMaxSeconds) {
    throw BadOption("--seconds: expected a number of game seconds from 0 to 1000000, got '" + text +
                    "'");
  }
  return value;
}

// One library and one engine serve all the scenes. A LoadError from a single scene is reported and
// the loop goes on to the next; one raised while setting up the library or reading the build list
// ends the check. Passing scenes go to out, problems to err.
int validate(const Registry& registry, const std::filesystem::path& dataDir,
             std::vector<std::string> names, std::ostream& out, std::ostream& err) {
  // Once set it stays set: one faulty scene among several makes the exit code bad, even though the
  // others still print ok.
  bool bad = false;
  try {
    SceneLibrary library(dataDir);
    Engine engine(registry, library.loader());
    if (names.empty()) names = library.buildList();
    for (const auto& name : names) {
      try {
        const std::unique_ptr<Scene> scene = library.load(engine, name);
        // A required reference left unset loads, but that part of the game silently does
        // nothing; for an author it is as much a fault as a misspelt path.
        std::vector<std::string> faults = unsetRequiredReferences(*scene);
        // The game's own checks: data that loads but that a player would find does nothing.
        for (auto& line : checkGameScene(*scene)) faults.push_back(std::move(line));
        for (const auto& line : faults) err << name << ": " << line << '\n';
        if (faults.empty()) {
          out << "ok " << name << '\n';
        } else {
          bad = true;
        }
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

// The page of every type and a single type name exclude each other, so giving both is refused
// before anything is written to out.
int describe(const Registry& registry, const std::string& typeName, bool markdown,
             std::ostream& out, std::ostream& err) {
  if (markdown) {
    if (!typeName.empty()) {
      err << "describe --markdown writes the page of every type; leave out '" << typeName << "'\n";
      return kExitBadInput;
    }
    describeMarkdown(registry, out);
    return kExitOk;
  }
  if (!typeName.empty()) {
    const TypeInfo* type = registry.find(typeName);
    if (!type) {
      // The list of names is gathered only on this failing path, to suggest close spellings.
      std::vector<std::string> names;
      for (const auto& entry : registry.types()) names.push_back(entry.first);
      err << "unknown component type '" << typeName << "'" << didYouMean(typeName, names)
          << " (glowplug describe lists them all)\n";
      return kExitBadInput;
    }
    describeType(*type, out);
    return kExitOk;
  }
  // The blank line is written before each type but the first, so it only ever separates two types.
  bool first = true;
  for (const auto& [name, type] : registry.types()) {
    if (!first) out << '\n';
    first = false;
    describeType(*type, out);
  }
  return kExitOk;
}

// The options are bound by reference to the locals here, which app.parse fills in, so those must
// be declared before it and outlive it. A null extension means the plain runner: its own name and
// description, no added options, and runScene at the end.
int parseAndDispatch(int argc, char** argv, std::ostream& out, std::ostream& err,
                     const Registry& registry, CommandLineExtension* extension) {
  CLI::App app{extension ? extension->description()
                         : "Runs the game headless, checks scenes and lists component types.",
               extension ? extension->programName() : "glowplug"};
  app.require_subcommand(1);

  RunOptions run;
  std::string dataDir, scriptFile, frameTimesFile;
  // Numbers are taken as words and read strictly below, so each gets one plain message.
  std::string seconds, frames, seed, hour;
  CLI::App* runCmd = app.add_subcommand("run", "Run a scene headless, with an optional script");
  runCmd->add_option("SCENE", run.scene,
                     "Build-list scene name or .json file (default: the first)");
  CLI::Option* secondsOpt =
      runCmd->add_option("--seconds", seconds, "Game seconds to run (0 to 1000000)");
  // Giving both --seconds and --frames is a parse error, so the code below never has to choose
  // between them.
  CLI::Option* framesOpt = runCmd->add_option("--frames", frames, "Frames to run (0 to 100000000)")
                               ->excludes(secondsOpt);
  CLI::Option* seedOpt = runCmd->add_option(
      "--seed", seed, "Seed of the engine's random draws (0 to 18446744073709551615)");
  CLI::Option* hourOpt =
      runCmd->add_option("--hour", hour, "Device clock hour, 0 to 23 (default: now)");
  runCmd->add_flag("--iphone", run.iphone, "Run as on an iPhone");
  CLI::Option* scriptOpt = runCmd->add_option("--script", scriptFile, "Script of timed commands");
  runCmd->add_flag("--events", run.events, "Print every engine event as a JSON line");
  runCmd->add_flag("--verbose", run.verbose, "Also report expects that hold");
  // Each --watch takes exactly one word. A list option would otherwise swallow the words after it,
  // including a SCENE that follows.
  runCmd->add_option("--watch", run.watches, "Target printed whenever it changes (repeatable)")
      ->allow_extra_args(false);
  runCmd->add_option("--data", dataDir, "Data folder with build.json");
  CLI::Option* frameTimesOpt = runCmd->add_option(
      "--frame-times", frameTimesFile, "CSV file of each frame's wall-clock phase times");
  // This has to come before the parse, or the extension's options would be rejected as unknown.
  if (extension) extension->addRunOptions(*runCmd);

  std::vector<std::string> scenes;
  std::string validateData;
  CLI::App* validateCmd = app.add_subcommand("validate", "Load scenes and report every problem");
  validateCmd->add_option("SCENE", scenes, "Scenes to check (default: the whole build list)");
  validateCmd->add_option("--data", validateData, "Data folder with build.json");

  std::string typeName;
  CLI::App* describeCmd = app.add_subcommand("describe", "List component types and their fields");
  describeCmd->add_option("TYPE", typeName, "Only this type");
  bool markdown = false;
  describeCmd->add_flag("--markdown", markdown, "Every type as the page docs/components.md");

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // A request for help also arrives as a ParseError, with exit code 0. The library's various
    // failure codes are folded into the runner's single one.
    return app.exit(e, out, err) == 0 ? kExitOk : kExitBadInput;
  }

  if (*describeCmd) return describe(registry, typeName, markdown, out, err);
  if (*validateCmd) {
    return validate(registry,
                    validateData.empty() ? defaultDataDir() : std::filesystem::path(validateData),
                    scenes, out, err);
  }
  run.dataDir = dataDir.empty() ? defaultDataDir() : std::filesystem::path(dataDir);
  try {
    // Asking whether the option was given tells an empty file name apart from no script at all; by
    // the string alone they look the same.
    if (*scriptOpt && scriptFile.empty()) throw BadOption("--script: expected a file name");
    run.scriptFile = scriptFile;
    if (*frameTimesOpt && frameTimesFile.empty()) {
      throw BadOption("--frame-times: expected a file name");
    }
    run.frameTimesFile = frameTimesFile;
    if (*secondsOpt) run.seconds = secondsOption(seconds);
    if (*framesOpt) run.frames = wholeOption<int64_t>("--frames", frames, 0, kMaxFrames);
    // The seed may use the full 64 bits, so the upper bound here excludes nothing; numbers beyond
    // it are already refused while parsing.
    if (*seedOpt) {
      run.seed = wholeOption<uint64_t>("--seed", seed, 0, std::numeric_limits<uint64_t>::max());
    }
    // The clock is read only when --hour is absent, so a run that gives the hour does not depend
    // on when it is started.
    run.hour = *hourOpt ? wholeOption<int>("--hour", hour, 0, 23) : localHour();
  } catch (const BadOption& e) {
    // Caught here rather than in guardedCommandLine, so the message starts with the option's name
    // and not the program's.
    err << e.what() << '\n';
    return kExitBadInput;
  }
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

// The registry is filled before the command line is read, since describe and validate look types
// up in it, and it lives until the command has finished.
int runCommandLine(int argc, char** argv, std::ostream& out, std::ostream& err) {
  Registry registry;
  registerAllTypes(registry);
  return runCommandLine(argc, argv, out, err, registry);
}

int runCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                   const Registry& registry) {
  return runCommandLine(args, out, err, registry, nullptr);
}

// The arguments come without a program name, so one is put in front to give the parser the layout
// main receives.
int runCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                   const Registry& registry, CommandLineExtension* extension) {
  std::vector<std::string> storage;
  storage.reserve(args.size() + 1);
  storage.push_back("glowplug");
  storage.insert(storage.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // The pointers are taken only once storage is complete: adding a string later could move the
  // others and leave these dangling.
  for (auto& s : storage) argv.push_back(s.data());
  // The closing null follows the convention for main's argv and is not counted: two arguments give
  // a count of 3 and four pointers.
  argv.push_back(nullptr);
  return guardedCommandLine(static_cast<int>(storage.size()), argv.data(), out, err, registry,
                            extension);
}

}  // namespace glowplug
