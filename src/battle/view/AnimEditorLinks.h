#pragma once
// What the arena's drawing asks of the animation editor, which sits above
// it: whether it is on, its overlay and its actors in place of the battle's
// units, the weapon's place on a rigged model's bone, and the registration
// of its tweak page and detail mode when the scenery is first built. The
// shell installs the editor's functions at start-up; without them the arena
// draws its battle and holds the weapon where the rig says.

#include <cstdint>

#include "core/math/Vec3.h"
#include "platform/xmath/XMath.h"

class Rig;

struct AnimEditorLinks {
  bool (*active)() = nullptr;
  void (*drawOverlay)() = nullptr;
  void (*renderActor)() = nullptr;
  void (*applyWeapon)(int32_t kind, Rig& rig) = nullptr;
  void (*registerRenderHook)() = nullptr;
  void (*registerDetailMode)() = nullptr;
  // A rigged actor at the current matrix (the player's lander over the
  // arena): kind, three angles in degrees, scale, the z-last flag, and the
  // world matrix it was drawn with.
  void (*drawActor)(int32_t kind, const Vec3& angles, float scale, bool zLast, xm::Matrix& world) = nullptr;
};

void SetAnimEditorLinks(const AnimEditorLinks& links);
const AnimEditorLinks& GetAnimEditorLinks();
bool AnimEditorActive();
