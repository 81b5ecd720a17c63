#pragma once
// The water of a battle map: one flat static mesh per connected body of
// water cells, each at the height of its lowest point, whose vertex normals
// carry in z how far the vertex lies from the shore (0.2 at the shore to 0.9
// six steps out). Built on the CPU; the device copy is made when drawn.

#include <cstdint>
#include <memory>
#include <vector>

#include "render/engine/VertexTypes.h"

class CCubeMap;
class CSModel;
struct MeshRelief;

class CWater {
 public:
  static constexpr int kSide = 128;

  static CWater& Get();

  // Rebuilds the mesh from the grid's first 128 x 128 cells; a grid of
  // another size gets no water.
  void GenMesh(const CCubeMap& grid, const MeshRelief& relief);
  void ReleaseMesh();
  // The device is going: the mesh stays, its model uploads again when drawn.
  void ReleaseModel();
  bool HasMesh() const { return !mIndices.empty(); }
  // Draws the mesh with the current technique; nothing without a device.
  void DrawModel();
  // With surround the plane round a surrounded map, else the mesh, with the
  // preset's water technique (TerrainDraw::Water on the current terrain).
  void Render(bool surround, float t);

  std::vector<D3D_SIMP_VERT> mVertices;
  std::vector<uint32_t> mIndices;
  int32_t mBodies = 0;

 private:
  std::unique_ptr<CSModel> mModel;
};
