// A location's map settings: drawn from the location index alone, out of
// their value tables, with the preset rules on rain and the looks.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/data/DebugOpts.h"
#include "core/math/Random.h"
#include "support/ScratchFolder.h"
#include "support/TestFiles.h"
#include "terrain/GenCtx.h"

namespace {

// Randomise has to seed the game's random stream from the location itself. The seven draws in
// between move the shared stream on, so settings that depended on its earlier position would
// differ in the second context.
TEST(GenCtx, SameLocationSameSettingsWhateverCameBefore) {
  GenCtx first;
  first.Randomise(57, true);
  for (int i = 0; i < 7; ++i) RandGameU32();
  GenCtx second;
  second.Randomise(57, true);
  EXPECT_EQ(first.CurveCoverage, second.CurveCoverage);
  EXPECT_EQ(first.Density, second.Density);
  EXPECT_EQ(first.WaterDensity, second.WaterDensity);
  EXPECT_EQ(first.CurveCount, second.CurveCount);
  EXPECT_EQ(first.IslandCount, second.IslandCount);
  EXPECT_EQ(first.Island, second.Island);
  EXPECT_EQ(first.Config.RigMode, second.Config.RigMode);
  EXPECT_EQ(first.Config.Structure.Name, second.Config.Structure.Name);
  EXPECT_EQ(first.Config.Land.Name, second.Config.Land.Name);
  // What follows the settings in the stream is the same too.
  const uint32_t next = RandGameU32();
  // Drawing the same next value also proves that the same number of draws was taken, which matters
  // to whatever generation step reads the stream afterwards.
  GenCtx third;
  third.Randomise(57, true);
  EXPECT_EQ(RandGameU32(), next);
}

TEST(GenCtx, TheFirstDrawsPickCoverageDensityAndWater) {
  // Seeding by hand with the location number reproduces the stream that Randomise will use. The
  // declarations are initialised from left to right, so r0 to r5 are the first six draws in order.
  SeedGameRand(121);
  const uint32_t r0 = RandGameU32(), r1 = RandGameU32(), r2 = RandGameU32();
  const uint32_t r3 = RandGameU32(), r4 = RandGameU32(), r5 = RandGameU32();
  GenCtx ctx;
  ctx.Randomise(121, true);
  EXPECT_EQ(ctx.Seed, 121);
  // The tables have four or eight entries, so the low two or three bits of a draw are the index. A
  // draw ending in binary 101 picks entry 5, which is a density of 0.85 or a water density of 0.3.
  // Reordering a table changes the map of existing locations.
  const float coverage[] = {0.6f, 0.7f, 0.75f, 0.8125f};
  const float density[] = {0.6f, 0.65f, 0.7f, 0.75f, 0.8f, 0.85f, 0.9f, 1.0f};
  const float water[] = {0.0f, 0.05f, 0.1f, 0.15f, 0.2f, 0.3f, 0.4f, 0.5f};
  const int curves[] = {1, 2, 2, 3};
  const int bumps[] = {4, 6, 12, 16};
  EXPECT_FLOAT_EQ(ctx.CurveCoverage, coverage[r0 & 3]);
  EXPECT_FLOAT_EQ(ctx.Density, density[r1 & 7]);
  EXPECT_FLOAT_EQ(ctx.WaterDensity, water[r2 & 7]);
  EXPECT_EQ(ctx.CurveCount, curves[r3 & 3]);
  EXPECT_EQ(ctx.IslandCount, bumps[r4 & 3]);
  EXPECT_EQ(ctx.Island, (r5 & 1) != 0);
}

// The draws after the first six: a switch that is off skips the draw of
// the switch that hangs on it, so every later field comes from one position
// earlier in the stream.
TEST(GenCtx, SkippedDrawsMoveEveryLaterFieldForward) {
  // Jungle stands twice on purpose for the test: the draw is taken modulo 5, so two of the five
  // remainders lead to it.
  const char* const kPresetNames[5] = {"Jungle", "Desert", "Jungle", "Mountain", "Lava"};
  int islandsSeen[2] = {0, 0}, calmSeen = 0, stillSeen = 0;
  for (int32_t location = 0; location < 60; ++location) {
    SCOPED_TRACE(location);
    SeedGameRand(location);
    uint32_t r[20];
    // Twenty draws are enough, since the longest path below reads up to r[14].
    for (uint32_t& v : r) v = RandGameU32();
    GenCtx ctx;
    ctx.Randomise(location, true);
    // Five draws, r[0] to r[4], come before the island switch.
    int k = 5;
    const bool island = r[k++] & 1;
    ASSERT_EQ(ctx.Island, island);
    ++islandsSeen[island];
    // The short circuit of && mirrors the skipped draw: k moves on only when the left side is
    // true. With the island off and the atmospherics off, the lightning draw is r[9]; with every
    // switch on it is r[12].
    const bool surround = island && (r[k++] & 1);
    EXPECT_EQ(ctx.SurroundWater, surround);
    // This draw is taken even when surrounding water forces the feature to 0, so the position of
    // the later fields does not depend on that override.
    const int feature = static_cast<int>(r[k++] % 3);
    EXPECT_EQ(ctx.HeightFeature, surround ? 0 : feature);
    EXPECT_EQ(ctx.FeatureLocation, static_cast<int>(r[k++] % 3));
    const bool atmospherics = r[k++] % 10 != 0;
    EXPECT_EQ(ctx.Atmospherics, atmospherics);
    calmSeen += !atmospherics;
    const bool whistle = atmospherics && (r[k++] & 3) != 0;
    EXPECT_EQ(ctx.Whistle, whistle);
    stillSeen += atmospherics && !whistle;
    const bool rain = whistle && r[k++] % 3 != 0;
    // Every developer switch is on by default, so the lightning draw stands.
    EXPECT_EQ(ctx.Lightning, r[k++] % 3 != 0);
    const std::string name = kPresetNames[r[k++] % 5];
    EXPECT_EQ(ctx.Config.Name, name);
    // The rain draw comes before the preset is known, so Desert and Lava cancel its result
    // afterwards without giving the draw back.
    EXPECT_EQ(ctx.Rain, rain && name != "Desert" && name != "Lava");
    EXPECT_EQ(ctx.Structure, static_cast<int32_t>(r[k++] % 3));
  }
  // These counts make sure the 60 locations really went through both island branches and at least
  // one skipped weather draw; otherwise the loop could pass without testing a shift.
  EXPECT_GT(islandsSeen[0], 0);
  EXPECT_GT(islandsSeen[1], 0);
  EXPECT_GT(calmSeen + stillSeen, 0);
}

// With the developer's lightning switch off every location has lightning,
// and the draw is still taken, so the fields after it stay where they were.
TEST(GenCtx, WithoutTheLightningSwitchEveryLocationHasLightning) {
  testsupport::ScratchFolder scratch;
  // Entering the folder makes the relative path mods/DebugOpts.txt below resolve inside it.
  ASSERT_TRUE(scratch.MakeAndEnter("lightning"));
  std::vector<GenCtx> before(30);
  int dark = 0;
  for (int32_t location = 0; location < 30; ++location) {
    before[static_cast<size_t>(location)].Randomise(location, true);
    dark += !before[static_cast<size_t>(location)].Lightning;
  }
  // At least one location must be without lightning under the default switches, or the expectation
  // further down would prove nothing.
  ASSERT_GT(dark, 0);
  testsupport::WriteFile("mods/DebugOpts.txt", "_SUPER_LIGHTNING 0\n");
  LoadDebugOpts();
  for (int32_t location = 0; location < 30; ++location) {
    SCOPED_TRACE(location);
    GenCtx ctx;
    ctx.Randomise(location, true);
    EXPECT_TRUE(ctx.Lightning);
    // The preset and the structure are drawn after the lightning, so they would change if the
    // switch also skipped the draw.
    EXPECT_EQ(ctx.Config.Name, before[static_cast<size_t>(location)].Config.Name);
    EXPECT_EQ(ctx.Structure, before[static_cast<size_t>(location)].Structure);
  }
  // The folder goes first, so that the reload no longer finds the line that turns the switch off.
  // The options are shared by the whole process, and later tests count on the defaults.
  scratch.Remove();
  LoadDebugOpts();
}

TEST(GenCtx, OpenFieldChangesOnlyTheSeedAndDrawsNothing) {
  GenCtx ctx;
  // With Terrain off, Randomise stores the seed and leaves the other settings alone; 0.123 and
  // "Keep" are marker values that would not survive a draw.
  ctx.Terrain = false;
  ctx.Density = 0.123f;
  ctx.Config.RigMode = "Keep";
  ctx.Randomise(88, true);
  EXPECT_EQ(ctx.Seed, 88);
  EXPECT_FLOAT_EQ(ctx.Density, 0.123f);
  EXPECT_EQ(ctx.Config.RigMode, "Keep");
  // The stream is still reseeded with the location: the next value is the first one after
  // SeedGameRand(88).
  const uint32_t after = RandGameU32();
  SeedGameRand(88);
  EXPECT_EQ(RandGameU32(), after);
}

TEST(GenCtx, EveryCampaignLocationKeepsThePresetRules) {
  const std::set<std::string> jungleLands = {"JungleSea Cool-Blue", "Jungle Soft-Green"};
  std::set<std::string> names, rigs;
  int islands = 0;
  for (int32_t location = 0; location < 212; ++location) {
    SCOPED_TRACE(location);
    GenCtx ctx;
    ctx.Randomise(location, true);
    names.insert(ctx.Config.Name);
    rigs.insert(ctx.Config.RigMode);
    islands += ctx.Island;
    EXPECT_TRUE(ctx.CloudBall);
    EXPECT_LE(ctx.HeightFeature, 2);
    EXPECT_LE(ctx.FeatureLocation, 2);
    if (!ctx.Island) { EXPECT_FALSE(ctx.SurroundWater); }
    if (ctx.SurroundWater) { EXPECT_EQ(ctx.HeightFeature, 0); }
    if (!ctx.Atmospherics) { EXPECT_FALSE(ctx.Whistle); }
    if (!ctx.Whistle) { EXPECT_FALSE(ctx.Rain); }
    // The Lava flag follows the rig mode, while cliffs follow the preset name and cover Mountain
    // as well as Lava.
    EXPECT_EQ(ctx.Lava, ctx.Config.RigMode == "Lava");
    EXPECT_EQ(ctx.Config.CliffMode, ctx.Config.Name == "Mountain" || ctx.Config.Name == "Lava");
    if (ctx.Config.Name == "Desert" || ctx.Config.Name == "Lava") { EXPECT_FALSE(ctx.Rain); }
    if (ctx.Config.Name == "Jungle") {
      // Rain turns the Jungle preset into the JungleSea rig and narrows its land palette to the
      // two names listed above.
      EXPECT_EQ(ctx.Config.RigMode, ctx.Rain ? "JungleSea" : "Jungle");
      if (ctx.Rain) { EXPECT_TRUE(jungleLands.count(ctx.Config.Land.Name)); }
    }
    EXPECT_FALSE(ctx.Config.Structure.Name.empty());
    EXPECT_FALSE(ctx.Config.Land.Name.empty());
    EXPECT_FLOAT_EQ(ctx.Config.Structure.Sep, 22.0f);
    EXPECT_FLOAT_EQ(ctx.Config.Land.Sep, 0.0f);
  }
  EXPECT_EQ(names, (std::set<std::string>{"Desert", "Jungle", "Lava", "Mountain"}));
  EXPECT_TRUE(rigs.count("JungleSea"));
  // The island switch is one bit, so about 106 of the 212 locations should have it; the bounds
  // allow 56 either way.
  EXPECT_GT(islands, 50);
  EXPECT_LT(islands, 162);
}

TEST(GenCtx, LooksByKindAndPresetWithOneDrawOrNone) {
  const char* const kKindTwo[4] = {"DS Shroom", "Shroom Sci-Lab", "Shroom Soft-Green", "Jungle Shroom Green"};
  const char* const kMountain[3] = {"MountainSwamp Subtle Cyan", "MS Spooky Purple", "MS Putrid Green"};
  for (uint32_t seed = 1; seed <= 8; ++seed) {
    SeedGameRand(static_cast<int32_t>(seed));
    const uint32_t r = RandGameU32();
    // The seed is set again before each pick, so that the pick consumes the very value held in r.
    // Kind 2 indexes four names with the low two bits, and Mountain indexes three with the
    // remainder.
    SeedGameRand(static_cast<int32_t>(seed));
    const StructureLook look = StructureLook::Pick(2);
    EXPECT_EQ(look.Name, kKindTwo[r & 3]);
    if (look.Name == "Shroom Sci-Lab") {
      EXPECT_FLOAT_EQ(look.Height, 5.39f);
      EXPECT_FLOAT_EQ(look.Intensity, 2.0f);
    }
    SeedGameRand(static_cast<int32_t>(seed));
    EXPECT_EQ(LandPalette::Pick("Mountain").Name, kMountain[r % 3]);
  }
  // An unknown kind or preset name is an empty look and leaves the stream alone.
  SeedGameRand(5);
  const uint32_t first = RandGameU32();
  SeedGameRand(5);
  EXPECT_TRUE(StructureLook::Pick(3).Name.empty());
  // Preset names are matched by case, so "jungle" is unknown although "Jungle" is a preset.
  EXPECT_TRUE(LandPalette::Pick("jungle").Name.empty());
  EXPECT_EQ(RandGameU32(), first);
}

}  // namespace
