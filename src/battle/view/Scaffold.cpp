/*
 * Builds the construction scaffold from immediate-mode quads and grows it over a structure's
 * cluster boxes. DrawScaffold makes two passes: it turns build progress into pass progress, asks
 * GrownBox for each box's present extent, and draws that box as a frame in the first pass and a
 * solid in the second. Frames are made of truss panels, panels of beams, and beams and solids of
 * shaded quads, so vertices are emitted only in DrawShadedQuad. The batch is opened and closed
 * once per pass around the whole cluster loop.
 */
#include "battle/view/Scaffold.h"

#include <algorithm>
#include <cmath>

#include "battle/view/ClusterCache.h"
#include "core/math/Colour.h"
#include "platform/gfx/Effect.h"
#include "render/gfx/D3DDevice.h"
#include "render/gfx/Gfx.h"
#include "render/gfx/ShaderPath.h"
#include "render/gfx/Technique.h"
#include "render/textures/Texturehandler.h"

namespace {

Vec3 Add(const Vec3& a, const Vec3& b) { return Vec3(a.x + b.x, a.y + b.y, a.z + b.z); }
Vec3 Sub(const Vec3& a, const Vec3& b) { return Vec3(a.x - b.x, a.y - b.y, a.z - b.z); }
Vec3 Mul(const Vec3& a, float s) { return Vec3(a.x * s, a.y * s, a.z * s); }
float Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec3 Cross(const Vec3& a, const Vec3& b) {
  return Vec3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}
Vec3 Unit(Vec3 v) {
  v.Normalise();
  return v;
}
// The negated test sends NaN to 0 too. GrownBox can produce 0/0 when a box edge lies exactly at
// -0.5 and e is 0.
float Clamp01(float x) { return !(x > 0.0f) ? 0.0f : x > 1.0f ? 1.0f : x; }

// The corner of a box by the signs of x, y and z.
Vec3 Corner(const Vec3& c, const Vec3& h, int sx, int sy, int sz) {
  return Vec3(c.x + float(sx) * h.x, c.y + float(sy) * h.y, c.z + float(sz) * h.z);
}

}  // namespace

