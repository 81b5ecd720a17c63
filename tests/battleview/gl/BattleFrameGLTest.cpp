// The battle in the running game: the program's own Main on the packed data
// and the OpenGL device, a new campaign whose tutorial card the player has
// closed on its first frame, the first mission's battle started
// through the battle request as the tactical tests start it, a few frames
// of play, then the shell's own frame drawn at 1280 x 720 and written to
// $ORMHOLD_TEST_OUTPUT/battle/FirstMissionFrame.png for a person to look at;
// and a page over the campaign's main view, whose scene is drawn once and
// kept behind it.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>

#include "app/AppFixture.h"
#include "app/cameras/CameraRig.h"
#include "app/cameras/GameCam.h"
#include "app/clock/GameClock.h"
#include "app/commands/UIEvents.h"
#include "app/game/Game.h"
#include "app/game/SceneView.h"
#include "app/shell/DeviceEvents.h"
#include "app/shell/FrameLoop.h"
#include "app/shell/Main.h"
#include "battle/RArena.h"
#include "battle/RBattle.h"
#include "battle/RActor.h"
#include "battle/RBattlefield.h"
#include "core/math/Noise.h"
#include "core/math/ScreenCoords.h"
#include "cutscenes/TutorialMgr.h"
#include "events/EventCodes.h"
#include "events/scheduler/EventScheduler.h"
#include "gui/panels/GUIRenderer.h"
#include "gui/pages/ProtoPage.h"
#include "gui/tree/UIRoot.h"
#include "hud/DeferredEvent.h"
#include "hud/HUD.h"
#include "hud/ScreenFlash.h"
#include "platform/framework/VirtualKeys.h"
#include "platform/framework/WindowMessages.h"
#include "platform/gfx/GLDevice.h"
#include "render/engine/Font.h"
#include "render/engine/Graphics.h"
#include "render/gfx/D3DDevice.h"
#include "render/gfx/Gfx.h"
#include "render/gfx/Pick.h"
#include "render/gfx/Technique.h"
#include "render/screen/RenderTargets.h"
#include "render/screen/SceneBackdrop.h"
#include "render/textures/Texturehandler.h"
#include "support/ManSquad.h"
#include "support/GLContext.h"
#include "strategy/base/ItemRef.h"
#include "strategy/base/Player.h"
#include "strategy/crew/CUnit.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720;

class BattleFrameGL : public ::testing::Test, protected AppShell {
 protected:
  static void SetUpTestSuite() { testsupport::OpenGLContext("battle frame test", kWidth, kHeight); }

