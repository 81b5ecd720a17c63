/*
 * Answers a scavenging expedition's questions from the tech list, the player, the rules, the arena
 * and the HUD, and writes its finds back to them. A single object implements the ScavLinks
 * interface; InstallScavLinks puts it in force and RemoveScavLinks withdraws it. Tech lookups that
 * find no record return a fallback instead of failing, and writes to a missing tech, arena, battle
 * or HUD do nothing. The player is reached by reference, with no such test.
 */
#include "app/game/ScavLinksProvider.h"

#include <map>
#include <string>

#include "battle/RArena.h"
#include "battle/RBattle.h"
#include "cutscenes/TutorialMgr.h"
#include "gui/pages/ProtoPage.h"
#include "hud/HUD.h"
#include "research/RResearch.h"
#include "research/TechItem.h"
#include "screens/TextSources.h"
#include "strategy/base/Player.h"
#include "strategy/base/RModule.h"
#include "strategy/crew/CUnit.h"
#include "strategy/insights/Insight.h"
#include "strategy/rules/Rule.h"
#include "screens/TextSources.h"
#include "worldmap/scavenging/ScavLinks.h"

namespace {

class GameScavLinks : public ScavLinks {
 public:
  int32_t TechCount() const override { return ::TechCount(); }
  int32_t FindTech(const std::string& name) const override { return FindTechIndex(name); }
  std::string TechName(int32_t tech) const override {
    const TechItem* item = TechAt(tech);
    return item ? item->mName : std::string();
  }
  int32_t TechType(int32_t tech) const override {
    const TechItem* item = TechAt(tech);
    return item ? item->mType : -1;
  }
  int32_t TechIcon(int32_t tech) const override {
    const TechItem* item = TechAt(tech);
    return item ? item->mIcon : 879;
  }
  // Gives -1 both for an unknown tech and for one without parents, so a caller cannot tell the two
  // apart.
  int32_t TechFirstParent(int32_t tech) const override {
    const TechItem* item = TechAt(tech);
    return item && !item->mParentIndices.empty() ? item->mParentIndices.front() : -1;
  }
  float ScaledCost(int32_t tech, int32_t n) const override {
    const TechItem* item = TechAt(tech);
    return item ? item->GetScaledCost(n) : 0.0f;
  }
  bool IsResearched(int32_t tech) const override {
    const TechItem* item = TechAt(tech);
    return item && item->mResearched;
  }
  void AddFoundStock(int32_t tech, float amount) override {
    TechItem* item = TechAt(tech);
    // The negated test also turns away NaN, which a plain "amount <= 0" would let through into the
    // stock.
    if (!item || !(amount > 0.0f)) return;
    // The cost factor is blended before the amount is added, so the blend works from the stock as
    // it stood before this find.
    item->BlendCostFactor(amount, 1.0f);
    item->AddAmount(amount, FLOW_GAIN_SCAV);
  }
  void RaiseMinimum(int32_t tech, float blueprint) override {
    if (TechItem* item = TechAt(tech)) item->RaiseMinimum(blueprint);
  }
  // An open project of the research state, drawn with the process-wide
  // generator: the bunker's first research find is its blueprint.
  int32_t PickBlueprintTech() override { return RResearch::PickRandomOpenProject(); }

