#pragma once
// The presentation state of one battle unit: its model kind and textures,
// idle and death clocks, hit flashes and the counters behind its floating
// numbers.

#include <cstdint>
#include <string>

#include "core/math/Vec3.h"

class ProceduralGait;
class RActor;

class ActorVisual {
 public:
  explicit ActorVisual(RActor* owner);
  ActorVisual(const ActorVisual&) = delete;
  ActorVisual& operator=(const ActorVisual&) = delete;

  RActor* mOwner = nullptr;
  int32_t mModelKind = -1;
  std::string mDiffuseName;
  std::string mNormalName;
  ProceduralGait* mPoseCache = nullptr;
  float mFireTimer = 0.0f;
  float mShotValue = 0.25f;
  float mRecoilSide = 1.0f;
  float mRecoilAmount = 0.5f;
  int32_t mGunSide = 0;
  Vec3 mHome{0.0f, 0.0f, 0.0f};
  Vec3 mAimDir{0.0f, 0.0f, 0.0f};
  float mFlash = 0.0f;
  uint32_t mFlashColour = 0;
  float mCastFlash = 0.0f;
  int32_t mCastKind = 0;
  float mIdleClock = 0.0f;
  float mDeathClock = 0.0f;
  float mWorldMatrix[16] = {};
  float mHeadMatrix[16] = {};
  float mLook[9] = {-1001, 0, 0, -1001, 0, 0, -1001, 0, 0};
  float mHealCounter = 0.0f;
  float mDamageCounter = 0.0f;
  float mCritCounter = 0.0f;
  float mSinceChange = 1000.0f;
};
