/*
 * Traces the edge of open ground round a focus point as two linked outlines, draws them as fading
 * quads, and separately computes shore marks, clearance numbers and the drift of the cloud shadow.
 * For the outlines, TraceBoundary passes grid corners to MarchCorner, which adds shared edge
 * points to an Outline and links them. Finish then averages and smooths the points and leaves in
 * work the unit normals that DrawBoundary reads, so it must run once, after the last link.
 */
#include "terrain/view/TerrainOverlays.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "core/math/Colour.h"
#include "platform/gfx/Effect.h"
#include "platform/os/CRand.h"
#include "render/gfx/Gfx.h"
#include "render/gfx/Technique.h"
#include "render/textures/Texturehandler.h"
#include "terrain/CCubeMap.h"

Vec3 PerpXY(const Vec3& v) { return Vec3(v.y, -v.x, 0.0f); }

// Both corners beside a cell edge add a point for it. The second is summed here, not averaged;
// Finish halves the sum for vertices with both links, while an open end has had one point only and
// is left whole.
int32_t Outline::AddPoint(Key key, const Vec3& p) {
  auto it = mKeys.find(key);
  if (it == mKeys.end()) {
    OutlineVertex v;
    v.self = int32_t(mVertices.size());
    v.key = key.first;
    v.position = p;
    mVertices.push_back(v);
    mKeys.emplace(key, v.self);
    return v.self;
  }
  OutlineVertex& v = mVertices[size_t(it->second)];
  if (v.prev < 0 || v.next < 0) {
    v.position = Vec3(v.position.x + p.x, v.position.y + p.y, v.position.z + p.z);
  } else {
    const float z = float(os::CRand()) * 2.0f / 32767.0f - 1.0f;
    const float y = float(os::CRand()) * 2.0f / 32767.0f - 1.0f;
    const float x = float(os::CRand()) * 2.0f / 32767.0f - 1.0f;
    v.position = Vec3(v.position.x + 0.1f * x, v.position.y + 0.1f * y, v.position.z + 0.1f * z);
  }
  return v.self;
}

void Outline::Link(int32_t from, int32_t to) {
  mVertices[size_t(from)].next = to;
  mVertices[size_t(to)].prev = from;
}

// A vertex with both links ends at half its own place plus a quarter of each neighbour's: between
// neighbours at 0, a 4 becomes 2. The deltas are all taken before any is applied, so vertex order
// does not matter. Open ends stay put.
void Outline::Smooth() {
  for (OutlineVertex& v : mVertices) {
    v.work = Vec3(0, 0, 0);
    if (v.prev < 0 || v.next < 0) continue;
    const Vec3& a = mVertices[size_t(v.prev)].position;
    const Vec3& b = mVertices[size_t(v.next)].position;
    v.work = Vec3(a.x + b.x - 2 * v.position.x, a.y + b.y - 2 * v.position.y, a.z + b.z - 2 * v.position.z);
  }
  for (OutlineVertex& v : mVertices)
    v.position = Vec3(v.position.x + 0.25f * v.work.x, v.position.y + 0.25f * v.work.y, v.position.z + 0.25f * v.work.z);
}

void Outline::Subdivide() {
  // Fixed before the loop, so the midpoints appended below are not split in turn.
  const size_t n = mVertices.size();
  for (size_t i = 0; i < n; ++i) {
    if (mVertices[i].next < 0) continue;
    const int32_t next = mVertices[i].next;
    OutlineVertex m;
    m.self = int32_t(mVertices.size());
    m.key = mVertices[i].key;
    const Vec3& a = mVertices[i].position;
    const Vec3& b = mVertices[size_t(next)].position;
    m.position = Vec3(0.5f * (a.x + b.x), 0.5f * (a.y + b.y), 0.5f * (a.z + b.z));
    m.prev = int32_t(i);
    m.next = next;
    // This may move the storage, so a and b are dead from here and the neighbours are reached by
    // index.
    mVertices.push_back(m);
    mVertices[i].next = m.self;
    mVertices[size_t(next)].prev = m.self;
  }
}

