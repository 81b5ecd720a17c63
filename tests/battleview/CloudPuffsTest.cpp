// The open field's cloud puffs: how many, their atlas cells, the city
// point they are built round, their drift, wrap and rise, and the links the
// program installs for the arena's set-up.

#include "battle/view/CloudPuffs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include "battle/ArenaSceneLinks.h"
#include "battle/CityRing.h"
#include "battle/view/ArenaScenery.h"
#include "battle/view/SkyPresets.h"

namespace {

TEST(CloudPuffsTest, TheAtlasIsAFourByFourGridOfEighthByQuarterCells) {
  struct Case {
    int cell;
    float u, v;
  };
  const Case cases[] = {{0, 0.0f, 0.0f}, {5, 0.125f, 0.25f}, {11, 0.375f, 0.5f}, {14, 0.25f, 0.75f}, {15, 0.375f, 0.75f}};
  for (const Case& c : cases) {
    float u = -1, v = -1;
    CloudPuffs::AtlasUV(c.cell, u, v);
    EXPECT_FLOAT_EQ(u, c.u) << c.cell;
    EXPECT_FLOAT_EQ(v, c.v) << c.cell;
  }
}

TEST(CloudPuffsTest, ABuildMakes4800PuffsOfCellsZeroToElevenRoundTheMapsMiddle) {
  CloudPuffs puffs;
  puffs.Build(128.0f, 96.0f);
  ASSERT_EQ(puffs.mPuffs.size(), 4800u);
  EXPECT_FLOAT_EQ(puffs.mCity.x, 64.0f);
  EXPECT_FLOAT_EQ(puffs.mCity.y, 48.0f);
  EXPECT_FLOAT_EQ(puffs.mCity.z, 4.0f);
  EXPECT_FLOAT_EQ(CityRing::Centre().x, 64.0f);
  // The drift bounds come from the city point as it was before the build.
  EXPECT_FLOAT_EQ(puffs.mDriftMin, 90.0f - 400.0f);
  EXPECT_FLOAT_EQ(puffs.mDriftMax, 90.0f + 400.0f);
  bool cells[12] = {};
  for (const CloudPuff& p : puffs.mPuffs) {
    ASSERT_GE(p.cell, 0);
    ASSERT_LE(p.cell, 11);
    cells[p.cell] = true;
  }
  for (int c = 0; c < 12; ++c) EXPECT_TRUE(cells[c]) << c;
  CityRing::SetCentre(Vec3(90.0f, 90.0f, 4.0f));
}

TEST(CloudPuffsTest, PuffsDriftWrapAndRiseWhileTheCityIsHiddenAndOnlyTurnWhileItShows) {
  CloudPuffs puffs;
  puffs.mDriftMax = 490.0f;
  CloudPuff p;
  p.position = Vec3(100.0f, 0.0f, 6.0f);
  p.second = p.position;
  p.restHeight[0] = p.restHeight[1] = 6.0f;
  p.cell = 3;
  CloudPuff fixed = p;
  fixed.cell = 15;
  puffs.mPuffs = {p, fixed};
  puffs.Move(2.0f, false);
  EXPECT_FLOAT_EQ(puffs.mPuffs[0].position.x, 110.0f);  // 5 a second along x
  EXPECT_FLOAT_EQ(puffs.mPuffs[0].angle, 0.05f);        // dt / 40
  EXPECT_FLOAT_EQ(puffs.mPuffs[1].angle, 0.0f);         // cell 15 never turns
  // Past city x + 400: back by 800, and rising again from 20 below its rest.
  puffs.mPuffs[0].position.x = 489.0f;
  puffs.Move(0.4f, false);
  EXPECT_FLOAT_EQ(puffs.mPuffs[0].position.x, -309.0f);
  EXPECT_FLOAT_EQ(puffs.mPuffs[0].position.z, 6.0f - 20.0f);
  puffs.Move(5.0f, false);  // half way: (1 - 5 / 10)^2 x 20 = 5 below
  EXPECT_NEAR(puffs.mPuffs[0].position.z, 1.0f, 1e-4f);
  puffs.Move(6.0f, false);
  EXPECT_FLOAT_EQ(puffs.mPuffs[0].position.z, 6.0f);
  // With the city shown they stay where they are.
  const float x = puffs.mPuffs[0].position.x;
  puffs.Move(1.0f, true);
  EXPECT_FLOAT_EQ(puffs.mPuffs[0].position.x, x);
  // A step below 1e-9 s is no step.
  const float angle = puffs.mPuffs[0].angle;
  puffs.Move(0.0f, false);
  EXPECT_FLOAT_EQ(puffs.mPuffs[0].angle, angle);
}

TEST(CloudPuffsTest, TheProgramInstallsTheSkySceneForTheArenasSetUp) {
  EXPECT_NE(GetArenaSceneLinks().buildCloudPuffs, nullptr);
  EXPECT_NE(GetArenaSceneLinks().scatterCloudPuffs, nullptr);
}

TEST(CloudPuffsTest, PuffsSortFarFirstAndTheFloorScrollsOnlyWhileTheCityIsHidden) {
  CloudPuffs& sky = CloudPuffs::Get();
  const std::vector<CloudPuff> kept = sky.mPuffs;
  sky.mPuffs.assign(3, CloudPuff{});
  // Eye over (0, 0); the view looks along +y.
  sky.mPuffs[0].position = Vec3(0.0f, 10.0f, 0.0f);
  sky.mPuffs[1].position = Vec3(0.0f, 30.0f, 0.0f);
  sky.mPuffs[2].position = Vec3(25.0f, 0.0f, 20.0f);  // 25^2 + 20^2: the farthest from the eye's ground point
  sky.Order(Vec3(0.0f, 0.0f, 0.0f), Vec3(0.0f, 1.0f, 0.0f), false);
  EXPECT_EQ(sky.mOrder, (std::vector<int32_t>{2, 1, 0}));
  // With the city, along the view direction only: puff 2 lies at 0 on it.
  sky.Order(Vec3(0.0f, 0.0f, 0.0f), Vec3(0.0f, 1.0f, 0.0f), true);
  EXPECT_EQ(sky.mOrder, (std::vector<int32_t>{1, 0, 2}));
  EXPECT_EQ(sky.mSplit, 3) << "without a cutscene every puff lies behind the city";
  sky.mPuffs = kept;
  EXPECT_FLOAT_EQ(CloudPuffs::FloorScroll(2.0, false), -0.4f);
  EXPECT_FLOAT_EQ(CloudPuffs::FloorScroll(2.0, true), 0.0f);
}

// Back to front by the puffs' keys, ties in puff order: what the drawing
// order must be after any change of view or puffs.
std::vector<int32_t> SortedAfresh(const std::vector<CloudPuff>& puffs, const Vec3& eye, const Vec3& look, bool city) {
  std::vector<int32_t> order(puffs.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = int32_t(i);
  std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
    return CloudPuffs::SortKey(puffs[size_t(a)], eye, look, city) < CloudPuffs::SortKey(puffs[size_t(b)], eye, look, city);
  });
  return order;
}

