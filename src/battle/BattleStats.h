#pragma once
// The battle's statistics: one record per unit with the damage it dealt,
// and per item the damage done with each weapon and absorbed by each
// defence, for each side; the post-battle report is built from them. The
// four counters of crew wound grades run over every battle of the process.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CUnit;

struct BattleUnitRecord {
  CUnit* mCrew = nullptr;  // null for creatures, which share the blank crew unit
  int32_t mClass = -1;
  int32_t mSubClass = -1;
  uint8_t mEnemy = 0;
  float mHealthFraction = 0.0f;  // at battle start
  float mHealth = 0.0f;
  float mHealthMax = 0.0f;
  float mDamage = 0.0f;
  int32_t mWeaponIcon = -1;
  int32_t mArmourIcon = -1;
  int32_t mShieldIcon = -1;
};

// The amounts of the player's side (0) and of the enemy's (1).
struct SideAmounts {
  float mSide[2] = {0.0f, 0.0f};
};

class BattleStats {
 public:
  // Records of every counted unit of the battlefield's list of all units,
  // the maps emptied, the report faction from the lander's target.
  void Reset();
  void AddWeaponDamage(int record, int item, float amount);
  void AddDefence(bool enemy, int item, float amount);
  // The total over a map for one side.
  static float Total(const std::map<int32_t, SideAmounts>& map, int side);

  std::vector<BattleUnitRecord> mRecords;
  std::map<int32_t, SideAmounts> mWeapons;
  std::map<int32_t, SideAmounts> mDefence;
  int32_t mGradeCounts[4] = {0, 0, 0, 0};
  int32_t mReportFaction = 1;
};

// The statistics of the current arena's battlefield.
BattleStats& CurrentBattleStats();

// 3 above 6; 2 from 4 to 6; 1 for 2 and 3; 0 below 2.
int ArmourTier(float armour);

// A ranked-list source: collects (key, value) pairs and renders a key's
// label, icons and a pair's value.
class RankSource {
 public:
  virtual ~RankSource() = default;
  virtual void Collect(std::vector<std::pair<int32_t, float>>& pairs) = 0;
  virtual std::string Label(int32_t key) = 0;
  virtual std::string Icons(int32_t key) = 0;
  virtual std::string Value(const std::pair<int32_t, float>& pair) = 0;
};

// The units of one side: the enemies by (class, sub-class), the player's
// units one by one.
class Combatants : public RankSource {
 public:
  Combatants(bool enemies, BattleStats& stats) : mEnemies(enemies), mStats(&stats) {}
  void Collect(std::vector<std::pair<int32_t, float>>& pairs) override;
  std::string Label(int32_t key) override;
  std::string Icons(int32_t key) override;
  std::string Value(const std::pair<int32_t, float>& pair) override;

 protected:
  bool mEnemies;
  float mTotal = 1.0f;
  BattleStats* mStats;
};

// The player's units of one wound grade (0 fatal, 1 crippled, 2 wounded),
// with the first-aid icons and the health they will have.
class CombatantsMedical : public Combatants {
 public:
  CombatantsMedical(int grade, BattleStats& stats) : Combatants(false, stats), mGrade(grade) {}
  void Collect(std::vector<std::pair<int32_t, float>>& pairs) override;
  std::string Label(int32_t key) override;
  std::string Icons(int32_t key) override;
  std::string Value(const std::pair<int32_t, float>& pair) override;

 private:
  int mGrade;
};

// Items of one map for one side.
class ItemRanking : public RankSource {
 public:
  ItemRanking(bool enemies, float base, const std::map<int32_t, SideAmounts>& map, bool defence)
      : mEnemies(enemies), mBase(base), mMap(&map), mDefence(defence) {}
  void Collect(std::vector<std::pair<int32_t, float>>& pairs) override;
  std::string Label(int32_t key) override;
  std::string Icons(int32_t) override { return std::string(); }
  std::string Value(const std::pair<int32_t, float>& pair) override;

 private:
  bool mEnemies;
  float mBase;
  const std::map<int32_t, SideAmounts>* mMap;
  bool mDefence;
};

// The share text of an amount: the truncated percentage and "%", 100 above
// 99.5; empty when it truncates to 0.
std::string ShareText(float amount, float total);
std::string RankedList(RankSource& source, int maximum);
// The whole report in the program's markup.
std::string BattleReportText();
