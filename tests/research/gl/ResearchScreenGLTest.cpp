// The research screen on the OpenGL device with the packed starter data: the
// tree of the Science branch beside the sphere map, the same screen with the
// research-view switch on (preview, description and the selected node's
// label), and the sphere map alone. Written under
// $ORMHOLD_TEST_OUTPUT/research/ for a person to look at.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "gui/gl/GuiPanelTest.h"
#include "core/data/CDatum.h"
#include "core/data/CSLibrary.h"
#include "core/data/NamePool.h"
#include "gui/tree/UIColours.h"
#include "gui/tree/UIRouting.h"
#include "hud/HudAtlas.h"
#include "research/NodeCards.h"
#include "research/RResearch.h"
#include "research/ResearchScreenPage.h"
#include "research/ResearchSphere.h"
#include "research/ResearchView.h"
#include "research/SphereFixture.h"
#include "research/SphereMap.h"
#include "research/TechItem.h"
#include "strategy/base/Player.h"
#include "support/GLContext.h"
#include "support/RuleWorld.h"

namespace {

constexpr int kW = 1280, kH = 720;

class ResearchScreenGLTest : public GuiPanelTest {
 protected:
  void SetUp() override {
    OpenPanels("research screen", kW, kH);
    ASSERT_FALSE(HasFatalFailure());
    HudAtlas::Build();
    mNames = std::make_unique<NamePool>();
    mLibrary = std::make_unique<CSLibrary>();
    mResearch = std::make_unique<RResearch>();
    ASSERT_GT(TechCount(), 50);
    ASSERT_GT(SphereCount(), 14);
    mResearch->ResetProgress();
    ResearchSphere::ResetAll();
    ResetResearchView();
    mBase.mRate = 30.0f;
    mBase.mFlags = (uint64_t{1} << 15) | (uint64_t{1} << 16);
    // A campaign some months in: the first four spheres complete, the
    // spheres after them open with a project under way, the rest waiting.
    for (TechItem* item : GetTechList())
      if (item->mEnc >= 0 && item->mEnc < 300) item->mAvailable = true, item->mLocked = false;
    for (int n : {0, 1, 2, 3})
      for (int project : SphereAt(n)->mProjects) TechAt(project)->mResearched = true;
    // Every researched module but the last stands in the base; the last one
    // shows its alert.
    int id = 21, last = -1;
    for (const TechItem* item : GetTechList())
      if (item->mResearched && item->mType == TT_MODULE) last = item->mIndex;
    for (const TechItem* item : GetTechList())
      if (item->mResearched && item->mType == TT_MODULE && item->mIndex != last && id < 50)
        mWorld.mModules[id++] = testsupport::FakeModule{item->mIndex, 1, true};
    for (int n = 0; n < SphereCount(); ++n)
      if (TechItem* next = TechAt(ResearchSphere::FindNextProject(n))) next->mResearchProgress = 0.15f + 0.1f * (n % 7);
    SphereAt(7)->mPriority = 3;
    SphereAt(5)->mPriority = 0;
    ResearchSphere::SelectSphere(4);
    // The activity as it stands after a few seconds on screen.
    for (ResearchSphere* sphere : GetSpheres())
      if (ResearchSphere::IsResearching(sphere->mNumber)) sphere->mGlowLevel = sphere->mSparkLevel = 1.0f;
    for (TechItem* item : GetTechList())
      if (item->IsCurrentProject()) item->mGlowLevel = item->mSparkLevel = 1.0f;
  }
  void TearDown() override {
    mResearch.reset();
    mLibrary.reset();
    CDatumRegistry::Get().Clear();
    mNames.reset();
    CPlayer::Get().mFlags = 0;
    SetResearchViewSwitch(false);
    ResetResearchView();
    ClosePanels();
  }
  void ClearScene() {
    Gfx::SetClearColour(0.07f, 0.09f, 0.12f, 1.0f);
    Gfx::Clear(Gfx::GFX_COLOUR_BUFFER_BIT | Gfx::GFX_DEPTH_BUFFER_BIT);
  }
  gfx::ReadbackImage Shot(const std::string& name) {
    gfx::ReadbackImage img;
    EXPECT_TRUE(mScreen.Device().ReadBack(img));
    for (size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
    const char* root = std::getenv("ORMHOLD_TEST_OUTPUT");
    testsupport::WritePng((std::filesystem::path(root ? root : ".") / "research" / (name + ".png")).string(), img);
    return img;
  }
  // Two frames, so the fit of the first is in place and the hover is settled.
  void DrawPage(ResearchScreenPage& page) {
    for (int frame = 0; frame < 2; ++frame) {
      ClearScene();
      page.Draw(Vec2{0, 0});
      ResearchEndFrame();
    }
  }

  FakeBase mBase;
  testsupport::FakeWorld mWorld;
  std::unique_ptr<NamePool> mNames;
  std::unique_ptr<CSLibrary> mLibrary;
  std::unique_ptr<RResearch> mResearch;
};

int Brightness(const testsupport::Rgba& p) { return p.r + p.g + p.b; }

TEST_F(ResearchScreenGLTest, TheScienceTreeBesideTheSphereMap) {
  ResearchScreenPage page;
  page.SetRect(0, 0, kW, kH);
  CPlayer::Get().mFlags = 0;
  UpdateHoverAt(5, 5);
  DrawPage(page);
  const gfx::ReadbackImage img = Shot("ResearchScreen");
  // Every shown node of the tree lands inside the tree's rectangle, and its
  // card is drawn over the black backdrop.
  const float side = kW * 0.36f;
  int shown = 0, lit = 0;
  for (const TechItem* item : GetTechList()) {
    if (!item->mShown) continue;
    ++shown;
    const Vec2 p = ResearchTreeToScreen(Vec2{item->mPX, item->mPY});
    EXPECT_GE(p.x, side) << item->mName;
    EXPECT_LE(p.x, kW - 16.0f) << item->mName;
    EXPECT_GE(p.y, 64.0f) << item->mName;
    EXPECT_LE(p.y, kH - 24.0f) << item->mName;
    if (Brightness(testsupport::At(img, int(p.x), int(p.y))) > 120) ++lit;
  }
  EXPECT_GT(shown, 8);
  EXPECT_GT(lit, shown / 2);
  // The sphere map's spheres are drawn in the side panel.
  const Vec2 sphere = SphereMapToScreen(0);
  EXPECT_LT(sphere.x, side);
  EXPECT_GT(Brightness(testsupport::At(img, int(sphere.x), int(sphere.y))), 120);
}

TEST_F(ResearchScreenGLTest, TheResearchViewShowsThePreviewAndTheLabel) {
  ResearchScreenPage page;
  page.SetRect(0, 0, kW, kH);
  SetResearchViewSwitch(true);
  const int launcher = FindTechIndex("Grenade Launcher");
  ASSERT_GE(launcher, 0);
  SelectTech(launcher);
  DrawPage(page);
  Shot("ResearchScreenTree");
  EXPECT_TRUE(GetResearchViewState().mActive);
}

TEST_F(ResearchScreenGLTest, TheSphereMapAlone) {
  CPlayer::Get().mFlags = uint64_t{1} << kResearchViewFlag;
  for (int frame = 0; frame < 2; ++frame) {
    ClearScene();
    DrawSphereMap(Vec2{40, 40}, Vec2{kW - 80.0f, kH - 80.0f});
  }
  const gfx::ReadbackImage img = Shot("SphereMap");
  for (int n = 0; n < SphereCount(); ++n) {
    const Vec2 p = SphereMapToScreen(n);
    EXPECT_GT(p.x, 40.0f);
    EXPECT_LT(p.x, kW - 40.0f);
    EXPECT_GT(p.y, 40.0f);
    EXPECT_LT(p.y, kH - 40.0f);
  }
  (void)img;
}

}  // namespace
