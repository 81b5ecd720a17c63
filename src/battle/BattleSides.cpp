// Walking a side's units and the questions the battle asks of a side.

#include <cmath>

#include "battle/RActor.h"
#include "battle/RBattlefield.h"
#include "strategy/rules/Rule.h"

// Call this before Next. A side outside 0 to 2, or no battlefield, leaves a null list, which Next
// treats as an empty side.
void SideIter::Begin(int flags, int side) {
  mFlags = flags;
  mSide = side;
  mPosition = 0;
  const RBattlefield* field = RBattlefield::Get();
  mList = field && side >= 0 && side <= 2 ? &field->List(side) : nullptr;
}

// Every flag set must hold, so 0 accepts any unit, and asking for both active and inactive accepts
// none.
bool SideIter::Passes(const RActor& unit, int flags) {
  if ((flags & SIF_LIVING) && !unit.mAlive) return false;
  if ((flags & SIF_INACTIVE) && !unit.mInactive) return false;
  if ((flags & SIF_ACTIVE) && unit.mInactive) return false;
  if ((flags & SIF_NOT_FIRST_FOLLOWER) && unit.mGroupRole == 1) return false;
  if ((flags & SIF_GROUP_HEAD) && unit.mGroupRole != 0) return false;
  return true;
}

RActor* SideIter::Next() {
  if (!mList) return nullptr;
  while (mPosition < mList->size()) {
    // The position moves on before the unit is returned, so the next call resumes after it.
    RActor* unit = (*mList)[mPosition++];
    if (unit && Passes(*unit, mFlags)) return unit;
  }
  return nullptr;
}

int BattleSideCountActive(int side) {
  int n = 0;
  SideIter it;
  it.Begin(SIF_LIVING | SIF_ACTIVE | SIF_NOT_FIRST_FOLLOWER, side);
  while (it.Next()) ++n;
  return n;
}

// The dead count in the maximum but add no health: with two units of 100, one dead and one at 50,
// the ratio is 0.75. An empty side counts as fully damaged.
float BattleSideDamageRatio(int side) {
  float health = 0.0f, maxHealth = 0.0f;
  int n = 0;
  SideIter it;
  it.Begin(SIF_ACTIVE | SIF_NOT_FIRST_FOLLOWER, side);
  while (RActor* unit = it.Next()) {
    ++n;
    if (unit->mAlive) health += unit->mHealth;
    maxHealth += unit->mHealthMax;
  }
  if (n == 0 || maxHealth <= 1e-9f) return 1.0f;
  return 1.0f - health / maxHealth;
}

// This is the health share times the share of health and armour together. With 100 of 200 health
// and 50 of 100 armour it is 0.5 * 0.5 = 0.25.
float BattleSideStrength(int side) {
  double H = 0, A = 0, h = 0, a = 0;
  SideIter it;
  it.Begin(SIF_ACTIVE | SIF_NOT_FIRST_FOLLOWER, side);
  while (RActor* unit = it.Next()) {
    H += unit->mHealthMax;
    A += unit->mArmourDurabilityMax;
    if (!unit->mAlive) continue;
    h += unit->mHealth;
    a += unit->mArmourDurability;
  }
  if (H <= 1e-9) return 0.0f;
  return float(h * (a + h) / (H * (H + A)));
}

// Side 2 gets 1 without asking the rule, and so does a side with nobody left to average.
float BattleSideMeanBravery(int side) {
  if (side == 2) return 1.0f;
  static RuleHandle sBravery("Bravery");
  float sum = 0.0f;
  int n = 0;
  SideIter it;
  it.Begin(SIF_LIVING | SIF_ACTIVE | SIF_NOT_FIRST_FOLLOWER, side);
  while (RActor* unit = it.Next()) {
    RuleQuery query;
    query.SetBattleUnit(unit);
    sum += sBravery.Apply(1.0f, query);
    ++n;
  }
  return n ? sum / static_cast<float>(n) : 1.0f;
}

// Distance ignores height, and a unit exactly at the radius counts.
RActor* BattleSideNearestUnit(int side, const Vec3& point, float radius) {
  RActor* best = nullptr;
  float bestDistance = 0.0f;
  SideIter it;
  it.Begin(SIF_LIVING | SIF_ACTIVE, side);
  while (RActor* unit = it.Next()) {
    const Vec3 p = unit->Position();
    const float d = std::hypot(p.x - point.x, p.y - point.y);
    if (d > radius) continue;
    // On equal distances the later unit in the list wins.
    if (!best || d <= bestDistance) {
      best = unit;
      bestDistance = d;
    }
  }
  return best;
}

// With no flags the walk also takes in inactive units and those already dead.
void BattleSideKillAll(int side) {
  SideIter it;
  it.Begin(0, side);
  while (RActor* unit = it.Next()) {
    unit->mHealth = 0.0f;
    unit->Kill();
  }
}
