#pragma once
// Picking the unit under the cursor ray, distances between points and
// segments, the widening of 2D boxes, and the developer's effect and sound
// preview selections. The cursor ray itself is the screen's: the battle asks
// for it through BattlePickLinks, which the battle view provides and the
// shell installs.

#include <string>
#include <vector>

#include "core/math/Geometry.h"
#include "core/math/Vec3.h"

class FXControl;
class RActor;

struct BattlePickLinks {
  // The ray through the cursor as the player sees the scene; false when
  // there is none (no view, no screen).
  bool (*cursorRay)(Ray& out) = nullptr;
};
void SetBattlePickLinks(const BattlePickLinks& links);
const BattlePickLinks& GetBattlePickLinks();

// Side filters of PickActorOnRay: 2 leaves out the player's units, 1 the
// enemy's, anything else takes both.
inline constexpr float kPickReach = 3.0f;
// The index in the list of the unit whose chest (1 above its position) is
// nearest to the ray's line, strictly within 3; -1 for none. Inactive units
// and units dead for 2 s or more are passed over; ties keep the earlier.
int PickActorOnRay(const std::vector<RActor*>& units, const Ray& ray, int sideFilter);
// On the battlefield's list of all units.
int PickActorOnRay(const Ray& ray, int sideFilter);

// The battle's ground plane for the cursor: z = -2.
inline constexpr float kCursorGroundZ = -2.0f;
// Where the ray meets that plane: t = (origin.z + 2) / direction.z, the
// point origin - t x direction. False (out unchanged) for a ray along the
// plane or a point that is not finite. The battle's input step stores it,
// of the view's ray through the cursor, as the cursor point.
bool CursorGroundPoint(const Ray& ray, Vec3& out);

// The distance from p to the segment a..b; a segment without length gives
// the distance to a.
float PointSegmentDistance(const Vec3& a, const Vec3& b, const Vec3& p);
// That distance is at most r (compared as squares).
bool SegmentNearPoint(const Vec3& a, const Vec3& b, const Vec3& p, float r);

struct Box2 {
  float minX = 0.0f, minY = 0.0f, maxX = 0.0f, maxY = 0.0f;
  void Grow(float margin);
};

// The developer's preview choices: an effect type (0..38) and a sound cue
// (0..377).
extern int DevFxIndex;
extern int DevSoundIndex;
// Argument 1 steps back, anything else forward; the effect step passes over
// the types served by the plain controller. Returns the chosen controller.
FXControl* CyclePreviewEffect(int argument);
int CyclePreviewSound(int argument);
// The developer menu's two link lines for the choices: the effect type's
// name and the sound cue's (its Misc tab lists them); the commands 102 and
// 103 the lines post step the choices (the player's command handler).
std::string DevMenuPreviewEntries();
// Called by the tactical command handler before it handles a command.
void OnTacticalCommandHook(int kind, int data);
// Developer aids nothing calls.
float MatrixDistance(const float a[16], const float b[16]);
int LogicalNot(int x);
