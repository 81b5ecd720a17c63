// The fireteams in battle: compaction after a drop, the drop target, the
// drag between fireteams and onto an enemy group, the group keys and the
// squad bars' size factors and slide.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "HudFixture.h"
#include "app/commands/Observers.h"
#include "app/commands/UIEvents.h"
#include "events/EventCodes.h"
#include "battle/RActor.h"
#include "battle/RArena.h"
#include "battle/RBattlefield.h"
#include "battle/TacticalInput.h"
#include "hud/BalanceArc.h"
#include "hud/FireteamBars.h"
#include "hud/Fireteams.h"
#include "hud/Quads.h"
#include "strategy/crew/CUnit.h"

namespace {

class FireteamsTest : public HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    RBattlefield::Get()->ClearActors();
    RBattlefield::Get()->ResetSettings();
    FireteamDrag::Get() = FireteamDrag{};
  }
  void TearDown() override {
    FireteamDrag::Get() = FireteamDrag{};
    RActor::SetFocused(nullptr, true);
    RBattlefield::Get()->ClearActors();
    RBattlefield::Get()->ResetSettings();
    mCrew.clear();
    HudTest::TearDown();
  }
  // A crew member of the player's side in fireteam n, leading its group.
  RActor* Crew(int fireteam, bool alive = true) {
    mCrew.push_back(std::make_unique<CUnit>(int(mCrew.size()), -1));
    mCrew.back()->mFireteam = fireteam;
    auto* unit = new RActor(33, mCrew.back().get());
    unit->mGroupRole = 0;
    unit->mAlive = alive;
    RBattlefield::Get()->AddActor(unit);
    return unit;
  }
  static RActor* Enemy(int classIndex) {
    auto* unit = new RActor(classIndex, nullptr);
    unit->mEnemy = true;
    unit->mGroupRole = 0;
    RBattlefield::Get()->AddActor(unit);
    return unit;
  }
  static int Team(const RActor* unit) { return unit->GetCrew()->mFireteam; }
  // Distinct settings per fireteam record, so a moved record shows.
  static void MarkRecords() {
    for (int n = 0; n < 8; ++n) {
      int32_t(&row)[4] = RBattlefield::SquadRow(n);
      row[0] = 100 + n, row[1] = 200 + n, row[2] = 300 + n, row[3] = 400 + n;
    }
  }

  std::vector<std::unique_ptr<CUnit>> mCrew;
};

TEST_F(FireteamsTest, CompactRenumbersZeroTwoFiveAsZeroOneTwoWithTheirSettings) {
  RActor* a = Crew(0);
  RActor* b = Crew(2);
  RActor* c = Crew(5, false);  // a fallen member still holds its number
  RActor* b2 = Crew(2);
  MarkRecords();
  Fireteams::Compact();
  EXPECT_EQ(Team(a), 0);
  EXPECT_EQ(Team(b), 1);
  EXPECT_EQ(Team(b2), 1);
  EXPECT_EQ(Team(c), 2);
  const int32_t expected[3][4] = {{100, 200, 300, 400}, {102, 202, 302, 402}, {105, 205, 305, 405}};
  for (int k = 0; k < 3; ++k)
    for (int f = 0; f < 4; ++f) EXPECT_EQ(RBattlefield::SquadRow(k)[f], expected[k][f]) << k << " " << f;
  // Records past the used ones keep what they held.
  EXPECT_EQ(RBattlefield::SquadRow(5)[0], 105);
  EXPECT_EQ(RBattlefield::SquadRow(7)[3], 407);
}

TEST_F(FireteamsTest, TheDropTargetIsTheLowestFreeNumberAndNoneWithAllEightUsed) {
  Crew(0);
  Crew(1);
  Crew(3);
  FireteamDrag& drag = FireteamDrag::Get();
  drag.ChooseTarget();
  EXPECT_EQ(drag.target, 2);
  for (int n : {2, 4, 5, 6, 7}) Crew(n);
  drag.ChooseTarget();
  EXPECT_EQ(drag.target, -1);
  DragRect rect;
  EXPECT_FALSE(drag.SlotRect(-1, rect));
}

