// `glowplug describe`: the reference a scene author works from, as plain text or as the
// Markdown page docs/components.md.
#pragma once

#include <ostream>

#include "engine/registry.h"

namespace glowplug {

// One type: each field with its type, default, meaning and unit, allowed values and required
// mark, then each operation with what it does.
void describeType(const TypeInfo& type, std::ostream& out);

// Every registered type, as the page docs/components.md is generated from.
void describeMarkdown(const Registry& registry, std::ostream& out);

}  // namespace glowplug