TEST(CloudPuffsTest, TheOrderStandsWhileNothingMovesAndIsSortedAgainOnceTheViewOrThePuffsMove) {
  CloudPuffs sky;
  sky.Build(128.0f, 128.0f);
  CityRing::SetCentre(Vec3(90.0f, 90.0f, 4.0f));
  const Vec3 a(20.0f, 30.0f, 0.0f), b(110.0f, 40.0f, 0.0f), look(0.6f, 0.8f, 0.0f), turned(-0.8f, 0.6f, 0.0f);
  sky.Order(a, look, false);
  const std::vector<int32_t> first = sky.mOrder;
  EXPECT_EQ(first, SortedAfresh(sky.mPuffs, a, look, false));
  const int sorts = sky.mSorts;
  sky.Order(a, look, false);
  EXPECT_EQ(sky.mSorts, sorts) << "an unmoved view over unmoved puffs keeps its order";
  EXPECT_EQ(sky.mOrder, first);
  // The eye moves: the order is the one a fresh sort gives, not the last.
  sky.Order(b, look, false);
  EXPECT_NE(sky.mOrder, first);
  EXPECT_EQ(sky.mOrder, SortedAfresh(sky.mPuffs, b, look, false));
  // The puffs drift 15 along x (some of them wrap).
  sky.Move(3.0f, false);
  sky.Order(b, look, false);
  EXPECT_EQ(sky.mOrder, SortedAfresh(sky.mPuffs, b, look, false));
  // The city shows (keys along the view direction), then the view turns.
  sky.Order(b, look, true);
  EXPECT_EQ(sky.mOrder, SortedAfresh(sky.mPuffs, b, look, true));
  sky.Order(b, turned, true);
  EXPECT_EQ(sky.mOrder, SortedAfresh(sky.mPuffs, b, turned, true));
  EXPECT_EQ(sky.mSplit, 4800);
}

