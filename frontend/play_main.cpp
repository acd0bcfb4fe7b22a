// glowplug-play: the game in a window. The same commands and run options as
// `glowplug`, plus the window's own; `run` is the command when none is named,
// so `glowplug-play` alone opens the game at its warning screen.
#include <iostream>
#include <string>
#include <vector>

#include "app/runner/command_line.h"
#include "engine/registry.h"
#include "frontend/frontend.h"
#include "game/game_types.h"

namespace glowplug {
namespace {

class PlayExtension : public CommandLineExtension {
 public:
  std::string programName() const override { return "glowplug-play"; }
  std::string description() const override {
    return "Plays the game in a window; with a script, plays it there as "
           "glowplug run would.";
  }

  // The parser writes straight into this object's members, so it must outlive the parsing; run
  // then reads what was set.
  void addRunOptions(CLI::App& run) override {
    run.add_flag("--realtime", options_.realtime,
                 "Draw every frame and keep to the frame rate (always so "
                 "without a script)");
    run.add_option("--width", options_.window.width, "Window width in pixels")
        ->check(CLI::Range(64, 16384));
    run.add_option("--height", options_.window.height, "Window height in pixels")
        ->check(CLI::Range(64, 16384));
    run.add_flag("--fullscreen", options_.window.fullscreen, "Fill the screen");
    run.add_flag("--mute", mute_, "No sound through the sound device");
    run.add_option("--screenshots", screenshotDir_,
                   "Folder the script's screenshot commands write to (default: "
                   "screenshots)");
    run.add_option("--audio-capture", options_.audioCapture,
                   "Write everything heard to a WAV file");
  }

  // Completes the window's options from the shared run options, then opens the window and runs the
  // scene with it as host. Options left out on the command line keep their defaults.
  int run(const Registry& registry, RunOptions& options, std::ostream& out,
          std::ostream& err) override {
    // A person plays without a script, and a person plays in real time.
    if (options.scriptFile.empty()) options_.realtime = true;
    options_.sound = !mute_;
    options_.dataFolder = options.dataDir;
    // Overrides the shared setting only when the flag was given, so an existing folder choice
    // stays.
    if (!screenshotDir_.empty()) options.screenshotDir = screenshotDir_;
    try {
      Frontend frontend(options_, err);
      // The host is a local of this block, so the pointer is good only while runScene is running.
      options.host = &frontend;
      options.untilClosed = true;
      return runScene(registry, options, out, err);
    } catch (const gl::FrontendError& e) {
      // Reached when the window or OpenGL fails, at opening or in the middle of a run; the user
      // gets a message and an exit code.
      err << "glowplug-play: " << e.what() << '\n';
      return kExitBadInput;
    }
  }

 private:
  FrontendOptions options_;
  bool mute_ = false;
  std::string screenshotDir_;
};

// The help flags count as commands so that they reach the top-level parser instead of becoming
// "run --help".
bool namesCommand(const std::string& word) {
  return word == "run" || word == "validate" || word == "describe" || word == "--help" ||
         word == "-h";
}

}  // namespace
}  // namespace glowplug

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  // With no arguments this yields "run"; "--mute" becomes "run --mute". A first word that is not a
  // known command is likewise passed on as an argument of run.
  if (args.empty() || !glowplug::namesCommand(args.front())) args.insert(args.begin(), "run");
  glowplug::Registry registry;
  glowplug::registerAllTypes(registry);
  glowplug::PlayExtension play;
  return glowplug::runCommandLine(args, std::cout, std::cerr, registry, &play);
}
