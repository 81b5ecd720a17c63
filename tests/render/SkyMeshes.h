/*
 * Builds a sphere on the CPU from a grid of latitude rings and slice columns, then copies the
 * vertices and indices into a new MeshBuffer that the caller owns. Both arrays cross by memcpy, so
 * the vertex struct has to match the buffer's stride byte for byte.
 */
#pragma once
// A ball of radius 1 in the static-model vertex layout (60 bytes: position,
// texture coordinate, colour, normal, tangent, binormal) with 32-bit indices,
// standing in for the built-in ball models in the sky tests.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <numbers>
#include <vector>

#include "render/gfx/MeshBuffer.h"

struct TestSimpVertex {
  float position[3];
  float uv[2];
  uint32_t colour;
  float normal[3], tangent[3], binormal[3];
};
static_assert(sizeof(TestSimpVertex) == 60);

inline std::unique_ptr<MeshBuffer> MakeTestBall(int stacks, int slices) {
  std::vector<TestSimpVertex> vertices;
  for (int i = 0; i <= stacks; ++i) {
    const double polar = std::numbers::pi * i / stacks;
    // Runs one past the last slice: the seam column repeats the first position with u at 1 instead
    // of 0, so the texture does not run backwards over the last slice.
    for (int j = 0; j <= slices; ++j) {
      const double az = 2 * std::numbers::pi * j / slices;
      const float x = float(std::sin(polar) * std::cos(az)), y = float(std::sin(polar) * std::sin(az)),
                  z = float(std::cos(polar));
      vertices.push_back(TestSimpVertex{{x, y, z}, {float(j) / slices, float(i) / stacks}, 0xFFFFFFFFu,
                                        {x, y, z}, {0, 0, 0}, {0, 0, 0}});
    }
  }
  std::vector<uint32_t> indices;
  for (int i = 0; i < stacks; ++i)
    for (int j = 0; j < slices; ++j) {
      // With 4 slices a row holds 5 vertices, so cell (1, 2) has a = 7, b = 8, c = 12, d = 13.
      const uint32_t a = uint32_t(i * (slices + 1) + j), b = a + 1, c = a + uint32_t(slices + 1), d = c + 1;
      indices.insert(indices.end(), {a, c, b, b, c, d});
    }
  auto mesh = std::make_unique<MeshBuffer>();
  // The sizes go in before Create, which is passed a name alone.
  mesh->mVertexCount = int32_t(vertices.size());
  mesh->mVertexStride = int32_t(sizeof(TestSimpVertex));
  mesh->mIndexCount = int32_t(indices.size());
  mesh->mPrimitiveCount = int32_t(indices.size() / 3);
  mesh->Create("test ball");
  std::memcpy(mesh->LockVertices(0), vertices.data(), vertices.size() * sizeof(TestSimpVertex));
  mesh->UnlockVertices();
  std::memcpy(mesh->LockIndices(0), indices.data(), indices.size() * 4);
  mesh->UnlockIndices();
  return mesh;
}
