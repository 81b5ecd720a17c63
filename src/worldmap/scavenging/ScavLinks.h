#pragma once
// What a scavenging expedition asks of the layers above the world map: the
// tech list and its stocks, the player's research and insight points, the
// rule engine, the scavenging squad and the vehicle's hold, the running
// arena's encounter, and the HUD. The game installs the provider at start-up;
// until then every call falls through to a neutral default (no tech items,
// no crew, no encounter, rules that change nothing).

#include <cstdint>
#include <string>
#include <vector>

// One member of the scavenging squad: job (1 scavenger, 2 production,
// 3 research) and the current values of the three skills the squad reads.
struct ScavCrewMember {
  int32_t job = 0;
  float scav = 0.0f;
  float prod = 0.0f;
  float res = 0.0f;
};

// The squad figures the player state keeps for the pages.
struct ScavSquadFigures {
  int32_t skillPoints = 0;
  float skill = 0.0f;
  float skillScavengers = 0.0f;
  float skillRest = 0.0f;
  float speed = 0.1f;
  float speedScavengers = 0.1f;
  float speedRest = 0.0f;
  float salvageBonus = 0.0f;
  float researchFindBonus = 0.0f;
};

class ScavLinks {
 public:
  virtual ~ScavLinks() = default;
  // The installed provider, or the defaults.
  static ScavLinks& Get();
  static void Install(ScavLinks* links);  // null removes it

  // ---- tech list
  virtual int32_t TechCount() const { return 0; }
  virtual int32_t FindTech(const std::string& name) const { (void)name; return -1; }
  virtual std::string TechName(int32_t tech) const { (void)tech; return {}; }
  virtual int32_t TechType(int32_t tech) const { (void)tech; return -1; }
  virtual int32_t TechIcon(int32_t tech) const { (void)tech; return 879; }
  // The first parent of the item, -1 for none.
  virtual int32_t TechFirstParent(int32_t tech) const { (void)tech; return -1; }
  // Cost n of the item after scaling (0 research, 3 production time).
  virtual float ScaledCost(int32_t tech, int32_t n) const { (void)tech, (void)n; return 0.0f; }
  virtual bool IsResearched(int32_t tech) const { (void)tech; return false; }
  // A found stock: blends the cost factor, then adds the amount on the
  // scavenging flow row.
  virtual void AddFoundStock(int32_t tech, float amount) { (void)tech, (void)amount; }
  virtual void RaiseMinimum(int32_t tech, float blueprint) { (void)tech, (void)blueprint; }
  // A tech the research state would give a blueprint of, -1 for none.
  virtual int32_t PickBlueprintTech() { return -1; }

  // ---- player
  virtual void AddResearchPoints(float points) { (void)points; }
  // Insight points and lifetime insight points; flag 19 once above 1.
  virtual void AddInsightPoints(float points) { (void)points; }
  // A named rule applied to base with a valid query of this job filter and item.
  virtual float ApplyRule(const char* rule, float base, int32_t jobFilter, int32_t item) {
    (void)rule, (void)jobFilter, (void)item;
    return base;
  }
  // The additive part of a named rule (job filter 9, no item).
  virtual float RuleAdd(const char* rule) { (void)rule; return 0.0f; }
  virtual float InsightBonus(int32_t insight) const { (void)insight; return 0.0f; }
  virtual void AcquireInsight(int32_t insight) { (void)insight; }
  // The crew in the scavenging squad slots, in slot order.
  virtual void SquadMembers(std::vector<ScavCrewMember>& out) const { out.clear(); }
  // The items held by the vehicle's eight hold modules (-1 for an empty one).
  virtual void HoldItems(std::vector<int32_t>& out) const { out.clear(); }
  virtual void StoreSquadFigures(const ScavSquadFigures& figures) { (void)figures; }

  // ---- battle and screens
  // The running arena's encounter index, -1 for none.
  virtual int32_t ArenaEncounter() const { return -1; }
  // The developer command puts an encounter into the arena to scavenge it.
  virtual void SetArenaEncounter(int32_t encounter) { (void)encounter; }
  // The arena's battle record ends (state -1), which ends the mission.
  virtual void EndBattle() {}
  // BigPanel screen 40, the scavenging page.
  virtual void ShowScavengePage() {}
  virtual void RaiseTutorialTrigger(int32_t trigger) { (void)trigger; }
  // The scavenging page's texts changed.
  virtual void MarkPageDirty() {}
  // The location or the loot text changed: the page's description list is
  // rebuilt from them.
  virtual void MarkScavTextDirty() {}
};
