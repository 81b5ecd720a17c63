// Campaign time on the base: the step, the module step, the day, the base
// recalculation, the monthly operations, experience, warnings and the story's
// damage to modules and crew.

#include <algorithm>
#include <cmath>
#include <numeric>

#include "gui/text/Tag.h"
#include "gui/tree/UIColours.h"
#include "platform/os/CRand.h"
#include "research/RResearch.h"
#include "strategy/base/Player.h"
#include "strategy/crew/CUnit.h"
#include "strategy/crew/CrewStats.h"
#include "strategy/insights/Insight.h"
#include "strategy/links/CampaignLinks.h"
#include "worldmap/Sites.h"

namespace {

// Shared by the base's rule lookups, so housing, food and crew experience are all asked under the
// same job filter.
RuleQuery BaseQuery() {
  RuleQuery query;
  query.mJobFilter = 5;
  return query;
}

// Takes only the additive part of the rule, cut to a whole number toward zero. The handle is built
// on each call because the name varies; rules with a fixed name use a static handle instead.
int AdditiveTerm(const char* name) {
  RuleHandle handle(name);
  return static_cast<int>(handle.Evaluate(BaseQuery()).mAdd);
}

// 0 medical, 1 engineers, 2 researchers, 3 awake crew, -1 no staff.
int StaffClass(const TechItem& item) {
  // The order of the tests decides for an item with several flags: one carrying both TF_PROD and
  // TF_RES counts as engineers. RecalcBase uses the result as an index into its four staff
  // budgets, so the numbers must match their order.
  if (item.HasFlag(TF_PROD)) return 1;
  if (item.HasFlag(TF_MED)) return 0;
  if (item.HasFlag(TF_RES)) return 2;
  if (item.HasFlag(TF_QUARTERS)) return 3;
  return -1;
}

// A name that finds no tech item counts as not researched.
bool IsResearched(const char* name) {
  const TechItem* item = TechAt(SearchTechIndex(name));
  return item && item->mResearched;
}

// 1 - (x / 4 + r x (x - x / 4) / 32767), r from the game's own rand.
float DamageFactor(float x) {
  // The modulo keeps r in 0..32767, so the loss runs from a quarter of x up to x itself. For x =
  // 0.4 the factor lies between 0.9 and 0.6.
  const float r = static_cast<float>(os::CRand() % 32768);
  return 1.0f - (x / 4.0f + r * (x - x / 4.0f) / 32767.0f);
}

// The crew by state, then condition class (capped at 2) descending, then experience.
std::vector<CUnit*> WoundOrder(const std::vector<CUnit*>& crew) {
  // Sorts a copy, leaving the roster as it is. The sort is stable, so members equal in all three
  // keys keep their roster order. WoundCrew and WoundFirst both pick from the front of this list.
  std::vector<CUnit*> order = crew;
  std::stable_sort(order.begin(), order.end(), [](const CUnit* a, const CUnit* b) {
    if (a->mState != b->mState) return a->mState < b->mState;
    const int ca = std::min(a->ConditionClass(), 2), cb = std::min(b->ConditionClass(), 2);
    if (ca != cb) return ca > cb;
    return a->mXp < b->mXp;
  });
  return order;
}

// One kind of claimed site and what it yields. WalkOps skips a negative group, reads products up
// to the first null, and divides by the divisor only for kinds that make products.
struct OpsKind {
  const char* name;
  int icon;
  int group;
  const char* products[4];
  float divisor;
};
// The position in this table is the kind, which also indexes CPlayer::mClaimedSites and the lines
// of OpsDelivery. Reordering the rows would pair sites with the wrong products.
constexpr OpsKind kOpsKinds[6] = {
    {"", 0, -1, {}, 0.0f},
    {"", 0, -1, {}, 0.0f},
    {"Warehouse", 879, 1, {"Scrap", "Tools", "Machinery", "Electronics"}, 2376.0f},
    {"Auto-Factory", 866, 1, {"Robotics", "Synthetics", "Cybernetics", nullptr}, 1267.0f},
    {"Hydroponics", 844, 1, {"Chems", "BioTech", "Polymers", nullptr}, 3168.0f},
    {"Archology", 838, 2, {}, 0.0f},
};

// Finished encounters a product waits for before operations make it.
int Availability(const std::string& name) {
  // A product missing from this table gets 0 and is made from the start.
  static const std::pair<const char*, int> kThresholds[] = {
      {"Polymers", 50}, {"BioTech", 5}, {"Robotics", 40}, {"Synthetics", 70}, {"Cybernetics", 55}};
  for (const auto& [product, threshold] : kThresholds)
    if (name == product) return threshold;
  return 0;
}

// WalkOps works out the amounts and a visitor decides what becomes of them, so delivery and
// preview share one formula. The empty defaults let a visitor ignore a kind of output, as
// OpsPreview does with research.
class OpsVisitor {
 public:
  virtual ~OpsVisitor() = default;
  virtual void Produce(int, float, TechItem&) {}
  virtual void Research(int, float) {}
};

void AppendGain(std::string& line, const std::string& what, float amount) {
  // Only whole units are shown: 2.9 reads as +2, and an amount below 1 leaves no entry although
  // the caller has already credited it in full.
  const int n = static_cast<int>(amount);
  if (n <= 0) return;
  if (!line.empty()) line += ", ";
  line += what + " +" + std::to_string(n);
}

// Credits the output as it arrives and collects one line of text per kind. The notices go out in
// the destructor, so they appear once the object goes out of scope after the walk.
class OpsDelivery : public OpsVisitor {
 public:
  explicit OpsDelivery(CPlayer& player) : mPlayer(player) {}
  ~OpsDelivery() override {
    for (int kind = 0; kind < 6; ++kind)
      if (!mLines[kind].empty())
        Notify(MakeIconTag(kOpsKinds[kind].icon) + " " + kOpsKinds[kind].name + ":\t\t" + mLines[kind]);
  }
  void Produce(int kind, float amount, TechItem& item) override {
    item.AddStock(amount, FLOW_GAIN_OPS, 1.0f);
    AppendGain(mLines[kind], item.mName, amount);
  }
  void Research(int kind, float amount) override {
    mPlayer.mStoredResearch += amount;
    AppendGain(mLines[kind], "Research", amount);
  }

