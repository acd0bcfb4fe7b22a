/*
 * Switches a material's emission keyword, and with it a light, to one on or off state.
 */
#include "core/lamp_glow.h"

namespace glowplug {

void setGlow(Material* material, bool lit) {
  if (!material) return;
  if (lit) {
    material->enableKeyword(kEmissionKeyword);
  } else {
    material->disableKeyword(kEmissionKeyword);
  }
}

void setLamp(Material* material, Light* light, bool lit) {
  // setGlow checks for null itself, so a lamp without a material still switches its light.
  setGlow(material, lit);
  if (light) light->setEnabled(lit);
}

}  // namespace glowplug