  void SetUp() override {
    EnterShell();
    EnterScratchRunFolder();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(testsupport::UseGLContext());
    mDevice = std::make_unique<gfx::GLDevice>(kWidth, kHeight);
    ASSERT_TRUE(mDevice->Ok()) << mDevice->Log();
    D3DDevice = mDevice.get();
    UIScreenSize = {kWidth, kHeight};
    Gfx::Reset();
    Gfx::RenderMode(Gfx::GFX_RENDER);
    Gfx::SetEndHook(nullptr);
    Gfx::ResetTransformCache();
    mHandler = std::make_unique<Texturehandler>();
    // The start-up textures and the font sheet, as the shell's first loading
    // stage loads and binds them before the renderer core is made: without
    // the font no text of the frame is drawn.
    mHandler->loadtextures();
    Font::setfont(mHandler->gettextureid(TEX_FONT));
    mCore = std::make_unique<CGraphics>();
    ASSERT_NE(Gfx::GetEffect(), nullptr);
    // The window's reset: the viewport and the projection of the frame.
    fw::BackBufferDesc backBuffer{};
    backBuffer.width = kWidth;
    backBuffer.height = kHeight;
    ASSERT_TRUE(OnDeviceReset(mDevice.get(), backBuffer));
    // The render targets the blurred panels read, and the panel skins, as
    // the shell's device start-up makes them.
    ASSERT_GE(RenderTargets::Get().Create(), 0);
    InitNoise();
    DeferredEvent::Get().Reset();
    mRoot = std::make_unique<UIRoot>();
    GUIRenderer::Get().CreateTextures();
    mMain = std::make_unique<Main>();
    PostUIEvent(UIEvent{START_GAME, -1}, 1);
    PostUIEvent(UIEvent{CHOOSE_DIFFICULTY, 2}, 1);
    ASSERT_EQ(DeferredEvent::Get().State(), 1);
    ASSERT_TRUE(DeferredEvent::Get().Arm());
    EXPECT_FALSE(DeferredEvent::Get().Poll());
    ASSERT_FALSE(Game::Get()->mStopped);
    // The opening cutscene skipped: it waits in the background, holding nothing.
    PostUIEvent(UIEvent{SKIP_CUTSCENE, 0}, 1);
  }
  void TearDown() override {
    if (RBattle* battle = RArena::Get()->mBattle) battle->SetState(-1);
    mMain.reset();
    mRoot.reset();
    DeferredEvent::Get().Reset();
    GUIRenderer::Get().Release();
    RenderTargets::Get().Release();
    // The arenas outlive this device, as the shell's device end releases them.
    RArena::ReleaseDeviceObjects();
    mCore.reset();
    mHandler.reset();
    Font::setfont(-1);
    D3DDevice = nullptr;
    mDevice.reset();
    LeaveShell();
  }
  void Play(int frames) {
    for (int frame = 0; frame < frames; ++frame) {
      // As the shell's frame update: the clock, the game (its cameras), then
      // the post-update while no menu is up.
      GameClock::Step(mNow += 50, false, false);
      Game::Get()->Update(GameClock::FrameDelta());
      // The shell's camera seats: the rig's shots, then the location camera.
      if (CameraRig* rig = CameraRig::Get()) rig->Update(GameClock::EffectDelta());
      CLocCam::Get().IsPanActive();
      if (CRenderMap* view = CRenderMap::Get()) view->Update();
      if (!HUD::Get()->IsMenuOpen()) Game::Get()->PostUpdate(GameClock::GameDelta());
      Draw();
    }
  }
  // The shell's frame render, as the device's frame callback runs it (the
  // screen fades advance as they are drawn).
  void Draw() {
    Gfx::SetInFrame(true);
    mDevice->BeginScene();
    mDevice->SetViewport({0, 0, kWidth, kHeight, 0, 1});
    FrameRender();
    mDevice->EndScene();
    Gfx::SetInFrame(false);
  }
  gfx::ReadbackImage Frame(const std::string& file) {
    Draw();
    gfx::ReadbackImage img;
    EXPECT_TRUE(mDevice->ReadBack(img));
    for (size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
    const char* out = std::getenv("ORMHOLD_TEST_OUTPUT");
    testsupport::WritePng(std::string(out ? out : ".") + "/battle/" + file + ".png", img);
    return img;
  }

  // The tutorial's cards on screen closed as the player's clicks close them,
  // the frames of their fade out played.
  void CloseTheCards() {
    TutorialMgr* tutorial = TutorialMgr::Get();
    ASSERT_NE(tutorial, nullptr);
    for (int i = 0; i < 60 && tutorial->IsTipShowing(); ++i) {
      if (tutorial->GetTip().shown) PostUIEvent(UIEvent{HELP_EXIT_SPLASH, 0}, 1);
      Play(1);
    }
    EXPECT_FALSE(tutorial->IsTipShowing()) << tutorial->GetTip().title;
  }

  // The pixels of the box [x0, x1) x [y0, y1) within tolerance of a colour.
  static int CountNear(const gfx::ReadbackImage& img, int x0, int y0, int x1, int y1, testsupport::Rgba c,
                       int tolerance) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const testsupport::Rgba p = testsupport::At(img, x, y);
        n += std::abs(p.r - c.r) <= tolerance && std::abs(p.g - c.g) <= tolerance && std::abs(p.b - c.b) <= tolerance;
      }
    return n;
  }

  // The player's units inside the view of the location camera's drawn frame.
  static int SquadInView() {
    const xm::Matrix& camera = CLocCam::Get().mRenderCamera;
    const xm::Vector3 right = CGameCam::Row(camera, 0), up = CGameCam::Row(camera, 1);
    const xm::Vector3 look = CGameCam::Row(camera, 2), eye = CGameCam::Row(camera, 3);
    int seen = 0;
    for (RActor* unit : RBattlefield::Get()->List(1)) {
      const Vec3 p = unit->Position();
      const xm::Vector3 d = {p.x - eye.x, p.y - eye.y, p.z - eye.z};
      const float x = xm::Dot(d, right), y = xm::Dot(d, up), z = xm::Dot(d, look);
      seen += z > 0.0f && std::fabs(x) < 0.8f * z && std::fabs(y) < 0.45f * z;
    }
    return seen;
  }

  std::unique_ptr<gfx::GLDevice> mDevice;
  std::unique_ptr<Texturehandler> mHandler;
  std::unique_ptr<CGraphics> mCore;
  std::unique_ptr<UIRoot> mRoot;
  std::unique_ptr<Main> mMain;
  uint32_t mNow = 1000;
};

