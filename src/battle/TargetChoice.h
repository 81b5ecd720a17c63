#pragma once
// The brain's tactical questions: which enemy to attack, from which cell to
// shoot at it, where to wander, and whether a straight line of fire is free.

#include "core/math/Vec3.h"

class RActor;

// The best target on the side the unit attacks, or null. A unit that may
// not act (stat 11) gets none and re-plans in a second.
RActor* FindTarget(RActor* unit);
// A cell around the unit and the target from which a weapon reaches the
// target, scored by range, exposure and crowding; the target's position
// when no cell scores.
void ChooseFiringCell(Vec3& out, RActor* unit, const RActor* target);
void WanderPoint(Vec3& out, RActor* unit, int radius);
void SetReplanTimer(RActor* unit, const Vec3& point);
// Always free in the open field; on a map both cells must lie on it and no
// obstacle or rock wall may stand between them.
bool LineOfFireClear(const Vec3& from, const Vec3& to);
bool CanHitFrom(const Vec3& point, const RActor* unit, const RActor* target, int& hits, int& spare);
// The jitter a target's serial gives its score: 0 .. 0.16.
float TargetJitter(int serial);
