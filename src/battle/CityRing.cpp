/*
 * Keeps the arena's centre and a ring of eight mounts that turns round it, and lists the models a
 * city module is drawn with. PlaceMounts passes the effect clock through PlaceMountsAt to
 * PlaceMount, which writes the positions that MountAt and MountOfId hand out. A centre changed
 * with SetCentre reaches the mounts only at the next placing.
 */
#include "battle/CityRing.h"

#include <cmath>

#include "app/clock/GameClock.h"

namespace {
Vec3 gCentre{90.0f, 90.0f, 4.0f};
constexpr float kDegrees = 3.14159265358979f / 180.0f;
}  // namespace

CityRing::CityRing() {
  for (int i = 0; i < kMounts; ++i) mMounts[i].mId = kFirstMountId + i;
}

CityRing& CityRing::Get() {
  static CityRing ring;
  return ring;
}

void CityRing::GetCentre(Vec3& out) { out = gCentre; }
Vec3 CityRing::Centre() { return gCentre; }
void CityRing::SetCentre(const Vec3& centre) { gCentre = centre; }

void CityRing::PlaceMounts() { PlaceMountsAt(GameClock::EffectTime()); }

void CityRing::PlaceMountsAt(double t) {
  // One turn takes 180 seconds: t = 185 gives 370, wrapped to 10, then 190 degrees. The wrap is
  // done in double, before the cut to float, so a large clock value keeps its fine steps.
  const float a = float(std::fmod(t * 2.0, 360.0)) + 180.0f;
  Vec3 centre = gCentre;
  centre.z += 6.0f * kHeightFactor - 2.0f;
  const float radius = 6.0f * kRadiusFactor;
  // Even mounts sit 20 degrees past their eighth of the ring, odd ones 10.
  for (int i = 0; i < kMounts; ++i)
    PlaceMount(i, centre, a + 45.0f * float(i) + 15.0f - (float(i % 2) - 0.5f) * 10.0f, radius);
}

void CityRing::PlaceMount(int i, const Vec3& centre, float angleDegrees, float radius) {
  // An angle or radius that is not finite leaves the mount where it last stood.
  if (i < 0 || i >= kMounts || !std::isfinite(angleDegrees) || !std::isfinite(radius)) return;
  const float r = radius + 9.0f;
  Mount& m = mMounts[i];
  m.mPosition = Vec3(centre.x - std::sin(angleDegrees * kDegrees) * r, centre.y - std::cos(angleDegrees * kDegrees) * r,
                     centre.z);
  m.mPlaced = true;
}

const CityRing::Mount* CityRing::MountOfId(int32_t id) const {
  const int32_t i = id - kFirstMountId;
  return i >= 0 && i < kMounts ? &mMounts[i] : nullptr;
}

int CityRing::GlassPart(int model) {
  switch (model) {
    case 65: return 71;
    case 66: return 72;
    case 56: return 73;
    default: return -1;
  }
}

int CityRing::Companion(int model) {
  switch (model) {
    case 68: return 67;
    case 70: return 69;
    default: return -1;
  }
}

int CityRing::ModuleParts(int pass, int model, float scale, float height, float strength,
                          ModulePart out[kMaxModuleParts]) {
  const bool glassPass = pass == 1;
  const int glass = GlassPart(model);
  const int m = glassPass ? glass : model;
  const int companion = Companion(m);
  // The glass is either there or not: it shows once the module is half built.
  float k = 2.0f * strength;
  if (glassPass) k = k >= 1.0f ? 2.0f : 0.0f;
  // Model 65 gives 51, 65 and 71 with its mesh hidden in the opaque pass, and 71 alone in the
  // glass pass; a model without glass writes nothing there.
  int n = 0;
  if (!glassPass) out[n++] = {51, 1.25f * scale, height - 6.75f, k, false};
  if (m >= 0) {
    out[n++] = {m, scale, height, k, false};
    if (!glassPass && glass >= 0) out[n++] = {glass, scale, height, k, true};
    if (companion >= 0) out[n++] = {companion, scale, height, k, false};
  }
  return n;
}
