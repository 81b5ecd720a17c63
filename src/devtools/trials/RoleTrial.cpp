/*
 * Duels six weapons against each other, two battles to a cell, and collects health margins in a
 * table. PopulateSide picks each side's weapon through SideRole, and Report turns the final health
 * balance into a margin with the matching sign and adds it to the cell. A role's line is written
 * once its last opponent is done, so the cells must run in order of b within a.
 */
#include "devtools/trials/RoleTrial.h"

#include <cstdio>

#include "battle/RActor.h"
#include "battle/RBattlefield.h"
#include "core/math/Random.h"
#include "devtools/trials/AspectTrackers.h"
#include "devtools/trials/CombatTrials.h"
#include "devtools/trials/TrialEncounters.h"
#include "research/TechItem.h"
#include "strategy/base/OutputFile.h"
#include "strategy/links/DeveloperLinks.h"

namespace {
const char* const kWeapons[RoleTrial::kRoles] = {"Shotgun", "Rifle", "Sniper Rifle", "Minigun", "Mortar", "Rocket Launcher"};
// Every duel is fought on this encounter's map, from camera shot 1.
constexpr int kDuelEncounter = 84;
constexpr int kDuelShot = 1;
}  // namespace

float BattleHealthBalance() {
  float balance = 0.0f;
  SideIter it;
  // Side 0 takes in both sides here, as the sign comes from each unit's mEnemy; a positive sum is
  // a player lead.
  it.Begin(SIF_LIVING | SIF_ACTIVE | SIF_NOT_FIRST_FOLLOWER, 0);
  while (RActor* unit = it.Next()) balance += unit->mEnemy ? -unit->mHealth : unit->mHealth;
  return balance;
}

namespace RoleTrials {
RoleTrial& Get() {
  static RoleTrial trial;
  return trial;
}

void StartDuelMap() {
  StartEncounterAtSite(kDuelEncounter);
  if (DeveloperLinks* links = DeveloperLinks::Get()) links->SelectShot(kDuelShot);
}
}  // namespace RoleTrials

const char* RoleTrial::WeaponName(int role) { return role >= 0 && role < kRoles ? kWeapons[role] : ""; }

float RoleTrial::Margin(float healthBalance, int units, int repeat) {
  const int half = units / 2;
  // No pair of units: no margin rather than a share of nothing.
  if (half <= 0) return 0.0f;
  // With 16 units a balance of 400 gives 400 / 8 = 50, or -50 in an odd repeat; an odd number of
  // units rounds down.
  const float m = healthBalance / float(half);
  return repeat % 2 ? -m : m;
}

// Role a goes to side 1 in repeat 0 and to side 2 in repeat 1, where both comparisons are false
// and so equal.
int RoleTrial::SideRole(int side, int a, int b, int repeat) { return (side == 1) == (repeat % 2 == 0) ? a : b; }

std::string RoleTrial::RoleLine(int a) const {
  if (a < 0 || a >= int(mRoles.size())) return "";
  const TechItem* item = TechAt(mRoles[size_t(a)].tech);
  std::string line = CsvField(item ? item->mName : WeaponName(a));
  // The cast drops the fraction towards zero, so -12.7 is written as -12.
  for (size_t b = 0; b < mRoles.size(); ++b) line += "," + std::to_string(static_cast<int>(mRoles[size_t(a)].results[b]));
  return line + "\n";
}

void RoleTrial::Start() {
  // Fresh entries also zero the results, which Report only ever adds to.
  mRoles.assign(kRoles, Role{});
  for (int i = 0; i < kRoles; ++i) mRoles[size_t(i)].tech = FindTechIndex(kWeapons[i]);
  TrialRows = 1;
  TrialVariantsA = TrialVariantsB = kRoles;
  TrialRepeats = 2;
  TrialMgr::AllocResults();
  PrepareOutputFile(mOutPath, "RoleTrials.csv", false);
  std::string header = "#";
  for (int i = 0; i < kRoles; ++i) {
    const TechItem* item = TechAt(mRoles[size_t(i)].tech);
    header += "," + CsvField(item ? item->mName : kWeapons[i]);
  }
  AppendToFile(mOutPath, "%s\n", header.c_str());
  RoleTrials::StartDuelMap();
  mFightTime = 0.0f;
  mTimer = std::make_unique<ProfileTimer>();
  mTimer->Start("TimeTrial");
}

void RoleTrial::PopulateSide(int side, int) {
  int row, a, b, repeat;
  CellOf(row, a, b, repeat);
  if (side == 1) {
    // The seed follows the repeat, 123 then 124, so each pairing of weapons starts from the same
    // two seeds.
    SeedGameRand(repeat + 123);
    SeedFxRand(123);
  }
  // The units keep no mark of the role they fight for: nothing reads one.
  const int role = SideRole(side, a, b, repeat);
  CombatTrials::SpawnArmedSquad(side, role < int(mRoles.size()) ? mRoles[size_t(role)].tech : -1);
}

void RoleTrial::Report() {
  int row, a, b, repeat;
  CellOf(row, a, b, repeat);
  const RBattlefield* field = RBattlefield::Get();
  const int units = field ? int(field->List(0).size()) : 0;
  // Both repeats add to one entry, so an advantage of the side itself cancels out: with 16 units,
  // a balance of 400 in both battles gives 50 - 50 = 0.
  if (a < int(mRoles.size())) mRoles[size_t(a)].results[b] += Margin(BattleHealthBalance(), units, repeat);
  mFightTime += BattleClock::sElapsed;
  if (repeat != TrialRepeats - 1) return;
  mFightTime = 0.0f;
  if (b == TrialVariantsB - 1) AppendToFile(mOutPath, "%s", RoleLine(a).c_str());
}

bool RoleTrial::KeepRunning() { return true; }

void RoleTrial::OnGridEnd() { mTimer.reset(); }
