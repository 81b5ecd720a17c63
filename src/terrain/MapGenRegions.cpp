// From the first healed grid to the finished map: the open areas are
// labelled, the tiny ones culled and the rest chained by dug links; then each
// side gets five entrances as far apart as the ground allows, with cleared
// room around them and worn corridors between them.

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "core/math/Noise.h"
#include "core/math/Random.h"
#include "imaging/Image.h"
#include "imaging/ImageFilters.h"
#include "terrain/MapGen.h"
#include "terrain/MapPalette.h"
#include "terrain/RRouteDig.h"

namespace MapGen {

namespace {

// Takes three draws from the gameplay stream for each region, whether or not the debug pictures
// are written. Dropping or reordering them would shift every later draw and so change the map.
MapRegion NewRegion() {
  MapRegion region;
  const float r = RandGameRange(0.2f, 1.0f);
  const float g = RandGameRange(0.2f, 1.0f);
  const float b = RandGameRange(0.2f, 1.0f);
  region.colour = 0xFF000000u | static_cast<uint32_t>(r * 255.0f) << 16 | static_cast<uint32_t>(g * 255.0f) << 8 |
                  static_cast<uint32_t>(b * 255.0f);
  return region;
}

// 4-connected fill over cells labelled 0.
void FillRegion(std::vector<int32_t>& labels, int32_t w, int32_t h, int32_t start, MapRegion& region) {
  std::vector<int32_t> stack{start};
  // A cell is labelled when it is pushed, not when it is popped, so it enters the stack once and
  // the count stays exact.
  labels[static_cast<size_t>(start)] = region.id;
  while (!stack.empty()) {
    const int32_t c = stack.back();
    stack.pop_back();
    const int32_t x = c % w;
    const int32_t y = c / w;
    ++region.count;
    region.minX = std::min(region.minX, static_cast<float>(x));
    region.minY = std::min(region.minY, static_cast<float>(y));
    region.maxX = std::max(region.maxX, static_cast<float>(x));
    region.maxY = std::max(region.maxY, static_cast<float>(y));
    const int32_t next[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
    for (const auto& n : next) {
      if (n[0] < 0 || n[1] < 0 || n[0] >= w || n[1] >= h) continue;
      int32_t& label = labels[static_cast<size_t>(n[0] + n[1] * w)];
      if (label != 0) continue;
      label = region.id;
      stack.push_back(n[0] + n[1] * w);
    }
  }
}

void StageRegions(const GenCtx& ctx, const MapGrid& grid, const std::vector<int32_t>& labels,
                  const std::vector<MapRegion>& regions, const char* name) {
  if (!ctx.Verbose) return;
  CImageRGB picture;
  picture.Resize(grid.width, grid.height);
  uint8_t* out = picture.mPixels;
  for (int32_t label : labels) {
    // Labels double as indices into the regions, which is why culled regions keep their slot.
    // Their cells are labelled -1 by then and come out grey.
    const uint32_t c = label < 0 ? 0x444444u : regions[static_cast<size_t>(label)].colour;
    *out++ = static_cast<uint8_t>(c >> 16);
    *out++ = static_cast<uint8_t>(c >> 8);
    *out++ = static_cast<uint8_t>(c);
  }
  picture.SaveBmp(name);
}



// The middle of the bounding box can lie outside a bent or ring-shaped region, so the region's own
// cell nearest to it is taken. On a tie the first in row order wins: with columns 10 to 13 the
// middle is 11.5, and column 11 beats 12 on the same row.
void RegionCentre(const MapGrid& grid, const std::vector<int32_t>& labels, MapRegion& region) {
  const float cx = (region.minX + region.maxX) / 2.0f;
  const float cy = (region.minY + region.maxY) / 2.0f;
  float best = 1e30f;
  for (int32_t y = 0; y < grid.height; ++y)
    for (int32_t x = 0; x < grid.width; ++x) {
      if (labels[static_cast<size_t>(x + y * grid.width)] != region.id) continue;
      const float dx = static_cast<float>(x) - cx;
      const float dy = static_cast<float>(y) - cy;
      if (dx * dx + dy * dy < best) {
        best = dx * dx + dy * dy;
        region.centreX = x;
        region.centreY = y;
      }
    }
}

RRouteDig& DigPolicy() {
  static std::unique_ptr<RRouteDig> policy;
  if (!policy) policy = std::make_unique<RRouteDig>();
  return *policy;
}

// Digs along the policy's path from a to b and leaves the grid as it is when there is none. The
// policy is shared and must be bound to this grid before the search.
void DigRoute(MapGrid& grid, MapPoint a, MapPoint b) {
  RRouteDig& policy = DigPolicy();
  policy.Bind(&grid);
  std::vector<int32_t> path;
  if (!policy.FindPath(a.x + a.y * grid.width, b.x + b.y * grid.width, path)) return;
  for (int32_t i : path) {
    // Path cells near the border are pulled inwards before digging, on a 128 grid to 1 to 125.
    // With force off, codes that the palette protects stay.
    const int32_t x = std::clamp(i % grid.width, 1, grid.width - 3);
    const int32_t y = std::clamp(i / grid.width, 1, grid.height - 3);
    SetCellChecked(grid, kMapFloor, {x, y}, false);
  }
}


// The centre of the largest region; the grid centre when none survived.
MapPoint LargestRegionCentre(const std::vector<MapRegion>& regions, const MapGrid& grid) {
  const MapRegion* best = nullptr;
  // Culled regions have a count of 0 and are passed over; of equal regions the lowest id wins.
  for (size_t id = 1; id < regions.size(); ++id)
    if (regions[id].count > 0 && (!best || regions[id].count > best->count)) best = &regions[id];
  if (!best) return {grid.width / 2, grid.height / 2};
  return {best->centreX, best->centreY};
}

float Distance(MapPoint a, MapPoint b) {
  const float dx = static_cast<float>(a.x - b.x);
  const float dy = static_cast<float>(a.y - b.y);
  return std::sqrt(dx * dx + dy * dy);
}

// Finds two far ends by flooding twice: a is the cell farthest from the start, b the one farthest
// from a. Both are reached through the open ground, so they follow its shape and not the map's
// corners.
void PlaceMainEntrances(MapGrid& grid, MapPoint start, Entrances& e) {
  std::vector<int32_t> d;
  for (auto& side : e.side)
    for (MapPoint& p : side) p = {128, 128};
  MapPoint a = Flood(d, grid, {start}, false, false);
  MapPoint b = Flood(d, grid, {a}, false, false);
  const int32_t walk = RouteLength(grid, a, b);
  // A walk of more than twice the straight line: take the far ends by straight line instead.
  if (static_cast<float>(walk / 2) > Distance(a, b)) {
    b = Flood(d, grid, {a}, false, true);
    a = Flood(d, grid, {b}, false, true);
  }
  e.side[0][0] = a;
  e.side[1][0] = b;
}

// Pulls both main entrances inwards along the route between them and turns the stretch between
// their new places into floor. With no route, or one under 5 cells, nothing changes and the fill
// at the end is skipped too.
void OpenCorridor(MapGrid& grid, Entrances& e) {
  MapPoint& a = e.side[0][0];
  MapPoint& b = e.side[1][0];
  RRouteClear& policy = ClearPolicy();
  policy.Bind(&grid);
  std::vector<int32_t> path;
  if (!policy.FindPath(a.x + a.y * grid.width, b.x + b.y * grid.width, path)) return;
  const int32_t n = static_cast<int32_t>(path.size());
  // For 40 cells k is 12, so cells 12 to 27 of the path become floor and its two ends move to
  // those cells. For 10 cells k is 4, leaving cells 4 and 5.
  const int32_t k = n >= 18 ? 12 : static_cast<int32_t>(static_cast<float>(n) / 2.5f);
  if (k <= 1) return;
  for (int32_t i = k; i <= n - 1 - k; ++i) grid.codes[static_cast<size_t>(path[static_cast<size_t>(i)])] = kMapFloor;
  const int32_t ai = path[static_cast<size_t>(k)];
  const int32_t bi = path[static_cast<size_t>(n - 1 - k)];
  a = {ai % grid.width, ai / grid.width};
  b = {bi % grid.width, bi / grid.width};
  std::vector<int32_t> d;
  // Flooding from both entrances with fill on closes the pockets of codes 0 and 1 that neither can
  // reach, so no later entrance is drawn to them.
  Flood(d, grid, {a, b}, true, false);
}

// Scores every cell by its walk from the other side's main entrance, then picks the best cell four
// times, lowering the scores around each pick. Both main entrances must be placed first.
void PlaceSideEntrances(MapGrid& grid, Entrances& e) {
  // At least 1, because the scores are divided by it and a missing route gives 0.
  const int32_t walk = std::max(1, RouteLength(grid, e.side[0][0], e.side[1][0]));
  std::vector<int32_t> d;
  std::vector<float> f(grid.codes.size());
  for (int side = 0; side < 2; ++side) {
    MapPoint* own = e.side[side];
    const MapPoint other = e.side[1 - side][0];
    Flood(d, grid, {other}, false, false);
    for (size_t i = 0; i < f.size(); ++i) {
      float v = static_cast<float>(d[i]) / static_cast<float>(walk);
      // Being farther away than the own main entrance hardly counts: 1.5 becomes 1.0005. Past that
      // point the push from earlier entrances decides.
      if (v > 1.0f) v = 1.0f + (v - 1.0f) * 0.001f;
      f[i] = v;
    }
    // Entrances stay within 48 cells of their main one.
    for (size_t i = 0; i < f.size(); ++i) {
      const int32_t dx = static_cast<int32_t>(i) % grid.width - own[0].x;
      const int32_t dy = static_cast<int32_t>(i) / grid.width - own[0].y;
      // 2304 is 48 squared. The push below takes less than 1.82 per round, under 7.3 over four
      // rounds, so with ordinary scores of about 1 a cell outside the circle cannot win against
      // one inside.
      if (dx * dx + dy * dy > 2304) f[i] -= 10.0f;
    }
    for (int j = 1; j < kEntrances; ++j) {
      // Each new entrance is pushed away from all the earlier ones.
      Flood(d, grid, {own[j - 1]}, false, false);
      for (size_t i = 0; i < f.size(); ++i)
        if (d[i] > 0 && d[i] < 16) {
          const float t = static_cast<float>(16 - d[i]) / 16.0f;
          f[i] -= t + t * t;
        }
      f[static_cast<size_t>(own[j - 1].x + own[j - 1].y * grid.width)] = -2.0f;
      float best = -1e9f;
      for (size_t i = 0; i < f.size(); ++i)
        if (f[i] > best) {
          best = f[i];
          own[j] = {static_cast<int32_t>(i) % grid.width, static_cast<int32_t>(i) / grid.width};
        }
    }
  }
}

bool Walkable(uint8_t c) { return c == kMapOpen || c == kMapFloor; }

// Distance from rock and floor, smoothed three times over open ground.
void ClearingField(CImageF& h, const MapGrid& grid, const GenCtx& ctx) {
  CImageF c;
  c.Resize(grid.width, grid.height);
  // Floor counts as a wall here, while water gets 1 like open ground, so a shore makes no edge in
  // this mask.
  for (size_t i = 0; i < grid.codes.size(); ++i)
    c.Data()[i] = grid.codes[i] == kMapFloor || grid.codes[i] == kMapRock ? 0.0f : 1.0f;
  DistanceFromEdges(h, c, 32);
  StageImage(ctx, h, "Map/Template01_Cham2.BMP");
  static const char* const kNames[3] = {"Map/Template01_Cham2S0.BMP", "Map/Template01_Cham2S1.BMP",
                                        "Map/Template01_Cham2S2.BMP"};
  CImageF previous;
  for (const char* name : kNames) {
    // Each pass reads from a copy. Averaging in place would mix new values with old ones and drag
    // the field along the scan direction.
    CopyImage(previous, h);
    for (int32_t y = 0; y < grid.height; ++y)
      for (int32_t x = 0; x < grid.width; ++x) {
        if (!Walkable(grid.At(x, y))) continue;
        float sum = 0.0f;
        int n = 0;
        for (int32_t dy = -1; dy <= 1; ++dy)
          for (int32_t dx = -1; dx <= 1; ++dx) {
            // The mean leaves out the cell itself and everything that is not walkable, so values
            // inside rock do not leak into the open ground. A cell with no walkable neighbour
            // keeps its value.
            if ((dx == 0 && dy == 0) || !grid.Inside(x + dx, y + dy) || !Walkable(grid.At(x + dx, y + dy))) continue;
            sum += previous.At(x + dx, y + dy);
            ++n;
          }
        if (n > 0) h.At(x, y) = sum / static_cast<float>(n);
      }
    StageImage(ctx, h, name);
  }
}

// Moves an entrance up the clearing field, away from the walls.
void ClimbFromWalls(MapPoint& p, int steps, const MapGrid& grid, const CImageF& h) {
  // West, south-west, south, south-east, east, north-east, north, north-west (south is row + 1).
  static const int32_t kRing[8][2] = {{-1, 0}, {-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}};
  auto walkable = [&](int32_t x, int32_t y) { return grid.Inside(x, y) && Walkable(grid.At(x, y)); };
  for (int s = 0; s < steps; ++s) {
    // Entrances that were never placed lie off the grid and stay where they are.
    if (!grid.Inside(p.x, p.y)) return;
    float best = h.At(p.x, p.y);
    MapPoint to = p;
    for (int k = 0; k < 8; ++k) {
      const int32_t x = p.x + kRing[k][0];
      const int32_t y = p.y + kRing[k][1];
      if (!walkable(x, y)) continue;
      // A diagonal step needs at least one of the two cells beside it to be walkable, so an
      // entrance cannot slip between two walls that touch at a corner.
      if (k % 2 == 1 && !walkable(p.x + kRing[k][0], p.y) && !walkable(p.x, p.y + kRing[k][1])) continue;
      // Only a strictly higher cell is taken, so an entrance stops on level ground and cannot
      // circle; among equals the first in ring order wins.
      if (h.At(x, y) > best) {
        best = h.At(x, y);
        to = {x, y};
      }
    }
    p = to;
  }
}

// A ragged disc of open ground, 3 to 12 cells across its radius.
void ClearAround(MapGrid& grid, MapPoint e) {
  const float r = 6.0f;
  for (int32_t y = 0; y < grid.height; ++y)
    for (int32_t x = 0; x < grid.width; ++x) {
      uint8_t& cell = grid.At(x, y);
      // The frame keeps its code, and so does the floor of the main corridor; rock and water
      // inside the disc are opened.
      if (cell == kMapOutside || cell == kMapFloor) continue;
      const float dx = static_cast<float>(x - e.x);
      const float dy = static_cast<float>(y - e.y);
      const float d = std::sqrt(dx * dx + dy * dy);
      if (d >= 2.0f * r) continue;
      if (d < r / 2.0f) {
        cell = kMapOpen;
        continue;
      }
      // The noise is read on the circle of radius r in the cell's direction, so all cells on one
      // ray share a value. The outline is ragged, but no holes open inside it. d is at least 3
      // here, so the division holds.
      const float qx = static_cast<float>(e.x) + r * dx / d;
      const float qy = static_cast<float>(e.y) + r * dy / d;
      const float n = ValueNoiseOctaves(1.7f * qx, 1.7f * qy);
      // The cut lies between 3 and 12 cells: noise of 0.5 gives 1.5 + 6 = 7.5.
      if (d < (1.0f - n) * r / 2.0f + n * 2.0f * r) cell = kMapOpen;
    }
}

// Digs from each main entrance to all five entrances of the other side, so the two main ones are
// joined from both ends. Each path is written before the next search, which therefore runs on the
// changed grid, and the order of the routes matters.
void DigCorridors(MapGrid& grid, const Entrances& e) {
  RRouteClear& policy = ClearPolicy();
  policy.Bind(&grid);
  std::vector<int32_t> path;
  for (int side = 1; side >= 0; --side) {
    const MapPoint from = e.side[1 - side][0];
    for (const MapPoint& to : e.side[side]) {
      if (!grid.Inside(to.x, to.y)) continue;
      if (!policy.FindPath(from.x + from.y * grid.width, to.x + to.y * grid.width, path)) continue;
      for (int32_t i : path) grid.codes[static_cast<size_t>(i)] = kMapFloor;
    }
  }
}

}  // namespace

std::vector<MapRegion> LabelRegions(const MapGrid& grid, std::vector<int32_t>& labels) {
  std::vector<MapRegion> regions;
  MapRegion placeholder = NewRegion();
  placeholder.colour = 0;
  regions.push_back(placeholder);
  // Labels only for a grid whose codes match its sides: the fill walks by them.
  labels.assign(grid.Sound() ? grid.codes.size() : 0, -1);
  // 0 marks open ground not yet labelled, which is why real ids start at 1 and slot 0 is a
  // placeholder.
  for (size_t i = 0; i < labels.size(); ++i) labels[i] = grid.codes[i] == kMapOpen ? 0 : -1;
  for (size_t i = 0; i < labels.size(); ++i) {
    if (labels[i] != 0) continue;
    MapRegion region = NewRegion();
    region.id = static_cast<int32_t>(regions.size());
    FillRegion(labels, grid.width, grid.height, static_cast<int32_t>(i), region);
    regions.push_back(region);
  }
  return regions;
}

// Takes one draw per small region in id order. A culled region keeps its slot with a count of 0,
// so the ids still work as indices, and its labels become -1 so that later steps no longer see its
// cells.
void CullRegions(MapGrid& grid, const GenCtx& ctx, std::vector<int32_t>& labels, std::vector<MapRegion>& regions) {
  for (size_t id = 1; id < regions.size(); ++id) {
    MapRegion& region = regions[id];
    if (region.count > 8) continue;
    const uint8_t code = RandGameFloat(1.0f) < ctx.WaterDensity ? kMapWater : kMapRock;
    for (size_t i = 0; i < labels.size(); ++i)
      if (labels[i] == region.id) {
        grid.codes[i] = code;
        labels[i] = -1;
      }
    region.count = 0;
  }
}

void LinkRegions(MapGrid& grid, const std::vector<int32_t>& labels, std::vector<MapRegion>& regions) {
  for (size_t id = 1; id < regions.size(); ++id)
    if (regions[id].count > 0) RegionCentre(grid, labels, regions[id]);
  // The survivors are joined as a chain: if 1, 3 and 4 remain, links are dug from 1 to 3 and from
  // 3 to 4.
  const MapRegion* previous = nullptr;
  for (size_t id = 1; id < regions.size(); ++id) {
    if (regions[id].count <= 0) continue;
    if (previous)
      DigRoute(grid, {previous->centreX, previous->centreY}, {regions[id].centreX, regions[id].centreY});
    previous = &regions[id];
  }
}

void LinkAndPlace(MapGrid& grid, const GenCtx& ctx, Entrances& e) {
  if (!grid.Sound()) return;
  std::vector<int32_t> labels;
  std::vector<MapRegion> regions = LabelRegions(grid, labels);
  StageRegions(ctx, grid, labels, regions, "Map/Template01_Regions.BMP");
  CullRegions(grid, ctx, labels, regions);
  StageRegions(ctx, grid, labels, regions, "Map/Template01_Cull.BMP");
  LinkRegions(grid, labels, regions);
  StageGrid(ctx, grid, "Map/M02_Link.BMP");
  Expand(grid, kMapFloor, kMapExpandMark, true);
  grid.Replace(kMapExpandMark, kMapFloor);
  StageGrid(ctx, grid, "Map/M03_Expand.BMP");
  // The links become ordinary open ground, so the only floor during the placing is the corridor
  // opened next.
  grid.Replace(kMapFloor, kMapOpen);

  PlaceMainEntrances(grid, LargestRegionCentre(regions, grid), e);
  OpenCorridor(grid, e);
  PlaceSideEntrances(grid, e);

  CImageF h;
  // Must run while the main corridor is still floor, because the field is measured from floor as
  // well as rock.
  ClearingField(h, grid, ctx);
  for (int side = 0; side < 2; ++side)
    for (int j = 0; j < kEntrances; ++j) ClimbFromWalls(e.side[side][j], j == 0 ? 8 : 2, grid, h);
  StageGrid(ctx, grid, "Map/M030_Clear0.BMP");
  for (int side = 0; side < 2; ++side)
    for (const MapPoint& p : e.side[side]) ClearAround(grid, p);
  StageGrid(ctx, grid, "Map/M031_Clear1.BMP");
  // Clears the old corridor, so that the floor widened below comes from the routes dug next.
  grid.Replace(kMapFloor, kMapOpen);

  DigCorridors(grid, e);
  StageGrid(ctx, grid, "Map/M032_Corri.BMP");
  StageGrid(ctx, grid, "Map/M04_Expand.BMP");
  Expand(grid, kMapFloor, kMapExpandMark, true);
  grid.Replace(kMapExpandMark, kMapFloor);
  StageGrid(ctx, grid, "Map/M05_Expand.BMP");
  StageGrid(ctx, grid, "Map/M03_PreDilate.BMP");
  StageGrid(ctx, grid, "Map/M03_SoftDilate.BMP");

  // Side B's markers replace side A's on a shared cell; within a side the lowest entry's stays.
  for (int side = 0; side < 2; ++side)
    for (int j = kEntrances - 1; j >= 0; --j)
      SetCellChecked(grid, static_cast<uint8_t>((j == 0 ? kMapMainA : kMapFurtherA) + side), e.side[side][j], true);

  // Location 30: a pool ringed by open ground around side B's main entrance.
  if (ctx.Seed == 30) {
    // The larger disc goes first, so the water leaves a ring of open ground about 5 cells wide.
    // The discs cover the entrance itself, so its marker is written again afterwards.
    PaintDisc(grid, e.side[1][0], 14.0f, kMapOpen);
    PaintDisc(grid, e.side[1][0], 9.0f, kMapWater);
    SetCellChecked(grid, kMapMainB, e.side[1][0], true);
  }
}

}  // namespace MapGen
