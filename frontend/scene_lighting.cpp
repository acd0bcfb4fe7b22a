/*
 * Reads the scene's components into plain values for one frame. `findCamera` comes first, as its
 * position is what `gatherLighting` ranks the lamps by. That function sorts lights into one sun
 * and a list of local lights, trims the list, and derives the sky last, because the sky's colours
 * and daylight depend on which sun won. Poses come from `WorldPoses`, so they have to be up to
 * date before either call.
 */
#include "frontend/scene_lighting.h"

#include <algorithm>
#include <cmath>

#include "engine/render.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "frontend/scene_math.h"
#include "frontend/scene_world.h"

namespace glowplug::render {
namespace {

float smoothstep(float edge0, float edge1, float x) {
  const float t = mathf::clamp01((x - edge0) / (edge1 - edge0));
  return t * t * (3 - 2 * t);
}

Vec3 mix(Vec3 a, Vec3 b, float t) {
  return a + (b - a) * t;
}

// The sun's light colour with its brightest channel at 1, to tint the sky.
Vec3 tintOf(Vec3 light) {
  const float top = std::max({light.x, light.y, light.z});
  // Nearly black light has no usable hue and would divide by almost zero, so it counts as white.
  return top > 1e-4f ? light / top : Vec3::one();
}

Sun sunFrom(const Light& light, const Pose& pose) {
  Sun sun;
  sun.present = true;
  sun.direction = (pose.rotation * Vec3::forward()).normalized();
  // The raw intensity, not the faded one: `gatherLighting` compares suns by it, so a setting sun
  // keeps its place against a weaker one.
  sun.intensity = light.intensity;
  // Below the horizon it shines up through the ground: fade it out while it sets.
  const float elevation = -sun.direction.y;
  // At an elevation of 0.05 the step is (0.05 + 0.02) / 0.14 = 0.5, so half the light is left.
  sun.light = rgb(light.color) * (light.intensity * smoothstep(-0.02f, 0.12f, elevation));
  return sun;
}

LocalLight localFrom(const Light& light, const Pose& pose) {
  LocalLight l;
  l.position = pose.position;
  l.range = std::max(light.range, 0.01f);
  l.light = rgb(light.color) * light.intensity;
  l.direction = (pose.rotation * Vec3::forward()).normalized();
  if (light.kind == LightKind::Spot) {
    const float half = std::clamp(light.spotAngle, 1.0f, 179.0f) * 0.5f * mathf::kDeg2Rad;
    l.cosOuter = std::cos(half);
    // The inner cone is three quarters of the outer: a 60 degree spot has a half angle of 30 and
    // is at full strength within 22.5. Cosines shrink as angles grow, so `cosInner` is the larger
    // of the two.
    l.cosInner = std::cos(half * 0.75f);
  }
  return l;
}

// A lamp whose reach already touches the camera comes before one whose reach is farther away.
void keepNearest(std::vector<LocalLight>& lights, Vec3 camera, int maxLights) {
  const auto gap = [camera](const LocalLight& l) {
    // Lamps that reach the camera all have a gap of 0, so the small distance term orders them.
    // Range 10 at 4 m scores 0.004; range 2 at 5 m scores 3.005 and comes later.
    return std::max(distance(l.position, camera) - l.range, 0.0f) +
           distance(l.position, camera) * 1e-3f;
  };
  std::sort(lights.begin(), lights.end(),
            [&](const LocalLight& a, const LocalLight& b) { return gap(a) < gap(b); });
  if (static_cast<int>(lights.size()) > maxLights) lights.resize(static_cast<size_t>(maxLights));
}

Sky skyFor(const Sun& sun, const RenderSettings& settings) {
  Sky sky;
  const float elevation = sun.present ? -sun.direction.y : 1;
  // Daylight rises from an elevation of -0.15, before the sun's own light does at -0.02, so the
  // sky brightens ahead of sunrise. Without a sun, the ambient setting stands in for it.
  sky.daylight = sun.present ? mathf::clamp01(sun.intensity) * smoothstep(-0.15f, 0.25f, elevation)
                             : mathf::clamp01(settings.ambientIntensity);
  // The small grey added here takes over as the sun's light fades to nothing, so the tint slides
  // to white instead of jumping there.
  const Vec3 tint = sun.present ? tintOf(sun.light + Vec3{1e-3f, 1e-3f, 1e-3f}) : Vec3::one();
  const Vec3 dayZenith = scale(Vec3{0.22f, 0.45f, 0.86f}, tint);
  const Vec3 dayHorizon = scale(Vec3{0.64f, 0.77f, 0.92f}, tint);
  // Strongest at an elevation of 0.04 and gone 0.2 to either side; at 0.14 it is 0.5.
  const float sunset = sun.present ? std::max(0.0f, 1 - std::abs(elevation - 0.04f) / 0.2f) : 0;
  const Vec3 evening = mix(dayHorizon, Vec3{0.95f, 0.55f, 0.32f}, sunset * 0.7f);
  sky.zenith = mix(Vec3{0.008f, 0.012f, 0.035f}, dayZenith, sky.daylight);
  sky.horizon = mix(Vec3{0.025f, 0.03f, 0.06f}, evening, sky.daylight);

  const float ambient = std::clamp(settings.ambientIntensity, 0.0f, 8.0f);
  const Vec3 ambientTint = mix(Vec3{0.6f, 0.66f, 0.9f}, Vec3::one(), sky.daylight);
  sky.ambientAbove = ambientTint * (0.65f * ambient);
  sky.ambientBelow = scale(ambientTint, Vec3{0.42f, 0.4f, 0.37f}) * ambient;
  sky.reflection = std::clamp(settings.reflectionIntensity, 0.0f, 1.0f);

  sky.fog = settings.fog;
  // The fog glows with the daylight in it; at night it is as dark as the sky would be.
  sky.fogColor = rgb(settings.fogColor) * (0.06f + 0.94f * sky.daylight);
  sky.fogDensity = settings.fog ? std::max(settings.fogDensity, 0.0f) : 0;
  return sky;
}

}  // namespace

int localLightsAt(int qualityLevel) {
  constexpr int kLights[] = {2, 4, 8, 16};
  return kLights[std::clamp(qualityLevel, 0, 3)];
}

CameraView findCamera(const Scene& scene, const WorldPoses& poses) {
  for (const Component* c : scene.components()) {
    const auto* camera = dynamic_cast<const Camera*>(c);
    if (!camera || !camera->isActiveAndEnabled()) continue;
    const Pose& pose = poses.of(camera->object());
    CameraView view;
    view.present = true;
    view.position = pose.position;
    view.rotation = pose.rotation;
    view.fieldOfView = std::clamp(camera->fieldOfView, 1.0f, 170.0f);
    view.nearPlane = std::clamp(camera->nearClipPlane, 0.005f, 0.05f);
    // Keeps far clear of near, because `perspective` divides by their difference.
    view.farPlane = std::max(camera->farClipPlane, view.nearPlane * 2);
    return view;
  }
  return {};
}

Lighting gatherLighting(const Scene& scene, const WorldPoses& poses, Vec3 camera, int maxLights) {
  Lighting lighting;
  for (const Component* c : scene.components()) {
    const auto* light = dynamic_cast<const Light*>(c);
    if (!light || !light->isActiveAndEnabled() || light->intensity <= 0) continue;
    const Pose& pose = poses.of(light->object());
    if (light->kind != LightKind::Directional) {
      lighting.lights.push_back(localFrom(*light, pose));
    } else if (!lighting.sun.present || light->intensity > lighting.sun.intensity) {
      lighting.sun = sunFrom(*light, pose);
    }
  }
  keepNearest(lighting.lights, camera, maxLights);
  lighting.sky = skyFor(lighting.sun, scene.renderSettings);
  return lighting;
}

}  // namespace glowplug::render
