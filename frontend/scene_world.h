// What the scene renderer draws of the scene's objects, worked out on the CPU each frame: every
// object's world pose in one pass, and every visible shape as an instance of a unit mesh with
// its colour, glass and glow, television pictures and a terrain's trees included.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/math.h"
#include "frontend/scene_meshes.h"

namespace glowplug {
class Scene;
class SceneObject;
class Terrain;
}  // namespace glowplug

namespace glowplug::render {

struct Pose {
  Vec3 position;
  Quat rotation;
  Vec3 scale = Vec3::one();
};

// World poses of all of a scene's objects. SceneObject::position() and rotation() walk up the
// parents on every call; this computes each pose once from its parent's.
class WorldPoses {
 public:
  void update(const Scene& scene);
  const Pose& of(const SceneObject& object) const;

 private:
  const Pose& compute(size_t index);

  const Scene* scene_ = nullptr;
  uint64_t generation_ = 0;
  size_t objectCount_ = 0;
  std::unordered_map<const SceneObject*, size_t> index_;
  std::vector<Pose> poses_;
  std::vector<char> done_;
};

// One instance to draw with what culling and sorting need.
struct Drawn {
  MeshKind kind = MeshKind::Box;
  Instance instance;
  Vec3 centre;
  float radius = 0;
  bool glass = false;
  bool screen = false;  // shows a playing video's picture
  bool castsShadow = true;
};

// Collects every shape of an object active in hierarchy, with the pictures of the screens whose
// video player is playing. Returns the number of shapes (a capsule is one shape of three parts).
int gatherShapes(const Scene& scene, const WorldPoses& poses, std::vector<Drawn>& out);

// A terrain's trees: trunks and crowns scattered over its size, outside the ground the scene's
// own objects cover, the same trees every time the scene loads.
class TreeScatter {
 public:
  void append(const Scene& scene, const WorldPoses& poses, std::vector<Drawn>& out);

 private:
  void scatter(const Scene& scene, const WorldPoses& poses);

  uint64_t generation_ = 0;
  bool scattered_ = false;
  struct Tree {
    const Terrain* terrain;
    Vec3 offset;  // from the terrain's object
    float height;
  };
  std::vector<Tree> trees_;
};

// A number in [0, 1) from a name, the same on every run.
float nameSeed(const std::string& name);
// The name in lower case, for telling what a thing is by what it is called.
std::string lowercase(const std::string& name);

}  // namespace glowplug::render
