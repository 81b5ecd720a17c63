// The scene view's frame: the 3D scene of the battle arena seen through the
// matrix stacks as the caller set them (the shell's location camera, or one
// face of the environment map).

#include <array>

#include "app/game/SceneView.h"
#include "app/game/Game.h"
#include "battle/RArena.h"
#include "battle/view/ArenaScene.h"
#include "render/engine/Graphics.h"
#include "render/gfx/D3DDevice.h"
#include "render/gfx/Gfx.h"
#include "render/gfx/GfxCodes.h"
#include "render/sky/EnvMap.h"
#include "render/sky/SkyInputs.h"
#include "screens/UIView.h"
#include "terrain/view/EnvPresets.h"
#include "terrain/view/GroundShading.h"

namespace {

// The stars, the moons, the cloud dome and the horizon glow, the stars and
// the glow stronger as the weather's sky value falls.
void DrawSkyBackdrop() {
  if (!gGraphics) return;
  const float v = GetSkyInputs().weather.skyValue;
  const float alpha = 1.0f - (1.0f - v) * (1.0f - v);
  gGraphics->RenderStarDome(alpha);
  gGraphics->RenderMoons(false);
  gGraphics->RenderSkyDome();
  gGraphics->RenderHorizonGlow(alpha);
}

}  // namespace

void CRenderMap::Draw() {
  if (!D3DDevice) return;
  const RArena* arena = RArena::Get();
  // While the intel page's unit view renders the scan arena, its sky is a
  // grey-green of the same brightness; with its solo entry selected the
  // scene stands on black and without the sky behind it.
  const bool viewOn = GetViewGlobals().mRendering;
  const bool entrySelected = UIView::GetSelectedEntry() != nullptr;
  const bool mapLive = arena && arena->mLiveFlag != 0;
  // The fog colour of the arena's preset clears a live battle map;
  // anything else starts from black under the sky backdrop.
  std::array<float, 4> sky = Env::Colour(kEnvFogCol);
  if (viewOn) sky = {0, (sky[0] + sky[1] + sky[2]) / 3, 0, sky[3]};
  if (mapLive && !entrySelected)
    Gfx::SetClearColour(sky[0], sky[1], sky[2], 1.0f);
  else
    Gfx::SetClearColour(0, 0, 0, 0);
  Gfx::Clear(Gfx::GFX_COLOUR_BUFFER_BIT | Gfx::GFX_DEPTH_BUFFER_BIT);
  Gfx::Enable(Gfx::GFX_DEPTH_TEST);
  Gfx::DepthMask(true);
  // The world matrix is the scene's own for the frame.
  Gfx::MatrixMode(Gfx::GFX_WORLD);
  Gfx::PushMatrix();
  Gfx::UploadTransforms();
  // The environment map's faces look from the weather centre, not from
  // the player's eye: the ray under the mouse keeps the frame's.
  if (!IsEnvMapRendering()) {
    if (viewOn) UIView::UpdatePickRay();
    else UpdatePickRay();
  }
  // Outside a live battle map the sky stands behind the scene.
  if (!mapLive && !entrySelected) DrawSkyBackdrop();
  // The arena over it, blended and depth-tested: its battle, or outside one
  // its idle scene. The battle camera rig draws nothing of its own.
  Gfx::Enable(Gfx::GFX_BLEND);
  Gfx::BlendFunc(Gfx::GFX_SRC_ALPHA, Gfx::GFX_ONE_MINUS_SRC_ALPHA);
  Gfx::Enable(Gfx::GFX_DEPTH_TEST);
  Gfx::DepthMask(true);
  // Under the cloud shadows of the play time; a simulated battle is not shown.
  if (arena) {
    const Game* game = Game::Get();
    const double playSeconds = game ? double(game->mPlaySeconds) + double(game->mPlayCarry) : 0.0;
    GroundShading::Render(arena->mSimulationFlag, playSeconds, [] { ArenaScene::Render(); });
  }
  Gfx::MatrixMode(Gfx::GFX_WORLD);
  Gfx::PopMatrix();
  Gfx::ResetDepth();
}
