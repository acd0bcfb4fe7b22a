// Reading scene files: JSON with line and column in its errors, the checks every document gets
// before anything reads it, and the data folder's path rules.
#include <cfloat>
#include <cmath>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>

#include "engine/scene_loader_internal.h"

namespace glowplug::loading {
namespace fs = std::filesystem;

std::string inQuotes(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

std::string loopMessage(std::string_view file) {
  return "symbolic link loop: " + inQuotes(file) + " leads round in a circle";
}

std::string pointerKey(std::string_view key) {
  std::string out;
  for (char c : key) {
    if (c == '~') {
      out += "~0";
    } else if (c == '/') {
      out += "~1";
    } else {
      out += c;
    }
  }
  return out;
}

namespace {

std::string lineColumn(std::string_view text, size_t offset) {
  offset = std::min(offset, text.size());
  size_t line = 1, lineStart = 0;
  for (size_t i = 0; i < offset; ++i) {
    if (text[i] == '\n') {
      ++line;
      lineStart = i + 1;
    }
  }
  return std::to_string(line) + ":" + std::to_string(offset - lineStart + 1);
}

// The library's message starts with its own id and position; the author needs only the rest.
std::string parseReason(const std::string& what) {
  const auto at = what.find(": ");
  const bool positioned = what.find("parse error at line") != std::string::npos;
  return positioned && at != std::string::npos ? what.substr(at + 2) : what;
}

// The place of a number the library could not hold: the text of the number it quotes.
std::string overflowPlace(std::string_view text, const std::string& what) {
  const auto open = what.find('\'');
  const auto close = what.rfind('\'');
  if (open == std::string::npos || close <= open + 1) return "";
  const auto found = text.find(what.substr(open + 1, close - open - 1));
  return found == std::string_view::npos ? "" : ":" + lineColumn(text, found);
}

// A node on the way down, for naming the place of a problem without building every pointer.
struct Trail {
  size_t parent;
  const std::string* key;  // nullptr: an array index
  size_t index;
};

std::string pointerOf(const std::vector<Trail>& trails, size_t at) {
  std::vector<std::string> parts;
  for (; at != 0; at = trails[at].parent) {
    parts.push_back(trails[at].key ? pointerKey(*trails[at].key)
                                   : std::to_string(trails[at].index));
  }
  std::string out;
  for (auto it = parts.rbegin(); it != parts.rend(); ++it) out += "/" + *it;
  return out.empty() ? "/" : out;
}

// Walks the document without recursion. Returns false when it is nested too deep to read.
bool checkNumbers(json& document, const std::string& label, Problems& problems) {
  struct Step {
    json* node;
    size_t trail;
    int depth;
  };
  std::vector<Trail> trails{{0, nullptr, 0}};
  std::vector<Step> todo{{&document, 0, 1}};
  while (!todo.empty()) {
    Step step = todo.back();
    todo.pop_back();
    json& node = *step.node;
    if (step.depth > kMaxJsonDepth) {
      problems.push_back(label + ": " + pointerOf(trails, step.trail) + ": nested more than " +
                         std::to_string(kMaxJsonDepth) + " levels deep");
      return false;
    }
    if (node.is_number_float()) {
      const double v = node.get<double>();
      if (!std::isfinite(v) || std::fabs(v) > FLT_MAX) {
        problems.push_back(label + ": " + pointerOf(trails, step.trail) +
                           ": number out of range: " + node.dump());
        node = 0;
      }
    } else if (node.is_object()) {
      for (auto it = node.begin(); it != node.end(); ++it) {
        trails.push_back({step.trail, &it.key(), 0});
        todo.push_back({&it.value(), trails.size() - 1, step.depth + 1});
      }
    } else if (node.is_array()) {
      for (size_t i = 0; i < node.size(); ++i) {
        trails.push_back({step.trail, nullptr, i});
        todo.push_back({&node[i], trails.size() - 1, step.depth + 1});
      }
    }
  }
  return true;
}

}  // namespace

// Follows the parser through the document to name the place of a key written twice in one
// object: JSON lets the last one win silently, so a value the author sees in the file would
// not be the one used.
class DuplicateKeys {
 public:
  bool operator()(int /*depth*/, json::parse_event_t event, json& parsed) {
    using Event = json::parse_event_t;
    if (event == Event::key) {
      Level& level = levels_.back();
      level.key = parsed.get<std::string>();
      if (!level.keys.insert(level.key).second && found_.size() < kMaxReported) {
        found_.push_back(pointer() + ": duplicate key " + inQuotes(level.key) +
                         " (each key may appear once in an object)");
      }
      return true;
    }
    if (event == Event::object_start || event == Event::array_start || event == Event::value) {
      if (!levels_.empty() && levels_.back().array) ++levels_.back().index;
    }
    if (event == Event::object_start || event == Event::array_start) {
      levels_.push_back({event == Event::array_start, 0, {}, {}});
    } else if (event == Event::object_end || event == Event::array_end) {
      if (!levels_.empty()) levels_.pop_back();
    }
    return true;
  }
  const std::vector<std::string>& found() const { return found_; }

 private:
  struct Level {
    bool array = false;
    size_t index = 0;  // arrays: elements seen so far
    std::string key;   // objects: the key being read
    std::set<std::string> keys;
  };
  // A file of thousands of repeats needs no thousands of lines to be fixed.
  static constexpr size_t kMaxReported = 20;

  std::string pointer() const {
    std::string out;
    for (const Level& level : levels_) {
      out += "/" + (level.array ? std::to_string(level.index - 1) : pointerKey(level.key));
    }
    return out;
  }

  std::vector<Level> levels_;
  std::vector<std::string> found_;
};

namespace {

// Builds the document in one pass and gives up at the first thing the careful reading below
// would have a message for (malformed text, a key written twice, nesting too deep, a number out
// of range): such a file is read again that way, so every message stays the careful reading's.
// Nearly every file is sound, and this spares it the key sets and the second walk.
class QuickDocument {
 public:
  bool null() { return put(nullptr); }
  bool boolean(bool value) { return put(value); }
  bool number_integer(json::number_integer_t value) { return put(value); }
  bool number_unsigned(json::number_unsigned_t value) { return put(value); }
  bool number_float(json::number_float_t value, const std::string& /*text*/) {
    return std::isfinite(value) && std::fabs(value) <= FLT_MAX && put(value);
  }
  bool string(std::string& value) { return put(std::move(value)); }
  bool binary(json::binary_t& /*value*/) { return false; }
  bool start_object(std::size_t /*size*/) { return open(json::value_t::object); }
  bool start_array(std::size_t /*size*/) { return open(json::value_t::array); }
  bool key(std::string& name) {
    auto [it, fresh] = open_.back()->get_ref<json::object_t&>().try_emplace(std::move(name));
    slot_ = &it->second;
    return fresh;
  }
  bool end_object() { return close(); }
  bool end_array() { return close(); }
  bool parse_error(std::size_t /*at*/, const std::string& /*token*/,
                   const json::exception& /*error*/) {
    return false;
  }

  json document;

 private:
  json* place() {
    if (open_.empty()) return &document;
    json& container = *open_.back();
    return container.is_array() ? &container.emplace_back() : slot_;
  }
  template <typename Value>
  bool put(Value&& value) {
    *place() = json(std::forward<Value>(value));
    return true;
  }
  // One level short of the limit, so whatever could reach it gets the careful reading's word.
  bool open(json::value_t type) {
    if (open_.size() + 2 >= static_cast<size_t>(kMaxJsonDepth)) return false;
    json* node = place();
    *node = json(type);
    open_.push_back(node);
    return true;
  }
  bool close() {
    open_.pop_back();
    return true;
  }

  std::vector<json*> open_;  // the containers being filled, outermost first
  json* slot_ = nullptr;     // the value of the key just read
};

std::optional<json> quickParse(std::string_view text) {
  QuickDocument quick;
  const bool sound =
      json::sax_parse(text.begin(), text.end(), &quick, json::input_format_t::json, true, true);
  if (!sound) return std::nullopt;
  return std::move(quick.document);
}

std::optional<json> carefulParse(std::string_view text, const std::string& label,
                                 Problems& problems, const std::string& usedBy) {
  const std::string suffix = usedBy.empty() ? "" : " (" + usedBy + ")";
  json document;
  // The parser copies its callback, so the copy it calls keeps what it finds here.
  auto duplicates = std::make_shared<DuplicateKeys>();
  try {
    document = json::parse(
        text.begin(), text.end(),
        [duplicates](int depth, json::parse_event_t event, json& parsed) {
          return (*duplicates)(depth, event, parsed);
        },
        true, true);
  } catch (const json::parse_error& e) {
    const size_t offset = e.byte == 0 ? 0 : e.byte - 1;
    problems.push_back(label + ":" + lineColumn(text, offset) +
                       ": malformed JSON: " + parseReason(e.what()) + suffix);
    return std::nullopt;
  } catch (const json::exception& e) {
    problems.push_back(label + overflowPlace(text, e.what()) +
                       ": malformed JSON: " + parseReason(e.what()) + suffix);
    return std::nullopt;
  }
  if (!checkNumbers(document, label, problems)) return std::nullopt;
  if (!duplicates->found().empty()) {
    for (const auto& place : duplicates->found()) problems.push_back(label + ": " + place + suffix);
    return std::nullopt;
  }
  return document;
}

}  // namespace

std::optional<json> parseDocument(std::string_view text, const std::string& label,
                                  Problems& problems, const std::string& usedBy) {
  if (auto quick = quickParse(text)) return quick;
  return carefulParse(text, label, problems, usedBy);
}

std::optional<std::string> readFile(const fs::path& path) {
  // A folder opens as a stream that reads nothing, and a device may never end.
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  // In one read of the size the file has, rather than growing a copy through a string stream.
  const auto size = fs::file_size(path, ec);
  std::string text;
  if (!ec) {
    text.resize(size);
    in.read(text.data(), static_cast<std::streamsize>(size));
    text.resize(static_cast<size_t>(in.gcount()));
  }
  // Whatever is left (a file that grew, or one whose size was not known) is read as it comes.
  std::ostringstream rest;
  if (in) rest << in.rdbuf();
  if (in.bad()) return std::nullopt;
  text += rest.str();
  return text;
}

DataFolder::DataFolder(const fs::path& dir) {
  std::error_code ec;
  root_ = fs::weakly_canonical(fs::absolute(dir, ec), ec);
  if (ec) root_ = dir.lexically_normal();
  // Files are named from the folder as it was given, so a label is a path the author can open
  // from where the command ran: "tests/data/loader/yard.json", not "loader/yard.json".
  fs::path shown = dir.lexically_normal();
  if (!shown.empty() && shown.filename().empty()) shown = shown.parent_path();
  prefix_ = shown == "." ? "" : shown.generic_string();
}

bool DataFolder::contains(const fs::path& full) const {
  auto r = root_.begin();
  auto f = full.begin();
  for (; r != root_.end(); ++r, ++f) {
    if (f == full.end() || *r != *f) return false;
  }
  return true;
}

DataFolder::Check DataFolder::locate(std::string_view relative, fs::path& full) const {
  if (relative.empty() || relative.find('\0') != std::string_view::npos) return Check::Outside;
  const fs::path given(relative);
  if (given.has_root_path()) return Check::Outside;
  for (const auto& part : given) {
    if (part == "..") return Check::Outside;
  }
  std::error_code ec;
  // Symbolic links are followed, so a link that points out of the folder is caught too.
  full = fs::weakly_canonical(root_ / given, ec);
  if (ec == std::errc::too_many_symbolic_link_levels) return Check::Loop;
  if (ec || !contains(full)) return Check::Outside;
  if (!fs::is_regular_file(full, ec)) return Check::Missing;
  return Check::Ok;
}

std::string DataFolder::label(const fs::path& full) const {
  if (!contains(full)) return full.string();
  const fs::path inside = full.lexically_relative(root_);
  if (inside == ".") return prefix_.empty() ? "." : prefix_;
  return prefix_.empty() ? inside.generic_string() : prefix_ + "/" + inside.generic_string();
}

}  // namespace glowplug::loading
