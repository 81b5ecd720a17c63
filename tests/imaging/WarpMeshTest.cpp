// The face mesh: subdivision counts and weights, evaluation, picking.

#include <gtest/gtest.h>

#include <string>

#include "imaging/faces/WarpMesh.h"
#include "models/ObjReader.h"

namespace {

// An n x n grid of quadrilaterals with points 1 unit apart, row by row.
std::string GridObj(int n) {
  std::string text;
  for (int y = 0; y <= n; ++y)
    for (int x = 0; x <= n; ++x) text += "v " + std::to_string(x) + " " + std::to_string(y) + " 0\n";
  auto id = [n](int x, int y) { return std::to_string(y * (n + 1) + x + 1); };
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x)
      text += "f " + id(x, y) + " " + id(x + 1, y) + " " + id(x + 1, y + 1) + " " + id(x, y + 1) + "\n";
  return text;
}

// Base points in corner order (the reader numbers corners as faces first use them).
PointList BasePoints(const ObjReader& reader, float scale) {
  PointList points;
  for (const ObjCorner& c : reader.mCorners)
    points.push_back({reader.mPositions[size_t(c.v)].x * scale, reader.mPositions[size_t(c.v)].y * scale});
  return points;
}

}  // namespace

TEST(WarpMeshTest, TwoSubdivisionsOfATwoByTwoGrid) {
  ObjReader reader;
  reader.ParseText(GridObj(2));
  DistortInternal mesh(reader);
  EXPECT_EQ(mesh.BaseVertexCount(), 9);
  EXPECT_EQ(mesh.Base().faces.size(), 4u);
  EXPECT_EQ(mesh.Middle().vertices.size(), 25u);
  EXPECT_EQ(mesh.Middle().faces.size(), 16u);
  EXPECT_EQ(mesh.FineVertexCount(), 81);
  EXPECT_EQ(mesh.Fine().faces.size(), 64u);
  for (const auto& v : mesh.Fine().vertices) {
    float sum = 0;
    for (const auto& [key, w] : v->weights) sum += w;
    EXPECT_NEAR(sum, 1.0f, 1e-5f);
  }
}

TEST(WarpMeshTest, SingleQuadCornersAreBorderVertices) {
  ObjReader reader;
  reader.ParseText("v 0 0 0\nv 3 0 0\nv 3 3 0\nv 0 3 0\nf 1 2 3 4\n");
  DistortInternal mesh(reader);
  ASSERT_EQ(mesh.BaseVertexCount(), 4);
  // The first fine... middle vertex is the vertex point of corner c1 (the face
  // stores c1 first): (corner + the two edge midpoints) / 3.
  const WarpVertex& v = *mesh.Middle().vertices[0];
  ASSERT_EQ(v.weights.size(), 3u);
  float own = 0;
  for (const auto& [key, w] : v.weights)
    if (w > own) own = w;
  EXPECT_NEAR(own, (1.0f + 0.5f + 0.5f) / 3.0f, 1e-6f);
  EXPECT_NEAR(v.weights.begin()->second + std::next(v.weights.begin())->second + v.weights.rbegin()->second, 1.0f,
              1e-6f);
}

TEST(WarpMeshTest, FlatGridInteriorKeepsItsPlace) {
  ObjReader reader;
  reader.ParseText(GridObj(4));
  DistortInternal mesh(reader);
  const PointList base = BasePoints(reader, 10.0f);
  PointList fine(size_t(mesh.FineVertexCount()));
  mesh.Evaluate(fine, base);
  // The vertex point of the centre (2, 2), an interior vertex of valence 4, stays at (20, 20).
  bool found = false;
  for (size_t i = 0; i < fine.size(); ++i)
    if (std::abs(fine[i].x - 20.0f) < 1e-4f && std::abs(fine[i].y - 20.0f) < 1e-4f) found = true;
  EXPECT_TRUE(found);
}

TEST(WarpMeshTest, PickPrefersVerticesAndMiddleButtonTakesSideNeighbours) {
  ObjReader reader;
  reader.ParseText(GridObj(2));
  DistortInternal mesh(reader);
  const PointList base = BasePoints(reader, 10.0f);
  auto indexAt = [&](float x, float y) {
    for (size_t i = 0; i < base.size(); ++i)
      if (base[i].x == x && base[i].y == y) return int32_t(i);
    return -1;
  };
  mesh.Pick(base, {10.0f, 10.0f}, 4);
  EXPECT_EQ(gWarpSelection, std::set<int32_t>{indexAt(10, 10)});
  // On a border edge's midpoint: every corner of its one face; with the middle button its two ends.
  mesh.Pick(base, {5.0f, 0.0f}, 4);
  EXPECT_EQ(gWarpSelection, (std::set<int32_t>{indexAt(0, 0), indexAt(10, 0), indexAt(10, 10), indexAt(0, 10)}));
  mesh.Pick(base, {5.0f, 0.0f}, 2);
  EXPECT_EQ(gWarpSelection, (std::set<int32_t>{indexAt(0, 0), indexAt(10, 0)}));
  // Equidistant from vertex (0, 0) and the edge midpoint (0, 5): the vertex is scanned first.
  mesh.Pick(base, {0.0f, 2.5f}, 1);
  EXPECT_EQ(gWarpSelection, std::set<int32_t>{indexAt(0, 0)});
  mesh.Pick(base, {10.0f, 10.0f}, 2);
  EXPECT_EQ(gWarpSelection, (std::set<int32_t>{indexAt(10, 10), indexAt(0, 10), indexAt(20, 10)}));
  PointList moved = base;
  MoveSelection(moved, {1.0f, -2.0f});
  EXPECT_EQ(moved[size_t(indexAt(0, 10))].x, 1.0f);
  EXPECT_EQ(moved[size_t(indexAt(10, 0))].y, 0.0f);
}
