// The meanings of the registered fields and the descriptions of the operations, generated at
// build time from the comments in the component headers (scripts/type_docs.py).
#pragma once

namespace glowplug {

class Registry;

// Hands every registered type's field and operation texts to the registry, for `describe`.
void documentTypes(Registry& registry);

}  // namespace glowplug
