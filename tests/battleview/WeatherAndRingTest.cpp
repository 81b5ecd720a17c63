// The weather's switches, opacities, lightning period and cloud drift, and
// the city ring's mounts, at the values the game is tuned to.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "battle/CityRing.h"
#include "battle/view/FloatingBase.h"
#include "battle/view/Weather.h"
#include "strategy/base/RModule.h"

namespace {

// The toggle inverts the location's own setting instead of forcing the effect on, so with both set
// the effect is off. The four rows cover every combination.
TEST(WeatherTest, AnEffectIsActiveWhenItsSwitchAndItsToggleDiffer) {
  struct Case {
    bool location, toggle, active;
  };
  const Case cases[] = {{false, false, false}, {true, false, true}, {false, true, true}, {true, true, false}};
  for (const Case& c : cases) EXPECT_EQ(Weather::EffectActive(c.location, c.toggle), c.active) << c.location << c.toggle;
}

TEST(WeatherTest, APanningCameraFadesTheWindBandsAndAStillOneBringsThemBack) {
  // A fresh state starts with both bands at full opacity, which the first expectations rely on: 1
  // - 4 x 0.1 = 0.6 and 1 - 2 x 0.1 = 0.8.
  Weather::WindState w;
  // Panning faster than 0.1 a second: band 1 falls at 4 a second, band 2 at 2.
  Weather::StepOpacities(w, 5.0f, 0.1f);
  EXPECT_NEAR(w.opacity[0], 0.6f, 1e-6f);
  EXPECT_NEAR(w.opacity[1], 0.8f, 1e-6f);
  // Band 1 would reach 0.6 - 4 x 0.25 = -0.4 and is held at exactly 0, while band 2 is still on
  // its way down at 0.8 - 0.5 = 0.3.
  Weather::StepOpacities(w, 5.0f, 0.25f);
  EXPECT_EQ(w.opacity[0], 0.0f);
  EXPECT_NEAR(w.opacity[1], 0.3f, 1e-6f);
  // Still (0.1 a second is still): band 1 returns at 1 a second, band 2 at 2.
  Weather::StepOpacities(w, 0.1f, 0.2f);
  EXPECT_NEAR(w.opacity[0], 0.2f, 1e-6f);
  EXPECT_NEAR(w.opacity[1], 0.7f, 1e-6f);
  // Unclamped, the bands would reach 1.2 and 2.7; both must stop at exactly 1.
  Weather::StepOpacities(w, 0.0f, 1.0f);
  EXPECT_EQ(w.opacity[0], 1.0f);
  EXPECT_EQ(w.opacity[1], 1.0f);
}

TEST(WeatherTest, ScrollOffsetsWrapAboveOne) {
  EXPECT_NEAR(Weather::Scroll(0.9f, 1.0f, 0.13f), 0.03f, 1e-5f);
  // 0.5 + 0.5 x 5.1 = 3.05, so a long step must drop all three whole turns, not just one.
  EXPECT_NEAR(Weather::Scroll(0.5f, 0.5f, 5.1f), 0.05f, 1e-5f);
  // An infinite rate has no fractional part to keep, so the offset falls back to 0 rather than
  // turning into a NaN that would persist.
  EXPECT_EQ(Weather::Scroll(0.5f, INFINITY, 1.0f), 0.0f);
}

TEST(WeatherTest, LightningFallsEveryFortyMillisecondsOrUnderTheDebugOptionEveryFourTenths) {
  EXPECT_FLOAT_EQ(Weather::LightningPeriod(false), 0.025f);
  EXPECT_FLOAT_EQ(Weather::LightningPeriod(true), 0.4f);
  Weather::Lightning l;
  // The comparison is strict: a timer that has just reached the period does not strike, and the
  // further millisecond below tips it over.
  EXPECT_FALSE(Weather::StepLightning(l, 0.025f, 0.025f));  // not past the period yet
  EXPECT_TRUE(Weather::StepLightning(l, 0.001f, 0.025f));
  // Set back by up to half the period: the next strike 0.025 to 0.0375 s on.
  EXPECT_LE(l.timer, 0.0f);
  EXPECT_GE(l.timer, -0.0125f);
}

TEST(AtmosphericCloudsTest, CloudsDriftFadeOverEightUnitsAndComeBackSixteenFurther) {
  AtmosphericClouds::Cloud c;
  // Drift is divided by the size, so large clouds move more slowly: at size 5, one second gives 5
  // / 5 = 1 in x and 2 / 5 = 0.4 in y.
  c.size = 5.0f;
  c.position = Vec3(10.0f, 20.0f, 9.0f);
  AtmosphericClouds::Drift(c, 1.0f);
  EXPECT_FLOAT_EQ(c.position.x, 11.0f);  // 5 dt / s
  EXPECT_FLOAT_EQ(c.position.y, 20.4f);  // 2 dt / s
  EXPECT_FLOAT_EQ(c.angle, 0.02f);
  struct Case {
    float x, y, fade;
  };
  // The fade falls from 1 at the edges of the 0 to 128 square to 0 at 8 units outside. Across a
  // corner the weaker axis decides, without multiplying: (-6, 130) has 0.25 in x and 0.75 in y and
  // gives 0.25.
  const Case fades[] = {{64, 64, 1.0f}, {-4, 64, 0.5f}, {64, -2, 0.75f}, {132, 64, 0.5f}, {64, 134, 0.25f},
                        {-6, 130, 0.25f}, {-9, 64, 0.0f}};
  for (const Case& f : fades) {
    c.position = Vec3(f.x, f.y, 9.0f);
    EXPECT_FLOAT_EQ(AtmosphericClouds::Fade(c), f.fade) << f.x << " " << f.y;
  }
  c.size = 1.0f;
  c.position = Vec3(135.5f, 10.0f, 9.0f);
  AtmosphericClouds::Drift(c, 1.0f);  // 140.5 is past 136: back by 144
  // The overshoot of 4.5 past 136 is kept, giving -8 + 4.5. Both 136 and -8 lie where the fade is
  // 0, so the jump itself does not show.
  EXPECT_FLOAT_EQ(c.position.x, -3.5f);
}

TEST(AtmosphericCloudsTest, EveryThirdCloudOfAnIslandHangsUnderIt) {
  AtmosphericClouds clouds;
  clouds.Build(true);
  ASSERT_EQ(clouds.mClouds.size(), 128u);
  for (size_t i = 0; i < clouds.mClouds.size(); ++i) {
    const AtmosphericClouds::Cloud& c = clouds.mClouds[i];
    EXPECT_GE(c.size, 2.0f);
    EXPECT_LE(c.size, 10.0f);
    // Larger clouds keep further from the ground plane, from 8.5 at size 2 to 10.5 at size 10.
    const float height = 8.0f + c.size / 4.0f;
    if (i % 3 == 0) EXPECT_LE(c.position.z, -height) << i;
    else EXPECT_GE(c.position.z, height) << i;
    const int cell = c.cell;
    EXPECT_TRUE(cell == 4 || cell == 5 || (cell >= 8 && cell <= 14)) << cell;
  }
  // Building again on the same object must replace the old clouds, since one left hanging below
  // would fail here.
  clouds.Build(false);
  for (const AtmosphericClouds::Cloud& c : clouds.mClouds) EXPECT_GT(c.position.z, 8.0f);
}

TEST(CityRingTest, TheEightMountsRingTheCentreAtTheirOffsets) {
  // The centre is shared static state, set before the mounts are placed because their expected
  // positions are measured from it.
  CityRing::SetCentre(Vec3(64.0f, 64.0f, 4.0f));
  CityRing& ring = CityRing::Get();
  ring.PlaceMountsAt(0.0);
  // At time 0: a = 180; even mounts at a + 45 i + 20, odd ones at a + 45 i + 10;
  // radius 6 x 1.594828 + 9; height 4 + 6 x -0.2155173 - 2.
  const float r = 6.0f * 1.594828f + 9.0f, z = 4.0f + 6.0f * -0.2155173f - 2.0f;
  for (int i = 0; i < CityRing::kMounts; ++i) {
    // The differing offsets make the gaps between neighbours alternate between 35 and 55 degrees:
    // mount 0 is at 200, mount 1 at 235, mount 2 at 290.
    const float deg = 180.0f + 45.0f * float(i) + (i % 2 == 0 ? 20.0f : 10.0f);
    const float a = deg * 3.14159265f / 180.0f;
    const CityRing::Mount& m = ring.MountAt(i);
    EXPECT_EQ(m.mId, 50 + i);
    EXPECT_NEAR(m.mPosition.x, 64.0f - std::sin(a) * r, 1e-3f) << i;
    EXPECT_NEAR(m.mPosition.y, 64.0f - std::cos(a) * r, 1e-3f) << i;
    EXPECT_NEAR(m.mPosition.z, z, 1e-4f);
  }
  // Mount 0 at 200 degrees: (64 + 6.8397 x 0.3420..., 64 + 18.5690 x 0.9397...).
  EXPECT_NEAR(ring.MountAt(0).mPosition.x, 70.351f, 2e-3f);
  EXPECT_NEAR(ring.MountAt(0).mPosition.y, 81.449f, 2e-3f);
  // Ten seconds later everything has turned by 20 degrees.
  ring.PlaceMountsAt(10.0);
  EXPECT_NEAR(ring.MountAt(7).mPosition.x, 64.0f - std::sin((180 + 315 + 10 + 20) * 3.14159265f / 180) * r, 1e-3f);
  // The ids run from 50 to 57; the neighbours on either side, 49 and 58, must give null.
  EXPECT_EQ(ring.MountOfId(57), &ring.MountAt(7));
  EXPECT_EQ(ring.MountOfId(58), nullptr);
  EXPECT_EQ(ring.MountOfId(49), nullptr);
  // The centre outlives this test, so it is moved off the value used here.
  CityRing::SetCentre(Vec3(90.0f, 90.0f, 4.0f));
}

TEST(CityRingTest, AModuleDrawsItsPlinthGlassAndCompanionInTheirPasses) {
  using Part = CityRing::ModulePart;
  struct Case {
    const char* what;
    int pass, model;
    float strength;
    // In the order they are emitted, as the comparison goes by index. Pass 0 parts carry twice the
    // input strength, 0.875 giving 1.75; a dome in pass 1 has either 2 or 0, and at 0 it still
    // counts as a part.
    std::vector<Part> parts;
  };
  // Scale 3 and offset 10 throughout: the plinth at 1.25 x 3 and 10 - 6.75.
  const Case cases[] = {
      {"a plain module", 0, 60, 1.0f, {{51, 3.75f, 3.25f, 2.0f, false}, {60, 3.0f, 10.0f, 2.0f, false}}},
      {"a plain module has no glass", 1, 60, 1.0f, {}},
      {"hydroponics with its dome left out",
       0,
       65,
       1.0f,
       {{51, 3.75f, 3.25f, 2.0f, false}, {65, 3.0f, 10.0f, 2.0f, false}, {71, 3.0f, 10.0f, 2.0f, true}}},
      {"hydroponics' dome", 1, 66, 1.0f, {{72, 3.0f, 10.0f, 2.0f, false}}},
      {"the lab's dome", 1, 56, 0.75f, {{73, 3.0f, 10.0f, 2.0f, false}}},
      {"a dome under half built stays out", 1, 56, 0.4f, {{73, 3.0f, 10.0f, 0.0f, false}}},
      {"the constructor brings its companion",
       0,
       68,
       0.875f,
       {{51, 3.75f, 3.25f, 1.75f, false}, {68, 3.0f, 10.0f, 1.75f, false}, {67, 3.0f, 10.0f, 1.75f, false}}},
      {"the hatchery brings its companion",
       0,
       70,
       1.0f,
       {{51, 3.75f, 3.25f, 2.0f, false}, {70, 3.0f, 10.0f, 2.0f, false}, {69, 3.0f, 10.0f, 2.0f, false}}},
  };
  for (const Case& c : cases) {
    Part out[CityRing::kMaxModuleParts];
    const int n = CityRing::ModuleParts(c.pass, c.model, 3.0f, 10.0f, c.strength, out);
    // Stops the test on a wrong count, because the loop below indexes the expected parts up to n.
    ASSERT_EQ(n, int(c.parts.size())) << c.what;
    for (int i = 0; i < n; ++i) {
      EXPECT_EQ(out[i].model, c.parts[size_t(i)].model) << c.what << " " << i;
      EXPECT_FLOAT_EQ(out[i].scale, c.parts[size_t(i)].scale) << c.what << " " << i;
      EXPECT_FLOAT_EQ(out[i].offset, c.parts[size_t(i)].offset) << c.what << " " << i;
      EXPECT_FLOAT_EQ(out[i].strength, c.parts[size_t(i)].strength) << c.what << " " << i;
      EXPECT_EQ(out[i].hideModel, c.parts[size_t(i)].hideModel) << c.what << " " << i;
    }
  }
}

TEST(CityRingTest, AModuleStandsAtFullStrengthOnlyWhenFinished) {
  struct Case {
    bool done;
    // An unfinished module goes by its progress, a finished one by its step: 0.4 gives 0.75 + 0.25
    // x 0.6 = 0.9. The lowest value is 0.875, half-way through.
    float progress, step, strength;
  };
  // 0.75 + 0.25 x max(p, 1 - p) while built or upgraded.
  const Case cases[] = {{true, 1.0f, 1.0f, 1.0f},   {false, 0.2f, 1.0f, 0.95f}, {false, 0.5f, 1.0f, 0.875f},
                        {false, 0.9f, 1.0f, 0.975f}, {true, 1.0f, 0.4f, 0.9f}};
  for (const Case& c : cases) {
    RModule module;
    module.mDone = c.done;
    module.mProgress = c.progress;
    module.mStepProgress = c.step;
    EXPECT_FLOAT_EQ(FloatingBase::ModuleStrength(module), c.strength) << c.progress << " " << c.step;
  }
}

}  // namespace
