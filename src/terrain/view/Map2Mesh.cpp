// Map2Mesh: outlines traced around rock, water and void and roughened, the
// corner points pushed out at the rim, one floor quad per cell and two-band
// sides between kinds, then jitter, texture relaxation, vertex brightness,
// relief and normals.

#include <algorithm>
#include <cmath>

#include "core/data/DebugOpts.h"
#include "core/math/Colour.h"
#include "core/math/Noise.h"
#include "core/math/Random.h"
#include "terrain/CCubeMap.h"
#include "terrain/MapGen.h"
#include "terrain/view/MapMesh.h"

namespace {

// Leaving corner (x, y) in direction d: the corner reached, the cell that
// must have the type and the cell that must not.
struct Step {
  // Offset to the next corner. Corner (x, y) is the low-x, low-y corner of cell (x, y), so the
  // four cells around it are (x-1..x, y-1..y).
  int dx, dy;
  int kindX, kindY;
  int otherX, otherY;
};
// Each direction is a quarter turn from the one before: +y, -x, -y, +x. With x to the right and y
// up, the cell of the type is on the right of the walk, so a lone cell (5, 5) is walked (5, 5),
// (5, 6), (6, 6), (6, 5).
constexpr Step kSteps[4] = {
    {0, 1, 0, 0, -1, 0},
    {-1, 0, -1, 0, -1, -1},
    {0, -1, -1, -1, 0, -1},
    {1, 0, 0, -1, 0, 0},
};

bool Possible(const CCubeMap& g, uint8_t type, int x, int y, int d) {
  const Step& s = kSteps[d];
  return g.TypeAt(x + s.kindX, y + s.kindY) == type && g.TypeAt(x + s.otherX, y + s.otherY) != type;
}

Vec3 V(float x, float y, float z) { return Vec3(x, y, z); }
Vec3 operator+(const Vec3& a, const Vec3& b) { return V(a.x + b.x, a.y + b.y, a.z + b.z); }
Vec3 operator-(const Vec3& a, const Vec3& b) { return V(a.x - b.x, a.y - b.y, a.z - b.z); }
Vec3 operator*(float s, const Vec3& a) { return V(s * a.x, s * a.y, s * a.z); }

// One pass of outline smoothing over the crest (side +1) or the foot (-1).
void SmoothPass(std::vector<OutlinePoint>& pts, Vec3 OutlinePoint::*field, float side) {
  const size_t n = pts.size();
  if (n == 0) return;
  for (size_t i = 0; i < n; ++i) {
    // The indices wrap round because the outline is a closed loop; adding n first keeps the
    // unsigned subtraction from going below zero at i = 0.
    const Vec3& prev = pts[(i + n - 1) % n].*field;
    const Vec3& next = pts[(i + 1) % n].*field;
    const Vec3& here = pts[i].*field;
    Vec3 d = (prev - here) + (next - here);
    const float tx = next.x - prev.x, ty = next.y - prev.y;
    const float r = RandGameFloat(1.0f);
    d = d + side * r * V(ty, -tx, 0);
    d = d + 0.8f * Vec3(RandGameVec3());
    pts[i].work = d;
  }
  // The deltas are applied only after the whole loop has been measured, so each one is taken from
  // unmoved neighbours and does not depend on where the loop starts.
  for (OutlinePoint& p : pts) p.*field = p.*field + 0.2f * p.work;
}

// The five levels of a corner between its low, ground and high points.
Vec3 LevelPoint(const GridCell& c, int level) {
  const Vec3& L = c.MeshPoints[0];
  const Vec3& G = c.MeshPoints[1];
  const Vec3& H = c.MeshPoints[2];
  switch (level) {
    case 0: return L;
    // The plan position goes 35% of the way to the low point but the height only 10%, so the bank
    // starts shallow and then drops. With G at -0.25 and L at -2.5 the height is -0.475.
    case 1: return V(0.35f * L.x + 0.65f * G.x, 0.35f * L.y + 0.65f * G.y, 0.1f * L.z + 0.9f * G.z);
    case 2: return G;
    // Half way to the high point in plan but a quarter of the way up: from 0 to 2 this lies at
    // 0.5, so the upper band of a cliff is steeper than the lower.
    case 3: return V(0.5f * G.x + 0.5f * H.x, 0.5f * G.y + 0.5f * H.y, 0.75f * G.z + 0.25f * H.z);
    default: return H;
  }
}

// The vertex emitter: one vertex per corner and level, four requests make a
// quad of two triangles.
struct Emitter {
  const CCubeMap& grid;
  MapMesh& mesh;
  // Vertex index by corner and level, -1 until first requested. Neighbouring faces share the
  // entry, so later changes to a vertex cannot open a crack between them, and normals blend across
  // the faces.
  std::vector<int32_t> cache;
  uint32_t ring[4] = {};
  int count = 0;

