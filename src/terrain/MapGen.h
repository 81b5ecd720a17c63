#pragma once
// The battle-map generator: a fixed pipeline of image and grid passes that
// turns a location's settings into a 128 x 128 grid of cell codes and writes
// it as the map image, one pixel per cell. Every random number
// comes from the gameplay stream, which GenCtx::Randomise has just seeded,
// so the same location always yields the same map.

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "core/math/Vec3.h"
#include "terrain/GenCtx.h"
#include "terrain/MapGrid.h"

class CImageF;
class RRouteClear;

struct MapPoint {
  int32_t x = 0;
  int32_t y = 0;
  bool operator==(const MapPoint&) const = default;
};

// One 4-connected area of open ground.
struct MapRegion {
  int32_t id = 0;
  int32_t count = 0;  // 0 once culled
  float minX = 1e30f, minY = 1e30f;
  float maxX = -1e30f, maxY = -1e30f;
  uint32_t colour = 0;  // debug colour, ARGB
  int32_t centreX = -1, centreY = -1;
};

namespace MapGen {

constexpr int32_t kSize = 128;
constexpr int32_t kEntrances = 5;  // per side; entry 0 is the main entrance
// The most curve strokes a template paints, whatever the settings ask.
constexpr int32_t kMaxCurves = 16;
// The batch flag: set while maps are made one after another by a tool run,
// which no tool of this build does; the developer menu shows it.
extern bool sBatchFlag;

// Builds the map for these settings and writes its image to the file; a file
// that cannot be written is skipped without a message.
void Generate(const char* fileName, const GenCtx& ctx);
// The same without the file: the leading draws, the frame and the pipeline.
void GenerateGrid(MapGrid& grid, const GenCtx& ctx);
// Every cell outside, then rock inside a three-cell frame.
void InitGrid(MapGrid& grid);
// All passes, in order, from the template to the island pass.
void RunPipeline(MapGrid& grid, const GenCtx& ctx);
// Sets one cell when the point is on the grid and either force is set or
// its code's palette row may be overwritten.
void SetCellChecked(MapGrid& grid, uint8_t code, MapPoint p, bool force);

// The map image: one pixel per cell in its code's palette colour, grid row
// 0 first. Codes without a palette row are refused (nothing written).
bool WriteImage(const MapGrid& grid, const char* fileName);

// --- stages, in pipeline order ---
// The first healed grid from the curve template and the noise at (ox, oy).
void BuildTemplate(MapGrid& grid, const GenCtx& ctx, float ox, float oy);
void Heal(MapGrid& grid);

// The 4-connected areas of open ground, region 0 a placeholder; labels get
// each cell's region id, -1 off open ground.
std::vector<MapRegion> LabelRegions(const MapGrid& grid, std::vector<int32_t>& labels);
// Regions of at most 8 cells become water (by a draw against the water
// density) or rock.
void CullRegions(MapGrid& grid, const GenCtx& ctx, std::vector<int32_t>& labels, std::vector<MapRegion>& regions);
// Digs floor from each surviving region's centre to the next one's.
void LinkRegions(MapGrid& grid, const std::vector<int32_t>& labels, std::vector<MapRegion>& regions);

// Both sides' entrances, entry 0 the main one.
struct Entrances {
  MapPoint side[2][kEntrances];
};
// Joins the open areas into one map, then places, clears and links the
// entrances and writes their markers.
void LinkAndPlace(MapGrid& grid, const GenCtx& ctx, Entrances& out);
void IslandPass(MapGrid& grid, const GenCtx& ctx);

// --- grid helpers the passes share ---
// Breadth-first steps over every code but 2 to 6 from the seeds (1 at a
// seed, 0 unreached). Gives the farthest reached cell, by steps or by the
// straight line from the first seed; with fill, unreached 0 and 1 become 6.
MapPoint Flood(std::vector<int32_t>& distances, MapGrid& grid, const std::vector<MapPoint>& seeds,
               bool fillUnreached, bool straightLine);
// The corridor policy every pass of the generator shares.
RRouteClear& ClearPolicy();
// Cells of the corridor route from a to b, 0 when there is none.
int32_t RouteLength(const MapGrid& grid, MapPoint a, MapPoint b);
void PaintDisc(MapGrid& grid, MapPoint centre, float radius, uint8_t code);
void CodeMask(CImageF& mask, const MapGrid& grid, std::initializer_list<uint8_t> codes);
void Expand(MapGrid& grid, uint8_t code, uint8_t temporary, bool diagonals);
// Writes a float stage picture or the grid when the settings ask for them.
void StageImage(const GenCtx& ctx, const CImageF& image, const char* name);
void StageGrid(const GenCtx& ctx, const MapGrid& grid, const char* name);

}  // namespace MapGen

// Relief of the generated map at p, given the settings and the two main
// entrance positions: 0 unless the "NOISY" option is on.
float TerrainNoiseHeight(const Vec3& p, const GenCtx& ctx, const Vec3& mainA, const Vec3& mainB);
// 1 within 5 units of the nearer main entrance, 0 beyond 10.
float EntranceProximity(const Vec3& p, const Vec3& mainA, const Vec3& mainB);
// 0 up to start, a half cosine over width, then 1.
float CosineRamp(float a, float start, float width);
