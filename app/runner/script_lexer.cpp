/*
 * Cuts a script into lines and a line into tokens. The tokenizer skips blanks, then reads a quoted
 * string, a bracketed group or a run of non-blank characters, with helpers that return the index
 * just past what they matched. Quoted words are decoded but keep their raw spelling beside the
 * text. Bad input throws a LineError that carries a message and no line number. The UTF-8 and
 * number checks stand apart and report failure by their return value.
 */
#include "app/runner/script_lexer.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>

#include <nlohmann/json.hpp>

namespace glowplug::script::detail {
namespace {

// Deeper values are refused: nobody writes them, and they would only exercise recursion.
constexpr int kMaxNesting = 64;

// Index just past the closing quote of the string starting at `i`, or npos.
size_t endOfString(std::string_view line, size_t i) {
  for (size_t j = i + 1; j < line.size(); ++j) {
    if (line[j] == '\\') {
      // Steps over the escaped character, so the \" in "a\"b" does not end the string.
      ++j;
    } else if (line[j] == '"') {
      return j + 1;
    }
  }
  return std::string_view::npos;
}

// Index just past the bracket that closes the one at `i`; strings inside may hold brackets.
size_t endOfGroup(std::string_view line, size_t i) {
  int depth = 0;
  for (size_t j = i; j < line.size(); ++j) {
    const char c = line[j];
    if (c == '"') {
      j = endOfString(line, j);
      if (j == std::string_view::npos) throw LineError("unterminated string in a value");
      // Back onto the closing quote, because the loop's own step would otherwise jump the
      // character after it, such as the ] in ["a"].
      --j;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxNesting) throw LineError("value nested too deeply");
    } else if (c == ']' || c == '}') {
      // In [1,[2]] the depth goes 1, 2, 1, 0, and the group ends at the last bracket.
      if (--depth == 0) return j + 1;
    }
  }
  throw LineError(std::string("unclosed '") + line[i] + "' in a value");
}

Token quotedToken(std::string_view raw) {
  // With exceptions off, a bad escape gives a discarded value, which is no string and so becomes a
  // LineError.
  const auto j = nlohmann::json::parse(raw, nullptr, false);
  if (!j.is_string()) throw LineError("bad quoted word " + std::string(raw));
  return {j.get<std::string>(), std::string(raw), true};
}

}  // namespace

bool isSpace(char c) {
  // Counting \r as a blank makes Windows line endings vanish.
  return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

bool isValidUtf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    size_t extra = 0;
    if ((c & 0xe0) == 0xc0) {
      extra = 1;
    } else if ((c & 0xf0) == 0xe0) {
      extra = 2;
    } else if ((c & 0xf8) == 0xf0) {
      extra = 3;
    } else {
      return false;
    }
    if (i + extra >= s.size()) return false;
    // Keeps the payload bits of the lead byte: 0x1f, 0x0f or 0x07 for one, two or three following
    // bytes.
    uint32_t cp = c & (0x7fu >> (extra + 1));
    for (size_t k = 1; k <= extra; ++k) {
      const auto d = static_cast<unsigned char>(s[i + k]);
      if ((d & 0xc0) != 0x80) return false;
      cp = (cp << 6) | (d & 0x3fu);
    }
    static constexpr std::array<uint32_t, 4> kMinimum = {0, 0x80, 0x800, 0x10000};
    // Refuses overlong forms (C0 80 decodes to 0, below 0x80), surrogates and values past
    // Unicode's end.
    if (cp < kMinimum[extra] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return false;
    i += extra + 1;
  }
  return true;
}

std::vector<Token> tokenize(std::string_view line) {
  std::vector<Token> tokens;
  size_t i = 0;
  while (true) {
    while (i < line.size() && isSpace(line[i])) ++i;
    // A # starts a comment only where a token would begin.
    if (i == line.size() || line[i] == '#') break;
    const size_t start = i;
    if (line[i] == '"') {
      i = endOfString(line, i);
      if (i == std::string_view::npos) throw LineError("unterminated string");
      tokens.push_back(quotedToken(line.substr(start, i - start)));
      continue;
    }
    if (line[i] == '[' || line[i] == '{') {
      i = endOfGroup(line, i);
    } else {
      while (i < line.size() && !isSpace(line[i])) ++i;
    }
    std::string word(line.substr(start, i - start));
    tokens.push_back({word, word, false});
  }
  return tokens;
}

std::vector<std::string_view> splitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  // With <=, empty text still gives one line, and "a\n" gives "a" and an empty line. The views
  // point into text, which must outlive them.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

std::optional<double> toNumber(std::string_view s) {
  double v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // The whole word must be a number, so 1.5x is refused. from_chars also accepts inf and nan,
  // hence the finite check.
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

}  // namespace glowplug::script::detail
