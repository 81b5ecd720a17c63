#pragma once
// What the face code reads of a crew member: the crew code fills one of these
// from the crew member and its identity record when a portrait or a tile is
// asked for, and reads mFaceTile back after PrepareRandom.

#include <cstdint>

struct CrewFace {
  int32_t mId = 0;              // the tile number in the face atlas
  int32_t mFaceSeed = 0;        // odd seeds give the female set
  int32_t mFaceSheetIndex = -1; // index into "Randoms/All.png"
  int32_t mFaceSet = 0;         // 0 male, 1 female (the editor's random face)
  bool mFaceTile = false;       // the tile must be redrawn; cleared once it is

  int32_t mTattoo = -1;         // tattoo selector, -1 none
  int32_t mCyberFlags = 0;      // cybernetic flag word (ROBO piece per bit)
  int32_t mSynthMask = 0;       // synthetic mask (SYNTH piece per bit)
  bool mSynthEyes = false;
  float mVeins = 0.0f;
  float mSynthFraction = 0.0f;
  float mSynthHue = 0.0f;
};

// The values of the shared blank crew member: no machine or synthetic parts,
// no tattoo. The face sheet is composed with it.
inline CrewFace BlankCrewFace() { return CrewFace{}; }
