/*
 * Sets up and undoes the shader state for desaturated and frosted faces, and places the frost
 * square and portrait cells for the shader. Drawing belongs between BeginDesaturation and
 * EndDesaturation, with the returned state passed on, because it records whether a technique was
 * pushed and must be popped.
 */
#include "gui/widgets/Desaturation.h"

#include <algorithm>

#include "core/math/ScreenCoords.h"
#include "gui/widgets/WidgetDraw.h"
#include "platform/gfx/Effect.h"
#include "render/gfx/Gfx.h"
#include "render/gfx/Technique.h"
#include "render/textures/Texturehandler.h"

namespace {
float Smooth(float x) {
  x = std::clamp(x, 0.0f, 1.0f);
  // Eases in and out with zero slope at both ends: 0.25 gives 0.15625 and 0.5 stays 0.5.
  return 3 * x * x - 2 * x * x * x;
}
}  // namespace

DesatState BeginDesaturation(float d, bool variant, float f, const Vec2& c0, const Vec2& c1) {
  DesatState s;
  s.mCorner0 = c0, s.mCorner1 = c1;
  if (std::max(d, f) <= 0.001f) return s;
  s.mActive = true;
  const float u = Smooth(std::max(d, f)), h = Smooth(f);
  s.mDesat = u;
  // Frost blends the warm tint into a cold one: d = 1, f = 0 gives (2, 1.5, 1, 0), and f = 1 gives
  // (0.8, 1.2, 1.4, 1).
  s.mTint[0] = (1 + u) * (1 - h) + 0.8f * h;
  s.mTint[1] = (1 + 0.5f * u) * (1 - h) + 1.2f * h;
  s.mTint[2] = (1 - h) + 1.4f * h;
  s.mTint[3] = h;
  Gfx::PushTechnique(variant ? "ImgGUIDesat" : "UITexMaskedDesat");
  if (gfx::Effect* effect = Gfx::GetEffect()) {
    effect->SetFloat("gDesat", u);
    effect->SetVector("gDesatTint", s.mTint);
    Texturehandler* th = Texturehandler::Get();
    effect->SetTexture("g_txScene_O", th ? th->GetTexture(th->LoadTexture("Heads/Frozen.png", false)) : nullptr);
    effect->CommitChanges();
  }
  return s;
}

void EndDesaturation(const DesatState& s) {
  if (!s.mActive) return;
  Gfx::PopTechnique();
  if (gfx::Effect* effect = Gfx::GetEffect()) {
    effect->SetFloat("gDesat", 0);
    const float white[4] = {1, 1, 1, 1};
    effect->SetVector("gDesatTint", white);
    effect->SetTexture("g_txScene_O", nullptr);
  }
}

void SetFaceZoom(float z, float x, float y, float side) {
  const float wide = side * (1.25f - 0.25f * z * z * z);
  const float cx = x + side / 2, cy = y - side / 2;
  // The offset names the square's bottom-left corner, so the frost image's v
  // runs from 0 at the bottom to 1 at the top without wrapping.
  SetEffectVector("g_UVOfsFull", cx - wide / 2, cy - wide / 2, wide, wide);
}

// Six cells to a row, 258 texels apart, with later rows at smaller y: cell 7 is at (2790, 3822). n
// must not be negative.
Vec2 PortraitCellCorner(int n) { return {float((n % 6) * 258 + 2532), float(4080 - (n / 6) * 258)}; }

void SetPortraitCellOffset(int n, float size, const Vec2& corner) {
  const Vec2 c = PortraitCellCorner(n);
  // k is the size of the whole 4096-texel sheet when 254 texels span size: 0.254 gives 4.096.
  // Subtracting the cell's scaled corner below puts that cell at q.
  const float k = size / (254.0f / 4096.0f);
  Vec2 q;
  PixelToScreen(q, Vec2{corner.x - 1.4f, corner.y - 1.4f});
  SetEffectVector("g_UVOfs", q.x - c.x / 4096 * k, q.y - c.y / 4096 * k, k, k);
}
