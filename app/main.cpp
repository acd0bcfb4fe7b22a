// The glowplug executable: everything is in the runner library, so tests can drive the same
// command line in-process.
#include <iostream>

#include "app/runner/runner.h"

int main(int argc, char** argv) {
  return glowplug::runCommandLine(argc, argv, std::cout, std::cerr);
}
