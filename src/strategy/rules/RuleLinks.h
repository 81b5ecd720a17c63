#pragma once
// What the rules read of the crew, the player's base and the live battle.
// Those subsystems own the data; each installs its provider once it exists
// (the crew manager, CPlayer, the battle), and until one is installed the
// rules see no crew, no modules and no battle: every count from it is 0.

#include <cstdint>
#include <functional>
#include <string>

class CUnit;
class RActor;

class CrewLinks {
 public:
  virtual ~CrewLinks() = default;
  static CrewLinks* Get();
  static void Install(CrewLinks* links);  // null removes it

  virtual int PerkCount(const CUnit& crew, int perk) const = 0;
  // The duty code the job filter compares (5 engineers, 6 researchers, 7 medical).
  virtual int DutyCode(const CUnit& crew) const = 0;
  virtual bool InSquad(const CUnit& crew) const = 0;
  // The tech index of the item in an equipment slot, -1 for none.
  virtual int EquippedItem(const CUnit& crew, int slot) const = 0;
  // Every crew member of the player, in crew-list order.
  virtual void ForEachCrew(const std::function<void(const CUnit&)>& visit) const = 0;
};

class BaseLinks {
 public:
  virtual ~BaseLinks() = default;
  static BaseLinks* Get();
  static void Install(BaseLinks* links);

  // The active module of a module id (21..70): its type (a tech index) and
  // level (1-based); false when the id holds no active module.
  virtual bool ActiveModule(int id, int& type, int& level) const = 0;
  virtual int Difficulty() const = 0;  // 0..3
  // Groundsites of a kind (0..5) whose encounter is finished.
  virtual int ClaimedGroundsites(int kind) const = 0;
  // A unit was produced: the player is marked dirty and flag bit 3 is set.
  virtual void UnitProduced() = 0;
};

class BattleLinks {
 public:
  virtual ~BattleLinks() = default;
  static BattleLinks* Get();
  static void Install(BattleLinks* links);

  virtual const CUnit* CrewOf(const RActor& actor) const = 0;  // null for critters
  virtual int SideByte(const RActor& actor) const = 0;         // 0 the player's side
  virtual uint32_t KindFlags(const RActor& actor) const = 0;
  virtual int CritterClass(const RActor& actor) const = 0;
  virtual void Position(const RActor& actor, float& x, float& y) const = 0;
  virtual float ResolvedStat(const RActor& actor, int stat) const = 0;
  virtual uint64_t ArmourFlags(const RActor& actor) const = 0;
  // The live battle's sides (1 the player, 2 the enemy).
  virtual int SideCountActive(int side) const = 0;
  virtual float SideDamageRatio(int side) const = 0;
  // The terrain name of the live battle's site.
  virtual std::string LiveSiteTerrain() const = 0;
  // Finished encounters / 200, clamped to 0..1.
  virtual float ThreatProgress() const = 0;
  // The unit's squad aggression (which 0) or focus (which 1) offset; 1, the
  // middle setting, for a battle that gives none.
  virtual int TacticOffset(const RActor&, int /*which*/) const { return 1; }
  // Below 0 resistant, above 0 susceptible to damage type k (0..5); 0 for a
  // battle that gives none.
  virtual float Susceptibility(const RActor&, int /*k*/) const { return 0.0f; }
  // The four order words (aggression, focus, target, formation) of fireteam
  // 0..9 in the battle's settings table; null outside, or with no battle.
  virtual int32_t* FireteamOrders(int /*fireteam*/) const { return nullptr; }
};