void Outline::Finish(bool subdivide) {
  for (OutlineVertex& v : mVertices)
    if (v.prev >= 0 && v.next >= 0) v.position = Vec3(0.5f * v.position.x, 0.5f * v.position.y, 0.5f * v.position.z);
  Smooth();
  if (subdivide) {
    Subdivide();
    // The midpoints already lie at the mean of their neighbours, so this pass moves the older
    // vertices between them.
    Smooth();
  }
  for (OutlineVertex& v : mVertices) {
    // Sums the perpendiculars (dy, -dx) of the links on either side, so the longer link weighs
    // more. If they cancel, the normal stays zero instead of dividing by zero.
    Vec3 n(0, 0, 0);
    if (v.prev >= 0) {
      const Vec3& a = mVertices[size_t(v.prev)].position;
      n = Vec3(n.x + (v.position.y - a.y), n.y - (v.position.x - a.x), 0);
    }
    if (v.next >= 0) {
      const Vec3& b = mVertices[size_t(v.next)].position;
      n = Vec3(n.x + (b.y - v.position.y), n.y - (b.x - v.position.x), 0);
    }
    const float l = std::sqrt(n.x * n.x + n.y * n.y);
    v.work = l > 0.0f ? Vec3(n.x / l, n.y / l, 0) : Vec3(0, 0, 0);
  }
}

namespace {

constexpr int kMapWidth = 128;

// Marching squares over one corner: the four cells in ring order (bits 1,
// 2, 4, 8), their centre points, and the code's segments, each running so
// that its normal (dy, -dx) points towards the inside cells.
void MarchCorner(Outline& o, int code, const int32_t cell[4], const Vec3 point[4]) {
  if (code == 0 || code == 15) return;
  auto inside = [&](int i) { return (code >> i) & 1; };
  auto edge = [&](int i) {
    const int j = (i + 1) & 3;
    // Smaller index first, so that both corners touching the edge find the same vertex.
    const Outline::Key key{std::min(cell[i], cell[j]), std::max(cell[i], cell[j])};
    const Vec3 m(0.5f * (point[i].x + point[j].x), 0.5f * (point[i].y + point[j].y),
                 0.5f * (point[i].z + point[j].z));
    return std::make_pair(key, m);
  };
  auto segment = [&](int from, int to) {
    const auto a = edge(from), b = edge(to);
    const int32_t va = o.AddPoint(a.first, a.second);
    const int32_t vb = o.AddPoint(b.first, b.second);
    o.Link(va, vb);
  };
  // Two inside cells on a diagonal: each is cut off by its own segment, so cells that touch only
  // at a corner are not joined.
  if (code == 5 || code == 10) {
    for (int i = 0; i < 4; ++i)
      if (inside(i)) segment(i, (i + 3) & 3);
    return;
  }
  // The inside cells now form one run round the ring, with one edge out and one in. Code 1 leaves
  // at edge 0 and enters at edge 3: the segment goes from (x, y + 0.5) to (x - 0.5, y), and its
  // normal (-0.5, 0.5) points to cell 0.
  int leave = -1, enter = -1;
  for (int i = 0; i < 4; ++i) {
    const int j = (i + 1) & 3;
    if (inside(i) && !inside(j)) leave = i;
    if (!inside(i) && inside(j)) enter = i;
  }
  if (leave >= 0 && enter >= 0) segment(leave, enter);
}

}  // namespace

