/*
 * Gives a portrait a random face shape. Randomise loads a bind pose and adds weighted morphs to
 * the coarse points. Apply has BuildDisplacement evaluate both poses on the fine mesh, rasterise
 * their differences as byte codes and expand these into this object's own pixels, then samples the
 * portrait through them. The mesh singleton fixes the point counts, so the constructor sizes the
 * lists from it.
 */
#include "imaging/faces/FaceWarp.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/files/FileServices.h"
#include "core/math/Random.h"
#include "imaging/PngFile.h"
#include "imaging/faces/FaceImage.h"
#include "imaging/faces/MorphFile.h"
#include "imaging/faces/WarpMesh.h"

bool gFaceDistort = true;
bool gFaceSmooth = false;
bool gFaceUnrandom = false;

namespace {

FaceWarp* gFaceWarp = nullptr;

constexpr int kGrid = 256;
constexpr int kSize = 512;

bool Has(const std::string& name, const char* part) { return name.find(part) != std::string::npos; }

}  // namespace

std::vector<std::string> FaceMorphNames() {
  static const char* const kAll[] = {
      "F_Bind",       "M_BigMouth_",  "M_BigNose_",    "M_Bind",   "M_FlaringJaw", "M_HighBrow",
      "M_Long",       "M_LongNose_",  "M_LongWide",    "M_LowBrow", "M_LowHairline", "M_Mongliod",
      "M_Pointed",    "M_Pointed2",   "M_Short",       "M_SmallChin", "M_SmallEyes_", "M_SquareFace",
      "M_WideCheeks", "M_WideDome",   "M_WideEyes_",   "M_WideJaw", "M_Wide_"};
  std::vector<std::string> names;
  // Dropping the two bind poses leaves 21 names. Randomise picks by index, so reordering them
  // changes the faces drawn.
  for (const char* name : kAll)
    if (!Has(name, "Bind")) names.push_back(name);
  return names;
}

bool IsShapeMorph(const std::string& n) {
  return Has(n, "Jaw") || Has(n, "LongWide") || Has(n, "Pointed") || Has(n, "Short") || Has(n, "SmallChin") ||
         Has(n, "SquareFace");
}

float MorphScale(const std::string& n) {
  return (Has(n, "SmallChin") || Has(n, "LongNose") || n == "M_Long") ? 0.5f : 1.0f;
}

bool HasFemaleHalving(const std::string& n) { return Has(n, "Jaw") || Has(n, "LongWide") || Has(n, "SquareFace"); }

std::string MorphPath(const std::string& name) { return "Randoms/Morphs/" + name + ".dat"; }

FaceWarp::FaceWarp() : CImageF(2) {
  gFaceWarp = this;
  DistortInternal& mesh = DistortInternal::Get();
  mBindMale.assign(size_t(mesh.BaseVertexCount()), WarpPoint{});
  mBindFine.assign(size_t(mesh.FineVertexCount()), WarpPoint{});
  mCurrentFine = mBindFine;
  // The list must have its full size before this call, which fills existing points and adds none.
  // Without a reference the weight has no effect.
  LoadMorph(mBindMale, nullptr, "Randoms/Morphs/M_Bind.dat", 1.0f);
  mBind = mBindMale;
  mCurrent = mBindMale;
}

FaceWarp::~FaceWarp() {
  if (gFaceWarp == this) gFaceWarp = nullptr;
}

FaceWarp* FaceWarp::Get() { return gFaceWarp; }

void FaceWarp::RebuildMorphLists() {
  mMorphNames = FaceMorphNames();
  mPlainMorphs.clear();
  for (const auto& name : mMorphNames)
    if (!IsShapeMorph(name)) mPlainMorphs.push_back(name);
}

