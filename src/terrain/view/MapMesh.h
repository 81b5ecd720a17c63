#pragma once
// The battle map as one static triangle mesh built from the terrain's cells:
// open ground and obstacles as a floor, rock as raised blocks with two-band
// cliff walls, water as a sunken bed with two-band banks, void as a drop.
// The mesh is kept on the CPU (the cache stores it and tests read it) and
// handed to a device model when there is a device to draw with.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/math/Vec3.h"
#include "render/engine/VertexTypes.h"

class CCubeMap;
class CSModel;
class SArc;
struct GenCtx;

// One point of a traced outline: foot A, crest B, its grid corner and the
// smoothing delta.
struct OutlinePoint {
  Vec3 A;
  Vec3 B;
  int32_t column = 0;
  int32_t row = 0;
  Vec3 work;
};

// A closed loop of outline points around cells of one type.
struct MapOutline {
  std::vector<OutlinePoint> points;
};

// What the relief and the rim colours read besides the cells: the location
// settings and the two main entrance points.
struct MeshRelief {
  const GenCtx* ctx = nullptr;
  Vec3 mainA{0, 0, 0};
  Vec3 mainB{0, 0, 0};
  // Relief height at p (0 without settings).
  float Height(const Vec3& p) const;
};

class MapMesh {
 public:
  // The largest mesh a 128 x 128 map can give: every corner at all five
  // levels, a floor and four two-quad sides per cell.
  static constexpr int32_t kMapSide = 128;
  static constexpr int32_t kMaxVertices = kMapSide * kMapSide * 5;
  static constexpr int32_t kMaxIndices = kMapSide * kMapSide * 9 * 6;

  MapMesh();
  ~MapMesh();
  MapMesh(const MapMesh&) = delete;
  MapMesh& operator=(const MapMesh&) = delete;

  // Moves the mesh block of the terrain cache. A load whose counts pass the
  // caps above, disagree (primitives = indices / 3), name a vertex past the
  // end, hold a non-finite value or run short fails the archive and leaves
  // this mesh empty.
  void Serialise(SArc& ar);

  // The device copy of the mesh, made on first use when a device exists.
  CSModel* Model();
  // Drops the device copy (the CPU mesh stays).
  void ReleaseModel();
  // Draws the mesh with the current technique; nothing without a device.
  void DrawModel();

  void Clear();

  std::vector<MapOutline> mRock;
  std::vector<MapOutline> mWater;
  std::vector<MapOutline> mVoid;
  std::vector<D3D_SIMP_VERT> mVertices;
  std::vector<uint32_t> mIndices;
  Vec3 mBoundsMin{1e30f, 1e30f, 1e30f};
  Vec3 mBoundsMax{-1e30f, -1e30f, -1e30f};
  Vec3 mTip{0, 0, 0};

 private:
  std::unique_ptr<CSModel> mModel;
};

// Builds the mesh from the grid's cells, replacing any earlier mesh, and
// writes every cell's Elevation. Draws from the gameplay stream in a fixed
// order: eight per outline point, then two per vertex.
void Map2Mesh(MapMesh& mesh, CCubeMap& grid, const MeshRelief& relief);

// Steps of Map2Mesh, open for the tests.
namespace mapmesh {
// Traces the outlines around every cell of the type into the list.
void TraceOutlines(const CCubeMap& grid, uint8_t type, std::vector<MapOutline>& out);
// Area-weighted vertex normals from the triangles, then bounds and tangents.
void BuildNormals(MapMesh& mesh);
}  // namespace mapmesh
