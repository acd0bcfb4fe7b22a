// Running the glowplug command line in-process from tests, on a data folder of the test's own.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/runner/runner.h"
#include "engine/registry.h"

namespace glowplug::test {

struct RunResult {
  int code = 0;
  std::string out, err;
};

inline RunResult runInProcess(const std::vector<std::string>& args, const Registry& registry) {
  std::ostringstream out, err;
  RunResult r;
  r.code = runCommandLine(args, out, err, registry);
  r.out = out.str();
  r.err = err.str();
  return r;
}

// A fresh folder under the temp directory, removed with the object.
class TempDataDir {
 public:
  explicit TempDataDir(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "_XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "cannot make " << pattern;
    path_ = pattern;
  }
  TempDataDir(const TempDataDir&) = delete;
  TempDataDir& operator=(const TempDataDir&) = delete;
  ~TempDataDir() { std::filesystem::remove_all(path_); }

  const std::filesystem::path& path() const { return path_; }
  void write(const std::string& name, const std::string& text) const {
    std::ofstream(path_ / name) << text;
  }

 private:
  std::filesystem::path path_;
};

}  // namespace glowplug::test
