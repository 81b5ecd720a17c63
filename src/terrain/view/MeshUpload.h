#pragma once
// Hands a CPU mesh (60-byte static vertices, 32-bit triangle-list indices)
// to the device as an unnamed static model. The map mesh and the water
// share it.

#include <cstdint>
#include <memory>
#include <vector>

#include "render/engine/VertexTypes.h"

class CSModel;

// Null without a device or without triangles.
std::unique_ptr<CSModel> UploadMesh(const std::vector<D3D_SIMP_VERT>& vertices, const std::vector<uint32_t>& indices,
                                    const char* label);
