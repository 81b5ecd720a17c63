/*
 * Plays small hand-made expeditions against faked links and checks what actions do to the nodes,
 * the clock, the log and the loot. Set-up gives a shaft as node 0, 100 minutes and an empty squad;
 * a test then adds nodes, joins them by index and sets the squad or the charges. MethodInfo works
 * out minutes, chance and risk, UseMethod carries the action out, and Update moves what depends on
 * time, such as the exit, the fly-outs and auto play. Squad figures and tool charges are computed
 * on request, so a test that changes the squad or the hold asks for them again.
 */
#include <cmath>
#include <limits>

#include "gui/text/MarkupStyles.h"
#include "gui/text/Tag.h"
#include "scavenging/ScavFixture.h"

namespace scavtest {
namespace {

class ExpeditionTest : public ScavTest {
 protected:
  void SetUp() override {
    ScavTest::SetUp();
    StartHandMade();
  }
  ScavNode* Obstacle(int32_t kind, int32_t state = SN_KNOWN) {
    // The returned pointer stays good while more nodes are added, because mNodes holds pointers
    // and growing it does not move the nodes.
    ScavNode* n = AddNode(SN_OBSTACLE, state);
    n->obstacleKind = kind;
    return n;
  }
  std::vector<std::string> LogTexts() const {
    std::vector<std::string> out;
    for (const ScavMessage& m : Scav().mLog) out.push_back(m.text);
    return out;
  }
};

TEST_F(ExpeditionTest, SquadSkillsAndSpeed) {
  Scav().ComputeSquadSkills();
  EXPECT_FLOAT_EQ(Scav().mSquad.speed, 0.1f);
  EXPECT_EQ(Scav().mSquad.skillPoints, 0);

  mLinks.mSquad = {{1, 100.0f, 0.0f, 0.0f}, {0, 60.0f, 0.0f, 0.0f}, {1, 80.0f, 0.0f, 0.0f},
                   {2, 0.0f, 50.0f, 0.0f}, {3, 0.0f, 0.0f, 200.0f}};
  Scav().ComputeSquadSkills();
  const ScavSquadFigures& s = Scav().mSquad;
  // Entries 100, 80, 30 (and two of 0): 100 + 40 + 7.5.
  EXPECT_FLOAT_EQ(s.skill, 0.7375f);
  EXPECT_FLOAT_EQ(s.skillScavengers, 0.7f);
  EXPECT_FLOAT_EQ(s.skillRest, 0.0375f);
  EXPECT_EQ(s.skillPoints, 210);
  // The speed climbs from 0.1 towards 2.0 and flattens out as the points grow. For 210 points the
  // bracket is about 0.159, which gives a speed of about 0.40.
  EXPECT_NEAR(s.speed, (1.0f - std::exp(-0.00082237838f * 210.0f)) * 1.9f + 0.1f, 1e-6f);
  EXPECT_NEAR(s.speedScavengers, (1.0f - std::exp(-0.00082237838f * 180.0f)) * 1.9f + 0.1f, 1e-6f);
  EXPECT_FLOAT_EQ(s.salvageBonus, 0.05f);
  EXPECT_FLOAT_EQ(s.researchFindBonus, 0.2f);
  EXPECT_EQ(mLinks.mStored.skillPoints, 210);
  // ComputeSquadSkills leaves the find bonus in the shared LootKinds instance, so it is cleared
  // here for the tests that follow.
  LootKinds::Get().mResearchFindBonus = 0.0f;
}

TEST_F(ExpeditionTest, ToolsComeFromTheHold) {
  const int32_t explosives = mLinks.FindTech("Explosives"), drills = mLinks.FindTech("Drills");
  const int32_t hack = mLinks.FindTech("Hacking Devices"), sonar = mLinks.FindTech("Sonar room detection");
  mLinks.mHold = {explosives, drills, drills, hack, -1, sonar, mLinks.FindTech("Scrap"), explosives};
  mLinks.mRuleAdd["Explosive Charges per slot"] = 2.5f;
  Scav().CountTools();
  // A slot gives 3 charges plus the rule's 2.5, and the fraction is dropped per slot: 5 x 2 slots
  // = 10, where dropping it at the end would give 11. The -1 entry and the Scrap add no charges.
  EXPECT_EQ(Scav().Charges(SM_EXPLOSIVES), 2 * 5);
  EXPECT_EQ(Scav().Charges(SM_DRILLS), 10);
  EXPECT_EQ(Scav().Charges(SM_HACK), 1);
  EXPECT_EQ(Scav().Charges(SM_SONAR), 1);
  mLinks.mHold = {drills};
  Scav().CountTools();
  EXPECT_EQ(Scav().Charges(SM_EXPLOSIVES), 0) << "no hold of explosives, whatever the rule adds";
}

TEST_F(ExpeditionTest, MethodInfoTable) {
  mLinks.mRuleAdd["Hacking Chance"] = 10.0f;
  struct Row {
    int32_t method, obstacle;  // -1: the shaft
    int32_t minutes, chance, risk;
  };
  // Empty squad: speed 0.1, so minutes just under ten times.
  for (const Row& r : {Row{SM_EXPLORE, -1, 49, 100, 0}, Row{SM_SEARCH, -1, 49, 75, 0}, Row{SM_HACK, -1, 19, 50, 5},
                       Row{SM_DRILLS, 2, 149, 56, 2}, Row{SM_LOCKPICK, 2, 39, 30, 37},
                       Row{SM_HACK, 4, 39, 35, 30}, Row{SM_HACK, 3, 19, 60, 0},
                       Row{SM_EXPLOSIVES, 0, 9, 30, 30}}) {
    ScavNode* node = r.obstacle < 0 ? Scav().mNodes[0].get() : Obstacle(r.obstacle);
    ScavOption o;
    ASSERT_TRUE(Scav().MethodInfo(r.method, o, node));
    // The quotient is cut to whole minutes: 5 minutes of exploring at speed 0.1 come out just
    // under 50 and give 49.
    EXPECT_EQ(o.minutes, r.minutes) << r.method << "/" << r.obstacle;
    EXPECT_EQ(o.chance, r.chance) << r.method << "/" << r.obstacle;
    EXPECT_EQ(o.risk, r.risk) << r.method << "/" << r.obstacle;
  }
  ScavOption none;
  EXPECT_FALSE(Scav().MethodInfo(-1, none, nullptr));
  EXPECT_STREQ(RScav::MethodName(-1), "INVALID");
  EXPECT_STREQ(RScav::MethodName(3), "Drills");
}

TEST_F(ExpeditionTest, ExploringTheShaftRevealsItsNeighboursOneAfterAnother) {
  // shaft - corridor - corridor - room, and a hidden room behind a lock.
  AddNode(SN_CORRIDOR);
  AddNode(SN_CORRIDOR);
  ScavNode* room = AddNode(SN_ROOM);
  ScavNode* lock = Obstacle(1, SN_HIDDEN);
  ScavNode* behind = AddNode(SN_ROOM);
  // Links go by index in the order of adding: 1 and 2 are the corridors, 3 the room, 4 the lock
  // and 5 the room behind it.
  Link(0, 1), Link(1, 2), Link(2, 3), Link(2, 4), Link(4, 5);
  ScavNode* shaft = Scav().mNodes[0].get();
  mLinks.mSquad = {{1, 400.0f}};
  Scav().ComputeSquadSkills();

  ScavOption explore;
  Scav().MethodInfo(SM_EXPLORE, explore, shaft);
  Scav().UseMethod(SM_EXPLORE, shaft);
  EXPECT_EQ(shaft->state, SN_EXPLORED);
  EXPECT_FLOAT_EQ(Scav().mTimeLeft, 100.0f - static_cast<float>(explore.minutes));
  EXPECT_EQ(Scav().mNodes[1]->state, SN_KNOWN);
  EXPECT_EQ(Scav().mNodes[2]->state, SN_KNOWN);
  EXPECT_EQ(room->state, SN_KNOWN);
  EXPECT_EQ(lock->state, SN_KNOWN);
  EXPECT_EQ(behind->state, SN_HIDDEN) << "a closed lock stops the flood";
  // A node's flash is that of the node before it plus 0.025 divided by the same value: 0.1, 0.35,
  // about 0.421, about 0.481. The value grows with the distance from the shaft, in ever smaller
  // steps.
  EXPECT_FLOAT_EQ(shaft->flash, 0.1f);
  EXPECT_FLOAT_EQ(Scav().mNodes[1]->flash, 0.1f + 0.025f / 0.1f);
  const float second = 0.35f + 0.025f / 0.35f;
  EXPECT_FLOAT_EQ(Scav().mNodes[2]->flash, second);
  EXPECT_FLOAT_EQ(room->flash, second + 0.025f / second);
  ASSERT_EQ(Scav().mLog.size(), 1u);
  EXPECT_EQ(Scav().mLog.front().text, MakeMiniIconTag(811) + " Discovered " + ScavRoomName(shaft->content));
  EXPECT_EQ(mLinks.mTriggers, std::vector<int32_t>{12});
}

// The reveal passes corridors and opened obstacles; a closed obstacle and
// a room stay known, and nothing beyond them is explored.
TEST_F(ExpeditionTest, RevealingPassesCorridorsAndOpenedObstaclesOnly) {
  ScavNode* closed = Obstacle(1);
  ScavNode* behindClosed = AddNode(SN_CORRIDOR, SN_KNOWN);
  ScavNode* opened = Obstacle(1);
  opened->opened = true;
  ScavNode* behindOpened = AddNode(SN_CORRIDOR, SN_KNOWN);
  ScavNode* room = AddNode(SN_ROOM, SN_KNOWN);
  ScavNode* behindRoom = AddNode(SN_CORRIDOR, SN_KNOWN);
  // Three arms leave the shaft: a closed obstacle, an opened one and a room, with a corridor
  // behind each. Every node starts as known, so a change to explored can come only from the walk.
  Link(0, 1), Link(1, 2), Link(0, 3), Link(3, 4), Link(0, 5), Link(5, 6);
  ScavNode* shaft = Scav().mNodes[0].get();
  Scav().RevealAround(*shaft);
  EXPECT_EQ(shaft->state, SN_EXPLORED);
  EXPECT_EQ(closed->state, SN_KNOWN);
  EXPECT_EQ(behindClosed->state, SN_KNOWN);
  EXPECT_EQ(opened->state, SN_EXPLORED);
  EXPECT_EQ(behindOpened->state, SN_EXPLORED);
  EXPECT_EQ(room->state, SN_KNOWN);
  EXPECT_EQ(behindRoom->state, SN_KNOWN);
}

// An action on a hidden node changes nothing there but still takes its
// minutes (exploring a room with the empty squad: 49).
TEST_F(ExpeditionTest, AnActionOnAHiddenNodeStillTakesItsMinutes) {
  ScavNode* hidden = AddNode(SN_ROOM, SN_HIDDEN);
  Scav().UseMethod(SM_EXPLORE, hidden);
  EXPECT_FLOAT_EQ(Scav().mTimeLeft, 100.0f - 49.0f);
  EXPECT_EQ(hidden->state, SN_HIDDEN);
  EXPECT_TRUE(Scav().mLog.empty());
  // The clock goes from 51 to 2 and then to -47. The two storm lines are in the log once after
  // that, and the hidden node adds no line of its own.
  Scav().UseMethod(SM_EXPLORE, hidden);
  Scav().UseMethod(SM_EXPLORE, hidden);
  EXPECT_FLOAT_EQ(Scav().mTimeLeft, 100.0f - 3 * 49.0f);
  EXPECT_EQ(LogTexts(), (std::vector<std::string>{UIColourTag(9) + MakeMiniIconTag(994) + " Out of Time.",
                                                  UIColourTag(9) + MakeMiniIconTag(45) + " Storm Critical - Extract Now!"}));
  // No method, or a node past the list, is no action at all.
  Scav().UseAction({-1, 0});
  Scav().UseAction({SM_EXPLORE, 99});
  EXPECT_FLOAT_EQ(Scav().mTimeLeft, 100.0f - 3 * 49.0f);
}

TEST_F(ExpeditionTest, SeededAttempts) {
  struct Row {
    int32_t kind, chance, risk;
    const char* result;
    int32_t kindAfter;
    bool jammed, opened;
  };
  // With chance 100 every roll succeeds; with chance 0 and risk 100 every
  // roll is risky and the fourth-draw picks the failure.
  for (const Row& r : {Row{1, 100, 0, "Succeeded!", 1, false, true},
                       Row{0, 0, 100, "Failed. A nearby room has collapsed!", 0, false, false},
                       Row{3, 0, 0, "Failed.", 3, false, false}}) {
    StartHandMade();
    ScavNode* lock = Obstacle(r.kind);
    ScavOption o;
    // MethodInfo fills in the option for drilling; chance and risk are then overwritten to force
    // the outcome whatever the roll.
    Scav().MethodInfo(SM_DRILLS, o, lock);
    o.chance = r.chance, o.risk = r.risk;
    const bool ok = Scav().AttemptObstacle(*lock, o);
    EXPECT_EQ(ok, r.chance == 100);
    EXPECT_EQ(lock->obstacleKind, r.kindAfter);
    EXPECT_EQ(lock->jammed, r.jammed);
    ASSERT_EQ(Scav().mLog.size(), 2u);
    EXPECT_EQ(Scav().mLog.back().text,
              UIColourTag(ok ? 10 : 9) + MakeMiniIconTag(ObstacleSprite(r.kind)) + "<#> Drills " +
                                           r.result);
    EXPECT_FLOAT_EQ(Scav().mLog.back().timer, 0.5f);
    EXPECT_EQ(Scav().mLog.front().text,
              MakeMiniIconTag(ObstacleSprite(r.kind)) + " Attempting to drill through " + ObstacleName(r.kind) + ".");
  }
  // A risky failure on a gate: the draw after the roll picks explosion,
  // trap, lockdown, lockdown.
  const char* const kResults[4] = {"Triggered an Explosion!", "Triggered a Trap!", "Failed. System in Lockdown!",
                                   "Failed. System in Lockdown!"};
  for (unsigned seed = 1; seed < 40; ++seed) {
    // Rehearses the draws: the first is the roll, the second modulo 4 picks the result. The same
    // seed is set again below, right before the attempt, so draws made while the bunker is set up
    // cannot shift the sequence.
    os::CSRand(seed);
    (void)os::CRand();
    const int32_t pick = os::CRand() % 4;
    StartHandMade();
    ScavNode* gate = Obstacle(4);
    ScavOption o;
    Scav().MethodInfo(SM_HACK, o, gate);
    o.chance = 0, o.risk = 100;
    os::CSRand(seed);
    Scav().AttemptObstacle(*gate, o);
    const std::string& line = Scav().mLog.back().text;
    EXPECT_NE(line.find(kResults[pick]), std::string::npos) << line;
    // Picks 0 and 1 leave a Cave-In (kind 0) where the gate was; picks 2 and 3 keep the gate but
    // jam it.
    EXPECT_EQ(gate->obstacleKind, pick < 2 ? 0 : 4);
    EXPECT_EQ(gate->jammed, pick >= 2);
    if (pick >= 2) {
      Scav().mInput.hovered = Scav().NodeIndex(gate);
      std::string text, title;
      Scav().RoomPrompt(text, title);
      EXPECT_EQ(text, UIColourTag(3) + "<i1>Device in Lockdown<i0><#>");
      EXPECT_EQ(Scav().DefaultMethod(gate), -1) << "only Explosives and Drills remain";
    }
  }
}

TEST_F(ExpeditionTest, HackingKeepsTheDeviceLockpickingAcquiresItsInsight) {
  ScavNode* gate = Obstacle(3);
  Scav().mCharges[SM_HACK] = 1;
  Scav().mCharges[SM_DRILLS] = 2;
  Scav().UseMethod(SM_HACK, gate);
  // A hacking device is kept after use, unlike a drill charge, which goes from 2 to 1. UsesTool
  // below draws the same line.
  EXPECT_EQ(Scav().Charges(SM_HACK), 1);
  Scav().UseMethod(SM_DRILLS, gate);
  EXPECT_EQ(Scav().Charges(SM_DRILLS), 1);
  ScavNode* lock = Obstacle(1);
  Scav().UseMethod(SM_LOCKPICK, lock);
  EXPECT_EQ(mLinks.mAcquired, std::vector<int32_t>{3});
  EXPECT_TRUE(RScav::UsesTool(SM_DRILLS));
  EXPECT_FALSE(RScav::UsesTool(SM_HACK));
}

TEST_F(ExpeditionTest, BestActionExploresAndSearchesBeforeOpening) {
  ScavNode* lock = Obstacle(1);
  ScavNode* gate = Obstacle(3);
  Scav().mNodes[0]->state = SN_EXPLORED;
  Scav().mCharges[SM_DRILLS] = 1;
  // Nothing to explore: Hack (5) on the gate beats Lockpick (4) and Drills (3).
  Scav().mCharges[SM_HACK] = 1;
  // The higher method number wins across the nodes, though the lock stands before the gate in the
  // list. Without a hacking charge the choice falls to Lockpick and not to the charged Drills.
  EXPECT_EQ(Scav().BestAction(), (std::pair<int32_t, int32_t>{SM_HACK, Scav().NodeIndex(gate)}));
  Scav().mCharges[SM_HACK] = 0;
  EXPECT_EQ(Scav().BestAction(), (std::pair<int32_t, int32_t>{SM_LOCKPICK, Scav().NodeIndex(lock)}));
  ScavNode* room = AddNode(SN_ROOM, SN_EXPLORED);
  room->loot.push_back(std::make_unique<RLootScan>(1));
  EXPECT_EQ(Scav().BestAction(), (std::pair<int32_t, int32_t>{SM_SEARCH, Scav().NodeIndex(room)}));
  ScavNode* fresh = AddNode(SN_ROOM, SN_KNOWN);
  (void)fresh;
  EXPECT_EQ(Scav().BestAction(), (std::pair<int32_t, int32_t>{SM_SEARCH, Scav().NodeIndex(room)}))
      << "the first node with a room action wins";
  // Without time the method is -1, which UseAction takes as no action.
  Scav().mTimeLeft = 0.0f;
  EXPECT_EQ(Scav().BestAction(), (std::pair<int32_t, int32_t>{-1, 0}));
}

TEST_F(ExpeditionTest, LogLinesSurviveTwoAgeings) {
  // A line outlasts two ageings and goes at the third. The second line is added one ageing later,
  // so it goes on the fourth call.
  Scav().AddMessage("first", 0.0f);
  Scav().AgeMessages();
  Scav().AddMessage("second", 0.0f);
  Scav().AgeMessages();
  EXPECT_EQ(LogTexts(), (std::vector<std::string>{"first", "second"}));
  Scav().AgeMessages();
  EXPECT_EQ(LogTexts(), (std::vector<std::string>{"second"}));
  Scav().AgeMessages();
  EXPECT_TRUE(Scav().mLog.empty());
}

TEST_F(ExpeditionTest, TheStormTimerAndTheMinutesRule) {
  Scav().mTimeLeft = 1.0f;
  mLinks.mSquad = {{1, 10000.0f}};
  Scav().ComputeSquadSkills();
  ScavOption o;
  Scav().MethodInfo(SM_EXPLORE, o, Scav().mNodes[0].get());
  // The speed for 10000 points is about 1.9995, and 5 / 1.9995 is about 2.5, cut to 2.
  EXPECT_EQ(o.minutes, 2) << "5 minutes at a speed near 2";
  // The speed is set by hand after the figures were computed, which makes exploring take exactly 5
  // minutes: 1 - 5 = -4.
  Scav().mSquad.speed = 1.0f;
  Scav().UseMethod(SM_EXPLORE, Scav().mNodes[0].get());
  EXPECT_FLOAT_EQ(Scav().mTimeLeft, -4.0f);
  const auto lines = LogTexts();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], UIColourTag(9) + MakeMiniIconTag(994) + " Out of Time.");
  EXPECT_EQ(lines.back(), UIColourTag(9) + MakeMiniIconTag(45) + " Storm Critical - Extract Now!");
  Scav().mTimeShown = 10.0f;
  // UseMethod lets the clock fall below 0; Update lifts it back to 0. The shown time follows
  // gradually, here from 10 to 7.5 in a quarter of a second, instead of jumping.
  Scav().Update(0.25f);
  EXPECT_FLOAT_EQ(Scav().mTimeLeft, 0.0f);
  EXPECT_FLOAT_EQ(Scav().mTimeShown, 7.5f);
  ScavOption search;
  Scav().MethodInfo(SM_SEARCH, search, nullptr);
  EXPECT_FALSE(Scav().IsUsable(search)) << "nothing is usable once the time is up";
}

