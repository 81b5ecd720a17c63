// The star ball over its dark ground plane, and the cloud ball with the
// cirrus ceiling.

#include "platform/gfx/Effect.h"
#include "render/gfx/D3DDevice.h"
#include "render/gfx/Gfx.h"
#include "render/gfx/Technique.h"
#include "render/sky/Sky.h"
#include "render/sky/SkyCommon.h"
#include "render/sky/SkyInputs.h"
#include "render/textures/Texturehandler.h"

namespace Sky {

using namespace Gfx;
using namespace detail;

namespace {

// The two cloud textures cross-fade; a layer this faint is not drawn at all.
constexpr float kFadeSkip = 1e-9f;
constexpr int kCirrusCells = 6;  // each side of the centre
constexpr float kCirrusCell = 100.0f;
constexpr float kCirrusTop = 60.0f;
constexpr float kCirrusTexScale = 0.0025f;

void DrawBallLayer(const MeshBuffer& ball, float fade, int slot) {
  SetFader(fade);
  TechniqueScope technique("ColColTex");
  BindTexture(0, SlotTexture(slot));
  D3DDevice->SetCull(gfx::Cull::None);
  Disable(GFX_LIGHTING);
  D3DDevice->SetSamplerState(0, gfx::SamplerState::MagFilter, uint32_t(gfx::Filter::Linear));
  DrawMeshPositionTex(ball);
  BindTexture(0, -1);
}

void DrawCirrusCeiling() {
  BindTexture(0, SlotTexture(TEX_CIRRUS));
  PushIdentityWorld();
  Rotate(45.0f, 0, 0, 1);
  Disable(GFX_DEPTH_TEST);
  SetColourVec4(GetSkyInputs().weather.colour[0]);
  Begin(GFX_QUADS);
  for (int i = -kCirrusCells; i < kCirrusCells; ++i) {
    for (int j = -kCirrusCells; j < kCirrusCells; ++j) {
      const float x0 = kCirrusCell * float(j), x1 = x0 + kCirrusCell;
      const float y0 = kCirrusCell * float(i), y1 = y0 + kCirrusCell;
      const float corners[4][2] = {{x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}};
      for (const auto& c : corners) {
        SetTexCoord(kCirrusTexScale * c[0], kCirrusTexScale * c[1]);
        Vertex3(c[0], c[1], CirrusHeight(c[0], c[1]));
      }
    }
  }
  End();
  PopWorld();
  Enable(GFX_DEPTH_TEST);
  DepthMask(true);
}

}  // namespace

void BeginCameraCentred() {
  PushCentredView();
  PushIdentityWorld();
}

void EndCameraCentred() {
  PopWorld();
  PopView();
}

float CirrusHeight(float x, float y) { return kCirrusTop - (x * x + y * y) / 360000.0f * kCirrusTop; }

void RenderStarDome(float alpha) {
  if (alpha < 0.01f) return;

  // The ground plane hides the lower half of the ball.
  PushIdentityWorld();
  DepthMask(false);
  D3DDevice->SetRenderState(gfx::RenderState::DepthWrite, 1);
  Disable(GFX_TEXTURE_2D);
  SetColour4f(0, 0, 0, alpha);
  Begin(GFX_QUADS);
  Vertex3(-800, -800, -20);
  Vertex3(800, -800, -20);
  Vertex3(800, 800, -20);
  Vertex3(-800, 800, -20);
  End();
  D3DDevice->SetRenderState(gfx::RenderState::DepthWrite, 0);
  PopWorld();

  // The stars wheel once a year about a tilted axis.
  PushCentredView();
  PushIdentityWorld();
  Scale(-700, 700, 700);
  Rotate(60, 1, 0, 0);
  Rotate(30, 0, 0, 1);
  Rotate(60, 0, 1, 0);
  const float day = GetSkyInputs().calendarDay;
  Rotate(day * 4.0f * 90.0f / 365.0f, 0.7f, 0.2f, 0.1f);

  DepthMask(true);
  UploadTransforms();
  SetWorldViewProj();
  Enable(GFX_BLEND);
  D3DDevice->SetBlendFunc(gfx::Blend::SrcAlpha, gfx::Blend::Zero);

  if (const MeshBuffer* ball = BuiltinMesh(SKY_STAR_BALL)) {
    SetFader(alpha);
    TechniqueScope technique("ColColTex");
    BindTexture(0, SlotTexture(TEX_STARS));
    Disable(GFX_LIGHTING);
    D3DDevice->SetSamplerState(0, gfx::SamplerState::MagFilter, uint32_t(gfx::Filter::Linear));
    DrawMeshPositionTex(*ball);
    BindTexture(0, -1);
  }

  SetFader(1.0f);
  PopWorld();
  PopView();
  D3DDevice->SetRenderState(gfx::RenderState::DepthWrite, 1);
  StandardBlend();
}

void RenderSkyDome() {
  Disable(GFX_DEPTH_TEST);
  DepthMask(false);
  PushIdentityWorld();
  Scale(100, 100, 100);
  Enable(GFX_BLEND);
  BlendFunc(GFX_SRC_ALPHA, GFX_ONE);
  PushCentredView();
  DepthMask(false);
  UploadTransforms();
  SetWorldViewProj();

  if (const MeshBuffer* ball = BuiltinMesh(SKY_BALL_MID)) {
    const float f = GetSkyInputs().weather.cloudFade;
    const float fades[2] = {1.0f - f, f};
    const int slots[2] = {TEX_MAP_CLOUD, TEX_MAP_CLOUD1};
    for (int layer = 0; layer < 2; ++layer) {
      if (fades[layer] <= kFadeSkip) continue;
      DrawBallLayer(*ball, fades[layer], slots[layer]);
    }
  }

  D3DDevice->SetStageState(1, gfx::StageState::ColourOp, uint32_t(gfx::TexOp::Disable));
  D3DDevice->SetStageState(1, gfx::StageState::ColourArg1, uint32_t(gfx::TexArg::Texture));
  PopView();
  PopWorld();
  StandardBlend();
  SetFader(1.0f);

  DrawCirrusCeiling();
}

}  // namespace Sky
