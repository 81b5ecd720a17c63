// The cutscenes on the OpenGL device, written under
// $ORMHOLD_TEST_OUTPUT/cutscenes/ for a person to look at: a text
// cutscene's speaker line on the message page with the officer's portrait,
// and frames of the opening over the planet (the fade in from black, the
// title card, the fade to white) and the end card of the closing scene.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "GuiPanelTest.h"
#include "app/AppFixture.h"
#include "app/clock/GameClock.h"
#include "app/commands/UIEvents.h"
#include "app/game/Game.h"
#include "cutscenes/CutsceneControl.h"
#include "cutscenes/EasyScript.h"
#include "cutscenes/PlayScript.h"
#include "events/EventCodes.h"
#include "events/StoryDB.h"
#include "events/StoryEntry.h"
#include "events/messages/EventStub.h"
#include "events/screen/REvents.h"
#include "gui/panels/GUIRenderer.h"
#include "events/story/SpeakerPortraits.h"
#include "hud/EventStack.h"
#include "hud/HudAtlas.h"
#include "gui/tree/UIRoot.h"
#include "hud/MessagePage.h"
#include "hud/ScreenFlash.h"
#include "render/textures/TextureDecode.h"
#include "render/textures/Texturehandler.h"
#include "support/GLContext.h"

namespace {

constexpr int kW = 1280, kH = 720;

class CutsceneScreenTest : public GuiPanelTest, protected AppShell {
 protected:
  void SetUp() override {
    EnterShell();
    ASSERT_FALSE(HasFatalFailure());
    OpenPanels("cutscenes", kW, kH);
    ASSERT_FALSE(HasFatalFailure());
    gShell.mLibrary = std::make_unique<CSLibrary>();
    HudAtlas::Build();
    mGame = std::make_unique<Game>();
    mGame->NewGame(0, -1);
  }
  void TearDown() override {
    StartCutscene(-1);
    mPage.reset();
    mGame.reset();
    ClosePanels();
    LeaveShell();
  }
  void Clear() {
    Gfx::SetClearColour(0.35f, 0.37f, 0.4f, 1.0f);
    Gfx::Clear(Gfx::GFX_COLOUR_BUFFER_BIT | Gfx::GFX_DEPTH_BUFFER_BIT);
  }
  // Frames of the message page (when there is one), as the UI tree draws
  // it, and of the event stack.
  void PageFrames(int n) {
    for (int i = 0; i < n; ++i) {
      GameClock::Step(mNow += 16, false, false);
      Clear();
      if (mPage) DrawTree(mPage.get(), 0, 0);
      EventStack::Render(*REvents::Get(), 1.0f / 60);
    }
  }
  // One frame of a coded scene at its time t: its update, then its overlay
  // and the over-UI flash as the frame render draws them.
  void SceneFrame(PlayScript& scene, float t) {
    scene.mTime = t;
    scene.mProgress = ClampRatio(t, scene.mDuration);
    scene.Update(0.016f);
    Clear();
    scene.RenderOverlay();
    ScreenFlash::Over().Draw();
  }
  static long Sum(const gfx::ReadbackImage& img, int x0, int y0, int x1, int y1) {
    long s = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const testsupport::Rgba p = testsupport::At(img, x, y);
        s += p.r + p.g + p.b;
      }
    return s;
  }
  static int Bright(const gfx::ReadbackImage& img, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const testsupport::Rgba p = testsupport::At(img, x, y);
        n += p.r + p.g + p.b > 500;
      }
    return n;
  }
  // The title card's colour: red well above blue.
  static int Orange(const gfx::ReadbackImage& img, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const testsupport::Rgba p = testsupport::At(img, x, y);
        n += p.r > p.b + 100;
      }
    return n;
  }
  gfx::ReadbackImage Shot(const std::string& name) {
    gfx::ReadbackImage img = mScreen.Snapshot(name);
    const char* root = std::getenv("ORMHOLD_TEST_OUTPUT");
    testsupport::WritePng((std::filesystem::path(root ? root : ".") / "cutscenes" / (name + ".png")).string(), img);
    return img;
  }

  std::unique_ptr<Game> mGame;
  std::unique_ptr<UIMessage> mPage;
  uint32_t mNow = 1000;
};

