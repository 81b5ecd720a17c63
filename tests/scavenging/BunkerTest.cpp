/*
 * Builds bunkers at chosen levels and checks the node list that a build leaves in the shared RScav
 * instance. The layout depends on the level and on the game's random numbers, so a test that
 * compares two layouts sets the same seed right before both builds. The helpers read the instance
 * after a build and give it as text, as a hash or as counts of node kinds. A later build replaces
 * the nodes, so a text or count has to be taken before it.
 */
#include <cmath>
#include <cstdint>
#include <string>

#include "imaging/Image.h"
#include "scavenging/ScavFixture.h"

namespace scavtest {
namespace {

class BunkerTest : public ScavTest {
 protected:
  // Every node's kind, rect, state, obstacle kind, neighbours and loot, as text.
  std::string Describe() const {
    std::string out = RScav::Get().mRankFunctionName + "\n";
    for (const auto& n : RScav::Get().mNodes) {
      out += std::to_string(n->kind) + " " + std::to_string(n->rect.left) + "," + std::to_string(n->rect.top) + "," +
             std::to_string(n->rect.right) + "," + std::to_string(n->rect.bottom) + " s" + std::to_string(n->state) +
             " o" + std::to_string(n->obstacleKind) + " c" + std::to_string(n->content) + " n" +
             std::to_string(n->neighbours.size()) + " x" + std::to_string(n->centre.x) + " l";
      for (const auto& piece : n->loot) piece->Describe(out);
      out += "\n";
    }
    return out;
  }
  int32_t Rooms() const {
    int32_t n = 0;
    for (const auto& node : RScav::Get().mNodes) n += node->kind == SN_ROOM;
    return n;
  }
  int32_t Count(int32_t kind) const {
    int32_t n = 0;
    for (const auto& node : RScav::Get().mNodes) n += node->kind == kind;
    return n;
  }
};

TEST_F(BunkerTest, TheSameLevelAlwaysGivesTheSameBunker) {
  for (int32_t level : {0, 13, 60, 200}) {
    SeedGameRand(5);
    Scav().BuildBunkerAt(level);
    const std::string first = Describe();
    // This reseeding stands between the two builds, so the second can match the first only through
    // seed 5 and the level.
    os::CSRand(999);  // whatever ran in between
    SeedGameRand(5);
    Scav().BuildBunkerAt(level);
    EXPECT_EQ(Describe(), first) << "level " << level;
  }
  // Same seed, neighbouring levels: the layouts must differ, so the level itself has to feed the
  // build and not just the seed.
  SeedGameRand(5);
  Scav().BuildBunkerAt(14);
  const std::string other = Describe();
  SeedGameRand(5);
  Scav().BuildBunkerAt(15);
  EXPECT_NE(Describe(), other);
}

// FNV-1a over the layout's rects, kinds, states, obstacles, contents,
// neighbour counts and loot (not the outlines' noise).
uint64_t LayoutHash() {
  // The start value, the multiplier and the order of the fields are part of the pinned hashes;
  // changing one of them changes the hashes even if the layout stays the same.
  uint64_t h = 1469598103934665603ull;
  auto mix = [&h](int64_t v) {
    // Takes eight bytes, lowest first, by shifting, so the hash does not depend on the machine's
    // byte order. A -1 goes in as eight bytes of 0xFF.
    for (int i = 0; i < 8; ++i) {
      h ^= static_cast<uint64_t>(v >> (8 * i)) & 0xFFu;
      h *= 1099511628211ull;
    }
  };
  for (const auto& n : RScav::Get().mNodes) {
    for (int64_t v : {int64_t{n->kind}, int64_t{n->rect.left}, int64_t{n->rect.top}, int64_t{n->rect.right},
                      int64_t{n->rect.bottom}, int64_t{n->state}, int64_t{n->obstacleKind}, int64_t{n->content},
                      static_cast<int64_t>(n->neighbours.size())})
      mix(v);
    // The value is cut to sixteenths before it is mixed: 2.5 becomes 40, and 40 x 31 plus the icon
    // goes in. Float noise that stays within one sixteenth leaves the hash alone.
    for (const auto& piece : n->loot) mix(static_cast<int64_t>(piece->Value() * 16.0f) * 31 + piece->Icon());
  }
  return h;
}

// Pinned layouts: a dropped or added draw anywhere in the build changes them.
TEST_F(BunkerTest, LayoutsArePinnedPerLevel) {
  struct Row {
    int32_t level;
    uint64_t hash;
  };
  for (const Row& r : {Row{0, 0x97bdc03a79437dcaull}, Row{12, 0x394bd0587a2b93f1ull}, Row{60, 0x5882195b910facf8ull},
                       Row{200, 0x11b6913cb793c3bbull}}) {
    SeedGameRand(11);
    Scav().BuildBunkerAt(r.level);
    EXPECT_EQ(LayoutHash(), r.hash) << "level " << r.level << std::hex << " 0x" << LayoutHash();
  }
}

TEST_F(BunkerTest, RoomCountsGrowWithTheLevel) {
  struct Row {
    int32_t level, keptMax;
  };
  // k = trunc(clamp(level / 200, 0, 1) x 32 + 4), at most half the candidates.
  for (const Row& r : {Row{0, 4}, Row{25, 8}, Row{100, 20}, Row{200, 36}, Row{350, 36}}) {
    // Level 25 gives 25 / 200 x 32 + 4 = 8 rooms at most, and 350 is clamped to the 36 of level
    // 200. The shaft is a room node too, which is why the limit below is keptMax + 1.
    Scav().BuildBunkerAt(r.level);
    EXPECT_EQ(Scav().mRoomCount, Rooms()) << r.level;
    EXPECT_LE(Rooms(), r.keptMax + 1) << r.level;
    EXPECT_GE(Rooms(), 2) << r.level;
  }
  Scav().BuildBunkerAt(0);
  EXPECT_EQ(Rooms(), 5) << "a first bunker keeps four rooms and the shaft";
  const int32_t low = Rooms();
  Scav().BuildBunkerAt(200);
  EXPECT_GT(Rooms(), low + 15);
}

TEST_F(BunkerTest, AFreshBunkerShowsOnlyTheShaft) {
  Scav().BuildBunkerAt(60);
  const auto& nodes = Scav().mNodes;
  ASSERT_FALSE(nodes.empty());
  const ScavNode& entry = *nodes[0];
  EXPECT_EQ(entry.kind, SN_ROOM);
  EXPECT_EQ(entry.rect.left, 31);
  EXPECT_EQ(entry.rect.top, 0);
  EXPECT_EQ(entry.rect.right, 34);
  EXPECT_EQ(entry.rect.bottom, 3);
  EXPECT_EQ(entry.state, SN_KNOWN);
  EXPECT_EQ(entry.parent, &Scav().mSentinel);
  for (size_t i = 1; i < nodes.size(); ++i) EXPECT_EQ(nodes[i]->state, SN_HIDDEN);
  EXPECT_FLOAT_EQ(Scav().mTimeLeft, 210.0f);
  // The shaft spans 31 to 34, so its middle is 32.5; at 64 units a cell that is 2080. The sentinel
  // sits over it, one cell above the grid.
  EXPECT_FLOAT_EQ(Scav().mSentinel.centre.x, 32.5f * 64.0f);
  EXPECT_FLOAT_EQ(Scav().mSentinel.centre.y, -64.0f);
  // -1 is the start of the arrival; Update raises the timer to 0, where it waits for the exit.
  EXPECT_EQ(Scav().mExitTimer, -1.0f);
  EXPECT_TRUE(Scav().mRefit);
}

TEST_F(BunkerTest, CorridorsKeepOffTheBorderAndObstaclesOnlyFromLevel12) {
  for (int32_t level : {0, 11, 40, 120, 200}) {
    Scav().BuildBunkerAt(level);
    for (const auto& n : Scav().mNodes) {
      if (n->kind == SN_ROOM) continue;
      EXPECT_GT(n->rect.left, 0);
      EXPECT_GT(n->rect.top, 0);
      EXPECT_LT(n->rect.left, RScav::kWidth - 1);
      EXPECT_LT(n->rect.top, RScav::kHeight - 1);
      if (n->kind == SN_OBSTACLE) {
        bool onlyCorridors = true;
        for (const ScavNode* m : n->neighbours) onlyCorridors = onlyCorridors && m->kind != SN_ROOM;
        EXPECT_TRUE(onlyCorridors) << "no obstacle next to a room";
        EXPECT_GE(n->obstacleKind, 0);
        EXPECT_LE(n->obstacleKind, 4);
      }
    }
    if (level < 12) EXPECT_EQ(Count(SN_OBSTACLE), 0) << level;
    EXPECT_GT(Count(SN_CORRIDOR), 0) << level;
  }
  // The level factor is level / 200 in floats: below 200 it still lets
  // locks and devices stand (an integer factor of 0 would leave Cave-Ins only).
  int32_t obstacles = 0, locks = 0;
  // Adds up eight builds, levels 150 to 199 in steps of 7, because a single bunker need not hold a
  // lock. Kind 0 is the Cave-In, so kinds above 0 count as locks and devices.
  for (int32_t level = 150; level < 200; level += 7) {
    Scav().BuildBunkerAt(level);
    obstacles += Count(SN_OBSTACLE);
    for (const auto& n : Scav().mNodes) locks += n->kind == SN_OBSTACLE && n->obstacleKind > 0;
  }
  EXPECT_GT(obstacles, 0);
  EXPECT_GT(locks, 0);
}

TEST_F(BunkerTest, PopulatingNormalisesWeightsAndDepthsAndSortsTheList) {
  Scav().BuildBunkerAt(120);
  const auto& nodes = Scav().mNodes;
  float sum = 0.0f, deepest = 0.0f;
  bool weighted = false;
  for (size_t i = 1; i < nodes.size(); ++i) {
    const ScavNode& n = *nodes[i];
    sum += n.lootWeight;
    // The sort key is -(weight + noise of 0..0.1): rooms roughly by growing
    // weight, after every node of none.
    if (n.lootWeight > 0.0f) {
      weighted = true;
      EXPECT_LT(n.rank, 0.0f);
      // A weight of 0.2 has to give a rank from -0.3 to -0.2. Ranks fall along the list, so a
      // lighter room can stand after a heavier one, but only within the noise of 0.1.
      EXPECT_LE(n.rank, -n.lootWeight);
      EXPECT_GE(n.rank, -n.lootWeight - 0.1f);
      if (i > 1) EXPECT_LE(n.rank, nodes[i - 1]->rank);
    } else {
      EXPECT_FALSE(weighted) << "a node without weight after a weighted room";
    }
    if (n.kind == SN_ROOM) deepest = std::max(deepest, n.depth);
    // Depths are scaled by the deepest room, which lands on 1. Corridors and obstacles can lie
    // deeper than that, so their limit is 2.
    EXPECT_LE(n.depth, n.kind == SN_ROOM ? 1.0f : 2.0f);
  }
  EXPECT_NEAR(sum, 1.0f, 1e-4f);
  EXPECT_FLOAT_EQ(deepest, 1.0f);
  EXPECT_FLOAT_EQ(nodes[0]->depth, 0.0f);
  // The loot kinds' pieces all lie in rooms.
  size_t pieces = 0;
  for (const auto& n : nodes) {
    if (n->kind != SN_ROOM) EXPECT_TRUE(n->loot.empty());
    pieces += n->loot.size();
    if (!n->loot.empty()) EXPECT_TRUE(n->furnished) << "a room with loot is named by it";
  }
  EXPECT_GE(pieces, 4u);
}

TEST_F(BunkerTest, TheRankSelectorCyclesNine) {
  const char* const names[10] = {"RankCone", "RankBall",  "RankBox",   "RankIBall", "RankIBox",
                                 "RankInvCone", "RankFlat", "RankFlatL", "RankFlatR", "RankCone"};
  for (int32_t s = 0; s < 10; ++s) {
    // The selector is static and decides the next build, so it is set first. Value 9 gives
    // RankCone again, which shows the wrap after nine.
    RScav::sRankSelector = s;
    Scav().BuildBunkerAt(30);
    EXPECT_EQ(Scav().mRankFunctionName, names[s]);
  }
}

TEST_F(BunkerTest, ObstacleTierRowsRefuseUnknownSiteTypes) {
  struct Row {
    int32_t type;
    int32_t tiers[5];
  };
  for (const Row& r : {Row{0, {0, 1, 2, 2, 2}}, Row{1, {0, 0, 1, 1, 1}}, Row{2, {0, 0, 1, 2, 2}},
                       Row{3, {1, 1, 2, 2, 2}}, Row{4, {1, 1, 2, 2, 2}}, Row{5, {0, 0, 1, 1, 1}},
                       Row{6, {0, 0, 1, 1, 1}}, Row{-1, {0, 0, 1, 1, 1}}, Row{1000000, {0, 0, 1, 1, 1}}}) {
    // Types -1 and 1000000 get the row 0, 0, 1, 1, 1, so a type outside the table still has a
    // usable fallback row.
    const int32_t* row = ObstacleTierRow(r.type);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(row[i], r.tiers[i]) << "type " << r.type;
  }
  mEncounters.mRows[130].bunker = 9;  // a bunker type the rows do not cover
  Scav().BuildBunkerAt(130);
  EXPECT_GT(Rooms(), 1);
}

TEST_F(BunkerTest, RoomNamesComeFromTheDrawAndNeverNameItemZero) {
  ScavNode room;
  room.Init();
  room.state = SN_EXPLORED;
  room.content = 0;
  EXPECT_EQ(room.GetName(), "Empty Room") << "a draw of 0 names no tech item";
  room.content = 19 + 6;
  EXPECT_EQ(room.GetName(), "Cafeteria");
  room.content = 0;
  // From here on the node changes step by step and keeps its other fields, so the order of the
  // checks matters: furnished turns content 0 from Empty Room into Power, and stays set while the
  // known state hides the name again.
  room.furnished = true;
  EXPECT_EQ(room.GetName(), "Power");
  room.state = SN_KNOWN;
  EXPECT_EQ(room.GetName(), "Unexplored");
  room.kind = SN_CORRIDOR;
  EXPECT_EQ(room.GetName(), "ScavNode");
  room.kind = SN_OBSTACLE;
  room.obstacleKind = 4;
  EXPECT_EQ(room.GetName(), "Cybernetic Gate");
}

TEST_F(BunkerTest, OutlinesGiveCentresAndBounds) {
  Scav().BuildBunkerAt(80);
  for (const auto& n : Scav().mNodes) {
    ASSERT_GE(n->outline.size(), 4u);
    EXPECT_TRUE(std::isfinite(n->centre.x) && std::isfinite(n->centre.y));
    EXPECT_LE(n->bounds.minX, n->centre.x);
    EXPECT_GE(n->bounds.maxX, n->centre.x);
    if (n->kind != SN_ROOM && !n->upper) {
      // A lower corridor cross: four corners plus two points per arm.
      EXPECT_EQ(n->outline.size(), 4u + 2u * n->neighbours.size());
    }
  }
}

TEST_F(BunkerTest, TheRankFunctionDump) {
  CImageRGBA image;
  std::string name;
  RScav::DumpRankFunction(9, image, name);
  EXPECT_EQ(name, "Out/Bunker/RankFn/RankCone.BMP");
  ASSERT_EQ(image.mWidth, 64);
  ASSERT_EQ(image.mHeight, 64);
  // RankCone is near 1 at the top of the centre column and near -1 at the
  // bottom corners (noise adds 0..0.5).
  const uint8_t* top = image.PixelAt(32, 0);
  // In this picture a high rank shows as strong red and green, a low one as blue.
  EXPECT_EQ(top[0], 255);
  EXPECT_GE(top[1], 240);
  EXPECT_EQ(top[2], 0);
  const uint8_t* corner = image.PixelAt(0, 63);
  EXPECT_EQ(corner[0], 0);
  EXPECT_EQ(corner[1], 0);
  EXPECT_GT(corner[2], 100);
  EXPECT_EQ(corner[3], 255);
}

TEST_F(BunkerTest, HostileLevelsStayBounded) {
  for (int32_t level : {-5, 100000, 2147483647}) {
    Scav().BuildBunkerAt(level);
    EXPECT_GE(Scav().mLevel, 0);
    EXPECT_LE(Rooms(), 37);
    EXPECT_TRUE(std::isfinite(Scav().mTimeLeft));
  }
  // The loop ends on the largest int, so this shows that the level itself is kept while the room
  // count is capped.
  EXPECT_EQ(Scav().mLevel, 2147483647);
}

TEST_F(BunkerTest, NoRoomsFitLeavesTheShaftAlone) {
  // Level 0 with a grid too small for any try to fit.
  RScav& s = Scav();
  s.mWidth = 6;
  s.mHeight = 6;
  s.BuildBunkerAt(0);
  // The grid size is put back before the checks, so a failed ASSERT cannot leave the small grid
  // behind in the shared instance.
  s.mWidth = RScav::kWidth;
  s.mHeight = RScav::kHeight;
  EXPECT_EQ(Rooms(), 1);
  ASSERT_FALSE(s.mNodes.empty());
  // With the shaft alone the weights add up to 0; dividing by that sum would give NaN and fail
  // here.
  EXPECT_FLOAT_EQ(s.mNodes[0]->lootWeight, 0.0f);
  EXPECT_TRUE(s.mNodes[0]->loot.empty());
  EXPECT_EQ(s.BestAction().first, SM_EXPLORE);
}

}  // namespace
}  // namespace scavtest