// An eye at the origin looking along +y with z up, a quarter turn of field
// both ways and a depth of 1..100: the volume is |x| <= y, |z| <= y,
// 1 <= y <= 100. A puff's quad reaches its size times 1.414 round it.
TEST(CloudPuffsTest, OnlyThePuffsWhollyOutsideTheViewAreDropped) {
  struct Case {
    Vec3 at;
    float size;
    bool drawn;
  };
  const Case cases[] = {
      {{0, 10, 0}, 1, true},        // 0: straight ahead
      {{0, -10, 0}, 1, false},      // 1: behind the eye
      {{20, 10, 0}, 1, false},      // 2: 7.1 beyond the side
      {{-11, 10, 0}, 1, true},      // 3: its centre 0.71 beyond the other side, its quad across it
      {{0, 150, 0}, 1, false},      // 4: past the far plane
      {{0, 100.9f, 0}, 1, true},    // 5: its centre 0.9 past it
      {{0, 10, -13}, 1, false},     // 6: 2.1 below the view
      {{0, 10, 13}, 1, false},      // 7: 2.1 above it
      {{-18, 10, 0}, 5, true},      // 8: 5.7 beyond the side, a quad reaching 7.1
      {{18, 10, 0}, 1, false},      // 9: the same place on the other side, a small quad
      {{0, -1, 0}, 1, false},       // 10: 2 before the near plane
      {{24, 10, 0}, 1, true},       // 11: 9.9 beyond the side, a corner reaching 10.2
  };
  CloudPuffs sky;
  for (const Case& c : cases) {
    CloudPuff p;
    p.position = c.at;
    p.size = c.size;
    for (Vec3& corner : p.corners) corner = Vec3(0.0f, 0.0f, 0.0f);
    sky.mPuffs.push_back(p);
  }
  sky.mPuffs[11].corners[2] = Vec3(-6.0f, 0.0f, 8.25f);
  const xm::Matrix viewProj = xm::LookAtLH({0, 0, 0}, {0, 1, 0}, {0, 0, 1}) * xm::PerspectiveFovLH(1.5707963f, 1.0f, 1.0f, 100.0f);
  const CloudPuffs::ViewVolume volume = CloudPuffs::VolumeOf(viewProj);
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(CloudPuffs::InView(sky.mPuffs[i], volume), cases[i].drawn) << i;
  // The drawing list keeps the back-to-front order (distance from the eye:
  // 5, 11, 8, 3, 0 of those drawn), split where the order's split falls.
  sky.Order(Vec3(0, 0, 0), Vec3(0, 1, 0), false);
  sky.mSplit = 3;  // the order's first three: 4, 5 and 11
  sky.Cull(volume);
  EXPECT_EQ(sky.mDrawn, (std::vector<int32_t>{5, 11, 8, 3, 0}));
  EXPECT_EQ(sky.mDrawnSplit, 2);
  sky.mSplit = int32_t(sky.mOrder.size());
  sky.Cull(volume);
  EXPECT_EQ(sky.mDrawnSplit, 5);
}

TEST(ArenaSceneryRow, TheStructureRowStandsBesideTheCentreTenApart) {
  const Vec3 centre(64.0f, 64.0f, 4.0f);
  const struct {
    int i;
    float x;
  } cases[] = {{0, 64.0f}, {1, 74.0f}, {4, 104.0f}};
  for (const auto& c : cases) {
    const Vec3 p = ArenaScenery::RowPosition(centre, c.i);
    EXPECT_FLOAT_EQ(p.x, c.x) << c.i;
    EXPECT_FLOAT_EQ(p.y, 79.0f) << c.i;
    EXPECT_FLOAT_EQ(p.z, 4.0f) << c.i;
  }
  EXPECT_FALSE(ArenaScenery::StructuresShown()) << "the row is off until the developer turns it on";
}

