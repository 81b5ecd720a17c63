#pragma once
// The model table's per-slot build settings that the rigged mesh builders
// read: all off outside the table's load except the centre seam.

#include <cstdint>
#include <vector>

#include "models/rig/Rig.h"

using PostBuildFunction = void (*)(std::vector<SkinVertex>& vertices, std::vector<uint32_t>& indices);

namespace RigBuildSettings {

// SetFixedFrames instead of ComputeTangentFrames.
extern bool sFixedFrame;
// With fixed frames, vertices within 0.001 of x = 0 get a zero binormal.
extern bool sCentreSeam;
// Runs on every rigged mesh built while set.
extern PostBuildFunction sPostBuild;

}  // namespace RigBuildSettings

// Tangent frames from the texture directions, normals normalised.
void ComputeTangentFrames(std::vector<SkinVertex>& vertices, const std::vector<uint32_t>& indices);
// The frames of a flat-mapped mesh: normal (0, 0, 1), tangent (0, -1, 0),
// binormal (+-1, 0, 0) by the uv winding of each triangle.
void SetFixedFrames(std::vector<SkinVertex>& vertices, const std::vector<uint32_t>& indices);
// One of the two by the fixed-frame setting.
void FinishSkinFrames(std::vector<SkinVertex>& vertices, const std::vector<uint32_t>& indices);

// A new mesh buffer of 88-byte vertices with the lists copied in; false
// when the lists are empty or the device gives no buffers.
bool UploadSkinMesh(RiggedMesh& slot, const std::vector<SkinVertex>& vertices, const std::vector<uint32_t>& indices,
                    const char* label);
