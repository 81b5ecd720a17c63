// The environment presets: parsing every column kind with defaults for the
// rest, the constants bound to the effect, blending, the fallback of an
// unknown name and the texture paths a preset may name.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "terrain/view/EnvPresets.h"
#include "terrainview/TerrainFixture.h"

namespace {

// Writes three small preset files before each test, then loads the table from them, so every test
// starts from known rows. EnvPresets holds that table and Env points at one of its rows; both are
// reached through static calls, so a test that changes a row or loads again works on shared state.
// Files have to be written before EnvPresets::Load, since the tests see a changed file only
// through a new load.
class EnvPresetsTest : public TerrainFixture {
 protected:
  void SetUp() override {
    TerrainFixture::SetUp();
    std::filesystem::create_directories("Rigs");
    std::ofstream("Rigs/Orbit.csv") << "gSpecColCharLgt,0.5,1,0,0.1\r\n"
                                       "fog,200,5,2,0\r\n"
                                       "gFogCol,0.25,0.5,0.75,1\r\n"
                                       "g_txScene,\"Tex/Ground.BMP\"\r\n"
                                       "DesertPlants,1\r\n"
                                       "WaterTechnique,RenderLava\r\n";
    // CityDay's fog is all 0 and Desert's all 1, so a blend of the two gives the blend weight
    // itself in each channel.
    std::ofstream("Rigs/CityDay.csv") << "gFogCol,0,0,0,0\r\nShouldRenderPlants,1\r\n";
    std::ofstream("Rigs/Desert.csv") << "gFogCol,1,1,1,1\r\nsLandTexB2,0.1,0.2,0.3,1\r\n";
    EnvPresets::Load("Rigs/");
  }
};

TEST_F(EnvPresetsTest, EveryColumnKindParsesAndTheRestKeepTheirDefaults) {
  DataRow* orbit = EnvPresets::Find("Orbit");
  ASSERT_NE(orbit, nullptr);
  EXPECT_EQ(orbit->Vec4At(kEnvFogCol), (std::array<float, 4>{0.25f, 0.5f, 0.75f, 1}));
  EXPECT_EQ(orbit->StringAt(kEnvSceneTex), "Tex/Ground.BMP");
  EXPECT_EQ(orbit->IntAt(kEnvDesertPlants), 1);
  // The technique is the last cell of a line ending in \r\n; an exact match shows that no line
  // ending stays in the value.
  EXPECT_EQ(orbit->StringAt(kEnvWaterTechnique), "RenderLava");
  // Not in the file: white, 0 and empty.
  EXPECT_EQ(orbit->Vec4At(kEnvDifCol), (std::array<float, 4>{1, 1, 1, 1}));
  EXPECT_EQ(orbit->IntAt(kEnvRenderPlants), 0);
  EXPECT_EQ(orbit->StringAt(kEnvTreeTexture), "");
  // A preset without a file is all defaults.
  DataRow* lava = EnvPresets::Find("Lava");
  ASSERT_NE(lava, nullptr);
  EXPECT_EQ(lava->Vec4At(kEnvFogCol), (std::array<float, 4>{1, 1, 1, 1}));
  // Three files were written, yet there are 16 rows: a row does not depend on its file being
  // there.
  EXPECT_EQ(EnvPresets::Table().RowCount(), 16);
  EXPECT_EQ(EnvPresets::Table().ColumnCount(), 40);
}

TEST_F(EnvPresetsTest, ConstantsSquareTheSpecularsInvertTheFarFogAndSkipTheSColumns) {
  const std::vector<EnvConstant> constants = EnvPresets::ShaderConstants(*EnvPresets::Find("Orbit"));
  bool sawSpec = false, sawFog = false;
  for (const EnvConstant& c : constants) {
    const std::string name = c.name;
    EXPECT_NE(name[0], 's') << name;
    if (name == "gSpecColCharLgt") {
      sawSpec = true;
      // The first three values are squared and scaled by ten: 0.5 x 0.5 x 10 = 2.5. The fourth is
      // only scaled: 0.1 x 10 = 1, where squaring would give 0.1.
      EXPECT_FLOAT_EQ(c.value[0], 2.5f);
      EXPECT_FLOAT_EQ(c.value[1], 10.0f);
      EXPECT_FLOAT_EQ(c.value[2], 0.0f);
      EXPECT_FLOAT_EQ(c.value[3], 1.0f);
    }
    if (name == "fog") {
      sawFog = true;
      // Only the first value is inverted, 1 / 200 = 0.005; the other three pass through as
      // written.
      EXPECT_FLOAT_EQ(c.value[0], 0.005f);
      EXPECT_FLOAT_EQ(c.value[1], 5.0f);
      EXPECT_FLOAT_EQ(c.value[2], 2.0f);
      EXPECT_FLOAT_EQ(c.value[3], 0.0f);
    }
  }
  EXPECT_TRUE(sawSpec && sawFog);
  // Columns 0..28 less the twelve 's' columns.
  EXPECT_EQ(constants.size(), 17u);
}

// A zFar of 0, or one so small (a denormal) that its inverse overflows,
// gives the shaders 0, never an infinite constant.
TEST_F(EnvPresetsTest, AFarFogTooSmallToInvertGivesNoFogDistance) {
  const struct {
    const char* file;
    float expected;
  } cases[] = {{"fog,1e-40,5,2,0\r\n", 0.0f}, {"fog,-1e-40,5,2,0\r\n", 0.0f}, {"fog,0,5,2,0\r\n", 0.0f},
               {"fog,400,5,2,0\r\n", 0.0025f}};
  for (const auto& c : cases) {
    // The stream is a temporary, so the file is closed at the end of this statement and is
    // complete when Load reads it.
    std::ofstream("Rigs/Poison.csv") << c.file;
    EnvPresets::Load("Rigs/");
    bool sawFog = false;
    for (const EnvConstant& k : EnvPresets::ShaderConstants(*EnvPresets::Find("Poison")))
      if (std::string(k.name) == "fog") {
        sawFog = true;
        EXPECT_FLOAT_EQ(k.value[0], c.expected) << c.file;
        EXPECT_FLOAT_EQ(k.value[1], 5.0f) << c.file;
      }
    // Without this check the loop would pass even if no fog constant came back.
    EXPECT_TRUE(sawFog) << c.file;
  }
}

TEST_F(EnvPresetsTest, BlendMixesColoursAndLeavesSwitchesAndNames) {
  // The blend is written into the first named preset; weight 0 gives the second and weight 1 the
  // third.
  EnvPresets::Blend(0.0f, "Orbit", "CityDay", "Desert");
  DataRow* orbit = EnvPresets::Find("Orbit");
  EXPECT_EQ(orbit->Vec4At(kEnvFogCol), (std::array<float, 4>{0, 0, 0, 0}));
  EnvPresets::Blend(1.0f, "Orbit", "CityDay", "Desert");
  EXPECT_EQ(orbit->Vec4At(kEnvFogCol), (std::array<float, 4>{1, 1, 1, 1}));
  // Offset 5 is set 1, layer 2 at three layers a set (1 x 3 + 2), the column sLandTexB2.
  EXPECT_FLOAT_EQ(orbit->Vec4At(kEnvLandTex0 + 5)[1], 0.2f);
  EnvPresets::Blend(0.25f, "Orbit", "CityDay", "Desert");
  EXPECT_FLOAT_EQ(orbit->Vec4At(kEnvFogCol)[0], 0.25f);
  // Orbit's own switch and technique survive, although neither CityDay nor Desert sets them in its
  // file.
  EXPECT_EQ(orbit->IntAt(kEnvDesertPlants), 1);
  EXPECT_EQ(orbit->StringAt(kEnvWaterTechnique), "RenderLava");
}

TEST_F(EnvPresetsTest, UnknownNameFallsBackToAPresetAndReloadKeepsTheChoice) {
  Env::SetEnvironment("CityDay");
  EXPECT_TRUE(Env::ShouldRenderPlants());
  Env::SetEnvironment("NoSuchPlace");
  ASSERT_NE(Env::Row(), nullptr);
  EXPECT_EQ(Env::Name(), "Orbit");
  EXPECT_EQ(Env::WaterTechnique(), "RenderLava");
  Env::SetEnvironment("Desert");
  EnvPresets::Load("Rigs/");
  EXPECT_EQ(Env::Name(), "Desert");
  EXPECT_FLOAT_EQ(Env::LandTexColour(1, 2).z, 0.3f);
  EXPECT_EQ(Env::EnvironmentLabel(1), "Desert/Cliff");
  EXPECT_EQ(Env::EnvironmentLabel(0), "Desert/Crag");
  EXPECT_STREQ(Env::LocationLabel(), "Location");
}

TEST_F(EnvPresetsTest, ARowOfAnEarlierLoadIsNoRow) {
  Env::SetEnvironment("Desert");
  ASSERT_NE(Env::Row(), nullptr);
  // The rows go while the terrain still points at one (as when the battle
  // links are gone before the game's shut-down clears the table).
  const std::vector<std::string> none;
  // An empty name list leaves the table without the row Env had chosen, so Row() has to notice
  // this rather than return the old pointer.
  EnvPresets::Table().Load("Rigs/", &none);
  EXPECT_EQ(Env::Row(), nullptr);
  EXPECT_EQ(Env::Name(), "");
  EnvPresets::Load("Rigs/");
  EXPECT_EQ(Env::Row(), nullptr) << "a reload re-points only a row that still exists";
}

TEST_F(EnvPresetsTest, TexturePathsStayInsideTheDataFolders) {
  const struct {
    const char* path;
    bool safe;
  } cases[] = {
      {"Tex/Ground.BMP", true},      {"Models/HiRes/RockBlob_Col.png", true}, {"", false},
      {"/etc/passwd", false},        {"..\\..\\secret.bmp", false},          {"Tex/../../x.bmp", false},
      {"C:\\Windows\\x.bmp", false}, {"Tex\\Sub\\ok.bmp", true},            {"a..b/c.bmp", true},
  };
  // A backslash counts as a separator, and ".." is refused only as a whole path part, which is why
  // "a..b" passes.
  for (const auto& c : cases) EXPECT_EQ(EnvPresets::SafeTexturePath(c.path), c.safe) << c.path;
}

TEST_F(EnvPresetsTest, NonFiniteColoursFallBackToTheDefault) {
  std::ofstream("Rigs/Poison.csv") << "gFogCol,nan,inf,0.5,1e30\r\n";
  EnvPresets::Load("Rigs/");
  // Each channel is judged by itself, so 0.5 stays beside the replaced ones. 1e30 is finite but
  // still comes out as 1.
  EXPECT_EQ(EnvPresets::Find("Poison")->Vec4At(kEnvFogCol), (std::array<float, 4>{1, 1, 0.5f, 1}));
}

}  // namespace
