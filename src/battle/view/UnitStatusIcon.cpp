/*
 * Works out from a unit's role and last effect how its icon looks, then lifts the drawing position
 * by the resulting height and draws glow and icon there in one quad batch, so timing and sizes are
 * settled before any graphics state is touched.
 */
#include "battle/view/UnitStatusIcon.h"

#include <algorithm>

#include "battle/ActorStats.h"
#include "battle/ActorVisual.h"
#include "battle/RActor.h"
#include "battle/view/BattleOverlayIcons.h"
#include "render/gfx/Gfx.h"
#include "research/TechItem.h"

namespace {

constexpr uint32_t kFollowerColour = 0xFF8888FFu;
constexpr int kGlowSprite = 1;

}  // namespace

StatusIconLook StatusIconFor(int32_t role, int sprite, uint32_t colour, float t) {
  StatusIconLook look;
  float sizeFactor = 1.0f;
  if (role == 1 || role == 2) {
    sprite = role == 1 ? 944 : 945;
    colour = kFollowerColour;
    sizeFactor = 0.5f;
    t = 0.5f;  // full strength, no rise
  } else if (sprite <= 0 || colour == 0) {
    return look;
  }
  // The first term rises over half a second and the second falls from t 4.5 to 6.5: t 0.25 gives
  // 0.5, t 2 is capped at 1 below, and t 5.5 gives 0.5, hence alpha 90.
  const float e = std::min(2.0f * t, 1.0f - (t - 4.5f) / 2.0f);
  // Written as a negation so that a NaN time also shows nothing.
  if (!(e > 0.0f)) return look;
  const float m = std::clamp((t - 4.5f) / 2.0f, 0.0f, 1.0f);
  look.shown = true;
  look.sprite = sprite;
  look.colour = colour | 0xFF000000u;
  look.alpha = int(std::min(e, 1.0f) * 180.0f);
  look.height = (role == 1 ? 3.0f : 5.0f) + 2.0f * m + 3.0f * m * m;
  look.glowSize = 4.0f * sizeFactor * (std::min(e, 1.0f) + 0.2f);
  return look;
}

void DrawStatusIcon(const RActor* unit) {
  if (!unit || !unit->mVisual || !unit->mStats) return;
  int sprite = 0;
  uint32_t colour = 0;
  if (const TechItem* item = TechAt(unit->mStats->LastEffect())) {
    sprite = item->mIcon;
    colour = uint32_t(item->mEffectColour);
  }
  const StatusIconLook look = StatusIconFor(unit->mGroupRole, sprite, colour, unit->mStats->SinceLastEffect());
  if (!look.shown) return;
  Vec3 p;
  unit->mVisual->GetDrawPosition(p);
  p.z += look.height;
  // The look's colour is opaque, so its top byte is replaced by the computed alpha.
  const uint32_t tint = (look.colour & 0x00FFFFFFu) | uint32_t(look.alpha) << 24;
  BattleOverlays::IconPass icons(false);
  if (!icons.Ok()) return;
  Gfx::Begin(Gfx::GFX_QUADS);
  BattleOverlays::IconBillboard(kGlowSprite, p, look.glowSize, tint);
  BattleOverlays::IconBillboard(look.sprite, p, look.glowSize * 0.5f, tint);
  Gfx::End();
}
