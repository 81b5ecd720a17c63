// Linking the bunker's nodes into a graph, placing the obstacles on the
// corridors, and populating it: depths from the entry, loot spread over the
// rooms by weight, room names and obstacle kinds.

#include <algorithm>
#include <deque>

#include "platform/os/CRand.h"
#include "worldmap/RWorldMap.h"
#include "worldmap/scavenging/RScav.h"

// The caller draws one of the five entries at equal odds, so repeats act as weights: type 0 gives
// tier 2 in three draws of five.
const int32_t* ObstacleTierRow(int32_t siteType) {
  static const int32_t kRows[6][5] = {{0, 1, 2, 2, 2}, {0, 0, 1, 1, 1}, {0, 0, 1, 2, 2},
                                      {1, 1, 2, 2, 2}, {1, 1, 2, 2, 2}, {0, 0, 1, 1, 1}};
  // A site type outside 0..5 has no row of its own and takes that of type 1.
  return kRows[siteType >= 0 && siteType <= 5 ? siteType : 1];
}

namespace {

float Unit() { return static_cast<float>(os::CRand()) / 32767.0f; }

// -1 (no obstacle), the normal or the hard variant.
int32_t ChooseVariant(int32_t normal, int32_t hard, float f, float depth, float threshold) {
  // Below the threshold there is no obstacle, and no random number is drawn.
  if (threshold > f) return -1;
  // The bar p falls from 1 at the threshold to 0.5 at f = 1, while x is the depth plus a random
  // part of up to f / 2. With f 0.5 and threshold 0.35, p is about 0.88, so a node at depth 0.7
  // turns hard once the random part reaches about 0.18.
  const float q = (f - threshold) / (1.0f - threshold);
  const float p = 1.0f - 0.5f * q;
  const float x = static_cast<float>(os::CRand()) * (0.5f * f / 32767.0f) + depth;
  return p > x ? normal : hard;
}

}  // namespace

