/*
 * Draws the focus ring and queues the blob shadow under a unit, and supplies textured quads from
 * the ground atlas. The flat and camera-facing helpers reduce to a corner and two edge vectors,
 * which AtlasQuad turns into one bound, coloured batch through QuadVertices. The ring is drawn at
 * once, while the shadow goes to the decal queue and appears only when that is flushed, so the
 * flush has to follow the ground marks.
 */
#include "battle/view/UnitMarks.h"

#include "effects/queue/FXQueue.h"

#include <algorithm>
#include <cmath>

#include "battle/ActorVisual.h"
#include "battle/CritterClass.h"
#include "battle/RActor.h"
#include "battle/RArena.h"
#include "battle/view/UnitRenderOps.h"
#include "render/gfx/Gfx.h"
#include "render/textures/Texturehandler.h"

AtlasUV GroundAtlasCellUV(int cell) {
  const float n = float(cell);
  // The one-pixel inset keeps filtered samples off the neighbouring cells: cell 6 spans pixels 385
  // to 447 of 384 to 448.
  return {(64.0f * n + 1.0f) / 1024.0f, 257.0f / 1024.0f, (64.0f * n + 63.0f) / 1024.0f, 319.0f / 1024.0f};
}

AtlasUV AtlasCellUVUpperRow(int cell) {
  const float n = float(cell);
  return {(64.0f * n + 2.0f) / 1024.0f, 130.0f / 1024.0f, (64.0f * n + 62.0f) / 1024.0f, 190.0f / 1024.0f};
}

namespace {

void BindGroundAtlas() {
  if (const Texturehandler* handler = Texturehandler::Get()) Gfx::BindTexture(0, handler->gettextureid(TEX_GUI));
}

// Corners in order a, a + e1, a + e1 + e2, a + e2; u runs left to right,
// v from the bottom of the cell to its top.
void AtlasQuad(const Vec3& a, const Vec3& e1, const Vec3& e2, int cell, uint32_t colour) {
  const AtlasUV uv = GroundAtlasCellUV(cell);
  BindGroundAtlas();
  Gfx::SetColour(colour);
  Gfx::Begin(Gfx::GFX_QUADS);
  QuadVertices(a, e1, e2, uv.u0, uv.v0, uv.u1, uv.v1);
  Gfx::End();
  // Unbinds the atlas so that later drawing does not pick it up.
  Gfx::BindTexture(0, -1);
}

}  // namespace

void QuadVertices(const Vec3& a, const Vec3& e1, const Vec3& e2, float u0, float v0, float u1, float v1) {
  Gfx::SetTexCoord(u0, v1);
  Gfx::Vertex3(a.x, a.y, a.z);
  Gfx::SetTexCoord(u1, v1);
  Gfx::Vertex3(a.x + e1.x, a.y + e1.y, a.z + e1.z);
  Gfx::SetTexCoord(u1, v0);
  Gfx::Vertex3(a.x + e1.x + e2.x, a.y + e1.y + e2.y, a.z + e1.z + e2.z);
  Gfx::SetTexCoord(u0, v0);
  Gfx::Vertex3(a.x + e2.x, a.y + e2.y, a.z + e2.z);
}

void DrawAtlasQuad(float x, float y, float z, int cell, float size, uint32_t colour) {
  // Keeps the square centred on the unit tile that starts at (x, y): size 1 covers x to x + 1,
  // size 3 covers x - 1 to x + 2.
  const float lo = (size - 1.0f) * 0.5f;
  AtlasQuad(Vec3(x - lo, y - lo, z), Vec3(size, 0.0f, 0.0f), Vec3(0.0f, size, 0.0f), cell, colour);
}

void DrawAtlasQuadCentred(const Vec3& centre, int cell, float size, uint32_t colour) {
  // The half taken off cancels the tile centring: centre 5 with size 0.9 covers 4.55 to 5.45.
  DrawAtlasQuad(centre.x - 0.5f, centre.y - 0.5f, centre.z, cell, size, colour);
}

void DrawAtlasBillboard(float x, float y, float z, int cell, float size, uint32_t colour) {
  // The camera's right and up axes are the first two columns of the view matrix.
  const xm::Matrix& view = Gfx::GetViewMatrix();
  const Vec3 right(view(0, 0), view(1, 0), view(2, 0));
  const Vec3 up(view(0, 1), view(1, 1), view(2, 1));
  const float h = size * 0.5f;
  AtlasQuad(Vec3(x - h, y - h, z), Vec3(-size * right.x, -size * right.y, -size * right.z),
            Vec3(size * up.x, size * up.y, size * up.z), cell, colour);
}

int BlobShadowAlpha(float deathClock, bool arenaOne) {
  // A NaN would pass through the clamp, and converting it to int is undefined, so a non-finite
  // clock counts as alive.
  if (!std::isfinite(deathClock)) deathClock = 0.0f;
  const float fade = std::clamp((deathClock - 4.0f) * 0.25f, 0.0f, 1.0f);
  // At clock 6 the fade is 0.5 and the alpha 71, or 35 in arena 1.
  const int alpha = int(143.0f * (1.0f - fade));
  return arenaOne ? alpha / 2 : alpha;
}

float BlobShadowSize(uint32_t classFlags) { return (classFlags & CF_TURRET) ? 7.0f : 3.0f; }

void DrawActorGroundMarks(RActor* unit) {
  if (!unit || !unit->mVisual) return;
  Vec3 p;
  unit->mVisual->GetDrawPosition(p);
  p.z += 0.05f;
  if (RActor::GetFocused() == unit) {
    Gfx::Enable(Gfx::GFX_BLEND);
    Gfx::BlendFunc(Gfx::GFX_SRC_ALPHA, Gfx::GFX_ONE_MINUS_SRC_ALPHA);
    // The ground cannot hide the ring with the depth test off, and with depth writes off it does
    // not block what is drawn later. Both are restored straight after.
    Gfx::Disable(Gfx::GFX_DEPTH_TEST);
    Gfx::DepthMask(false);
    DrawAtlasQuadCentred(Vec3(p.x, p.y, p.z + 0.05f), kFocusRingCell, 0.9f, 0xFFFF8800u);
    Gfx::Enable(Gfx::GFX_DEPTH_TEST);
    Gfx::DepthMask(true);
  }
  const RArena* arena = RArena::Get();
  const CritterClass* cls = unit->GetClass();
  const uint32_t classFlags = cls ? cls->mFlags : 0;
  // Flying and hovering classes cast no blob shadow, but this return follows the ring, so they
  // still show focus.
  if (!arena || !arena->Map() || (classFlags & (CF_FLY | CF_HOVER))) return;
  const bool arenaOne = RArena::CurrentIndex() == 1;
  const int alpha = BlobShadowAlpha(unit->mVisual->mDeathClock, arenaOne);
  if (alpha < 1) return;
  if (!arenaOne) {
    const Vec3 eye = CameraEye();
    Vec3 d(eye.x - p.x, eye.y - p.y, eye.z - p.z);
    const float len = d.Length();
    // Moves the shadow one unit towards the camera, which lifts it clear of the ground. The length
    // check avoids dividing by zero when the eye is at the point.
    if (len > 1e-6f) p = Vec3(p.x + d.x / len, p.y + d.y / len, p.z + d.z / len);
  }
  // Only the alpha byte is set, so the decal is black.
  const uint32_t colour = uint32_t(alpha) << 24;
  // Queued for the unit pass's weapon-effect flush.
  AddGroundDecal(p, kBlobShadowCell, BlobShadowSize(classFlags), colour);
}
