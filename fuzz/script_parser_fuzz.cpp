// Feeds arbitrary bytes to the script parser. Besides never crashing, every script it accepts
// must come back unchanged from its commands' canonical forms, which is what error messages show.
// The script is formatted whole, since a line may use a name an earlier line bound.
// Run it with -dict=fuzz/script_parser.dict (scripts/fuzz does), the language's words, so that
// inputs reach nested repeats, names and every command.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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

void checkRoundTrip(const std::vector<glowplug::script::Command>& commands,
                    const glowplug::Registry* reg) {
  std::string text;
  for (const auto& command : commands) text += glowplug::script::formatCommand(command) + "\n";
  const auto again = glowplug::script::parseScript(text, reg);
  if (!again.ok() || again.commands.size() != commands.size()) __builtin_trap();
  for (size_t i = 0; i < commands.size(); ++i) {
    const auto& back = again.commands[i];
    const auto& command = commands[i];
    if (back.time != command.time || back.repeats != command.repeats ||
        !(back.action == command.action)) {
      __builtin_trap();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // Once with the registry's checks and once on syntax alone, which lets more lines through.
  for (const glowplug::Registry* reg :
       {&registry(), static_cast<const glowplug::Registry*>(nullptr)}) {
    const auto script = glowplug::script::parseScript(text, reg);
    if (script.ok()) checkRoundTrip(script.commands, reg);
  }
  std::string error;
  glowplug::script::parseTarget(text, &registry(), error);
  return 0;
}