 private:
  CPlayer& mPlayer;
  std::string mLines[6];
};

class OpsPreview : public OpsVisitor {
 public:
  // Forecasts are cleared on construction because Produce adds to them; without this a second
  // preview would pile onto the first.
  OpsPreview() {
    for (const char* name : kResourceNames)
      if (TechItem* item = TechAt(SearchTechIndex(name))) item->mForecastAmount = 0.0f;
  }
  void Produce(int kind, float amount, TechItem& item) override {
    item.mForecastAmount += amount;
    item.mForecastKind = kind;
  }
};

// Module kinds are numbered two below site kinds, so site kind 2 looks for module kind 0. A bonus
// of 25 returns 0.25. With no matching insight the result is 0, and since WalkOps multiplies by
// it, that kind yields nothing.
float KindInsightBonus(int kind) {
  for (const Insight& insight : GetInsights())
    if (insight.mModuleKind == kind - 2) return insight.Bonus() * 0.01f;
  return 0.0f;
}

// Output grows with sites, staff rate and days, and is divided by the group's capacity. Three
// sites, a rate of 10, a capacity of 20 and 22.5 days give f = 3 x 2 x 10 x 22.5 / 20 = 67.5; with
// a bonus of 0.2 the research kind then yields 13.5.
void WalkOps(CPlayer& player, OpsVisitor& visitor, float days) {
  for (int kind = 0; kind < 6; ++kind) {
    const OpsKind& ops = kOpsKinds[kind];
    const int b = player.mClaimedSites[kind];
    if (ops.group < 0 || b <= 0) continue;
    const float r = KindInsightBonus(kind);
    const StaffGroup& group = *player.mStaff[ops.group];
    const int capacity = group.Capacity();
    if (capacity <= 0) continue;  // no staff the kind could use
    const float f = static_cast<float>(b) * 2.0f * group.mRate * days / static_cast<float>(capacity);
    if (kind == 5) {
      visitor.Research(5, f * r);
      continue;
    }
    for (const char* name : ops.products) {
      if (!name) break;
      TechItem* item = TechAt(SearchTechIndex(name));
      // A product that is still locked is passed over, and the ones after it in the row are still
      // made.
      if (!item || gEncountersFinished < Availability(name)) continue;
      visitor.Produce(kind, (static_cast<float>(item->mTotalOps) / 40.0f * 2.0f) * r * f / ops.divisor, *item);
    }
  }
}

}  // namespace

// ---- the step

