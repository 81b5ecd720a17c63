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

class RModule;
// The structure kind of a base module (its tech item's module kind), or -1
// for an empty slot; progress, when given, receives the module's build
// progress, or while an upgrade step runs a value from 0.875 to 1 (so only
// its scaffold shows).
int ModuleModelKind(const RModule* module, float* progress);
// The same for a slot of the player's base.
int BaseModuleModelKind(int slot, float* progress);
// The upgrade rule: 0.75 + 0.25 x max(s, 1 - s) while the step s is below 1.
float ModuleDrawProgress(float buildProgress, float stepProgress);

// kind, position, uniform scale, angle in degrees about z, offset along the
// angle, build progress, and whether the building's own mesh is left out.
void DrawStructureModel(int kind, const Vec3& position, float scale, float angleDegrees, float offset, float progress,
                        bool hideModel);

// The enemy base of a battle map: the structure of kind GenCtx Structure +
// 41 at the enemy's main point, scale 4, finished, between the tints of the
// arena's structures. False when there is no battle map or the kind has no
// mesh.
bool DrawEnemyBase();
