// Layer sets: the piece table, the placement list, the name rules, the
// outfit matching and the machine palette rows.

#include <gtest/gtest.h>

#include "ImagingTestFiles.h"
#include "imaging/faces/ComposePortrait.h"
#include "imaging/faces/Layers.h"

// Makes the temporary folder the current directory, so that relative names such as "set" and
// "table.csv" resolve inside it.
class LayersTest : public ImagingFilesTest {
 protected:
  void SetUp() override {
    // Must come first, as it creates the mDir that is entered below.
    ImagingFilesTest::SetUp();
    mOld = std::filesystem::current_path();
    std::filesystem::current_path(mDir);
    std::filesystem::create_directories("set");
  }
  void TearDown() override {
    // The folder is left before the base class deletes it, and later tests get their old directory
    // back.
    std::filesystem::current_path(mOld);
    ImagingFilesTest::TearDown();
  }
  void Write(const std::string& name, const std::string& text) {
    WriteBytes(name, std::vector<uint8_t>(text.begin(), text.end()));
  }
  std::filesystem::path mOld;
};

TEST_F(LayersTest, TableAndPlacementList) {
  Write("table.csv",
        "# name, set, group, tint, variant\n"
        "\"outfit a\",F,OUTFIT,dark red,\n"
        "visor,F,TECHSTUFF_UNDER_HAIR,blue,tech screen 2\n"
        "visor red,F,TECHSTUFF_UNDER_HAIR,red,2\n"
        "visor,F,BROWS\n"              // a second line of a name does not count
        "nothing,F,NOT_A_GROUP\n"
        "short,F\n"
        "male only,M,HAIR_MALE\n"
        "lower,f,BODY\n");
  LayersF female("set");
  LayersM male("set");
  ReadAssetTable("table.csv", female, male);
  // Four names remain for F: the repeated "visor" and the two-field "short" add none, while an
  // unknown group is still stored, with -1. The lower-case "f" line enters neither set, which
  // leaves M with one.
  EXPECT_EQ(female.mDescriptions.size(), 4u);
  EXPECT_EQ(male.mDescriptions.size(), 1u);
  EXPECT_EQ(female.mDescriptions["outfit a"].mTint, 0);       // "red" found inside "dark red"
  EXPECT_EQ(female.mDescriptions["outfit a"].mVariant, 15);   // an empty field matches nothing
  EXPECT_EQ(female.mDescriptions["visor"].mGroup, LG_TECHSTUFF_UNDER_HAIR);
  // "tech screen 2" and a plain "2" lead to the same variant, which makes the two visors
  // alternatives to each other.
  EXPECT_EQ(female.mDescriptions["visor"].mVariant, 2);
  EXPECT_EQ(female.mDescriptions["nothing"].mGroup, -1);

  Write("set/list.txt",
        "\"visor\" = {pos={12, -7}}\n"
        "\"outfit a\" = {pos={ 3 , 4 }}\n"
        "\"visor red\" = {pos={0,0}}\n"
        "\"nothing\" = {pos={1,1}}\n"
        "\"#hidden\" = {pos={1,1}}\n"
        "\"unlisted\" = {pos={1,1}}\n"
        "\"outfit a\" = {pos={oops}}\n"
        "no quotes at all\n");
  female.LoadList();
  const auto& tech = female.mAssets[LG_TECHSTUFF_UNDER_HAIR];
  // Only "visor" and "visor red" belong to this group, in list order, so "visor red" has index 1.
  ASSERT_EQ(tech.size(), 2u);
  EXPECT_EQ(tech[0].mX, 12);
  EXPECT_EQ(tech[0].mY, -7);
  // Unlike in the table, a repeated name in the list counts: each line adds a piece, even one
  // whose position cannot be read.
  ASSERT_EQ(female.mAssets[LG_OUTFIT].size(), 2u);
  EXPECT_EQ(female.mAssets[LG_OUTFIT][0].mX, 3);
  EXPECT_EQ(female.mAssets[LG_OUTFIT][1].mX, 0);  // a position that does not read
  // The last piece with a variant wins its slot of the table.
  EXPECT_EQ(female.mVariantTable[LG_TECHSTUFF_UNDER_HAIR][2], 1);
  // Loading must not leave a current layer set behind.
  EXPECT_EQ(gCurrentLayers, nullptr);

  // The outfit's tint picks the piece of the same variant.
  int32_t choice = 0;
  female.mAssets[LG_OUTFIT][0].mTint = 0;
  // Piece 0 is blue with variant 2 and the outfit has tint 0. Piece 1 shares the variant and has
  // tint 0, so the choice moves from 0 to 1.
  MatchToOutfit(female, 0, LG_TECHSTUFF_UNDER_HAIR, choice);
  EXPECT_EQ(choice, 1);
  // A choice of -1 has no piece to take a variant from and stays as it is.
  choice = -1;
  MatchToOutfit(female, 0, LG_TECHSTUFF_UNDER_HAIR, choice);
  EXPECT_EQ(choice, -1);
}

