#pragma once
// One battle unit drawn each frame: its skinned model placed at its draw
// position and turned by its motor, the animation chosen and the bones
// adjusted (recoil and idle sway, the flyers' lean, the turret's aim, the
// legged gait), the technique of wobbling, dying and gore, one or two
// passes (through walls in arena 1), the weapon in its hand, and the two
// matrices other code reads later (the model's world matrix and a head
// point).

#include <cstdint>

#include "platform/xmath/XMath.h"

class RActor;
class Rig;

// How the unit is drawn this frame, beside what the unit itself holds.
struct ActorDrawOptions {
  // The unit view shows this unit: two passes with the weapon each time,
  // turning at 0.5 radians a second of real time.
  bool inUnitView = false;
};

void DrawActor(RActor* unit, const ActorDrawOptions& options = {});
// A static model in the rig's weapon bone, placed as the animation editor
// places weapons on rigs of the model kind (-1 none), queued for the
// render queue's flush; nothing without a weapon bone or queue.
void DrawAttachedModel(int32_t kind, Rig& rig, int staticSlot);
// The empty hook run after the focused unit is drawn.
void OnFocusedActorDrawn(RActor* unit);

// ---- the parts of DrawActor, open to the tests

// Uniform scale 0.6 (1.8 for class 1), x 1.5 for turret motors (kind bit
// 2), x 5 for kind bit 0x100.
float ActorScale(int32_t classIndex, uint32_t kindFlags);

// The shader vector "gDeathFade" and the technique of a unit's wobble or
// death; technique null when neither applies.
struct SkinLook {
  const char* technique = nullptr;
  float fade[4] = {0, 0, 0, 0};
  float tipOver = 0;  // radians about (0, 1, 0)
  bool gore = false;
};
SkinLook ActorSkinLook(int32_t classIndex, bool alive, int32_t brainState, float deathClock, double effectTime);

// The recoil kick k of the fraction a of the recoil still to run: k(1) = 0, k(0) = -0.024.
float RecoilKick(float a);
// The two bone-turn inputs (horizontal, vertical) of the recoil and idle sway.
struct SwayTurn {
  float horizontal, vertical;
};
SwayTurn SwayInputs(int32_t classIndex, float fireTimer, float shotValue, float recoilSide, float recoilAmount,
                    float idleClock);

// The head-point matrix: translated by (0, 0.5302, 3.4871) in the space of
// the rig's palette matrix 9 (modulo the palette size) under the world.
xm::Matrix HeadPointMatrix(const Rig& rig, const xm::Matrix& world);
