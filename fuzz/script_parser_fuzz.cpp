// Feeds arbitrary bytes to the script parser. Besides never crashing, every command it accepts
// must come back unchanged from its canonical form, which is what error messages show.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/runner/script.h"
#include "engine/registry.h"
#include "game/game_types.h"

namespace {

const glowplug::Registry& registry() {
  static const glowplug::Registry* r = [] {
    auto* reg = new glowplug::Registry;
    glowplug::registerAllTypes(*reg);
    return reg;
  }();
  return *r;
}

void checkRoundTrip(const glowplug::script::Command& command, const glowplug::Registry* reg) {
  const auto again = glowplug::script::parseScript(glowplug::script::formatCommand(command), reg);
  if (!again.ok() || again.commands.size() != 1) __builtin_trap();
  const auto& back = again.commands[0];
  if (back.time != command.time || back.repeats != command.repeats ||
      !(back.action == command.action)) {
    __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // Once with the registry's checks and once on syntax alone, which lets more lines through.
  for (const glowplug::Registry* reg :
       {&registry(), static_cast<const glowplug::Registry*>(nullptr)}) {
    const auto script = glowplug::script::parseScript(text, reg);
    for (const auto& command : script.commands) checkRoundTrip(command, reg);
  }
  std::string error;
  glowplug::script::parseTarget(text, &registry(), error);
  return 0;
}
