// The cutscenes on the OpenGL device, written under
// $ORMHOLD_TEST_OUTPUT/cutscenes/ for a person to look at: a text
// cutscene's speaker line on the message page with the officer's portrait,
// and frames of the opening over the planet (the fade in from black, the
// title card, the fade to white), the end card of the closing scenes with
// their icons, and the tutorial menu's choice buttons with theirs.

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
#include "gui/widgets/ChoiceButtons.h"
#include "gui/widgets/WidgetDraw.h"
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

// Pixels of the box in the icons' dark outline ink, and in the catalyst's
// light purple (the dock's small hexagon is a darker purple).
int Ink(const gfx::ReadbackImage& img, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const testsupport::Rgba p = testsupport::At(img, x, y);
      n += p.r + p.g + p.b < 100;
    }
  return n;
}
int LightPurple(const gfx::ReadbackImage& img, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const testsupport::Rgba p = testsupport::At(img, x, y);
      n += p.b > 180 && p.r > 130 && p.b > p.g + 50;
    }
  return n;
}

// The end card's HUD atlas icons: the dock (228) on both endings, the
// catalyst (230) docked in it only on the best one, "The End" under them.
TEST_F(CutsceneScreenTest, TheEndCardsIconsAndTheBestEndingsCatalyst) {
  Texturehandler::Get()->LoadTexture("GUI/Icons.PNG", true);
  const int cx = kW / 2, cy = kH / 2;
  const int ids[2] = {kCutEnd, kCutEndBest};
  const char* names[2] = {"EndCardIcons", "EndCardBestIcons"};
  int catalyst[2] = {};
  for (int k = 0; k < 2; ++k) {
    StartCutscene(ids[k]);
    PlayScript& end = *GetCurrentCutscene();
    ScreenFlash::Over() = ScreenFlash{};
    SceneFrame(end, 12.0f);  // the card fully in, 192 pixels
    const gfx::ReadbackImage img = Shot(names[k]);
    // The dock's plinth in the card's lower half, outlined in ink; nothing
    // of it far from the card.
    EXPECT_GT(Ink(img, cx - 96, cy, cx + 96, cy + 80), 600) << names[k];
    EXPECT_EQ(Ink(img, 20, 20, 300, 120), 0) << names[k];
    catalyst[k] = LightPurple(img, cx - 64, cy - 96, cx + 64, cy + 32);
    // The text under the card.
    EXPECT_GT(Bright(img, cx - 150, cy + 100, cx + 150, cy + 160), 200) << names[k];
  }
  EXPECT_LT(catalyst[0], 50) << "the plain ending's dock stands empty";
  EXPECT_GT(catalyst[1], 800) << "the best ending's catalyst in it";
}

// The tutorial menu's choice buttons draw their icons in their boxes even
// when an earlier draw left the icon shader clipped to another icon's cell
// (every page that draws an outlined icon leaves its clip behind).
TEST_F(CutsceneScreenTest, TheTutorialMenusIconBoxesShowTheirIcons) {
  Texturehandler::Get()->LoadTexture("GUI/Icons.PNG", true);
  const int icons[2] = {46, 5};
  for (int index = 0; index < 2; ++index) {
    UITutorialsButton button(index, index == 0 ? "Show Tutorial" : "Free Play",
                             index == 0 ? "Display Training Materials In-Game" : "Skip Training for a Streamlined Game");
    EXPECT_EQ(button.IconFor(index), icons[index]);
    button.SetRect(kW / 2 - 175, kH / 2, 250, 48);
    long drawn[2] = {};
    for (int pass = 0; pass < 2; ++pass) {
      Clear();
      // Pass 0 with the clip open, pass 1 left on the library icon's cell.
      if (pass == 0) SetEffectVector("g_IcoClip", -10, -10, 10, 10);
      else DrawIconClip(838, 0);
      DrawTree(&button, 0, 0);
      const gfx::ReadbackImage img = Shot(index == 0 ? "TutorialMenuShowTutorial" : "TutorialMenuFreePlay");
      // The icon's square on its disc left of the button.
      const int x = kW / 2 - 175 - 8 - 60, y = kH / 2 + 24;
      drawn[pass] = Sum(img, x - 20, y - 20, x + 20, y + 20);
    }
    EXPECT_GT(drawn[0], 0);
    EXPECT_NEAR(double(drawn[1]), double(drawn[0]), 0.02 * double(drawn[0]))
        << "the icon of choice " << index << " drawn whatever clip was left";
  }
  SetEffectVector("g_IcoClip", -10, -10, 10, 10);
}

}  // namespace
