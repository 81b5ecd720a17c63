// Which unit the cursor is over: the unit nearest to the ray through the
// cursor becomes the hovered unit, which a left click then selects.

#include <algorithm>
#include <cmath>

#include "battle/RActor.h"
#include "battle/RBattlefield.h"
#include "gui/tree/UIRouting.h"
#include "platform/framework/Framework.h"
#include "platform/framework/VirtualKeys.h"
#include "render/screen/ScreenDraw.h"

namespace {
// How far from the cursor ray a unit may stand and still be picked.
constexpr float kPickReach = 3.0f;
}  // namespace

void RBattlefield::PickHovered() {
  RActor::SetHovered(nullptr);
  // The HUD and a held right button keep the cursor from the field.
  if (IsMouseOverUI() || fw::IsKeyDown(fw::VK_RBUTTON)) return;
  RayRecord ray;
  MouseRay(ray);
  // The HUD's hover item (43) is set by the combat HUD, which is not built yet.
  if (RActor* unit = PickUnitOnRay(ray.origin, ray.direction, kPickReach)) RActor::SetHovered(unit);
}

RActor* RBattlefield::PickUnitOnRay(const Vec3& origin, const Vec3& direction, float reach) const {
  const float dd = direction.x * direction.x + direction.y * direction.y + direction.z * direction.z;
  if (!(dd > 1e-12f) || !std::isfinite(dd)) return nullptr;
  RActor* best = nullptr;
  float bestDistance = reach;
  for (RActor* unit : mLists[0]) {
    if (unit->mInactive) continue;
    const Vec3 p = unit->Position();
    const Vec3 d(p.x - origin.x, p.y - origin.y, p.z - origin.z);
    // The nearest point of the ray; behind its origin, the origin itself.
    const float t = std::max(0.0f, (d.x * direction.x + d.y * direction.y + d.z * direction.z) / dd);
    const Vec3 off(d.x - t * direction.x, d.y - t * direction.y, d.z - t * direction.z);
    const float distance = std::sqrt(off.x * off.x + off.y * off.y + off.z * off.z);
    // Within reach, bounds included; of equally near units the first.
    if (best ? distance < bestDistance : distance <= reach) {
      best = unit;
      bestDistance = distance;
    }
  }
  return best;
}