  Emitter(const CCubeMap& g, MapMesh& m) : grid(g), mesh(m), cache(size_t(g.mWidth) * size_t(g.mHeight) * 5, -1) {}

  // Corners must lie inside the grid, since they index both the cache and the cells. The position
  // is read on the first request only, so the corner points must be final by then. Corner (3, 2)
  // at level 4 on a 128 wide grid uses slot (3 + 2 * 128) * 5 + 4 = 1299.
  void Emit(int cx, int cy, int level) {
    const size_t slot = (size_t(cx) + size_t(cy) * size_t(grid.mWidth)) * 5 + size_t(level);
    if (cache[slot] < 0) {
      cache[slot] = int32_t(mesh.mVertices.size());
      D3D_SIMP_VERT v{};
      v.pos = LevelPoint(grid.CellAt(cx, cy), level);
      mesh.mVertices.push_back(v);
    }
    // Requests must come in complete groups of four going round the quad; a stray one would shift
    // every later quad.
    ring[count++ & 3] = uint32_t(cache[slot]);
    if ((count & 3) == 0) {
      mesh.mIndices.insert(mesh.mIndices.end(), {ring[0], ring[1], ring[2], ring[2], ring[3], ring[0]});
    }
  }
  // The order p low, p high, q high, q low sets the facing; swapping the two levels turns the quad
  // round.
  void Quad(int px, int py, int pa, int pb, int qx, int qy) {
    Emit(px, py, pa);
    Emit(px, py, pb);
    Emit(qx, qy, pb);
    Emit(qx, qy, pa);
  }
};

// Rock is floored at its high points and water at its low points; -1 means that no floor is
// emitted.
int FloorLevel(uint8_t type) {
  switch (type) {
    case kCellRockWall: return 4;
    case kCellWater: return 0;
    case kCellVoid: return -1;
    default: return 2;
  }
}

// Sets all three points of every corner, so it has to run before the outlines are written back.
// Corners fewer than three steps from an edge are pushed outwards, and those near two edges move
// along both axes.
void BuildCornerPoints(CCubeMap& g) {
  const int W = g.mWidth, H = g.mHeight;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      float px = float(x), py = float(y), z = 0.0f;
      const int dist[4] = {x, y, W - 1 - x, H - 1 - y};
      const int dirs[4][2] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}};
      for (int e = 0; e < 4; ++e) {
        const int m = dist[e];
        if (m >= 3) continue;
        // The push fades inwards over three rows. With a noise value of 0.5 it is 19 at the edge,
        // 11.4 one corner in and 5.7 two corners in.
        float s = ValueNoise2D(0.17f * float(x), 0.17f * float(y), true) * 32.0f + 3.0f;
        if (m == 1) s *= 0.6f;
        if (m == 2) s *= 0.3f;
        px += s * float(dirs[e][0]);
        py += s * float(dirs[e][1]);
        // Dropping the outermost corners by 10 also marks them: ShadeVertices recognises the
        // depth, lifts them back and records the rim in the alpha.
        if (m == 0) z = -10.0f;
      }
      GridCell& c = g.CellAt(x, y);
      c.MeshPoints[0] = V(px, py, z - 2.5f);
      c.MeshPoints[1] = V(px, py, z - 0.25f);
      c.MeshPoints[2] = V(px, py, z + 2.5f);
    }
}