namespace Scaffold {

void DrawShadedQuad(int alpha1, int alpha2, const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3) {
  // The cross product of the diagonals gives the normal. Corners listed counter-clockwise as seen
  // from outside give an outward one: (0,0), (1,0), (1,1), (0,1) in the xy plane give +z.
  // Reversing the order flips the encoded colour.
  const Vec3 n = Unit(Cross(Sub(p1, p3), Sub(p2, p0)));
  const uint32_t rgb = ColourToARGBOpaque(Vec3(n.x * 0.5f + 0.5f, n.y * 0.5f + 0.5f, n.z * 0.5f + 0.5f)) & 0xFFFFFFu;
  const float ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
  Vec3 u, v;
  // The texture is projected along the normal's largest axis, so a quad is never mapped edge-on.
  // The 0.25 factor below spreads one texture width over 4 units.
  if (ax >= ay && ax >= az)
    u = Vec3(0, 1, 0), v = Vec3(0, 0, 1);
  else if (ay >= az)
    u = Vec3(1, 0, 0), v = Vec3(0, 0, 1);
  else
    u = Vec3(0, 1, 0), v = Vec3(1, 0, 0);
  const Vec3* corners[4] = {&p0, &p1, &p2, &p3};
  for (int i = 0; i < 4; ++i) {
    const uint32_t a = uint32_t(std::clamp(i < 2 ? alpha1 : alpha2, 0, 255));
    Gfx::SetColour((a << 24) | rgb);
    Gfx::SetTexCoord(0.25f * Dot(*corners[i], u), 0.25f * Dot(*corners[i], v));
    Gfx::Vertex3v(*corners[i]);
  }
}

void DrawBeam(const Vec3& a, const Vec3& b, float w, float ext) {
  const Vec3 d = Unit(Sub(b, a));
  const float ax = std::fabs(d.x), ay = std::fabs(d.y), az = std::fabs(d.z);
  // The reference axis must not be parallel to the beam, or the cross product would vanish; x
  // replaces y when the beam runs mainly along y.
  const Vec3 reference = ay >= ax && ay >= az ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
  const Vec3 s1 = Unit(Cross(d, reference));
  const Vec3 s2 = Unit(Cross(d, s1));
  const Vec3 from = Sub(a, Mul(d, ext)), to = Add(b, Mul(d, ext));
  // The section's corners lie 2w from the axis, so its diagonal is 4w: 0.08 for a width of 0.02.
  // They run counter-clockwise about d, which is why the cap at the start lists them backwards to
  // face outward.
  const Vec3 k[4] = {Mul(s1, 2 * w), Mul(s2, 2 * w), Mul(s1, -2 * w), Mul(s2, -2 * w)};
  DrawShadedQuad(255, 204, Add(to, k[0]), Add(to, k[1]), Add(to, k[2]), Add(to, k[3]));
  DrawShadedQuad(136, 136, Add(from, k[3]), Add(from, k[2]), Add(from, k[1]), Add(from, k[0]));
  const int sides[4][2] = {{51, 102}, {51, 34}, {51, 102}, {51, 102}};
  for (int i = 0; i < 4; ++i) {
    const Vec3& e0 = k[i];
    const Vec3& e1 = k[(i + 1) % 4];
    DrawShadedQuad(sides[i][0], sides[i][1], Add(from, e0), Add(from, e1), Add(to, e1), Add(to, e0));
  }
}

// Only the edges p0-p1 and p2-p3 get beams, with a strut between their midpoints; the other two
// edges are left to neighbouring panels. Braces run from the first midpoint to p2 and p3.
void DrawTrussPanel(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, bool braced) {
  DrawBeam(p0, p1, 0.02f, 0.1f);
  DrawBeam(p2, p3, 0.02f, 0.1f);
  const Vec3 m01 = Mul(Add(p0, p1), 0.5f), m23 = Mul(Add(p2, p3), 0.5f);
  DrawBeam(m01, m23, 0.018f, 0.075f);
  if (braced) {
    DrawBeam(m01, p2, 0.015f, 0.0f);
    DrawBeam(m01, p3, 0.015f, 0.0f);
  }
}

void DrawBoxFrame(const Vec3& c, const Vec3& size) {
  const Vec3 h = Mul(size, 0.5f);
  auto P = [&](int x, int y, int z) { return Corner(c, h, x, y, z); };
  // The corner orders are chosen so that the six panels cover the box's twelve edges once each:
  // the first two give the y edges, the next two the z edges, the last two the x edges. A changed
  // order would double some edges and lose others.
  DrawTrussPanel(P(-1, -1, -1), P(-1, 1, -1), P(1, 1, -1), P(1, -1, -1), false);
  DrawTrussPanel(P(-1, -1, 1), P(-1, 1, 1), P(1, 1, 1), P(1, -1, 1), false);
  DrawTrussPanel(P(-1, 1, -1), P(-1, 1, 1), P(-1, -1, 1), P(-1, -1, -1), true);
  DrawTrussPanel(P(1, -1, -1), P(1, -1, 1), P(1, 1, 1), P(1, 1, -1), true);
  DrawTrussPanel(P(-1, -1, -1), P(1, -1, -1), P(1, -1, 1), P(-1, -1, 1), true);
  DrawTrussPanel(P(-1, 1, -1), P(1, 1, -1), P(1, 1, 1), P(-1, 1, 1), true);
}

void DrawSolidBox(const Vec3& c, const Vec3& size) {
  const Vec3 h = Mul(size, 0.5f);
  auto P = [&](int x, int y, int z) { return Corner(c, h, x, y, z); };
  DrawShadedQuad(255, 204, P(-1, -1, 1), P(1, -1, 1), P(1, 1, 1), P(-1, 1, 1));
  DrawShadedQuad(136, 136, P(-1, -1, -1), P(-1, 1, -1), P(1, 1, -1), P(1, -1, -1));
  // On the four sides the first two corners are the bottom ones, so the alphas run from bottom to
  // top, here 68 to 255.
  DrawShadedQuad(68, 255, P(-1, -1, -1), P(1, -1, -1), P(1, -1, 1), P(-1, -1, 1));
  DrawShadedQuad(136, 34, P(1, 1, -1), P(-1, 1, -1), P(-1, 1, 1), P(1, 1, 1));
  DrawShadedQuad(51, 187, P(1, -1, -1), P(1, 1, -1), P(1, 1, 1), P(1, -1, 1));
  DrawShadedQuad(51, 187, P(-1, 1, -1), P(-1, -1, -1), P(-1, -1, 1), P(-1, 1, 1));
}

float Smooth(float t) {
  t = Clamp01(t);
  return t * t * (3.0f - 2.0f * t);
}

float PassProgress(int pass, float d) {
  // Progress is folded about 1, so the scaffold grows up to 1 and shrinks again towards 2. At d =
  // 0.5 or 1.5, c is 0.5 and frames stand at about 0.75, panels at about 0.25.
  const float c = std::min(d, 2.0f - d);
  return pass == 0 ? Clamp01(c / 0.666f) : Clamp01((c - 0.333f) / 0.666f);
}

bool GrownBox(const Vec3& boxMin, const Vec3& boxMax, float e, Vec3& centre, Vec3& size) {
  // Two fronts leave the ground at -0.5: the upper one reaches 1.0 at e = 1, the lower one -4.0.
  const float top = 1.5f * e - 0.5f, bottom = -0.5f - 3.5f * e;
  const Vec3 c = Mul(Add(boxMin, boxMax), 0.5f);
  // The small margin keeps hi - lo above zero for a flat box, since the height is a divisor below.
  const Vec3 s = Add(Sub(boxMax, boxMin), Vec3(0.01f, 0.01f, 0.01f));
  float lo = c.z - s.z / 2.0f, hi = c.z + s.z / 2.0f;
  float reach;
  // A box above the ground grows up from its lower face, one below it grows down from its upper
  // face, and one crossing it grows both ways from -0.5. Height starts only once reach passes 2/3.
  if (lo > -0.5f) {
    reach = Clamp01((top - lo) / (hi - lo));
    hi = lo + (hi - lo) * Smooth(3.0f * reach - 2.0f);
  } else if (hi < -0.5f) {
    reach = Clamp01((bottom - hi) / (lo - hi));
    lo = hi + (lo - hi) * Smooth(3.0f * reach - 2.0f);
  } else {
    reach = std::max(Clamp01((top + 0.5f) / (hi + 0.5f)), Clamp01((bottom + 0.5f) / (lo + 0.5f)));
    const float g = Smooth(3.0f * reach - 2.0f);
    hi = g * (hi + 0.5f) - 0.5f;
    lo = g * (lo + 0.5f) - 0.5f;
  }
  if (!(reach > 1e-9f)) return false;
  // It opens in y first (from its +y face), then in x, then in height.
  const float gy = Smooth(3.0f * reach);
  // Shifting the centre holds the +y face still while y opens; x opens evenly about the centre. At
  // reach 0.5 the box has full y, half x and no height yet.
  centre = Vec3(c.x, c.y + s.y * 0.5f * (1.0f - gy), (hi + lo) / 2.0f);
  size = Vec3(s.x * Smooth(3.0f * reach - 1.0f), s.y * gy, hi - lo);
  return true;
}

}  // namespace Scaffold

