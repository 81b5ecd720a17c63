// Island maps: the frame and the rock far from the open ground sink into
// void, lumps of rock rise from the void near the shore, and the water
// either joins the void or is rimmed with rock where it meets it.

#include <algorithm>

#include "core/math/Noise.h"
#include "core/math/Random.h"
#include "imaging/Image.h"
#include "imaging/ImageFilters.h"
#include "terrain/MapGen.h"

namespace MapGen {

// Works in place on the finished grid, markers included. Each distance field is taken afresh from
// the codes the step before left behind, so the order of the steps shapes the result.
void IslandPass(MapGrid& grid, const GenCtx& ctx) {
  if (!grid.Sound()) return;
  grid.Replace(kMapFloor, kMapOpen);
  grid.Replace(kMapOutside, kMapVoid);

  CImageF open, d1;
  CodeMask(open, grid, {kMapOpen, kMapWater});
  StageImage(ctx, open, "Map/Island01_OpenArea.BMP");
  DistanceFromEdges(d1, open, 128);
  StageImage(ctx, d1, "Map/Island02_Chamfer.BMP");

  for (int32_t y = 0; y < grid.height; ++y)
    for (int32_t x = 0; x < grid.width; ++x) {
      uint8_t& cell = grid.At(x, y);
      const float n = ValueNoiseOctaves(0.7f * static_cast<float>(x), 0.7f * static_cast<float>(y));
      // Noise sets how much rock survives on the shore: at 0.25 the rock further than 4 from open
      // ground or water goes, at 0 the rock further than 8.
      if (cell == kMapRock && n * 8.0f + d1.At(x, y) * 0.5f > 4.0f) cell = kMapVoid;
    }
  StageGrid(ctx, grid, "Map/Map/Island03_RockyVoid.BMP");

  CImageF near, d2;
  CodeMask(near, grid, {kMapOpen, kMapWater, kMapLoneRock});
  StageImage(ctx, near, "Map/Island04_Near.BMP");
  DistanceFromEdges(d2, near, 128);
  StageImage(ctx, d2, "Map/Island05_NearChamfer.BMP");

  const float ox = RandGameFloat(1000.0f);
  const float oy = RandGameFloat(1000.0f);
  for (int32_t y = 0; y < grid.height; ++y)
    for (int32_t x = 0; x < grid.width; ++x) {
      uint8_t& cell = grid.At(x, y);
      // The outer three cells on every side end as void whatever they held, on a 128 grid columns
      // 0 to 2 and 125 to 127.
      if (x < 3 || y < 3 || x > grid.width - 4 || y > grid.height - 4) {
        cell = kMapVoid;
        continue;
      }
      const float d = d2.At(x, y);
      if (cell != kMapVoid || d <= 6.0f || d >= 24.0f) continue;
      // Lumps fade in over distances 6 to 10 and out over 20 to 24. At 8 the factor is 0.5, so the
      // noise product must pass 0.8 there instead of 0.4.
      const float low = std::min(0.25f * (d - 6.0f), 1.0f);
      const float high = std::min(0.25f * (24.0f - d), 1.0f);
      const float fx = static_cast<float>(x) + ox;
      const float fy = static_cast<float>(y) + oy;
      if (ValueNoiseOctaves(1.2f * fx, 1.2f * fy) * ValueNoiseOctaves(1.7f * fx, 1.7f * fy) * low * high > 0.4f)
        cell = kMapRock;
    }
  StageGrid(ctx, grid, "Map/Map/Island06_RockyLumps.BMP");

  // With either setting the water becomes part of the void, so no shore is left to rim.
  if (ctx.SurroundWater || ctx.HeightFeature) {
    grid.Replace(kMapWater, kMapVoid);
    return;
  }
  CImageF voidMask, d3;
  CodeMask(voidMask, grid, {kMapVoid});
  StageImage(ctx, voidMask, "Map/Island07_Void.BMP");
  DistanceFromEdges(d3, voidMask, 16);
  StageImage(ctx, d3, "Map/Island08_LakeChamfer.BMP");
  for (int32_t y = 0; y < grid.height; ++y)
    for (int32_t x = 0; x < grid.width; ++x)
      if (grid.At(x, y) == kMapWater && d3.At(x, y) < 2.0f) grid.At(x, y) = kMapRock;
  StageGrid(ctx, grid, "Map/Map/Island09_RFill.BMP");
}

}  // namespace MapGen
