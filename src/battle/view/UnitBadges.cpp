/*
 * Places a unit's badges inside its squad-bar row and draws those that apply. DrawActorBadges
 * works the layout out once, then checks status effect, order, deed, crew and focus independently,
 * so a missing part of the unit drops only its own badge. The status and deed badges are a glow
 * with the icon at half its size on top, so the glow has to be drawn first.
 */
#include "battle/view/UnitBadges.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "battle/ActorBrain.h"
#include "battle/ActorStats.h"
#include "battle/DeedSet.h"
#include "battle/Deeds.h"
#include "battle/RActor.h"
#include "battle/view/UnitStatusIcon.h"
#include "gui/tree/UIColours.h"
#include "hud/HudAtlas.h"
#include "render/gfx/Gfx.h"
#include "research/TechItem.h"
#include "strategy/crew/CUnit.h"

namespace {

constexpr int kGlowSprite = 1;
constexpr int kOrderSprite = 361;
constexpr int kFocusSprite = 227;
constexpr uint32_t kDeedColour = 0xFFFFBB22u;

void Sprite(int n, const Vec2& centre, float size, uint32_t colour) {
  Gfx::SetColour(colour);
  HudAtlas::Draw(n, Vec2{centre.x - size * 0.5f, centre.y - size * 0.5f}, Vec2{size, size});
}

}  // namespace

BadgeLayout LayoutBadges(const Vec2& position, const Vec2& size) {
  BadgeLayout l;
  // A negative width means the row extends leftwards from the position: x 200 with width -100
  // gives left 100 and width 100.
  l.left = size.x < 0 ? position.x + size.x : position.x;
  l.width = std::fabs(size.x);
  l.top = position.y;
  l.height = size.y;
  const float hw = l.width * 0.5f, hh = l.height * 0.5f;
  l.centreY = l.top + 0.8f * hh;
  l.statusSize = l.height;
  l.deedSize = 0.8f * l.height;
  l.markerSize = 0.6f * l.height;
  l.status = Vec2{l.left + 0.5f * hw, l.centreY};
  l.deed = Vec2{l.left + hw, l.centreY};
  l.order = Vec2{l.left + l.width - 0.5f * l.markerSize, l.centreY};
  // The focus marker sits directly left of the order marker. With left 100, width 100 and height
  // 30 the markers are 18 wide: order covers 182 to 200, focus 164 to 182.
  l.focus = Vec2{l.left + l.width - 1.5f * l.markerSize, l.centreY};
  l.jobSize = l.height / 3.0f;
  l.job = Vec2{l.left + 0.06f * l.width, l.centreY - 0.5f * l.jobSize};
  return l;
}

JobBadgeLook JobBadgeOf(int32_t job) {
  static constexpr JobBadgeLook kJobs[] = {
      {42, 0xFF9D152Du}, {875, 0xFF7A7533u}, {103, 0xFFD9891Eu}, {104, 0xFF7ABA48u}, {70, 0xFF1285C4u}};
  // The negative icon is what DrawJobBadge tests to draw nothing.
  if (job < 0 || job >= int32_t(std::size(kJobs))) return {-1, 0};
  return kJobs[job];
}

void DrawJobBadge(int32_t job, const Vec2& topLeft, float side, uint32_t colour) {
  const JobBadgeLook look = JobBadgeOf(job);
  if (look.icon < 0) return;
  Gfx::SetColour(colour ? colour : look.colour);
  HudAtlas::Draw(224, topLeft, Vec2{side, side});
  const float icon = 0.48f * side;
  HudAtlas::Draw(look.icon, Vec2{topLeft.x + 0.04f * side, topLeft.y + 0.08f * side}, Vec2{icon, icon});
}

uint32_t OrderMarkerColour(bool enemy) { return enemy ? 0xFFFF4411u : 0xFF66AAFFu; }

void DrawActorBadges(const RActor* unit, const Vec2& position, const Vec2& size) {
  if (!unit) return;
  const BadgeLayout l = LayoutBadges(position, size);
  // The last status effect, with the fade of the icon over the unit.
  if (unit->mStats) {
    if (const TechItem* item = TechAt(unit->mStats->LastEffect())) {
      const StatusIconLook look =
          StatusIconFor(0, item->mIcon, uint32_t(item->mEffectColour), unit->mStats->SinceLastEffect());
      if (look.shown) {
        // Replaces the colour's top byte with the fade: 0xFF336699 at alpha 0x80 becomes
        // 0x80336699. The alpha must stay within 0..255, because the shift drops higher bits.
        const uint32_t tint = (look.colour & 0x00FFFFFFu) | uint32_t(look.alpha) << 24;
        Sprite(kGlowSprite, l.status, l.statusSize, tint);
        Sprite(look.sprite, l.status, l.statusSize * 0.5f, tint);
      }
    }
  }
  if (unit->mBrain && unit->mBrain->mMarker) Sprite(kOrderSprite, l.order, l.markerSize, OrderMarkerColour(unit->mEnemy));
  if (unit->mBrain && unit->mBrain->mDeeds) {
    const DeedSet& deeds = *unit->mBrain->mDeeds;
    // The current deed wins; the preferred one shows only while there is no current one.
    const Deed* deed = deeds.mCurrent ? deeds.mCurrent : deeds.mPreferred;
    if (const TechItem* item = deed ? TechAt(deed->ItemIndex()) : nullptr) {
      Sprite(kGlowSprite, l.deed, l.deedSize, GetUIColour(7));
      Sprite(item->mIcon, l.deed, l.deedSize * 0.5f, kDeedColour);
    }
  }
  // Zero selects the job's own colour for the living.
  if (const CUnit* crew = unit->GetCrew()) DrawJobBadge(crew->mJob, l.job, l.jobSize, unit->IsAlive() ? 0u : kDeadBadgeTint);
  if (RActor::GetFocused() == unit) Sprite(kFocusSprite, l.focus, l.markerSize, GetUIColour(10));
}
