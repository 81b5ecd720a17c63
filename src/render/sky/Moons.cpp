// The three moons: quarter-disc quads lit on one side and black on the
// other, drawn back to front as their phases carry them round.

#include <cmath>
#include <numbers>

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

struct MoonOrbit {
  float direction[3];
  float baseSize;
  float turnsPerYear;  // 0: the big moon stands still
};
const MoonOrbit kMoons[3] = {
    {{0.0f, 1.0f, 0.15f}, 0.3f, 0.0f},
    {{0.528f, 0.96f, 0.21f}, 0.06f, 2.1f},
    {{0.34f, 0.3f, 0.1215f}, 0.025f, 3.6f},
};
const Vec3 kMoonAxis{0.0f, 1.0f, 0.15f};
constexpr uint32_t kShadeGrey = 0x66;

Vec3 operator+(const Vec3& a, const Vec3& b) { return xm::Add(a, b); }
Vec3 operator-(const Vec3& a, const Vec3& b) { return xm::Subtract(a, b); }
Vec3 operator*(const Vec3& a, float s) { return xm::Scale(a, s); }

void Corner(const Vec3& p, float u, float v) {
  SetTexCoord(u, v);
  Vertex3(p.x, p.y, p.z);
}

// From the centre outwards: (0, 0) at the centre, (1, 1) at the far corner.
void Quarter(const Vec3& c, const Vec3& a, const Vec3& b) {
  Corner(c, 0, 0);
  Corner(c + a, 0, 1);
  Corner(c + a + b, 1, 1);
  Corner(c + b, 1, 0);
}

}  // namespace

MoonLayout ComputeMoons(float calendarDay) {
  MoonLayout layout;
  const float t = calendarDay / 365.0f;
  const Vec3 n = xm::Normalise(kMoonAxis);
  for (int i = 0; i < 3; ++i) {
    const MoonOrbit& orbit = kMoons[i];
    float c = 0.0f, s = 0.0f;
    if (orbit.turnsPerYear != 0.0f) {
      const float a = 2.0f * orbit.turnsPerYear * std::numbers::pi_v<float> * t;
      c = std::cos(a);
      s = std::sin(a);
    }
    const Vec3 d(orbit.direction[0], orbit.direction[1], orbit.direction[2]);
    const Vec3 across = d - n * xm::Dot(d, n);
    layout.moon[i].position = kMoonAxis + across * c;
    layout.moon[i].size = (1.0f - 0.1f * s) * orbit.baseSize;
    layout.moon[i].depth = s;
  }
  // The moon of least depth is the nearest and is drawn last; of the other
  // two, taken in turn after it, the shallower goes second (the first of
  // them on a tie).
  int last = 0;
  for (int i = 0; i < 3; ++i) {
    const float di = layout.moon[i].depth;
    if (di <= layout.moon[(i + 1) % 3].depth && di <= layout.moon[(i + 2) % 3].depth) {
      last = i;
      break;
    }
  }
  const int a = (last + 1) % 3, b = (last + 2) % 3;
  const bool aSecond = layout.moon[a].depth <= layout.moon[b].depth;
  layout.order[0] = aSecond ? b : a;
  layout.order[1] = aSecond ? a : b;
  layout.order[2] = last;
  return layout;
}

void DrawMoonQuad(const Vec3& p, float size, float dimming, bool planetStyle) {
  const Vec3 c = xm::Normalise(Vec3(-p.y, p.x, p.z));
  const Vec3 e = xm::Cross(c, Vec3(0, 0, 1));
  const Vec3 g = xm::Cross(c, e) * 0.25f;
  Vec3 r = xm::Normalise(planetStyle ? e + g : e - g);
  Vec3 u = xm::Cross(r, c);
  r = r * size;
  u = u * size;

  const auto channel = [&](uint32_t lit) { return uint32_t(float(lit) * (1.0f - dimming) + float(kShadeGrey) * dimming); };
  const uint32_t grey = channel(255);
  SetColour(0xFF000000u | grey << 16 | grey << 8 | grey);
  Quarter(c, u, r);
  Quarter(c, u * -1.0f, r);
  SetColour(0xFF000000u);
  Quarter(c, u, r * -1.0f);
  Quarter(c, u * -1.0f, r * -1.0f);
}

void RenderMoons(bool planetStyle) {
  PushIdentityWorld();
  if (planetStyle)
    Scale(-100, -100, 100);
  else
    Scale(100, 100, 100);
  PushCentredView();
  if (planetStyle) PushTechnique("RenderWorldDirectCT");

  Enable(GFX_BLEND);
  Disable(GFX_ALPHA_TEST);
  D3DDevice->SetRenderState(gfx::RenderState::AlphaRef, 1);
  Enable(GFX_DEPTH_TEST);
  DepthMask(false);
  BlendFunc(GFX_SRC_ALPHA, GFX_ONE_MINUS_SRC_ALPHA);
  D3DDevice->SetStageState(0, gfx::StageState::AlphaOp, uint32_t(gfx::TexOp::Modulate));
  D3DDevice->SetStageState(0, gfx::StageState::AlphaArg1, uint32_t(gfx::TexArg::Texture));
  D3DDevice->SetStageState(0, gfx::StageState::AlphaArg2, uint32_t(gfx::TexArg::Diffuse));
  D3DDevice->SetAddress(0, gfx::Address::Clamp);
  BindTexture(0, SlotTexture(TEX_MOON));

  const SkyInputs& in = GetSkyInputs();
  const float dimming = planetStyle ? 1.0f : in.weather.skyValue;
  Rotate(in.calendarDay / 365.0f * 90.0f, 0, 0, 1);
  // The planet technique took its matrix before the turn by the day.
  if (planetStyle) SetWorldViewProj();
  const MoonLayout layout = ComputeMoons(in.calendarDay);
  // The four quarters of a moon alternate their winding, so culling would
  // take half of each disc away; whatever culling was set comes back after.
  const uint32_t cull = D3DDevice->GetRenderState(gfx::RenderState::CullMode);
  D3DDevice->SetCull(gfx::Cull::None);
  Begin(GFX_QUADS);
  for (int k : layout.order) DrawMoonQuad(layout.moon[k].position, layout.moon[k].size, dimming, planetStyle);
  End();
  D3DDevice->SetRenderState(gfx::RenderState::CullMode, cull);

  PopView();
  PopWorld();
  if (planetStyle) PopTechnique();
  DepthMask(true);
  BindTexture(0, -1);
  StandardBlend();
  Enable(GFX_ALPHA_TEST);
  if (!planetStyle) {
    Enable(GFX_DEPTH_TEST);
    DepthMask(true);
  }
  D3DDevice->SetAddress(0, gfx::Address::Wrap);
}

}  // namespace Sky
