/*
 * Checks the vector arithmetic, normalising, the scalar helpers and the mapping between pixels and
 * screen units. Expected values are worked out by hand, mostly from inputs that floats hold
 * exactly, so many comparisons can be exact.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/math/ScreenCoords.h"
#include "core/math/Vec3.h"

TEST(Vec3, Arithmetic) {
  Vec3 a(1, 2, 3), b(4, -6, 0.5f), out;
  // Comparing addresses shows that the result is the caller's own out, not a copy.
  EXPECT_EQ(&a.Add(out, b), &out);
  EXPECT_EQ(out.x, 5);
  EXPECT_EQ(out.y, -4);
  EXPECT_EQ(out.z, 3.5f);
  a.Sub(out, b);
  EXPECT_EQ(out.x, -3);
  EXPECT_EQ(out.y, 8);
  EXPECT_EQ(out.z, 2.5f);
  EXPECT_EQ(&a.AddAssign(b), &a);
  EXPECT_EQ(a.x, 5);
  EXPECT_EQ(a.y, -4);
  EXPECT_EQ(a.z, 3.5f);
  Vec3Scale(out, 2.0f, Vec3(1, -2, 3));
  EXPECT_EQ(out.x, 2);
  EXPECT_EQ(out.y, -4);
  EXPECT_EQ(out.z, 6);
  EXPECT_FLOAT_EQ(Vec3(3, 4, 12).Length(), 13.0f);
  EXPECT_FLOAT_EQ(Vec3(1, 1, 1).Distance(Vec3(4, 5, 1)), 5.0f);
}

TEST(Vec3, Normalise) {
  Vec3 zero(0, 0, 0);
  // A zero vector has no direction; it must stay zero rather than become NaN from a division by
  // zero length.
  zero.Normalise();
  EXPECT_EQ(zero.x, 0);
  EXPECT_EQ(zero.y, 0);
  EXPECT_EQ(zero.z, 0);

  Vec3 v(0, 3, -4);
  v.Normalise();
  EXPECT_FLOAT_EQ(v.y, 0.6f);
  EXPECT_FLOAT_EQ(v.z, -0.8f);

  // Tiny but not zero: still scaled to unit length.
  Vec3 tiny(3e-15f, 0, -4e-15f);
  // The squared length, 2.5e-29, still fits a float, so a coarse near-zero cutoff would fail here.
  tiny.Normalise();
  EXPECT_FLOAT_EQ(tiny.x, 0.6f);
  EXPECT_FLOAT_EQ(tiny.z, -0.8f);
}

TEST(Vec3, ScalarHelpers) {
  float a = 1.5f, b = -2.0f;
  SwapFloats(a, b);
  EXPECT_EQ(a, -2.0f);
  EXPECT_EQ(b, 1.5f);
  EXPECT_EQ(SinF(1.0f), static_cast<float>(std::sin(1.0)));
  Vec2 p{3, -6};
  EXPECT_EQ(&Vec2DivAssign(p, 3), &p);
  EXPECT_FLOAT_EQ(p.x, 1);
  EXPECT_FLOAT_EQ(p.y, -2);
}

TEST(ScreenCoords, PixelsAndScreenUnits) {
  const UIScreenSizeRecord saved = UIScreenSize;
  // Both axes divide by half the height, 450, and y flips: pixel (1250, 675) gives (450/450,
  // -225/450).
  UIScreenSize = {1600, 900};
  struct Case {
    Vec2 pixel, screen;
  } cases[] = {
      {{800, 450}, {0, 0}},
      {{0, 0}, {-1600.0f / 900.0f, 1}},
      {{1600, 900}, {1600.0f / 900.0f, -1}},
      {{800, 0}, {0, 1}},
      {{1250, 675}, {1.0f, -0.5f}},
  };
  for (const Case& c : cases) {
    Vec2 s, p;
    PixelToScreen(s, c.pixel);
    EXPECT_FLOAT_EQ(s.x, c.screen.x) << c.pixel.x << "," << c.pixel.y;
    EXPECT_FLOAT_EQ(s.y, c.screen.y) << c.pixel.x << "," << c.pixel.y;
    ScreenToPixel(p, s);
    EXPECT_NEAR(p.x, c.pixel.x, 1e-3f);
    EXPECT_NEAR(p.y, c.pixel.y, 1e-3f);
  }
  // The size is global, so later tests need it put back.
  UIScreenSize = saved;
}
