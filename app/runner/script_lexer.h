// The script language's words: how one line splits into tokens, and the checks on raw text that
// come before any command is read. Private to the script files.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace glowplug::script::detail {

// A problem with one line; caught per line so the parser reports every bad line at once.
class LineError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Token {
  std::string text;  // decoded: a quoted word without its quotes
  std::string raw;   // as written, for JSON values
  bool quoted = false;
};

// The blanks that separate words.
bool isSpace(char c);

// Rejects bytes that are not UTF-8, so every name and string can be printed back as JSON.
bool isValidUtf8(std::string_view s);

// Words are separated by blanks; "double quotes" (JSON escapes) keep blanks inside a word, a
// [list] or {object} is one word, and a '#' starting a word starts a comment.
std::vector<Token> tokenize(std::string_view line);

// The lines of a script, split at '\n' only; the last one may be empty.
std::vector<std::string_view> splitLines(std::string_view text);

// A whole word read as a finite number, or nothing.
std::optional<double> toNumber(std::string_view s);

}  // namespace glowplug::script::detail
