/*
 * Blurs the finished frame and draws textures over the whole screen or a quarter of it. RenderBlur
 * copies the frame, runs it through the two quarter-size targets and ends with the result in
 * BLUR_A, which DrawCombine blends back while the flash is above 0. The blur passes drive the
 * effect directly, without the technique stack, because their corners are already in clip space.
 * PostBlur and Flash keep the settings that last from frame to frame.
 */
#include "render/screen/PostProcess.h"

#include "core/math/ScreenCoords.h"
#include "platform/gfx/Effect.h"
#include "render/gfx/D3DDevice.h"
#include "render/gfx/DrawCalls.h"
#include "render/gfx/Gfx.h"
#include "render/gfx/Technique.h"
#include "render/screen/RenderTargets.h"
#include "render/screen/ScreenDraw.h"
#include "render/screen/ScreenInputs.h"

using namespace Gfx;

namespace PostProcess {

Vec4& PostBlur() {
  static Vec4 blur{1.0f, 1.0f, 0.6f, 1.0f};
  return blur;
}

float& Flash() {
  static float flash = 0.0f;
  return flash;
}

// Both limits are exclusive: 0.5 gives no pair, the starting 0.6 gives one and 0.8 gives two.
int GaussianPairs(float amount) { return (amount > 0.5f ? 1 : 0) + (amount > 0.75f ? 1 : 0); }

// The corners run bottom left, bottom right, top left, top right, the order a strip of two
// triangles needs. Texture v runs against clip-space y, so the top corners take v near 0.
void FillPassQuad(D3D_CTN_VERT quad[4], bool combine) {
  struct Corner {
    float x, y, blurU, blurV, u, v;
  };
  // The blur passes sample a little to the right of and below each texel
  // centre, which spreads the bright parts evenly.
  static constexpr Corner kCorners[4] = {{-1, -1, 0.0015f, 1.0025f, 0, 1},
                                         {1, -1, 1.0015f, 1.0025f, 1, 1},
                                         {-1, 1, 0.0015f, 0.0025f, 0, 0},
                                         {1, 1, 1.0015f, 0.0025f, 1, 0}};
  // Clip space is 2 units high, so 1 / height moves the combine quad up by half a pixel. The move
  // to the left is aspect / width: at 1600 x 900 that is about 0.0011, a little under one pixel.
  // Without a device or a back-buffer size the quad stays unmoved.
  float dx = 0, dy = 0;
  if (combine && D3DDevice && D3DDevice->BackBufferWidth() > 0 && D3DDevice->BackBufferHeight() > 0) {
    dx = -(ScreenAspect() / float(D3DDevice->BackBufferWidth()));
    dy = 1.0f / float(D3DDevice->BackBufferHeight());
  }
  for (int i = 0; i < 4; ++i) {
    const Corner& c = kCorners[i];
    quad[i].pos = {c.x + dx, c.y + dy, 0};
    quad[i].normal = {0, 0, 0};
    quad[i].colour = 0xFFFFFFFFu;
    quad[i].u = combine ? c.u : c.blurU;
    quad[i].v = combine ? c.v : c.blurV;
  }
}

namespace {

void RunPass(const gfx::Texture* source, const char* technique, bool combine) {
  gfx::Effect* effect = GetEffect();
  if (!effect || !D3DDevice) {
    return;
  }
  D3D_CTN_VERT quad[4];
  FillPassQuad(quad, combine);
  effect->SetTechnique(technique);
  if (const gfx::VertexDecl* decl = GetCtnVertexDecl()) {
    D3DDevice->SetVertexDecl(decl);
  }
  effect->Begin();
  effect->BeginPass(0);
  D3DDevice->SetTexture(0, source);
  Gfx::DrawPrimitiveUP(gfx::Primitive::TriangleStrip, 2, quad, sizeof(D3D_CTN_VERT));
  effect->EndPass();
  effect->End();
}

// The effect gets a copy of the values, so this has to run again after PostBlur changes and before
// the pass that reads the change.
void SetBlurParameter() {
  if (gfx::Effect* effect = GetEffect()) {
    const Vec4& b = PostBlur();
    const float v[4] = {b.x, b.y, b.z, b.w};
    effect->SetVector(kBlurParameter, v);
  }
}

}  // namespace

void DrawPass(const gfx::Texture* source, gfx::Texture* target, const char* technique) {
  // A missing target skips the pass; binding null instead would send the pass to the back buffer.
  // The target stays bound afterwards, and RenderBlur puts the old one back.
  if (!D3DDevice || !target) {
    return;
  }
  D3DDevice->SetRenderTarget(target);
  RunPass(source, technique, false);
}

void DrawCombine(const gfx::Texture* source, const char* technique) { RunPass(source, technique, true); }

void RenderBlur() {
  if (!D3DDevice) {
    return;
  }
  RenderTargets& targets = RenderTargets::Get();
  // Decided before the flash is lowered below, so the frame in which it falls to 0 or less is
  // still combined.
  const bool flashing = Flash() > 0;
  SetBlurParameter();
  // Without the copy target the passes run on what it held before.
  if (gfx::Texture* copy = targets.Target(RenderTargets::FRAME_COPY)) {
    D3DDevice->CopyRenderTarget(nullptr, copy, false);
  }
  gfx::Texture* savedTarget = D3DDevice->GetRenderTarget();
  gfx::DepthSurface* savedDepth = D3DDevice->GetDepthSurface();
  D3DDevice->SetDepthSurface(nullptr);
  Disable(GFX_DEPTH_TEST);
  Disable(GFX_ALPHA_TEST);
  Disable(GFX_CULL_FACE);
  Disable(GFX_BLEND);

  gfx::Texture* a = targets.Target(RenderTargets::BLUR_A);
  gfx::Texture* b = targets.Target(RenderTargets::BLUR_B);
  DrawPass(targets.Target(RenderTargets::FRAME_COPY), a, kExtractTechnique);
  // Each pair goes from a to b and back to a, so the result is in a for any number of pairs,
  // including none, when a holds just the extracted picture.
  for (int pair = GaussianPairs(PostBlur().z); pair > 0; --pair) {
    DrawPass(a, b, kVerticalTechnique);
    DrawPass(b, a, kHorizontalTechnique);
  }

  D3DDevice->SetDepthSurface(savedDepth);
  D3DDevice->SetRenderTarget(savedTarget);
  Enable(GFX_BLEND);
  BlendFunc(GFX_SRC_ALPHA, GFX_ONE_MINUS_SRC_ALPHA);
  if (flashing) {
    // The combine pass uses the strength from before this frame's step: with a flash of 0.5 and a
    // frame of 0.02 seconds, w is 0.5 and the flash drops to 0.49.
    PostBlur().w = Flash();
    Flash() -= GetScreenInputs().frameDelta * 0.5f;
    SetBlurParameter();
    DrawCombine(a, kCombineTechnique);
  }
  BlendFunc(GFX_SRC_ALPHA, GFX_ONE_MINUS_SRC_ALPHA);
  Disable(GFX_BLEND);
  // These are fixed values for the drawing that follows, not the states found on entry.
  Enable(GFX_DEPTH_TEST);
  Enable(GFX_ALPHA_TEST);
  Enable(GFX_CULL_FACE);
}

}  // namespace PostProcess

