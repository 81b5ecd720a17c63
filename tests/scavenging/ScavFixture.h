/*
 * Stands in for the game around the expedition, so that scavenging code can run in a test without
 * a world. ScavTest owns the two fakes and installs them before each test; code under test then
 * reaches them through the ScavLinks and WorldEncounters interfaces. Tests set the public fields
 * to steer the answers and read the recorded calls afterwards. The expedition itself is a
 * process-wide object, so the fixture resets parts of it before a test and abandons it afterwards.
 */
#pragma once
// Fake links for the expedition: a small tech list with the resources, the
// rooms (modules) and the tools, a squad the tests fill, a rule table of
// additive parts, and a record of what the expedition gave the player.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/math/Random.h"
#include "platform/os/CRand.h"
#include "worldmap/WorldLinks.h"
#include "worldmap/scavenging/RScav.h"
#include "worldmap/scavenging/ScavLinks.h"

namespace scavtest {

// A tech's id is its position in the list, and parent holds such an id, with -1 for none. The
// field order matters because the default list fills these by position.
struct FakeTech {
  std::string name;
  int32_t type = 0;
  int32_t icon = 2;
  int32_t parent = -1;
  float researchCost = 0.0f, productionTime = 0.0f;
};

// Index 0 is a module, so a room-name draw of 0 would name it by mistake.
inline std::vector<FakeTech> DefaultTechs() {
  // Parents are written as plain positions: 14 is Factory and 25 is Rifle. Inserting an entry
  // ahead of them shifts those links without any error, so new techs belong at the end. Type 8
  // marks the modules. Entries that stop early keep the defaults, so they have no parent and cost
  // nothing.
  std::vector<FakeTech> t = {
      {"Power", 8, 500},           {"Scrap", 0, 870},         {"Tools", 0, 871},        {"Polymers", 0, 872},
      {"Chems", 0, 873},           {"Machinery", 0, 874},     {"Electronics", 0, 875},  {"BioTech", 0, 876},
      {"Robotics", 0, 877},        {"Synthetics", 0, 878},    {"Cybernetics", 0, 879},  {"Armory", 8, 501},
      {"Quarters", 8, 502},        {"War Room", 8, 503},      {"Factory", 8, 504},      {"Engineering Bay", 8, 505},
      {"Laboratory", 8, 506},      {"Academy", 8, 507},       {"Far Scan", 8, 508},     {"Chem Lab", 8, 509},
      {"Engineering", 2, 40},      {"Explosives", 13, 41},    {"Drills", 13, 42},       {"Hacking Devices", 13, 43},
      {"Sonar room detection", 13, 44}, {"Rifle", 1, 45, 14, 300.0f, 2.0f}, {"Field Notes", 2, 46, 25, 90.0f, 0.0f},
      {"Visor", 3, 47, -1, 60.0f, 1.0f}, {"Drone Kit", 5, 48, -1, 60.0f, 1.0f},
      {"Hydroponics", 8, 510},     {"Clinic", 8, 511},        {"Bio Lab", 8, 512},      {"Robo Forge", 8, 513},
      {"Cryogenics", 8, 514},      {"Temple", 8, 515},        {"Cyber Lab", 8, 516}};
  return t;
}

struct Gain {
  int32_t tech;
  float amount;
};

// Getters answer from the public fields; the calls that give something to the player only record
// it. Nothing is checked here, so judging the record is left to the test.
class FakeScavLinks : public ScavLinks {
 public:
  std::vector<FakeTech> mTechs = DefaultTechs();
  std::vector<ScavCrewMember> mSquad;
  std::vector<int32_t> mHold;
  std::map<std::string, float> mRuleAdd;      // additive parts
  std::map<std::string, float> mRuleFactor;   // multipliers on Apply
  // One entry for each call, in call order, so two grants of the same tech stay separate. Research
  // and insight are kept as running sums instead.
  std::vector<Gain> mGains;
  std::vector<std::pair<int32_t, float>> mMinimums;
  float mResearch = 0.0f, mInsight = 0.0f;
  int32_t mArena = -1, mEndBattles = 0, mPageShows = 0, mBlueprint = -1;
  std::vector<int32_t> mTriggers, mAcquired;
  ScavSquadFigures mStored;