TEST_F(ExpeditionTest, SearchingCollectsScaledLootAndLaunchesIcons) {
  ScavNode* room = AddNode(SN_ROOM, SN_EXPLORED);
  Link(0, 2 - 1);
  room->loot.push_back(std::make_unique<RLootScan>(0));
  room->loot.push_back(std::make_unique<RLootStock>(mLinks.FindTech("Scrap"), 10));
  mLinks.mRuleFactor["Scrap from Scavenging"] = 1.5f;
  mEncounters.mRows[0].bunker = 3;  // a Temple: the research-site rule
  mLinks.mRuleFactor["Salvage from Research Sites"] = 2.0f;
  mLinks.mArena = 0;
  // The two factors multiply: 1.5 x 2.0 = 3.0 for Scrap, so the 10 put in the room are collected
  // as 30. The Rifle gets just the 2.0 of the site, and -1, which is no tech item, stays at 1.
  EXPECT_FLOAT_EQ(Scav().SalvageYield(mLinks.FindTech("Scrap")), 3.0f);
  EXPECT_FLOAT_EQ(Scav().SalvageYield(mLinks.FindTech("Rifle")), 2.0f) << "not a resource: yield and site rules";
  EXPECT_FLOAT_EQ(Scav().SalvageYield(-1), 1.0f);
  Scav().UseMethod(SM_SEARCH, room);
  EXPECT_EQ(room->state, SN_SEARCHED);
  EXPECT_TRUE(room->loot.empty());
  ASSERT_EQ(Scav().mCollected.size(), 2u);
  EXPECT_EQ(Scav().mCollected[0]->Icon(), 940) << "the highest icon first";
  EXPECT_FLOAT_EQ(Scav().mCollected[1]->Amount(), 30.0f);
  // The scan's one icon, then the scrap's ln(60) = 4 icons without repeats.
  EXPECT_EQ(Scav().mFlyOuts.size(), 2u);
  EXPECT_EQ(Scav().mCollectedText,
            UIColourTag(3) + MakeMiniIconTag(940) + "<#>   " + LootLine("Intel", "Mission Data") +
                                       "\n\r\r" + UIColourTag(3) + MakeMiniIconTag(870) + "<#>   " +
                                       LootLine("Scrap", "x30") + "\n\r");
  EXPECT_EQ(mLinks.mTriggers, std::vector<int32_t>{13});
}

