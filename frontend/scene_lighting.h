// The camera, the sun, the lamps and the sky of a frame, from the scene's components and its
// render settings. The day cycles move the sun and ramp the ambient light and fog; everything
// here follows them, so night is dark and noon bright.
#pragma once

#include <vector>

#include "engine/math.h"

namespace glowplug {
class Scene;
}

namespace glowplug::render {

class WorldPoses;

struct CameraView {
  bool present = false;
  Vec3 position;
  Quat rotation;
  float fieldOfView = 60;   // vertical, degrees
  float nearPlane = 0.05f;  // never more, so what the player holds is not cut off
  float farPlane = 1000;
};

// The first active and enabled camera in scene order.
CameraView findCamera(const Scene& scene, const WorldPoses& poses);

struct Sun {
  bool present = false;
  Vec3 direction{0, -1, 0};  // where its light travels
  Vec3 light;                // colour × intensity, fading out as it sets
  float intensity = 0;
};

struct LocalLight {
  Vec3 position;
  float range = 10;
  Vec3 light;  // colour × intensity
  Vec3 direction{0, 0, 1};
  float cosOuter = -2;  // of a spot's half angle; a point light lights every way
  float cosInner = -1;
};

struct Sky {
  float daylight = 0;  // 0 at night to 1 in full day
  Vec3 zenith, horizon;
  Vec3 ambientAbove, ambientBelow;  // ambient light reaching faces turned up and down
  float reflection = 0;             // strength of the sun's highlight and the sky's reflection
  bool fog = false;
  Vec3 fogColor;
  float fogDensity = 0;  // per metre; 0 without fog
  Vec3 background() const { return fog ? fogColor : (zenith + horizon) * 0.5f; }
};

struct Lighting {
  Sun sun;
  std::vector<LocalLight> lights;  // the nearest to the camera, as many as the quality allows
  Sky sky;
};

// Point and spot lights used at a quality level (0 Low to 3 Ultra).
int localLightsAt(int qualityLevel);

Lighting gatherLighting(const Scene& scene, const WorldPoses& poses, Vec3 cameraPosition,
                        int maxLights);

}  // namespace glowplug::render
