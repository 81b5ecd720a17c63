// Rings around the camera: the glow at the horizon, the textured band of
// clouds and the weather rings.

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/math/Colour.h"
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

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
constexpr int kGlowSteps = 32;
constexpr int kRingSegments = 32;
constexpr uint32_t kRgbMask = 0x00FFFFFFu;

// Places a vertex on a circle of radius 1: angle 0 lies on +y and a quarter turn on +x. The colour
// and texture coordinate go first because they apply to the vertex that follows.
void RingVertex(float angle, float z, uint32_t colour, float u, float v) {
  SetColour(colour);
  SetTexCoord(u, v);
  Vertex3(std::sin(angle), std::cos(angle), z);
}

// One band of quads around z between two heights, segment by segment.
void RingBand(float repeats, float z0, uint32_t c0, float v0, float z1, uint32_t c1, float v1) {
  // u runs from 0 to repeats over the full turn, so a whole number of repeats lets a wrapped
  // texture meet itself at the seam. With 4 repeats each of the 32 segments covers 0.125 of the
  // texture.
  for (int seg = 0; seg < kRingSegments; ++seg) {
    const float f0 = float(seg) / kRingSegments, f1 = float(seg + 1) / kRingSegments;
    const float a0 = f0 * kTwoPi, a1 = f1 * kTwoPi;
    RingVertex(a0, z0, c0, repeats * f0, v0);
    RingVertex(a1, z0, c0, repeats * f1, v0);
    RingVertex(a1, z1, c1, repeats * f1, v1);
    RingVertex(a0, z1, c1, repeats * f0, v1);
  }
}

void AlphaReferenceOne() { D3DDevice->SetRenderState(gfx::RenderState::AlphaRef, 1); }

// What the bands leave behind for the drawers after them.
void RestoreBandStates() {
  DepthMask(true);
  Disable(GFX_TEXTURE_2D);
  BlendFunc(GFX_SRC_ALPHA, GFX_ONE_MINUS_SRC_ALPHA);
  Enable(GFX_ALPHA_TEST);
  Enable(GFX_DEPTH_TEST);
  DepthMask(true);
}

}  // namespace

// Draws two stacked rings whose shared edge carries the alpha while the outer edges have alpha 0,
// so the glow fades out both upwards and downwards.
void RenderHorizonGlow(float alpha) {
  if (alpha < 0.01f) return;
  const SkyInputs& in = GetSkyInputs();
  const Vec4& p = in.weather.colour[0];
  const Vec4& q = in.weather.colour[1];
  const uint32_t top = PackRGB(q.x + p.x / 2, q.y + p.y / 2, q.z + p.z / 2, 1.0f) & kRgbMask;
  const uint32_t glowClear = PackRGB(q.x / 4 + p.x / 2, q.y / 4 + p.y / 2, q.z / 4 + p.z / 2, 0.0f);
  const uint32_t glow = PackRGB(q.x / 4 + p.x / 2, q.y / 4 + p.y / 2, q.z / 4 + p.z / 2, alpha);

  DepthMask(false);
  PushIdentityWorld();
  Scale(5, 5, 5);
  Enable(GFX_BLEND);
  AlphaReferenceOne();
  Disable(GFX_ALPHA_TEST);
  BlendFunc(GFX_SRC_ALPHA, GFX_ONE_MINUS_SRC_ALPHA);
  PushCentredView();
  Disable(GFX_TEXTURE_2D);

  // The glow sinks as the eye climbs above the cloud layer.
  const float h = (in.eye.z - kCloudLayerHeight) * -0.1f / 32.0f;
  // With the eye 32 units above kCloudLayerHeight h is -0.1, which puts the three edges at -0.4,
  // -0.15 and 0.1 before the scale by 5.
  Begin(GFX_QUAD_STRIP);
  for (int k = 0; k <= kGlowSteps; ++k) {
    const float a = float(k) * kTwoPi / kGlowSteps;
    RingVertex(a, h - 0.3f, glowClear, 0, 0);
    RingVertex(a, h - 0.05f, glow, 0, 0);
  }
  // Both rings go into one strip. The first ends at a full turn and the second starts at angle 0,
  // the same direction, so the quad joining them has practically no area.
  for (int k = 0; k <= kGlowSteps; ++k) {
    const float a = float(k) * kTwoPi / kGlowSteps;
    RingVertex(a, h - 0.05f, glow, 0, 0);
    RingVertex(a, h + 0.2f, top, 0, 0);
  }
  End();
  PopView();
  PopWorld();
  BlendFunc(GFX_SRC_ALPHA, GFX_ONE_MINUS_SRC_ALPHA);
}

// The loop looks for a terminator among the first seven characters, so index 7 is read only when
// it exists; a name of exactly seven letters yields its terminator, 0.
char CloudKind(const char* cloudTexture) {
  if (!cloudTexture) return 0;
  for (int i = 0; i < 7; ++i)
    if (cloudTexture[i] == '\0') return 0;
  return cloudTexture[7];
}

