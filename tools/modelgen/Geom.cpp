/*
 * Builds polygon meshes from simple solids: a shape function works out positions and outward
 * normals, Vert joins them with a Paint into vertices, and polygons then refer to those vertices
 * by number. Shapes add to the mesh they are given, behind what it already holds, so several parts
 * can share one mesh. Ring and Wedge start from Column and Box in a scratch mesh, alter it there
 * and hand it over through Append. Place and Mirror change the whole mesh, so a part to be moved
 * alone must be built in its own GMesh first.
 */
#include "modelgen/Geom.h"

namespace gen {

namespace {

constexpr float kPi = 3.14159265f;

GVert Vert(V3 p, V3 n, const Paint& paint, float v = 0.5f) {
  GVert g;
  g.p = p;
  g.n = Unit(n);
  g.u = SwatchU(paint.swatch);
  g.v = v;
  g.bone[0] = paint.bone;
  return g;
}

// Two vectors across the direction d.
void Basis(V3 d, V3& s, V3& t) {
  // The helper axis must not be parallel to d: the cross product would be zero and Unit would
  // return {0, 0, 1}, which is no longer across d. For d = +z the x axis is used, giving s = +y
  // and t = +x.
  const V3 up = std::fabs(d.z) < 0.9f ? V3{0, 0, 1} : V3{1, 0, 0};
  s = Unit(Cross(d, up));
  t = Unit(Cross(s, d));
}

}  // namespace

// other must be a different mesh, since a vector cannot insert a range of its own elements.
void GMesh::Append(const GMesh& other) {
  // Taken before the insert, because the copied polygons must be shifted by the old count: with 8
  // vertices present, {0, 1, 2} becomes {8, 9, 10}.
  const int base = int(verts.size());
  verts.insert(verts.end(), other.verts.begin(), other.verts.end());
  for (std::vector<int> p : other.polys) {
    for (int& i : p) i += base;
    polys.push_back(p);
  }
}

void GMesh::Place(V3 offset, float yaw, float scale) {
  const float c = std::cos(yaw), s = std::sin(yaw);
  for (GVert& v : verts) {
    // Turns and scales about the origin before adding the offset; a yaw of pi/2 takes +y to -x.
    // Both new coordinates come from the old x and y, as v.p is assigned only once the whole
    // expression is done.
    v.p = V3{(v.p.x * c - v.p.y * s) * scale, (v.p.x * s + v.p.y * c) * scale, v.p.z * scale} + offset;
    // Normals are directions, so they take neither scale nor offset and keep their unit length.
    v.n = V3{v.n.x * c - v.n.y * s, v.n.x * s + v.n.y * c, v.n.z};
  }
}

void GMesh::Mirror() {
  for (GVert& v : verts) {
    v.p.x = -v.p.x;
    v.n.x = -v.n.x;
  }
  // A reflection swaps clockwise and counter-clockwise, so without this the faces would point
  // inward. Bone numbers are left as they were.
  for (std::vector<int>& p : polys) std::reverse(p.begin(), p.end());
}

void Box(GMesh& m, V3 c, V3 size, Paint paint) {
  const V3 h = size * 0.5f;
  // Faces: +x, -x, +y, -y, +z, -z, each with its own corners (flat normals).
  const V3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const V3& n : normals) {
    V3 s, t;
    Basis(n, s, t);
    const V3 centre = c + V3{n.x * h.x, n.y * h.y, n.z * h.z};
    // s and t lie along the axes here, so each sum picks out the half size on one axis. For size
    // {2, 4, 6} and the +z face, s is +y and t is +x, giving ls = 2 and lt = 1.
    const V3 hs{std::fabs(s.x) * h.x + std::fabs(s.y) * h.y + std::fabs(s.z) * h.z, 0, 0};
    const float ls = hs.x;
    const float lt = std::fabs(t.x) * h.x + std::fabs(t.y) * h.y + std::fabs(t.z) * h.z;
    const int a = m.Add(Vert(centre - s * ls - t * lt, n, paint, 0.1f));
    const int b = m.Add(Vert(centre + s * ls - t * lt, n, paint, 0.3f));
    const int d = m.Add(Vert(centre + s * ls + t * lt, n, paint, 0.6f));
    const int e = m.Add(Vert(centre - s * ls + t * lt, n, paint, 0.9f));
    // s x t = -n in this basis, so the corners run a, e, d, b to turn
    // counter-clockwise seen from outside.
    m.polys.push_back({a, e, d, b});
  }
}

