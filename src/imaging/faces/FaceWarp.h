#pragma once
// The face shape of a portrait: a bind pose per face set plus up to three
// random morphs on the base points of the face mesh. Applying it rasterises
// the fine mesh at half resolution with colours that code, per vertex, the
// way back to the bind position, expands that into a 512 x 512 float
// displacement (dx, dy) and warps the portrait by sampling backwards.

#include <string>
#include <vector>

#include "imaging/Image.h"
#include "imaging/faces/WarpPoint.h"

class FaceImage;

// The face editor's switches, read by the warp and the composer.
extern bool gFaceDistort;   // on at start
extern bool gFaceSmooth;    // off at start
extern bool gFaceUnrandom;  // off at start

// The morph names usable for random faces, and the name rules.
std::vector<std::string> FaceMorphNames();
bool IsShapeMorph(const std::string& name);
float MorphScale(const std::string& name);
bool HasFemaleHalving(const std::string& name);
std::string MorphPath(const std::string& name);

class FaceWarp : public CImageF {
 public:
  FaceWarp();
  ~FaceWarp() override;
  FaceWarp(const FaceWarp&) = delete;
  FaceWarp& operator=(const FaceWarp&) = delete;

  static FaceWarp* Get();

  void RebuildMorphLists();
  // A random shape for set 0 (male) or 1 (female) from the gameplay stream.
  void Randomise(int32_t set);
  // The displacement from mBind and mCurrent; with save, also
  // "Randoms/test_disp.png" in the per-user folder.
  void BuildDisplacement(bool save);
  // out = in warped by the current shape (a plain copy while Distort is off).
  void Apply(FaceImage& out, const FaceImage& in);
  void SaveTestDisplacement() const;

  PointList mBindMale;
  PointList mBind;
  PointList mCurrent;
  PointList mBindFine;
  PointList mCurrentFine;
  std::vector<std::string> mMorphNames;
  std::vector<std::string> mPlainMorphs;
  int32_t mSet = -1;

 private:
  // The half-resolution grid of colour codes, in software: the same
  // triangles and colours a render target would receive. Uncovered texels
  // keep the neutral code (no shift).
  void RasteriseGrid(CImageXY& grid, std::vector<uint8_t>& covered) const;
  void Upsample(const CImageXY& grid, const std::vector<uint8_t>& covered);
  void Smooth();
};
