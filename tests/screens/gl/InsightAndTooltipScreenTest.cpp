// The insight page and an item's build tooltip of a new game on the OpenGL
// device, written under $ORMHOLD_TEST_OUTPUT/screens/ for a person to look
// at: the grid with acquired, levelled and unknown insights and the points
// left, a weapon's tooltip with its requirements and hints, and the item
// report in the equip page's INFO area.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "GuiPanelTest.h"
#include "app/AppFixture.h"
#include "app/clock/GameClock.h"
#include "app/commands/UIEvents.h"
#include "app/game/Game.h"
#include "events/EventCodes.h"
#include "gui/pages/ProtoPage.h"
#include "gui/pages/QuadLayout.h"
#include "gui/tree/UIRouting.h"
#include "hud/HUD.h"
#include "hud/HudAtlas.h"
#include "hud/TooltipText.h"
#include "research/RResearch.h"
#include "research/TechItem.h"
#include "screens/PageSelect.h"
#include "screens/InsightGrid.h"
#include "strategy/base/Player.h"
#include "strategy/insights/Insight.h"
#include "support/GLContext.h"

namespace {

// Runs a whole game with its HUD on a rendering device, draws a few frames, then reads the picture
// back and counts bright pixels in chosen rectangles. SetUp builds in layers: shell, panels,
// library and atlas, clock, game, and last the HUD under the panel root. Each test carries the
// clock on from mNow in steps of 16, clears the target and updates before it saves. The pixel
// limits are loose, so they tell drawn from blank rather than compare exact images.
constexpr int kW = 1280, kH = 720;

class InsightAndTooltipScreenTest : public GuiPanelTest, protected AppShell {
 protected:
  void SetUp() override {
    EnterShell();
    // A fatal assertion inside a called helper returns only from that helper, so SetUp has to ask
    // for the failure itself and stop before it uses a half-built shell.
    ASSERT_FALSE(HasFatalFailure());
    OpenPanels("insight page", kW, kH);
    ASSERT_FALSE(HasFatalFailure());
    gShell.mLibrary = std::make_unique<CSLibrary>();
    HudAtlas::Build();
    // Two steps give the clock a first interval of 16. mNow starts at 1016 so that the tests
    // continue from here without a jump.
    GameClock::Step(1000, false, false);
    GameClock::Step(1016, false, false);
    mGame = std::make_unique<Game>();
    PostUIEvent(UIEvent{NEW_GAME_SLOW, -1}, -1);
    mHud = new HUD;
    mRoot->Root()->AddChild(mHud);
  }
  void TearDown() override {
    // Takes things down in the reverse of SetUp: the widget tree goes while the game still exists,
    // and the panels and shell go after both. mHud must not be used past this line.
    mRoot.reset();
    mGame.reset();
    ClosePanels();
    LeaveShell();
  }
  gfx::ReadbackImage Save(const std::string& name) {
    gfx::ReadbackImage img;
    EXPECT_TRUE(mScreen.Device().ReadBack(img));
    // Pixels are four bytes with alpha last, so indices 3, 7, 11 and so on are set to 255.
    // Otherwise leftover blending alpha could make parts of the PNG see-through.
    for (size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
    const char* root = std::getenv("ORMHOLD_TEST_OUTPUT");
    testsupport::WritePng((std::filesystem::path(root ? root : ".") / "screens" / (name + ".png")).string(), img);
    return img;
  }
  void Clear() {
    mScreen.Device().SetRenderTarget(nullptr);
    Gfx::SetClearColour(0.07f, 0.09f, 0.12f, 1.0f);
    Gfx::Clear(Gfx::GFX_COLOUR_BUFFER_BIT | Gfx::GFX_DEPTH_BUFFER_BIT);
  }
  // Counts pixels whose red, green and blue add up to more than 300; a grey of 100 each is not
  // counted, one of 101 is. The clear colour adds up to about 71, so bare background never counts.
  // The right and bottom edges are excluded, and nothing is clipped, so callers must pass a
  // rectangle inside the image.
  static int Lit(const gfx::ReadbackImage& img, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const testsupport::Rgba p = testsupport::At(img, x, y);
        n += p.r + p.g + p.b > 300;
      }
    return n;
  }
  std::unique_ptr<Game> mGame;
  HUD* mHud = nullptr;
  uint32_t mNow = 1016;
};

}  // namespace

