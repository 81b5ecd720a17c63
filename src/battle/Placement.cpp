// Where a squad stands at a destination: the base point on a free cell, one
// place per member by the leader's formation, spacing and cover bias.

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/clock/GameClock.h"
#include "battle/ActorBrain.h"
#include "battle/Formations.h"
#include "battle/RActor.h"
#include "battle/RArena.h"
#include "battle/RBattlefield.h"
#include "battle/TacticalInput.h"
#include "terrain/CCubeMap.h"

namespace {

// The battle map of the current arena when it has cells.
const CCubeMap* LiveMap() {
  // No arena, no map and an empty map all read as null, so callers have a single case to handle.
  RArena* arena = RArena::Get();
  const CCubeMap* map = arena ? arena->Map() : nullptr;
  return map && map->mWidth > 0 && map->mHeight > 0 ? map : nullptr;
}

// x1 and y1 are exclusive: around cell 10 with radius 3, well inside the map, the scan covers 7 to
// 12.
struct Window {
  int x0, x1, y0, y1;
};

// The scan window around a cell; the map's first row and column stay out.
Window WindowAround(const CCubeMap& map, int cx, int cy, int r) {
  return Window{std::clamp(cx - r, 1, map.mWidth - 1), std::clamp(cx + r, 1, map.mWidth - 1),
                std::clamp(cy - r, 1, map.mHeight - 1), std::clamp(cy + r, 1, map.mHeight - 1)};
}

// Floor, not a plain cast: -0.5 must give cell -1, which is off the map, and not cell 0.
int CellOf(float v) { return int(std::floor(v)); }

}  // namespace

const Formation& FormationRow(int squad) {
  if (squad < 0 || squad >= RBattlefield::kSquadCount) return FormationAt(kDefaultFormation);
  return FormationAt(RBattlefield::SquadRow(squad)[3]);
}

bool NearestFreeCell(const Vec3& point, int r, Vec3& out) {
  const CCubeMap* map = LiveMap();
  if (!map) {
    out = point;
    return true;
  }
  const int cx = CellOf(point.x), cy = CellOf(point.y);
  if (!map->InBounds(cx, cy)) return false;
  if (map->TypeAt(cx, cy) == kCellOpen) {
    out = point;
    return true;
  }
  const Window w = WindowAround(*map, cx, cy, r);
  int best = 1000;
  bool found = false;
  for (int y = w.y0; y < w.y1; ++y)
    for (int x = w.x0; x < w.x1; ++x) {
      if (map->TypeAt(x, y) != kCellOpen) continue;
      const int d = std::abs(x - cx) + std::abs(y - cy);
      // The strict test keeps the first of equally near cells in row order. When no cell is found,
      // out is left as it was.
      if (d < best) {
        best = d;
        out = Vec3{float(x) + 0.5f, float(y) + 0.5f, 0.0f};
        found = true;
      }
    }
  return found;
}

void BestFreeCellNear(Vec3& point, int r, std::vector<int32_t>& claimed, float w) {
  const CCubeMap* map = LiveMap();
  if (!map) return;
  const int cx = CellOf(point.x), cy = CellOf(point.y);
  if (!map->InBounds(cx, cy)) return;
  // PlaceFormation claims cells only with a preference weight below 0.9, which makes w more than
  // 0.3, so this shortcut is not taken while claims count.
  if (w < 0.1f && map->TypeAt(cx, cy) == kCellOpen) return;
  const Window win = WindowAround(*map, cx, cy, r);
  float best = -1000.0f;
  int bestX = -1, bestY = -1;
  for (int y = win.y0; y < win.y1; ++y)
    for (int x = win.x0; x < win.x1; ++x) {
      const GridCell& cell = map->CellAt(x, y);
      if (cell.Type != kCellOpen) continue;
      // The score is minus the distance in steps, plus cover: with w 3, a cell 2 steps off beside
      // blocked ground scores 1 and beats a bare cell at 0. Truncation goes towards zero, so -1
      // with w 1.5 gives 0.
      float score = -float(std::abs(x - cx) + std::abs(y - cy));
      // Cells beside blocked ground give cover; walled in on every side, more.
      if (cell.EdgeCode != 0) score = std::trunc(score + w);
      if (cell.EdgeCode == 255) score = std::trunc(score + w);
      if (score <= best) continue;
      const int32_t index = x + y * map->mWidth;
      if (std::find(claimed.begin(), claimed.end(), index) != claimed.end()) continue;
      best = score, bestX = x, bestY = y;
    }
  // A point whose own cell wins keeps its exact place; otherwise it goes to the centre of the
  // winning cell with height 0, which PlaceFormation replaces later.
  if (bestX >= 0 && (bestX != cx || bestY != cy)) point = Vec3{float(bestX) + 0.5f, float(bestY) + 0.5f, 0.0f};
}

