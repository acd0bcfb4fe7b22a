/*
 * Builds the box, cylinder, sphere and plane at unit size around the origin, uploads them once,
 * and draws them instanced. The make functions fill a `MeshData` on the CPU, the constructor
 * copies each into its own vertex array and buffers, and the CPU copies are then dropped.
 * `drawInstanced` adds the per-instance attributes at each draw, since their buffer and offset
 * change from run to run. Construction, drawing and destruction all need the OpenGL context to be
 * current.
 */
#include "frontend/scene_meshes.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/math.h"
#include "frontend/gl.h"

namespace glowplug::render {
namespace {

// Uploaded byte for byte: the attribute pointers read three floats at the start and three at
// `normal`.
struct Vertex {
  Vec3 position;
  Vec3 normal;
};

struct MeshData {
  std::vector<Vertex> vertices;
  std::vector<uint32_t> indices;

  uint32_t add(Vec3 position, Vec3 normal) {
    vertices.push_back({position, normal});
    return static_cast<uint32_t>(vertices.size() - 1);
  }
  // Every triangle is wound so that its edges' cross product points out of the surface; the
  // renderer declares those the front faces (see SceneRenderer's culling set-up).
  void triangle(uint32_t a, uint32_t b, uint32_t c) {
    const Vec3 pa = vertices[a].position, pb = vertices[b].position, pc = vertices[c].position;
    const Vec3 outward = vertices[a].normal + vertices[b].normal + vertices[c].normal;
    // The summed normals tell which way is out, so callers may pass corners in either turning
    // direction, but their normals must be right.
    if (dot(cross(pb - pa, pc - pa), outward) < 0) std::swap(b, c);
    indices.insert(indices.end(), {a, b, c});
  }
  void quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    // The corners have to go round the edge in order, as the split runs along the diagonal from a
    // to c.
    triangle(a, b, c);
    triangle(a, c, d);
  }
};

MeshData makeBox() {
  MeshData mesh;
  for (int axis = 0; axis < 3; ++axis) {
    for (float sign : {-1.0f, 1.0f}) {
      float n[3] = {0, 0, 0};
      n[axis] = sign;
      const Vec3 normal{n[0], n[1], n[2]};
      // The two axes that span the face; for axis 1 they are 2 and 0.
      const int u = (axis + 1) % 3, v = (axis + 2) % 3;
      uint32_t corner[4];
      for (int k = 0; k < 4; ++k) {
        float p[3];
        p[axis] = 0.5f * sign;
        // The four corners run (-, -), (+, -), (+, +), (-, +) in u and v, which is the round trip
        // `quad` needs. Faces share no vertices, so each keeps its flat normal.
        p[u] = (k == 0 || k == 3) ? -0.5f : 0.5f;
        p[v] = (k < 2) ? -0.5f : 0.5f;
        corner[k] = mesh.add({p[0], p[1], p[2]}, normal);
      }
      mesh.quad(corner[0], corner[1], corner[2], corner[3]);
    }
  }
  return mesh;
}

// Both faces, so a window pane or a floor marker shows from either side.
MeshData makePlane() {
  MeshData mesh;
  for (float up : {1.0f, -1.0f}) {
    const Vec3 n{0, up, 0};
    // C++ leaves the order of these `add` calls open. Each returned index still belongs to its own
    // corner, so only the layout in the buffer can differ.
    mesh.quad(mesh.add({-0.5f, 0, -0.5f}, n), mesh.add({0.5f, 0, -0.5f}, n),
              mesh.add({0.5f, 0, 0.5f}, n), mesh.add({-0.5f, 0, 0.5f}, n));
  }
  return mesh;
}

constexpr int kRoundSegments = 18;  // llvmpipe shades vertices on one thread: keep them few

Vec3 ring(int segment, float radius, float y) {
  const float a = 2.0f * mathf::kPi * static_cast<float>(segment) / kRoundSegments;
  return {radius * std::cos(a), y, radius * std::sin(a)};
}

MeshData makeCylinder() {
  MeshData mesh;
  for (int s = 0; s < kRoundSegments; ++s) {
    // Radius 1 at height 0 makes these unit normals pointing straight sideways. The caps below add
    // their own vertices with upright normals, so the rim stays a hard edge.
    const Vec3 n0 = ring(s, 1, 0), n1 = ring(s + 1, 1, 0);
    mesh.quad(mesh.add(ring(s, 0.5f, -0.5f), n0), mesh.add(ring(s + 1, 0.5f, -0.5f), n1),
              mesh.add(ring(s + 1, 0.5f, 0.5f), n1), mesh.add(ring(s, 0.5f, 0.5f), n0));
  }
  for (float y : {-0.5f, 0.5f}) {
    const Vec3 n{0, y * 2, 0};
    const uint32_t centre = mesh.add({0, y, 0}, n);
    for (int s = 0; s < kRoundSegments; ++s) {
      mesh.triangle(centre, mesh.add(ring(s, 0.5f, y), n), mesh.add(ring(s + 1, 0.5f, y), n));
    }
  }
  return mesh;
}

MeshData makeSphere() {
  constexpr int kRings = 10;
  MeshData mesh;
  for (int r = 0; r <= kRings; ++r) {
    const float polar = mathf::kPi * static_cast<float>(r) / kRings;
    // One column more than there are segments: the last repeats the first at a full turn, so `at`
    // can use s + 1 without wrapping. That makes 11 rows of 19, or 209 vertices.
    for (int s = 0; s <= kRoundSegments; ++s) {
      const Vec3 n = ring(s, std::sin(polar), std::cos(polar));
      mesh.add(n * 0.5f, n);
    }
  }
  const auto at = [](int r, int s) { return static_cast<uint32_t>(r * (kRoundSegments + 1) + s); };
  for (int r = 0; r < kRings; ++r) {
    for (int s = 0; s < kRoundSegments; ++s) {
      // At a pole the whole row is one point, so one triangle of each pair would have no area.
      // Leaving those out gives 360 - 36 = 324 triangles.
      if (r > 0) mesh.triangle(at(r, s), at(r, s + 1), at(r + 1, s));
      if (r < kRings - 1) mesh.triangle(at(r, s + 1), at(r + 1, s + 1), at(r + 1, s));
    }
  }
  return mesh;
}

}  // namespace

