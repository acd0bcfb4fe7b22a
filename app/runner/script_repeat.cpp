#include "app/runner/script_repeat.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "app/runner/script_lexer.h"

namespace glowplug::script::detail {
namespace {

std::optional<std::vector<Token>> tokensOf(const std::string& text) {
  if (!isValidUtf8(text)) return std::nullopt;
  try {
    return tokenize(text);
  } catch (const LineError&) {
    return std::nullopt;  // reported when the line is read as a command
  }
}

bool isNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool isName(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), isNameChar);
}

// `$NAME` replaced by the round's number wherever it is not the start of a longer name.
std::string withRound(const std::string& text, const std::string& name, int round) {
  const std::string marker = "$" + name;
  std::string out;
  size_t from = 0;
  for (size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, from)) {
    const size_t after = at + marker.size();
    const bool whole = after == text.size() || !isNameChar(text[after]);
    out += text.substr(from, at - from);
    out += whole ? std::to_string(round) : marker;
    from = after;
  }
  return out + text.substr(from);
}

struct Header {
  int count = 0;
  std::string name;  // empty: the block numbers no rounds
};

class Unroller {
 public:
  Unroller(std::vector<SourceLine> lines, std::vector<ParseError>& errors)
      : lines_(std::move(lines)), errors_(errors) {}

  std::vector<SourceLine> run() {
    if (!withinLimits()) return {};
    size_t i = 0;
    return block(i, false);
  }

 private:
  static std::string tooLong() {
    return "the script unrolls to more than " + std::to_string(kMaxUnrolledLines) + " lines or " +
           std::to_string(kMaxUnrolledBytes) + " bytes";
  }

  static size_t bytesOf(const std::vector<SourceLine>& lines) {
    size_t bytes = 0;
    for (const SourceLine& line : lines) bytes += line.text.size() + 1;
    return bytes;
  }

  // Checked before anything is unrolled, without recursion: the unrolling recurses once a level
  // of blocks, so a script of blocks inside blocks thousands deep would run out of stack.
  bool withinLimits() {
    if (lines_.size() > kMaxUnrolledLines) {
      error(lines_[kMaxUnrolledLines],
            "the script has more than " + std::to_string(kMaxUnrolledLines) + " lines");
      return false;
    }
    int depth = 0;
    for (const SourceLine& line : lines_) {
      const auto tokens = tokensOf(line.text);
      if (!tokens || tokens->empty() || (*tokens)[0].quoted) continue;
      if ((*tokens)[0].text == "repeat" && ++depth > kMaxRepeatNesting) {
        error(line,
              "repeat blocks nested more than " + std::to_string(kMaxRepeatNesting) + " deep");
        return false;
      }
      if ((*tokens)[0].text == "end" && depth > 0) --depth;
    }
    return true;
  }

  // The lines from `i` to the `end` that closes this block (or to the script's end at the top),
  // with the blocks inside unrolled; `i` is left on that `end`.
  std::vector<SourceLine> block(size_t& i, bool inner) {
    std::vector<SourceLine> out;
    size_t outBytes = 0;  // of the lines made by the blocks in `out`
    while (i < lines_.size()) {
      const SourceLine& line = lines_[i];
      const auto tokens = tokensOf(line.text);
      const std::string first =
          tokens && !tokens->empty() && !(*tokens)[0].quoted ? (*tokens)[0].text : std::string();
      if (first == "end") {
        if (tokens->size() > 1) error(line, "'end' takes nothing after it");
        if (inner) return out;
        error(line, "'end' without a 'repeat' before it");
      } else if (first == "repeat") {
        const SourceLine& head = line;
        std::vector<SourceLine> rounds = repeat(head, *tokens, ++i);
        std::move(rounds.begin(), rounds.end(), std::back_inserter(out));
        outBytes += bytesOf(rounds);
        if (!inner && (out.size() > kMaxUnrolledLines || outBytes > kMaxUnrolledBytes)) {
          error(head, tooLong());  // the block that takes the whole script past the limit
          return {};
        }
        continue;
      } else {
        out.push_back(line);
      }
      ++i;
    }
    return out;
  }

  // The block that starts at `head`, its lines beginning at `i`, unrolled; `i` is left past its
  // `end`.
  std::vector<SourceLine> repeat(const SourceLine& head, const std::vector<Token>& tokens,
                                 size_t& i) {
    const std::vector<SourceLine> body = block(i, true);
    if (i >= lines_.size()) {
      error(head, "repeat needs an 'end' line after its lines");
      return {};
    }
    ++i;
    try {
      const Header h = header(tokens);
      if (!untimed(body)) return {};
      // Each block is held whole while the one around it is unrolled, so each must keep to the
      // limit as well as the script: at most kMaxRepeatNesting blocks of it are held at once.
      const size_t size = body.size() * static_cast<size_t>(h.count);
      const size_t bytes = bytesOf(body) * static_cast<size_t>(h.count);
      if (size > kMaxUnrolledLines || bytes > kMaxUnrolledBytes) throw LineError(tooLong());
      return rounds(body, h);
    } catch (const LineError& e) {
      error(head, e.what());
      return {};
    }
  }

  static Header header(const std::vector<Token>& tokens) {
    Header h;
    const auto count = tokens.size() > 1 ? toNumber(tokens[1].text) : std::nullopt;
    if (!count || *count != static_cast<int>(*count) || *count < 1 || *count > kMaxRepeatCount) {
      throw LineError("repeat needs a count, a whole number from 1 to " +
                      std::to_string(kMaxRepeatCount) + ": repeat N [as NAME]");
    }
    h.count = static_cast<int>(*count);
    if (tokens.size() == 2) return h;
    if (tokens.size() != 4 || tokens[2].text != "as" || !isName(tokens[3].text)) {
      throw LineError("repeat N [as NAME]: a NAME is letters, digits and _");
    }
    h.name = tokens[3].text;
    return h;
  }

  // Lines in a block follow each other: a line with its own time would run once at that time
  // however often the block repeats.
  bool untimed(const std::vector<SourceLine>& body) {
    bool ok = true;
    for (const SourceLine& line : body) {
      const auto tokens = tokensOf(line.text);
      if (!tokens || tokens->empty() || (*tokens)[0].quoted) continue;
      if ((*tokens)[0].text == "at" || (*tokens)[0].text == "every") {
        error(line, "a repeated line runs in sequence: no 'at' or 'every' inside repeat");
        ok = false;
      }
    }
    return ok;
  }

  static std::vector<SourceLine> rounds(const std::vector<SourceLine>& body, const Header& h) {
    std::vector<SourceLine> out;
    out.reserve(body.size() * static_cast<size_t>(h.count));
    for (int round = 1; round <= h.count; ++round) {
      for (const SourceLine& line : body) {
        out.push_back(
            {line.number, h.name.empty() ? line.text : withRound(line.text, h.name, round)});
      }
    }
    return out;
  }

  void error(const SourceLine& line, const std::string& message) {
    errors_.push_back({line.number, message});
  }

  std::vector<SourceLine> lines_;
  std::vector<ParseError>& errors_;
};

}  // namespace

std::vector<SourceLine> unrollRepeats(std::string_view text, std::vector<ParseError>& errors) {
  std::vector<SourceLine> lines;
  int number = 0;
  for (std::string_view line : splitLines(text)) lines.push_back({++number, std::string(line)});
  if (!lines.empty() && lines.back().text.empty()) lines.pop_back();  // after the last '\n'
  return Unroller(std::move(lines), errors).run();
}

}  // namespace glowplug::script::detail