void PlaceFormation(const Vec3& destination, const Vec3& facing, const std::vector<RActor*>& members, bool smooth) {
  bool& found = TacticalInput::Get().mPlacementFound;
  if (members.empty()) {
    found = false;
    return;
  }
  RActor* leader = members[0];
  const bool flying = leader->IsFlyingKind();
  Vec3 base = destination;
  found = flying ? true : NearestFreeCell(destination, 3, base);

  Vec3 f{facing.x, facing.y, 0.0f};
  f.Normalise();
  // Points to the right of the facing: (0, 1) gives (1, 0).
  const Vec3 p{f.y, -f.x, 0.0f};

  const int n = int(members.size());
  FormationRule rule = nullptr;
  float d = 1.0f, k = 1.0f;
  if (n > 1) {
    rule = FormationRow(leader->GetSquad()).mRule;
    d = leader->EngageStyleWeight();
    k = leader->TargetPreferenceWeight();
  }
  // Focused 0.75, Balanced 1.25, Assault 1.75; cover counts for most with Caution.
  const float spacing = 0.75f * d + 1.75f * (1.0f - d);
  const float cover = 3.0f * (1.0f - k);
  // At most half the way per call: a frame of 0.016 gives 0.32, halved to 0.16.
  const float blend = std::clamp(GameClock::FrameDelta() * 20.0f, 0.0f, 1.0f) * 0.5f;
  if (!found) return;

  const CCubeMap* map = LiveMap();
  RArena* arena = RArena::Get();
  std::vector<int32_t> claimed;
  for (int i = 0; i < n; ++i) {
    Vec2 o{0.0f, 0.0f};
    if (rule) {
      o = rule(i, n);
      o.x *= spacing, o.y *= spacing;
    }
    // Facing (0, 1) with spacing 0.75, Wedge member 1 has its offset (1, 1) scaled to (0.75, 0.75)
    // and lands at the base plus (1.5, -1.5), to the right and behind.
    Vec3 target{base.x + 2.0f * (o.x * p.x - o.y * f.x), base.y + 2.0f * (o.x * p.y - o.y * f.y),
                base.z + 2.0f * (o.x * p.z - o.y * f.z)};
    Vec3& spot = members[i]->mBrain->mDestination;
    if (map && !flying) {
      BestFreeCellNear(target, 8, claimed, cover);
      // Unless it is aggressive, each member takes a cell of its own.
      if (k < 0.9f && map->InBounds(CellOf(target.x), CellOf(target.y)))
        claimed.push_back(CellOf(target.x) + CellOf(target.y) * map->mWidth);
      // Small shifts are eased so the spot glides; a jump of 1.9 or more is taken at once.
      if (smooth && std::hypot(spot.x - target.x, spot.y - target.y) < 1.9f) {
        spot.x = spot.x * (1.0f - blend) + target.x * blend;
        spot.y = spot.y * (1.0f - blend) + target.y * blend;
        spot.z = spot.z * (1.0f - blend) + target.z * blend;
      } else {
        spot = target;
      }
    } else {
      spot = target;
    }
    // The height comes last, because the cell search and the easing may both have moved the spot;
    // flyers stay 2 above the ground.
    spot.z = (arena ? arena->GroundHeightAt(spot) : 0.0f) + (flying ? 2.0f : 0.0f);
  }
}
