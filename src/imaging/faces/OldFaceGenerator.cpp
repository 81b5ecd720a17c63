/*
 * Builds a random face by stacking numbered layer pictures and tinting the skin layers with one
 * randomly chosen tone. Generate picks the tone, then has DrawRecord add the records in table
 * order, while ShadeSkin tints the first record, and later the gathered features, by multiplying
 * them with the tone. Records keep their last choice between calls, and a keyed record reads the
 * choice of record 4, so that one must be drawn first. GenerateOldFace passes the result to the
 * face texture.
 */
#include "imaging/faces/OldFaceGenerator.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "core/files/FileServices.h"
#include "imaging/faces/FaceImage.h"
#include "imaging/faces/FaceTexture.h"
#include "platform/os/CRand.h"

const uint32_t kOldFaceSkins[4][3] = {{0xFFB39185, 0xFF734E3C, 0xFF361D16},
                                      {0xFFEDBF9E, 0xFFBC8461, 0xFF6D3B22},
                                      {0xFFF5D2BF, 0xFFB47C63, 0xFF84503B},
                                      {0xFFF9E7D9, 0xFFE2C2AD, 0xFF96765F}};

namespace {

std::string PicturePath(const std::string& folder, const char* prefix, int32_t number) {
  return folder + prefix + std::to_string(number) + ".PNG";
}

bool Exists(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

void LoadPicture(const std::string& path, FaceImage& image) { image.LoadPngStream(std::fopen(path.c_str(), "rb")); }

// Byte 2 is red in a loaded 4-channel picture.
uint32_t Red(uint32_t p) { return (p >> 16) & 0xFF; }
uint32_t Green(uint32_t p) { return (p >> 8) & 0xFF; }

// Whether the visible part (alpha above 16, not near white) lies mostly on
// one side of the centre column: under a quarter or over three quarters of
// it to the left.
bool OneSided(const FaceImage& image) {
  int64_t left = 0, all = 0;
  const int32_t centre = image.mWidth / 2;
  for (int32_t y = 0; y < image.mHeight; ++y)
    for (int32_t x = 0; x < image.mWidth; ++x) {
      const uint32_t p = image.At(x, y);
      if ((p >> 24) <= 16 || Red(p) >= 242) continue;
      ++all;
      left += x < centre;
    }
  // Of 100 visible pixels, 24 or fewer on the left count as one-sided, and so do 76 or more; 25
  // and 75 do not.
  return all > 0 && (left * 4 < all || left * 4 > all * 3);
}

}  // namespace

// Table order is drawing order. Record 10 repeats the prefix of record 4, so the picture number it
// borrows names the same file.
OldFaceGenerator::OldFaceGenerator()
    : mRecords{{"k", 0x14}, {"l", 0x14}, {"r", 0x4}, {"c", 0x14}, {"h", 0x14}, {"m", 0x14},
               {"n", 0x14}, {"i", 0x0},  {"e", 0x4}, {"b", 0xd},  {"h", 0x34}, {"a", 0xc}} {}

void OldFaceGenerator::DrawRecord(int index, int32_t r, const std::string& folder, FaceImage& target) {
  Record& record = mRecords[index];
  // Numbers are probed from 1 up to the first gap, afresh at every draw, so a picture numbered
  // after a gap is never found.
  record.count = 0;
  while (Exists(PicturePath(folder, record.prefix, record.count + 1))) ++record.count;
  if ((record.flags & kOptional) && os::CRand() % 5 != 0) {
    record.current = -1;
    return;
  }
  if (record.flags & kKeyed) record.current = mRecords[4].current;
  else if (mFirstFace) record.current = record.count - 1;
  else record.current = record.count > 0 ? r % record.count : -1;
  if (record.current < 0 || record.current >= record.count) return;
  FaceImage picture;
  LoadPicture(PicturePath(folder, record.prefix, record.current + 1), picture);
  if (!picture.HasPixels()) return;
  for (int32_t i = 0; i < picture.mCount; ++i) {
    uint32_t& p = picture.mPixels[i];
    // Nearly grey pixels turn transparent: red 100 with green 97 goes, with green 90 it stays. Red
    // of 4 or less stays too, which keeps near-black parts.
    if ((record.flags & kKeyed) && Green(p) + 4 >= Red(p) && Red(p) > 4) p &= 0x00FFFFFFu;
    // Darker and more opaque pixels cast more shadow: red 55 at alpha 255 becomes black at alpha
    // 200 x 255 / 256 = 199.
    if (record.flags & kShadow) p = (((255 - Red(p)) * (p >> 24)) >> 8) << 24;
  }
  picture.mX = picture.mY = 0;
  target.Composite(picture);
  if ((record.flags & kMirror) && !(record.flags & kNoMirror) && OneSided(picture)) {
    picture.FlipHorizontal();
    target.Composite(picture);
  }
}

void OldFaceGenerator::ShadeSkin(FaceImage& image, const FaceImage& shade) const {
  // The skin runs from the set's chosen tone in the light of the shading
  // picture to its darkest tone in the shadow, darkening a little towards
  // the chin; the layer's own grey shapes it.
  const uint32_t light = kOldFaceSkins[mSkinSet][mShade];
  const uint32_t dark = kOldFaceSkins[mSkinSet][2];
  const bool shaded = shade.mWidth == image.mWidth && shade.mHeight == image.mHeight;
  for (int32_t y = 0; y < image.mHeight; ++y) {
    // Over 128 rows the fade runs from 0 at the top through 40 at row 64 to 80 at the bottom; a
    // single row would divide by zero.
    const int32_t fade = image.mHeight > 1 ? y * 80 / (image.mHeight - 1) : 0;
    for (int32_t x = 0; x < image.mWidth; ++x) {
      uint32_t& p = image.At(x, y);
      if (!(p >> 24)) continue;
      const int32_t lit = shaded ? int32_t(Red(shade.At(x, y))) : 255;
      const uint32_t tone = LerpArgb(fade, LerpArgb(lit, dark, light), dark);
      uint32_t out = p & 0xFF000000u;
      for (int k = 0; k < 3; ++k) {
        // Skin constants are 0xAARRGGBB, the picture blue, green, red: the
        // same byte positions.
        const uint32_t a = (p >> (8 * k)) & 0xFF, b = (tone >> (8 * k)) & 0xFF;
        out |= ((a * b) / 255) << (8 * k);
      }
      p = out;
    }
  }
}

void OldFaceGenerator::Generate(const std::string& folder, FaceImage& face) {
  if (!face.Resize(kSize, kSize)) return;
  face.Clear();
  mSkinSet = os::CRand() % 4;
  mShade = os::CRand() % 3;
  // The extra number is drawn only for set 0, whose first tone so comes up in about 3/4 + 1/4 x
  // 1/3 = 5/6 of its faces.
  if (mSkinSet == 0 && os::CRand() % 4 != 0) mShade = 0;
  FaceImage shade;
  LoadPicture(folder + "Shade.png", shade);
  DrawRecord(0, os::CRand(), folder, face);
  ShadeSkin(face, shade);
  DrawRecord(1, os::CRand(), folder, face);
  // The features are shaded on a layer of their own, as shading them on the face would tint the
  // skin below a second time.
  FaceImage features;
  if (features.Resize(kSize, kSize)) {
    features.Clear();
    for (int i = 2; i < 11; ++i) DrawRecord(i, os::CRand(), folder, features);
    ShadeSkin(features, shade);
    features.mX = features.mY = 0;
    face.Composite(features);
  }
  DrawRecord(11, os::CRand(), folder, face);
  mFirstFace = false;
  const uint32_t high = uint32_t(os::CRand()), low = uint32_t(os::CRand());
  mColour = 0xFF000000u | (((high << 12) ^ low) & 0x00FFFFFFu);
}

OldFaceGenerator& OldFaces() {
  static OldFaceGenerator generator;
  return generator;
}

void GenerateOldFace() {
  // The one-letter file name is cut off again, leaving the trailing slash that PicturePath needs,
  // since it adds none.
  const std::string marker = UserDataPath("FaceGen/MaleSml/x");
  FaceImage face;
  OldFaces().Generate(marker.substr(0, marker.size() - 1), face);
  if (face.HasPixels() && FaceTexture::Get().Texture()) face.UploadToTexture(FaceTexture::Get().Texture());
}
