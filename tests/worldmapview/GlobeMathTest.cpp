// The globe's maths and the values the layers and markers draw with: the
// wrap of plane points onto the sphere and back, the spin and its decay, the
// upright pull over a long frame, the horizon ring, the zoom and camera, the
// fog and cloud schedules, the pulse rings, the pop-in, labels and the
// storm palette.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/math/Colour.h"
#include "worldmap/MapCell.h"
#include "worldmap/RWorldMap.h"
#include "worldmap/view/GlobeOverlays.h"
#include "worldmap/view/GlobeView.h"
#include "worldmap/view/WorldMapDraw.h"

namespace {

using globe::GlobeState;
using globe::V3;

constexpr float kPi = 3.1415927410125732f;

float MatrixDistance(const xm::Matrix& a, const xm::Matrix& b) {
  float d = 0.0f;
  for (int i = 0; i < 16; ++i) d = std::max(d, std::fabs(a.At(i) - b.At(i)));
  return d;
}

TEST(GlobeMapping, PlanePointsWrapOntoTheSphere) {
  float theta, phi;
  globe::PlaneAngles(24.0f, 24.0f, theta, phi);
  EXPECT_NEAR(theta, 216.0f * kPi / 1120.0f, 1e-6f);
  EXPECT_NEAR(phi, 4.0840706f - (664.0f * 2.0f * kPi / 1920.0f + 1.0471976f), 1e-5f);
  GlobeState g;
  g.mLayerHeight = 3.0f;
  globe::Frame f;
  const V3 p = g.PlaneToGlobe(24.0f, 24.0f, &f);
  EXPECT_NEAR(globe::Length(p), 203.0f, 1e-3f);
  // The frame: unit tangents along u and v, both across the normal.
  EXPECT_NEAR(globe::Length(f.tu), 1.0f, 1e-5f);
  EXPECT_NEAR(globe::Length(f.tv), 1.0f, 1e-5f);
  EXPECT_NEAR(globe::Dot(f.tu, f.n), 0.0f, 1e-5f);
  EXPECT_NEAR(globe::Dot(f.tv, f.n), 0.0f, 1e-5f);
  // One map unit along u is 2 pi / 1920 of longitude, phi falling.
  float theta2, phi2;
  globe::PlaneAngles(25.0f, 24.0f, theta2, phi2);
  EXPECT_NEAR(phi - phi2, 2.0f * kPi / 1920.0f, 1e-5f);
}

TEST(GlobeMapping, EveryCellCentrePicksBackToItsCell) {
  for (int y = 0; y < kGridHeight; ++y) {
    for (int x = 0; x < kGridWidth; ++x) {
      const MapPoint c = RWorldMap::GridToPlane(x, y);
      float u = 0, v = 0;
      ASSERT_TRUE(globe::GlobeToPlane(globe::PlaneNormal(c.u, c.v) * 201.25f, u, v));
      const GridPos back = RWorldMap::PlaneToGrid(u, v);
      ASSERT_EQ(back.x, x) << "cell " << x << ", " << y;
      ASSERT_EQ(back.y, y) << "cell " << x << ", " << y;
    }
  }
}

TEST(GlobeMapping, NonFiniteOrZeroDirectionsPickNothing) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  for (const V3& d : {V3{nan, 0, 1}, V3{0, inf, 0}, V3{0, 0, 0}}) {
    float u = -7, v = -9;
    EXPECT_FALSE(globe::GlobeToPlane(d, u, v));
    EXPECT_EQ(u, -7);
    EXPECT_EQ(v, -9);
  }
}

TEST(GlobeSpin, DecaysToHalfEveryFifthOfASecond) {
  GlobeState g;
  g.AddSpin(1.0f, 0.0f);
  for (int i = 0; i < 4; ++i) g.Update(0.05f, false);
  EXPECT_NEAR(g.mSpin[0], 0.5f, 1e-4f);
  EXPECT_EQ(g.mSpin[2], 0.0f);
}

TEST(GlobeSpin, TheViewMaskHoldsTheGlobeAtIdentity) {
  GlobeState g;
  g.AddSpin(3.0f, -2.0f);
  g.Update(0.1f, true);
  g.AddSpin(1.0f, 1.0f);
  g.Update(0.1f, true);
  EXPECT_LT(MatrixDistance(g.mOrientation, xm::Identity()), 1e-5f);
}