// A becomes the ground point, and B the high point for rock or the low point for the other types.
// Where outlines meet at a corner the last one written wins, so the order of the calls decides
// which shape is kept.
void WriteBack(CCubeMap& g, const std::vector<MapOutline>& list, bool rock) {
  for (const MapOutline& o : list)
    for (const OutlinePoint& p : o.points) {
      // Outlines can run along the far edge at column mWidth or row mHeight, where there is no
      // cell to hold the points.
      if (!g.InBounds(p.column, p.row)) continue;
      GridCell& c = g.CellAt(p.column, p.row);
      c.MeshPoints[1] = p.A;
      c.MeshPoints[rock ? 2 : 0] = p.B;
    }
}

void EmitCells(const CCubeMap& g, MapMesh& mesh) {
  const int W = g.mWidth, H = g.mHeight;
  Emitter e(g, mesh);
  // The last row and column get no floor, because a floor quad needs the corners at x + 1 and y +
  // 1.
  for (int y = 0; y + 1 < H; ++y)
    for (int x = 0; x + 1 < W; ++x) {
      const int level = FloorLevel(g.CellAt(x, y).Type);
      if (level < 0) continue;
      e.Emit(x, y, level);
      e.Emit(x + 1, y, level);
      e.Emit(x + 1, y + 1, level);
      e.Emit(x, y + 1, level);
    }
  // The outermost cells get no sides, which keeps all four neighbours and the edge corners inside
  // the grid.
  for (int y = 1; y + 1 < H; ++y)
    for (int x = 1; x + 1 < W; ++x) {
      const uint8_t type = g.CellAt(x, y).Type;
      if (type != kCellRockWall && type != kCellWater && type != kCellVoid) continue;
      // South, east, north, west: the neighbour and the edge p -> q.
      const int sides[4][6] = {{x, y + 1, x, y + 1, x + 1, y + 1},
                               {x + 1, y, x + 1, y + 1, x + 1, y},
                               {x, y - 1, x + 1, y, x, y},
                               {x - 1, y, x, y, x, y + 1}};
      for (const auto& s : sides) {
        const uint8_t nb = g.CellAt(s[0], s[1]).Type;
        if (type == kCellRockWall) {
          if (nb >= kCellRockWall) continue;
          // Rising levels along p -> q turn the cliff towards the neighbour. The falling levels
          // used for water and void below turn the bank towards the inside of the cell.
          e.Quad(s[2], s[3], 2, 3, s[4], s[5]);
          e.Quad(s[2], s[3], 3, 4, s[4], s[5]);
        } else {
          if (nb == type) continue;
          e.Quad(s[2], s[3], 2, 1, s[4], s[5]);
          e.Quad(s[2], s[3], 1, 0, s[4], s[5]);
        }
      }
    }
}

