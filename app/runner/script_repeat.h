// Repeated blocks of a script: `repeat N [as NAME]` ... `end` stands for its lines N times over,
// with `$NAME` in them replaced by the round's number (1 to N). Blocks are unrolled before any
// line is read as a command, so the runner only ever sees plain lines. Private to the script
// files.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/runner/script.h"

namespace glowplug::script::detail {

// A line to read as a command, with the number of the script line it came from.
struct SourceLine {
  int number = 0;
  std::string text;
};

// The most lines a script may hold as written and unroll to: a typo in a count, or blocks inside
// blocks, must not make a script of a few lines take all the memory there is.
inline constexpr size_t kMaxUnrolledLines = 100000;
// ... and the most text, since a long line repeated takes the memory as surely as many lines.
inline constexpr size_t kMaxUnrolledBytes = 32 * 1024 * 1024;
inline constexpr int kMaxRepeatCount = 10000;
// Blocks inside blocks, at most: unrolling recurses once a level, and a real script needs two or
// three.
inline constexpr int kMaxRepeatNesting = 16;

// The script's lines with every block unrolled. A bad block (no `end`, a stray `end`, a bad count
// or name, a timed line inside) is reported in `errors` and left out whole. A script longer than
// kMaxUnrolledLines, or with blocks nested deeper than kMaxRepeatNesting, is refused whole with
// one message: nothing of it is unrolled.
std::vector<SourceLine> unrollRepeats(std::string_view text, std::vector<ParseError>& errors);

}  // namespace glowplug::script::detail
