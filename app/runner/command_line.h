// The command line shared by the headless `glowplug` and the windowed `glowplug-play`: the same
// commands and run options, to which a program adds options of its own and its own way to run.
#pragma once

#include <CLI/CLI.hpp>
#include <iosfwd>
#include <string>

#include "app/runner/runner.h"

namespace glowplug {

class CommandLineExtension {
 public:
  virtual ~CommandLineExtension() = default;
  // The program's name and one line on what it does, for --help.
  virtual std::string programName() const = 0;
  virtual std::string description() const = 0;
  // Adds the program's own options to the `run` command.
  virtual void addRunOptions(CLI::App& run) = 0;
  // Runs a scene with the parsed options (the headless run is runScene).
  virtual int run(const Registry& registry, RunOptions& options, std::ostream& out,
                  std::ostream& err) = 0;
};

// `args` are the words after the program name. Without an extension it is the headless runner.
int runCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                   const Registry& registry, CommandLineExtension* extension);

}  // namespace glowplug