TEST_F(CutsceneScreenTest, ATextCutscenesSpeakerLine) {
  IconSheetSources sources;
  sources.portraitImageName = &PortraitImageName;
  sources.mirrorHead = &PortraitHeadMirrored;
  SetIconSheetSources(std::move(sources));
  Texturehandler::Get()->LoadTexture("GUI/Icons.PNG", true);
  auto& script = *static_cast<EasyScript*>(CutsceneAt(kCutOutro));
  script.LoadText(
      "Sparks+:\nCaptain, the storm is breaking.\nEvery reading I have says the same: the sky is clearing, and it is "
      "staying clear.\n");
  StartCutscene(kCutOutro);
  EventMessage* line = REvents::Get()->Current();
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->Title(), "CUTSCENE");
  EXPECT_EQ(line->Form(), kFormCutsceneDialog);
  PageFrames(90);  // its card settled in its slot
  mPage = std::make_unique<UIMessage>();
  mPage->SetRect(0, 0, kW, kH);
  mPage->ShowMessage(line);
  mPage->StepForms(1);  // shown whole, as a first click shows it
  PageFrames(40);
  const gfx::ReadbackImage shown = Shot("ScriptSpeakerLine");
  // The page's light plate behind the text, lighter than the grey around it.
  EXPECT_GT(Sum(shown, kW / 2 - 50, 400, kW / 2 + 50, 410), Sum(shown, 20, 20, 120, 30) + 100000);
  // The line's dark text on the plate: its first line darker than the bare
  // plate below it.
  EXPECT_LT(Sum(shown, 280, 333, 520, 348), Sum(shown, 280, 390, 520, 405) - 200000);
  // The speaker's portrait frame with the officer's head at the bottom
  // left, darker than the page's grey.
  EXPECT_LT(Sum(shown, 110, 620, 190, 680), Sum(shown, 500, 200, 580, 260) - 200000);
  if (auto* stub = dynamic_cast<EventStub*>(line)) stub->mResolved = true;
}

TEST_F(CutsceneScreenTest, FramesOfTheOpeningOverThePlanetAndTheEndCard) {
  StartCutscene(kCutIntro1);
  PlayScript& intro = *GetCurrentCutscene();
  // At 1 s: nearly black, fading in.
  SceneFrame(intro, 1.0f);
  const gfx::ReadbackImage early = Shot("IntroFadeIn");
  EXPECT_LT(Sum(early, 600, 300, 680, 380), 80L * 80 * 3 * 30);
  // At 10 s: the title card at the lower left, nothing at the upper right.
  ScreenFlash::Over() = ScreenFlash{};
  SceneFrame(intro, 10.0f);
  const gfx::ReadbackImage card = Shot("IntroTitleCard");
  EXPECT_GT(Orange(card, 60, kH - 130, 600, kH - 40), 1000);
  EXPECT_EQ(Orange(card, kW - 400, 40, kW - 40, 200), 0);
  // Near its end, with the true mission done: fading to white.
  StoryEntry* mission = StoryDB::Get() ? StoryDB::Get()->FindEntry("TRUEMISSION") : nullptr;
  ASSERT_NE(mission, nullptr);
  mission->mStatus = STORY_DONE;
  SetCutsceneFlags(1);
  ScreenFlash::Over() = ScreenFlash{};
  SceneFrame(intro, 39.5f);
  EXPECT_FLOAT_EQ(intro.mTime, 39.5f);
  // White at (39.5 - 37) / 3 of full strength over the whole screen.
  EXPECT_EQ(ScreenFlash::Over().mFrom, 0xD4FFFFFFu);
  const gfx::ReadbackImage white = Shot("IntroFadeToWhite");
  EXPECT_NE(Sum(white, 600, 300, 680, 380), Sum(card, 600, 300, 680, 380));

  StartCutscene(kCutEnd);
  PlayScript& end = *GetCurrentCutscene();
  ScreenFlash::Over() = ScreenFlash{};
  SceneFrame(end, 12.0f);
  const gfx::ReadbackImage theEnd = Shot("EndCard");
  EXPECT_GT(Bright(theEnd, kW / 2 - 200, kH / 2 - 120, kW / 2 + 200, kH / 2 + 40), 300);
  EXPECT_EQ(Bright(theEnd, 20, 20, 300, 120), 0);
}

}  // namespace
