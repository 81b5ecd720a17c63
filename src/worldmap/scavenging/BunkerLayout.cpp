// The bunker's room layout: candidate rooms scattered through the rock,
// ranked, the best kept and lifted towards the surface, grown, walled, and
// joined to the entry shaft by corridors the grid router digs.

#include <algorithm>
#include <cmath>
#include <cstring>

#include "imaging/Image.h"
#include "platform/os/CRand.h"
#include "terrain/MapGrid.h"
#include "terrain/RRouteDig.h"
#include "worldmap/scavenging/RScav.h"

namespace {

// Cell codes are compared as whole 32-bit words, so all four bytes of a pixel count. kDug only
// marks corridor cells between the digging and the pass that makes nodes of them.
constexpr uint32_t kOpen = 0x000000, kRock = 0x888888, kWall = 0xAA8800, kCorner = 0xFFFF00, kDug = 0x123456;

// The rank functions divide by these to get positions from 0 to 1, so they must be set before any
// scoring. Both callers do so.
int32_t gRankW = RScav::kWidth, gRankH = RScav::kHeight;

// Scales one draw to the range 0 to k. Each call advances the generator, so adding, removing or
// reordering calls changes the layout that follows.
float Noise(float k) { return static_cast<float>(os::CRand()) * k / 32767.0f; }

uint32_t Code(const CImageRGBA& image, int32_t x, int32_t y) {
  uint32_t v;
  std::memcpy(&v, image.PixelAt(x, y), 4);
  return v;
}

void SetCode(CImageRGBA& image, int32_t x, int32_t y, uint32_t code) { std::memcpy(image.PixelAt(x, y), &code, 4); }

// The right and bottom edges are exclusive, and the rectangle is clipped to the image, so callers
// may pass wall rings that overhang it.
void Fill(CImageRGBA& image, int32_t l, int32_t t, int32_t r, int32_t b, uint32_t code) {
  l = std::max(l, 0), t = std::max(t, 0), r = std::min(r, image.mWidth), b = std::min(b, image.mHeight);
  for (int32_t y = t; y < b; ++y)
    for (int32_t x = l; x < r; ++x) SetCode(image, x, y, code);
}

void Fill(CImageRGBA& image, const ScavRect& r, uint32_t code) { Fill(image, r.left, r.top, r.right, r.bottom, code); }

// Unlike Fill, this does not clip: a rectangle reaching outside the image fails, which stops rooms
// from growing over the edge.
bool AllRock(const CImageRGBA& image, int32_t l, int32_t t, int32_t r, int32_t b) {
  if (l < 0 || t < 0 || r > image.mWidth || b > image.mHeight) return false;
  for (int32_t y = t; y < b; ++y)
    for (int32_t x = l; x < r; ++x)
      if (Code(image, x, y) != kRock) return false;
  return true;
}

// ---- the nine rank functions, at a cell-space point

float RankCone(float x, float y) {
  const float u = x / gRankW, v = y / gRankH;
  return 1.0f - 2.0f * std::fabs(u - 0.5f) - v + Noise(0.5f);
}
float RankBallDistance(float x, float y) {
  const float u = x / gRankW, v = y / gRankH;
  return std::sqrt((u - 0.5f) * (u - 0.5f) + (v - 0.5f) * (v - 0.5f));
}
float RankBall(float x, float y) { return Noise(0.5f) - 2.0f * RankBallDistance(x, y); }
float RankBox(float x, float y) {
  const float u = x / gRankW, v = y / gRankH;
  return Noise(0.5f) - (std::fabs(u - 0.5f) + std::fabs(v - 0.5f));
}
// RankCone with the depth reversed: the bottom centre now scores highest.
float RankInvCone(float x, float y) {
  const float u = x / gRankW, v = y / gRankH;
  return 1.0f - 2.0f * std::fabs(u - 0.5f) - (1.0f - v) + Noise(0.5f);
}
// Favours a ring at distance 0.3 from the centre. The noise is drawn into a local first because
// RankInvCone draws too, and C++ does not fix the order in which operands are evaluated.
float RankIBall(float x, float y) {
  const float noise = Noise(0.25f);
  return 0.15f * RankInvCone(x, y) + -2.0f * std::fabs(RankBallDistance(x, y) - 0.3f) + noise;
}
float RankIBox(float x, float y) {
  const float u = x / gRankW, v = y / gRankH;
  const float noise = Noise(0.5f);
  return 0.15f * RankCone(x, y) + -2.0f * std::fabs(std::fabs(u - 0.5f) + std::fabs(v - 0.5f) - 0.3f) + noise;
}
// Depth costs eight times its share: at the centre column, a quarter of the way down already
// scores -1 before noise, so shallow rooms win.
float RankFlat(float x, float y) {
  const float u = x / gRankW, v = y / gRankH;
  return 1.0f - 2.0f * std::fabs(u - 0.5f) - 8.0f * v + Noise(0.2f);
}
float RankFlatL(float x, float y) {
  const float u = x / gRankW, v = y / gRankH;
  const float noise = Noise(0.1f);
  return 0.25f * RankFlat(x, y) + 0.5f * u - 4.0f * v + noise;
}
float RankFlatR(float x, float y) {
  const float u = x / gRankW, v = y / gRankH;
  const float noise = Noise(0.1f);
  return 0.25f * RankFlat(x, y) + 0.5f * (u - 1.0f) - 4.0f * v + noise;
}

struct RankFunction {
  float (*score)(float, float);
  const char* name;
};
const RankFunction kRankFunctions[9] = {
    {RankCone, "RankCone"},       {RankBall, "RankBall"}, {RankBox, "RankBox"},
    {RankIBall, "RankIBall"},     {RankIBox, "RankIBox"}, {RankInvCone, "RankInvCone"},
    {RankFlat, "RankFlat"},       {RankFlatL, "RankFlatL"}, {RankFlatR, "RankFlatR"}};

// Highest rank first; equal ranks keep their list order.
void SortByRank(std::vector<std::unique_ptr<ScavNode>>::iterator first,
                std::vector<std::unique_ptr<ScavNode>>::iterator last) {
  std::stable_sort(first, last, [](const auto& a, const auto& b) { return a->rank > b->rank; });
}

void MoveUp(ScavRect& r, int32_t rows) {
  r.top -= rows;
  r.bottom -= rows;
}

}  // namespace