// Pulls the texture coordinates of raised vertices towards the centres of their triangles. The
// offsets are summed over all triangles of a vertex, not averaged. In a triangle with u of 0, 0
// and 3 the mean is 1, so it contributes moves of +0.4, +0.4 and -0.8.
void RelaxTexCoords(MapMesh& mesh) {
  std::vector<float> du(mesh.mVertices.size()), dv(mesh.mVertices.size());
  for (int pass = 0; pass < 2; ++pass) {
    std::fill(du.begin(), du.end(), 0.0f);
    std::fill(dv.begin(), dv.end(), 0.0f);
    for (size_t t = 0; t + 2 < mesh.mIndices.size(); t += 3) {
      const uint32_t* idx = &mesh.mIndices[t];
      float mu = 0, mv = 0;
      for (int k = 0; k < 3; ++k) mu += mesh.mVertices[idx[k]].u, mv += mesh.mVertices[idx[k]].v;
      mu /= 3.0f, mv /= 3.0f;
      for (int k = 0; k < 3; ++k) {
        du[idx[k]] += mu - mesh.mVertices[idx[k]].u;
        dv[idx[k]] += mv - mesh.mVertices[idx[k]].v;
      }
    }
    for (size_t i = 0; i < mesh.mVertices.size(); ++i) {
      D3D_SIMP_VERT& v = mesh.mVertices[i];
      // The test needs heights without relief, so this runs before the relief is added. Lower
      // vertices keep their plan mapping, so the open floor stays undistorted.
      if (v.pos.z < 0.5f) continue;
      v.u += 0.4f * du[i];
      v.v += 0.4f * dv[i];
    }
  }
}

// Turns the height bands of the flat mesh into brightness, lowers thin rock and resolves the rim
// marker. All thresholds refer to heights without relief, so the relief must be added afterwards.
void ShadeVertices(MapMesh& mesh, const CCubeMap& g, const MeshRelief& relief) {
  const bool noisy = IsDebugOpt(DBG_NOISY);
  for (D3D_SIMP_VERT& v : mesh.mVertices) {
    const float x = v.pos.x, y = v.pos.y, z = v.pos.z;
    float n = ValueNoise2D(2.737f * x, 2.737f * y, true);
    const float e = EntranceProximity(Vec3(x, y, z), relief.mainA, relief.mainB);
    // Draws the noise towards its neutral 0.5 near the main entrances.
    if (e > 0.0f) n += e * (0.5f - n);
    if (!noisy) n = 0.5f;
    const float s = std::clamp((n - 0.5f) * 2.0f + 0.5f, 0.0f, 1.0f);
    // Drawn once per vertex whatever the debug switch says, so the switch does not shift the
    // gameplay stream. At n = 0.5 the brightness falls between 0.7 and 1.
    float b = std::clamp(RandGameRange(-0.2f, 0.3f) + 0.7f + 0.4f * s, 0.0f, 1.0f);
    int k = 0;
    const float probes[4][2] = {{x - 0.5f, y - 0.5f}, {x + 0.5f, y - 0.5f}, {x + 0.5f, y + 0.5f}, {x - 0.5f, y + 0.5f}};
    for (const auto& p : probes) {
      // Far-off rim points truncate to cells off the grid, which read as rock.
      const int cx = std::isfinite(p[0]) && std::fabs(p[0]) < 1e6f ? int(p[0]) : -1;
      const int cy = std::isfinite(p[1]) && std::fabs(p[1]) < 1e6f ? int(p[1]) : -1;
      if (g.TypeAt(cx, cy) == kCellRockWall) ++k;
    }
    float nz = z;
    if (z > 0.5f) {
      // Height is kept in proportion to the rock around the vertex. At n = 0.5 a crest at 2.5
      // stays at 2.5 with four rock cells and sinks to 1.5625 with one.
      nz = z * (0.25f * float(k) * n + 0.5f);
      if (z > 1.5f) b = (0.8f * n + 0.6f) * b;
    }
    if (z > 0.1f && z < 2.0f && k < 2) b = 1.0f;
    if (nz < 0.25f) {
      // A single rock cell darkens the ground as much as two: the factor is 0.4 for either and 0.1
      // for three.
      if (k == 1) k = 2;
      if (k >= 1) b *= 1.0f - 0.3f * float(k);
    }
    float alpha = 0.0f;
    // Undoes the rim drop of 10, so a rim crest at -7.5 returns to 2.5 with alpha 1. It comes
    // after the darkening test, which therefore still sees the rim as low ground.
    if (nz < -5.0f) {
      nz += 10.0f;
      alpha = 1.0f;
    }
    v.pos.z = nz;
    v.colour = ColourToARGB(Vec4{b, b, b, alpha});
  }
}

}  // namespace

