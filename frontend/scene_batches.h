// Groups a frame's instances into instanced draws: the opaque ones by mesh (near to far inside
// a mesh, so hidden pixels are rejected early), the playing screens, the glass far to near (merging
// neighbours of one mesh), and the sun's shadow casters by mesh. All of them go into one instance
// buffer.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "frontend/scene_math.h"
#include "frontend/scene_meshes.h"
#include "frontend/scene_world.h"

namespace glowplug::render {

struct Run {
  MeshKind kind = MeshKind::Box;
  size_t first = 0;  // instance index into Batches::instances
  int count = 0;
};

// Where shadow casters are taken from: round the map's centre, across the sun's direction.
struct CasterReach {
  Vec3 centre;
  float reach = 0;
  Vec3 sunDirection;
};

struct Batches {
  std::vector<Instance> instances;
  std::vector<Run> opaque, screens, glass, casters;
  int inView = 0;
  int casterCount = 0;
};

void buildBatches(const std::vector<Drawn>& drawn, const Frustum& view, Vec3 camera, Vec3 forward,
                  const std::optional<CasterReach>& shadows, Batches& out);

}  // namespace glowplug::render
