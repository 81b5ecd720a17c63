#pragma once
// The scenes' hands on the battle: explosion bursts, battle actors put in
// place or walked to a point, and the translucent structure pass.

#include "core/math/Vec3.h"

class RActor;

// The burst clock: the step is added to the countdown; past 0.1 it is set
// to minus a random value in [0, 0.1) and true is returned (one burst due).
bool BurstDue(float& countdown, float step);
// One explosion of size [0.25, 1) with 32 debris at the centre plus half a
// random vector in [-1, 1)^3 whenever the module's burst clock (fed by the
// effect step) comes due.
void ExplosionBursts(const Vec3& centre);

// On a live battle map the point takes the terrain height under it (10
// higher for a flying actor); the actor's motor moves there and the arena's
// occupancy follows it to that cell.
void PlaceActorAt(RActor& actor, Vec3 point);
// While the brain's current state timer is below 10: within 0.5 of the point
// (ground plane) the brain goes to state 2 and the motor arrives there;
// otherwise the timer becomes 11 plus a random value below 0.5, the motor is
// sent to the point and the brain goes to state 5.
void WalkActorTo(RActor& actor, const Vec3& point);
// The distance of two points in the ground plane.
float GroundDistance(const Vec3& a, const Vec3& b);

// The device states of the translucent structure pass (alpha test off,
// additive one-one blending, depth test on, depth writes off, no culling)
// and "RenderStructureAlpha" as the structure drawer's technique.
void SetStructureAlphaPass();
// The structure drawer back to its own techniques, depth writes and culling on.
void EndStructureAlphaPass();
