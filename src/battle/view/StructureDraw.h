#pragma once
// One building of the battle map or of the player's base: the skinned
// model of its kind code (41..73) with the colour and bent-normal textures
// its kind names, lit windows, and while it is being built (0 < progress <
// 2) the construction scaffold.

#include "core/math/Vec3.h"

struct StructureDrawSettings {
  // A technique every structure draws with instead of its own; null when
  // unset (the cutscenes set one).
  const char* techniqueOverride = nullptr;
  // The buildings' height scale (the cutscenes change it).
  float heightScale = 1.0f;
  // Set: the window colour is left as it is.
  bool keepWindowLight = false;
};
StructureDrawSettings& GetStructureDrawSettings();

struct StructureTextures {
  const char* colour;
  const char* bentNormals;
};
// The texture bases of a kind ("Models/" + base + "_Col.png" and
// "_bent_normals.png").
StructureTextures StructureTextureBases(int kind, bool smallHex);
// The window colour at a build progress: dark below 2, else lit; while a
// battle runs the lit colour is a red flicker that differs by the angle.
void WindowLightColour(float progress, bool battleActive, float effectTime, float angleRadians, float out[4]);
// The model's height scale for a kind (2 for kinds 49 and 54).
float StructureHeight(int kind, float heightScale);

// kind, position, uniform scale, angle in degrees about z, offset along the
// angle, build progress, and whether the building's own mesh is left out.
void DrawStructureModel(int kind, const Vec3& position, float scale, float angleDegrees, float offset, float progress,
                        bool hideModel);