namespace {

void DrawTextureOver(const gfx::BaseTexture* texture, float x0, float y0, float x1, float y1) {
  if (!D3DDevice) {
    return;
  }
  // Clip-space corners: every stack holds the identity while it draws.
  for (int stack : {GFX_WORLD, GFX_VIEW, GFX_PROJECTION}) {
    MatrixMode(stack);
    PushMatrix();
    LoadIdentity();
  }
  D3DDevice->SetTexture(0, texture);
  Begin(GFX_QUADS);
  // v = 0 is the top row of a target.
  DrawQuad2D(x0, y1, x1, y0, 0, 0, 1, 1);
  End();
  // Unbound so that the target is not still a texture source when something next draws into it.
  D3DDevice->SetTexture(0, nullptr);
  for (int stack : {GFX_PROJECTION, GFX_VIEW, GFX_WORLD}) {
    MatrixMode(stack);
    PopMatrix();
  }
  MatrixMode(GFX_WORLD_2);
}

}  // namespace

void DrawTargetFullScreen(const gfx::BaseTexture* texture) { DrawTextureOver(texture, -1, -1, 1, 1); }

void DrawTargetQuarter(int quarter, const gfx::BaseTexture* texture) {
  // Index 3 gives x 0 to 1 and y 0 to 1, the upper right; index 2 gives x -1 to 0 and y 0 to 1,
  // the upper left.
  const float x0 = (quarter & 1) ? 0.0f : -1.0f;
  const float y0 = (quarter & 2) ? 0.0f : -1.0f;
  DrawTextureOver(texture, x0, y0, x0 + 1, y0 + 1);
}
