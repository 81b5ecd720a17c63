#pragma once
// The current arena drawn once a frame: the sky band, the battle map (its
// water, terrain, cliff rocks and plants) or the open field's sky scene
// (cloud puffs, the floating city, the lander), the enemy base structure,
// the order preview, the units with their weapons, the city's glass, smoke
// and particles, the weather, the markers and the closing pass, in that
// fixed order. The shell calls Render from its frame, through the scene
// pass of the ground shading, while a battle is under way.

#include "terrain/GenCtx.h"

namespace ArenaScene {

// The sky band's switches of a frame.
struct BandSwitches {
  bool seaBand = false;
  bool bandOn = false;
  bool cloudBall = false;
  float strength = 1.0f;
};
// From the location; in the open field a storm value of the sky above
// 0.001 forces the band on with that strength.
BandSwitches SceneSwitches(const GenCtx& ctx, bool openField, float storm);

// The sky shows unless the HUD's screen 35 is up, or its screen 36 while
// arena 0 is drawn.
bool SkyShown(int hudScreen, int arenaIndex);
// The same for this frame (the HUD's screen through the battle's links).
bool SkyShownNow();

void Render();
void RenderMapScene();
// The frame's eight free point lights (flashes, structure and city lights)
// handed to the effect as "gFreeLightPos" and "gFreeLightCol"; it ages the
// flashes, so it runs once a frame, while the scene is set up for drawing.
void UploadLights();
void RenderEnemyBase();

// The model slot of the enemy base: the location's structure look + 41.
int EnemyBaseSlot(const GenCtx& ctx);

// The lander trails' width: 3 with the "Cedar" in the hangar (module 58),
// else the ship tier - 1 from tier 2, else 1.
float TrailWidth(bool cedarInHangar, int shipTier);
bool HangarHoldsCedar();

}  // namespace ArenaScene