float MeshRelief::Height(const Vec3& p) const { return ctx ? TerrainNoiseHeight(p, *ctx, mainA, mainB) : 0.0f; }

namespace mapmesh {

// Marks every directed edge between the type and another kind, then walks from each unused edge
// until it returns to its starting corner. Used edges are cleared on the way, so a loop is not
// traced again from another of its corners.
void TraceOutlines(const CCubeMap& g, uint8_t type, std::vector<MapOutline>& out) {
  out.clear();
  const int W = g.mWidth, H = g.mHeight;
  if (W < 2 || H < 2) return;
  std::vector<uint8_t> flags(size_t(W) * size_t(H), 0);
  auto at = [&](int x, int y) -> uint8_t& { return flags[size_t(x) + size_t(y) * size_t(W)]; };
  for (int y = 1; y < H; ++y)
    for (int x = 1; x < W; ++x)
      for (int d = 0; d < 4; ++d)
        if (Possible(g, type, x, y, d)) at(x, y) |= uint8_t(1u << d);
  const float footZ = type == kCellRockWall ? 0.0f : -0.25f;
  const float crestZ = type == kCellRockWall ? 2.0f : -2.0f;
  // An outline never has more points than there are corners.
  const size_t cap = size_t(W + 1) * size_t(H + 1);
  for (int y = 1; y < H; ++y)
    for (int x = 1; x < W; ++x)
      for (int d0 = 0; d0 < 4; ++d0) {
        if (!(at(x, y) & (1u << d0)) || !Possible(g, type, x, y, d0)) continue;
        MapOutline o;
        auto add = [&](int cx, int cy) {
          OutlinePoint p;
          p.A = V(float(cx), float(cy), footZ);
          p.B = V(float(cx), float(cy), crestZ);
          p.column = cx;
          p.row = cy;
          p.work = V(0, 0, 0);
          o.points.push_back(p);
        };
        add(x, y);
        at(x, y) &= uint8_t(~(1u << d0));
        int cx = x + kSteps[d0].dx, cy = y + kSteps[d0].dy, arrival = d0;
        while ((cx != x || cy != y) && o.points.size() < cap) {
          add(cx, cy);
          int leave = -1;
          for (int t = 1; t <= 4; ++t) {
            // Tries the left turn first, with y up. The choice matters only where two cells of the
            // type touch diagonally: the walk then crosses over to the other cell and both can
            // share one outline.
            const int d = (arrival + t) & 3;
            if (Possible(g, type, cx, cy, d)) {
              leave = d;
              break;
            }
          }
          if (leave < 0) break;
          if (g.InBounds(cx, cy)) at(cx, cy) &= uint8_t(~(1u << leave));
          cx += kSteps[leave].dx;
          cy += kSteps[leave].dy;
          arrival = leave;
        }
        out.push_back(std::move(o));
      }
}

// Needs final positions, because the bounds are taken from them as well. The cross product is not
// normalised before summing: its length is twice the triangle's area, which gives the weighting.
void BuildNormals(MapMesh& mesh) {
  for (D3D_SIMP_VERT& v : mesh.mVertices) v.normal = {0, 0, 0};
  for (size_t t = 0; t + 2 < mesh.mIndices.size(); t += 3) {
    D3D_SIMP_VERT* p[3] = {&mesh.mVertices[mesh.mIndices[t]], &mesh.mVertices[mesh.mIndices[t + 1]],
                           &mesh.mVertices[mesh.mIndices[t + 2]]};
    const xm::Vector3 n = xm::Cross(xm::Subtract(p[1]->pos, p[0]->pos), xm::Subtract(p[2]->pos, p[0]->pos));
    for (D3D_SIMP_VERT* v : p) v->normal = xm::Add(v->normal, n);
  }
  mesh.mBoundsMin = V(1e30f, 1e30f, 1e30f);
  mesh.mBoundsMax = V(-1e30f, -1e30f, -1e30f);
  for (D3D_SIMP_VERT& v : mesh.mVertices) {
    v.normal = xm::Length(v.normal) > 1e-12f ? xm::Normalise(v.normal) : xm::Vector3{0, 0, 1};
    // Tangent along +x flattened onto the surface, binormal across it.
    xm::Vector3 t = xm::Subtract(xm::Vector3{1, 0, 0}, xm::Scale(v.normal, v.normal.x));
    // A normal along the x axis leaves nothing of +x on the surface, so +y is used instead.
    t = xm::Length(t) > 1e-6f ? xm::Normalise(t) : xm::Vector3{0, 1, 0};
    v.tangent = t;
    v.binormal = xm::Cross(v.normal, t);
    mesh.mBoundsMin = V(std::min(mesh.mBoundsMin.x, v.pos.x), std::min(mesh.mBoundsMin.y, v.pos.y),
                        std::min(mesh.mBoundsMin.z, v.pos.z));
    mesh.mBoundsMax = V(std::max(mesh.mBoundsMax.x, v.pos.x), std::max(mesh.mBoundsMax.y, v.pos.y),
                        std::max(mesh.mBoundsMax.z, v.pos.z));
  }
  mesh.mTip = V(mesh.mBoundsMax.x, 0.5f * (mesh.mBoundsMin.y + mesh.mBoundsMax.y),
                0.5f * (mesh.mBoundsMin.z + mesh.mBoundsMax.z));
}

}  // namespace mapmesh

