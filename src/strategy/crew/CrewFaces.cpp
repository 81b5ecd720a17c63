#include "strategy/crew/CrewFaces.h"

#include "imaging/faces/CrewFace.h"
#include "imaging/faces/FaceFactory.h"
#include "platform/os/CRand.h"
#include "strategy/base/Player.h"
#include "strategy/crew/CUnit.h"
#include "strategy/crew/CrewLook.h"
#include "strategy/crew/Identity.h"

CrewFace CrewFaceOf(const CUnit& unit) {
  CrewFace face;
  face.mId = unit.FaceTile();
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
  // Which synthetic pieces show is a shuffle of the C generator: it runs from
  // the face seed and the generator is put back, so a member shows the same
  // pieces on every portrait and portraits take nothing from the game's draws.
  const unsigned state = os::CRandState();
  os::CSRand(unsigned(unit.mFaceId));
  SyntheticLook(unit, mask, eyes, veins, share, hue);
  os::CSRand(state);
  face.mSynthMask = int32_t(mask);
  face.mSynthEyes = eyes;
  face.mVeins = veins;
  face.mSynthFraction = share;
  face.mSynthHue = float(hue);
  return face;
}

void KeepFaceTile(CUnit& unit, const CrewFace& face) { unit.mFaceTile = face.mFaceTile; }

void RefreshCrewFaceTiles() {
  for (CUnit* unit : CPlayer::Get().mCrew) {
    if (!unit || !unit->mFaceTile) continue;
    CrewFace face = CrewFaceOf(*unit);
    PrepareRandom(face, nullptr);
    KeepFaceTile(*unit, face);
  }
}
