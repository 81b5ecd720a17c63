#pragma once
// Skinned drawing: Rig::UpdatePalette turns the bones' local matrices into
// globals and the palette, lets the bone callbacks bend the palette, and
// hands palette, matrices and technique to the effect; RiggedMesh::Draw then
// draws. Also the two stock bone callbacks (per-bone lean, and the bending
// chain of the winged creatures) and the point transform of the gait.

#include <cstdint>

#include "platform/xmath/XMath.h"

class Rig;

using BoneCallback = void (*)(Rig& rig);

inline constexpr int kMaxBoneCallbacks = 3;

// Beyond three, a push is refused (and its pop then pops the one below):
// callers push at most two around one rig.
bool PushBoneCallback(BoneCallback callback);
void PopBoneCallback();
int BoneCallbackCount();

// Read by the stock callbacks, written by the caller before posing.
struct BoneLeanState {
  float x = 0, y = 0;
};
extern BoneLeanState BoneLean;
// A technique used instead of "Skinning20" for rigs of two or more bones.
extern const char* SkinTechniqueOverride;

// The largest bone count any rig has had in Rig::UpdatePalette.
int32_t LargestBoneCount();
void ResetLargestBoneCount();

// Each bone with a lean weight turned by the lean about the model origin.
void LeanBoneCallback(Rig& rig);
// Bones 2, 10, 19 and 24 bent as a chain about pivots 10, 10, 19, 24; a rig
// of fewer than 25 bones is left unbent.
void BendChainCallback(Rig& rig);

// (p, 1) M keeping x, y, z (no division by w).
void TransformPoint(xm::Vector3& out, const xm::Matrix& m, const xm::Vector3& p);
