// The unit meshes every shape is drawn from, made once: a box and a plane of side 1, a cylinder
// and a sphere of diameter 1, centred on the origin (the plane lies in y = 0 and faces up). A
// shape's size and its object's scale go into the instance's matrix. A capsule is a cylinder
// with a sphere at each end, so it needs no mesh of its own.
#pragma once

#include <epoxy/gl.h>

#include <array>
#include <cstddef>

namespace glowplug::render {

enum class MeshKind { Box, Cylinder, Sphere, Plane };
inline constexpr size_t kMeshKinds = 4;

// What one drawn copy of a mesh carries: its matrix, colour and how it glows.
struct Instance {
  std::array<float, 16> model{};  // column-major
  std::array<float, 4> color{};   // linear RGB; alpha below 1 is glass
  // x: emission (0 lit, 1 glows in its own colour); y: picture pattern + 1 on a playing screen
  // (0 none); z: the picture's time in seconds; w: the picture's seed.
  std::array<float, 4> params{};
};

class UnitMeshes {
 public:
  UnitMeshes();  // needs a current context
  UnitMeshes(const UnitMeshes&) = delete;
  UnitMeshes& operator=(const UnitMeshes&) = delete;
  ~UnitMeshes();

  // Draws `count` instances of a kind whose data begins at byte `offset` of `instanceBuffer`.
  void drawInstanced(MeshKind kind, GLuint instanceBuffer, size_t offset, int count) const;

 private:
  struct Mesh {
    GLuint vao = 0, vertices = 0, indices = 0;
    int indexCount = 0;
  };
  std::array<Mesh, kMeshKinds> meshes_{};
};

}  // namespace glowplug::render