TEST_F(ExpeditionTest, DepartureHappensInTheFrameStep) {
  Scav().mCollected.push_back(std::make_unique<RLootStock>(mLinks.FindTech("Tools"), 12));
  Scav().mExitTimer = -1.0f;
  // Runs for 5 seconds to show that the timer holds at 0 and does not run on into the departure.
  for (int i = 0; i < 100; ++i) Scav().Update(0.05f);
  EXPECT_FLOAT_EQ(Scav().mExitTimer, 0.0f) << "arrival stops at 0 until the exit";
  Scav().RequestExit();
  int frames = 0;
  // The cap of 1000 frames keeps the loop finite if the battle does not end. At 0.4 a second the
  // way from 0 to 1 takes 2.5 seconds, or 50 frames of 0.05.
  while (mLinks.mEndBattles == 0 && frames < 1000) {
    Scav().Update(0.05f);
    ++frames;
  }
  EXPECT_NEAR(frames, 50, 1) << "0.4 a second from 0 to 1";
  EXPECT_EQ(mLinks.mEndBattles, 1);
  ASSERT_EQ(mLinks.mGains.size(), 1u);
  EXPECT_FLOAT_EQ(mLinks.mGains[0].amount, 12.0f);
  EXPECT_FALSE(Scav().mExitRequested);
  EXPECT_FALSE(Scav().Running());
  for (int i = 0; i < 10; ++i) Scav().Update(0.05f);
  EXPECT_EQ(mLinks.mEndBattles, 1);

  StartHandMade();
  Scav().RequestExit();
  // The second request jumps the timer to 1, and even a short Update is then enough to end the
  // battle. The count reaches 2 because it carries over from the first part.
  Scav().RequestExit();
  EXPECT_FLOAT_EQ(Scav().mExitTimer, 1.0f) << "a second exit skips the departure";
  Scav().Update(0.01f);
  EXPECT_EQ(mLinks.mEndBattles, 2);
}

