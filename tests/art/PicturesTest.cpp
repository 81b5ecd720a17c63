// The portrait heads, the menu pictures and the fixed-slot pictures decode
// from the packages at their sizes.

#include <string>

#include "ArtFixture.h"

namespace {

class PicturesTest : public arttest::PackagedArtTest {};

TEST_F(PicturesTest, EveryPortraitHeadDecodesAtItsSize) {
  for (const char* name : arttest::kPortraitNames) {
    const TextureImage head = Decode(("Heads/" + std::string(name) + ".png").c_str());
    EXPECT_EQ(head.width, 256) << name;
    EXPECT_EQ(head.height, 256) << name;
    // A portrait fills its square: its corner is backdrop, not a hole.
    if (!head.Empty()) {
      EXPECT_EQ(FromTop(head, 0, 0)[3], 255) << name;
    }
  }
}

TEST_F(PicturesTest, FixedSlotAndMenuPicturesDecodeAtTheirSizes) {
  const struct {
    const char* name;
    int width, height;
  } pictures[] = {
      {"Heads/Frozen.png", 256, 256},
      {"Heads/Merc.BMP", 256, 256},
      {"Heads/Monk.BMP", 256, 256},
      {"Heads/Core.BMP", 256, 256},
      {"Heads/Ring.BMP", 256, 256},
      {"Heads/Ring2.BMP", 256, 256},
      {"Heads/Equip.BMP", 256, 256},
      {"Heads/LoadoutM.BMP", 256, 256},
      {"Heads/LoadoutF.BMP", 256, 256},
      {"Heads/MedicalM.BMP", 256, 256},
      {"Heads/MedicalF.BMP", 256, 256},
      {"GUI/Background0.png", 1024, 576},
      {"GUI/Background1.png", 1024, 576},
      {"GUI/Background2.png", 1024, 576},
      {"GUI/titleimage4.png", 1024, 512},
      {"GUI/DedovuGUI.BMP", 1024, 1024},
      {"GUI/tcol.BMP", 256, 256},
      {"GUI/Smash.BMP", 256, 256},
      {"GUI/Back2.BMP", 256, 256},
      {"Randoms/Master.PNG", 1024, 1024},
      {"Randoms/cg_female512_png/cg_female512.psd.png", 512, 512},
  };
  for (const auto& p : pictures) {
    const TextureImage image = Decode(p.name);
    EXPECT_EQ(image.width, p.width) << p.name;
    EXPECT_EQ(image.height, p.height) << p.name;
  }
}

// The crew pages' figures: the woman's hips are wider than the man's, and
// the medical figures are drawn in their own colours.
TEST_F(PicturesTest, CrewPageFiguresDifferBySexAndPage) {
  const TextureImage man = Decode("Heads/LoadoutM.BMP"), woman = Decode("Heads/LoadoutF.BMP");
  const TextureImage medicalMan = Decode("Heads/MedicalM.BMP");
  ASSERT_FALSE(man.Empty() || woman.Empty() || medicalMan.Empty());
  const auto same = [](const uint8_t* a, const uint8_t* b) { return a[0] == b[0] && a[1] == b[1] && a[2] == b[2]; };
  // Left of the man's hip, inside the woman's.
  EXPECT_FALSE(same(FromTop(man, 88, 146), FromTop(woman, 88, 146)));
  // Both chests: the loadout's olive against the medical blue.
  EXPECT_FALSE(same(FromTop(man, 128, 100), FromTop(medicalMan, 128, 100)));
  // Far outside any figure the backdrop is the same.
  EXPECT_TRUE(same(FromTop(man, 4, 4), FromTop(woman, 4, 4)));
}

TEST_F(PicturesTest, EffectSheetCarriesStarGlowDecalsAndCloseCross) {
  const TextureImage sheet = Decode("GUI/DedovuGUI.BMP");
  ASSERT_EQ(sheet.width, 1024);
  // The star sprite: solid in the middle, clear in the corners, so the
  // alpha test at 128 cuts a round star.
  EXPECT_EQ(FromTop(sheet, 512, 512)[3], 255);
  EXPECT_LT(FromTop(sheet, 1000, 1000)[3], 8);
  EXPECT_GT(FromTop(sheet, 512, 400)[3], 20);
  // Ground cells 1 (the focus ring) and 6 (the blob shadow) in the rows
  // the texture coordinates 257/1024 .. 319/1024 name, counted either way.
  for (int rowTop : {256, 704}) {
    EXPECT_GT(FromTop(sheet, 64 + 32 + 24, rowTop + 32)[3], 200) << "ring at " << rowTop;
    EXPECT_EQ(FromTop(sheet, 64 + 32, rowTop + 32)[3], 0) << "ring's middle at " << rowTop;
    EXPECT_EQ(FromTop(sheet, 6 * 64 + 32, rowTop + 32)[3], 255) << "shadow at " << rowTop;
    EXPECT_EQ(FromTop(sheet, 6 * 64 + 2, rowTop + 2)[3], 0) << "shadow's corner at " << rowTop;
  }
  // The close cross: a red plate with a pale cross through its middle.
  const uint8_t* plate = FromTop(sheet, 10, 32);
  EXPECT_GT(plate[2], plate[1] + 40);
  const uint8_t* cross = FromTop(sheet, 32, 32);
  EXPECT_GT(cross[1], 200);
}

}  // namespace