bool TraceBoundary(const CCubeMap& g, const Vec3& focus, Outline& a, Outline& b) {
  a = Outline();
  b = Outline();
  const int32_t at = g.CellIndexAt(focus);
  if (at < 0 || g.mWidth <= 0) return false;
  const int cx = at % g.mWidth, cy = at / g.mWidth;
  // Keeps the corners within 1 to 126: a focus in column 5 gives 1 to 20, one in column 120 gives
  // 104 to 126.
  auto clampC = [](int v) { return std::clamp(v, 1, kMapWidth - 1); };
  for (int y = clampC(cy - 16); y < clampC(cy + 16); ++y)
    for (int x = clampC(cx - 16); x < clampC(cx + 16); ++x) {
      const int cells[4][2] = {{x - 1, y}, {x, y}, {x, y - 1}, {x - 1, y - 1}};
      const float centres[4][2] = {{x - 0.5f, y + 0.5f}, {x + 0.5f, y + 0.5f}, {x + 0.5f, y - 0.5f}, {x - 0.5f, y - 0.5f}};
      int codeA = 0, codeB = 0;
      int32_t index[4];
      Vec3 point[4];
      for (int i = 0; i < 4; ++i) {
        const int px = cells[i][0], py = cells[i][1];
        index[i] = px + py * kMapWidth;
        const bool in = g.InBounds(px, py);
        const GridCell* c = in ? &g.CellAt(px, py) : nullptr;
        const bool walkable = c && c->Type == kCellOpen;
        if (walkable) codeA |= 1 << i;
        if (walkable && c->HighClearance == 0) codeB |= 1 << i;
        float z = c ? c->Elevation - 0.5f : -0.5f;
        // Walls and cells off the grid count 2 lower, pulling the outline down beside them: open
        // ground at 3 gives 2.5, a wall at 3 gives 0.5, and their shared point lies at 1.5.
        if (!c || c->Type == kCellRockWall) z -= 2.0f;
        point[i] = Vec3(centres[i][0], centres[i][1], z);
      }
      if ((codeA == 0 || codeA == 15) && (codeB == 0 || codeB == 15)) continue;
      MarchCorner(a, codeA, index, point);
      MarchCorner(b, codeB, index, point);
    }
  a.Finish(true);
  b.Finish(false);
  return true;
}

int BoundaryAlphaA(float d) { return std::min(int(std::clamp(1.0f - d / 16.0f, 0.0f, 1.0f) * 512.0f), 128); }
int BoundaryAlphaB(float d) { return std::min(int(std::clamp(1.0f - d / 16.0f, 0.0f, 1.0f) * 160.0f), 128); }

void DrawBoundary(const CCubeMap& g, const Vec3& focus) {
  Outline a, b;
  if (!TraceBoundary(g, focus, a, b)) return;
  auto distance = [&](const Vec3& p) { return std::hypot(p.x - focus.x, p.y - focus.y); };
  auto vertex = [](const Vec3& p, const Vec3& n, float s, int alpha, uint32_t rgb, float u, float v) {
    Gfx::SetColour(uint32_t(alpha) << 24 | rgb);
    Gfx::SetTexCoord(u, v);
    Gfx::Vertex3(p.x + n.x * s, p.y + n.y * s, p.z + n.z * s);
  };
  for (const OutlineVertex& v : a.mVertices) {
    if (v.next < 0) continue;
    const int alpha = BoundaryAlphaA(distance(v.position));
    if (alpha < 1) continue;
    const OutlineVertex& n = a.mVertices[size_t(v.next)];
    // The normal points into the open ground, so the quad fades from alpha at 0.4 outside the
    // outline to nothing at 1.2 inside.
    vertex(v.position, v.work, -0.4f, alpha, 0x66AAFF, 0, 0);
    vertex(n.position, n.work, -0.4f, alpha, 0x66AAFF, 1, 0);
    vertex(n.position, n.work, 1.2f, 0, 0x66AAFF, 1, 1);
    vertex(v.position, v.work, 1.2f, 0, 0x66AAFF, 0, 1);
  }
  // The marks beside walls and boulders: small squares along outline B (the
  // scene's sprite atlas is not built, so they are drawn plain).
  for (const OutlineVertex& v : b.mVertices) {
    if (v.next < 0) continue;
    const int alpha = BoundaryAlphaB(distance(v.position));
    if (alpha < 1) continue;
    const OutlineVertex& n = b.mVertices[size_t(v.next)];
    const Vec3 av(0.6f * v.work.x, 0.6f * v.work.y, 0.0f);
    const Vec3 bv = PerpXY(av);
    const Vec3 m(0.5f * (v.position.x + n.position.x), 0.5f * (v.position.y + n.position.y),
                 0.5f * (v.position.z + n.position.z));
    // Centres the square on the link and starts it just inside the outline. With normal (1, 0), av
    // is (0.6, 0), bv is (0, -0.6) and c is m + (0.06, 0.3).
    const Vec3 c(m.x - 0.5f * (bv.x - 0.2f * av.x), m.y - 0.5f * (bv.y - 0.2f * av.y), m.z);
    const Vec3 zero(0, 0, 0);
    vertex(c, zero, 0, alpha, 0xAAFF66, 0, 0);
    vertex(Vec3(c.x + bv.x, c.y + bv.y, c.z), zero, 0, alpha, 0xAAFF66, 1, 0);
    vertex(Vec3(c.x + bv.x + av.x, c.y + bv.y + av.y, c.z), zero, 0, alpha, 0xAAFF66, 1, 1);
    vertex(Vec3(c.x + av.x, c.y + av.y, c.z), zero, 0, alpha, 0xAAFF66, 0, 1);
  }
}

