// Reading a script file for a run: only a regular file of a bounded size, so a folder, a device
// or a wrong file given by mistake is refused at once with what it is.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace glowplug {

// The largest script file a run reads: far above any real script (the limit of lines holds
// first), and small enough that a wrong file is refused at once rather than read whole.
inline constexpr std::uintmax_t kMaxScriptBytes = 4 * 1024 * 1024;

// Reads a script file whole into `text`; returns why it cannot ("it is a folder, not a file"),
// or an empty string.
std::string readScriptFile(const std::filesystem::path& file, std::string& text);

}  // namespace glowplug
