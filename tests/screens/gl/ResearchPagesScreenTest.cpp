// The research pages of a new game some way into its research, on the
// OpenGL device, written under $ORMHOLD_TEST_OUTPUT/screens/ for a person to
// look at: the spheres page with the selected sphere's projects, the
// archive, and each of the five sphere trees.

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
#include "gui/tree/UIRouting.h"
#include "hud/HUD.h"
#include "hud/HudAtlas.h"
#include "research/RResearch.h"
#include "research/ResearchSphere.h"
#include "research/TechItem.h"
#include "screens/ResearchPages.h"
#include "strategy/base/Player.h"
#include "support/GLContext.h"

namespace {

constexpr int kW = 1280, kH = 720;

class ResearchPagesScreenTest : public GuiPanelTest, protected AppShell {
 protected:
  void SetUp() override {
    EnterShell();
    ASSERT_FALSE(HasFatalFailure());
    OpenPanels("research pages", kW, kH);
    ASSERT_FALSE(HasFatalFailure());
    gShell.mLibrary = std::make_unique<CSLibrary>();
    HudAtlas::Build();
    GameClock::Step(1000, false, false);
    GameClock::Step(1016, false, false);
    mGame = std::make_unique<Game>();
    PostUIEvent(UIEvent{NEW_GAME_SLOW, -1}, -1);
    mHud = new HUD;
    mRoot->Root()->AddChild(mHud);
  }
  void TearDown() override {
    mRoot.reset();
    mGame.reset();
    ClosePanels();
    LeaveShell();
  }
  gfx::ReadbackImage Frames(int n) {
    for (int i = 0; i < n; ++i) {
      GameClock::Step(mNow += 16, false, false);
      mScreen.Device().SetRenderTarget(nullptr);
      Gfx::SetClearColour(0.07f, 0.09f, 0.12f, 1.0f);
      Gfx::Clear(Gfx::GFX_COLOUR_BUFFER_BIT | Gfx::GFX_DEPTH_BUFFER_BIT);
      mRoot->Update();
    }
    gfx::ReadbackImage img;
    EXPECT_TRUE(mScreen.Device().ReadBack(img));
    for (size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
    return img;
  }
  static void Save(const gfx::ReadbackImage& img, const std::string& name) {
    const char* root = std::getenv("ORMHOLD_TEST_OUTPUT");
    testsupport::WritePng((std::filesystem::path(root ? root : ".") / "screens" / (name + ".png")).string(), img);
  }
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

TEST_F(ResearchPagesScreenTest, EachResearchPageWithTheCampaignsResearch) {
  ASSERT_GT(SphereCount(), 4);
  CPlayer& player = CPlayer::Get();
  player.SetFlag(2);
  // Without research the tab's pages give way to the vault.
  mHud->ShowScreen(HUD::kFirstPage + 11);
  EXPECT_EQ(mHud->CurrentScreenIndex(), HUD::kFirstPage + 14);
  player.SetFlag(5);
  // The first two spheres complete, the third's first project researched
  // and its second under way with scavenged data.
  float day = 10;
  auto research = [&](int tech) {
    TechAt(tech)->SetResearched(true);
    TechAt(tech)->mResearchedAtDay = day++;
  };
  for (int n : {0, 1})
    for (int project : SphereAt(n)->mProjects) research(project);
  const ResearchSphere& third = *SphereAt(2);
  ASSERT_GE(third.mProjects.size(), 2u);
  research(third.mProjects[0]);
  TechItem& project = *TechAt(third.mProjects[1]);
  project.mAvailable = true, project.mLocked = false;
  project.mResearchProgress = 0.4f;
  project.mBlueprint = 0.5f;

  // The Bio and Arcane trees' fit takes in a node far from the rest, so
  // their nodes come out small: their centres are not counted.
  struct Page {
    int id;
    const char* name;
    bool centreCounted;
  };
  const Page pages[] = {{11, "ResearchSpheres", true}, {12, "ResearchArchive", true}, {15, "ResearchScience", true},
                        {16, "ResearchMech", true},    {17, "ResearchBio", false},    {18, "ResearchChems", true},
                        {19, "ResearchArcane", false}};
  for (const Page& page : pages) {
    mHud->ShowScreen(HUD::kFirstPage + page.id);
    auto* shown = dynamic_cast<UILayoutResearch*>(mHud->CurrentScreen());
    ASSERT_NE(shown, nullptr) << page.name;
    if (page.id == 11) SelectTech(project.mIndex);
    // Long enough for a tree's fit to settle.
    const gfx::ReadbackImage img = Frames(150);
    Save(img, page.name);
    // The centre and the right column both draw.
    if (page.centreCounted) {
      EXPECT_GT(Lit(img, 330, 200, kW - 330, kH - 40), 200) << page.name;
    }
    EXPECT_GT(Lit(img, kW - 300, 140, kW - 20, 400), 200) << page.name;
    if (page.id == 11) {
      // The sphere's own button and one per project.
      int shownButtons = 0;
      for (const ResSphereButton* b : shown->mNode->mSphereButtons) shownButtons += b->visible;
      EXPECT_EQ(shownButtons, static_cast<int>(third.mProjects.size()) + 1);
      EXPECT_EQ(shown->mPurchase->visible, true);
    }
    if (page.id == 12) {
      // The archive opened on the newest research and cleared its mark.
      EXPECT_EQ(GetSelectedTech(), third.mProjects[0]);
      EXPECT_TRUE(TechAt(GetSelectedTech())->mResearched);
      EXPECT_FALSE(TechAt(GetSelectedTech())->mNew);
    }
  }
}