TEST(GlobeSpin, ALongFrameLandsOnTheUprightOrientationWithoutOvershoot) {
  // Tilted and rolled: the upright pull has work to do.
  auto start = [] {
    GlobeState g;
    g.mOrientation = xm::RotationZ(0.7f) * xm::RotationX(0.4f) * xm::RotationY(0.5f);
    return g;
  };
  GlobeState fifth = start(), whole = start();
  fifth.Update(0.2f, false);
  whole.Update(1.0f, false);
  // Weight 1 either way: both land on the same upright orientation.
  EXPECT_LT(MatrixDistance(fifth.mOrientation, whole.mOrientation), 1e-4f);
  // And it is upright: the camera's side axis has no part along the pole.
  whole.SetAxesFrom(whole.mOrientation);
  EXPECT_NEAR(whole.mRight.z, 0.0f, 1e-4f);
}

TEST(GlobeHorizon, FacingPointsStayAndFarPointsGoToTheOuterRing) {
  GlobeState g;
  g.mOrientation = xm::Identity();
  g.SetAxesFrom(g.mOrientation);
  // The plane point whose normal is +x, +y... pick it from the mapping: the
  // eye is put straight over it, then straight behind it.
  const V3 n = globe::PlaneNormal(700.0f, 300.0f);
  g.mEye = n * 800.0f;
  globe::HorizonPlacement h;
  const V3 p = g.PlaneToGlobe(700.0f, 300.0f, nullptr, &h);
  EXPECT_EQ(h.fade, 0.0f);
  EXPECT_NEAR(globe::Length(h.point - p), 0.0f, 1e-4f);
  g.mEye = n * -800.0f;
  g.PlaneToGlobe(700.0f, 300.0f, nullptr, &h);
  EXPECT_EQ(h.fade, 1.0f);
  EXPECT_NEAR(globe::Length(h.point), 250.0f, 0.01f);
}

TEST(GlobeFlatMap, ScreenPointsGoToThePlaneThroughPanAndZoom) {
  globe::FlatMapTransform t;
  t.cx = 640, t.cy = 360, t.ux = 700, t.vy = 400;
  float u, v;
  globe::ScreenToPlane(t, 640.0f + 9.7f + 117.0f, 360.0f + 65.5f - 23.4f, u, v);
  EXPECT_NEAR(u, 800.0f, 1e-3f);
  EXPECT_NEAR(v, 380.0f, 1e-3f);
}

TEST(MapCamera, ZoomLevelsSettleOnTheirDistanceAndFieldOfView) {
  struct Case {
    int level;
    float distance, fovOverPi;
  } cases[] = {{4, -560.0f, 0.18f}, {0, -900.0f, 0.35f}, {2, -740.0f, 0.27f}};
  for (const Case& c : cases) {
    float z = 0.0f;
    for (int i = 0; i < 2000; ++i) z = worldmapdraw::SmoothZoom(z, worldmapdraw::ZoomValue(c.level), 0.016f);
    EXPECT_NEAR(worldmapdraw::CameraDistance(z), c.distance, 0.05f) << c.level;
    EXPECT_NEAR(worldmapdraw::FieldOfView(z) / kPi, c.fovOverPi, 1e-4f) << c.level;
  }
}

TEST(MapCamera, TheProjectionMirrorsTheImage) {
  const xm::Matrix p = worldmapdraw::MapProjection(0.3f, 16.0f / 9.0f, 0.0f, 0.0f);
  const xm::Matrix plain = xm::PerspectiveFovLH(worldmapdraw::FieldOfView(0.3f), 16.0f / 9.0f, 50.0f,
                                                600.0f - worldmapdraw::CameraDistance(0.3f));
  EXPECT_FLOAT_EQ(p.m[0][0], -plain.m[0][0]);
  EXPECT_FLOAT_EQ(p.m[1][1], plain.m[1][1]);
}

