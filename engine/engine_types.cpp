/*
 * Fills the caller's registry with the engine's built-in types, one add per type, then passes the
 * same registry on for the physics types. A new type needs its own line here to be registered by
 * this call.
 */
#include "engine/audio.h"
#include "engine/physics/physics_types.h"
#include "engine/registry.h"
#include "engine/render.h"
#include "engine/ui.h"
#include "engine/ui_active_switch.h"

namespace glowplug {

void registerEngineTypes(Registry& registry) {
  registry.add<AudioSource>();

  registry.add<Renderer>();
  registry.add<Light>();
  registry.add<Camera>();
  registry.add<ParticleEffect>();
  registry.add<Terrain>();
  registry.add<VideoPlayer>();
  registry.add<FaceText>();

  registry.add<Image>();
  registry.add<TextLabel>();
  registry.add<Button>();
  registry.add<Slider>();
  registry.add<TouchArea>();
  registry.add<AxisButton>();
  registry.add<Joystick>();
  registry.add<ActiveSwitch>();

  registerPhysicsTypes(registry);
}

}  // namespace glowplug
