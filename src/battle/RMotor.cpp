/*
 * Gives a battle unit's motor its default behaviour: many hooks do nothing or return a neutral
 * value, and the position variants fall back on GetPosition. Update drives one step. GetSpeed
 * combines the unit's own speed with a rule result cached on the unit. The flyer walk keeps one
 * process-wide cursor, so FlyerCursorReset must come before a new walk.
 */
#include "battle/RMotor.h"

#include "battle/CritterClass.h"
#include "battle/RActor.h"
#include "battle/RArena.h"
#include "battle/RBattlefield.h"
#include "core/tweaks/TweakVal.h"
#include "strategy/rules/Rule.h"

namespace {

constexpr int kWalkSpeedStat = 6;
// The rule query kind of a battle unit's own numbers.
constexpr int32_t kUnitRuleKind = 9;

size_t gFlyerCursor = 0;

}  // namespace

RMotor::~RMotor() = default;

void RMotor::Teleport(const Vec3& p) { SetPosition(p); }

void RMotor::GetVelocity(Vec3& out) const { out = Vec3(0.0f, 0.0f, 0.0f); }

float RMotor::GetAvoidWeight() const { return 1.0f; }

void RMotor::GetSmoothedPosition(Vec3& out) const { GetPosition(out); }

void RMotor::GetFacing(Vec3& out) const { out = Vec3(0.0f, 1.0f, 0.0f); }

void RMotor::DebugDrawHook() {}

void RMotor::ResetPush(const Vec3&) {}

void RMotor::VectorQuery(Vec3& out) const { out = Vec3(0.0f, 0.0f, 0.0f); }

void RMotor::AddPush(const Vec3&) {}

void RMotor::GetSeparationPosition(Vec3& out) const { GetPosition(out); }

void RMotor::AddWallPush(const Vec3&) {}

void RMotor::ApplyOrientation(xm::Matrix&) {}

bool RMotor::IsManoeuvring() const { return false; }

void RMotor::OnHit() {}

void RMotor::Stop() {}

void RMotor::SetTarget(const Vec3&, bool) {}

void RMotor::Move(float) {}

ShipTrack* RMotor::GetTurretPart() { return nullptr; }

RMotorFly* RMotor::AsFlyer() { return nullptr; }

void RMotor::Arrive(float, const Vec3&) { Stop(); }

// Move comes last, so it sees whatever Tick and UpdatePose changed in the same step.
void RMotor::Update(float dt) {
  Tick(dt);
  UpdatePose(dt);
  Move(dt);
}

bool RMotor::IsStuckToSpot() {
  static TweakToggleRec stick("motor.StickToSpot", -1, 0);
  return stick.IsOn();
}

float RMotor::GetSpeed() const {
  RActor& unit = *mOwner;
  // The stat counts as a percentage: move speed 4 with stat 25 gives 4 * 1.25 = 5.
  const float base = unit.mMoveSpeed * (1.0f + 0.01f * unit.Stat(kWalkSpeedStat));
  // A negative add part marks the unit's cache empty.
  if (unit.mSpeedRule.mAdd < 0.0f) {
    static RuleHandle rule("ActorSpeed");
    RuleQuery query;
    query.SetBattleUnit(&unit);
    query.mJobFilter = kUnitRuleKind;
    // Only the rule's result is cached, not the speed, so a changed stat counts at the next call,
    // while a changed rule outcome waits until mAdd is negative again.
    unit.mSpeedRule = rule.Evaluate(query);
  }
  return unit.mSpeedRule.ApplyTo(base);
}

CCubeMap& RMotor::ArenaMap() {
  // The open field keeps its grid too; the arena reports it as no map.
  return RArena::Get()->mMap;
}

void RMotor::MoveToward(float dt, float speed, Vec3& pos, const Vec3& target) {
  MoveToward(ArenaMap(), dt, speed, pos, target);
}

void RMotor::StepToward(float dt, float speed, Vec3& pos, const Vec3& target) {
  StepToward(ArenaMap(), dt, speed, pos, target);
}

void RMotor::FlyerCursorReset() { gFlyerCursor = 0; }

RActor* RMotor::NextFlyer() {
  const std::vector<RActor*>& all = RBattlefield::Get()->List(0);
  while (gFlyerCursor < all.size()) {
    // The cursor moves on before the test, so the next call resumes behind the unit returned.
    // Units without a class are passed over.
    RActor* unit = all[gFlyerCursor++];
    const CritterClass* c = CritterClass::Get(unit->mClassIndex);
    if (c && c->HasFlag(CF_FLY | CF_HOVER)) return unit;
  }
  return nullptr;
}
