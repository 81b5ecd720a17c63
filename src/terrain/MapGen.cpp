/*
 * Builds a battle map as a grid of one-byte codes and writes it as a colour image. GenerateGrid
 * advances the gameplay stream, lays down rock inside an outside border, and RunPipeline then
 * takes the grid through template, healing, linking and, for islands, a last pass. The other
 * functions are tools on such a grid: flood, route length, discs, masks and growth. Draws continue
 * from wherever the stream stands, so seeding must come first.
 */
#include "terrain/MapGen.h"

#include <algorithm>
#include <cmath>
#include <deque>

#include "core/math/Random.h"
#include "imaging/BmpFile.h"
#include "imaging/Image.h"
#include "imaging/ImageFilters.h"
#include "terrain/MapPalette.h"
#include "terrain/RRouteDig.h"

namespace MapGen {

bool sBatchFlag = false;

void Generate(const char* fileName, const GenCtx& ctx) {
  MapGrid grid;
  GenerateGrid(grid, ctx);
  WriteImage(grid, fileName);
}

void GenerateGrid(MapGrid& grid, const GenCtx& ctx) {
  // Draws the map does not use, kept so every map comes from the same place
  // in the stream as it always has.
  uint32_t third = 0;
  for (int i = 0; i < 17; ++i) {
    const uint32_t r = RandGameU32();
    if (i == 2) third = r;
  }
  // The low bit of the third draw decides on one extra draw, as that of the second does below, so
  // 29 to 31 draws pass before the pipeline starts.
  if (third & 1) RandGameU32();
  uint32_t second = 0;
  for (int i = 0; i < 12; ++i) {
    const uint32_t r = RandGameU32();
    if (i == 1) second = r;
  }
  if (second & 1) RandGameU32();

  grid.width = kSize;
  grid.height = kSize;
  grid.codes.assign(static_cast<size_t>(kSize * kSize), kMapOutside);
  InitGrid(grid);
  RunPipeline(grid, ctx);
}

void InitGrid(MapGrid& grid) {
  if (!grid.Sound()) return;
  for (int32_t y = 0; y < grid.height; ++y)
    for (int32_t x = 0; x < grid.width; ++x) {
      const bool inner = x >= 3 && y >= 3 && x < grid.width - 3 && y < grid.height - 3;
      grid.At(x, y) = inner ? kMapRock : kMapOutside;
    }
}

void RunPipeline(MapGrid& grid, const GenCtx& ctx) {
  if (!grid.Sound()) return;
  // Drawn in separate statements because the order in which function arguments are evaluated is
  // unspecified, and swapped offsets would give another map.
  const float ox = RandGameRange(0.0f, 1024.0f);
  const float oy = RandGameRange(0.0f, 1024.0f);
  BuildTemplate(grid, ctx, ox, oy);
  Heal(grid);
  StageGrid(ctx, grid, "Map/M01_Heal.BMP");
  Entrances entrances;
  LinkAndPlace(grid, ctx, entrances);
  if (ctx.Island) IslandPass(grid, ctx);
}

// Positions off the grid are ignored even with force, which only skips the test of the code
// already there.
void SetCellChecked(MapGrid& grid, uint8_t code, MapPoint p, bool force) {
  if (!grid.Inside(p.x, p.y)) return;
  uint8_t& cell = grid.At(p.x, p.y);
  if (force || MapPalette::Overwritable(cell)) cell = code;
}

bool WriteImage(const MapGrid& grid, const char* fileName) {
  if (!grid.Sound()) return false;
  // All codes are checked first, so an unknown one stops the write before a file is made and the
  // loop below can dereference each row.
  for (uint8_t c : grid.codes)
    if (!MapPalette::Row(c)) return false;
  BmpFile bmp;
  bmp.Allocate(grid.width, grid.height);
  uint8_t* out = bmp.mPixels;
  for (uint8_t c : grid.codes) {
    const MapPaletteRow& row = *MapPalette::Row(c);
    *out++ = row.blue;
    *out++ = row.green;
    *out++ = row.red;
  }
  return bmp.Save(fileName);
}

void StageImage(const GenCtx& ctx, const CImageF& image, const char* name) {
  if (!ctx.Verbose) return;
  CImageRGB colours;
  FloatImageToColour(colours, image);
  colours.SaveBmp(name);
}

void StageGrid(const GenCtx& ctx, const MapGrid& grid, const char* name) {
  if (ctx.Verbose) WriteImage(grid, name);
}

namespace {

// Codes the flood may step on: everything but lone rock, rock, outside and water.
bool FloodPassable(uint8_t c) { return c < 2 || c > 6; }

}  // namespace

// Breadth-first flood over edge neighbours. Distances are stored plus one: a seed holds 1, its
// neighbour 2, and 0 means unreached. Returns the reached cell with the greatest value, the lowest
// index winning a tie, or the first seed when nothing beats it.
MapPoint Flood(std::vector<int32_t>& distances, MapGrid& grid, const std::vector<MapPoint>& seeds,
               bool fillUnreached, bool straightLine) {
  const int32_t w = grid.width;
  distances.assign(grid.codes.size(), 0);
  if (!grid.Sound()) return seeds.empty() ? MapPoint{} : seeds.front();
  std::deque<int32_t> queue;
  for (const MapPoint& s : seeds) {
    if (!grid.Inside(s.x, s.y)) continue;
    const int32_t i = s.x + s.y * w;
    if (distances[static_cast<size_t>(i)] == 0) queue.push_back(i);
    distances[static_cast<size_t>(i)] = 1;
  }
  while (!queue.empty()) {
    const int32_t c = queue.front();
    queue.pop_front();
    const int32_t x = c % w;
    const int32_t y = c / w;
    const int32_t next[4][2] = {{x - 1, y}, {x, y - 1}, {x, y + 1}, {x + 1, y}};
    for (const auto& n : next) {
      if (!grid.Inside(n[0], n[1])) continue;
      const int32_t j = n[0] + n[1] * w;
      if (distances[static_cast<size_t>(j)] != 0 || !FloodPassable(grid.codes[static_cast<size_t>(j)])) continue;
      distances[static_cast<size_t>(j)] = distances[static_cast<size_t>(c)] + 1;
      queue.push_back(j);
    }
  }

  MapPoint best = seeds.empty() ? MapPoint{} : seeds.front();
  float bestValue = straightLine ? 0.0f : 1.0f;
  for (size_t i = 0; i < distances.size(); ++i) {
    if (distances[i] == 0) continue;
    const int32_t x = static_cast<int32_t>(i) % w;
    const int32_t y = static_cast<int32_t>(i) / w;
    float value = static_cast<float>(distances[i]);
    if (straightLine) {
      const float dx = static_cast<float>(x - seeds.front().x);
      // Measured from the first seed only. With no seeds every distance is 0, so front() is not
      // called on an empty list.
      const float dy = static_cast<float>(y - seeds.front().y);
      value = std::sqrt(dx * dx + dy * dy);
    }
    if (value > bestValue) {
      bestValue = value;
      best = {x, y};
    }
  }
  if (fillUnreached) {
    // Impassable cells are unreached too, so the code limit decides which cells turn to water.
    for (size_t i = 0; i < distances.size(); ++i)
      if (distances[i] == 0 && grid.codes[i] <= kMapFloor) grid.codes[i] = kMapWater;
  }
  return best;
}

RRouteClear& ClearPolicy() {
  static RRouteClear policy;
  return policy;
}

// Counts the cells of the path found, not the steps. The policy is shared, so it is bound to this
// grid before each search. Both points must be inside: x = width would silently mean the first
// cell of the next row.
int32_t RouteLength(const MapGrid& grid, MapPoint a, MapPoint b) {
  RRouteClear& policy = ClearPolicy();
  policy.Bind(&grid);
  std::vector<int32_t> path;
  policy.FindPath(a.x + a.y * grid.width, b.x + b.y * grid.width, path);
  return static_cast<int32_t>(path.size());
}

// Replaces any code, the outside border included. The comparison is strict: radius 1 paints the
// centre alone, radius 1.5 the 3 by 3 block around it.
void PaintDisc(MapGrid& grid, MapPoint centre, float radius, uint8_t code) {
  for (int32_t y = 0; y < grid.height; ++y)
    for (int32_t x = 0; x < grid.width; ++x) {
      const float dx = static_cast<float>(x - centre.x);
      const float dy = static_cast<float>(y - centre.y);
      if (std::sqrt(dx * dx + dy * dy) < radius) grid.At(x, y) = code;
    }
}

// Writes one value per entry of codes, so codes must hold exactly width times height of them.
void CodeMask(CImageF& mask, const MapGrid& grid, std::initializer_list<uint8_t> codes) {
  mask.Resize(grid.width, grid.height);
  float* out = mask.Data();
  for (uint8_t c : grid.codes) *out++ = std::find(codes.begin(), codes.end(), c) != codes.end() ? 1.0f : 0.0f;
}

// Grows the code by one cell. New cells get the temporary code, which must differ from code, or
// the scan would meet them again and keep spreading. The marks are still in the grid on return.
void Expand(MapGrid& grid, uint8_t code, uint8_t temporary, bool diagonals) {
  if (!grid.Sound()) return;
  static const int32_t kEdge[4][2] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}};
  static const int32_t kCorner[4][2] = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
  // Staying two cells off each side keeps the unchecked neighbour accesses within the grid.
  for (int32_t y = 2; y <= grid.height - 3; ++y)
    for (int32_t x = 2; x <= grid.width - 3; ++x) {
      if (grid.At(x, y) != code) continue;
      auto mark = [&](const int32_t (*steps)[2]) {
        for (int k = 0; k < 4; ++k) {
          uint8_t& n = grid.At(x + steps[k][0], y + steps[k][1]);
          if (n != kMapOutside && n != code) n = temporary;
        }
      };
      mark(kEdge);
      if (diagonals) mark(kCorner);
    }
}

}  // namespace MapGen
