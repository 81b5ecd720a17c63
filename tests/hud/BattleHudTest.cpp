// The battle HUD's numbers: the balance spring and share, the threat values,
// the intro's strength by its clocks, the combat buttons' states, labels and
// group panels, and the quads the HUD is drawn with.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "HudFixture.h"
#include "battle/RActor.h"
#include "battle/RArena.h"
#include "battle/RBattle.h"
#include "battle/RBattlefield.h"
#include "battle/encounters/EncTable.h"
#include "core/math/ScreenCoords.h"
#include "events/EventCodes.h"
#include "gui/pages/ComboButton.h"
#include "gui/text/MarkupStyles.h"
#include "hud/BalanceArc.h"
#include "hud/BattleIntro.h"
#include "hud/CombatButton.h"
#include "hud/Draw2D.h"
#include "hud/HudAtlas.h"
#include "hud/MessagePage.h"
#include "render/gfx/Gfx.h"
#include "strategy/crew/CUnit.h"
#include "strategy/links/CampaignLinks.h"

namespace {

TEST(BalanceArcTest, TheSpringGlidesToTheShareAndStopsDeadAtTheEnds) {
  // One step of 0.1 s: c = 0.15; v = 2 c (1 - 0) = 0.3; x = c v = 0.045;
  // v = 0.3 x 0.5^0.15.
  float x = 0, v = 0;
  SpringTo(x, v, 1, 0.1f);
  EXPECT_NEAR(x, 0.045f, 1e-6);
  EXPECT_NEAR(v, 0.3f * std::pow(0.5f, 0.15f), 1e-6);
  // A kick past 1 is held there with no velocity left.
  x = 0.99f, v = 10;
  SpringTo(x, v, 1, 0.1f);
  EXPECT_FLOAT_EQ(x, 1);
  EXPECT_FLOAT_EQ(v, 0);
  x = -0.99f, v = -10;
  SpringTo(x, v, -1, 0.1f);
  EXPECT_FLOAT_EQ(x, -1);
  EXPECT_FLOAT_EQ(v, 0);
}

TEST(BalanceArcTest, TheFirstFrameShowsTheShareAtOnceAndLaterChangesGlide) {
  EXPECT_FLOAT_EQ(BalanceShare(0, 0), 0.5f);  // both sides at zero strength: the middle
  EXPECT_FLOAT_EQ(BalanceShare(30, 10), 0.75f);
  EXPECT_FLOAT_EQ(BalanceShare(0, 10), 0);
  float shown = -1, velocity = 0;
  EXPECT_FLOAT_EQ(StepBalance(shown, velocity, 0.75f, 0.1f), 0.75f);
  EXPECT_FLOAT_EQ(velocity, 0);
  const float next = StepBalance(shown, velocity, 0.25f, 0.1f);
  EXPECT_LT(next, 0.75f);
  EXPECT_GT(next, 0.25f);
  // Never outside 0..1 on screen, whatever the spring does.
  shown = 0.02f, velocity = -5;
  EXPECT_GE(StepBalance(shown, velocity, 0, 0.1f), 0);
}

TEST(BattleIntroTest, ThreatScaleAndTheSitesThreat) {
  EXPECT_FLOAT_EQ(ThreatScale(0), 100);
  EXPECT_FLOAT_EQ(ThreatScale(199), 2100);
  EXPECT_NEAR(ThreatScale(99.5f), 1100, 1e-3);
  // d = 0: base 105; the faction's first of n: f = 0, g = 0.5 x 0.1 - 0.05 = 0.
  EXPECT_NEAR(SiteThreat(0, 0, 5, false, false), 105, 1e-4);
  // The middle one: f = 0.5, g = -0.05.
  EXPECT_NEAR(SiteThreat(0, 2, 5, false, false), 105 * 0.95f, 1e-4);
  // d = 1: base 2200; the last: f = 1, g = 0.1 - 0.05; first flag +100,
  // second flag + 2200 x 0.3.
  EXPECT_NEAR(SiteThreat(199, 4, 5, true, true), 2200 * 1.05f + 100 + 660, 1e-2);
  // Threat index 8 adds 300: d = 8 / 199.
  const float d = 8.0f / 199;
  EXPECT_NEAR(SiteThreat(8, 0, 3, false, false), 2200 * d + 105 * (1 - d) + 300, 1e-3);
  // A faction with a single encounter has it at the start.
  EXPECT_NEAR(SiteThreat(0, 0, 1, false, false), 105, 1e-4);
}

TEST(BattleIntroTest, ThreatValuesWithoutAnEncounterAndWithANegativeCount) {
  RArena* arena = RArena::Get();
  ASSERT_NE(arena, nullptr);
  const int oldEncounter = arena->mEncounterIndex, oldCount = gEncountersFinished;
  arena->mEncounterIndex = -1;
  EXPECT_EQ(ThreatValue(2), 125);
  gEncountersFinished = -1;
  EXPECT_EQ(ThreatValue(1), 100);
  gEncountersFinished = 0;
  EXPECT_EQ(ThreatValue(1), 100);
  gEncountersFinished = 199;
  EXPECT_EQ(ThreatValue(1), 2100);
  gEncountersFinished = 10;
  EXPECT_EQ(ThreatValue(1), int(ThreatScale(10)));  // 200.5..: the whole part
  EXPECT_EQ(ThreatValue(1), 200);
  // Neither an encounter nor an enemy unit: the creatures' row stands in.
  RBattlefield::Get()->ClearActors();
  EXPECT_EQ(EnemyFaction(), 1);
  arena->mEncounterIndex = oldEncounter;
  gEncountersFinished = oldCount;
}

// An enemy side led by a crew member is the player's own faction (row 0).
TEST(BattleIntroTest, AnEnemySideLedByACrewMemberIsTheCrewsFaction) {
  RArena* arena = RArena::Get();
  const int oldEncounter = arena->mEncounterIndex;
  arena->mEncounterIndex = -1;
  RBattlefield::Get()->ClearActors();
  CUnit crew(-1, -1);
  auto* turncoat = new RActor(33, &crew);
  turncoat->mEnemy = true;
  RBattlefield::Get()->AddActor(turncoat);
  EXPECT_EQ(EnemyFaction(), 0);
  RBattlefield::Get()->ClearActors();
  arena->mEncounterIndex = oldEncounter;
}

// A site without an encounter (or with a finished one) is "ORMHOLD" only on
// the base's own map; elsewhere it has no title.
TEST(BattleIntroTest, ASiteWithoutItsEncounterIsTheOrmholdOnlyOnTheBasesMap) {
  RArena* arena = RArena::Get();
  const bool oldCity = arena->mGenCtx.City;
  const struct {
    bool city;
    const char* title;
  } cases[] = {{false, ""}, {true, "ORMHOLD"}};
  for (const auto& c : cases) {
    arena->mGenCtx.City = c.city;
    EXPECT_EQ(BattleSiteTitle(-1), c.title) << c.city;  // no encounter
  }
  arena->mGenCtx.City = oldCity;
}

// Each side's strength is weighed by its own threat: the player's by the
// campaign's (200 after ten encounters), the enemy's by the site's (125
// without an encounter).
TEST(BalanceArcTest, EachSidesStrengthIsWeighedByItsOwnThreat) {
  RArena* arena = RArena::Get();
  const int oldEncounter = arena->mEncounterIndex, oldCount = gEncountersFinished;
  arena->mEncounterIndex = -1;
  gEncountersFinished = 10;
  RBattlefield::Get()->ClearActors();
  for (bool enemy : {false, true}) {
    auto* unit = new RActor(33, nullptr);
    unit->mEnemy = enemy;
    unit->mGroupRole = 0;
    unit->mHealth = unit->mHealthMax = 100.0f;
    RBattlefield::Get()->AddActor(unit);
  }
  ASSERT_GT(BattleSideStrength(1), 0.0f);
  ASSERT_GT(BattleSideStrength(2), 0.0f);
  EXPECT_FLOAT_EQ(BalanceSideStrength(1) / BattleSideStrength(1), 300.0f);
  EXPECT_FLOAT_EQ(BalanceSideStrength(2) / BattleSideStrength(2), 225.0f);
  RBattlefield::Get()->ClearActors();
  arena->mEncounterIndex = oldEncounter;
  gEncountersFinished = oldCount;
}

TEST(BattleIntroTest, TheIntroIsInAfterAQuarterSecondAndGoneAfterTheFightsFirstSecond) {
  const struct {
    float a, b, v;
  } cases[] = {{0, 0, 0}, {0.125f, 0, 0.5f}, {0.25f, 0, 1}, {3, 0, 1}, {3, 0.5f, 0.5f}, {3, 1, 0}, {3, 2, 0}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(BattleIntroFade(IntroClock{c.a, c.b, 0}), c.v) << c.a << " " << c.b;
}

TEST(BattleIntroTest, TheBaseDefenceEncountersAreNamedByTheirRaidersAndYear) {
  const struct {
    int site;
    const char* title;
    const char* notes;
  } sites[] = {{203, "Noctilla Shoal", "Year 1 on Planet Vadev"},
               {205, "Chorus of Angels", "Year 3 on Planet Vadev"},
               {211, "Archhost of the Sky", "Year 9 on Planet Vadev"}};
  for (const auto& s : sites) {
    EXPECT_EQ(BattleSiteTitle(s.site), s.title) << s.site;
    EXPECT_EQ(BattleSiteNotes(s.site), s.notes) << s.site;
  }
}

TEST(ResultBannerTest, TheClosingCaptionSplitsAtItsFirstBlank) {
  const struct {
    const char* caption;
    const char* faction;
    const char* line;
  } captions[] = {{"Mechanist Defeated", "Mechanist", "Defeated"},
                  {"Order Falls At Last", "Order", "Falls At Last"},
                  {"Victory", "Volgar", "Vanquished"},
                  {"", "Volgar", "Vanquished"}};
  for (const auto& c : captions) {
    const ResultBannerTexts texts = SplitBannerCaption(c.caption);
    EXPECT_EQ(texts.faction, c.faction) << c.caption;
    EXPECT_EQ(texts.line, c.line) << c.caption;
  }
}

TEST(BattleIntroTest, TheLiveBattlesPhasesTakeTheFrameTimeByState) {
  RArena* live = RArena::GetAt(0);
  RBattle* old = live->mBattle;
  RBattle battle;
  live->mBattle = &battle;
  BattleClock::Zero();
  const struct {
    int state, phase;
  } steps[] = {{0, 0}, {1, 0}, {2, 1}, {3, 2}, {5, 2}};
  float expected[3] = {0, 0, 0};
  for (const auto& s : steps) {
    battle.mState = s.state;
    AdvanceBattlePhases(0.25f);
    expected[s.phase] += 0.25f;
    for (int k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(BattleClock::sPhase[k], expected[k]) << s.state;
  }
  battle.mState = -1;
  AdvanceBattlePhases(0.25f);
  EXPECT_FLOAT_EQ(BattleClock::sPhase[2], expected[2]);
  live->mBattle = old;
  BattleClock::Zero();
}

TEST(CombatButtonTest, StatesByResearchChargesAndTheSlotInForce) {
  // Slots: camera 1, style 3, attack 6, target 8, 0 bombs, 2 EMPs, evac allowed.
  int32_t slots[ACT_SLOT_COUNT] = {1, 3, 6, 8, 0, 2, 1, 1, 1};
  const struct {
    int code;
    bool hovered, megaBomb, emp;
    bool shown, available, inForce, lit;
    int colour;
  } cases[] = {
      {0, false, true, true, true, true, false, false, 3},   // camera manual, not in force
      {1, false, true, true, true, true, true, false, 4},    // cinematic in force
      {1, true, true, true, true, true, true, true, 5},      // in force and hovered
      {4, true, true, true, true, true, false, true, 5},     // hovered
      {13, false, false, true, false, true, false, false, 3},  // Mega-Bomb not researched: hidden
      {13, true, true, true, true, false, false, false, 6},  // researched, no charges: greyed, never hovered
      {14, false, true, false, false, true, false, false, 3},  // EMP not researched
      {14, true, true, true, true, true, false, true, 5},    // EMP with charges
      {15, false, true, true, true, true, false, false, 3},  // Evac allowed
  };
  for (const auto& c : cases) {
    const CombatButtonState s = CombatButtonStateOf(c.code, c.hovered, slots, c.megaBomb, c.emp);
    EXPECT_EQ(s.shown, c.shown) << c.code;
    if (!c.shown) continue;
    EXPECT_EQ(s.available, c.available) << c.code;
    EXPECT_EQ(s.inForce, c.inForce) << c.code;
    EXPECT_EQ(s.hovered, c.lit) << c.code;
    EXPECT_EQ(s.colour, c.colour) << c.code;
  }
  slots[ACT_EVAC] = 0;
  EXPECT_FALSE(CombatButtonStateOf(15, false, slots, true, true).shown);
  // EMP with no charges: never hovered-looking.
  slots[ACT_EMP] = 0;
  EXPECT_FALSE(CombatButtonStateOf(14, true, slots, true, true).hovered);
}

TEST(CombatButtonTest, TheSpecialsLabelsCarryTheirChargesAndPanelsTakeRowZerosHeight) {
  RBattlefield* field = RBattlefield::Get();
  field->ResetSettings();
  *field->GetActionSlot(ACT_MEGA_BOMB) = 0;
  *field->GetActionSlot(ACT_EMP) = 3;
  CombatButton bomb(966, COMBAT_ACTION, 13, 64), emp(968, COMBAT_ACTION, 14, 64), evac(452, COMBAT_ACTION, 15, 64);
  bomb.mLabel = "Bomb", emp.mLabel = "EMP", evac.mLabel = "Evac";
  EXPECT_EQ(bomb.LabelText(), "Bomb: " + UIColourTag(5) + "x0<#>");
  EXPECT_EQ(emp.LabelText(), "EMP: " + UIColourTag(5) + "x3<#>");
  EXPECT_EQ(evac.LabelText(), "Evac");
  field->ResetSettings();

  const int rows[] = {0, 1, 1, 2, 3, 3, 4, 4, 4};
  for (int slot = 0; slot < 9; ++slot) EXPECT_EQ(CombatPanelRow(slot), rows[slot]) << slot;
  RefreshCombatPanels();
  const struct {
    float x, y, width, height;
  } drawn[5] = {{-21.1207f, -6.4655f, 145.2586f, 42.6724f},
                {-19.8276f, -6.4655f, 149.138f, 42.6724f},
                {-19.8276f, -6.4655f, 211.2069f, 42.6724f},
                {-19.8276f, -6.4655f, 81.4656f, 42.6724f},
                {-19.8276f, -6.4655f, 71.5518f, 42.6724f}};
  for (int r = 0; r < 5; ++r) {
    const CombatGroupPanel& p = CombatPanel(r);
    EXPECT_FLOAT_EQ(p.x, drawn[r].x) << r;
    EXPECT_FLOAT_EQ(p.y, drawn[r].y) << r;
    EXPECT_FLOAT_EQ(p.width, drawn[r].width) << r;
    EXPECT_FLOAT_EQ(p.height, drawn[r].height) << r;
  }
}

TEST(FireteamChooserTest, OnlyFireteamZerosChoosersPostTheirCombatEvents) {
  ASSERT_NE(RBattlefield::Get(), nullptr);  // the arenas, made at the first call, reset the records
  ComboButtonTactic style, other;
  style.mSquad = 0, style.mCategory = 0;
  other.mSquad = 3, other.mCategory = 0;
  const struct {
    int category, code;
  } tactics[] = {{0, COMBAT_AGRO}, {1, COMBAT_FOCUS}, {2, COMBAT_TARGET}};
  for (const auto& t : tactics) {
    style.mCategory = other.mCategory = t.category;
    EXPECT_EQ(style.GetEvent().code, t.code);
    EXPECT_EQ(style.GetEvent().argument, -1);
    EXPECT_EQ(other.GetEvent().code, 0);
    EXPECT_EQ(other.GetEvent().argument, 0);
  }
  ComboButtonFormation formation, otherFormation;
  formation.mSquad = 0, otherFormation.mSquad = 9;
  EXPECT_EQ(formation.GetEvent().code, COMBAT_FORMATION);
  EXPECT_EQ(otherFormation.GetEvent().code, 0);
  // Another fireteam's chooser still sets its own record.
  other.mCategory = 2, other.mFirst = 8, other.mCount = 5;
  other.Select(3);
  EXPECT_EQ(RBattlefield::SquadRow(3)[2], 11);
  RBattlefield::Get()->ResetSettings();
}

// The corners of the quads one call adds to the open batch, in screen units
// turned back into pixels; the batch stores a quad as two triangles, so each
// corner is taken once, in the order it first comes.
struct Corner {
  float x, y, u, v;
};
template <typename F>
std::vector<Corner> Vertices(F draw) {
  Gfx::Begin(Gfx::GFX_QUADS);
  const int first = Gfx::detail::gBatch.count;
  draw();
  std::vector<Corner> out;
  for (int i = first; i < Gfx::detail::gBatch.count; ++i) {
    const Gfx::Vertex& g = Gfx::detail::gVertices[i];
    Vec2 p;
    ScreenToPixel(p, Vec2{g.x, g.y});
    const Corner c{p.x, p.y, g.u, g.v};
    bool seen = false;
    for (const Corner& o : out) seen |= o.x == c.x && o.y == c.y && o.u == c.u && o.v == c.v;
    if (!seen) out.push_back(c);
  }
  Gfx::End();
  return out;
}

TEST_F(HudTest, QuadsPlaceTheirCornersTexturedShearedAndTurned) {
  const UIScreenSizeRecord old = UIScreenSize;
  UIScreenSize = {1000, 500};
  const TexCorner a{0.1f, 0.9f}, b{0.3f, 0.6f};
  const struct {
    const char* name;
    std::vector<Corner> got;
    Corner want[4];
  } quads[] = {
      {"textured", Vertices([&] { Draw2D::TexturedQuad(Vec2{10, 20}, Vec2{30, 40}, a, b); }),
       {{10, 20, 0.1f, 0.9f}, {40, 20, 0.3f, 0.9f}, {40, 60, 0.3f, 0.6f}, {10, 60, 0.1f, 0.6f}}},
      // Right to left: a negative width mirrors it about x.
      {"mirrored", Vertices([&] { Draw2D::TexturedQuad(Vec2{100, 20}, Vec2{-30, 40}, a, b); }),
       {{100, 20, 0.1f, 0.9f}, {70, 20, 0.3f, 0.9f}, {70, 60, 0.3f, 0.6f}, {100, 60, 0.1f, 0.6f}}},
      {"sheared", Vertices([&] { Draw2D::ShearedQuad(Vec2{10, 20}, Vec2{5, -8}, Vec2{30, 2}, a, b); }),
       {{45, 14, 0.1f, 0.9f}, {15, 12, 0.3f, 0.9f}, {10, 20, 0.3f, 0.6f}, {40, 22, 0.1f, 0.6f}}},
      // Axis (3, 4), perpendicular (4, -3).
      {"turned", Vertices([&] { Draw2D::RotatedQuad(Vec2{100, 100}, Vec2{3, 4}, a, b); }),
       {{107, 101, 0.1f, 0.9f}, {99, 107, 0.3f, 0.9f}, {93, 99, 0.3f, 0.6f}, {101, 93, 0.1f, 0.6f}}},
  };
  for (const auto& q : quads) {
    ASSERT_EQ(q.got.size(), 4u) << q.name;
    for (int i = 0; i < 4; ++i) {
      EXPECT_NEAR(q.got[i].x, q.want[i].x, 1e-3) << q.name << " " << i;
      EXPECT_NEAR(q.got[i].y, q.want[i].y, 1e-3) << q.name << " " << i;
      EXPECT_FLOAT_EQ(q.got[i].u, q.want[i].u) << q.name << " " << i;
      EXPECT_FLOAT_EQ(q.got[i].v, q.want[i].v) << q.name << " " << i;
    }
  }
  // An atlas sprite's quad takes the sprite's own corners.
  HudAtlas::Build();
  const std::vector<Corner> sprite = Vertices([] { HudAtlas::AddQuad(33, Vec2{0, 0}, Vec2{8, 8}); });
  ASSERT_EQ(sprite.size(), 4u);
  EXPECT_FLOAT_EQ(sprite[0].u, 64.0f / 2048);
  EXPECT_FLOAT_EQ(sprite[0].v, 1 - 64.0f / 2048);
  EXPECT_FLOAT_EQ(sprite[2].u, 128.0f / 2048);
  EXPECT_FLOAT_EQ(sprite[2].v, 1 - 128.0f / 2048);
  UIScreenSize = old;
}

TEST_F(HudTest, HalvedColoursAndTheDimmedColour) {
  EXPECT_EQ(HalfBright(0xFFFF8040u), 0xFF7F4020u);
  EXPECT_EQ(HalfBright(0x80FFFFFFu), 0x807F7F7Fu);
  Gfx::SetColour(0xFFFF8040u);
  SetColourDimmed(0.5f);
  EXPECT_EQ(Gfx::GetColour(), 0x7F7F4020u);
}

}  // namespace