std::vector<ShoreShadow> ShoreShadows(const CCubeMap& g) {
  std::vector<ShoreShadow> out;
  auto wet = [&](int x, int y) {
    const uint8_t t = g.TypeAt(x, y);
    return t == kCellWater || t == kCellVoid;
  };
  // The border cells are left out so that all eight neighbours lie on the grid.
  for (int y = 1; y <= g.mHeight - 2; ++y)
    for (int x = 1; x <= g.mWidth - 2; ++x) {
      if (wet(x, y)) continue;
      int k = 0;
      for (int j = -1; j <= 1; ++j)
        for (int i = -1; i <= 1; ++i)
          if ((i || j) && wet(x + i, y + j)) ++k;
      if (k > 2) out.push_back({float(x) + 0.5f, float(y) + 0.5f, 1.85f, float(k + 8)});
    }
  return out;
}

Vec3 OverlayColour(float b) {
  static const Vec3 K[5] = {Vec3(0, 0, 1), Vec3(1, 0, 0), Vec3(1, 0.5f, 0), Vec3(1, 1, 0), Vec3(1, 1, 1)};
  const float half = std::max(b, 0.0f) / 2.0f;
  // The cap keeps K[k + 1] in the table. Value 3 gives k 1 and t 0.5, halfway from red to orange;
  // 8 gives k 3 and t 1, white.
  const int k = std::min(int(half), 3);
  const float t = half - float(k);
  const Vec3& a = K[k];
  const Vec3& c = K[k + 1];
  return Vec3((1 - t) * a.x + t * c.x, (1 - t) * a.y + t * c.y, (1 - t) * a.z + t * c.z);
}

std::vector<LabelOverlay::WorldText> OverlayNumbers(const CCubeMap& g, bool clearance) {
  std::vector<LabelOverlay::WorldText> out;
  for (int y = 0; y < g.mHeight; ++y)
    for (int x = 0; x < g.mWidth; ++x) {
      const GridCell& cell = g.CellAt(x, y);
      if (cell.Type == kCellVoid) continue;
      const int b = clearance ? cell.Clearance : cell.HighClearance;
      const Vec3 at(float(x) + 0.5f, float(y) + 0.5f, 0.0f);
      out.push_back({Vec3(at.x, at.y, g.HeightAt(at)), std::to_string(b), ColourToARGBOpaque(OverlayColour(float(b)))});
    }
  return out;
}

Vec4 CloudOffset(double T) {
  // The remainders are taken in double, so a long game time does not coarsen the motion. x climbs
  // from 0 to 1 every 120 seconds and starts over; y swings between -2 and 2, z between 0 and 0.5.
  // At T 160, x is 0.333 and y peaks at 2.
  const double two = 2.0 * std::numbers::pi;
  return Vec4{float(std::fmod(T, 120.0) / 120.0), float(2.0 * std::sin(two * std::fmod(T, 640.0) / 640.0)),
              float(0.25 + 0.25 * std::sin(two * std::fmod(T, 190.0) / 190.0)), 0.0f};
}

void BindGroundShading(double T) {
  gfx::Effect* effect = Gfx::GetEffect();
  Texturehandler* h = Texturehandler::Get();
  if (!effect || !h) return;
  // A texture that is not there leaves its slot as it was; the offset is still set.
  if (gfx::Texture* t = h->GetTexture(LoadTexture("Tex/CloudShadow.BMP"))) effect->SetTexture("g_txScene2", t);
  if (gfx::Texture* t = h->GetTexture(LoadTexture("Tex/Rumple.BMP"))) effect->SetTexture("g_txScene3", t);
  const Vec4 o = CloudOffset(T);
  const float v[4] = {o.x, o.y, o.z, o.w};
  effect->SetVector("g_vCloudOffset", v);
}
