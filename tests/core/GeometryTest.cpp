/*
 * Compares the vector, ray and segment helpers with values worked out by hand. A Ray also serves
 * as a plane, its origin being a point of the plane and its direction the normal. The sphere and
 * triangle tests return whether there is a hit and write the details through a pointer, which may
 * be null. Ray directions in these cases have length 1, so distances along them are true lengths.
 */
#include "core/math/Geometry.h"

#include <gtest/gtest.h>

#include <limits>

TEST(Geometry, DotAndCross) {
  EXPECT_EQ(Vec3Dot(Vec3(1, 2, 3), Vec3(4, -5, 6)), 12.0f);
  Vec3 out;
  // The result is written to the first argument and a reference to that same vector is returned.
  EXPECT_EQ(&Vec3Cross(out, Vec3(1, 0, 0), Vec3(0, 1, 0)), &out);
  EXPECT_EQ(out.x, 0);
  EXPECT_EQ(out.y, 0);
  EXPECT_EQ(out.z, 1);
  // By components: 3*7 - 4*6 = -3, 4*5 - 2*7 = 6 and 2*6 - 3*5 = -3.
  Vec3Cross(out, Vec3(2, 3, 4), Vec3(5, 6, 7));
  EXPECT_EQ(out.x, -3);
  EXPECT_EQ(out.y, 6);
  EXPECT_EQ(out.z, -3);
}

TEST(Geometry, PointDistanceUsesTheWholeLine) {
  const Ray r{Vec3(0, 0, 0), Vec3(1, 0, 0)};
  // The nearest point of the line is (5, 0, 0), which leaves the offset (0, 3, 4) of length 5.
  EXPECT_FLOAT_EQ(r.PointDistance(Vec3(5, 3, 4)), 5.0f);
  EXPECT_FLOAT_EQ(r.PointDistance(Vec3(-7, 0, 2)), 2.0f);  // behind the origin
  EXPECT_FLOAT_EQ(r.PointDistance(Vec3(9, 0, 0)), 0.0f);
}

TEST(Geometry, PlaneHit) {
  const Ray ground{Vec3(0, 0, 2), Vec3(0, 0, 1)};  // the plane z = 2
  Vec3 p = ground.PlaneHit(Ray{Vec3(1, 1, 10), Vec3(0, 0, -1)});
  EXPECT_FLOAT_EQ(p.x, 1);
  EXPECT_FLOAT_EQ(p.y, 1);
  EXPECT_FLOAT_EQ(p.z, 2);
  // The line, not only the ray: a ray pointing away still meets it behind.
  p = ground.PlaneHit(Ray{Vec3(3, 0, 5), Vec3(0, 0.6f, 0.8f)});
  // Going from z = 5 to z = 2 at 0.8 per unit takes -3.75 units, so y is 0.6 * -3.75 = -2.25.
  EXPECT_FLOAT_EQ(p.y, -2.25f);
  EXPECT_FLOAT_EQ(p.z, 2);
  // A line that never crosses the plane gives the zero vector.
  p = ground.PlaneHit(Ray{Vec3(3, 4, 5), Vec3(1, 0, 0)});  // parallel
  EXPECT_EQ(p.x, 0);
  EXPECT_EQ(p.y, 0);
  EXPECT_EQ(p.z, 0);
}

TEST(Geometry, RayAgainstSphere) {
  struct Case {
    const char* what;
    Vec3 origin, direction;
    bool hit;
    float distance;
  } cases[] = {
      {"straight on", Vec3(-10, 0, 0), Vec3(1, 0, 0), true, 8},
      {"inside, towards the centre", Vec3(-1, 0, 0), Vec3(1, 0, 0), true, -1},
      {"inside, away from the centre", Vec3(-1, 0, 0), Vec3(-1, 0, 0), false, 0},
      {"centre behind", Vec3(10, 0, 0), Vec3(1, 0, 0), false, 0},
      {"passes beside", Vec3(-10, 3, 0), Vec3(1, 0, 0), false, 0},
  };
  // The distance is that of the nearer crossing, so it is negative when the origin lies inside:
  // from x = -1 the entry at x = -2 is 1 behind. A sphere whose centre is behind the origin is a
  // miss, even from inside it.
  const Sphere s{Vec3(0, 0, 0), 2};
  for (const Case& c : cases) {
    float d = 1234;
    EXPECT_EQ(Ray({c.origin, c.direction}).HitSphere(s, &d), c.hit) << c.what;
    // A miss says nothing about the distance, so it is compared after a hit alone.
    if (c.hit) {
      EXPECT_FLOAT_EQ(d, c.distance) << c.what;
    }
    EXPECT_EQ(Ray({c.origin, c.direction}).HitSphere(s, nullptr), c.hit) << c.what;
  }
  // Grazing: the discriminant is exactly 0 and the hit is at the closest approach.
  float d = 0;
  // The closest approach is (3, 0, 0), 4 away from the centre, so radius 4 just touches and 3.999
  // misses.
  EXPECT_TRUE(Ray({Vec3(0, 0, 0), Vec3(1, 0, 0)}).HitSphere(Sphere{Vec3(3, 4, 0), 4}, &d));
  EXPECT_EQ(d, 3);
  EXPECT_FALSE(Ray({Vec3(0, 0, 0), Vec3(1, 0, 0)}).HitSphere(Sphere{Vec3(3, 4, 0), 3.999f}, &d));
}