TEST_F(InsightAndTooltipScreenTest, TheInsightGridWithPointsLevelsAndUnknownInsights) {
  CPlayer& player = CPlayer::Get();
  player.SetFlag(12);
  player.SetFlag(19);
  player.mInsightPoints = 1234;
  RResearch* research = RResearch::Get();
  ASSERT_NE(research, nullptr);
  // The first column acquired with rising levels, one combat insight at 0,
  // the rest unknown.
  for (int id : {0, 3, 8, 15, 16, 20, 21, 22, 23, 1}) Insight::Acquire(id);
  research->mInsightLevels[0] = 4;
  research->mInsightLevels[3] = 2;
  research->mInsightLevels[8] = 1;
  mHud->ShowScreen(HUD::kFirstPage + UIInsightGrid::kSlot);
  auto* page = dynamic_cast<UIInsightGrid*>(mHud->CurrentScreen());
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->IsAvailable());
  for (int i = 0; i < 3; ++i) {
    GameClock::Step(mNow += 16, false, false);
    Clear();
    mRoot->Update();
  }
  const gfx::ReadbackImage img = Save("InsightGrid");
  // Checked as fatal because the code below indexes the buttons directly.
  ASSERT_EQ(page->mButtons.size(), GetInsights().size());
  // The grid keeps its proportions inside the content.
  const float ratio = page->mHolder->width / page->mHolder->height;
  EXPECT_GE(ratio, 1.9f - 1e-3f);
  EXPECT_LE(ratio, 2.17f + 1e-3f);
  // An acquired insight's button shows its name and pips; an unknown one is
  // faint: far fewer bright pixels.
  const UIInsightButton* known = page->mButtons[0];
  const UIInsightButton* unknown = nullptr;
  for (const UIInsightButton* b : page->mButtons)
    if (!unknown && !InsightAt(b->mIndex)->IsAcquired()) unknown = b;
  ASSERT_NE(unknown, nullptr);
  // Widget positions are relative to the parent, so the offsets of all ancestors are added to get
  // a place on the screen. A button at (10, 20) in a holder at (30, 40) under a root at (0, 0)
  // lies at (40, 60).
  auto at = [&](const UIInsightButton* b) {
    Vec2 p{b->x, b->y};
    for (const UIRect* r = b->parent; r; r = r->parent) p.x += r->x, p.y += r->y;
    return p;
  };
  const Vec2 k = at(known), u = at(unknown);
  EXPECT_GT(Lit(img, int(k.x), int(k.y), int(k.x + known->width), int(k.y + known->height)), 100);
  EXPECT_LT(Lit(img, int(u.x), int(u.y), int(u.x + unknown->width), int(u.y + unknown->height)), 10);
  EXPECT_EQ(known->mTooltip.code, 32);
  EXPECT_EQ(unknown->mTooltip.code, -1);
}

TEST_F(InsightAndTooltipScreenTest, AWeaponsBuildTooltip) {
  int index = -1;
  // Takes the first weapon that has a description and at least two ingredients, so the test relies
  // on no fixed index; the loop ends as soon as one is found.
  for (int i = 0; i < TechCount() && index < 0; ++i)
    if (TechAt(i)->mType == TT_WEAPON && TechAt(i)->mIngredients.size() >= 2 && !TechAt(i)->mDesc.empty()) index = i;
  ASSERT_GE(index, 0);
  // The pointer sits in the middle of the element asked about below: 280 + 40 / 2 = 300 and 180 +
  // 40 / 2 = 200.
  UpdateHoverAt(300, 200);
  for (int i = 0; i < 60; ++i) {
    GameClock::Step(mNow += 16, false, false);
    Clear();
    const float element[4] = {280, 180, 40, 40};
    // The request is repeated in every one of the 60 frames, ahead of the HUD's update, as a
    // widget under a resting pointer would do.
    mHud->Tooltip().Ask(30, index, element);
    mHud->Update();
    mHud->Tooltip().rebuild = true;
    TooltipText::Build(mHud->Tooltip());
  }
  EXPECT_NE(mHud->Tooltip().text.find("Requirements:"), std::string::npos);
  const gfx::ReadbackImage img = Save("ItemBuildTooltip");
  EXPECT_GT(Lit(img, 300, 150, 700, 500), 1500);
  // The far corner must stay nearly dark, which shows that the bright pixels above belong to a
  // tooltip near the pointer and not to a screen lit all over.
  EXPECT_LT(Lit(img, 900, 400, 1270, 710), 50);
}

TEST_F(InsightAndTooltipScreenTest, TheEquipPagesItemReportDescribesTheSelectedItem) {
  int index = -1;
  for (int i = 0; i < TechCount() && index < 0; ++i)
    if (TechAt(i)->mType == TT_WEAPON && TechAt(i)->mPrimary > 0 && !TechAt(i)->mDesc.empty()) index = i;
  ASSERT_GE(index, 0);
  mHud->ShowScreen(HUD::kFirstPage + 2);
  SelectEntry(SEL_ITEM, index);
  for (int i = 0; i < 3; ++i) {
    GameClock::Step(mNow += 16, false, false);
    Clear();
    mRoot->Update();
  }
  const gfx::ReadbackImage img = Save("EquipItemReport");
  UILayoutFullscreenQuad* page = mHud->CurrentScreen()->AsQuadLayout();
  ASSERT_NE(page, nullptr);
  // The report's rows lie inside the INFO area, under its title plate.
  Vec2 info{page->mInfoArea->x, page->mInfoArea->y};
  for (const UIRect* r = page->mInfoArea->parent; r; r = r->parent) info.x += r->x, info.y += r->y;
  // Insets of 24 at the sides and bottom and 60 at the top keep the area's border and title out of
  // the count, so only the report's own rows can pass the check.
  const int x0 = int(info.x + 24), y0 = int(info.y + 60);
  const int x1 = int(info.x + page->mInfoArea->width - 24), y1 = int(info.y + page->mInfoArea->height - 24);
  EXPECT_GT(Lit(img, x0, y0, x1, y1), 100);
}