void CPlayer::Tick(float days, int speedLevel, float frameDelta) {
  // The staff groups come first, since the production, module and medical steps below read their
  // rates.
  for (auto& group : mStaff) group->Update();
  if (RResearch* research = RResearch::Get()) research->Tick(days);
  // Ten short steps instead of one: a project that finishes in an early tenth leaves the queue,
  // and the entries behind it move up for the remaining tenths.
  if (ProductionQueue* queue = ProductionQueue::Get())
    for (int step = 0; step < 10; ++step) queue->Tick(days / 10.0f);
  TickModules(days);
  // The crew's shared supply and demand must be set before the crew ticks below. The augmentation
  // work uses the same supply figure.
  CUnit::sMedicalSupply = mStaff[0]->mRate * days;
  CUnit::sMedicalDemand = 0.0f;
  // Runs only at speed level 3 and above, and advances by frame time, not by campaign days.
  if (speedLevel >= 3)
    for (int i = 0; i < CrewCount(); ++i)
      if (mCryo.Key(i) >= 0) mCryo.Advance(i, frameDelta);
  mAugs.mRate = CUnit::sMedicalSupply;
  mAugs.Distribute();
  // The whole crew finishes pass 0 before anyone starts pass 1.
  for (int pass = 0; pass < 2; ++pass)
    for (CUnit* unit : mCrew) unit->Tick(days, pass);
}

void CPlayer::TickModules(float days) {
  const float work = mStaff[1]->mRate * days;
  mMods.mRate = work;
  mMods.Distribute();
  // Flag 17 is worked out anew on every step. Flags 15 and 16 are only ever set here, so they stay
  // on after the module that raised them stops working.
  ClearFlag(17);
  const int scrapIndex = SearchTechIndex("Scrap");
  TechItem* scrap = TechAt(scrapIndex);
  const bool haveScrap = scrap && scrap->mStock >= 1.0f;
  // Must be zeroed before mRepairs.Distribute, because the scrap bill after it reads this total.
  mRepairSpending = 0.0f;
  for (int i = 0; i < kWearingModules; ++i) {
    RModule& module = mModules[i];
    if (!module.IsWorking()) continue;
    const float l = module.EffectiveLevel();
    // Wear grows with the square of the condition and shrinks with the level. At level 2 a full
    // condition of 1 loses 0.1 / 20 = 0.005 a day, and a condition of 0.5 only a quarter of that.
    // The floor at 0 covers long steps.
    module.mCondition = std::max(module.mCondition - days * 0.1f * module.mCondition * module.mCondition / (l * 10.0f), 0.0f);
    const TechItem& item = *module.Tech();
    if (item.HasFlag(TF_RES)) SetFlag(15);
    if (item.mName == "Hydroponics" || item.mName == "Biodome") SetFlag(16);
    if (item.mName == "Far Scan") Insight::Acquire(0);
  }
  if (IsResearched("Turbo Jet")) SetFlag(17);
  // Without a whole unit of scrap in stock, repairs go on at a tenth of the engineers' work.
  mRepairs.mRate = haveScrap ? work : work * 0.1f;
  mRepairs.Distribute();
  if (days > 0.0f && scrap) {
    // The bill is capped by the stock: spending of 10 asks for about 28.3 scrap, but a stock of 20
    // pays 20. A step of zero days costs nothing.
    const float bill = std::min(mRepairSpending * 2.8341994f, scrap->mStock);
    if (bill > 0.0f) scrap->AddAmount(-bill, FLOW_SPEND_REPAIRS);
  }
}

void CPlayer::RecountClaimedSites() {
  // The count must run before its results are read. The six numbers are the ones WalkOps looks up
  // by kind.
  CountClaimedGroundsites();
  const int32_t* counts = GroundsiteCounts();
  std::copy(counts, counts + 6, mClaimedSites);
}

void CPlayer::DailyUpdate(float /*days*/) {
  RecountClaimedSites();
  mMorale.DailyTick();
  mRage.DailyTick();
  mMorale.AgeEvents();
  mRage.AgeEvents();
  // The event deck's daily deal follows in the scheduler's end of the day.
  mDirty = true;
}

// ---- the base statistics

