#pragma once
// Unit roles and the automatic equipment: every crew member with its
// auto-equip flag set is dressed from the base's stocks with the weapon and
// armour pair that suits its role best within the weight the role may
// carry, then equipment, and in a second pass a secondary weapon and abilities.

#include <cstdint>
#include <vector>

class CUnit;
class TechItem;

inline constexpr int kRoleCount = 10;
extern const char* const kRoleNames[kRoleCount];

int RoleLoadClass(int role);
// The weight limit of a load class for the crew member's carry capacity.
int RoleLoadLimit(const CUnit& unit, int loadClass);
// The crew order key: the job skill plus the job's precedence.
float RoleRank(const CUnit& unit);
// A role's stat plus half its second stat; 0 outside the ten roles.
float RoleScore(const CUnit& unit, int role);
// The automatic role choice: the best scoring of the first roleCount roles,
// ties keeping the lower role.
int BestRoleOf(const CUnit& unit, int roleCount);
// The roles the choice offers: 8, 9 once Psi is known (flag 9), 10 once the
// Storm Staff is (flag 10).
inline int RoleChoiceCount(bool psiFlag, bool stormFlag) { return stormFlag ? 10 : psiFlag ? 9 : 8; }

class AutoEquip {
 public:
  static AutoEquip& Get();
  // Lists rebuilt from the tech list as it is now (tests and reloads of the table).
  void Rebuild();

  void Run(bool settle, bool skipHover);
  // The same over a given crew list; `selected` keeps its slots after settling.
  void RunOn(const std::vector<CUnit*>& crew, bool settle, bool skipHover, const CUnit* selected);
  void EquipUnit(CUnit& unit, int pass, bool skipHover);
  int PickItem(const CUnit& unit, const std::vector<int32_t>& list, int allowance, int first, int last,
               bool exclusive) const;

  std::vector<int32_t> mLists[21];
  std::vector<int32_t> mAbilities;
  bool mAbilitiesBuilt = false;

 private:
  AutoEquip();
  void EquipPass0(CUnit& unit, bool skipHover);
  void EquipPass1(CUnit& unit);
};

// Usable by the search: not counted in stock, or in stock; not marked.
bool AutoEquipUsable(const TechItem& item);
