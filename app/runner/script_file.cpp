#include "app/runner/script_file.h"

#include <fstream>
#include <system_error>

namespace glowplug {

// A folder opens as a stream that reads nothing, and a device may never end: only a regular
// file is read.
std::string readScriptFile(const std::filesystem::path& file, std::string& text) {
  std::error_code ec;
  const auto status = std::filesystem::status(file, ec);
  if (!std::filesystem::exists(status)) return "no such file";
  if (std::filesystem::is_directory(status)) return "it is a folder, not a file";
  if (!std::filesystem::is_regular_file(status)) return "it is not a regular file";
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  if (ec) return ec.message();
  if (size > kMaxScriptBytes) {
    return "it is larger than " + std::to_string(kMaxScriptBytes) + " bytes";
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) return "it cannot be opened";
  text.resize(static_cast<size_t>(size));
  in.read(text.data(), static_cast<std::streamsize>(size));
  if (in.bad()) return "reading failed";
  text.resize(static_cast<size_t>(in.gcount()));  // a file that shrank meanwhile
  return "";
}

}  // namespace glowplug