TEST_F(LayersTest, NameRulesWithoutATable) {
  // Near pairs fix which rule wins: "nose african wide" gives 11 but "nose" 10, and for the male
  // set "outfit blue" gives 19 but "blue copy" 24. The expected numbers differ between the sets,
  // so each name is tried in both.
  struct Case {
    const char* name;
    int32_t female, male;
  } cases[] = {
      {"tech screen 1", 20, 24}, {"hair long", 22, 23}, {"nose african wide", 11, 11}, {"nose", 10, 10},
      {"cyber eye left", 5, 5},  {"body", 6, 0},        {"Layer 55", 1, 6},           {"Layer 3", 1, 1},
      {"mole", 14, 14},          {"beard", 0, 21},      {"half smile ", 0, 9},        {"eyes 1", 7, 7},    {"old eyes", 2, 2},
      {"outfit blue", 19, 19},   {"blue copy", 0, 24},  {"brwi", 13, 13},             {"rough", 0, 12},
  };
  LayersF female("set");
  LayersM male("set");
  for (const Case& c : cases) {
    EXPECT_EQ(female.GroupOfName(c.name), c.female) << c.name;
    EXPECT_EQ(male.GroupOfName(c.name), c.male) << c.name;
  }
  // With no table loaded, group, tint and variant must all come from the name: 24 for the group, 1
  // for "green" and 1 for the digit.
  male.AddAsset("tech screen 1 green", 0, 0);
  ASSERT_EQ(male.mAssets[24].size(), 1u);
  EXPECT_EQ(male.mAssets[24][0].mTint, 1);
  EXPECT_EQ(male.mAssets[24][0].mVariant, 1);
  male.AddAsset("goggles", 0, 0);
  // This name has no digit, yet gets variant 14, and that slot of the table then holds its index,
  // 1.
  EXPECT_EQ(male.mAssets[24][1].mVariant, 14);
  EXPECT_EQ(male.mVariantTable[24][14], 1);
}

TEST_F(LayersTest, MachinePaletteRowsAndTheirDefault) {
  uint32_t stops[3];
  MachineColours(3, stops);
  EXPECT_EQ(stops[0], 0x00FF0000u);
  EXPECT_EQ(stops[1], 0x00931C2Du);
  EXPECT_EQ(stops[2], 0x00FFAAFFu);
  // Rows count from 0, so 5 is the last one and the 6 tried below is the first value past the end.
  MachineColours(5, stops);
  EXPECT_EQ(stops[2], 0x00A7F9E9u);
  // No background, or a variant beyond the six rows: the first row.
  for (int32_t v : {-1, 6, 15}) {
    // 15 is also the variant that an empty table field produced above, so such a piece gets the
    // first row's colours.
    MachineColours(v, stops);
    EXPECT_EQ(stops[1], 0x0000FF00u) << v;
  }
}