TEST_F(ExpeditionTest, AutoPlayStepsEveryTenthOfASecond) {
  AddNode(SN_ROOM, SN_HIDDEN);
  Link(0, 1);
  Scav().StartAuto();
  // 0.05 seconds are too short for a step; with 0.06 more the sum is 0.11 and passes the tenth, so
  // the shaft is explored. That also reveals room 1, which the next step can then explore.
  Scav().Update(0.05f);
  EXPECT_EQ(Scav().mNodes[0]->state, SN_KNOWN);
  Scav().Update(0.06f);
  EXPECT_EQ(Scav().mNodes[0]->state, SN_EXPLORED);
  Scav().Update(0.11f);
  EXPECT_EQ(Scav().mNodes[1]->state, SN_EXPLORED);
  const float left = Scav().mTimeLeft;
  for (int i = 0; i < 20; ++i) Scav().Update(0.11f);
  EXPECT_FLOAT_EQ(Scav().mTimeLeft, left) << "nothing left: the step finds no action";
}

TEST_F(ExpeditionTest, FlyOutsRunFasterOnceTheExitIsRequested) {
  ScavNode* room = AddNode(SN_ROOM, SN_SEARCHED);
  // The distance is far larger than one frame's flight, so neither run reaches the target and the
  // ratio of the two moves is the ratio of the speeds.
  room->centre = {0.0f, 100000.0f};
  room->parent = Scav().mNodes[0].get();
  Scav().mNodes[0]->centre = {0.0f, 0.0f};
  auto launch = [&] {
    Scav().mFlyOuts.clear();
    ScavFlyOut f;
    f.position = room->centre;
    f.target = room->parent;
    f.elapsed = f.travelled = 2.0f;  // s = clamp(2 + 0.1) = 1
    Scav().mFlyOuts.push_back(f);
  };
  launch();
  Scav().Update(0.01f);
  const float slow = 100000.0f - Scav().mFlyOuts.front().position.y;
  launch();
  Scav().mExitTimer = 0.5f;
  Scav().mExitRequested = true;
  Scav().Update(0.01f);
  const float fast = 100000.0f - Scav().mFlyOuts.front().position.y;
  EXPECT_NEAR(fast / slow, 60.0f, 0.1f);
}

