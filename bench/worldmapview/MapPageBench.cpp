// BM_MapPageFrameGL: a frame of the world map page of a new campaign (the
// globe with its clouds, cells and site markers, the lander and F.A.T.E.
// panels and the mission panels) against a frame of the squad page, a base
// page with the same mission panels but no globe, both at 1280 x 720 on the
// OpenGL device with the packed data of the working folder. Counter:
// "ratio" of the map page's frame time to the squad page's. Skipped when no
// GL context can be made.

#include <benchmark/benchmark.h>

#include <memory>

#include "app/clock/GameClock.h"
#include "app/commands/UIEvents.h"
#include "app/game/Game.h"
#include "app/shell/ShellState.h"
#include "core/data/CSLibrary.h"
#include "core/data/DebugOpts.h"
#include "core/data/NamePool.h"
#include "core/files/PakFile.h"
#include "core/math/ScreenCoords.h"
#include "events/EventCodes.h"
#include "gui/pages/ProtoPage.h"
#include "gui/panels/GUIRenderer.h"
#include "gui/text/Tag.h"
#include "gui/text/TextServices.h"
#include "gui/text/TextState.h"
#include "gui/tree/UIRoot.h"
#include "hud/BigPanel.h"
#include "hud/HudAtlas.h"
#include "platform/gfx/GLDevice.h"
#include "render/engine/Font.h"
#include "render/engine/FontGlyphs.h"
#include "render/engine/FontSet.h"
#include "render/engine/FontTable.h"
#include "render/engine/ShaderEffect.h"
#include "render/gfx/D3DDevice.h"
#include "render/gfx/Gfx.h"
#include "render/gfx/Pick.h"
#include "render/gfx/Technique.h"
#include "render/screen/RenderTargets.h"
#include "render/textures/Texturehandler.h"
#include "screens/UILayoutMap.h"
#include "strategy/base/Player.h"
#include "strategy/crew/CUnit.h"
#include "support/BenchSupport.h"
#include "support/PackedDevice.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720;
constexpr int kSquadPage = 22;

// The 2D states the interface draws under, as the HUD leaves them.
void InterfaceStates(gfx::GLDevice& device) {
  Gfx::MatrixMode(Gfx::GFX_PROJECTION);
  Gfx::LoadIdentity();
  Gfx::Scale(static_cast<float>(kHeight) / float(kWidth), 1, 1);
  Gfx::MatrixMode(Gfx::GFX_VIEW);
  Gfx::LoadIdentity();
  Gfx::MatrixMode(Gfx::GFX_WORLD);
  Gfx::LoadIdentity();
  device.SetStageState(0, gfx::StageState::AlphaOp, uint32_t(gfx::TexOp::Modulate));
  device.SetStageState(0, gfx::StageState::AlphaArg1, uint32_t(gfx::TexArg::Texture));
  device.SetStageState(0, gfx::StageState::AlphaArg2, uint32_t(gfx::TexArg::Diffuse));
  Gfx::Disable(Gfx::GFX_CULL_FACE);
  Gfx::Disable(Gfx::GFX_DEPTH_TEST);
  Gfx::Enable(Gfx::GFX_BLEND);
  Gfx::BlendFunc(Gfx::GFX_SRC_ALPHA, Gfx::GFX_ONE_MINUS_SRC_ALPHA);
}

