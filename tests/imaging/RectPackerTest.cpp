#include "imaging/RectPacker.h"

#include <gtest/gtest.h>

#include <random>

namespace {

struct Placement {
  int width, height;
  bool placed;
  int x, y;
};

// Packs rectangles keyed by their area and reports them in the order given.
std::vector<Placement> PackByArea(const std::vector<std::pair<int, int>>& sizes, int w, int h) {
  RectPacker packer;
  std::vector<int> ids(sizes.size());
  for (size_t i = 0; i < sizes.size(); ++i) {
    ids[i] = static_cast<int>(i);
    packer.Add(sizes[i].first, sizes[i].second, sizes[i].first * sizes[i].second, &ids[i]);
  }
  EXPECT_TRUE(packer.Pack(w, h));
  std::vector<Placement> out(sizes.size());
  for (const PackRect& r : packer.mRects) {
    const int id = *static_cast<int*>(r.mUser);
    out[id] = {r.mWidth, r.mHeight, r.mPlaced, r.mX, r.mY};
  }
  return out;
}

}  // namespace

TEST(RectPacker, PlacesByTheSplitRules) {
  struct Expect {
    bool placed;
    int x, y;
  };
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> sizes;
    std::vector<Expect> expected;
    int areaHeight = 512;
  };
  const Case cases[] = {
      {"empty list", {}, {}},
      {"too wide and too tall", {{513, 10}, {10, 513}}, {{false, -1, -1}, {false, -1, -1}}},
      {"exact fit leaves no room", {{512, 512}, {1, 1}}, {{true, 0, 0}, {false, -1, -1}}},
      {"two halves side by side", {{256, 512}, {256, 512}}, {{true, 0, 0}, {true, 256, 0}}},
      {"the larger area below is filled first",
       {{300, 100}, {200, 100}, {100, 50}},
       {{true, 0, 0}, {true, 0, 100}, {true, 0, 200}}},
      // In a 512 x 2 area a 500 x 1 rectangle leaves a one-pixel-high area
      // below (too thin to be filled) and closes the strip to its right: a
      // 12 x 1 rectangle that would fit in either stays out.
      {"thin remainders stay empty", {{500, 1}, {12, 1}}, {{true, 0, 0}, {false, -1, -1}}, 2},
      {"largest key first, whatever the order added", {{10, 10}, {100, 100}}, {{true, 100, 0}, {true, 0, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto got = PackByArea(c.sizes, 512, c.areaHeight);
    ASSERT_EQ(got.size(), c.expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(got[i].placed, c.expected[i].placed);
      EXPECT_EQ(got[i].x, c.expected[i].x);
      EXPECT_EQ(got[i].y, c.expected[i].y);
    }
  }
}

TEST(RectPacker, ManySlicesNeverOverlapAndRepackTheSame) {
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> side(3, 60);
  std::vector<std::pair<int, int>> sizes;
  for (int i = 0; i < 300; ++i) sizes.push_back({side(rng), side(rng) / 2 + 2});
  // Equal keys on purpose: they must pack the same way every time.
  sizes.push_back({20, 30});
  sizes.push_back({30, 20});
  sizes.push_back({20, 30});

  const auto a = PackByArea(sizes, 512, 512);
  int placed = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    if (!a[i].placed) {
      EXPECT_EQ(a[i].x, -1);
      continue;
    }
    ++placed;
    ASSERT_GE(a[i].x, 0);
    ASSERT_GE(a[i].y, 0);
    ASSERT_LE(a[i].x + a[i].width, 512);
    ASSERT_LE(a[i].y + a[i].height, 512);
    for (size_t j = 0; j < i; ++j) {
      if (!a[j].placed) continue;
      const bool apart = a[i].x + a[i].width <= a[j].x || a[j].x + a[j].width <= a[i].x ||
                         a[i].y + a[i].height <= a[j].y || a[j].y + a[j].height <= a[i].y;
      ASSERT_TRUE(apart) << i << " overlaps " << j;
    }
  }
  EXPECT_GT(placed, 150);

  // Packing the same packer again resets and gives the same layout.
  RectPacker packer;
  for (const auto& s : sizes) packer.Add(s.first, s.second, s.first * s.second);
  packer.Pack(512, 512);
  const auto first = packer.mRects;
  packer.mRects[0].mX = 999;
  packer.Pack(512, 512);
  ASSERT_EQ(packer.mRects.size(), first.size());
  for (size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(packer.mRects[i].mX, first[i].mX);
    EXPECT_EQ(packer.mRects[i].mY, first[i].mY);
    EXPECT_EQ(packer.mRects[i].mPlaced, first[i].mPlaced);
  }
}
