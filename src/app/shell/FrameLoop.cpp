#include "app/shell/FrameLoop.h"

#include <cmath>
#include <cstdio>

#include "app/audio/Music.h"
#include "app/audio/SoundMgr.h"
#include "app/clock/GameClock.h"
#include "app/game/Game.h"
#include "app/game/SceneView.h"
#include "app/input/CursorRequest.h"
#include "app/input/InputTranslate.h"
#include "app/options/OptionsHost.h"
#include "app/shell/FramePacing.h"
#include "app/shell/LoadingStates.h"
#include "app/shell/ShellState.h"
#include "app/shell/AutoPlayLaunch.h"
#include "app/shell/TrialLaunch.h"
#include "app/stats/StatsAndAchievements.h"
#include "battle/RArena.h"
#include "battle/view/BattleOverlays.h"
#include "core/data/DebugOpts.h"
#include "core/math/ScreenCoords.h"
#include "core/dev/ProfileTimer.h"
#include "core/math/ScreenCoords.h"
#include "core/tweaks/Tweaks.h"
#include "cutscenes/CutsceneControl.h"
#include "cutscenes/PlayScript.h"
#include "cutscenes/TutorialMgr.h"
#include "devtools/devmenu/DevMenu.h"
#include "devtools/trials/TrialCommands.h"
#include "gui/pages/ProtoPage.h"
#include "gui/pages/SimpleScroll.h"
#include "gui/tree/UIRoot.h"
#include "gui/tree/UIRouting.h"
#include "hud/BigPanel.h"
#include "hud/DeferredEvent.h"
#include "hud/HUD.h"
#include "hud/ScreenFlash.h"
#include "hud/TooltipText.h"
#include "platform/framework/Framework.h"
#include "platform/gfx/Effect.h"
#include "render/engine/Graphics.h"
#include "render/gfx/D3DDevice.h"
#include "render/gfx/DrawCalls.h"
#include "render/gfx/Gfx.h"
#include "render/gfx/Pick.h"
#include "render/screen/GfxRoot.h"
#include "render/screen/PostProcess.h"
#include "render/screen/ScreenDraw.h"
#include "render/screen/ScreenInputs.h"
#include "render/screen/SceneBackdrop.h"
#include "render/sky/EnvMap.h"
#include "research/ResearchView.h"
#include "screens/UIView.h"
#include "worldmap/view/WorldMapScreen.h"
#include "worldmap/scavenging/RScav.h"
#include "app/input/CursorRequest.h"

FrameState gFrame;

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;

// Normalised, with w = 1.
void SetLightVector(const char* name, float x, float y, float z) {
  gfx::Effect* effect = Graphics::GetEffect();
  if (!effect) return;
  const float length = std::sqrt(x * x + y * y + z * z);
  const float v[4] = {x / length, y / length, z / length, 1.0f};
  effect->SetVector(name, v);
}

void ClearFrame(float r, float g, float b) {
  Gfx::SetClearColour(r, g, b, 1.0f);
  Gfx::Clear(Gfx::GFX_COLOUR_BUFFER_BIT | Gfx::GFX_DEPTH_BUFFER_BIT);
}

// The title image over the shaded white of the loading frames.
void DrawTitleBackdrop() {
  ClearFrame(1, 1, 1);
  ResetRenderStates();
  for (const char* name : kTitleBackdrops) DrawBackdrop(name, 6, kWhite);
}

// States 0 to 2 show the maker's logo, 3 to 6 the title image; the loading
// mark shows whenever nothing is being held.
void DrawLoadingFrame() {
  const int state = gShell.mStartupState;
  if (state <= 2) {
    ClearFrame(0, 0, 0);
    ResetRenderStates();
    DrawBackdrop("GUI/quilmere.BMP", 0, kWhite);
  } else {
    DrawTitleBackdrop();
  }
  if (state != 2 && state != 6) DrawLoadingScreen();
  // Loading starts once the first logo frame is on screen.
  if (state == 0) gShell.mStartupState = 1;
}