void Limb(GMesh& m, V3 a, V3 b, float ra, float rb, int sides, Paint paint) {
  // If a and b coincide, Unit falls back to +z, so the basis stays valid.
  const V3 d = Unit(b - a);
  V3 s, t;
  Basis(d, s, t);
  const int base = int(m.verts.size());
  for (int ring = 0; ring < 2; ++ring) {
    for (int k = 0; k < sides; ++k) {
      const float ang = 2 * kPi * float(k) / float(sides);
      const V3 dir = s * std::cos(ang) + t * std::sin(ang);
      GVert v = Vert((ring ? b : a) + dir * (ring ? rb : ra), dir, paint, ring ? 0.9f : 0.1f);
      if (paint.boneB >= 0) {
        // The near ring blends the two bones; the far one follows its own.
        if (ring == 0) {
          v.bone[0] = paint.bone;
          v.bone[1] = paint.boneB;
          v.weight[0] = 0.5f;
          v.weight[1] = 0.5f;
        } else {
          // The weights stay {1, 0}, so this ring follows boneB alone.
          v.bone[0] = paint.boneB;
        }
      }
      m.Add(v);
    }
  }
  for (int k = 0; k < sides; ++k) {
    const int k1 = (k + 1) % sides;
    // The ring turns clockwise about d: reversed to face outward.
    m.polys.push_back({base + k, base + sides + k, base + sides + k1, base + k1});
  }
  // Caps.
  std::vector<int> capA, capB;
  for (int k = 0; k < sides; ++k) {
    // The caps need their own vertices for flat normals. Copying the ring's keeps position, colour
    // and bone weights, and it has to be a copy because Add may reallocate the vertex array.
    GVert va = m.verts[size_t(base + k)];
    va.n = d * -1;
    GVert vb = m.verts[size_t(base + sides + k)];
    vb.n = d;
    capA.push_back(m.Add(va));
    capB.push_back(m.Add(vb));
  }
  // Ascending k is counter-clockwise seen from beyond a, which suits capA; the far cap is seen
  // from the other side.
  std::reverse(capB.begin(), capB.end());
  m.polys.push_back(capA);
  m.polys.push_back(capB);
}

// rings and segments must be above zero and the radii non-zero, as all of them are divisors.
void Blob(GMesh& m, V3 c, V3 r, int rings, int segments, Paint paint, float noise, unsigned seed) {
  Lcg rng(seed * 7919u + 17u);
  const int base = int(m.verts.size());
  std::vector<float> bumps(size_t((rings + 1) * segments), 1.0f);
  // The factor lies in 1 - noise .. 1 + noise, so 0.1 gives 0.9 to 1.1 and 0 leaves a plain
  // ellipsoid. The same seed repeats the same bumps.
  for (float& b : bumps) b = 1.0f + noise * (rng.Next() * 2 - 1);
  for (int i = 0; i <= rings; ++i) {
    const float phi = kPi * float(i) / float(rings);
    for (int k = 0; k < segments; ++k) {
      const float th = 2 * kPi * float(k) / float(segments);
      V3 n{std::sin(phi) * std::cos(th), std::sin(phi) * std::sin(th), std::cos(phi)};
      // The poles take one bump each, so the surface closes.
      const float bump = bumps[size_t(i == 0 || i == rings ? i * segments : i * segments + k)];
      const V3 p = c + V3{n.x * r.x, n.y * r.y, n.z * r.z} * bump;
      // Dividing by the radii gives the normal of the smooth ellipsoid; the bumps do not tilt it.
      m.Add(Vert(p, V3{n.x / r.x, n.y / r.y, n.z / r.z}, paint, 0.1f + 0.8f * float(i) / float(rings)));
    }
  }
  for (int i = 0; i < rings; ++i)
    for (int k = 0; k < segments; ++k) {
      const int k1 = (k + 1) % segments;
      const int a = base + i * segments + k, b = base + i * segments + k1;
      const int c2 = base + (i + 1) * segments + k1, d = base + (i + 1) * segments + k;
      // Rows run from the top down, so this goes down, across and back up, counter-clockwise from
      // outside. At the poles two corners coincide and the quad is in effect a triangle.
      m.polys.push_back({a, d, c2, b});
    }
}

