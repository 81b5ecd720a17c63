#include "strategy/crew/CrewFaces.h"

#include "imaging/faces/CrewFace.h"
#include "strategy/crew/CUnit.h"
#include "strategy/crew/CrewLook.h"
#include "strategy/crew/Identity.h"

CrewFace CrewFaceOf(const CUnit& unit) {
  CrewFace face;
  face.mId = unit.mId;
  face.mFaceSeed = unit.mFaceId;
  // The sheet index and the face set come from the identity record; a member
  // without one (a dummy) falls back on its own copies.
  const Identity* identity = unit.mIdentity;
  face.mFaceSheetIndex = identity ? identity->mFaceId : unit.mFaceId;
  face.mFaceSet = identity ? identity->mSex : unit.mSex;
  face.mFaceTile = unit.mFaceTile;

  face.mTattoo = SignRow(unit);
  face.mCyberFlags = RoboticLookCode(unit);
  uint32_t mask = 0;
  bool eyes = false;
  float veins = 0.0f, share = 0.0f;
  int32_t hue = 0;
  SyntheticLook(unit, mask, eyes, veins, share, hue);
  face.mSynthMask = int32_t(mask);
  face.mSynthEyes = eyes;
  face.mVeins = veins;
  face.mSynthFraction = share;
  face.mSynthHue = float(hue);
  return face;
}

void KeepFaceTile(CUnit& unit, const CrewFace& face) { unit.mFaceTile = face.mFaceTile; }
