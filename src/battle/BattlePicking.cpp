// Which unit the cursor is over: the unit nearest to the ray through the
// cursor becomes the hovered unit, which a left click then selects. The ray
// comes from the battle view (BattlePickLinks), so the pick follows what the
// player sees.

#include "battle/BattlePicking.h"

#include <cmath>

#include "app/audio/SoundCues.h"
#include "battle/ActorVisual.h"
#include "battle/RActor.h"
#include "battle/RBattlefield.h"
#include "effects/weapons/FXMgr.h"
#include "effects/weapons/FXTypes.h"
#include "gui/tree/UIRouting.h"
#include "platform/framework/Framework.h"
#include "platform/framework/VirtualKeys.h"

namespace {
BattlePickLinks gPickLinks;
}  // namespace

int DevFxIndex = 3;
int DevSoundIndex = 1;

void SetBattlePickLinks(const BattlePickLinks& links) { gPickLinks = links; }
const BattlePickLinks& GetBattlePickLinks() { return gPickLinks; }

int PickActorOnRay(const std::vector<RActor*>& units, const Ray& ray, int sideFilter) {
  const Vec3& d = ray.direction;
  const float dd = d.x * d.x + d.y * d.y + d.z * d.z;
  if (!(dd > 1e-12f) || !std::isfinite(dd)) return -1;
  // Distances from the line of a unit-length copy of the ray.
  const float inv = 1.0f / std::sqrt(dd);
  const Ray line{ray.origin, Vec3(d.x * inv, d.y * inv, d.z * inv)};
  float best = kPickReach;
  int result = -1;
  for (size_t i = 0; i < units.size(); ++i) {
    const RActor* unit = units[i];
    if (!unit) continue;
    if (sideFilter == 2 && !unit->mEnemy) continue;
    if (sideFilter == 1 && unit->mEnemy) continue;
    if (unit->mInactive) continue;
    if (unit->mVisual && unit->mVisual->mDeathClock >= 2.0f) continue;
    const Vec3 p = unit->Position();
    const float distance = line.PointDistance(Vec3(p.x, p.y, p.z + 1.0f));
    if (distance < best) {
      best = distance;
      result = int(i);
    }
  }
  return result;
}

int PickActorOnRay(const Ray& ray, int sideFilter) {
  const RBattlefield* field = RBattlefield::Get();
  return field ? PickActorOnRay(field->List(0), ray, sideFilter) : -1;
}

void RBattlefield::PickHovered() {
  RActor::SetHovered(nullptr);
  // The HUD and a held right button keep the cursor from the field.
  if (IsMouseOverUI() || fw::IsKeyDown(fw::VK_RBUTTON)) return;
  Ray ray{};
  if (!gPickLinks.cursorRay || !gPickLinks.cursorRay(ray)) return;
  // The HUD keeps no hover item (43 for a hovered unit), so only the unit is set.
  if (RActor* unit = PickUnitOnRay(ray.origin, ray.direction, kPickReach)) RActor::SetHovered(unit);
}

RActor* RBattlefield::PickUnitOnRay(const Vec3& origin, const Vec3& direction, float) const {
  const int i = PickActorOnRay(mLists[0], Ray{origin, direction}, 0);
  return i >= 0 ? mLists[0][size_t(i)] : nullptr;
}

bool CursorGroundPoint(const Ray& ray, Vec3& out) {
  const Vec3& o = ray.origin;
  const Vec3& d = ray.direction;
  if (!(std::fabs(d.z) > 1e-9f)) return false;
  const float t = (o.z - kCursorGroundZ) / d.z;
  const Vec3 p(o.x - t * d.x, o.y - t * d.y, kCursorGroundZ);
  if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
  out = p;
  return true;
}

float PointSegmentDistance(const Vec3& a, const Vec3& b, const Vec3& p) {
  const Vec3 ab(b.x - a.x, b.y - a.y, b.z - a.z);
  const Vec3 ap(p.x - a.x, p.y - a.y, p.z - a.z);
  const float l2 = ab.x * ab.x + ab.y * ab.y + ab.z * ab.z;
  // A segment without length would divide by zero: its distance is a's.
  float t = l2 > 0.0f ? (ab.x * ap.x + ab.y * ap.y + ab.z * ap.z) / l2 : 0.0f;
  t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
  const Vec3 off(a.x + t * ab.x - p.x, a.y + t * ab.y - p.y, a.z + t * ab.z - p.z);
  return std::sqrt(off.x * off.x + off.y * off.y + off.z * off.z);
}

bool SegmentNearPoint(const Vec3& a, const Vec3& b, const Vec3& p, float r) {
  const float d = PointSegmentDistance(a, b, p);
  return d * d <= r * r;
}

void Box2::Grow(float margin) {
  minX -= margin, minY -= margin;
  maxX += margin, maxY += margin;
}

FXControl* CyclePreviewEffect(int argument) {
  const int step = argument == 1 ? -1 : 1;
  const FXMgr* mgr = FXMgr::Get();
  if (!mgr) return nullptr;
  // At most one full turn: types served by the plain controller are passed
  // over.
  for (int tries = 0; tries < FX_COUNT; ++tries) {
    DevFxIndex = (DevFxIndex + step + FX_COUNT) % FX_COUNT;
    FXControl* c = mgr->GetControl(DevFxIndex);
    if (c && c->mType != 0) return c;
  }
  return nullptr;
}

int CyclePreviewSound(int argument) {
  const int step = argument == 1 ? -1 : 1;
  DevSoundIndex = (DevSoundIndex + step + 378) % 378;
  return DevSoundIndex;
}

std::string DevMenuPreviewEntries() {
  return std::string("\n</102>FX: ") + FXTypeName(DevFxIndex) + "<!>" + "\n</103>SFX: " + SoundCue(DevSoundIndex).name +
         "<!>";
}

void OnTacticalCommandHook(int, int) {}

float MatrixDistance(const float a[16], const float b[16]) {
  float sum = 0.0f;
  for (int i = 0; i < 16; ++i) sum += (a[i] - b[i]) * (a[i] - b[i]);
  return std::sqrt(sum);
}

int LogicalNot(int x) { return x == 0 ? 1 : 0; }
