// Developer drawers kept beside the sky: a box sky and a hexagon outline.

#include <cmath>
#include <numbers>

#include "render/gfx/D3DDevice.h"
#include "render/gfx/Gfx.h"
#include "render/gfx/Pick.h"
#include "render/sky/Sky.h"
#include "render/sky/SkyCommon.h"

namespace Sky {

using namespace Gfx;
using namespace detail;

namespace {

// The renderer's hexagon directions: 30, 90, 150, 210, 270 and 330 degrees.
Vec3 HexDirection(int i) {
  const double a = double(i) * std::numbers::pi / 3.0 + std::numbers::pi / 6.0;
  return Vec3(float(std::cos(a)), float(std::sin(a)), 0.0f);
}

}  // namespace

void RenderSkyBox(int bandTexture, int capTexture) {
  PushIdentityWorld();
  Scale(100, 100, 100);
  PushCentredView();
  Disable(GFX_DEPTH_TEST);
  DepthMask(false);
  D3DDevice->SetCull(gfx::Cull::None);
  SetColour(0xFFFFFFFFu);

  // The band: the four sides of the box, one texture width each.
  static const float kSides[5][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}, {-1, -1}};
  BindTexture(0, bandTexture);
  Begin(GFX_QUADS);
  for (int side = 0; side < 4; ++side) {
    const float* a = kSides[side];
    const float* b = kSides[side + 1];
    SetTexCoord(0, 0);
    Vertex3(a[0], a[1], -1);
    SetTexCoord(1, 0);
    Vertex3(b[0], b[1], -1);
    SetTexCoord(1, 1);
    Vertex3(b[0], b[1], 1);
    SetTexCoord(0, 1);
    Vertex3(a[0], a[1], 1);
  }
  End();

  BindTexture(0, capTexture);
  PushMatrix();
  Rotate(210, 0, 0, 1);
  Begin(GFX_QUADS);
  for (int corner = 0; corner < 4; ++corner) {
    const float* a = kSides[corner];
    SetTexCoord((a[0] + 1) / 2, (a[1] + 1) / 2);
    Vertex3(a[0], a[1], 1);
  }
  End();
  PopMatrix();

  BindTexture(0, -1);
  PopView();
  PopWorld();
  D3DDevice->SetCull(gfx::Cull::CounterClockwise);
  Enable(GFX_DEPTH_TEST);
  DepthMask(true);
}

void RenderHexOutline(const Vec3& centre, float radius, uint32_t colour) {
  for (int i = 0; i < 6; ++i) {
    const Vec3 a = xm::Add(centre, xm::Scale(HexDirection(i), radius));
    const Vec3 b = xm::Add(centre, xm::Scale(HexDirection((i + 1) % 6), radius));
    AddDebugLine(a, b, colour);
  }
}

}  // namespace Sky