void CPlayer::RecalcBase() {
  // Rebuilds all figures from the present state. The order matters: the awake count and the staff
  // counts and capacities are inputs to the staffing of modules further down.
  BaseStats& s = mStats;
  s.mAwake = s.mHeadingAwake = s.mInCryo = s.mDead = 0;
  float health = 0.0f;
  for (const CUnit* unit : mCrew) {
    if (unit->mState == CS_AWAKE) ++s.mAwake, health += unit->HealthRatio();
    if (unit->mState == CS_CRYO || unit->mState == CS_RESERVE) ++s.mInCryo;
    // The else belongs to the dead test, so a dead member on the way to being revived counts as
    // dead and not as heading awake.
    if (unit->mState == CS_DEAD) ++s.mDead;
    else if (unit->mTargetState == CS_AWAKE) ++s.mHeadingAwake;
  }
  s.mAverageHealth = s.mAwake ? health / static_cast<float>(s.mAwake) : 0.0f;
  s.mMorale = mMorale.MoraleFraction();
  s.mHousing = AdditiveTerm("CrewRule") + 12;
  static RuleHandle foodRule("FoodRule"), foodProduction("Food Production");
  // The fraction is dropped before Food Production applies, so 13.8 enters the second rule as 13.
  const float food = std::trunc(foodRule.Apply(12.0f, BaseQuery()));
  s.mFood = static_cast<int>(foodProduction.Apply(food, BaseQuery()));
  s.mSupported = std::min(s.mHousing, s.mFood);
  // At least 1, even with no housing, food or awake crew.
  s.mSupportedBound = std::max({s.mHousing, s.mFood, s.mAwake, 1});
  s.mStaffMax = 1;
  for (int g = 0; g < 3; ++g) {
    s.mStaffCount[g] = mStaff[g]->Count();
    s.mStaffCapacity[g] = mStaff[g]->Capacity();
    s.mStaffMax = std::max({s.mStaffMax, s.mStaffCount[g], s.mStaffCapacity[g]});
  }

  // People still to be handed out per StaffClass; the fourth entry is the awake crew that fills
  // quarters.
  int budget[4] = {s.mStaffCount[0], s.mStaffCount[1], s.mStaffCount[2], s.mAwake};
  const float housingRatio = s.mHousing > 0 ? std::min(static_cast<float>(s.mAwake) / static_cast<float>(s.mHousing), 1.0f) : 1.0f;
  float levels = 0.0f, condition = 0.0f;
  // First round: each working module gets its need scaled by how well its class is staffed,
  // rounded down. With 6 staff for a capacity of 8 the factor is 0.75, so needs of 3 and 5 receive
  // 2 and 3, leaving 1 person over.
  for (RModule& module : mModules) {
    module.mAllottedStaff = 0;
    if (!module.IsWorking()) continue;
    const TechItem& item = *module.Tech();
    levels += static_cast<float>(module.mLevel);
    condition += static_cast<float>(module.mLevel) * module.mCondition;
    const int k = StaffClass(item);
    if (k < 0) continue;
    float factor = housingRatio;
    if (k < 3) factor = s.mStaffCapacity[k] > 0 ? static_cast<float>(s.mStaffCount[k]) / static_cast<float>(s.mStaffCapacity[k]) : 0.0f;
    const int need = item.GetLevelValue(module.mLevel);
    const int g = std::max(std::min({static_cast<int>(static_cast<float>(need) * factor), budget[k], need}), 0);
    module.mAllottedStaff = g;
    budget[k] -= g;
  }
  s.mModuleCondition = levels > 0.0f ? condition / levels : 0.0f;
  // Second round: people left over by the rounding go out one per module in slot order, again and
  // again. In the example above the last person brings the first module to 3. The gave flag ends
  // the loop when every module of the class is full.
  for (int k = 0; k < 4; ++k) {
    bool gave = true;
    while (budget[k] > 0 && gave) {
      gave = false;
      for (RModule& module : mModules) {
        if (budget[k] <= 0) break;
        if (!module.IsWorking() || StaffClass(*module.Tech()) != k) continue;
        if (module.mAllottedStaff >= module.Tech()->GetLevelValue(module.mLevel)) continue;
        ++module.mAllottedStaff;
        --budget[k];
        gave = true;
      }
    }
  }
  s.mDroneCapacity = AdditiveTerm("Drone Capacity");
  s.mCreatureCapacity = AdditiveTerm("Creature Capacity");
  std::vector<CUnit*> squad;
  s.mSquadOpen = CollectSquad(squad, false);
  s.mSquadHealth = SquadHealth(squad, &s.mSquadHealthy);
  std::fill(std::begin(s.mSquadPerJob), std::end(s.mSquadPerJob), 0);
  for (const CUnit* unit : squad)
    if (unit->mJob >= 0 && unit->mJob < JOB_COUNT) ++s.mSquadPerJob[unit->mJob];
}

// ---- monthly operations

void CPlayer::MonthlyOps(float days) {
  OpsDelivery delivery(*this);
  WalkOps(*this, delivery, days);
}

void CPlayer::PreviewOps() {
  // Runs the walk for 22.5 days and changes only the forecast fields, not stock or research.
  OpsPreview preview;
  WalkOps(*this, preview, 22.5f);
}

// ---- experience

