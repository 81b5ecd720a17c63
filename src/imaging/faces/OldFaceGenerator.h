#pragma once
// The older 128 x 128 face generator (a developer tool the game does not
// use): twelve layer records of numbered pictures ("k1.PNG", "k2.PNG", ...)
// in one folder, drawn at random from the process-wide generator, the skin
// layers shaded with one of four skin sets through "Shade.png".

#include <cstdint>
#include <string>

class FaceImage;

class OldFaceGenerator {
 public:
  static constexpr int kRecords = 12;
  static constexpr int32_t kSize = 128;
  // Record flags.
  static constexpr uint32_t kShadow = 0x1;    // drawn as a black shadow of its darkness
  static constexpr uint32_t kNoMirror = 0x2;  // never mirrored
  static constexpr uint32_t kMirror = 0x4;    // a one-sided picture is drawn mirrored as well
  static constexpr uint32_t kOptional = 0x8;  // left out four times in five
  static constexpr uint32_t kKeyed = 0x20;    // the fifth record's variant, its grey keyed out

  struct Record {
    const char* prefix;
    uint32_t flags;
    int32_t count = 0;
    int32_t current = -1;
  };

  OldFaceGenerator();
  // One face from the pictures of the folder (ending in "/") into face,
  // 128 x 128, pixels blue, green, red, alpha as the pictures load.
  void Generate(const std::string& folder, FaceImage& face);

  Record mRecords[kRecords];
  // On until the first face is made: every record then takes its last picture.
  bool mFirstFace = true;
  // The opaque colour drawn with the last face.
  uint32_t mColour = 0;
  // The skin set (0..3) and shade (0..2) of the last face.
  int32_t mSkinSet = 0;
  int32_t mShade = 0;

 private:
  void DrawRecord(int record, int32_t r, const std::string& folder, FaceImage& target);
  void ShadeSkin(FaceImage& image, const FaceImage& shade) const;
};

// The four skin sets of three colours (light, middle, dark), 0xAARRGGBB.
extern const uint32_t kOldFaceSkins[4][3];

// The older generator run by the shared face texture; its pictures lie in
// "FaceGen/MaleSml/" below the per-user folder.
OldFaceGenerator& OldFaces();
void GenerateOldFace();
