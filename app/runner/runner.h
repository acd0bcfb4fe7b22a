// The headless run: loads a scene, follows its scene loads, feeds a script's timed commands into
// the frame loop and prints what the script and --watch ask for. No wall clock is read during a
// run, so the same arguments give the same output.
#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace glowplug {

class Engine;
class Registry;

// What a front-end adds to a run: it draws in the frame's render phase, turns window events into
// input for the next frame's input phase, plays the sound and keeps the pace. Headless runs have
// none.
class RunHost {
 public:
  virtual ~RunHost() = default;
  // Once, when the engine exists, before the runner attaches its observers: the host's render
  // hook then runs before them, so what a script prints or checks sees the frame drawn.
  virtual void attach(Engine& engine) = 0;
  // Before every frame; false once the player has closed the window.
  virtual bool beforeFrame() = 0;
  // After every frame.
  virtual void afterFrame() = 0;
};

struct RunOptions {
  std::filesystem::path dataDir;     // folder with build.json
  std::string scene;                 // build-list name or .json file; empty: the first scene
  std::optional<double> seconds;     // run length in game seconds
  std::optional<int64_t> frames;     // run length in frames
  uint64_t seed = 1;                 // engine.random()
  int hour = 12;                     // engine.deviceHour
  bool iphone = false;               // engine.platform = Platform::IPhone
  std::filesystem::path scriptFile;  // empty: no script
  bool events = false;               // one JSON line per engine event
  bool verbose = false;              // also report passing expects
  std::vector<std::string> watches;  // targets printed whenever they change
  RunHost* host = nullptr;           // a front-end's window; none headless
  bool untilClosed = false;          // without a script or a length: run until the window closes
  std::filesystem::path screenshotDir = "screenshots";  // where `screenshot NAME` writes
  // Where to write each frame's wall-clock phase times as CSV; empty: nowhere. The only wall
  // clock a run reads, and nothing it prints depends on it.
  std::filesystem::path frameTimesFile;
};

// Exit codes of the runner's commands.
inline constexpr int kExitOk = 0;
inline constexpr int kExitExpectFailed = 1;
inline constexpr int kExitBadInput = 2;

// Runs a scene as the options say; returns one of the exit codes above.
int runScene(const Registry& registry, const RunOptions& options, std::ostream& out,
             std::ostream& err);

// The command line of the `glowplug` executable (run, validate, describe). The registry
// overloads let tests add components of their own; `args` are the words after the program name.
int runCommandLine(int argc, char** argv, std::ostream& out, std::ostream& err);
int runCommandLine(int argc, char** argv, std::ostream& out, std::ostream& err,
                   const Registry& registry);
int runCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                   const Registry& registry);

}  // namespace glowplug