void BM_MapPageFrameGL(benchmark::State& state) {
  benchsupport::PackedWindow packed("map page bench", ORMHOLD_RUN_DIR, kWidth, kHeight);
  if (packed.Error()) return state.SkipWithError(packed.Error());
  LoadDebugOpts();
  gShell.mNamePool = std::make_unique<NamePool>();
  gShell.mLibrary = std::make_unique<CSLibrary>();
  bool ready = false;
  {
    auto device = std::make_unique<gfx::GLDevice>(kWidth, kHeight);
    D3DDevice = device.get();
    UIScreenSize = {kWidth, kHeight};
    Gfx::Reset();
    Gfx::RenderMode(Gfx::GFX_RENDER);
    Gfx::SetInFrame(true);
    device->BeginScene();
    auto textures = std::make_unique<Texturehandler>();
    textures->loadtextures();
    auto glyphs = std::make_unique<FontGlyphs[]>(kFontCount);
    FontGlyphs* fonts[kFontCount] = {};
    for (int i = 0; i < kFontCount; ++i) fonts[i] = &glyphs[i];
    const int fontTexture = LoadFontSet(fonts);
    fx::LoadResult effect = fx::LoadCompiledEffect(*device);
    if (fontTexture >= 0 && effect.status == fx::LoadStatus::Loaded && RenderTargets::Get().Create() >= 0) {
      Font::setfont(fontTexture);
      SetTextFonts(fonts);
      RegisterTags();
      GetTextSwitches() = TextSwitches{};
      GetTextSwitches().mSubstitute = false;
      GetTextServices() = TextServices{};
      InterfaceStates(*device);
      Gfx::SetEffect(effect.effect.get());
      auto root = std::make_unique<UIRoot>();
      GUIRenderer::Get().CreateTextures();
      HudAtlas::Build();
      GameClock::Step(1000, false, false);
      GameClock::Step(1016, false, false);
      auto game = std::make_unique<Game>();
      PostUIEvent(UIEvent{NEW_GAME_SLOW, -1}, -1);
      // Three crew members in the squad, so both pages show its figures.
      CPlayer& player = CPlayer::Get();
      for (int i = 0, placed = 0; i < player.CrewCount() && placed < 3; ++i)
        if (player.Unit(i)->ConditionClass() >= 2) player.SetSquadSlot(kFirstSquadId + placed++, 1000 + i);
      auto panel = std::make_unique<BigPanel>();
      panel->SetRect(0, 0, kWidth, kHeight);
      ProtoPage* pages[2] = {panel->Page(UILayoutMap::kPageId), panel->Page(kSquadPage)};
      ready = pages[0] && pages[1];
      if (ready) {
        for (ProtoPage* page : pages) {
          panel->RemoveChild(page);
          root->Root()->AddChild(page);
          page->SetRect(0, 0, kWidth, kHeight);
          page->visible = false;
        }
        uint32_t now = 1016;
        auto frame = [&](int which) {
          pages[which]->visible = true;
          pages[1 - which]->visible = false;
          SetCurrentPage(pages[which]);
          GameClock::Step(now += 16, false, false);
          for (gfx::Texture* target : {RenderTargets::Get().Target(RenderTargets::BLUR_A), (gfx::Texture*)nullptr}) {
            device->SetRenderTarget(target);
            Gfx::SetClearColour(0.07f, 0.09f, 0.12f, 1.0f);
            Gfx::Clear(Gfx::GFX_COLOUR_BUFFER_BIT | Gfx::GFX_DEPTH_BUFFER_BIT);
          }
          root->Update();
          // Waits for the frame: what a person sees is the finished picture.
          gfx::ReadbackImage img;
          device->ReadBack(img);
        };
        // The globe builds its mesh and textures on its first frames.
        for (int i = 0; i < 3; ++i) frame(0), frame(1);
        const benchsupport::PairTimes times = benchsupport::TimePair(state, [&] { frame(0); }, [&] { frame(1); });
        state.counters["ratio"] = times.second > 0 ? times.first / times.second : 0;
        SetCurrentPage(nullptr);
        for (ProtoPage* page : pages) {
          root->Root()->RemoveChild(page);
          panel->AddChild(page);
        }
      }
      panel.reset();
      game.reset();
      root.reset();
      GUIRenderer::Get().Release();
      Gfx::SetEffect(nullptr);
    }
    RenderTargets::Get().Release();
    SetTextFonts(nullptr);
    Font::setfont(-1);
    Gfx::SetInFrame(false);
    device->EndScene();
    textures.reset();
    D3DDevice = nullptr;
  }
  gShell.mLibrary.reset();
  gShell.mNamePool.reset();
  if (!ready) state.SkipWithError("the pages could not be set up");
}
BENCHMARK(BM_MapPageFrameGL)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
