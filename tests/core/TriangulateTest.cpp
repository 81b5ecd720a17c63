/*
 * Runs Triangulate on outlines and checks its result, its index list and the trace it prints, then
 * tests the geometric predicates on their own. Cut makes the call and gathers all three outputs in
 * a Result. ExpectCovers judges the triangles by area, using SignedArea, so most shapes need no
 * fixed index list. Outlines must run counter-clockwise to succeed.
 */
#include "core/math/Triangulate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

struct Result {
  bool ok;
  std::vector<int32_t> indices;
  std::string trace;
};

Result Cut(const std::vector<Vec2>& points) {
  Result r;
  r.indices = {99, 99, 99};  // emptied by the call
  // The capture must surround the call, since the trace goes to standard output.
  testing::internal::CaptureStdout();
  r.ok = Triangulate(points, r.indices);
  r.trace = testing::internal::GetCapturedStdout();
  return r;
}

// Shoelace sum, positive for counter-clockwise points. The unit square gives 0 + 1 + 1 + 0 = 2,
// halved to 1. Widening to double before multiplying keeps float rounding out of the products.
double SignedArea(const std::vector<Vec2>& p) {
  double a = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    const Vec2& u = p[i];
    const Vec2& v = p[(i + 1) % p.size()];
    a += static_cast<double>(u.x) * v.y - static_cast<double>(v.x) * u.y;
  }
  return a / 2;
}

// Every triangle counter-clockwise, and together they cover the outline's area.
void ExpectCovers(const std::vector<Vec2>& points, const std::vector<int32_t>& tri) {
  // Must hold before the loop, which reads three indices at a time.
  ASSERT_EQ(tri.size() % 3, 0u);
  double sum = 0;
  for (size_t i = 0; i < tri.size(); i += 3) {
    const double a = SignedArea({points[tri[i]], points[tri[i + 1]], points[tri[i + 2]]});
    EXPECT_GT(a, 0) << "triangle " << i / 3;
    sum += a;
  }
  // An overlap would raise the sum and a gap would lower it.
  EXPECT_NEAR(sum, SignedArea(points), 1e-3);
}

}  // namespace

TEST(Triangulate, CounterClockwiseSquare) {
  const std::vector<Vec2> square = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  const Result r = Cut(square);
  EXPECT_TRUE(r.ok);
  // Point 0 is cut off first between its neighbours 3 and 1, and the remaining 1, 2, 3 form the
  // last triangle. The trace shows that diagonal with coordinates times 100, so (0,1) prints as 0
  // and 100.
  EXPECT_EQ(r.indices, (std::vector<int32_t>{3, 0, 1, 1, 2, 3}));
  ExpectCovers(square, r.indices);
  EXPECT_EQ(r.trace,
            "newpath\n"
            "closepath stroke\n\n"
            "\nnewpath\n"
            "%Diagonal: (3,1)\n"
            "0\t100\tmoveto\n"
            "100\t0\tlineto\n"
            "closepath stroke\n\n");
}

TEST(Triangulate, ClockwiseSquareHasNoEar) {
  const Result r = Cut({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
  EXPECT_FALSE(r.ok);
  // The placeholder indices from Cut must be gone after a failure too.
  EXPECT_TRUE(r.indices.empty());
  EXPECT_EQ(r.trace,
            "newpath\n"
            "closepath stroke\n\n"
            "\nnewpath\n"
            "%Error in Triangulate:  No ear found.\n"
            "%Polygon circular list:\n"
            "% vnum=    0:\tear=0\n"
            "% vnum=    1:\tear=0\n"
            "% vnum=    2:\tear=0\n"
            "% vnum=    3:\tear=0\n"
            "showpage\n%%EOF\n");
}

TEST(Triangulate, TriangleIsItsOwnResult) {
  const Result r = Cut({{0, 0}, {2, 0}, {1, 1}});
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.indices, (std::vector<int32_t>{0, 1, 2}));
}

TEST(Triangulate, ConvexPolygonsGiveNMinusTwoTriangles) {
  for (int n : {5, 12, 64, 256}) {
    std::vector<Vec2> ring;
    for (int i = 0; i < n; ++i) {
      const double a = 2 * 3.14159265358979 * i / n;
      ring.push_back({static_cast<float>(100 * std::cos(a)), static_cast<float>(100 * std::sin(a))});
    }
    const Result r = Cut(ring);
    EXPECT_TRUE(r.ok) << n;
    // Each cut removes one point until three remain: 5 points give 3 triangles and 9 indices, 256
    // give 254 and 762.
    EXPECT_EQ(r.indices.size(), 3u * (n - 2)) << n;
    ExpectCovers(ring, r.indices);
  }
}

TEST(Triangulate, ConcaveOutlines) {
  // All three run counter-clockwise and have inward corners. The comb also has many points in line
  // along y=1 and y=2, where a flat triangle would fail the area check.
  const std::vector<std::vector<Vec2>> outlines = {
      // An L-shaped room.
      {{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 3}, {0, 3}},
      // A comb with three teeth.
      {{0, 0}, {5, 0}, {5, 2}, {4, 2}, {4, 1}, {3, 1}, {3, 2}, {2, 2}, {2, 1}, {1, 1}, {1, 2}, {0, 2}},
      // A star.
      {{0, -3}, {1, -1}, {3, 0}, {1, 1}, {0, 3}, {-1, 1}, {-3, 0}, {-1, -1}},
  };
  for (const auto& outline : outlines) {
    const Result r = Cut(outline);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.indices.size(), 3 * (outline.size() - 2));
    ExpectCovers(outline, r.indices);
  }
}