void FaceWarp::Randomise(int32_t set) {
  mSet = set;
  LoadMorphAbsolute(mBind, set ? "Randoms/Morphs/F_Bind.dat" : "Randoms/Morphs/M_Bind.dat");
  if (mBind.empty() || mCurrent.empty()) return;
  mCurrent = mBind;
  RebuildMorphLists();
  const std::vector<std::string>* list = &mMorphNames;
  // Each round is weaker than the last: m = 2 gives weights of 0.5 to 0.75, m = 1 of 0.25 to 0.5,
  // m = 0 of 0 to 0.25. A draw of 2.4 gives 0.6, halved to 0.3 for M_SquareFace on set 1.
  for (int m = 2; m >= 0; --m) {
    const std::string name = (*list)[size_t(RandGameInt(int32_t(list->size())))];
    float w = RandGameRange(float(m), float(m + 1)) * 0.75f / 3.0f * MorphScale(name);
    if (set == 1 && HasFemaleHalving(name)) w *= 0.5f;
    // Morph files hold whole positions, so the male bind pose is subtracted to get offsets, for
    // the female set too.
    LoadMorph(mCurrent, &mBindMale, MorphPath(name).c_str(), w);
    // After one shape morph the remaining rounds draw from the plain list, so two shape morphs
    // cannot pile up.
    if (IsShapeMorph(name)) list = &mPlainMorphs;
  }
}

// Coverage is kept apart because the fill byte 128 would decode to a shift of about 0.25 pixels.
// If the fine points are missing, nothing is covered and no shift results.
void FaceWarp::RasteriseGrid(CImageXY& grid, std::vector<uint8_t>& covered) const {
  grid.Resize(kGrid, kGrid);
  std::memset(grid.mPixels, 128, size_t(grid.ByteCount()));
  covered.assign(size_t(kGrid) * kGrid, 0);
  const DistortInternal& mesh = DistortInternal::Get();
  if (mBindFine.size() != size_t(mesh.FineVertexCount())) return;
  // Shifts of -64 to 64 pixels map to 0 to 255, larger ones are clamped. A shift of 16 is stored
  // as 159, which Upsample turns back into about 15.8.
  auto code = [](float v) { return std::clamp(0.5f + v / 128.0f, 0.0f, 1.0f) * 255.0f; };
  mesh.ForEachFineTriangle([&](int32_t ia, int32_t ib, int32_t ic) {
    const int32_t idx[3] = {ia, ib, ic};
    float px[3], py[3], cr[3], cg[3];
    for (int k = 0; k < 3; ++k) {
      const WarpPoint b = mBindFine[size_t(idx[k])], c = mCurrentFine[size_t(idx[k])];
      px[k] = c.x * 0.5f;  // target pixels are portrait pixels halved
      py[k] = c.y * 0.5f;
      // Bind minus current is the way back: a point moved from 100 to 110 codes -10, so the output
      // at 110 reads the input at 100.
      cr[k] = code(b.x - c.x);
      cg[k] = code(b.y - c.y);
    }
    const float area = (px[1] - px[0]) * (py[2] - py[0]) - (px[2] - px[0]) * (py[1] - py[0]);
    // A near-zero area would blow up the divisions below. NaN passes this comparison, hence the
    // separate finite test.
    if (std::fabs(area) < 1e-8f) return;
    if (!std::isfinite(area)) return;
    // Clamped as floats first: a wild position must not reach the cast.
    auto lo = [](float v) { return int(std::clamp(std::floor(v), 0.0f, float(kGrid))); };
    auto hi = [](float v) { return int(std::clamp(std::ceil(v), -1.0f, float(kGrid - 1))); };
    // The differing limits give a triangle off the grid an empty range: x from 300 to 310 yields
    // x0 = 256 and x1 = 255, x from -20 to -10 yields 0 and -1.
    const int x0 = lo(std::min({px[0], px[1], px[2]})), x1 = hi(std::max({px[0], px[1], px[2]}));
    const int y0 = lo(std::min({py[0], py[1], py[2]})), y1 = hi(std::max({py[0], py[1], py[2]}));
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        const float sx = float(x) + 0.5f, sy = float(y) + 0.5f;
        const float w0 = ((px[1] - sx) * (py[2] - sy) - (px[2] - sx) * (py[1] - sy)) / area;
        const float w1 = ((px[2] - sx) * (py[0] - sy) - (px[0] - sx) * (py[2] - sy)) / area;
        const float w2 = 1.0f - w0 - w1;
        // A little slack, so that no pixel falls between two triangles of a shared edge.
        if (w0 < -1e-4f || w1 < -1e-4f || w2 < -1e-4f) continue;
        uint8_t* texel = grid.PixelAt(x, y);
        texel[0] = uint8_t(w0 * cr[0] + w1 * cr[1] + w2 * cr[2] + 0.5f);
        texel[1] = uint8_t(w0 * cg[0] + w1 * cg[1] + w2 * cg[2] + 0.5f);
        covered[size_t(y) * kGrid + size_t(x)] = 1;
      }
  });
}

