#pragma once
// A battle unit's base numbers (maximum health, evasion, skill with a weapon,
// walking speed, self-repair budget) and its equipment at the start of a
// battle. Crew members resolve from their crew record, everything else from
// its creature class and unit rows. The unit owns its resolution for its
// lifetime; every value is recomputed on request.

#include <memory>

class CritterClass;
class CritterUnit;
class CUnit;
class RActor;

// The evasion switch of crew members: on from the start; with it off every
// crew member's evasion is 0. No developer command of this game turns it
// off; only code calls SetCrewEvasionSwitch.
bool CrewEvasionSwitch();
void SetCrewEvasionSwitch(bool on);

class StatResolution {
 public:
  virtual ~StatResolution() = default;
  virtual float Health() = 0;
  virtual float Evasion() = 0;
  virtual float Skill(int item) = 0;
  // The walking speed; canSprint says whether the unit may run.
  virtual float Speed(bool& canSprint) = 0;
  virtual float HealPool() { return 100.0f; }
  // Arms the unit: its deeds, usable items, shields and armour.
  virtual void ApplyItems(RActor& unit) = 0;
};

class StatPlayer : public StatResolution {
 public:
  StatPlayer(RActor* owner, CUnit* crew) : mOwner(owner), mCrew(crew) {}
  float Health() override;
  float Evasion() override;
  float Skill(int item) override;
  float Speed(bool& canSprint) override;
  void ApplyItems(RActor& unit) override;

  // 0 normal, 1 heavy, 2 overloaded; agile armour lightens the load by one.
  int LoadClass() const;

  RActor* mOwner;
  CUnit* mCrew;
};

class StatCritter : public StatResolution {
 public:
  // unit is null for a creature without a unit row.
  StatCritter(RActor* owner, const CritterClass* critterClass, const CritterUnit* unit)
      : mOwner(owner), mClass(critterClass), mUnit(unit) {}
  float Health() override;
  float Evasion() override;
  float Skill(int item) override;
  float Speed(bool& canSprint) override;
  float HealPool() override;
  void ApplyItems(RActor& unit) override;

  // The faction's factor times the enemy strength of the campaign.
  float Scale() const;
  // 1 + 0.25 (rank - 2) with a unit row, else 1.
  float RankFactor() const;

  RActor* mOwner;
  const CritterClass* mClass;
  const CritterUnit* mUnit;
};

// A class rating 0..9 as a factor: about 0.03 at 0 up to 1 at 9.
float CritterRatingFactor(float rating);

// StatPlayer for a unit with a real crew member, else StatCritter.
std::unique_ptr<StatResolution> MakeStatResolution(RActor& unit);
