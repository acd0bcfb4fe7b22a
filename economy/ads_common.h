// What the four advertising components share: the one platform test that picks an identifier,
// and the debug lines that name the service's error kinds.
#pragma once

#include <cstddef>
#include <string>

#include "engine/ads.h"
#include "engine/engine.h"

namespace glowplug {

// The iPhone build uses the iOS identifiers; every other platform, a desktop run included, the
// Android ones.
inline const std::string& identifierForPlatform(const Engine& engine, const std::string& iosId,
                                                const std::string& androidId) {
  return engine.platform == Platform::IPhone ? iosId : androidId;
}

// The service's own name for an error kind, as its dashboard shows it.
template <class E>
std::string adsErrorName(E error) {
  const auto index = static_cast<size_t>(error);
  const auto& names = EnumNames<E>::names;
  return index < names.size() ? std::string(names[index]) : std::to_string(index);
}

// Load and show failures share these words: to a player both mean "no advertisement now".
template <class E>
std::string adLoadingFailedLine(E error, const std::string& message) {
  return "Vantor Add loading failed: " + adsErrorName(error) + " - " + message;
}

}  // namespace glowplug