TEST(FogOverlay, CornersTakeTheMeanOfTheCellsThatShareThem) {
  uint8_t centre, corners[6];
  const float allIn[6] = {1, 1, 1, 1, 1, 1};
  globe::FogAlphas(1.0f, allIn, centre, corners);
  EXPECT_EQ(centre, 0);
  for (uint8_t c : corners) EXPECT_EQ(c, 0);
  // Density 0 beside one neighbour (direction 2) of density 1: corners 2
  // and 3 share it.
  const float one[6] = {0, 0, 1, 0, 0, 0};
  globe::FogAlphas(0.0f, one, centre, corners);
  EXPECT_EQ(centre, 255);
  const uint8_t expected[6] = {255, 255, uint8_t(255.0f * 2.0f / 3.0f), uint8_t(255.0f * 2.0f / 3.0f), 255, 255};
  for (int k = 0; k < 6; ++k) EXPECT_EQ(corners[k], expected[k]) << k;
}

TEST(CloudLayers, LayersTakeTurnsAThirdOfACycleApart) {
  const globe::CloudSchedule s = globe::CloudScheduleAt(2.0);
  EXPECT_EQ(s.newest, 1);
  EXPECT_NEAR(s.age[1], 0.0f, 1e-5f);
  EXPECT_NEAR(s.age[0], 1.0f, 1e-5f);
  EXPECT_NEAR(s.age[2], 2.0f, 1e-5f);
  EXPECT_NEAR(s.fade[1], 0.0f, 1e-5f);
  const int order[3] = {2, 0, 1};
  for (int i = 0; i < 3; ++i) EXPECT_EQ(s.order[i], order[i]);
  // Age 1.5 is the layer's fullest.
  const globe::CloudSchedule full = globe::CloudScheduleAt(3.0);
  EXPECT_NEAR(full.age[1], 0.5f, 1e-5f);
  EXPECT_NEAR(globe::CloudScheduleAt(5.0).fade[1], 1.0f, 1e-5f);
}

TEST(Markers, PulseRingsAndPopIn) {
  const globe::PulseRing start = globe::PulseRingAt(0.0, 0, 2.0f);
  EXPECT_NEAR(start.size, 6.0f * 2.0f, 1e-4f);
  EXPECT_EQ(start.alpha, 0);
  // g = 1/3 is the peak: h = 32/27, clamped to 255, halved.
  const globe::PulseRing peak = globe::PulseRingAt(2.0 / 3.0, 0, 1.0f);
  EXPECT_EQ(peak.alpha, 127);
  EXPECT_NEAR(globe::PopScale(1.0f), 1.0f, 1e-4f);
}

TEST(Labels, ALabelWithoutNeighboursSettlesToNoLift) {
  GlobeState g;
  globe::MarkerLabel label;
  label.anchor = label.base = V3{0, 0, 210};
  label.lift = 50.0f;
  for (int i = 0; i < 600; ++i) {
    label.push = 0.0f;
    globe::LabelMotion(g, label, 0.05f);
  }
  EXPECT_NEAR(label.lift, 0.0f, 1e-3f);
  // A neighbour 20 units away along the side pushes.
  globe::MarkerLabel other;
  other.anchor = V3{20, 0, 210};
  g.mUp = V3{0, 1, 0};
  globe::LabelPush(g, label, other);
  EXPECT_NEAR(other.push, (44.0f / 64.0f) * (44.0f / 64.0f), 1e-4f);
}

TEST(MapMesh, StormPaletteAndOffsets) {
  EXPECT_EQ(worldmapdraw::MeshBaseColour(0, 0.0f), LerpARGB(0xFFEE5E, 0xB08900, 255));
  struct Case {
    int level;
    float dx, dy;
  } cases[] = {{0, 0.2f, 0.2f}, {1, 0, 1}, {2, -1, 1}, {3, -2, 0}, {4, -2, -2}, {9, -2, -2}};
  for (const Case& c : cases) {
    float dx, dy;
    worldmapdraw::StormOffset(c.level, dx, dy);
    EXPECT_EQ(dx, c.dx) << c.level;
    EXPECT_EQ(dy, c.dy) << c.level;
  }
  // Finished colours are opaque and grey-leaning: red and blue closer.
  const uint32_t c = worldmapdraw::MeshColour(0, 300.0f, 100.0f, kGridWidth, kGridHeight);
  EXPECT_EQ(c >> 24, 0xFFu);
}

}  // namespace
