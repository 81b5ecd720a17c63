/*
 * Turns icon numbers into textured quads in world space. The billboard and flat forms work out a
 * lower corner and two edges, then hand them to IconQuad, which adds the atlas rectangle's texture
 * coordinates. An IconPass has to stay alive round the caller's batch, since it supplies the
 * sheet, the technique and the identity world matrix those corners rely on.
 */
#include "battle/view/BattleOverlayIcons.h"

#include "battle/view/UnitMarks.h"
#include "hud/HudAtlas.h"
#include "platform/gfx/Effect.h"
#include "render/gfx/D3DDevice.h"
#include "render/gfx/Gfx.h"
#include "render/gfx/GfxCodes.h"
#include "render/gfx/Technique.h"
#include "render/textures/Texturehandler.h"

namespace BattleOverlays {

void CameraAxes(Vec3& right, Vec3& up) {
  // The first two columns of the view matrix.
  const xm::Matrix& view = Gfx::GetViewMatrix();
  right = Vec3(view(0, 0), view(1, 0), view(2, 0));
  up = Vec3(view(0, 1), view(1, 1), view(2, 1));
}

void IconQuad(int icon, const Vec3& corner, const Vec3& right, const Vec3& up) {
  const AtlasRect& r = HudAtlas::Rect(icon);
  QuadVertices(corner, right, up, r.texU0, r.texV0, r.texU1, r.texV1);
}

void IconBillboard(int icon, const Vec3& centre, float size, uint32_t colour) {
  Vec3 right, up;
  CameraAxes(right, up);
  const float h = size * 0.5f;
  // Half a side back along both axes centres the quad: size 2 starts it one unit left of and one
  // below the point.
  const Vec3 corner(centre.x - (right.x + up.x) * h, centre.y - (right.y + up.y) * h, centre.z - (right.z + up.z) * h);
  Gfx::SetColour(colour);
  IconQuad(icon, corner, Vec3(right.x * size, right.y * size, right.z * size), Vec3(up.x * size, up.y * size, up.z * size));
}

void IconFlat(int icon, const Vec3& centre, float size, uint32_t colour) {
  const float h = size * 0.5f;
  Gfx::SetColour(colour);
  IconQuad(icon, Vec3(centre.x - h, centre.y - h, centre.z), Vec3(size, 0.0f, 0.0f), Vec3(0.0f, size, 0.0f));
}

GlowLayer GlowLayerOf(int i) {
  static constexpr int kAlpha[3] = {16, 8, 2};
  // Layer 2 gets 6 x 1.4 = 8.4 at alpha 2.
  return {6.0f * (1.0f + 0.2f * float(i)), i >= 0 && i < 3 ? kAlpha[i] : 0};
}

IconPass::IconPass(bool depthTest) : mOk(Gfx::GetEffect() && D3DDevice) {
  if (!mOk) return;
  if (const Texturehandler* handler = Texturehandler::Get()) Gfx::BindTexture(0, handler->gettextureid(TEX_ICONS));
  Gfx::MatrixMode(Gfx::GFX_WORLD);
  Gfx::PushMatrix();
  Gfx::LoadIdentity();
  if (depthTest) Gfx::Enable(Gfx::GFX_DEPTH_TEST);
  else Gfx::Disable(Gfx::GFX_DEPTH_TEST);
  Gfx::PushTechnique("RenderOverlayIcon");
}

IconPass::~IconPass() {
  // A pass that failed to open pushed nothing, so popping here would unbalance the stacks.
  if (!mOk) return;
  Gfx::PopTechnique();
  Gfx::Enable(Gfx::GFX_DEPTH_TEST);
  Gfx::MatrixMode(Gfx::GFX_WORLD);
  Gfx::PopMatrix();
  Gfx::BindTexture(0, -1);
}

}  // namespace BattleOverlays