UnitMeshes::UnitMeshes() {
  // In the order of `MeshKind`'s values, because `drawInstanced` uses the kind as an index.
  const MeshData data[kMeshKinds] = {makeBox(), makeCylinder(), makeSphere(), makePlane()};
  for (size_t k = 0; k < kMeshKinds; ++k) {
    Mesh& mesh = meshes_[k];
    glGenVertexArrays(1, &mesh.vao);
    // Bound before the rest, because the vertex array records the attribute set-up and the index
    // buffer bound while it is current.
    glBindVertexArray(mesh.vao);
    glGenBuffers(1, &mesh.vertices);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data[k].vertices.size() * sizeof(Vertex)),
                 data[k].vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, normal)));
    glGenBuffers(1, &mesh.indices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data[k].indices.size() * sizeof(uint32_t)),
                 data[k].indices.data(), GL_STATIC_DRAW);
    mesh.indexCount = static_cast<int>(data[k].indices.size());
    // Attributes 2 to 7 are the instance's; they point into the frame's instance buffer.
    for (GLuint a = 2; a <= 7; ++a) {
      glEnableVertexAttribArray(a);
      // Advances once per instance instead of once per vertex.
      glVertexAttribDivisor(a, 1);
    }
  }
  // Unbound so that a later index buffer binding elsewhere cannot replace the last mesh's.
  glBindVertexArray(0);
  gl::check("making the unit meshes");
}

UnitMeshes::~UnitMeshes() {
  for (Mesh& mesh : meshes_) {
    glDeleteBuffers(1, &mesh.vertices);
    glDeleteBuffers(1, &mesh.indices);
    glDeleteVertexArrays(1, &mesh.vao);
  }
}

void UnitMeshes::drawInstanced(MeshKind kind, GLuint instanceBuffer, size_t offset,
                               int count) const {
  if (count <= 0) return;
  const Mesh& mesh = meshes_[static_cast<size_t>(kind)];
  glBindVertexArray(mesh.vao);
  // Has to come before the pointers below: each one captures the buffer bound at that moment.
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
  // `offset` is in bytes. Shifting the pointers by it makes a run start at its first instance, so
  // the draw call itself always counts from 0.
  const auto field = [offset](size_t at) { return reinterpret_cast<const void*>(offset + at); };
  for (GLuint column = 0; column < 4; ++column) {
    // A matrix fills four attribute slots, one per column; column 2 goes to slot 4 and starts 32
    // bytes into `model`.
    glVertexAttribPointer(2 + column, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          field(offsetof(Instance, model) + column * 4 * sizeof(float)));
  }
  glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                        field(offsetof(Instance, color)));
  glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                        field(offsetof(Instance, params)));
  glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, count);
}

}  // namespace glowplug::render
