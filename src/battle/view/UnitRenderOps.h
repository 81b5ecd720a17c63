#pragma once
// The small render operations the arena scene uses around its unit pass:
// the desaturation vector the unit and structure programs read, the
// depth-only clear before the 3D content, and the camera eye constant.

#include "core/math/Vec3.h"

struct DesatTint {
  float x, y, z, w;
};
// Set by the scene before the unit pass; restored after the through-walls
// pass of an arena-1 unit.
inline constexpr DesatTint DesatTintNormal{0.5f, 0.0f, 0.0f, 0.0f};
// Set by the scene after the unit pass, and around the arena's structures.
inline constexpr DesatTint DesatTintAfterUnits{0.0f, 1.0f, 0.0f, 0.0f};
// The first (through-walls) pass of a unit while arena 1 is current.
inline constexpr DesatTint DesatTintXRay{0.0f, 0.0f, 1.0f, 0.25f};

// Uploads "bDesatTint".
void SetDesatTint(float x, float y, float z, float w);
void SetDesatTint(const DesatTint& t);
// Clears only the depth buffer, to 1.
void ClearDepth();
// Uploads "g_vEye": the translation row of the inverted view matrix, w 1.
void SetEyeConstant();
// The camera eye from the current view matrix.
Vec3 CameraEye();
