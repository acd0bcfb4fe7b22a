/*
 * Turns the scene's objects into a flat list of mesh instances for the renderer.
 * WorldPoses::update() has to run first for the same scene; gatherShapes() and
 * TreeScatter::append() then read the poses through of() and add to the caller's list without
 * clearing it. Materials, renderers and playing videos are looked up anew on every gatherShapes()
 * call, while tree places are kept until the scene's generation changes. Shapes, capsule parts and
 * trees all pass through makeDrawn(), which settles their bounds, glass and shadow casting.
 */
#include "frontend/scene_world.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

#include "engine/random.h"
#include "engine/render.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "frontend/scene_math.h"

namespace glowplug::render {

void WorldPoses::update(const Scene& scene) {
  const auto& objects = scene.objects();
  // Only the map from object to index is kept between calls, and it is rebuilt when the scene, its
  // generation or its object count changes. The poses themselves are worked out again on every
  // call.
  if (scene_ != &scene || generation_ != scene.generation() || objectCount_ != objects.size()) {
    scene_ = &scene;
    generation_ = scene.generation();
    objectCount_ = objects.size();
    index_.clear();
    index_.reserve(objects.size());
    for (size_t i = 0; i < objects.size(); ++i) index_[objects[i]] = i;
    poses_.resize(objects.size());
  }
  // Clearing the marks is what makes compute() replace the poses of the last call.
  done_.assign(objects.size(), 0);
  for (size_t i = 0; i < objects.size(); ++i) compute(i);
}

// Scene order puts parents first, but an object re-parented since the load (a passenger in the
// taxi, a bucket in the hand) keeps its old place, so a parent not done yet is done first.
const Pose& WorldPoses::compute(size_t i) {
  if (done_[i]) return poses_[i];
  const SceneObject& object = *scene_->objects()[i];
  // This reference outlives the recursive call below because update() has already sized poses_ and
  // compute() never grows it.
  Pose& pose = poses_[i];
  if (const SceneObject* parent = object.parent()) {
    const Pose& p = compute(index_.at(parent));
    // The parent's scale applies before its rotation and position: under an unturned parent at x =
    // 10 with scale 2, a local x of 1 lands at 12. Scales multiply axis by axis, so the shear of a
    // turned child under an uneven scale is not represented.
    pose.position = p.position + p.rotation * scale(p.scale, object.localPosition());
    pose.rotation = p.rotation * object.localRotation();
    pose.scale = scale(p.scale, object.localScale());
  } else {
    pose = {object.localPosition(), object.localRotation(), object.localScale()};
  }
  done_[i] = 1;
  return pose;
}

// Throws std::out_of_range for an object that was not in the scene at the last update(). The
// reference is good until the next update(), which may resize the array.
const Pose& WorldPoses::of(const SceneObject& object) const {
  return poses_[index_.at(&object)];
}

float nameSeed(const std::string& name) {
  uint32_t hash = 2166136261u;  // FNV-1a
  // Unsigned arithmetic wraps by definition and the bytes are read as unsigned, so the result does
  // not depend on whether char is signed. The remainder gives steps of 0.00001 up to 0.99999; an
  // empty name gives 0.36261.
  for (unsigned char c : name) hash = (hash ^ c) * 16777619u;
  return static_cast<float>(hash % 100000u) / 100000.0f;
}

std::string lowercase(const std::string& name) {
  std::string out = name;
  // std::tolower is undefined for negative values other than EOF, hence the unsigned char.
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

namespace {

// What a shape looks like once its material is settled; when `visible` is false the colour is only
// a filler.
struct Look {
  Color color;
  bool emissive = false;
  bool visible = true;
};

// The nearest renderer on the object or above it: a shape with a slot is part of its model.
const Renderer* modelRenderer(const SceneObject& object) {
  for (const SceneObject* o = &object; o; o = o->parent()) {
    if (const auto* renderer = o->component<Renderer>()) return renderer;
  }
  return nullptr;
}

// A slotted shape takes its model's material in that slot (a slot the renderer lacks leaves the
// shape's own look); the renderer's material wins over the shape's; a disabled renderer hides
// the shape.
Look lookOf(const Scene& scene, const SceneObject& object) {
  if (object.shape.slot >= 0) {
    if (const Renderer* renderer = modelRenderer(object)) {
      if (!renderer->enabled()) return {Color{}, false, false};
      const auto slot = static_cast<size_t>(object.shape.slot);
      // A slot past the end or without a material falls through to the shape's named material and
      // then to its own colour.
      if (slot < renderer->materials.size() && renderer->materials[slot]) {
        const Material* material = renderer->materials[slot];
        return {material->color, material->isKeywordEnabled("_EMISSION"), true};
      }
    }
  }
  const Material* material = nullptr;
  // Only an unslotted shape asks its own object's renderer here; a slotted one has already gone
  // through modelRenderer().
  if (const auto* renderer = object.component<Renderer>(); renderer && object.shape.slot < 0) {
    if (!renderer->enabled()) return {Color{}, false, false};
    material = renderer->material();
  }
  if (!material && !object.shape.material.empty()) {
    // An asset that is missing or is not a Material gives null, and the shape's plain colour is
    // used without glow.
    material = dynamic_cast<const Material*>(scene.findAsset(object.shape.material));
  }
  if (!material) return {object.shape.color, false, true};
  return {material->color, material->isKeywordEnabled("_EMISSION"), true};
}

// The picture of a playing video: its pattern, time and seed, in the instance's params.
struct Picture {
  float pattern = 0;
  float time = 0;
  float seed = 0;
};

// Interference is snow whatever its seed; other clips get a programme or a test card.
float patternOf(const std::string& clipName, float seed) {
  // Matching in lower case lets "TV_Interference" count as snow. For other names a seed of 0.36
  // gives pattern 1 and one of 0.75 gives pattern 3, the same on every run.
  const std::string lower = lowercase(clipName);
  if (lower.find("interference") != std::string::npos || lower.find("noise") != std::string::npos)
    return 2;
  return seed < 0.6f ? 1 : 3;
}

// A player usually sits on an empty object in front of the glass; the picture goes on the
// nearest shape among its siblings then.
const SceneObject* screenOf(const SceneObject& player) {
  if (player.shape.kind != Shape::Kind::None) return &player;
  // A player without a parent has no siblings to search, so its picture is not shown.
  if (!player.parent()) return nullptr;
  const SceneObject* best = nullptr;
  // The search limit doubles as the best distance so far. It is measured in the parent's local
  // units, before any scale: a shape at 0.3 is refused, one at 0.25 is taken, and a later one at
  // 0.1 replaces it.
  float bestDistance = 0.3f;
  for (const SceneObject* sibling : player.parent()->children()) {
    if (sibling == &player || sibling->shape.kind == Shape::Kind::None) continue;
    const float d = distance(sibling->localPosition(), player.localPosition());
    if (d < bestDistance) {
      bestDistance = d;
      best = sibling;
    }
  }
  return best;
}

std::unordered_map<const SceneObject*, Picture> playingScreens(const Scene& scene) {
  std::unordered_map<const SceneObject*, Picture> screens;
  for (const Component* c : scene.components()) {
    const auto* player = dynamic_cast<const VideoPlayer*>(c);
    if (!player || !player->isActiveAndEnabled() || !player->isPlaying() || !player->clip) continue;
    if (const SceneObject* screen = screenOf(player->object())) {
      const float seed = nameSeed(player->clip->name());
      // When two playing videos resolve to the same screen, the later one in component order wins.
      screens[screen] = {patternOf(player->clip->name(), seed), static_cast<float>(player->time()),
                         seed};
    }
  }
  return screens;
}

Drawn makeDrawn(MeshKind kind, Vec3 position, Quat rotation, Vec3 size, const Look& look) {
  Drawn d;
  d.kind = kind;
  d.instance.model = trs(position, rotation, size).m;
  d.instance.color = {look.color.r, look.color.g, look.color.b, look.color.a};
  d.instance.params = {look.emissive ? 1.0f : 0.0f, 0, 0, 0};
  d.centre = position;
  // Half the diagonal of the size bounds a box centred on the position however it is turned: {3,
  // 4, 12} gives 6.5.
  d.radius = 0.5f * Vec3{std::abs(size.x), std::abs(size.y), std::abs(size.z)}.length();
  // The small tolerance keeps an alpha just under 1 from counting as glass, which would also stop
  // the shape casting a shadow.
  d.glass = look.color.a < 0.999f;
  d.castsShadow = !d.glass && kind != MeshKind::Plane;
  return d;
}

// A cylinder between two half spheres; the size is [diameter, height, diameter].
void appendCapsule(const Pose& pose, Vec3 size, const Look& look, std::vector<Drawn>& out) {
  const float diameter = std::min(std::abs(size.x), std::abs(size.z));
  // The half spheres take one diameter off the height: {0.5, 1.8, 0.5} leaves a middle of 1.3,
  // sphere centres 0.65 from the origin and tips at 0.9, half of 1.8. A capsule no taller than it
  // is wide gets a middle of 0, and both spheres fall on the centre.
  const float middle = std::max(std::abs(size.y) - diameter, 0.0f);
  const Vec3 up = pose.rotation * Vec3::up() * (middle * 0.5f);
  out.push_back(
      makeDrawn(MeshKind::Cylinder, pose.position, pose.rotation, {size.x, middle, size.z}, look));
  for (const Vec3 end : {pose.position + up, pose.position - up}) {
    out.push_back(
        makeDrawn(MeshKind::Sphere, end, pose.rotation, {size.x, diameter, size.z}, look));
  }
}

MeshKind meshOf(Shape::Kind kind) {
  switch (kind) {
    case Shape::Kind::Cylinder:
      return MeshKind::Cylinder;
    case Shape::Kind::Sphere:
      return MeshKind::Sphere;
    case Shape::Kind::Plane:
      return MeshKind::Plane;
    // Capsules and objects without a shape would land here as well, but gatherShapes() deals with
    // both before it calls this.
    default:
      return MeshKind::Box;
  }
}

}  // namespace

int gatherShapes(const Scene& scene, const WorldPoses& poses, std::vector<Drawn>& out) {
  const auto screens = playingScreens(scene);
  int shapes = 0;
  for (const SceneObject* object : scene.objects()) {
    if (object->shape.kind == Shape::Kind::None || !object->activeInHierarchy()) continue;
    Look look = lookOf(scene, *object);
    if (!look.visible) continue;
    const Pose& pose = poses.of(*object);
    const Vec3 size = scale(pose.scale, object->shape.size);
    ++shapes;
    if (object->shape.kind == Shape::Kind::Capsule) {
      appendCapsule(pose, size, look, out);
      // Capsules leave the loop here, before the screen lookup, so a capsule never carries a
      // picture.
      continue;
    }
    out.push_back(makeDrawn(meshOf(object->shape.kind), pose.position, pose.rotation, size, look));
    if (auto it = screens.find(object); it != screens.end()) {
      auto& params = out.back().instance.params;
      // The first value is the glow that makeDrawn() sets for emissive looks, so a picture shines
      // whatever its material says; the other three carry the pattern, time and seed.
      params = {1, it->second.pattern, it->second.time, it->second.seed};
      // A picture is drawn opaque even on see-through glass; castsShadow stays as makeDrawn()
      // chose it from the material.
      out.back().instance.color[3] = 1;
      out.back().glass = false;
      out.back().screen = true;
    }
  }
  return shapes;
}

namespace {

// The ground the scene's own shapes stand on, in x and z, leaving out the ground itself.
struct Area {
  // The bounds start inside out, so the first shape sets all four and an area without shapes holds
  // no point.
  float minX = 1e30f, maxX = -1e30f, minZ = 1e30f, maxZ = -1e30f;
  bool holds(float x, float z) const { return x > minX && x < maxX && z > minZ && z < maxZ; }
};

Area builtArea(const Scene& scene, const WorldPoses& poses, Vec3 terrainSize) {
  Area area;
  const float groundSize = 0.5f * std::min(terrainSize.x, terrainSize.z);
  for (const SceneObject* object : scene.objects()) {
    // Inactive objects count too, so the trees do not depend on what happens to be switched on
    // when they are scattered.
    if (object->shape.kind == Shape::Kind::None) continue;
    const Pose& pose = poses.of(*object);
    const Vec3 size = scale(pose.scale, object->shape.size);
    // The longer side is used both ways, so a quarter turn about the vertical changes nothing.
    const float reach = 0.5f * std::max(std::abs(size.x), std::abs(size.z));
    // On a terrain of 200 by 100, groundSize is 50, and a shape longer than 50 metres is left out.
    if (reach > groundSize * 0.5f) continue;  // the ground, or a road across all of it
    area.minX = std::min(area.minX, pose.position.x - reach);
    area.maxX = std::max(area.maxX, pose.position.x + reach);
    area.minZ = std::min(area.minZ, pose.position.z - reach);
    area.maxZ = std::max(area.maxZ, pose.position.z + reach);
  }
  constexpr float kMargin = 12;
  area.minX -= kMargin;
  area.maxX += kMargin;
  area.minZ -= kMargin;
  area.maxZ += kMargin;
  return area;
}

constexpr int kMaxTreesPerTerrain = 400;
constexpr float kGroundPerTree = 250;  // square metres

}  // namespace

void TreeScatter::scatter(const Scene& scene, const WorldPoses& poses) {
  trees_.clear();
  for (const Component* c : scene.components()) {
    const auto* terrain = dynamic_cast<const Terrain*>(c);
    if (!terrain) continue;
    const Pose& pose = poses.of(terrain->object());
    const Area area = builtArea(scene, poses, terrain->size);
    const float halfX = terrain->size.x * 0.5f, halfZ = terrain->size.z * 0.5f;
    // The factor of a quarter makes it one tree for every 1000 square metres: 200 by 200 metres
    // gives 40, and the cap of 400 is reached at 400,000 square metres.
    const int wanted =
        std::min(kMaxTreesPerTerrain,
                 static_cast<int>(terrain->size.x * terrain->size.z / kGroundPerTree * 0.25f));
    // Seeding from the object's name repeats the same trees on each load; the 1 added keeps the
    // seed above zero.
    Random random(1 + static_cast<uint64_t>(nameSeed(terrain->object().name()) * 1e5f));
    // Four attempts for each wanted tree bound the loop when the built area covers most of the
    // terrain.
    for (int attempt = 0; attempt < wanted * 4 && static_cast<int>(trees_.size()) < wanted;
         ++attempt) {
      // Braced values are evaluated left to right, so x is drawn before z, and the height is drawn
      // only for a place that is kept. Changing this order of draws moves all the trees that
      // follow.
      const Vec3 offset{random.range(-halfX, halfX), 0, random.range(-halfZ, halfZ)};
      const Vec3 at = pose.position + offset;
      if (area.holds(at.x, at.z)) continue;
      trees_.push_back({terrain, offset, random.range(6.0f, 12.0f)});
    }
  }
}

void TreeScatter::append(const Scene& scene, const WorldPoses& poses, std::vector<Drawn>& out) {
  // The trees hold plain pointers to their terrains, so a new generation has to scatter them again
  // before the loop below reads them.
  if (!scattered_ || generation_ != scene.generation()) {
    scatter(scene, poses);
    scattered_ = true;
    generation_ = scene.generation();
  }
  const Look trunk{{0.32f, 0.22f, 0.13f, 1}, false, true};
  const Look crown{{0.13f, 0.3f, 0.12f, 1}, false, true};
  const Terrain* current = nullptr;
  bool drawn = false;
  Vec3 origin;
  for (const Tree& tree : trees_) {
    // Trees of one terrain lie next to each other in the list, so its switches and position are
    // read once for the run. They are read on every call, so a terrain that moves takes its trees
    // along and one switched off hides them.
    if (tree.terrain != current) {
      current = tree.terrain;
      drawn = current->isActiveAndEnabled() && current->drawTreesAndFoliage;
      origin = poses.of(current->object()).position;
    }
    if (!drawn) continue;
    const Vec3 base = origin + tree.offset;
    const float h = tree.height;
    // A tree of height 10 gets a trunk from 0 to 5 and a crown 7 high centred at 6.2, from 2.7 to
    // 9.7, so the crown overlaps the trunk's top.
    out.push_back(makeDrawn(MeshKind::Cylinder, base + Vec3{0, h * 0.25f, 0}, Quat::identity(),
                            {0.35f, h * 0.5f, 0.35f}, trunk));
    out.push_back(makeDrawn(MeshKind::Sphere, base + Vec3{0, h * 0.62f, 0}, Quat::identity(),
                            {h * 0.4f, h * 0.7f, h * 0.4f}, crown));
  }
}

}  // namespace glowplug::render
