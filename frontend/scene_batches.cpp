/*
 * Sorts what a frame draws into four lists and flattens them into one instance array, with runs
 * that index into it. `buildBatches` first filters and keys the shapes, then sorts, and only then
 * calls `appendRuns`, because a run is a contiguous stretch of the final order. The output is
 * cleared at the start, so the same `Batches` can be reused from frame to frame.
 */
#include "frontend/scene_batches.h"

#include <algorithm>

namespace glowplug::render {
namespace {

struct Keyed {
  const Drawn* drawn;
  float depth;
};

// Appends the instances in order, one run for each stretch of a single mesh.
void appendRuns(const std::vector<Keyed>& list, Batches& out, std::vector<Run>& runs) {
  for (const Keyed& k : list) {
    // Kinds Box, Box, Sphere, Box give runs (first 0, count 2), (2, 1) and (3, 1) when the array
    // was empty; later lists start where the previous one ended.
    if (runs.empty() || runs.back().kind != k.drawn->kind) {
      runs.push_back({k.drawn->kind, out.instances.size(), 0});
    }
    out.instances.push_back(k.drawn->instance);
    ++runs.back().count;
  }
}

bool castsInto(const Drawn& d, const CasterReach& reach) {
  const Vec3 offset = d.centre - reach.centre;
  // Taking away the part along the sun leaves the distance from the axis through the centre, so
  // height towards the sun never rules a caster out. `sunDirection` must have unit length.
  const Vec3 across = offset - reach.sunDirection * dot(offset, reach.sunDirection);
  return across.length() <= reach.reach * 1.415f + d.radius;
}

}  // namespace

void buildBatches(const std::vector<Drawn>& drawn, const Frustum& view, Vec3 camera, Vec3 forward,
                  const std::optional<CasterReach>& shadows, Batches& out) {
  out.instances.clear();
  out.opaque.clear();
  out.screens.clear();
  out.glass.clear();
  out.casters.clear();
  std::vector<Keyed> opaque, screens, glass, casters;
  for (const Drawn& d : drawn) {
    // Before the view test, since a shape outside the view can still throw its shadow into it.
    if (shadows && d.castsShadow && castsInto(d, *shadows)) casters.push_back({&d, 0});
    if (!view.seesSphere(d.centre, d.radius)) continue;
    const float depth = dot(d.centre - camera, forward);
    (d.screen ? screens : d.glass ? glass : opaque).push_back({&d, depth});
  }
  std::sort(opaque.begin(), opaque.end(), [](const Keyed& a, const Keyed& b) {
    return a.drawn->kind != b.drawn->kind ? a.drawn->kind < b.drawn->kind : a.depth < b.depth;
  });
  std::sort(glass.begin(), glass.end(),
            [](const Keyed& a, const Keyed& b) { return a.depth > b.depth; });
  std::stable_sort(casters.begin(), casters.end(),
                   [](const Keyed& a, const Keyed& b) { return a.drawn->kind < b.drawn->kind; });
  out.inView = static_cast<int>(opaque.size() + screens.size() + glass.size());
  out.casterCount = static_cast<int>(casters.size());
  appendRuns(opaque, out, out.opaque);
  appendRuns(screens, out, out.screens);
  appendRuns(glass, out, out.glass);
  appendRuns(casters, out, out.casters);
}

}  // namespace glowplug::render