void Column(GMesh& m, V3 base, float height, float ra, float rb, int sides, Paint paint, bool caps) {
  const int first = int(m.verts.size());
  // How far the side normals lean upward. With ra 2, rb 0 and height 4 it is 0.5, and the normal
  // (1, 0.5) is square to the side's direction (-2, 4). height must not be zero.
  const float slope = (ra - rb) / height;
  for (int ring = 0; ring < 2; ++ring)
    for (int k = 0; k < sides; ++k) {
      const float ang = 2 * kPi * float(k) / float(sides);
      const V3 dir{std::cos(ang), std::sin(ang), 0};
      const float r = ring ? rb : ra;
      m.Add(Vert(base + dir * r + V3{0, 0, ring ? height : 0}, dir + V3{0, 0, slope}, paint, ring ? 0.9f : 0.1f));
    }
  for (int k = 0; k < sides; ++k) {
    const int k1 = (k + 1) % sides;
    m.polys.push_back({first + k, first + k1, first + sides + k1, first + sides + k});
  }
  if (!caps) return;
  std::vector<int> bottom, top;
  for (int k = 0; k < sides; ++k) {
    GVert b = m.verts[size_t(first + k)];
    b.n = {0, 0, -1};
    bottom.push_back(m.Add(b));
    // A cone ends in a point, so it gets no top cap; its upper ring still holds one vertex per
    // side, each with its own normal.
    if (rb > 0) {
      GVert t = m.verts[size_t(first + sides + k)];
      t.n = {0, 0, 1};
      top.push_back(m.Add(t));
    }
  }
  // Ascending k is counter-clockwise from above, right for the top, so only the bottom is turned
  // over.
  std::reverse(bottom.begin(), bottom.end());
  m.polys.push_back(bottom);
  if (!top.empty()) m.polys.push_back(top);
}

void Dome(GMesh& m, V3 c, float radius, float height, int rings, int segments, Paint paint) {
  const int base = int(m.verts.size());
  for (int i = 0; i <= rings; ++i) {
    const float phi = 0.5f * kPi * float(i) / float(rings);  // 0 at the rim, pi/2 at the top
    for (int k = 0; k < segments; ++k) {
      const float th = 2 * kPi * float(k) / float(segments);
      const V3 n{std::cos(phi) * std::cos(th), std::cos(phi) * std::sin(th), std::sin(phi)};
      // The normal is divided by the half axes, as in Blob, so radius and height must be non-zero.
      m.Add(Vert(c + V3{n.x * radius, n.y * radius, n.z * height}, V3{n.x / radius, n.y / radius, n.z / height},
                 paint, 0.1f + 0.8f * float(i) / float(rings)));
    }
  }
  for (int i = 0; i < rings; ++i)
    for (int k = 0; k < segments; ++k) {
      const int k1 = (k + 1) % segments;
      // Rows climb from the rim here, unlike Blob's, so the corners go across first and then up.
      m.polys.push_back({base + i * segments + k, base + i * segments + k1, base + (i + 1) * segments + k1,
                         base + (i + 1) * segments + k});
    }
}

// c is the middle of the bottom face, not of the solid: the ring reaches from c.z to c.z + height.
void Ring(GMesh& m, V3 c, float inner, float outer, float height, int segments, Paint paint) {
  GMesh part;
  Column(part, c, height, outer, outer, segments, paint, false);
  GMesh in;
  Column(in, c, height, inner, inner, segments, paint, false);
  // The inner wall faces the hole, so both its normals and its windings are turned round. It sits
  // in a mesh of its own so that the outer wall is not flipped too.
  for (GVert& v : in.verts) v.n = v.n * -1;
  for (std::vector<int>& p : in.polys) std::reverse(p.begin(), p.end());
  part.Append(in);
  // Top and bottom annuli.
  for (int side = 0; side < 2; ++side) {
    const float z = c.z + (side ? height : 0);
    // Outer and inner vertices alternate from here: base + 2k is outer and base + 2k + 1 inner.
    // With 12 segments the walls take 48 vertices, so base is 48 and then 72.
    const int base = int(part.verts.size());
    for (int k = 0; k < segments; ++k) {
      const float ang = 2 * kPi * float(k) / float(segments);
      const V3 dir{std::cos(ang), std::sin(ang), 0};
      const V3 n{0, 0, side ? 1.0f : -1.0f};
      part.Add(Vert(V3{c.x, c.y, z} + dir * outer, n, paint));
      part.Add(Vert(V3{c.x, c.y, z} + dir * inner, n, paint));
    }
    for (int k = 0; k < segments; ++k) {
      const int k1 = (k + 1) % segments;
      std::vector<int> q{base + 2 * k, base + 2 * k1, base + 2 * k1 + 1, base + 2 * k + 1};
      // The order in q is counter-clockwise from above, so the bottom annulus needs the reverse.
      if (!side) std::reverse(q.begin(), q.end());
      part.polys.push_back(q);
    }
  }
  m.Append(part);
}

void Wedge(GMesh& m, V3 c, V3 size, float topFraction, Paint paint) {
  GMesh box;
  Box(box, c, size, paint);
  // Only the top corners lie above the centre. With size.y 4 and topFraction 0.25 they move from 2
  // to 0.5 either side of c.y; 0 gives a ridge along x, 1 leaves the box as it was.
  for (GVert& v : box.verts)
    if (v.p.z > c.z) v.p.y = c.y + (v.p.y - c.y) * topFraction;
  m.Append(box);
}

}  // namespace gen