TEST_F(FireteamsTest, ADragMovesTheMemberAtOnceAndTheDropClosesTheGap) {
  RActor* alpha = Crew(0);
  RActor* bravo = Crew(1);
  RActor* only = Crew(2);  // the only member of its fireteam
  MarkRecords();
  FireteamDrag& drag = FireteamDrag::Get();
  drag.ChooseTarget();
  ASSERT_EQ(drag.target, 3);
  drag.OnPress();
  drag.Begin(only, 2);
  EXPECT_TRUE(drag.IsDragging());
  EXPECT_EQ(RActor::GetFocused(), only);
  // The drop target inherits the source's settings at once.
  EXPECT_EQ(RBattlefield::SquadRow(3)[0], 102);
  drag.HoverFireteam(0);
  EXPECT_EQ(Team(only), 0);
  // During the drag the target stays as chosen before it.
  drag.ChooseTarget();
  EXPECT_EQ(drag.target, 3);
  drag.Drop();
  EXPECT_FALSE(drag.IsDragging());
  EXPECT_EQ(Team(alpha), 0);
  EXPECT_EQ(Team(only), 0);
  EXPECT_EQ(Team(bravo), 1);
  EXPECT_EQ(drag.target, 2);  // fireteam 2 emptied and was closed up
}

TEST_F(FireteamsTest, ReleasedOverAnEnemyGroupTheMemberGoesBackToItsFireteam) {
  Crew(0);
  RActor* moved = Crew(1);
  Enemy(1);
  FireteamDrag& drag = FireteamDrag::Get();
  drag.Begin(moved, 1);
  drag.HoverFireteam(0);
  EXPECT_EQ(Team(moved), 0);
  // An enemy group's number (GetSquad) is -1; the allies' groups are 8 and 9.
  for (int n : {-1, 8, 9}) {
    drag.HoverFireteam(0);
    drag.HoverFireteam(n);
    EXPECT_EQ(Team(moved), 1) << n;
  }
  drag.Drop();
  EXPECT_EQ(Team(moved), 1);
}

TEST_F(FireteamsTest, GroupsAreKeyedCrewFirstThenAlliesThenEnemiesByClassAndType) {
  RActor* crew = Crew(4);
  EXPECT_EQ(FireteamGroupKey(*crew), 0x1000004);
  auto* drone = new RActor(15, nullptr);
  auto* creature = new RActor(4, nullptr);
  EXPECT_EQ(FireteamGroupKey(*drone), (15 | 0x20000) << 8);
  EXPECT_EQ(FireteamGroupKey(*creature), 0x20003 << 8);  // class 4 goes with class 3
  RActor* enemy = Enemy(7);
  enemy->mUnitIndex = 5;
  EXPECT_EQ(FireteamGroupKey(*enemy), ((7 | 0x20000) << 8) | 5);
  enemy->mUnitIndex = -3;
  EXPECT_EQ(FireteamGroupKey(*enemy), (7 | 0x20000) << 8);
  delete drone;
  delete creature;
}

TEST_F(FireteamsTest, TheBarsGroupLeadersWithPlaceholdersForTheSourceAndTheNewHeader) {
  RActor* a = Crew(0);
  RActor* moved = Crew(1);
  Enemy(2);
  FireteamDrag& drag = FireteamDrag::Get();
  drag.ChooseTarget();
  ASSERT_EQ(drag.target, 2);
  FireteamBars bars(1.0f);
  bars.BuildGroups();
  // Two fireteams and the "New" header (a placeholder row).
  ASSERT_EQ(bars.Groups(0).size(), 3u);
  EXPECT_EQ(bars.Groups(0).at(0x1000002).units.front(), nullptr);
  EXPECT_EQ(bars.Groups(1).size(), 1u);
  drag.Begin(moved, 1);
  drag.HoverFireteam(0);
  bars.BuildGroups();
  // Fireteam 0 holds both; the emptied source keeps its header.
  EXPECT_EQ(bars.Groups(0).at(0x1000000).units.size(), 2u);
  ASSERT_EQ(bars.Groups(0).at(0x1000001).units.size(), 1u);
  EXPECT_EQ(bars.Groups(0).at(0x1000001).units[0], nullptr);
  EXPECT_EQ(bars.Groups(0).at(0x1000001).fireteam, 1);
  (void)a;
}

