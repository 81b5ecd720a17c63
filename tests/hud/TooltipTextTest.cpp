// The tooltip: the rest delay into a shown pair with its rebuild flag, the
// texts of the id table, the box held on the screen, and the unit tooltip.

#include <gtest/gtest.h>

#include "battle/BattleFixture.h"
#include "battle/CritterClass.h"
#include "battle/RBattlefield.h"
#include "core/math/ScreenCoords.h"
#include "gui/text/MarkupStyles.h"
#include "gui/text/Tag.h"
#include "hud/HudTextPieces.h"
#include "hud/HudTexts.h"
#include "hud/TooltipRequest.h"
#include "hud/TooltipText.h"
#include "app/clock/GameClock.h"
#include "research/TechItem.h"
#include "support/RuleWorld.h"
#include "worldmap/RWorldMap.h"

namespace {

using TooltipText::Placement;

// Runs the game clock so that the next FrameDelta is ms milliseconds.
void StepClock(uint32_t ms) {
  static uint32_t now = 1000;
  GameClock::Step(now += ms, false, false);
}

std::string Text(int id, int arg) {
  Placement at;
  return TooltipText::Compose(id, arg, at);
}

TEST(TooltipTextTest, TheIdTableGivesItsTextsAndFallsBackForIdsWithoutARule) {
  struct Case {
    int id, arg;
    std::string text;
  } cases[] = {
      {14, 1, "<#F93><b1>Pause<b0><#>\nKeystroke: <b1>Space<b0>\n(Toggle)"},
      {14, 5, "<#F93><b1>Fast Time<b0><#>\nKeystroke: <b1>Hold TAB<b0>"},
      {14, 2, ""},
      {21, -1, "Close Panel\n\r<#888>(Right-Click Anywhere <&12>)<#>"},
      {53, -1, MarkupTitle("TOGGLE HUD") + "\n\r"},
      {58, 1, MarkupTitle("SHOW PROJECT DETAILS")},
      {58, 3, ""},
      // Fireteam headers: 0..8 have keys 1..9, 9 has key 0, 10 is no fireteam.
      {62, 9, MarkupTitle("FIRETEAM") + "\n\r" + MarkupHeading("Shortcut Key: ") + " " + UIColourTag(5) +
                  "<b1>0<b0><#>\n\r" + MarkupHighlight("Select a Fireteam to issue a move order.") + "\n\r" +
                  MarkupHighlight("<b1>Drag Units to change Fireteam<b0>.") + "\n\r"},
      {62, 10, ""},
      {62, -1, ""},
      // Tactic options are actions 2..12; their slot names the setting.
      {61, 4, MarkupTitle("STYLE") + "\n\r" + MarkupHeading("<&546> " + std::string(CombatActionName(4))) + "\n\r" +
                  MarkupHighlight(CombatActionText(4)) + "\n\r"},
      {61, 1, ""},
      {61, 13, ""},
      {42, 16, ""},
      {42, -1, ""},
      {50, 3, MarkupTitle("EVENT PENDING") + "\n\r" + MarkupHeading("ETA:") + "\tImminent\n"},
      {50, 4, ""},
      {7, 3, "I am tooltip\nnumber 7\nid 3"},
      {22, -1, "I am tooltip\nnumber 22\nid -1"},
      {400, 12, "I am tooltip\nnumber 400\nid 12"},
  };
  for (const Case& c : cases) EXPECT_EQ(Text(c.id, c.arg), c.text) << c.id << ", " << c.arg;
  EXPECT_NE(Text(42, 15).find("EVAC"), std::string::npos);
}

// A research-tree module node asks for its module to be built while the
// module is researched, none stands in the base and a child is still shut.
TEST(TooltipTextTest, AnUnbuiltModuleNodeAsksToBeConstructed) {
  testsupport::TechListBuilder tech;
  TechItem& lab = tech.Add("Optics Lab", TT_MODULE);
  TechItem& lens = tech.Add("Lens", TT_WEAPON);
  lab.mChildren.push_back(&lens);
  lens.mLocked = true;
  EXPECT_EQ(Text(25, lab.mIndex), "");  // not researched
  lab.mResearched = true;
  EXPECT_EQ(Text(25, lab.mIndex), "Construct " + UIColourTag(4) + "Optics Lab<#>\nto unlock new research options");
  EXPECT_EQ(Text(25, lens.mIndex), "");  // no module
  EXPECT_EQ(Text(25, -1), "");
  lens.mLocked = false;
  lens.mResearched = true;
  EXPECT_EQ(Text(25, lab.mIndex), "");
}

TEST(TooltipTextTest, AFireteamChoosersTipNamesTheSettingItsRecordHolds) {
  ASSERT_NE(RBattlefield::Get(), nullptr);  // the arenas, made at the first call, reset the records
  int32_t(&row)[4] = RBattlefield::SquadRow(2);
  row[0] = 4, row[1] = 7, row[2] = 10, row[3] = 9;
  const std::string hint = "\n" + ActionHintLine(11, "Choose Style");
  EXPECT_EQ(Text(60, 2 * 256 + 0), MarkupTitle("STYLE") + "\n\r" + MarkupHeading("<&546> Aggression") + "\n\r" +
                                       MarkupHighlight(CombatActionText(4)) + "\n\r" + hint);
  EXPECT_NE(Text(60, 2 * 256 + 2).find("<&552> Strong"), std::string::npos);
  // The formation chooser: the formation's icon (849 + row), then the order lines.
  const std::string formation = Text(60, 2 * 256 + 3);
  EXPECT_EQ(formation.find(MarkupTitle("FORMATION")), 0u);
  EXPECT_NE(formation.find("<&858> "), std::string::npos);
  EXPECT_NE(formation.find("Click on Map to Order Movement"), std::string::npos);
  // Kinds past 3 and fireteams outside the table give nothing.
  EXPECT_EQ(Text(60, 2 * 256 + 4), "");
  EXPECT_EQ(Text(60, 10 * 256), "");
  EXPECT_EQ(Text(60, -1), "");
  RBattlefield::Get()->ResetSettings();
}

// Id 5 is the world map's hovered cell: a border cell (never reached, no
// site), rested on long enough, says so beside the pointer. A grid another
// test loaded is kept.
TEST(TooltipTextTest, TheWorldMapsCellTooltipNamesAnUnexploredCell) {
  RWorldMap& map = RWorldMap::Get();
  const bool made = map.CellCount() == 0;
  if (made) map.AllocateGrid(kGridWidth, kGridHeight);
  WorldMapView& view = WorldMapView::Get();
  const float rested = view.mHoverSeconds;
  view.mHoverSeconds = 2.0f;
  Placement at;
  const std::string text = TooltipText::Compose(5, map.CellIndex(0, 0), at);
  EXPECT_EQ(text.rfind(MarkupTitle("UNEXPLORED") + "\n\r", 0), 0u) << text;
  EXPECT_NE(text.find("Unreachable"), std::string::npos) << text;
  EXPECT_EQ(at.rule, Placement::POINTER_OFFSET);
  EXPECT_EQ(at.dx, 12);
  view.mHoverSeconds = rested;
  if (made) map.FreeGrid();
}

TEST(TooltipTextTest, EachIdAnchorsWhereItsRuleSays) {
  struct Case {
    int id;
    Placement::Rule rule;
    float dx, dy, wrap;
  } cases[] = {
      {14, Placement::ELEMENT, 0, 0, 1.0f},  {21, Placement::POINTER, 0, 0, 1.0f},
      {42, Placement::POINTER_OFFSET, 8, 8, 1.0f}, {48, Placement::POINTER_OFFSET, 12, 12, 1.0f},
      {56, Placement::POINTER_OFFSET, 8, 0, 1.0f}, {27, Placement::POINTER, 0, 0, 0.5f},
      {70, Placement::ELEMENT, 0, 0, 0.5f},  {99, Placement::ELEMENT, 0, 0, 1.0f},
  };
  for (const Case& c : cases) {
    Placement at;
    at.wrap = 3;  // every compose starts from the defaults
    TooltipText::Compose(c.id, 0, at);
    EXPECT_EQ(at.rule, c.rule) << c.id;
    EXPECT_EQ(at.dx, c.dx) << c.id;
    EXPECT_EQ(at.dy, c.dy) << c.id;
    EXPECT_EQ(at.wrap, c.wrap) << c.id;
  }
}

TEST(TooltipTextTest, TheBoxDropsBelowThePointerOrSitsOnTheBottomEdgeAndFlipsAtTheRightEdge) {
  const float h = 720;
  // Text bounds 0.2 high around y 0.5: the box grows 16 px + 0.01 each way
  // and drops by the style size plus 0.05.
  const float text[4] = {0.1f, 0.4f, 0.5f, 0.6f};
  TooltipText::Box box = TooltipText::PlaceBox(text, 0.6f, 0.04f, h);
  EXPECT_FLOAT_EQ(box.x0, 0.1f - 0.01f - 64 / h);
  EXPECT_FLOAT_EQ(box.x1, 0.5f + 0.02f + 64 / h);
  EXPECT_FLOAT_EQ(box.shift, -0.09f);
  EXPECT_FLOAT_EQ(box.y0, 0.4f - 0.01f - 16 / h - 0.09f);
  EXPECT_FLOAT_EQ(box.y1, 0.6f + 0.01f + 16 / h - 0.09f);
  // Near the bottom the box's lower edge sits on the screen's edge.
  const float low[4] = {0.1f, -0.95f, 0.5f, -0.75f};
  box = TooltipText::PlaceBox(low, -0.8f, 0.04f, h);
  EXPECT_FLOAT_EQ(box.y0, -1.0f);
  EXPECT_FLOAT_EQ(box.y1 - box.y0, 0.2f + 0.02f + 32 / h);
  // A 1280 x 720 screen ends at x 16 / 9.
  EXPECT_FALSE(TooltipText::FlipsLeft(false, 1.0f, 0.7f, 1280, 720));
  EXPECT_TRUE(TooltipText::FlipsLeft(false, 1.1f, 0.7f, 1280, 720));
  EXPECT_TRUE(TooltipText::FlipsLeft(true, -1.0f, 0.1f, 1280, 720));
}

TEST(TooltipTextTest, AnElementsTooltipStandsBesideItOnTheSideTowardsTheMiddle) {
  UIScreenSize = {1280, 720};
  TooltipRequest request;
  const float leftRect[4] = {100, 200, 50, 40};
  request.Ask(14, 1, leftRect);
  Vec2 anchor, expected;
  bool flip = true;
  TooltipText::AnchorBeside(request, anchor, flip);
  EXPECT_FALSE(flip);
  PixelToScreen(expected, Vec2{162, 220});
  EXPECT_FLOAT_EQ(anchor.x, expected.x);
  EXPECT_FLOAT_EQ(anchor.y, expected.y);
  const float rightRect[4] = {640, 10, 32, 32};
  request.Ask(14, 1, rightRect);
  TooltipText::AnchorBeside(request, anchor, flip);
  EXPECT_TRUE(flip);
  PixelToScreen(expected, Vec2{658, 26});
  EXPECT_FLOAT_EQ(anchor.x, expected.x);
  // A request without a rectangle keeps the last one.
  request.Ask(14, 1, nullptr);
  TooltipText::AnchorBeside(request, anchor, flip);
  EXPECT_FLOAT_EQ(anchor.x, expected.x);
}

TEST(TooltipTextTest, ARestingPointerShowsThePairOnceAndLeavingHidesIt) {
  TooltipRequest request;
  int rebuilds = 0, framesShown = 0;
  for (int frame = 0; frame < 40; ++frame) {
    StepClock(16);
    request.Ask(44, 7, nullptr);
    request.Track(300, 200);
    if (request.rebuild) ++rebuilds, request.rebuild = false;
    if (request.shown) ++framesShown;
  }
  // Shown after the 0.25 s rest (frame 17 of 40), built once when it became visible.
  EXPECT_EQ(framesShown, 40 - 16);
  EXPECT_EQ(request.id, 44);
  EXPECT_EQ(request.arg, 7);
  EXPECT_GE(rebuilds, 1);
  EXPECT_LE(rebuilds, 2);
  StepClock(16);
  request.Track(300, 200);  // nothing asked this frame
  EXPECT_EQ(request.shown, 0);
  EXPECT_EQ(request.id, -1);
}

TEST(HudTextPiecesTest, LinesHintsAndColours) {
  EXPECT_EQ(ActionHintLine(11, "Open"), "<#FFFF><&11><#> <b1><#FEA4>Open<b0><#>\n ");
  EXPECT_EQ(StatValueLine("Health", 40, 90, 0xFFFF0000u),
            MarkupHeading("Health:") + "\t     <r><b1><#FF00>40<#><b0>\b<#F700> / 90<#>\n");
  EXPECT_EQ(StatValueLine("Shields", 0, 0, 0xFFFFCC00u), "");
  EXPECT_EQ(DarkenColour(0x80FF8844u), 0xFF7F4422u);
  EXPECT_STREQ(EtaPhrase(0), "Distant Future");
  EXPECT_STREQ(EtaPhrase(-1), "");
  EXPECT_EQ(DamageTypeTip(6), "");
  EXPECT_EQ(ActorTooltipText(nullptr), "");
}

class ActorTooltipTest : public battletest::BattleTest {};

TEST_F(ActorTooltipTest, CrewCreatureAndTheFallen) {
  RActor* crew = Add(1, Vec3(3, 3, 0), 62.5f, 0, true);
  crew->GetCrew()->mName = "Wren";
  crew->mArmourDurability = 30, crew->mArmourDurabilityMax = 50;
  const std::string mine = ActorTooltipText(crew);
  EXPECT_EQ(mine.find(MarkupTitle("WREN") + "\n\n"), 0u) << mine;
  EXPECT_NE(mine.find("Soldier"), std::string::npos) << mine;
  EXPECT_NE(mine.find(StatValueLine("Health", 62, 100, 0xFFFF0000u)), std::string::npos) << mine;
  EXPECT_NE(mine.find(StatValueLine("Armor", 30, 50, 0xFF888888u)), std::string::npos) << mine;
  EXPECT_EQ(mine.find("Shields"), std::string::npos) << "no shield, no line";

  RActor* enemy = Add(2, Vec3(9, 9, 0), 80.0f);
  enemy->mShield = 12, enemy->mShieldMax = 20;
  const std::string theirs = ActorTooltipText(enemy);
  EXPECT_EQ(theirs.find(MarkupTitle(ToUpper(enemy->GetClass() ? enemy->GetClass()->mName : ""))), 0u) << theirs;
  EXPECT_NE(theirs.find(StatValueLine("Shields", 12, 20, 0xFFFFCC00u)), std::string::npos) << theirs;
  EXPECT_EQ(theirs.find("Armor"), std::string::npos);
  EXPECT_EQ(theirs.find("Drag to change"), std::string::npos);

  enemy->mAlive = false;
  const std::string fallen = ActorTooltipText(enemy);
  EXPECT_NE(fallen.find(MarkupHeading("Status:") + "  K.O."), std::string::npos);
  EXPECT_EQ(fallen.find("Health"), std::string::npos);
}

}  // namespace
