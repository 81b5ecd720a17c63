#pragma once
// The role trial: six weapons duelled against each other. Every cell pits a
// squad of eight soldier groups armed with role a's weapon against one armed
// with role b's, twice, the sides swapped in the second battle, and adds the
// health margin of role a's side over role b's side to a 6 x 6 table written
// to "RoleTrials.csv": a header of the weapons and one line per role.

#include <string>
#include <vector>

#include "devtools/trials/TrialMgr.h"

class RoleTrial : public TrialMgr {
 public:
  static constexpr int kRoles = 6;
  struct Role {
    int32_t tech = -1;
    float results[50] = {};
  };

  void Start() override;
  void PopulateSide(int side, int variant) override;
  void Report() override;
  bool KeepRunning() override;
  void OnGridEnd() override;

  // The weapons by role: "Shotgun", "Rifle", "Sniper Rifle", "Minigun",
  // "Mortar", "Rocket Launcher".
  static const char* WeaponName(int role);
  // Role a's side's health lead per unit pair: the health balance (player
  // side minus enemy side) over half the units, negated in odd repeats when
  // the player side fights for role b; 0 with fewer than two units.
  static float Margin(float healthBalance, int units, int repeat);
  // The role a side fights for in a cell: in even repeats the player side
  // (1) has role a and the enemy side role b; odd repeats swap them.
  static int SideRole(int side, int a, int b, int repeat);
  // The line of role a: its weapon's name as a CSV field and its results.
  std::string RoleLine(int a) const;

  std::string mOutPath;
  std::vector<Role> mRoles;
  float mFightTime = 0.0f;
};

// The health of the living player units minus that of the living enemy
// units (leaders and single units).
float BattleHealthBalance();

namespace RoleTrials {
RoleTrial& Get();
// The duels' map: encounter 84 started at its site, seen from battle
// camera shot 1.
void StartDuelMap();
}  // namespace RoleTrials