// Works out the heights for a ring of radius 1, which RenderSkyBand then scales by 200. The
// horizon lies at z = 0 and shows the texture at vHorizon.
SkyBandShape ComputeSkyBand(char kind, bool fadedTop, float eyeZ) {
  SkyBandShape s = fadedTop ? SkyBandShape{-2.5f, 1.5f, -2.0f, 0.0f, 1.0f, 4.0f, true}
                            : SkyBandShape{-0.5f, 1.5f, 0.0f, 0.25f, 1.0f, 4.0f, false};
  if (kind == 'T') {
    s.vBottom += 0.5f;
    s.vHorizon += 0.5f;
    s.vTop = 1.5f;
  } else if (kind == 'P' || kind == 'W') {
    s.repeats = fadedTop ? 2.0f : 3.0f;
    // One repeat is 6.28 / repeats wide on the unit ring, and w is a quarter of that. With 3
    // repeats w is about 0.523, giving a band from about -0.105 to 0.419.
    const float w = 6.28f / (4.0f * s.repeats);
    if (fadedTop) {
      s.bottomZ = -0.5f * w;
      s.topZ = 0.5f * w;
      s.vBottom = 0.0f;
      s.vHorizon = 0.5f;
      s.vTop = 1.0f;
      s.transparentTop = true;
    } else {
      s.bottomZ = -0.2f * w;
      s.topZ = 0.8f * w;
    }
  } else if (!fadedTop) {
    // Seen from high up the band's lower edge draws in towards the horizon.
    const float e = std::min((eyeZ - 8.0f) / 41.0f, 1.0f);
    // f is the share of the lower band that is cut away. At eye height 8 it is 0.8, leaving
    // bottomZ at -0.1 and vBottom at 0.2; from 49 upwards it is 0.2, leaving -0.4 and 0.05. Moving
    // vBottom in the same proportion keeps the texture from stretching.
    const float f = e * e * 0.2f + (1.0f - e * e) * 0.8f;
    s.bottomZ *= 1.0f - f;
    s.vBottom = f * s.vHorizon + (1.0f - f) * s.vBottom;
  }
  return s;
}

void RenderSkyBand(int textureId, bool fadedTop, float alpha) {
  const SkyInputs& in = GetSkyInputs();
  Vec4 colour = in.bandColour;
  colour.w *= alpha;
  if (textureId < 0) return;
  const SkyBandShape band = ComputeSkyBand(CloudKind(in.cloudTexture.c_str()), fadedTop, in.eye.z);

  PushIdentityWorld();
  Scale(200, 200, 200);
  SetColour(0xFFFFFFFFu);
  PushCentredView();
  BindTexture(0, textureId);
  const bool scene = in.arenaIndex == 1;
  if (scene) {
    if (gfx::Effect* fx = GetEffect())
      fx->SetTexture("g_txScene", Texturehandler::Get() ? Texturehandler::Get()->GetTexture(textureId) : nullptr);
    PushTechnique("SimpleColTex");
  }

  Enable(GFX_BLEND);
  AlphaReferenceOne();
  Disable(GFX_ALPHA_TEST);
  Enable(GFX_DEPTH_TEST);
  DepthMask(false);
  BlendFunc(GFX_SRC_ALPHA, GFX_ONE_MINUS_SRC_ALPHA);
  D3DDevice->SetStageState(0, gfx::StageState::AlphaOp, uint32_t(gfx::TexOp::Modulate));
  D3DDevice->SetStageState(0, gfx::StageState::AlphaArg1, uint32_t(gfx::TexArg::Texture));
  D3DDevice->SetStageState(0, gfx::StageState::AlphaArg2, uint32_t(gfx::TexArg::Diffuse));

  const uint32_t c = ColourToARGB(colour);
  // The same colour with alpha 0, so an edge fades by alpha alone without darkening on the way.
  const uint32_t clear = c & kRgbMask;
  Begin(GFX_QUADS);
  RingBand(band.repeats, band.bottomZ, clear, band.vBottom, 0.0f, c, band.vHorizon);
  RingBand(band.repeats, 0.0f, c, band.vHorizon, band.topZ, band.transparentTop ? clear : c, band.vTop);
  End();

  if (scene) PopTechnique();
  PopView();
  PopWorld();
  RestoreBandStates();
}

// Unlike the other rings here, this one keeps the current view and scales the current world
// matrix, so the caller decides what it surrounds.
void RenderWeatherRing(int textureId, float repeats, float vExtent, float height, float vOffset, uint32_t colour) {
  Enable(GFX_BLEND);
  AlphaReferenceOne();
  Enable(GFX_ALPHA_TEST);
  Disable(GFX_DEPTH_TEST);
  DepthMask(false);
  if (textureId >= 0) {
    BindTexture(0, textureId);
    MatrixMode(GFX_WORLD);
    PushMatrix();
    Scale(10, 10, 10);
    const uint32_t clear = colour & kRgbMask;
    Begin(GFX_QUADS);
    // vOffset is the v at the middle height, so changing it slides the texture vertically: with
    // vExtent 1 and vOffset 0.3, v runs from -0.2 to 0.8.
    RingBand(repeats, -height / 2, clear, vOffset - vExtent / 2, 0.0f, colour, vOffset);
    RingBand(repeats, 0.0f, colour, vOffset, height / 2, clear, vOffset + vExtent / 2);
    End();
    PopMatrix();
  }
  RestoreBandStates();
}

}  // namespace Sky