  int32_t TechCount() const override { return static_cast<int32_t>(mTechs.size()); }
  // A linear search in which the first of two equal names wins; -1 means not found.
  int32_t FindTech(const std::string& name) const override {
    for (size_t i = 0; i < mTechs.size(); ++i)
      if (mTechs[i].name == name) return static_cast<int32_t>(i);
    return -1;
  }
  // The range check the tech getters share: a bad id gives null, and each getter turns that into
  // its own fallback. The pointer goes stale if mTechs grows.
  const FakeTech* At(int32_t t) const { return t >= 0 && t < TechCount() ? &mTechs[t] : nullptr; }
  std::string TechName(int32_t t) const override { return At(t) ? At(t)->name : std::string(); }
  int32_t TechType(int32_t t) const override { return At(t) ? At(t)->type : -1; }
  // The fallback 879 is also the icon of Cybernetics in the default list, so that number alone
  // does not prove the id was valid.
  int32_t TechIcon(int32_t t) const override { return At(t) ? At(t)->icon : 879; }
  int32_t TechFirstParent(int32_t t) const override { return At(t) ? At(t)->parent : -1; }
  float ScaledCost(int32_t t, int32_t n) const override {
    if (!At(t)) return 0.0f;
    // Only two cost kinds are backed by data: 0 is the research cost and 3 the production time.
    // Others read as 0, and no scaling is applied.
    return n == 0 ? At(t)->researchCost : n == 3 ? At(t)->productionTime : 0.0f;
  }
  void AddFoundStock(int32_t tech, float amount) override { mGains.push_back({tech, amount}); }
  void RaiseMinimum(int32_t tech, float v) override { mMinimums.emplace_back(tech, v); }
  int32_t PickBlueprintTech() override { return mBlueprint; }
  void AddResearchPoints(float p) override { mResearch += p; }
  void AddInsightPoints(float p) override { mInsight += p; }
  // The additive part goes in before the factor: base 10 with 5 added and a factor of 2 gives 30,
  // not 25. A rule without entries returns the base unchanged, and the two trailing ids are
  // ignored.
  float ApplyRule(const char* rule, float base, int32_t, int32_t) override {
    const auto add = mRuleAdd.find(rule);
    const auto factor = mRuleFactor.find(rule);
    const float plus = add != mRuleAdd.end() ? add->second : 0.0f;
    return (base + plus) * (factor != mRuleFactor.end() ? factor->second : 1.0f);
  }
  // Reads the additive part only; a factor set for the same rule has no effect here.
  float RuleAdd(const char* rule) override {
    const auto it = mRuleAdd.find(rule);
    return it != mRuleAdd.end() ? it->second : 0.0f;
  }
  void AcquireInsight(int32_t i) override { mAcquired.push_back(i); }
  // Replaces whatever the caller's vector held, as HoldItems does.
  void SquadMembers(std::vector<ScavCrewMember>& out) const override { out = mSquad; }
  void HoldItems(std::vector<int32_t>& out) const override { out = mHold; }
  void StoreSquadFigures(const ScavSquadFigures& f) override { mStored = f; }
  int32_t ArenaEncounter() const override { return mArena; }
  void SetArenaEncounter(int32_t e) override { mArena = e; }
  void EndBattle() override { ++mEndBattles; }
  void ShowScavengePage() override { ++mPageShows; }
  void RaiseTutorialTrigger(int32_t t) override { mTriggers.push_back(t); }
};

// Encounters of one bunker type and faction each.
class FakeEncounters : public WorldEncounters {
 public:
  struct Row {
    int32_t bunker = 1;
    int32_t faction = -1;
  };
  // The position is the encounter index, and the size sets the last index that loot value and
  // insight are scaled by. Tests resize it to move that end.
  std::vector<Row> mRows;
  // Null for an index outside the table, which BunkerType and Faction turn into -1.
  const Row* At(int32_t e) const { return e >= 0 && e < Count() ? &mRows[e] : nullptr; }
  int32_t Count() const override { return static_cast<int32_t>(mRows.size()); }
  // From here on most answers are fixed and ignore the index; only bunker type and faction vary by
  // row.
  int32_t Site(int32_t) const override { return -1; }
  bool IsActive(int32_t) const override { return true; }
  bool IsFinished(int32_t) const override { return false; }
  bool IsFailed(int32_t) const override { return false; }
  int32_t Flags(int32_t) const override { return 0; }
  int32_t BunkerType(int32_t e) const override { return At(e) ? At(e)->bunker : -1; }
  bool HasStoryEntry(int32_t) const override { return false; }
  bool IsStoryRaid(int32_t) const override { return false; }
  float Threat(int32_t) const override { return 0.0f; }
  float DiscoveryThreshold(int32_t) const override { return 1.0f; }
  float DiscoveryProgress(int32_t) const override { return 0.0f; }
  void SetDiscoveryProgress(int32_t, float) override {}
  int32_t FactionIcon(int32_t) const override { return 0; }
  void ResetRunState(int32_t) override {}
  int32_t Faction(int32_t e) const override { return At(e) ? At(e)->faction : -1; }
  std::string FactionName(int32_t) const override { return "Volgar"; }
  std::string ThreatText(int32_t) const override { return "Low"; }
};

// A test class derives from this one. GoogleTest builds a new object for each test, so the fakes
// start from their defaults every time, while statics and singletons do not.
class ScavTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // 201 rows make 200 the last index, so index 100 is exactly half-way.
    mEncounters.mRows.assign(201, FakeEncounters::Row{});
    WorldEncounters::Install(&mEncounters);
    ScavLinks::Install(&mLinks);
    // A static and the expedition's own state survive from test to test, so they are put back by
    // hand.
    RScav::sRankSelector = 0;
    Scav().mActive = false;
    Scav().mView = ScavViewRecord{};
    Scav().mInput = ScavInteraction{};
  }
  // The expedition is the process's one: a test's bunker ends with the test.
  void TearDown() override {
    // Abandon runs while both fakes are still installed, so anything it asks of the world still
    // has an answer.
    Scav().Abandon();
    Scav().mActive = false;
    // The fakes are members of this object and die with it; leaving them installed would leave
    // dangling pointers behind.
    ScavLinks::Install(nullptr);
    WorldEncounters::Install(nullptr);
  }
  static RScav& Scav() { return RScav::Get(); }

  // A hand-made bunker: the entry shaft (known), then the given nodes; each
  // link joins two list positions both ways. Time left 100, empty squad.
  ScavNode* AddNode(int32_t kind, int32_t state = SN_HIDDEN) {
    auto node = std::make_unique<ScavNode>();
    node->kind = kind;
    node->state = state;
    // Nodes sit in a row by their position in the list: the first at x 0, the second at 64, and so
    // on. With 32 to each side, neighbouring bounds touch but do not overlap.
    node->centre = {static_cast<float>(Scav().mNodes.size()) * 64.0f, 100.0f};
    node->bounds = {node->centre.x - 32.0f, node->centre.y - 32.0f, node->centre.x + 32.0f, node->centre.y + 32.0f};
    // The list owns the node. The returned pointer survives later additions, since only the owning
    // pointers move, but not a new StartHandMade.
    Scav().mNodes.push_back(std::move(node));
    return Scav().mNodes.back().get();
  }
  void Link(int32_t a, int32_t b) {
    // Neither position is checked, so both nodes must have been added already. Linking the same
    // pair twice lists each neighbour twice.
    Scav().mNodes[a]->neighbours.push_back(Scav().mNodes[b].get());
    Scav().mNodes[b]->neighbours.push_back(Scav().mNodes[a].get());
  }
  void StartHandMade() {
    RScav& s = Scav();
    // Call this before AddNode and Link, because it destroys all earlier nodes and the shaft has
    // to take position 0.
    s.mNodes.clear();
    s.mCollected.clear();
    s.mLog.clear();
    s.mFlyOuts.clear();
    s.mSquad = ScavSquadFigures{};
    std::fill(std::begin(s.mCharges), std::end(s.mCharges), 0);
    // Total and shown time start equal to the time left, so the run begins with its clock full.
    s.mTimeLeft = s.mTimeTotal = s.mTimeShown = 100.0f;
    s.mExitTimer = 0.0f;
    s.mExitRequested = s.mAuto = false;
    s.mRunning = true;
    AddNode(SN_ROOM, SN_KNOWN);
    // The shaft hangs from the expedition's sentinel instead of null. Nodes added later get no
    // parent here.
    s.mNodes[0]->parent = &s.mSentinel;
  }

  FakeScavLinks mLinks;
  FakeEncounters mEncounters;
};

}  // namespace scavtest
