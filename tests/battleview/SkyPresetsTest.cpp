// The sky scene's six lighting records: their order, the blend between
// two, and the dynamic record following the season.

#include "battle/view/SkyPresets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/files/PakFile.h"
#include "support/ScratchFolder.h"
#include "terrain/view/EnvPresets.h"

namespace {

// Checks the sky records through their shared static state: which record is current, what the
// fixed ones hold, and how an update rewrites the dynamic one from its neighbours in the season.
// The blend is first tested on hand-made records, then through the season, and last through
// environment presets loaded from small files. The current index persists between tests, and this
// first test expects it to be the dynamic record, so a test that selects another has to put it
// back.
TEST(SkyPresetsTest, SixRecordsInTheirOrderWithTheDynamicOneCurrent) {
  const char* expected[] = {"Day", "Dawn", "Night", "Dynamic", "Orbit", "Storm"};
  for (int i = 0; i < SkyPresets::kRecords; ++i) EXPECT_STREQ(SkyPresets::Names()[size_t(i)], expected[i]);
  EXPECT_EQ(SkyPresets::Current(), 3);
  SkyRecord day;
  SkyPresets::Fill(day, 0);
  EXPECT_EQ(day.environment, "CityDay");
  EXPECT_EQ(day.textures[0], "Clouds/MapCloud.bmp");
  EXPECT_FLOAT_EQ(day.param1[2], 12.0f);  // bshift
  EXPECT_FLOAT_EQ(day.param1[0], 0.4f);   // hdim
  EXPECT_FLOAT_EQ(day.param1[1], 0.6f);   // ihdim = 1 - hdim
  SkyRecord night;
  SkyPresets::Fill(night, 2);
  EXPECT_EQ(night.environment, "CityNight");
  SkyRecord dawn;
  SkyPresets::Fill(dawn, 1);
  EXPECT_EQ(dawn.environment, "SkyDawn");
  EXPECT_EQ(dawn.textures[0], "Clouds/MapCloud1.bmp");
}

TEST(SkyPresetsTest, BlendingIsLinearWithTheDirectionsRenormalised) {
  SkyRecord a, b, out;
  a.hdir[0] = 1, a.hdir[1] = 0, a.hdir[2] = 0;
  b.hdir[0] = 0, b.hdir[1] = 1, b.hdir[2] = 0;
  a.hcol[0] = 0.2f, b.hcol[0] = 0.6f;
  a.param2[0] = 0.0f, b.param2[0] = 1.0f;
  SkyPresets::Blend(out, 0.5f, a, b);
  // Halfway between the two axes is (0.5, 0.5), of length 0.7071; dividing by that length gives
  // 0.7071 for each part, not 0.5.
  EXPECT_NEAR(out.hdir[0], std::sqrt(0.5f), 1e-6f);
  EXPECT_NEAR(out.hdir[1], std::sqrt(0.5f), 1e-6f);
  EXPECT_FLOAT_EQ(out.hcol[0], 0.4f);
  EXPECT_FLOAT_EQ(out.param2[0], 0.5f);
  EXPECT_FLOAT_EQ(out.blend, 0.5f);
  // The same output is reused, and the result depends only on a and b: 0.2 + 0.25 x 0.4 = 0.3.
  SkyPresets::Blend(out, 0.25f, a, b);
  EXPECT_FLOAT_EQ(out.hcol[0], 0.3f);
}

TEST(SkyPresetsTest, TheDynamicRecordGoesFromNightThroughDawnToDayWithTheSeason) {
  auto& r = SkyPresets::Records();
  SkyPresets::Current() = SkyPresets::kDynamic;
  struct Case {
    float s;
    int from, to;
    float t;
  };
  // Below 0.5 the pair is night to dawn with t = 2s; from 0.5 on it is dawn to day with t = 2s -
  // 1. The midpoint belongs to the second pair, so its blend is 0, not 1.
  const Case cases[] = {{0.0f, 2, 1, 0.0f}, {0.25f, 2, 1, 0.5f}, {0.5f, 1, 0, 0.0f}, {0.75f, 1, 0, 0.5f}, {1.0f, 1, 0, 1.0f}};
  for (const Case& c : cases) {
    SkyPresets::Update(c.s);
    // Worked out from the live records, so the test holds the rule and not particular colours.
    const float expected = r[size_t(c.from)].hcol[1] + (r[size_t(c.to)].hcol[1] - r[size_t(c.from)].hcol[1]) * c.t;
    EXPECT_NEAR(r[SkyPresets::kDynamic].hcol[1], expected, 1e-6f) << c.s;
    EXPECT_FLOAT_EQ(r[SkyPresets::kDynamic].blend, c.t) << c.s;
  }
  // Another record current: the dynamic one stands.
  SkyPresets::Current() = SkyPresets::kOrbit;
  const float before = r[SkyPresets::kDynamic].hcol[1];
  // The last update was at season 1, so an update that ignored the current record would move the
  // dynamic one back toward night here.
  SkyPresets::Update(0.25f);
  EXPECT_FLOAT_EQ(r[SkyPresets::kDynamic].hcol[1], before);
  SkyPresets::Current() = SkyPresets::kDynamic;
}

TEST(SkyPresetsTest, TheDynamicEnvironmentFollowsTheSeasonBetweenTheRecordsPresets) {
  testsupport::ScratchFolder scratch;
  ASSERT_TRUE(scratch.MakeAndEnter("skypresets"));
  // Both switches are static and outlive the test, so they are saved here and restored at the end.
  const bool oldPackage = PakManager::sPackageMode, oldFallback = PakManager::sDiskFallback;
  PakManager::sPackageMode = false;
  PakManager::sDiskFallback = true;
  std::filesystem::create_directories("Rigs");
  // Night, dawn and day told apart by their fog's red.
  std::ofstream("Rigs/CityNight.csv") << "gFogCol,0.0,0.1,0.2,1\r\n";
  std::ofstream("Rigs/SkyDawn.csv") << "gFogCol,0.4,0.1,0.2,1\r\n";
  std::ofstream("Rigs/CityDay.csv") << "gFogCol,1.0,0.1,0.2,1\r\n";
  // No case below expects a red of 0.5, so a match shows that the update overwrote the loaded
  // value.
  std::ofstream("Rigs/CityDynamic.csv") << "gFogCol,0.5,0.5,0.5,1\r\n";
  EnvPresets::Load("Rigs/");
  SkyPresets::Current() = SkyPresets::kDynamic;
  const struct {
    // At 0.25 the red is half of dawn's 0.4, so 0.2; at 0.75 it is 0.4 + 0.5 x 0.6 = 0.7.
    float season, red;
  } cases[] = {{0.0f, 0.0f}, {0.25f, 0.2f}, {0.5f, 0.4f}, {0.75f, 0.7f}, {1.0f, 1.0f}};
  for (const auto& c : cases) {
    SkyPresets::Update(c.season);
    EXPECT_NEAR(EnvPresets::Find("CityDynamic")->Vec4At(kEnvFogCol)[0], c.red, 1e-5f) << c.season;
  }
  EnvPresets::Shutdown();
  PakManager::sPackageMode = oldPackage;
  PakManager::sDiskFallback = oldFallback;
}

TEST(SkyPresetsTest, SkyTextureNamesCompareWithoutCase) {
  EXPECT_TRUE(SkyPresets::SameName("Clouds/MapCloud.bmp", "clouds/mapcloud.BMP"));
  EXPECT_FALSE(SkyPresets::SameName("Clouds/MapCloud.bmp", "Clouds/MapCloud1.bmp"));
  // An empty name must not match merely because it runs out first.
  EXPECT_FALSE(SkyPresets::SameName("", "a"));
}

}  // namespace