TEST_F(ExpeditionTest, PromptsAndClicks) {
  std::string text, title;
  Scav().mInput.hovered = 0;
  Scav().RoomPrompt(text, title);
  EXPECT_EQ(title, MarkupTitle("UNEXPLORED"));
  EXPECT_EQ(text, UIColourTag(3) + "<i1>Explore Room?<i0><#>");
  Scav().mNodes[0]->loot.push_back(std::make_unique<RLootScan>(0));
  Scav().mNodes[0]->loot.push_back(std::make_unique<RLootScan>(1));
  Scav().mCharges[SM_SONAR] = 1;
  Scav().RoomPrompt(text, title);
  EXPECT_EQ(text,
            UIColourTag(3) + "<i1>Explore Room?\n\r" + MakeSmallIconTag(360) + " Sonar: Tagged for Search<i0><#>");

  // An opened obstacle offers nothing, so the prompt's text is cleared instead of keeping the one
  // from the node before.
  ScavNode* open = Obstacle(1);
  open->opened = true;
  Scav().mInput.hovered = Scav().NodeIndex(open);
  Scav().RoomPrompt(text, title);
  EXPECT_EQ(title, "ROOM...");
  EXPECT_TRUE(text.empty());

  // A click with no option under the cursor uses the default method, only
  // while the layer is active and the cursor lies in the view.
  Scav().mView.position = {0.0f, 0.0f};
  Scav().mView.size = {100.0f, 100.0f};
  Scav().mInput.cursor = {50.0f, 50.0f};
  Scav().mInput.hovered = 0;
  Scav().mInput.hoveredOption = 0;
  // The second argument is true on release and false on press, so a click counts when the button
  // comes up.
  Scav().OnMouseButton(1, true);
  EXPECT_EQ(Scav().mNodes[0]->state, SN_KNOWN) << "an inactive layer takes no clicks";
  Scav().mActive = true;
  Scav().mInput.cursor = {150.0f, 50.0f};
  Scav().OnMouseButton(1, true);
  EXPECT_EQ(Scav().mNodes[0]->state, SN_KNOWN) << "outside the view";
  Scav().mInput.cursor = {50.0f, 50.0f};
  EXPECT_FALSE(Scav().OnMouseButton(1, false));
  EXPECT_EQ(Scav().mNodes[0]->state, SN_KNOWN) << "a press does nothing";
  Scav().OnMouseButton(1, true);
  EXPECT_EQ(Scav().mNodes[0]->state, SN_EXPLORED);
  EXPECT_EQ(Scav().mInput.clicked, 0);
  // The end of a right-button drag over a node is a click too: it searches.
  Scav().OnMouseButton(4, false);
  EXPECT_EQ(Scav().mInput.dragMode, 5);
  Scav().OnMouseButton(4, true);
  EXPECT_EQ(Scav().mInput.dragMode, 0);
  EXPECT_EQ(Scav().mNodes[0]->state, SN_SEARCHED);
  EXPECT_EQ(Scav().mCollected.size(), 2u);
}

