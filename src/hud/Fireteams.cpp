/*
 * Keeps the fireteam numbers of the player's crew and the state of the portrait drag that changes
 * them. A drag runs from OnPress through Begin, called by the bars or by Drop, and HoverFireteam
 * writes the new number straight into the crew member while it lasts. Drop then closes the gaps
 * and picks the next free number as target. Each number's settings row in RBattlefield moves along
 * with it.
 */
#include "hud/Fireteams.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "battle/RActor.h"
#include "battle/RBattlefield.h"
#include "cutscenes/TutorialMgr.h"
#include "strategy/crew/CUnit.h"

namespace {

const char* const kNames[10] = {"1:Alpha", "2:Bravo", "3:Charlie", "4:Delta", "5:Echo",
                                "6:Foxtrot", "7:Golf", "8:Hotel", "9:India", "10:Juliet"};

FireteamSlot gSlots[FireteamLayout::kSlots];

// The crew member of a unit that heads its group; null otherwise.
CUnit* CrewOf(RActor* unit) { return unit ? unit->GetCrew() : nullptr; }

}  // namespace

const char* FireteamName(int n) { return (n >= 0 && n < 10) ? kNames[n] : ""; }

std::vector<RActor*> PlayerSideHeads() {
  std::vector<RActor*> out;
  RBattlefield* field = RBattlefield::Get();
  if (!field) return out;
  for (RActor* unit : field->List(1))
    if (unit && unit->mGroupRole <= 0) out.push_back(unit);
  return out;
}

namespace Fireteams {

void Used(bool used[kCount]) {
  std::fill(used, used + kCount, false);
  for (RActor* unit : PlayerSideHeads())
    if (const CUnit* crew = CrewOf(unit))
      if (crew->mFireteam >= 0 && crew->mFireteam < kCount) used[crew->mFireteam] = true;
}

// With 0, 2 and 5 in use, 2 becomes 1 and 5 becomes 2. Going upwards, k never passes n, so a row
// is overwritten only after it has been read or when nobody uses it.
void Compact() {
  bool used[kCount];
  Used(used);
  int map[kCount];
  int k = 0;
  for (int n = 0; n < kCount; ++n) {
    map[n] = k;
    if (!used[n]) continue;
    if (k != n) std::memcpy(RBattlefield::SquadRow(k), RBattlefield::SquadRow(n), sizeof(int32_t[4]));
    ++k;
  }
  for (RActor* unit : PlayerSideHeads())
    if (CUnit* crew = CrewOf(unit))
      if (crew->mFireteam >= 0 && crew->mFireteam < kCount) crew->mFireteam = map[crew->mFireteam];
}

}  // namespace Fireteams

namespace FireteamLayout {

void Clear() { std::fill(std::begin(gSlots), std::end(gSlots), FireteamSlot{}); }

void Set(const RActor* unit, float x, float y, float width, float scale) {
  if (!unit) return;
  const int n = unit->GetSquad();
  if (n < 0 || n >= kSlots) return;
  gSlots[n] = FireteamSlot{x, y, width, scale};
}

const FireteamSlot& Get(int n) {
  static const FireteamSlot none;
  return (n >= 0 && n < kSlots) ? gSlots[n] : none;
}

}  // namespace FireteamLayout

FireteamDrag& FireteamDrag::Get() {
  static FireteamDrag drag;
  return drag;
}

void FireteamDrag::OnPress() {
  pressPending = true;
  dragged = nullptr;
}

bool FireteamDrag::Drop() {
  // The unit is looked up again by serial, so one that has left the list since the last frame
  // starts nothing.
  if (pressPending && !dragged && pointedSerial >= 0)
    for (RActor* unit : PlayerSideHeads())
      if (unit->mSerial == pointedSerial && CrewOf(unit)) Begin(unit, pointedTeam);
  pressPending = false;
  if (!dragged) return false;
  // The drag has to be cleared before ChooseTarget, which returns at once while a unit is dragged.
  dragged = nullptr;
  source = -1;
  Fireteams::Compact();
  ChooseTarget();
  return true;
}

void FireteamDrag::Begin(RActor* unit, int fireteam) {
  pressPending = false;
  RActor::SetFocused(unit, false);
  dragged = unit;
  source = fireteam;
  if (target >= 0 && fireteam >= 0)
    std::memcpy(RBattlefield::SquadRow(target), RBattlefield::SquadRow(fireteam), sizeof(int32_t[4]));
}

void FireteamDrag::HoverFireteam(int n) {
  CUnit* crew = CrewOf(dragged);
  if (!crew) return;
  // The unsigned comparison also rejects negative numbers, which turn into very large ones.
  crew->mFireteam = unsigned(n) < unsigned(Fireteams::kCount) ? n : source;
}

void FireteamDrag::ChooseTarget() {
  if (dragged) return;
  target = -1;
  bool used[Fireteams::kCount];
  Fireteams::Used(used);
  // Only the lowest free number is considered: if it is the source, or all eight are taken, the
  // target stays -1.
  for (int n = 0; n < Fireteams::kCount; ++n) {
    if (used[n]) continue;
    if (n != source) target = n;
    break;
  }
  if (target > 1) RaiseTutorialTrigger(19);
}

void FireteamDrag::TakeDigitKey(RActor* unit) {
  // The key is used up even when the unit has no crew. '3' moves a crew member to fireteam 2.
  const int key = std::exchange(pendingKey, 0);
  CUnit* crew = CrewOf(unit);
  if (crew && key >= '1' && key <= '8') crew->mFireteam = key - '1';
}

bool FireteamDrag::SlotRect(int a, DragRect& out) const {
  out = a < 0 ? targetRect : crewRect;
  return out.x1 - out.x0 > 1e-9f;
}
