#include <gtest/gtest.h>

#include "battle/RMotor.h"
#include "battle/WayPoints.h"
#include "terrain/CCubeMap.h"
#include "terrain/GridFixture.h"

using terraintest::DrawGrid;

namespace {

void ExpectVec(const Vec3& v, float x, float y, float z, float tol = 1e-5f) {
  EXPECT_NEAR(v.x, x, tol);
  EXPECT_NEAR(v.y, y, tol);
  EXPECT_NEAR(v.z, z, tol);
}

}  // namespace

TEST(GroundSteps, MoveTowardSlidesAlongWalls) {
  CCubeMap map;
  // A wall column at x = 6 and a wall row at y = 8 that meet at (6, 8).
  DrawGrid(map, {
                    "..........",
                    "..........",
                    "..........",
                    "..........",
                    "..........",
                    "......#...",
                    "......#...",
                    "......#...",
                    "##########",
                    "..........",
                });
  struct Case {
    const char* what;
    Vec3 from, target;
    float dt, speed;
    Vec3 after;
  };
  const Case cases[] = {
      {"open ground, 3-4-5", Vec3(2.5f, 2.5f, 1.25f), Vec3(5.5f, 6.5f, 0.0f), 0.05f, 4.0f, Vec3(2.62f, 2.66f, 1.25f)},
      {"a long frame moves only 0.1 s", Vec3(2.5f, 2.5f, 0.0f), Vec3(2.5f, 0.5f, 0.0f), 0.5f, 2.0f,
       Vec3(2.5f, 2.3f, 0.0f)},
      {"closer than 0.01 stays", Vec3(3.5f, 3.5f, 0.0f), Vec3(3.505f, 3.505f, 9.0f), 0.1f, 5.0f,
       Vec3(3.5f, 3.5f, 0.0f)},
      // x would put the body's edge into the wall column: the step goes
      // whole along y.
      {"sliding up the wall column", Vec3(5.6f, 5.5f, 0.0f), Vec3(8.6f, 7.5f, 0.0f), 0.1f, 2.0f,
       Vec3(5.6f, 5.7f, 0.0f)},
      // y would cross into the wall row: the step goes whole along x.
      {"sliding along the wall row", Vec3(2.5f, 7.6f, 0.0f), Vec3(4.5f, 9.6f, 0.0f), 0.1f, 2.0f,
       Vec3(2.7f, 7.6f, 0.0f)},
      {"wedged in the corner", Vec3(5.6f, 7.6f, 0.0f), Vec3(9.0f, 9.5f, 0.0f), 0.1f, 2.0f, Vec3(5.6f, 7.6f, 0.0f)},
  };
  for (const Case& c : cases) {
    Vec3 pos = c.from;
    RMotor::MoveToward(map, c.dt, c.speed, pos, c.target);
    SCOPED_TRACE(c.what);
    ExpectVec(pos, c.after.x, c.after.y, c.after.z);
  }
}

TEST(GroundSteps, StepTowardTurnsAroundABlockedCorner) {
  struct Case {
    const char* what;
    int blockedX, blockedY;
    Vec3 target;
    Vec3 after;
  };
  // From the middle of cell (5, 5), 0.1 s at speed 1.
  const Case cases[] = {
      // Along +x the probe ahead and to the right touches cell (6, 4): the
      // move turns 45 degrees to the left.
      {"ahead-right blocked", 6, 4, Vec3(9.5f, 5.5f, 0.0f), Vec3(5.5707107f, 5.5707107f, 0.0f)},
      // Ahead and to the left touches cell (6, 6): 45 degrees to the right.
      {"ahead-left blocked", 6, 6, Vec3(9.5f, 5.5f, 0.0f), Vec3(5.5707107f, 5.4292893f, 0.0f)},
      // Along -y the right is -x: cell (4, 4) turns it toward +x.
      {"down, ahead-right blocked", 4, 4, Vec3(5.5f, 1.5f, 0.0f), Vec3(5.5707107f, 5.4292893f, 0.0f)},
      // A diagonal move is not probed.
      {"diagonal", 6, 4, Vec3(9.5f, 7.5f, 0.0f), Vec3(5.5894427f, 5.5447214f, 0.0f)},
  };
  for (const Case& c : cases) {
    CCubeMap map;
    map.Resize({12, 12});
    map.CellAt(c.blockedX, c.blockedY).Type = kCellRockWall;
    Vec3 pos(5.5f, 5.5f, 0.0f);
    RMotor::StepToward(map, 0.1f, 1.0f, pos, c.target);
    SCOPED_TRACE(c.what);
    ExpectVec(pos, c.after.x, c.after.y, c.after.z);
  }
}

TEST(WayPoints, FromCellsGivesTheirCentres) {
  CCubeMap map;
  map.Resize({10, 6});
  WayPoints path;
  path.cursor = 3;
  const int32_t cells[] = {12, 13, 23, 59};
  path.FromCells(map, cells, 4);
  ASSERT_EQ(path.count, 4);
  EXPECT_EQ(path.cursor, 0);
  ExpectVec(path.points[0], 2.5f, 1.5f, 0.0f);
  ExpectVec(path.points[1], 3.5f, 1.5f, 0.0f);
  ExpectVec(path.points[2], 3.5f, 2.5f, 0.0f);
  ExpectVec(path.points[3], 9.5f, 5.5f, 0.0f);
  path.FromCells(map, cells, 0);
  EXPECT_EQ(path.count, 0);
  EXPECT_TRUE(path.Empty());
}

TEST(WayPoints, SmoothThinsStraightRunsAndKeepsCorners) {
  CCubeMap map;
  DrawGrid(map, {
                    "........",
                    "........",
                    "........",
                    "........",
                    "........",
                });
  struct Case {
    int n;
    int kept;
  };
  // Five in a row keep 0, 2, 4; four keep 0, 2, 3 (the last is never lost
  // nor doubled).
  for (const Case& c : {Case{5, 3}, Case{4, 3}, Case{2, 2}, Case{1, 1}}) {
    WayPoints path;
    int32_t cells[8];
    for (int i = 0; i < c.n; ++i) cells[i] = 8 * 2 + 1 + i;
    path.FromCells(map, cells, c.n);
    path.Smooth(map);
    ASSERT_EQ(path.count, c.kept) << c.n;
    ExpectVec(path.points[0], 1.5f, 2.5f, 0.0f);
    ExpectVec(path.points[c.kept - 1], 1.5f + float(c.n - 1), 2.5f, 0.0f);
  }

  // A route around a block: down column 0, then along row 4.
  DrawGrid(map, {
                    ".......",
                    ".###...",
                    ".###...",
                    ".###...",
                    ".......",
                });
  const int32_t route[] = {0, 7, 14, 21, 28, 29, 30, 31, 32};
  WayPoints path;
  path.FromCells(map, route, 9);
  path.Smooth(map);
  EXPECT_LT(path.count, 9);
  EXPECT_GE(path.count, 3);
  ExpectVec(path.points[0], 0.5f, 0.5f, 0.0f);
  ExpectVec(path.points[path.count - 1], 4.5f, 4.5f, 0.0f);
  for (int i = 0; i < path.count; ++i) {
    EXPECT_FALSE(map.CircleHitsCells(Vec2{path.points[i].x, path.points[i].y}, 0.3f)) << i;
    if (i > 0) {
      const Vec2 mid{0.5f * (path.points[i - 1].x + path.points[i].x), 0.5f * (path.points[i - 1].y + path.points[i].y)};
      EXPECT_FALSE(map.CircleHitsCells(mid, 0.3f)) << i;
    }
  }
}