// Fills the grid from the node rects, derives the neighbour lists from touching cells, then turns
// some corridors into obstacles. The last step counts neighbours, so the lists must be complete
// before it.
void RScav::LinkNodes() {
  std::fill(mGrid.begin(), mGrid.end(), nullptr);
  for (auto& node : mNodes)
    for (int32_t y = std::max(node->rect.top, 0); y < std::min(node->rect.bottom, mHeight); ++y)
      for (int32_t x = std::max(node->rect.left, 0); x < std::min(node->rect.right, mWidth); ++x)
        mGrid[static_cast<size_t>(y) * mWidth + x] = node.get();
  // Looking from both sides of a shared edge makes the links mutual. Wide nodes touch along
  // several cells, hence the search for an existing entry.
  static const int32_t kSteps[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
  for (int32_t y = 0; y < mHeight; ++y)
    for (int32_t x = 0; x < mWidth; ++x) {
      ScavNode* node = mGrid[static_cast<size_t>(y) * mWidth + x];
      if (!node) continue;
      for (const auto& step : kSteps) {
        const int32_t nx = x + step[0], ny = y + step[1];
        if (nx < 0 || ny < 0 || nx >= mWidth || ny >= mHeight) continue;
        ScavNode* other = mGrid[static_cast<size_t>(ny) * mWidth + nx];
        if (!other || other == node) continue;
        if (std::find(node->neighbours.begin(), node->neighbours.end(), other) == node->neighbours.end())
          node->neighbours.push_back(other);
      }
    }
  for (auto& node : mNodes) {
    if (node->kind != SN_CORRIDOR || node->neighbours.empty()) continue;
    bool allCorridors = true;
    for (const ScavNode* n : node->neighbours) allCorridors = allCorridors && n->kind != SN_ROOM;
    if (!allCorridors) continue;
    const size_t count = node->neighbours.size();
    bool chosen = false;
    // A passage with two neighbours becomes an obstacle one time in six unless marked; a junction
    // of three or more does so one time in three whatever its mark. Dead ends are left alone.
    if (count == 2) chosen = !node->marked && os::CRand() % 6 == 0;
    else if (count >= 3) chosen = os::CRand() % 3 == 0;
    if (!chosen) continue;
    node->kind = SN_OBSTACLE;
    // The corridor run through it is marked, so it gets no second obstacle.
    std::deque<ScavNode*> queue{node.get()};
    node->marked = true;
    while (!queue.empty()) {
      ScavNode* at = queue.front();
      queue.pop_front();
      for (ScavNode* n : at->neighbours)
        if (n->kind != SN_ROOM && !n->marked) {
          // Marked before it is queued, so a loop of corridors cannot queue a node twice.
          n->marked = true;
          queue.push_back(n);
        }
    }
  }
}

void RScav::Populate() {
  const float f = static_cast<float>(mLevel) / 200.0f;
  if (mNodes.empty()) return;

  // Breadth-first from the entry, so depth is the fewest links to a node. A negative depth means
  // not yet visited, which is why the entry is set to 0 first.
  std::deque<ScavNode*> queue{mNodes[0].get()};
  mNodes[0]->depth = 0.0f;
  while (!queue.empty()) {
    ScavNode* at = queue.front();
    queue.pop_front();
    for (ScavNode* n : at->neighbours)
      if (n->depth < 0.0f) {
        n->depth = at->depth + 1.0f;
        queue.push_back(n);
      }
  }

  float deepest = 0.0f, sum = 0.0f;
  for (auto& node : mNodes) {
    if (node->kind != SN_ROOM) continue;
    // A room no route reached (depth -1) attracts nothing.
    const float depth = std::max(node->depth, 0.0f);
    // Deeper rooms attract more loot. An unfurnished room counts a third, a furnished one doubles
    // half the time. This reads furnished before the room pass below overwrites it.
    float weight = depth;
    if (!node->furnished) weight = depth * 0.33f;
    else if (os::CRand() % 2 == 1) weight *= 2.0f;
    node->lootWeight = weight;
    deepest = std::max(deepest, node->depth);
    sum += weight;
  }
  // An entry alone (or rooms nobody reaches) leaves the sums at 0: weights
  // and depths then stay 0 and no loot is placed.
  if (!(sum > 0.0f)) sum = 1.0f;
  if (!(deepest > 0.0f)) deepest = 1.0f;
  // Depth now becomes a fraction of the deepest room's, the scale ChooseVariant expects.
  for (auto& node : mNodes) {
    node->lootWeight /= sum;
    node->depth /= deepest;
  }
  for (auto& node : mNodes)
    node->rank = node->lootWeight > 0.0f ? -(node->lootWeight + static_cast<float>(os::CRand()) * 0.1f / 32767.0f)
                                         : 0.0f;
  // Ranks are zero or negative, so nodes without weight come first and the heaviest tend to come
  // last, with up to 0.1 of random shift. The entry keeps index 0. Only the owning pointers move,
  // so links and grid entries stay valid.
  std::stable_sort(mNodes.begin() + 1, mNodes.end(), [](const auto& a, const auto& b) { return a->rank > b->rank; });

  const size_t n = mNodes.size();
  float total = 0.0f;
  for (size_t i = 1; i < n; ++i) total += mNodes[i]->lootWeight;
  auto pickRoom = [&]() -> ScavNode* {
    // Walks the running sum until it passes r: with weights 0.2, 0.3 and 0.5 and r = 0.4, the
    // second is taken.
    const float r = static_cast<float>(os::CRand()) * (total / 32767.0f);
    float running = 0.0f;
    for (size_t i = 1; i < n; ++i) {
      running += mNodes[i]->lootWeight;
      if (running > r) return mNodes[i].get();
    }
    return n > 1 ? mNodes[1].get() : nullptr;
  };
  if (total > 0.0f) {
    for (const auto& kind : mLootKinds) {
      // A stock splits into up to three pieces, other finds stay single. Pieces landing in the
      // same room can merge again through OfferLoot.
      const int32_t c = kind->PieceCount(3);
      for (int32_t j = 0; j < c; ++j) {
        ScavNode* room = pickRoom();
        if (room) OfferLoot(room->loot, kind->MakePiece(c));
      }
    }
  }

  const int32_t* tiers = ObstacleTierRow(RWorldMap::Get().SiteTypeCode(mLevel));
  for (auto& node : mNodes) {
    if (node->kind == SN_ROOM) {
      if (!node->loot.empty()) {
        const size_t pick = static_cast<size_t>(os::CRand()) % node->loot.size();
        const int32_t tech = node->loot[pick]->RoomTech();
        // From here furnished tells whether content is a tech index or just a random number below
        // 1000.
        node->furnished = tech >= 0;
        node->content = tech >= 0 ? tech : 0;
      } else {
        node->content = os::CRand() % 1000;
        node->furnished = false;
      }
    } else if (node->kind == SN_OBSTACLE) {
      int32_t g = tiers[os::CRand() % 5];
      // A tier 0 gets a second draw with a chance of about f, so higher levels see it less.
      if (g == 0 && f > Unit()) g = tiers[os::CRand() % 5];
      const float s = Unit();
      // Raises the tier when s exceeds the square root of f: at level 50, f is 0.25 and that is
      // about half the time.
      if (f < s * s) g = std::min(g + 1, 2);
      if (mLevel < 12) {
        node->kind = SN_CORRIDOR;
        continue;
      }
      static const int32_t kBase[3] = {0, 1, 3};
      const int32_t base = kBase[g];
      int32_t obstacle = base;
      // With f = level / 200, the thresholds mean that kinds 3 and 4 need level 70 and kinds 1 and
      // 2 need level 30; below that the node turns back into a corridor.
      if (base == 3) obstacle = ChooseVariant(3, 4, f, node->depth, 0.35f);
      else if (base == 1) obstacle = ChooseVariant(1, 2, f, node->depth, 0.15f);
      if (obstacle < 0) node->kind = SN_CORRIDOR;
      else node->obstacleKind = obstacle;
    }
  }
}
