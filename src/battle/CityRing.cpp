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
  const float a = float(std::fmod(t * 2.0, 360.0)) + 180.0f;
  Vec3 centre = gCentre;
  centre.z += 6.0f * kHeightFactor - 2.0f;
  const float radius = 6.0f * kRadiusFactor;
  // Even mounts sit 20 degrees past their eighth of the ring, odd ones 10.
  for (int i = 0; i < kMounts; ++i)
    PlaceMount(i, centre, a + 45.0f * float(i) + 15.0f - (float(i % 2) - 0.5f) * 10.0f, radius);
}

void CityRing::PlaceMount(int i, const Vec3& centre, float angleDegrees, float radius) {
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