TEST_F(ExpeditionTest, WheelZoomStopsAtItsLimits) {
  Scav().mActive = true;
  Scav().mView.fullScreen = true;
  // Starts between the two limits. Wheel +1 lowers the scale and -1 raises it, and 100 turns are
  // enough to reach either end.
  Scav().mScale = 0.1f;
  for (int i = 0; i < 100; ++i) Scav().OnWheel(1);
  EXPECT_FLOAT_EQ(Scav().mScale, RScav::kMinScale);
  for (int i = 0; i < 100; ++i) Scav().OnWheel(-1);
  EXPECT_FLOAT_EQ(Scav().mScale, RScav::kMaxScale);
  EXPECT_FLOAT_EQ(RScav::kMinScale, 0.058249228f);
  EXPECT_FLOAT_EQ(RScav::kMaxScale, 0.3101754f);
}

TEST_F(ExpeditionTest, HostileFrameTimesAndCountsStayBounded) {
  Scav().mTimeShown = 5.0f;
  // A NaN fails every ordered comparison, so a check such as dt < 0 alone would let it through
  // into the shown time.
  Scav().Update(std::nanf(""));
  Scav().Update(-3.0f);
  Scav().Update(1e30f);
  EXPECT_TRUE(std::isfinite(Scav().mTimeShown));
  mLinks.mSquad = {{1, std::nanf("")}, {1, 1e30f}, {3, 0.0f, 0.0f, std::numeric_limits<float>::infinity()}};
  Scav().ComputeSquadSkills();
  EXPECT_TRUE(std::isfinite(Scav().mSquad.speed));
  // 2.0 is the top of the speed curve, 0.1 + 1.9, and has to hold for NaN and infinite skills as
  // well.
  EXPECT_LE(Scav().mSquad.speed, 2.0f);
  mLinks.mRuleAdd["Explosive Charges per slot"] = std::nanf("");
  mLinks.mHold = {mLinks.FindTech("Explosives")};
  Scav().CountTools();
  EXPECT_EQ(Scav().Charges(SM_EXPLOSIVES), 3);
  RLootStock huge(mLinks.FindTech("Scrap"), 900000000);
  // The amount has to be capped before it becomes an integer, since converting a float outside the
  // int range is undefined in C++. The same goes for the NaN factor below, which ends at 0.
  huge.Scale(1e20f);
  EXPECT_EQ(huge.mAmount, 1000000000);
  huge.Scale(std::nanf(""));
  EXPECT_EQ(huge.mAmount, 0);
  LootKinds::Get().mResearchFindBonus = 0.0f;
}

}  // namespace
}  // namespace scavtest
