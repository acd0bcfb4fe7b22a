// "Did you mean": the names nearest a misspelt one, for the messages that report it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace glowplug {

// The candidates close enough to `wrong` to be what was meant (a few letters apart, or the same
// but for case), nearest first, at most `limit` of them.
std::vector<std::string> nearestNames(std::string_view wrong,
                                      const std::vector<std::string>& candidates, size_t limit = 3);

// " (did you mean \"A\" or \"B\"?)" for the nearest candidates, or "" when none is near.
std::string didYouMean(std::string_view wrong, const std::vector<std::string>& candidates);

// Names as a short list for a message: "\"A\", \"B\" and 3 more" (at most `limit` named).
std::string someNames(const std::vector<std::string>& names, size_t limit = 12);

}  // namespace glowplug