void ReportStartupTimer() {
  if (!gShell.mStartupTimer) return;
  std::printf("%s: %.1f ms\n", gShell.mStartupTimer->mName, static_cast<double>(gShell.mStartupTimer->ElapsedMs()));
  std::fflush(stdout);
  gShell.mStartupTimer->mName = nullptr;
  gShell.mStartupTimer.reset();
}

void DrawRunningFrame() {
  ReportStartupTimer();
  FrameRender();
  if (gFrame.fadeIn < 1.0f) {
    if (!IsDebugOpt(DBG_FADE_STORY)) gFrame.fadeIn = 1.0f;
    DrawScreenFade(gFrame.fadeIn * gFrame.fadeIn);
    gFrame.fadeIn += GameClock::FrameDelta() / kFadeSeconds;
  }
}

// "Engine.Post.Blur" edits the blur vector itself: x the scale, y the
// automatic blur, z the number of passes, w the blur alpha.
void SizeFrameBlur() {
  static TweakOnce registered;
  if (registered.Due()) {
    static const float lo[4] = {0, 0, 0, 0}, hi[4] = {1, 1, 1, 1};
    Tweaks::AddParam("Engine.Post.Blur", &PostProcess::PostBlur().x, lo, hi, "Scale", "AutoBlur", "nPasses",
                     "Blur Alpha");
  }
  static TweakToggleRec autoBlur("Engine.AutoBlur", -1, 0);
  Vec4& blur = PostProcess::PostBlur();
  if (autoBlur.IsOn()) {
    blur.x = 0.33f * blur.y;
    blur.w = 1 - (1 - blur.y) * (1 - blur.y);
  }
  // Render: the frame's blur goes on when the blur switch is set and nPasses is
  // above 0.2, once the scene can be redirected to the blur target.
}


// Whether a page of the big panel covers the view, so that the scene behind
// it may be kept from frame to frame (not while a cutscene holds the view).
bool PageCoversScene() {
  const HUD* hud = HUD::Get();
  if (!hud || IsCutsceneBlocking()) return false;
  const int screen = hud->CurrentScreenIndex();
  const BigPanel* panel = hud->GetBigPanel();
  if (hud->CurrentScreen()) return true;
  return panel && screen >= HUD::kFirstExtra && size_t(screen - HUD::kFirstExtra) < panel->ExtraPages().size();
}

// Input messages (keys, buttons, the mouse and its wheel) since the start.
uint64_t gInputMessages = 0;

// Whether the main view's scene stands still while the clock is paused:
// outside a live battle (whose markers count attackers on the real clock)
// and while no cutscene holds the view.
bool MainViewStill() {
  if (!GamePausedNow() || IsCutsceneBlocking() || IsCutscenePlaying()) return false;
  const RArena* arena = RArena::Get();
  return arena && arena->mLiveFlag == 0;
}

// What the kept scene depends on: the page's choices (every one raises the
// page-refresh count), the screen shown, and the camera's view and
// projection as the scene view has just set them. On the main view also
// every input message (a click or a key may change what the scene shows, the
// mouse moves the ray it picks with) and the effect clocks, which stand
// still while the game is paused.
uint64_t SceneKey(bool mainView) {
  uint64_t h = 1469598103934665603ull;
  auto mix = [&h](const void* data, size_t bytes) {
    const auto* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < bytes; ++i) h = (h ^ p[i]) * 1099511628211ull;
  };
  const uint32_t dirty = PageDirtyCount();
  const int screen = HUD::Get() ? HUD::Get()->CurrentScreenIndex() : -1;
  mix(&dirty, sizeof dirty);
  mix(&screen, sizeof screen);
  mix(&Gfx::GetViewMatrix(), sizeof(xm::Matrix));
  mix(&Gfx::GetProjectionMatrix(), sizeof(xm::Matrix));
  if (mainView) {
    // The cloud shadows drift on the play clock, which runs on while the
    // game is paused: they hold still under a kept scene, as they do while
    // the paused game rests.
    const double clocks[2] = {GameClock::EffectTime(), GameClock::EffectTime2()};
    mix(&gInputMessages, sizeof gInputMessages);
    mix(clocks, sizeof clocks);
  }
  return h;
}