TEST_F(BattleFrameGL, TheFirstMissionsBattleIsDrawnByTheRunningFrame) {
  // The new campaign's first frame on the base shows the tutorial's opening
  // card, which the player's first click closes long before any battle.
  Play(1);
  ASSERT_TRUE(TutorialMgr::Get()->IsTipShowing()) << "a new campaign opens with the tutorial's card";
  CloseTheCards();
  testsupport::ManTheSquad();
  CPlayer::Get().SetFlag(12);
  ASSERT_TRUE(RBattle::PrepareStoryBattle("O1"));
  EventScheduler::Get().mCountdown = 0.0f;  // the start's hold, released as a click would
  RArena& arena = *RArena::Get();
  ASSERT_TRUE(arena.FightRuns());
  ASSERT_NE(arena.Map(), nullptr) << "the first mission is fought on its generated map";
  Play(50);  // past the new campaign's fade in from black
  ASSERT_NE(arena.mBattle, nullptr) << "the battle ended before its frame was drawn";
  EXPECT_FALSE(ScreenFlash::Over().Running());
  const gfx::ReadbackImage img = Frame("FirstMissionFrame");
  // The battle camera looks at the player's squad: with no shot driving it
  // the view would stay where the rig's reset put it, far from any unit.
  EXPECT_GT(SquadInView(), 0) << "no unit of the squad in view at the start";
  std::map<int, int> shades;
  for (int y = 0; y < kHeight; y += 4)
    for (int x = 0; x < kWidth; x += 4) {
      const testsupport::Rgba p = testsupport::At(img, x, y);
      ++shades[(p.r / 16) * 256 + (p.g / 16) * 16 + p.b / 16];
    }
  EXPECT_GT(shades.size(), 20u) << "the frame shows no battleground";
  // No card over the battle: the rules of a tip card, 48 pixels thick
  // across the screen 200 pixels above and below its middle, its title's
  // black band and its 164-pixel picture (the opening card's red balloon).
  const testsupport::Rgba rule{222, 167, 127, 255}, balloon{222, 69, 60, 255}, black{0, 0, 0, 255};
  for (int y : {kHeight / 2 - 200, kHeight / 2 + 200})
    EXPECT_LT(CountNear(img, 0, y - 2, kWidth, y + 3, rule, 24), kWidth / 2) << "a tip card's rule at y " << y;
  EXPECT_LT(CountNear(img, 240, 130, 740, 190, black, 6), 500 * 60 / 4) << "a tip card's title band";
  EXPECT_LT(CountNear(img, 290, 250, 380, 350, balloon, 24), 90 * 100 / 4) << "the opening card's picture";
  // The text of the battle layer is drawn: the first fireteam's bar names
  // it in amber letters on its dark panel, at half their brightness under
  // the spotlight of the tutorial's first task (its pointer at the play
  // button, which nobody has pressed).
  EXPECT_GT(CountNear(img, 80, 92, 146, 118, testsupport::Rgba{128, 94, 17, 255}, 24), 20)
      << "no text on the fireteam bar";
  // The battle starts held; once the player lets it run and the fight's
  // layer is in, the manual camera drives the view and keeps the squad in it.
  GameClock::Unpause();
  Play(80);
  ASSERT_NE(arena.mBattle, nullptr);
  EXPECT_EQ(CameraRig::Get()->Current(), CameraRig::kManual);
  EXPECT_GT(SquadInView(), 0) << "the manual camera lost the squad";
  Frame("FirstMissionFight");
}

}  // namespace