  void AddResearchPoints(float points) override { CPlayer::Get().mStoredResearch += points; }
  void AddInsightPoints(float points) override {
    CPlayer& player = CPlayer::Get();
    player.mInsightPoints += points;
    player.mInsightTotal += points;
    // The flag goes up only above 1, not at it: 0.75 + 0.5 = 1.25 raises it, 0.5 + 0.5 does not.
    // Nothing is spent here, so both totals keep the whole gain.
    if (player.mInsightPoints > 1.0f) player.SetFlag(19);
  }
  float ApplyRule(const char* rule, float base, int32_t jobFilter, int32_t item) override {
    RuleQuery query;
    query.mJobFilter = jobFilter;
    query.mItem = item;
    return Handle(rule).Apply(base, query);
  }
  // Evaluates the rule without a base value and hands back only its additive part; the job filter
  // is fixed at 9, whereas ApplyRule takes its filter from the caller.
  float RuleAdd(const char* rule) override {
    RuleQuery query;
    query.mJobFilter = 9;
    return Handle(rule).Evaluate(query).mAdd;
  }
  float InsightBonus(int32_t insight) const override {
    const Insight* record = InsightAt(insight);
    return record ? record->Bonus() : 0.0f;
  }
  void AcquireInsight(int32_t insight) override { Insight::Acquire(insight); }
  void SquadMembers(std::vector<ScavCrewMember>& out) const override {
    out.clear();
    const CPlayer& player = CPlayer::Get();
    // The cursor carries the walk's position from one call to the next; -1 starts it and a null
    // unit ends it.
    int cursor = -1;
    while (const CUnit* unit = player.NextSquadMember(cursor))
      out.push_back({unit->mJob, unit->mStats.Value(ST_SCAVENGING), unit->mStats.Value(ST_ENGINEERING),
                     unit->mStats.Value(ST_RESEARCH)});
  }
  void HoldItems(std::vector<int32_t>& out) const override {
    out.clear();
    // Gives eight entries, module id 59 at index 0 up to 66 at index 7. A missing module still
    // adds -1, so the positions keep matching the ids.
    for (int id = 59; id <= 66; ++id) {
      const RModule* module = CPlayer::Get().ModuleById(id);
      out.push_back(module ? module->mTarget : -1);
    }
  }
  void StoreSquadFigures(const ScavSquadFigures& s) override {
    CPlayer& player = CPlayer::Get();
    player.mScavSkill = player.mScavSpeed = s.skillPoints;
    // The order is the layout of mScavFigures: index 0 is the skill, 3 the speed, 7 the research
    // find bonus. A reader of that array depends on it.
    const float figures[8] = {s.skill, s.skillScavengers, s.skillRest,    s.speed,
                              s.speedScavengers, s.speedRest, s.salvageBonus, s.researchFindBonus};
    for (int i = 0; i < 8; ++i) player.mScavFigures[i] = figures[i];
  }

  int32_t ArenaEncounter() const override {
    const RArena* arena = RArena::Get();
    return arena ? arena->mEncounterIndex : -1;
  }
  void SetArenaEncounter(int32_t encounter) override {
    if (RArena* arena = RArena::Get()) arena->mEncounterIndex = encounter;
  }
  void EndBattle() override {
    if (RBattle* battle = RunningBattle()) battle->SetState(-1);
  }
  void ShowScavengePage() override {
    if (HUD* hud = HUD::Get()) hud->ShowScreen(HUD::kScavenge);
  }
  void RaiseTutorialTrigger(int32_t trigger) override { ::RaiseTutorialTrigger(trigger); }
  void MarkPageDirty() override { SetPageDirty(); }
  void MarkScavTextDirty() override { ::MarkScavTextDirty(); }

 private:
  // Builds the handle for a rule name on first use and reuses it afterwards. The map is keyed by
  // the name's text, not its pointer, and std::map keeps its elements in place, so a returned
  // reference stays valid as more rules are added. The name must not be null.
  static RuleHandle& Handle(const char* rule) {
    static std::map<std::string, RuleHandle> handles;
    auto it = handles.find(rule);
    if (it == handles.end()) it = handles.emplace(rule, RuleHandle(rule)).first;
    return it->second;
  }
};

GameScavLinks gScavLinks;

}  // namespace

void InstallScavLinks() { ScavLinks::Install(&gScavLinks); }

void RemoveScavLinks() {
  // Withdraws the links only while this object is the one in force, so another provider installed
  // since then stays.
  if (&ScavLinks::Get() == &gScavLinks) ScavLinks::Install(nullptr);
}
