// Registers the taxi-work components: the passenger zones, the telephone dispatcher, subtitles.
#pragma once

namespace glowplug {
class Registry;

void registerTaxiTypes(Registry& registry);
}  // namespace glowplug