TEST(Triangulate, RefusesTooFewAndTooManyPoints) {
  Result r = Cut({{0, 0}, {1, 0}});
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(r.indices.empty());
  EXPECT_EQ(r.trace, "%Error in ReadVertices: nvertices=2<3\n");

  EXPECT_FALSE(Cut({}).ok);

  std::vector<Vec2> ring;
  // A regular ring one point over the limit, the same shape that passes above with fewer points.
  for (int i = 0; i < kTriangulateMaxPoints + 1; ++i) {
    const double a = 2 * 3.14159265358979 * i / (kTriangulateMaxPoints + 1);
    ring.push_back({static_cast<float>(100 * std::cos(a)), static_cast<float>(100 * std::sin(a))});
  }
  r = Cut(ring);
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(r.indices.empty());
}

// The sign tells the side of the line from o to x: 1 left, -1 right, 0 on it. TriLeft refuses
// points on the line and TriLeftOn accepts them.
TEST(TriPredicates, AreaSignHasADeadBand) {
  const TriPoint o{0, 0}, x{10, 0};
  EXPECT_EQ(TriAreaSign(o, x, {5, 1}), 1);
  EXPECT_EQ(TriAreaSign(o, x, {5, -1}), -1);
  EXPECT_EQ(TriAreaSign(o, x, {20, 0}), 0);
  EXPECT_TRUE(TriLeft(o, x, {0, 1}));
  EXPECT_FALSE(TriLeft(o, x, {3, 0}));
  EXPECT_TRUE(TriLeftOn(o, x, {3, 0}));
  EXPECT_TRUE(TriCollinear(o, x, {-4, 0}));
}

TEST(TriPredicates, Segments) {
  const TriPoint a{0, 0}, b{10, 0};
  EXPECT_TRUE(TriBetween(a, b, {4, 0}));
  // End points count as between, and the segment's direction does not matter.
  EXPECT_TRUE(TriBetween(b, a, {10, 0}));
  EXPECT_FALSE(TriBetween(a, b, {11, 0}));
  EXPECT_FALSE(TriBetween(a, b, {4, 1}));
  EXPECT_TRUE(TriBetween({0, 0}, {0, 10}, {0, 3}));  // vertical: compared along y
  EXPECT_FALSE(TriBetween({0, 0}, {0, 10}, {0, -3}));

  // A proper cross passes through the inside of both segments; TriSegmentsMeet also accepts a
  // touch or a shared end.
  EXPECT_TRUE(TriProperCross(a, b, {5, -5}, {5, 5}));
  EXPECT_FALSE(TriProperCross(a, b, {5, 0}, {5, 5}));  // touching is not proper
  EXPECT_TRUE(TriSegmentsMeet(a, b, {5, 0}, {5, 5}));
  EXPECT_FALSE(TriSegmentsMeet(a, b, {5, 1}, {5, 5}));
  EXPECT_TRUE(TriSegmentsMeet(a, b, {10, 0}, {20, 0}));  // sharing an end point
}