void FaceWarp::Upsample(const CImageXY& grid, const std::vector<uint8_t>& covered) {
  Resize(kSize, kSize);
  const int w = grid.mWidth, h = grid.mHeight;
  // An uncovered texel stands for no displacement at all.
  auto value = [&](int gx, int gy, int k) {
    return covered[size_t(gy) * size_t(w) + size_t(gx)] ? float(grid.PixelAt(gx, gy)[k]) : 127.5f;
  };
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const int gx = x >> 1, gy = y >> 1;
      for (int k = 0; k < 2; ++k) {
        const float a = value(gx, gy, k);
        float v;
        // Even positions take the texel itself, odd ones the mean with the next. At x = 5, y = 4
        // texels 2 and 3 of row 2 are averaged; x = 511 has no right neighbour.
        if ((x & 1) == 0 || gx == w - 1) {
          v = ((y & 1) == 0 || gy == h - 1) ? a : (a + value(gx, gy + 1, k)) * 0.5f;
        } else if ((y & 1) == 1 && gy < h - 1) {
          v = (a + value(gx + 1, gy, k) + value(gx, gy + 1, k) + value(gx + 1, gy + 1, k)) * 0.25f;
        } else {
          v = (a + value(gx + 1, gy, k)) * 0.5f;
        }
        // Undoes the code of RasteriseGrid, the factor being 1 / 255; both must use the same span
        // of 128 pixels.
        At(x, y, k) = (v * 0.003921569f - 0.5f) * 128.0f;
      }
    }
  if (gFaceSmooth) Smooth();
}

void FaceWarp::Smooth() {
  CImageF copy(2);
  CopyImage(copy, *this);
  // The buffers swap roles, so the pass count must be odd for the last pass to write into this
  // image. Border pixels are not written.
  for (int pass = 0; pass < 5; ++pass) {
    CImageF& from = pass % 2 == 0 ? copy : *this;
    CImageF& to = pass % 2 == 0 ? *this : copy;
    for (int y = 1; y < mHeight - 1; ++y)
      for (int x = 1; x < mWidth - 1; ++x)
        for (int k = 0; k < 2; ++k)
          to.At(x, y, k) = 0.2f * (from.At(x, y, k) + from.At(x - 1, y, k) + from.At(x + 1, y, k) +
                                   from.At(x, y - 1, k) + from.At(x, y + 1, k));
  }
}

void FaceWarp::BuildDisplacement(bool save) {
  DistortInternal& mesh = DistortInternal::Get();
  mesh.Evaluate(mBindFine, mBind);
  mesh.Evaluate(mCurrentFine, mCurrent);
  CImageXY grid;
  std::vector<uint8_t> covered;
  RasteriseGrid(grid, covered);
  Upsample(grid, covered);
  if (save) SaveTestDisplacement();
}

void FaceWarp::Apply(FaceImage& out, const FaceImage& in) {
  if (!gFaceDistort) {
    out.CopyFrom(in);
    return;
  }
  // The out image must not be the in image, because pixels are written while the input is still
  // being sampled.
  BuildDisplacement(false);
  if (!out.Resize(in.mWidth, in.mHeight) || !in.HasPixels()) return;
  const int32_t w = std::min({in.mWidth, mWidth}), h = std::min({in.mHeight, mHeight});
  for (int32_t y = 0; y < in.mHeight; ++y)
    for (int32_t x = 0; x < in.mWidth; ++x) {
      const bool inside = x < w && y < h;
      const float dx = inside ? At(x, y, 0) : 0.0f, dy = inside ? At(x, y, 1) : 0.0f;
      out.At(x, y) = in.Sample(float(x) + dx - 0.5f, float(y) + dy - 0.5f);
    }
}

void FaceWarp::SaveTestDisplacement() const {
  FaceImage image;
  if (!mPixels || !image.Resize(mWidth, mHeight)) return;
  auto byte = [](float v) { return uint32_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  for (int32_t y = 0; y < mHeight; ++y)
    for (int32_t x = 0; x < mWidth; ++x)
      image.At(x, y) = (byte(At(x, y, 1) / float(mHeight)) << 8) | (byte(At(x, y, 0) / float(mWidth)) << 16) |
                       0xFF000000u;
  ::SavePng(UserDataPath("Randoms/test_disp.png").c_str(), image.mPixels, image.mWidth, image.mHeight);
}