// The source keeps its header while the dragged member is away from it,
// also when other members still stand in it; back in its own fireteam no
// placeholder is added.
TEST_F(FireteamsTest, TheSourceKeepsAPlaceholderWhileTheDraggedMemberIsAway) {
  Crew(0);
  RActor* moved = Crew(1);
  Crew(1);  // stays in fireteam 1
  FireteamDrag& drag = FireteamDrag::Get();
  drag.ChooseTarget();
  FireteamBars bars(1.0f);
  drag.Begin(moved, 1);
  drag.HoverFireteam(0);
  bars.BuildGroups();
  const auto& away = bars.Groups(0).at(0x1000001).units;
  ASSERT_EQ(away.size(), 2u);
  EXPECT_NE(away[0], nullptr);
  EXPECT_EQ(away[1], nullptr);
  drag.HoverFireteam(1);
  bars.BuildGroups();
  const auto& home = bars.Groups(0).at(0x1000001).units;
  ASSERT_EQ(home.size(), 2u);
  EXPECT_NE(home[0], nullptr);
  EXPECT_NE(home[1], nullptr);
}

// Choosing a drop target of 2 or more raises tutorial trigger 19, each time.
TEST_F(FireteamsTest, ADropTargetPastTheSecondFireteamRaisesTutorialTrigger19) {
  static std::vector<int> raised;
  raised.clear();
  UIEventObservers::Clear();
  UIEventObservers::AddFnEvent(CUSTOM_ACTIVATED, [](const UIEvent& e) { raised.push_back(e.parameter); });
  FireteamDrag& drag = FireteamDrag::Get();
  const struct {
    int fireteam;  // one more crew member in it
    int target;
    size_t raised;
  } steps[] = {{0, 1, 0}, {1, 2, 1}, {2, 3, 2}};
  for (const auto& s : steps) {
    Crew(s.fireteam);
    drag.ChooseTarget();
    EXPECT_EQ(drag.target, s.target);
    EXPECT_EQ(raised.size(), s.raised) << s.target;
  }
  EXPECT_EQ(raised, (std::vector<int>{19, 19}));
  UIEventObservers::Clear();
}

TEST_F(FireteamsTest, TheHeadersNameEachFireteamByItsOwnNumber) {
  const struct {
    int fireteam;
    const char* label;
  } teams[] = {{0, "1:Alpha"}, {1, "2:Bravo"}, {7, "8:Hotel"}};
  for (const auto& t : teams) {
    std::string label;
    Crew(t.fireteam)->GetGroupLabel(label);
    EXPECT_EQ(label, t.label) << t.fireteam;
  }
}

TEST_F(FireteamsTest, ALosingSquadCallsForHelpOnceOnTheBattlesSharedVoice) {
  Crew(0, false);            // the fallen cannot call
  RActor* caller = Crew(1);  // the first living crew leader
  CombatVoice& shared = TacticalInput::Get().mBarks;
  shared.Reset();
  const float oldElapsed = BattleClock::sElapsed;
  // Not while the share holds at a fifth, nor in the first 5 s.
  const struct {
    float shown, elapsed;
  } quiet[] = {{0.2f, 6}, {0.5f, 6}, {0.1f, 5}, {0.1f, 1}};
  for (const auto& q : quiet) {
    BattleClock::sElapsed = q.elapsed;
    CallOutTrouble(q.shown);
    EXPECT_TRUE(shared.mArmed[BARK_NEEDHELP]) << q.shown << " " << q.elapsed;
  }
  BattleClock::sElapsed = 6;
  CallOutTrouble(0.19f);
  // The shared voice spent its call; the caller's own voice did not bark.
  EXPECT_FALSE(shared.mArmed[BARK_NEEDHELP]);
  EXPECT_TRUE(caller->mVoice.mArmed[BARK_NEEDHELP]);
  // A battle start arms it again.
  shared.Reset();
  EXPECT_TRUE(shared.mArmed[BARK_NEEDHELP]);
  BattleClock::sElapsed = oldElapsed;
}