namespace {

// The pixels of the box [x0, x1) x [y0, y1) of two read-back frames within
// tolerance of each other.
int CountSame(const gfx::ReadbackImage& a, const gfx::ReadbackImage& b, int x0, int y0, int x1, int y1,
              int tolerance) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const testsupport::Rgba p = testsupport::At(a, x, y), q = testsupport::At(b, x, y);
      n += std::abs(p.r - q.r) <= tolerance && std::abs(p.g - q.g) <= tolerance && std::abs(p.b - q.b) <= tolerance;
    }
  return n;
}

constexpr int kBuildPage = 9;

TEST_F(BattleFrameGL, ThePageOverTheMainViewShowsTheSceneDrawnOnceBehindIt) {
  Play(1);
  CloseTheCards();
  Play(40);  // past the new campaign's fade in from black
  const SceneBackdrop& backdrop = SceneBackdrop::Get();
  // On the main view with time running the scene is drawn live in every frame.
  GameClock::SetSpeedLevel(3);
  Play(1);
  int64_t draws = backdrop.SceneDraws();
  Play(3);
  EXPECT_EQ(backdrop.SceneDraws(), draws + 3);
  EXPECT_FALSE(backdrop.Kept());
  // Paused: the scene is drawn in the first frame and kept, and the frames
  // after it draw only the interface over the kept picture.
  GameClock::SetSpeedLevel(1);
  draws = backdrop.SceneDraws();
  Play(1);
  EXPECT_EQ(backdrop.SceneDraws(), draws + 1);
  EXPECT_TRUE(backdrop.Kept());
  const gfx::ReadbackImage live = Frame("PausedMainViewLive");
  const gfx::ReadbackImage over = Frame("PausedMainViewKept");
  Play(3);
  EXPECT_EQ(backdrop.SceneDraws(), draws + 1);
  // The kept frame is the live one: the sky right of the clock.
  EXPECT_GT(CountSame(live, over, 780, 40, 1040, 84, 3), 260 * 44 * 99 / 100);
  // A message from the mouse or the keyboard has the scene drawn live once;
  // time let run again draws it in every frame.
  bool noFurther = false;
  OnMsgProc(nullptr, fw::WM_MOUSEMOVE, 0, fw::MakeLParam(300, 200), &noFurther);
  Play(3);
  EXPECT_EQ(backdrop.SceneDraws(), draws + 2);
  OnMsgProc(nullptr, fw::WM_KEYDOWN, fw::VK_SHIFT, 0, &noFurther);
  OnMsgProc(nullptr, fw::WM_KEYUP, fw::VK_SHIFT, fw::KF_UP, &noFurther);
  Play(3);
  EXPECT_EQ(backdrop.SceneDraws(), draws + 3);
  GameClock::SetSpeedLevel(3);
  Play(3);
  EXPECT_EQ(backdrop.SceneDraws(), draws + 6);
  GameClock::SetSpeedLevel(1);
  // The build page's tab: the first frame draws the scene and keeps it.
  HUD::Get()->ShowScreen(HUD::kFirstPage + kBuildPage);
  draws = backdrop.SceneDraws();
  Play(1);
  EXPECT_EQ(backdrop.SceneDraws(), draws + 1);
  EXPECT_TRUE(backdrop.Kept());
  // The page's tutorial card closed; a choice on the page has the scene
  // drawn live in the next frame.
  CloseTheCards();
  SetPageDirty();
  draws = backdrop.SceneDraws();
  const gfx::ReadbackImage first = Frame("BuildPageFirstFrame");
  EXPECT_EQ(backdrop.SceneDraws(), draws + 1);
  ASSERT_TRUE(backdrop.Kept());
  std::vector<uint8_t> kept;
  ASSERT_TRUE(mDevice->ReadTargetPixels(backdrop.Target(), kept));
  ASSERT_EQ(kept.size(), size_t(kWidth) * kHeight * 4);
  // The kept picture is the scene (the sky and its cloud puffs), not black.
  gfx::ReadbackImage picture{kWidth, kHeight, kept};
  for (size_t i = 0; i < picture.rgba.size(); i += 4) std::swap(picture.rgba[i], picture.rgba[i + 2]);
  for (size_t i = 3; i < picture.rgba.size(); i += 4) picture.rgba[i] = 255;
  const char* out = std::getenv("ORMHOLD_TEST_OUTPUT");
  testsupport::WritePng(std::string(out ? out : ".") + "/battle/BuildPageBackdrop.png", picture);
  std::map<int, int> shades;
  int lit = 0;
  for (size_t i = 0; i < kept.size(); i += 4) {
    lit += kept[i] + kept[i + 1] + kept[i + 2] > 60;
    ++shades[(kept[i + 2] / 16) * 256 + (kept[i + 1] / 16) * 16 + kept[i] / 16];
  }
  EXPECT_GT(lit, kWidth * kHeight / 2) << "the kept scene is black";
  EXPECT_GT(shades.size(), 10u) << "the kept scene is one colour";
  // The same moment drawn again: where the sky shows between the top bar and
  // the page (left of the tabs, right of the clock) the frame over the kept
  // picture is the frame over the live scene, within the two levels that
  // the panels' fade on the real clock moves between two live frames too.
  const gfx::ReadbackImage again = Frame("BuildPageKeptFrame");
  EXPECT_EQ(backdrop.SceneDraws(), draws + 1);
  struct Box {
    int x0, y0, x1, y1;
  } const sky[] = {{130, 60, 400, 86}, {780, 40, 1040, 84}};
  for (const Box& b : sky) {
    EXPECT_GT(CountSame(first, again, b.x0, b.y0, b.x1, b.y1, 3), (b.x1 - b.x0) * (b.y1 - b.y0) * 99 / 100)
        << b.x0 << ", " << b.y0;
    // Not a black backdrop behind a dark panel: the sky there (dark grey at
    // a new game's base view, with its lighter streaks) is lit.
    int brightest = 0;
    for (int y = b.y0; y < b.y1; ++y)
      for (int x = b.x0; x < b.x1; ++x) brightest = std::max(brightest, int(testsupport::At(again, x, y).b));
    EXPECT_GT(brightest, 40) << b.x0 << ", " << b.y0;
  }
  // Later frames while the page stays open (the city turning, time running):
  // the scene is not drawn again.
  Play(5);
  EXPECT_EQ(backdrop.SceneDraws(), draws + 1);
  // What draws the scene again: one frame drawn live, then it is kept again.
  struct Case {
    const char* what;
    std::function<void()> change, undo;
  } cases[] = {
      {"a choice on the page", [] { SetPageDirty(); }, [] {}},
      {"another page", [] { HUD::Get()->ShowScreen(HUD::kFirstPage + kBuildPage + 2); }, [] {}},
      {"the device lost and reset",
       [this] {
         OnDeviceLost();
         fw::BackBufferDesc backBuffer{};
         backBuffer.width = kWidth;
         backBuffer.height = kHeight;
         ASSERT_TRUE(OnDeviceReset(mDevice.get(), backBuffer));
       },
       [] {}},
      {"the view's size", [this] { mDevice->SetBackBufferSize(kWidth / 2, kHeight / 2); },
       [this] { mDevice->SetBackBufferSize(kWidth, kHeight); }},
  };
  for (const Case& c : cases) {
    c.change();
    draws = backdrop.SceneDraws();
    Play(3);
    EXPECT_EQ(backdrop.SceneDraws(), draws + 1) << c.what;
    c.undo();
    Play(1);
  }
  // The page closed: the scene is drawn live in every frame again.
  HUD::Get()->ShowScreen(-1);
  draws = backdrop.SceneDraws();
  Play(3);
  EXPECT_EQ(backdrop.SceneDraws(), draws + 3);
  EXPECT_FALSE(backdrop.Kept());
}

}  // namespace