TEST(Geometry, RayAgainstTriangle) {
  const Vec3 a(0, 0, 0), b(3, 0, 0), c(0, 3, 0);
  struct Case {
    const char* what;
    Vec3 origin, direction;
    float tolerance;
    bool hit;
  } cases[] = {
      {"through the centroid", Vec3(1, 1, 5), Vec3(0, 0, -1), 0, true},
      {"from below", Vec3(1, 1, -5), Vec3(0, 0, 1), 0, true},
      {"pointing away", Vec3(1, 1, 5), Vec3(0, 0, 1), 0, false},
      {"parallel", Vec3(1, 1, 5), Vec3(1, 0, 0), 0, false},
      {"just outside the hypotenuse", Vec3(1.52f, 1.52f, 5), Vec3(0, 0, -1), 0, false},
      {"just outside, within the tolerance", Vec3(1.52f, 1.52f, 5), Vec3(0, 0, -1), 0.02f, true},
      {"outside the tolerance", Vec3(-0.2f, 1, 5), Vec3(0, 0, -1), 0.05f, false},
      {"left of edge a c, within the tolerance", Vec3(-0.1f, 1, 5), Vec3(0, 0, -1), 0.05f, true},
  };
  // The tolerance applies to the barycentric shares, not to lengths. At (1.52, 1.52) the shares
  // add up to 3.04 / 3 = 1.0133, which 0.02 allows. At x = -0.1 the share is -0.033, within 0.05,
  // while x = -0.2 gives -0.067 and fails.
  for (const Case& k : cases) {
    Vec3 p(9, 9, 9);
    EXPECT_EQ(Ray({k.origin, k.direction}).HitTriangle(a, b, c, &p, k.tolerance), k.hit) << k.what;
  }
  // The hit point is the barycentric one on the triangle.
  Vec3 p;
  ASSERT_TRUE(Ray({Vec3(1, 1, 5), Vec3(0, 0, -1)}).HitTriangle(a, b, c, &p, 0));
  EXPECT_FLOAT_EQ(p.x, 1);
  EXPECT_FLOAT_EQ(p.y, 1);
  EXPECT_FLOAT_EQ(p.z, 0);
  EXPECT_TRUE(Ray({Vec3(1, 1, 5), Vec3(0, 0, -1)}).HitTriangle(a, b, c, nullptr, 0));
}

TEST(Geometry, InvalidValues) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_TRUE(IsNaN(nan));
  EXPECT_FALSE(IsNaN(inf));
  // This is the largest finite float, so the limit itself still counts as finite.
  EXPECT_TRUE(IsFiniteFloat(3.4028235e38f));
  EXPECT_FALSE(IsFiniteFloat(-inf));
  EXPECT_FALSE(IsFiniteFloat(nan));
  // One bad component is enough, whichever it is.
  EXPECT_TRUE(IsInvalidVec3(0, nan, 0));
  EXPECT_TRUE(IsInvalidVec3(inf, 0, 0));
  EXPECT_TRUE(IsInvalidVec3(0, 0, -inf));
  EXPECT_FALSE(IsInvalidVec3(3.4e38f, -3.4e38f, 0));
  Vec2 v;
  Vec2FromInts(v, Vec2i{-3, 7});
  EXPECT_EQ(v.x, -3.0f);
  EXPECT_EQ(v.y, 7.0f);
}

TEST(Geometry, SegmentDistanceTakesTheNearerEndOutsideTheSegment) {
  struct Case {
    Vec2 a, b, p;
    float distance;
    Vec2 foot;
  };
  const Case cases[] = {
      {{0, 0}, {10, 0}, {4, 3}, 3, {4, 0}},      // over the middle
      {{0, 0}, {10, 0}, {-3, 4}, 5, {0, 0}},     // before a
      {{0, 0}, {10, 0}, {13, -4}, 5, {10, 0}},   // past b
      {{2, 2}, {2, 2}, {5, 6}, 5, {2, 2}},       // no length: the distance to a
      {{0, 0}, {6, 8}, {8, -6}, 10, {0, 0}},     // square to a
  };
  // The foot is the projection held between the two ends. For (-3, 4) it would fall at -0.3 of the
  // length, so it becomes a, and the distance is that of the offset (-3, 4), which is 5.
  for (const Case& c : cases) {
    // No case expects -1, so a foot that was left unwritten would show up.
    Vec2 foot{-1, -1};
    EXPECT_FLOAT_EQ(SegmentDistanceAndFoot(c.a, c.b, c.p, foot), c.distance);
    EXPECT_FLOAT_EQ(foot.x, c.foot.x);
    EXPECT_FLOAT_EQ(foot.y, c.foot.y);
    EXPECT_FLOAT_EQ(SegmentDistance(c.a, c.b, c.p), c.distance);
  }
}