TEST(CloudPuffsTest, TheNearestThousandFaceTheCameraEachFrameAndAWindowTheOthers) {
  CloudPuffs& sky = CloudPuffs::Get();
  const std::vector<CloudPuff> kept = sky.mPuffs;
  sky.mPuffs.assign(4800, CloudPuff{});
  for (CloudPuff& p : sky.mPuffs) {
    p.size = 2.0f;
    for (Vec3& c : p.corners) c = Vec3(99.0f, 99.0f, 99.0f);
  }
  sky.mOrder.resize(4800);
  for (int i = 0; i < 4800; ++i) sky.mOrder[size_t(i)] = 4799 - i;  // the drawing order runs backwards here
  sky.mWindow = 0;
  sky.mFaceAll = false;
  auto faced = [&sky](int drawn) { return sky.mPuffs[size_t(4799 - drawn)].corners[0].x != 99.0f; };
  // Right along x, up along z: an unturned puff's first corner is (-s, 0, s).
  const Vec3 R(1.0f, 0.0f, 0.0f), U(0.0f, 0.0f, 1.0f);
  sky.RefreshCorners(R, U);
  const struct {
    int drawn;
    bool faced;
  } first[] = {{4799, true}, {3800, true}, {3799, false}, {1000, false}, {999, true}, {0, true}};
  for (const auto& c : first) EXPECT_EQ(faced(c.drawn), c.faced) << c.drawn;
  const Vec3 corner = sky.mPuffs[size_t(4799 - 4799)].corners[0];
  EXPECT_FLOAT_EQ(corner.x, -2.0f);
  EXPECT_FLOAT_EQ(corner.y, 0.0f);
  EXPECT_FLOAT_EQ(corner.z, 2.0f);
  // The window moves on by a thousand each frame and starts over once past
  // the farther puffs.
  sky.RefreshCorners(R, U);
  EXPECT_TRUE(faced(1000));
  EXPECT_TRUE(faced(1999));
  EXPECT_FALSE(faced(2000));
  sky.RefreshCorners(R, U);
  sky.RefreshCorners(R, U);
  EXPECT_TRUE(faced(3799));
  EXPECT_EQ(sky.mWindow, 0);
  // After a scatter the next frame faces every puff.
  for (CloudPuff& p : sky.mPuffs) p.corners[0] = Vec3(99.0f, 99.0f, 99.0f);
  sky.Scatter();
  for (CloudPuff& p : sky.mPuffs) p.corners[0] = Vec3(99.0f, 99.0f, 99.0f);
  sky.RefreshCorners(R, U);
  EXPECT_TRUE(faced(2000));
  EXPECT_FALSE(sky.mFaceAll);
  sky.mPuffs = kept;
  sky.mOrder.clear();
}

TEST(CloudPuffsTest, TheReflectionCubesFacesStepThroughBlueGreenAndRed) {
  const uint32_t want[6] = {0xFF0000FFu, 0xFFC040FFu, 0xFF8080FFu, 0xFF40C0FFu, 0xFF0000FFu, 0xFFC040FFu};
  for (int face = 0; face < 6; ++face) EXPECT_EQ(CloudPuffs::ReflectionFaceColour(face), want[face]) << face;
}

TEST(SkyPresetsTest, TheReflectionsAreRedrawnOnceTheSeasonHasMovedForASecond) {
  SkyPresets::SeasonWatch watch;
  struct Step {
    float season, dt;
    bool due;
  };
  const Step steps[] = {
      {0.5f, 0.6f, false}, {0.5f, 0.5f, true},    // away from the start for 1.1 s
      {0.54f, 2.0f, false},                       // within 0.05 of the one remembered
      {0.6f, 0.9f, false}, {0.6f, 0.05f, false},  // 0.95 s away
      {0.52f, 0.5f, false},                       // back near it: the time away starts over
      {0.6f, 0.6f, false}, {0.6f, 0.45f, true},
  };
  for (const Step& s : steps) EXPECT_EQ(watch.Step(s.season, s.dt), s.due) << s.season << " " << s.dt;
  EXPECT_FLOAT_EQ(watch.remembered, 0.6f);
}

}  // namespace