void StructureClusters::DrawScaffold(float d) const {
  using namespace Scaffold;
  for (int pass = 0; pass < 2; ++pass) {
    const float e = PassProgress(pass, d);
    TechniqueScope technique("RenderBuildBox");
    if (const Texturehandler* handler = Texturehandler::Get()) {
      const int id = ::LoadTexture("Models/CityBits_Col.png");
      handler->Bind(id, 0);
      handler->SetSceneTexture(id);
      if (gfx::Effect* fx = Gfx::GetEffect()) fx->CommitChanges();
    }
    Gfx::Begin(Gfx::GFX_QUADS);
    for (size_t j = 0; j < mClusters.size(); ++j) {
      const ClusterBox& box = *mClusters[j];
      Vec3 centre, size;
      if (!GrownBox(box.mMin, box.mMax, e, centre, size)) continue;
      // The margin comes after the growth, so a box still without height is already drawn as a
      // plate 0.1 thick.
      const Vec3 drawn = Add(size, Vec3(0.1f, 0.1f, 0.1f));
      if (pass == 1) {
        DrawSolidBox(centre, drawn);
        continue;
      }
      DrawBoxFrame(centre, drawn);
      // Two clusters in three get a pole, varied by index: cluster 1 has one on its low x side 1.5
      // box heights long, cluster 2 one on its high x side 3 heights long.
      if (j % 3 != 0) {
        // A pole from the box's lower corner straight down.
        const float x = j % 2 == 1 ? centre.x - size.x / 2.0f : centre.x + size.x / 2.0f;
        const Vec3 foot(x, centre.y - size.y / 2.0f, centre.z - size.z / 2.0f);
        DrawBeam(foot, Sub(foot, Vec3(0.0f, 0.0f, float(j % 3) * 1.5f * size.z)), 0.01f, 0.0f);
      }
    }
    Gfx::End();
  }
}