void DrawScene3D() {
  SizeFrameBlur();
  if (D3DDevice) D3DDevice->SetAddress(0, gfx::Address::Wrap);
  Gfx::StopBoundsCapture();
  // Nothing draws the whole screen until the arena's scene exists: clear it,
  // so no frame shows what an earlier one left.
  ClearFrame(0, 0, 0);
  BeginScene3D();
  if (gFrame.lightingOn) SetLightVector("lhtDir", 1, 1, 1);
  SetupSceneView(SCENE_VIEW_LOCATION);
  Gfx::Disable(Gfx::GFX_BLEND);
  if (gFrame.lightingOn) SetLightVector("gLgtWS", 0.3f, 0.46f, -0.83f);
  // Behind a page the scene is drawn once and kept while the page stays
  // open and changes nothing; on the paused main view it is kept while
  // nothing moves in it, so that a pulse of the interface over it draws only
  // the interface.
  const bool page = PageCoversScene();
  const bool mainView = !page && MainViewStill();
  const bool kept = SceneBackdrop::Get().Draw(page || mainView, SceneKey(mainView), [] {
    EnvMap::Get().Render();
    // The intel page's unit view into its own target, when it shows.
    UIView::RenderView();
    // The scene view (the sky and the current arena's scene), or the unit view.
    RArena::RouteViewDraw();
  });
  // The unit view is the page's own picture: drawn in every frame.
  if (kept) UIView::RenderView();
  EndScene3D();
}

}  // namespace

bool HudMenuOpen() {
  const HUD* hud = HUD::Get();
  return hud && hud->IsMenuOpen();
}

fw::LParam OnMsgProc(fw::WindowHandle, uint32_t msg, fw::WParam w, fw::LParam l, bool*) {
  if ((msg >= fw::WM_KEYDOWN && msg <= fw::WM_SYSKEYUP) || (msg >= fw::WM_MOUSEMOVE && msg <= fw::WM_MOUSEWHEEL))
    ++gInputMessages;
  if (msg == fw::WM_SETFOCUS) {
    if (CSoundMgr* sound = CSoundMgr::Get()) sound->OnFocus();
  }
  if (!OptionsHost::MsgProc(msg, w, l)) return 0;
  if (gShell.mStartupState < 7)
    StartupInput(msg);
  else
    InputTranslate(msg, w, l);
  return 0;
}

void OnFrameMove(gfx::Device*, double, float elapsed) {
  const int state = gShell.mStartupState;
  if (state < 1) return;
  if (DeferredEvent::Get().Poll()) return;
  if (state <= 6) {
    // An unattended run presses a key in every loading frame.
    if (gShell.mUnattended) gShell.mSplashSkip = true;
    AdvanceLoading(elapsed, StartupStep);
  } else {
    FrameUpdate();
  }
}

void FrameUpdate() {
  TrialLaunchFrame();
  AutoPlayLaunchFrame();
  CStatsAndAchievements::Get().RunFrame();
  if (AchievementStore* store = AchievementStore::Get()) store->RunCallbacks();
  GameClock::Update();
  const float frameDelta = GameClock::FrameDelta();
  ScreenInputs& screen = GetScreenInputs();
  screen.frameDelta = frameDelta;
  screen.effectTime = static_cast<float>(GameClock::EffectTime());
  Game* game = Game::Get();
  if (game) game->Update(frameDelta);
  if (GfxRoot* root = GfxRoot::Get()) root->Update(frameDelta);
  if (CRenderMap* view = CRenderMap::Get()) view->Update();
  ClearMouseOverUI();
  if (game && !IsInterfaceHidden()) {
    RefreshMousePosition();
    const InputState& input = GetInputState();
    UpdateHoverAt(static_cast<float>(input.mouseX), static_cast<float>(input.mouseY));
  }
  Music::Get().Update();
  if (CSoundMgr* sound = CSoundMgr::Get()) sound->Update(frameDelta);
  if (game && !HudMenuOpen()) game->PostUpdate(GameClock::GameDelta());
  // The shown page's lists take their frame step here, drawn or not.
  if (game) UpdatePageLists(CurrentPage());
}