namespace {
float MissionXpBase() {
  // Worked out on first use and then kept for the rest of the run.
  static const float base = static_cast<float>(CUnit::XpForLevel(9));
  return base;
}
}  // namespace

void CPlayer::MissionExperience() {
  // If level 9 takes 30000 experience, a mission passes on 99.9 and StoryExperience 333. Deployed
  // members can gain from both calls here.
  const float x = MissionXpBase() * 0.333f / 100.0f;
  SquadExperience(x);
  CrewExperience(x);
}

void CPlayer::StoryExperience() { CrewExperience(MissionXpBase() * 0.333f / 30.0f); }

void CPlayer::SquadExperience(float amount) {
  static RuleHandle squadXp("Squad Experience"), fromMissions("Experience from Missions");
  RuleQuery query;
  query.mJobFilter = 9;
  // The squad rule is applied once for everyone, then the mission rule for each member, so
  // personal bonuses build on the squad's.
  const float b = squadXp.Apply(amount, query);
  for (CUnit* unit : mCrew) {
    if (!unit->mDeployed) continue;
    RuleQuery own;
    own.mCrew = unit;
    unit->AddXp(fromMissions.Apply(b, own));
  }
}

void CPlayer::CrewExperience(float amount) {
  // Every award of crew experience also raises morale, so each caller triggers this once.
  mMorale.Change(1.0f, 180, nullptr);
  static RuleHandle crewXp("Crew Experience");
  const float c = crewXp.Apply(amount, BaseQuery());
  std::vector<std::pair<float, CUnit*>> groups[JOB_COUNT];
  for (CUnit* unit : mCrew)
    if (unit->DutyCode() > 2 && unit->mJob >= 0 && unit->mJob < JOB_COUNT)
      groups[unit->mJob].emplace_back(CrewSkillForJob(unit->mStats, unit->mJob), unit);
  for (auto& group : groups) {
    // Weakest first, with names settling equal skills so that the ranking does not depend on
    // roster order.
    std::stable_sort(group.begin(), group.end(), [](const auto& a, const auto& b) {
      return a.first != b.first ? a.first < b.first : a.second->mName < b.second->mName;
    });
    const size_t n = group.size();
    for (size_t i = 0; i < n; ++i) {
      // The share rises with rank inside a job from half to the full amount: three members get
      // 0.5, 0.75 and 1.0 of c. A lone member gets all of it, which also avoids dividing by zero.
      const float f = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 1.0f;
      group[i].second->AddXp(c * (f + (1.0f - f) * 0.5f));
    }
  }
}

// ---- warnings and damage

int CPlayer::BaseWarnings(int type, std::string* text) {
  // The icon of the last warning wins: when both housing and food are short the result is 399,
  // while the text holds both lines. Without a text pointer only the icon is worked out, and -1
  // means no warning.
  int icon = -1;
  const auto line = [&](int id, const char* message) {
    icon = id;
    if (text) *text += MakeColourTag(GetUIColour(9)) + MakeSmallIconTag(id) + "  <b1>" + message + "<b0><#>\n\n";
  };
  if (type == 1) {
    if (mStats.mHousing < mStats.mAwake) line(400, "Need More Housing");
    if (mStats.mFood < mStats.mAwake) line(399, "Need More Food");
  } else if (type == 2) {
    float sum = 0.0f;
    int n = 0;
    for (int i = 0; i < kWearingModules; ++i)
      if (mModules[i].IsWorking()) sum += mModules[i].mCondition, ++n;
    // A plain average over working modules, unlike mModuleCondition, which weighs each by its
    // level.
    if (n > 0 && sum / static_cast<float>(n) < 0.5f) line(401, "Ormhold Needs Repairs");
  }
  return icon;
}

void CPlayer::DamageModules(float x) {
  // Each working module rolls its own factor, so one event hurts them unequally.
  for (int i = 0; i < kWearingModules; ++i)
    if (mModules[i].IsWorking()) mModules[i].mCondition *= DamageFactor(x);
  mDirty = true;
}

void CPlayer::WoundCrew(float x) {
  const std::vector<CUnit*> order = WoundOrder(mCrew);
  // Strikes every third member starting with the first: of seven, those at 0, 3 and 6.
  for (size_t i = 0; i < order.size(); i += 3) order[i]->mStats[ST_HEALTH].Current() *= DamageFactor(x);
  mDirty = true;
}

void CPlayer::WoundFirst(int n) {
  const std::vector<CUnit*> order = WoundOrder(mCrew);
  // A count larger than the crew wounds everyone once.
  for (int i = 0; i < n && i < static_cast<int>(order.size()); ++i) order[i]->RandomWound();
  mDirty = true;
}
