#pragma once
// Small services kept beside the player state for other subsystems: the
// remaining-work totals the HUD shows, the weapon pick of a trial unit and
// the battle's heat record.

#include <cstdint>
#include <vector>

class CPlayer;

// The remaining cryo transition work: over crew members in transition,
// (1 - progress) x 10 for revivals and x 2 for the others. -1 when below 1e-9.
float CryoTimeLeft(const CPlayer& player);
// The remaining surgery: over crew slots holding an item (code 0..999) whose
// progress is below 1, the item's production time x (1 - progress) / its
// production rate. -1 when below 1e-9.
float SurgeryTimeLeft(const CPlayer& player);

// The trial weapon table: first weapons, second weapons and extras, one
// entry per unit class 0..9.
constexpr int kTrialUnitClasses = 10;
struct TrialWeaponTable {
  int32_t mFirst[kTrialUnitClasses] = {};
  int32_t mSecond[kTrialUnitClasses] = {};
  int32_t mExtra[kTrialUnitClasses] = {};
};
// What a trial unit carries: its weapon and the extra its weapon holder takes.
struct TrialWeapons {
  int32_t mWeapon = -1;
  int32_t mExtra = -1;
};
// The unit type flag that hands an elite unit its second weapon.
constexpr uint32_t kTrialEliteSecondFlag = 0x40;
// An elite unit takes the second weapon when its type carries 0x40, else
// one time in three; any other unit one time in two; otherwise the first.
// A class outside 0..9 carries nothing.
TrialWeapons TrialWeaponPick(const TrialWeaponTable& table, int unitClass, bool elite, uint32_t typeFlags);

// The battle's heat record: three integer grids with one cell per cell of
// the battle map, built on first use at the map's size and kept until exit.
class BattleHeat {
 public:
  static constexpr int kGridCount = 3;
  static BattleHeat& Get();

  int32_t mWidth = 0;
  int32_t mHeight = 0;
  std::vector<int32_t> mGrids[kGridCount];

 private:
  BattleHeat();
};