void OnFrameRender(gfx::Device* device, double, float) {
  if (gFrame.firstRender) {
    gFrame.firstRender = false;
    if (device->Caps().pixelShaderMajor < 2) gFrame.lightingOn = false;
  }
  Gfx::ResetDrawCounters();
  Gfx::ResetFrameDrawCount();
  Gfx::SetInFrame(true);
  if (device->BeginScene()) {
    if (!OptionsHost::Render()) {
      // The options screen drew the whole frame.
    } else if (DeferredEvent::Get().Arm()) {
      // The request runs next frame; until then the title and the loading mark show.
      DrawTitleBackdrop();
      DrawLoadingScreen();
    } else if (gFrame.blankFrames > 0) {
      --gFrame.blankFrames;
      ClearFrame(0, 0, 0);
    } else if (gShell.mStartupState < 7) {
      DrawLoadingFrame();
    } else {
      DrawRunningFrame();
    }
    device->EndScene();
  }
  Gfx::SumDrawCounters();
  Gfx::ResetFrameLists();
  Gfx::SetInFrame(false);
}

void FrameRender() {
  // The link tags drawn this frame set the hovered link again.
  ResetHoveredLink();
  const bool menuOpen = HudMenuOpen();
  if (menuOpen)
    ClearFrame(0, 0, 0);
  else
    DrawScene3D();
  BattleOverlays::UpdateHudFades(float(GetInputState().mouseY), float(UIScreenSize.h), false);
  Gfx::LoadIdentity();
  Gfx::Translate(0, 0, 1);
  ResetRenderStates();
  if (!menuOpen) {
    // The world map and the scavenging view draw from their pages in the UI
    // tree below; neither keeps a draw request to hand over here.
    ScreenFlash::Under().Draw();
  }
  if ((!IsInterfaceHidden() || menuOpen) && IsDebugOpt(DBG_UI)) {
    if (UIRoot* ui = UIRoot::Get()) ui->Update();
  }
  Gfx::SetColour(kWhite);
  if (HUD* hud = HUD::Get()) TooltipText::Build(hud->Tooltip());
  if (!menuOpen) {
    if (PlayScript* scene = GetCurrentCutscene()) scene->RenderOverlay();
    ScreenFlash::Over().Draw();
  }
  if (TutorialMgr* tutorial = TutorialMgr::Get()) tutorial->DrawTipAndProgress();
  // The developer menu over everything, while the developer switch is on:
  // its links take the click before the tutorial's boxes under them.
  if (!menuOpen && !IsInterfaceHidden() && DeveloperCodesOn()) {
    Gfx::SetColour(kWhite);
    DevMenu::Build();
  }
  if (GfxRoot* root = GfxRoot::Get()) root->Render();
  // The research tree and the sphere map take the mouse next frame only when
  // drawn in this one (so never from behind a menu).
  ResearchEndFrame();
  worldmapscreen::EndFrame();
  // The bunker view takes the mouse next frame only when the scavenging
  // page drew it in this one.
  if (!menuOpen) {
    RScav& scav = RScav::Get();
    scav.mActive = scav.mViewDrawn;
    scav.mViewDrawn = false;
  }
  ResetWheelTotal();
  EndFrameActivity();
  // The highest cursor request of the frame is shown.
  if (fw::Framework* framework = fw::Current()) framework->SetCursorShape(EndCursorFrame());
}