// The order of the steps matters: outlines are smoothed before they reach the corner points,
// corner points are final before vertices are emitted, and shading precedes the relief. The grid
// is changed too, in its corner points and elevations.
void Map2Mesh(MapMesh& mesh, CCubeMap& grid, const MeshRelief& relief) {
  mesh.Clear();
  mapmesh::TraceOutlines(grid, kCellRockWall, mesh.mRock);
  mapmesh::TraceOutlines(grid, kCellWater, mesh.mWater);
  mapmesh::TraceOutlines(grid, kCellVoid, mesh.mVoid);
  for (auto* list : {&mesh.mRock, &mesh.mWater, &mesh.mVoid})
    for (MapOutline& o : *list) {
      // The crest pass, the foot pass and the list order above fix which random draws each point
      // receives; reordering them changes the map of a given seed.
      SmoothPass(o.points, &OutlinePoint::B, 1.0f);
      SmoothPass(o.points, &OutlinePoint::A, -1.0f);
    }
  BuildCornerPoints(grid);
  WriteBack(grid, mesh.mWater, false);
  WriteBack(grid, mesh.mRock, true);
  WriteBack(grid, mesh.mVoid, false);
  EmitCells(grid, mesh);
  for (D3D_SIMP_VERT& v : mesh.mVertices) {
    v.pos.z += RandGameRange(-0.2f, 0.1f);
    // Texture coordinates follow the plan position and advance by one every 7 cells.
    v.u = v.pos.x / 7.0f;
    v.v = v.pos.y / 7.0f;
  }
  RelaxTexCoords(mesh);
  ShadeVertices(mesh, grid, relief);
  for (D3D_SIMP_VERT& v : mesh.mVertices) v.pos.z += relief.Height(Vec3(v.pos));
  mapmesh::BuildNormals(mesh);
  for (int y = 0; y < grid.mHeight; ++y)
    for (int x = 0; x < grid.mWidth; ++x) {
      GridCell& c = grid.CellAt(x, y);
      // The relief is sampled at the cell centre and the type's offset added, so with a relief of
      // 0.5 rock stands at 2.5 and water at -0.5.
      float h = relief.Height(V(float(x) + 0.5f, float(y) + 0.5f, 0.0f));
      if (c.Type == kCellRockWall) h += 2.0f;
      if (c.Type == kCellObstacle) h += 1.0f;
      if (c.Type == kCellWater) h -= 1.0f;
      c.Elevation = h;
    }
}