int32_t RScav::sRankSelector = 0;

// Wraps any selector into 0 to 8, negative ones included: -1 becomes 8. The generator advances for
// each pixel scored.
void RScav::DumpRankFunction(int32_t function, CImageRGBA& image, std::string& fileName) {
  const RankFunction& rank = kRankFunctions[((function % 9) + 9) % 9];
  gRankW = kWidth, gRankH = kHeight;
  image.Resize(kWidth, kHeight);
  for (int32_t y = 0; y < kHeight; ++y)
    for (int32_t x = 0; x < kWidth; ++x) {
      // Samples the centre of the cell. The first channel saturates at a rank of one sixth, the
      // second shows positive ranks up to 1, and the third shows negative ones.
      const float r = rank.score(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
      uint8_t* p = image.PixelAt(x, y);
      p[0] = static_cast<uint8_t>(std::clamp(6.0f * r, 0.0f, 1.0f) * 255.0f);
      p[1] = static_cast<uint8_t>(std::clamp(r, 0.0f, 1.0f) * 255.0f);
      p[2] = static_cast<uint8_t>(std::clamp(-r, 0.0f, 1.0f) * 255.0f);
      p[3] = 255;
    }
  fileName = std::string("Out/Bunker/RankFn/") + rank.name + ".BMP";
}

// Uses the image as a scratch map, repainting it between stages: scatter, rank, lift, grow, trim,
// wall and dig. Both sides must exceed 4, since the scatter divides by W - 4 and H - 4. At the end
// mNodes holds the entry shaft at 0, the rooms at 1 to k, best first, and then the corridor cells.
void RScav::LayOutRooms(CImageRGBA& image) {
  const int32_t W = mWidth, H = mHeight, c = W / 2;
  gRankW = W, gRankH = H;
  mNodes.clear();
  image.Resize(W, H);
  const ScavRect shaft{c - 1, 0, c + 2, 3};

  Fill(image, 0, 0, W, H, kOpen);
  Fill(image, 1, 1, W - 1, H - 1, kRock);
  Fill(image, 0, 0, W, 2, kOpen);
  // The wall around the shaft makes AllRock refuse candidates that would touch it.
  Fill(image, c - 2, 0, c + 3, 4, kWall);
  Fill(image, shaft, kOpen);

  for (int32_t i = 0; i < 300; ++i) {
    const int32_t y0 = 2 + os::CRand() % (H - 4);
    const int32_t x0 = 2 + os::CRand() % (W - 4);
    if (!AllRock(image, x0, y0, x0 + 2, y0 + 2)) continue;
    // The ring is painted for every accepted spot, but only every third attempt may become a node.
    // The others still block later candidates, which spreads the rooms out and limits the list to
    // 100.
    Fill(image, x0 - 1, y0 - 1, x0 + 3, y0 + 3, kWall);
    if (i % 3 != 0) continue;
    Fill(image, x0, y0, x0 + 2, y0 + 2, kOpen);
    auto node = std::make_unique<ScavNode>();
    node->Init();
    node->rect = ScavRect{x0, y0, x0 + 2, y0 + 2};
    mNodes.push_back(std::move(node));
  }
  (void)os::CRand();

  const RankFunction& rank = kRankFunctions[((sRankSelector % 9) + 9) % 9];
  mRankFunctionName = rank.name;
  for (auto& node : mNodes) {
    const float score = rank.score(static_cast<float>(node->rect.left + node->rect.right) / 2.0f,
                                   static_cast<float>(node->rect.top + node->rect.bottom) / 2.0f);
    node->rank = score;
    node->rankPercent = static_cast<int32_t>(score * 100.0f);
  }
  SortByRank(mNodes.begin(), mNodes.end());

  // Wipes the scatter, so that the rejected spots no longer block the lifting and growing below.
  Fill(image, 0, 0, W, H, kRock);
  Fill(image, shaft, kOpen);
  Fill(image, 0, 0, W, 2, kOpen);

  const float levelShare = std::clamp(static_cast<float>(mLevel) / 200.0f, 0.0f, 1.0f);
  // Level 0 asks for 4 rooms, level 100 for 20, and level 200 or more for 36. The cap at half the
  // candidates comes after, so 30 candidates give at most 15.
  int32_t k = static_cast<int32_t>(levelShare * 32.0f + 4.0f);
  k = std::max(0, std::min(k, static_cast<int32_t>(mNodes.size()) / 2));
  mNodes.resize(static_cast<size_t>(k));

  // Ranks are replaced by list positions and sorted downwards, which reverses all but the best
  // room: A B C D becomes A D C B. Later stages handle the rooms in this order, so it decides who
  // grows and digs first.
  for (int32_t i = 1; i < k; ++i) mNodes[i]->rank = static_cast<float>(i);
  if (k > 1) SortByRank(mNodes.begin() + 1, mNodes.end());

  int32_t m = H;
  for (auto& node : mNodes) m = std::min(m, node->rect.top);
  // All rooms move up by the same amount, keeping their spacing, until the highest starts at row
  // 4. A highest top of 9 lifts everything by 5.
  const int32_t lift = std::max(m - 4, 0);
  for (auto& node : mNodes) {
    MoveUp(node->rect, lift);
    Fill(image, node->rect, kOpen);
  }

  // On low levels each room then also rises on its own, as far as the rock above it allows.
  if (mLevel < 50) {
    for (auto& node : mNodes) {
      ScavRect& r = node->rect;
      // The room is erased first, or its own open cells would stop the scan at once.
      Fill(image, r, kRock);
      const int32_t x0 = std::max(r.left - 4, 0), x1 = std::min(r.right + 4, W - 1);
      int32_t last = r.top;
      for (int32_t y = r.top; y >= 4; --y) {
        bool rock = true;
        for (int32_t x = x0; x <= x1 && rock; ++x) rock = Code(image, x, y) == kRock;
        if (!rock) break;
        last = y;
      }
      // Stops four rows below the highest clear row: a room at 20 with rock up to row 10 rises by
      // 6 to row 14. If nothing is clear, the difference is negative and the room stays.
      MoveUp(r, std::max(r.top - last - 4, 0));
      Fill(image, r, kOpen);
    }
  }

  // Right, left, down, left, right, left (dx 0 means down).
  static const int32_t kDirections[6][2] = {{1, 0}, {-1, 0}, {0, 1}, {-1, 0}, {1, 0}, {-1, 0}};
  for (auto& node : mNodes) {
    ScavRect& r = node->rect;
    const int32_t attempts = os::CRand() % 12 + 1;
    int32_t failures = 0;
    // The direction changes with every attempt, successful or not, and four refusals in a row end
    // the growth. Rooms never grow upwards.
    for (int32_t j = 0; j < attempts && failures < 4; ++j) {
      const int32_t dx = kDirections[j % 6][0];
      ScavRect strip;
      // Tests the line beyond the one about to be taken, one cell longer at both ends, so that
      // rock is left for a wall between neighbours.
      if (dx > 0) strip = {r.right + 1, r.top - 1, r.right + 2, r.bottom + 1};
      else if (dx < 0) strip = {r.left - 2, r.top - 1, r.left - 1, r.bottom + 1};
      else strip = {r.left - 1, r.bottom + 1, r.right + 1, r.bottom + 2};
      if (!AllRock(image, strip.left, strip.top, strip.right, strip.bottom)) {
        ++failures;
        continue;
      }
      failures = 0;
      if (dx > 0) ++r.right;
      else if (dx < 0) --r.left;
      else ++r.bottom;
    }
    // Painted before the next room grows, so that its AllRock tests see the new size.
    Fill(image, r, kOpen);
  }

  auto entry = std::make_unique<ScavNode>();
  entry->InitRect(shaft.left, shaft.top, shaft.right, shaft.bottom);
  entry->state = SN_KNOWN;
  // Putting the shaft first shifts the rooms to indices 1 to k, which the digging and furnishing
  // below rely on.
  mNodes.insert(mNodes.begin(), std::move(entry));

  for (auto& node : mNodes) {
    ScavRect& r = node->rect;
    // The second pair of tests sees the already trimmed size: width 8 becomes 7 and then 6, while
    // width 7 becomes 6 and stops there. The 3 by 3 shaft is unchanged.
    if (r.Width() > 3) --r.right;
    if (r.Height() > 3) --r.bottom;
    if (r.Width() > 6) ++r.left;
    if (r.Height() > 6) ++r.top;
  }

  Fill(image, 0, 0, W, H, kRock);
  Fill(image, shaft, kOpen);
  Fill(image, 0, 0, W, 2, kWall);
  for (auto& node : mNodes) {
    const ScavRect& r = node->rect;
    Fill(image, r.left - 1, r.top - 1, r.right + 1, r.bottom + 1, kWall);
    Fill(image, r, kOpen);
  }
  // A separate pass after all the walls, so that a later room's wall ring cannot paint over an
  // earlier room's corners.
  for (auto& node : mNodes) {
    const ScavRect& r = node->rect;
    Fill(image, r.left - 1, r.top - 1, r.left + 1, r.top, kCorner);
    Fill(image, r.right - 1, r.top - 1, r.right + 1, r.top, kCorner);
    Fill(image, r.left - 1, r.bottom, r.left + 1, r.bottom + 1, kCorner);
    Fill(image, r.right - 1, r.bottom, r.right + 1, r.bottom + 1, kCorner);
    if (r.Height() > 1) {
      Fill(image, r.left - 1, r.top, r.left, r.top + 1, kCorner);
      Fill(image, r.right, r.top, r.right + 1, r.top + 1, kCorner);
    }
  }

  // Counts the shaft and the rooms but not the corridor cells added later.
  mRoomCount = k + 1;
  MapGrid grid;
  grid.width = W;
  grid.height = H;
  grid.codes.assign(static_cast<size_t>(W) * H, 3);
  for (int32_t y = 0; y < H; ++y)
    for (int32_t x = 0; x < W; ++x) {
      const uint32_t code = Code(image, x, y);
      // Rock and wall both become 3, so the router cannot tell them apart; only corners have a
      // code of their own.
      grid.codes[static_cast<size_t>(y) * W + x] = code == kOpen ? 0 : code == kCorner ? 4 : 3;
    }
  RRouteBunker router;
  router.Bind(&grid);
  std::vector<int32_t> path;
  auto centreCell = [&](const ScavNode& n) {
    return ((n.rect.top + n.rect.bottom) / 2) * W + (n.rect.left + n.rect.right) / 2;
  };
  // A failed search leaves the grid as it was. Open cells keep code 0, so a path through a room
  // does not turn its floor into corridor; only other cells become 1.
  auto dig = [&](int32_t from, int32_t to) {
    if (!router.FindPath(from, to, path)) return;
    for (int32_t cell : path) {
      const int32_t x = std::clamp(cell % W, 1, W - 1), y = std::clamp(cell / W, 1, H - 1);
      uint8_t& code = grid.codes[static_cast<size_t>(y) * W + x];
      if (code != 0 && code != 1) code = 1;
    }
  };
  for (int32_t i = 1; i <= k; ++i) dig(centreCell(*mNodes[i]), centreCell(*mNodes[0]));
  if (k + 1 > 3) {
    // Adds one extra link for every five nodes, so 4 nodes get none and 21 get four. Both ends are
    // drawn from the rooms, never the shaft, and may be the same room.
    for (int32_t n = 0; n < (k + 1) / 5; ++n) {
      const int32_t a = os::CRand() % k + 1;
      const int32_t b = os::CRand() % k + 1;
      dig(centreCell(*mNodes[b]), centreCell(*mNodes[a]));
    }
  }
  for (int32_t y = 0; y < H; ++y)
    for (int32_t x = 0; x < W; ++x)
      if (grid.codes[static_cast<size_t>(y) * W + x] == 1) SetCode(image, x, y, kDug);

  // Each corridor cell becomes its own one-cell node. Appending them leaves the room indices 1 to
  // k valid for the loop below.
  for (int32_t y = 0; y < H; ++y)
    for (int32_t x = 0; x < W; ++x) {
      if (Code(image, x, y) != kDug) continue;
      auto node = std::make_unique<ScavNode>();
      node->InitRect(x, y, x + 1, y + 1);
      node->kind = SN_CORRIDOR;
      mNodes.push_back(std::move(node));
    }

  const ScavLinks& links = ScavLinks::Get();
  std::vector<int32_t> modules;
  for (int32_t t = 0, n = links.TechCount(); t < n; ++t)
    if (links.TechType(t) == 8) modules.push_back(t);
  // Without this return the modulo below would divide by zero.
  if (modules.empty()) return;
  for (int32_t i = 1; i <= k; ++i) {
    // About one room in three stays unfurnished. The shaft and the corridors are outside the loop
    // and get no module.
    if (os::CRand() % 3 == 0) continue;
    mNodes[i]->content = modules[static_cast<size_t>(os::CRand()) % modules.size()];
    mNodes[i]->furnished = true;
  }
}