TEST(SquadBarsTest, RowFactorsAndTheSlideFollowTheLayoutNumbers) {
  // {62, 58, 47, 40} / 40 by units in a row: the player's side counts one
  // fewer when it has more than one.
  const struct {
    int units, side;
    float factor;
  } rows[] = {{1, 0, 62.f / 40}, {2, 0, 62.f / 40}, {3, 0, 58.f / 40}, {5, 0, 58.f / 40},
              {1, 1, 62.f / 40}, {3, 1, 47.f / 40}, {4, 1, 40.f / 40},  {9, 1, 40.f / 40}};
  for (const auto& r : rows) EXPECT_FLOAT_EQ(SquadRowFactor(r.units, r.side), r.factor) << r.units << " " << r.side;
  // Fully in: at the edge; half in: rows near the top are in, lower ones
  // still 155 pixels out at most; hidden: 240 further out.
  EXPECT_FLOAT_EQ(FireteamBars::SlideX(0, 1, 1.0f, 300, 0), 0);
  EXPECT_FLOAT_EQ(FireteamBars::SlideX(0, 1, 0.0f, 0, 0), -155);
  EXPECT_FLOAT_EQ(FireteamBars::SlideX(1023, -1, 0.0f, 0, 0), 1023 + 155);
  EXPECT_FLOAT_EQ(FireteamBars::SlideX(0, 1, 0.5f, 0, 0), 0);       // t = 1
  EXPECT_FLOAT_EQ(FireteamBars::SlideX(0, 1, 0.5f, 384, 0), -77.5f);  // t = 0.5
  EXPECT_FLOAT_EQ(FireteamBars::SlideX(0, 1, 1.0f, 0, 1), -240);
}

TEST(FireteamBarFaces, TheBarsReadTheCrewMembersOwnAtlasTileNotItsFaceSeed) {
  // The atlas tile is the crew id; the face id is the portrait's seed and
  // names another tile. Tile n of the 1024-texel atlas spans texels
  // (n mod 10) x 99 + 1 to + 97 across and (n div 10) x 99 + 1 to + 97 down,
  // v counted from the bottom; the bar's window pulls each corner 15 %
  // towards the point a quarter tile above the centre.
  struct Case {
    int id, faceId;
    float u0, v0, u1, v1;  // the tile's texels
  } cases[] = {{12, 3, 199, 100, 295, 196}, {7, 70, 694, 1, 790, 97}, {0, 55, 1, 1, 97, 97}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    CUnit crew(c.id, -1);
    crew.mFaceId = c.faceId;
    TexCorner a, b;
    ASSERT_TRUE(FireteamBars::FaceWindow(crew, a, b));
    const float pu = (c.u0 + c.u1) / 2, pv = (c.v0 + c.v1) / 2 - (c.v1 - c.v0) / 4;
    EXPECT_NEAR(a.u, (0.85f * c.u0 + 0.15f * pu) / 1024, 1e-5f);
    EXPECT_NEAR(b.u, (0.85f * c.u1 + 0.15f * pu) / 1024, 1e-5f);
    EXPECT_NEAR(a.v, 1 - (0.85f * c.v0 + 0.15f * pv) / 1024, 1e-5f);
    EXPECT_NEAR(b.v, 1 - (0.85f * c.v1 + 0.15f * pv) / 1024, 1e-5f);
  }
  // A member past the atlas's hundred tiles shows no face.
  CUnit late(100, -1);
  late.mFaceId = 4;
  TexCorner a, b;
  EXPECT_FALSE(FireteamBars::FaceWindow(late, a, b));
}

}  // namespace
