// The tactical input's mouse handlers and the squad orders they give.

#include <vector>

#include "battle/ActorBrain.h"
#include "battle/Formations.h"
#include "battle/RActor.h"
#include "battle/RArena.h"
#include "battle/RBattlefield.h"
#include "battle/RMotor.h"
#include "battle/TacticalInput.h"
#include "core/dev/StepEcho.h"
#include "gui/tree/UIRouting.h"
#include "terrain/CCubeMap.h"

namespace {

// The pointer is over the interface (or a squad slot is being filled): the
// battle takes no click.
bool ClickTakenElsewhere() {
  // Combat HUD: || SquadSlots::IsAssigning()
  return IsMouseOverUI();
}

}  // namespace

void TacticalInput::OnMouseDown(int button) {
  // Combat HUD: SquadSlots::Reset clears the squad-slot assignment state;
  if (ClickTakenElsewhere()) {
    mOrderDrag = false;
    return;
  }
  if (button == 1) {
    // A press on a friendly unit with nothing focused selects on release.
    if (!IsSelectClick(RActor::GetHovered(), RActor::GetFocused())) mOrderDrag = true;
  } else if (button == 2) {
    mOrderDrag = true;
  }
}

void TacticalInput::OnMouseUp(int button) {
  mOrderDrag = false;
  if (ClickTakenElsewhere()) return;
  if (button == 1) {
    RActor* hovered = RActor::GetHovered();
    if (IsSelectClick(hovered, RActor::GetFocused())) RActor::SetFocused(hovered, false);
    else IssueSquadMove(IsAttackModifier(false), false);
  } else if (button == 2) {
    IssueSquadMove(true, false);
  } else if (button == 4) {
    RActor::SetFocused(nullptr, true);
  }
}

bool IsSelectClick(const RActor* hovered, const RActor* focused) {
  return hovered && hovered->GetSide() == 1 && !focused;
}

void FocusedSquad(std::vector<RActor*>& out) {
  out.clear();
  RActor* focused = RActor::GetFocused();
  if (!focused || focused->mEnemy) return;
  const int squad = focused->GetSquad();
  if (squad < 0) {
    out.push_back(focused);
    return;
  }
  SideIter it;
  it.Begin(SIF_GROUP_HEAD, 1);
  while (RActor* unit = it.Next())
    if (unit->GetSquad() == squad) out.push_back(unit);
}

void IssueSquadMove(bool attack, bool silent) {
  TacticalInput& input = TacticalInput::Get();
  std::vector<RActor*> members;
  FocusedSquad(members);
  PlaceFormation(input.mOrderDestination, input.mOrderFacing, members, false);
  if (!input.mPlacementFound) return;
  if (!silent) {
    RActor::GetFocused()->Bark(3);
    EchoStep("Order " + std::string(attack ? "attack" : "move") + " squad " + std::to_string(members[0]->GetSquad()) +
             " of " + std::to_string(members.size()));
  }
  for (RActor* unit : members) {
    ActorBrain& brain = *unit->mBrain;
    // The motor takes the ordered point while the unit may still move on its own.
    brain.mFreeToEngage = true;
    if (unit->mMotor) unit->mMotor->SetTarget(brain.mDestination, true);
    brain.mFreeToEngage = false;
    brain.mHoldPosition = attack;
    brain.mAlertDelay = 6.0f;
  }
}

void ReissueSquadMove() {
  std::vector<RActor*> members;
  FocusedSquad(members);
  if (members.empty()) return;
  const ActorBrain& leader = *members[0]->mBrain;
  TacticalInput::Get().mOrderDestination = leader.mOrderPoint;
  IssueSquadMove(leader.mHoldPosition, true);
}

void SetSquadFormation(int squad, int row) {
  // Re-issuing the order would take the squad's own movement away again at
  // once, so "AI Movement" only hands it over.
  if (FormationId(row) == kAIMovementId) {
    SetSquadAIMovement();
    return;
  }
  if (squad >= 0 && squad < RBattlefield::kSquadCount && row >= 0 && row < kFormationCount)
    RBattlefield::SquadRow(squad)[3] = row;
  ReissueSquadMove();
}

void SetSquadAIMovement() {
  std::vector<RActor*> members;
  FocusedSquad(members);
  for (RActor* unit : members) {
    unit->mBrain->mFreeToEngage = true;
    unit->mBrain->mHoldPosition = false;
  }
}

Vec3 CursorGroundPoint(const Vec3& eye, const Vec3& cursor) {
  RArena* arena = RArena::Get();
  const CCubeMap* map = arena ? arena->Map() : nullptr;
  if (!map || map->mWidth <= 0) return cursor;
  // Along the ray from the eye, the first sample below the ground.
  for (float t = 0.0f; t <= 1.0f; t += 0.01f) {
    const Vec3 sample{eye.x * (1 - t) + cursor.x * t, eye.y * (1 - t) + cursor.y * t, eye.z * (1 - t) + cursor.z * t};
    if (map->HeightAt(sample) > sample.z) return sample;
  }
  return cursor;
}
