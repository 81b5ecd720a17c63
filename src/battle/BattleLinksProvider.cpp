/*
 * Lets the strategy code read battle units and act on the battle through installed interfaces. A
 * single stateless Provider answers the queries, mostly by passing them to the actor, the arena or
 * the side totals, while a table of callbacks carries the commands. InstallBattleLinks registers
 * the provider, the location applier and the commands, and RemoveBattleLinks takes them out again.
 */
#include "battle/BattleLinksProvider.h"

#include "battle/RActor.h"
#include "battle/RArena.h"
#include "battle/RBattlefield.h"
#include "battle/FirstAid.h"
#include "battle/encounters/EncReports.h"
#include "battle/encounters/EncTable.h"
#include "strategy/links/CampaignLinks.h"
#include "strategy/links/EncounterCommandLinks.h"
#include "strategy/rules/RuleLinks.h"

namespace {
class Provider final : public BattleLinks {
 public:
  const CUnit* CrewOf(const RActor& actor) const override { return actor.GetCrew(); }
  int SideByte(const RActor& actor) const override { return actor.mEnemy ? 1 : 0; }
  uint32_t KindFlags(const RActor& actor) const override { return actor.mKindFlags; }
  int CritterClass(const RActor& actor) const override { return actor.mClassIndex; }
  void Position(const RActor& actor, float& x, float& y) const override {
    const Vec3 p = actor.Position();
    x = p.x;
    y = p.y;
  }
  float ResolvedStat(const RActor& actor, int stat) const override { return actor.Stat(stat); }
  uint64_t ArmourFlags(const RActor& actor) const override {
    // Widening before the shift lets word 1 land in bits 32 to 63: flag 35 is bit 3 of word 1.
    return uint64_t{actor.mArmourFlags[1]} << 32 | actor.mArmourFlags[0];
  }
  int SideCountActive(int side) const override { return BattleSideCountActive(side); }
  float SideDamageRatio(int side) const override { return BattleSideDamageRatio(side); }
  // The terrain name of the place the current arena's battle is fought at:
  // the arena keeps a copy of that site's settings.
  std::string LiveSiteTerrain() const override {
    const RArena* arena = RArena::Get();
    return arena ? arena->mGenCtx.Config.Name : std::string();
  }
  // The share of the 200 ranked encounters finished so far in this campaign.
  float ThreatProgress() const override { return static_cast<float>(gEncountersFinished) / 200.0f; }
  int TacticOffset(const RActor& actor, int which) const override {
    // Any value of which other than 0 asks for the engage style.
    return which == 0 ? actor.TargetPreference() : actor.EngageStyle();
  }
  float Susceptibility(const RActor& actor, int k) const override { return static_cast<float>(actor.GetTrait(k)); }
  int32_t* FireteamOrders(int fireteam) const override {
    // An index outside 0 to kSquadCount - 1 gives null, so callers must test the pointer before
    // using it.
    if (fireteam < 0 || fireteam >= RBattlefield::kSquadCount) return nullptr;
    return RBattlefield::SquadRow(fireteam);
  }
};

// Static lifetime keeps the pointer handed to BattleLinks::Install valid while the program runs.
Provider gProvider;
}  // namespace

void InstallBattleLinks() {
  BattleLinks::Install(&gProvider);
  RArena::InstallLocationApplier();
  EncounterCommandLinks commands;
  commands.firstAid = &FirstAidAction;
  commands.dumpEncounterPower = &WriteEncPowerCsv;
  commands.factionOrder = [](bool read) { EncTable::Get().FactionOrderCsv(read); };
  commands.cellOrder = [](bool read) { EncTable::Get().CellOrderCsv(read); };
  // Only a battle being fought begins again; without one there is nothing to restart.
  commands.restartBattle = [] {
    RArena* arena = RArena::Get();
    if (arena && arena->mLiveFlag) arena->mField.Begin(true);
  };
  commands.killSide = &BattleSideKillAll;
  SetEncounterCommandLinks(commands);
}

void RemoveBattleLinks() {
  // The check leaves a different provider in place if one was installed since; the location
  // applier and the commands are cleared regardless.
  if (BattleLinks::Get() == &gProvider) BattleLinks::Install(nullptr);
  RArena::RemoveLocationApplier();
  SetEncounterCommandLinks({});
}
