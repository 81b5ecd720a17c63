/*
 * Turns a grid of triangles into a base mesh, refines it twice, and moves, draws and picks its
 * points. The DistortInternal constructor does all the building: AddFace links the base faces,
 * SubdivideInto runs from base to middle to fine, and the fine weights are flattened for Evaluate.
 * After that the meshes stay fixed, and positions come in as point lists whose length decides
 * which mesh is meant. Pick fills the global selection that MoveSelection later shifts.
 */
#include "imaging/faces/WarpMesh.h"

#include <algorithm>
#include <cmath>

#include "core/math/ScreenCoords.h"
#include "models/ObjReader.h"
#include "render/gfx/Gfx.h"

std::set<int32_t> gWarpSelection;

namespace {

void AddInto(WeightMap& sum, const WeightMap& add, float k = 1.0f) {
  for (const auto& [key, w] : add) sum[key] += w * k;
}

void Scale(WeightMap& map, float k) {
  for (auto& entry : map) entry.second *= k;
}

// Each vertex has its own heap block, so the raw pointers held by edges and faces stay good when
// the vector grows or the vertex moves to another mesh.
WarpVertex* NewVertex(std::vector<std::unique_ptr<WarpVertex>>& pool, WeightMap weights) {
  pool.push_back(std::make_unique<WarpVertex>());
  pool.back()->weights = std::move(weights);
  return pool.back().get();
}

// Cached points live in a pool until the new mesh takes them.
struct Builder {
  // The points are also cached in the source mesh's own vertices, edges and faces, so neighbours
  // share one point. A mesh can therefore be subdivided into one target only: a second run would
  // meet points that the first target owns.
  std::vector<std::unique_ptr<WarpVertex>> pool;

  WarpVertex* FacePoint(WarpFace& f) {
    if (!f.facePoint) {
      WeightMap m;
      for (WarpVertex* v : f.vertices) AddInto(m, v->weights);
      Scale(m, 1.0f / float(f.vertices.size()));
      f.facePoint = NewVertex(pool, std::move(m));
    }
    return f.facePoint;
  }
  WarpVertex* EdgePoint(WarpEdge& e) {
    if (!e.edgePoint) {
      WeightMap m = e.first->weights;
      AddInto(m, e.second->weights);
      // A border edge takes its plain midpoint, so the outline does not pull inwards. Between two
      // quads each end weighs 1/4 + 2 x 1/16 = 3/8 and each of the four other corners 1/16, which
      // adds up to 1.
      if (e.faces.size() == 1) {
        Scale(m, 0.5f);
      } else {
        for (WarpFace* f : e.faces) AddInto(m, FacePoint(*f)->weights);
        Scale(m, 0.25f);
      }
      e.edgePoint = NewVertex(pool, std::move(m));
    }
    return e.edgePoint;
  }
  WarpVertex* VertexPoint(WarpVertex& v) {
    if (!v.vertexPoint) {
      WeightMap m;
      const size_t n = v.faces.size(), e = v.edges.size();
      // Equal counts of faces and edges mean the vertex is enclosed; on an open border there is
      // one edge more. The result is (F + 2E + (n - 3)v) / n, with F and E the averages of the
      // face and edge points. E uses the finished edge points, not the midpoints, so in a regular
      // quad grid a vertex keeps 1/2 of itself.
      if (n == e && n > 0) {
        for (WarpFace* f : v.faces) AddInto(m, FacePoint(*f)->weights);
        for (WarpEdge* edge : v.edges) AddInto(m, EdgePoint(*edge)->weights, 2.0f);
        Scale(m, 1.0f / float(n));
        // The cast to int comes before the subtraction because n is unsigned and n - 3 would wrap
        // for a vertex with two faces.
        AddInto(m, v.weights, float(int(n) - 3));
        Scale(m, 1.0f / float(n));
      } else {
        // On the border only border edges count, so the outline depends on nothing inside. With
        // two of them the vertex keeps (1 + 1/2 + 1/2) / 3 = 2/3 and each border neighbour gives
        // 1/6.
        m = v.weights;
        int k = 0;
        for (WarpEdge* edge : v.edges)
          if (edge->faces.size() == 1) {
            AddInto(m, EdgePoint(*edge)->weights);
            ++k;
          }
        Scale(m, 1.0f / float(k + 1));
      }
      v.vertexPoint = NewVertex(pool, std::move(m));
    }
    return v.vertexPoint;
  }
};

}  // namespace

// Needs at least one corner. Corners A, B, C, D are stored as vertices B, C, D, A and edges AB,
// BC, CD, DA, so edges[i] leads into vertices[i] and the next edge leaves it; SubdivideInto relies
// on this.
void WarpMesh::AddFace(const std::vector<WarpVertex*>& corners) {
  faces.push_back(std::make_unique<WarpFace>());
  WarpFace* face = faces.back().get();
  const size_t n = corners.size();
  WarpVertex* p = corners[0];
  for (size_t k = 1; k <= n; ++k) {
    WarpVertex* q = corners[k % n];
    q->faces.push_back(face);
    WarpEdge* edge = nullptr;
    // Either direction matches, so two faces that run along the same side share one edge, and its
    // face count tells border from inside.
    for (WarpEdge* e : p->edges)
      if (e->first == q || e->second == q) {
        edge = e;
        break;
      }
    if (!edge) {
      edges.push_back(std::make_unique<WarpEdge>());
      edge = edges.back().get();
      edge->first = p;
      edge->second = q;
      p->edges.push_back(edge);
      q->edges.push_back(edge);
    }
    edge->faces.push_back(face);
    face->edges.push_back(edge);
    face->vertices.push_back(q);
    p = q;
  }
}

void WarpMesh::SubdivideInto(WarpMesh& out) {
  Builder b;
  // An index below zero marks a point still in the pool. Its first use gives it the next number
  // and hands its ownership to the new mesh.
  auto place = [&](WarpVertex* v) {
    if (v->index < 0) {
      v->index = int32_t(out.vertices.size());
      auto it = std::find_if(b.pool.begin(), b.pool.end(), [v](const auto& p) { return p.get() == v; });
      out.vertices.push_back(std::move(*it));
      b.pool.erase(it);
    }
    return v;
  };
  // A face with n corners becomes n quads, so two passes make 16 of a quad and 12 of a triangle.
  for (const auto& face : faces) {
    const size_t n = face->vertices.size();
    for (size_t f = 0; f < n; ++f) {
      WarpVertex* a = b.VertexPoint(*face->vertices[f]);
      WarpVertex* e1 = b.EdgePoint(*face->edges[(f + 1) % n]);
      WarpVertex* c = b.FacePoint(*face);
      WarpVertex* e0 = b.EdgePoint(*face->edges[f]);
      // A braced list is evaluated left to right, which fixes the numbering of new vertices. Fine
      // point lists are indexed by these numbers, so changing the order here renumbers them.
      out.AddFace({place(a), place(e1), place(c), place(e0)});
    }
  }
}

void MoveSelection(PointList& points, WarpPoint delta) {
  for (int32_t i : gWarpSelection)
    if (i >= 0 && i < int32_t(points.size())) {
      points[size_t(i)].x += delta.x;
      points[size_t(i)].y += delta.y;
    }
}

DistortInternal& DistortInternal::Get() {
  static DistortInternal* instance = [] {
    ObjReader reader;
    reader.Load("Randoms/maleGrid.obj");
    return new DistortInternal(reader);
  }();
  static std::unique_ptr<DistortInternal> owner(instance);
  return *instance;
}

DistortInternal::DistortInternal(const ObjReader& grid) {
  for (size_t i = 0; i < grid.mCorners.size(); ++i) {
    // Each base vertex starts as itself with weight 1; all later weights are blends of these.
    WarpVertex* v = NewVertex(mBase.vertices, WeightMap{{int32_t(i), 1.0f}});
    v->index = int32_t(i);
  }
  const auto& tris = grid.mFaces;
  const int32_t count = int32_t(mBase.vertices.size());
  auto valid = [count](const ObjFace& t) {
    return t.a >= 0 && t.b >= 0 && t.c >= 0 && t.a < count && t.b < count && t.c < count;
  };
  auto vertex = [this](int32_t i) { return mBase.vertices[size_t(i)].get(); };
  for (size_t i = 0; i < tris.size(); ++i) {
    const ObjFace& t = tris[i];
    if (!valid(t)) continue;
    // Triangles (0, 1, 2) and (0, 2, 3) are joined into the quad 0, 1, 2, 3, so their diagonal
    // becomes no edge of the mesh and does not affect the refinement.
    if (i + 1 < tris.size() && tris[i + 1].n == 1 && tris[i + 1].a == t.a && tris[i + 1].b == t.c &&
        valid(tris[i + 1])) {
      mBase.AddFace({vertex(t.a), vertex(t.b), vertex(t.c), vertex(tris[i + 1].c)});
      ++i;
    } else {
      mBase.AddFace({vertex(t.a), vertex(t.b), vertex(t.c)});
    }
  }
  mBase.SubdivideInto(mMiddle);
  mMiddle.SubdivideInto(mFine);
  for (const auto& v : mFine.vertices) {
    mFlatStart.push_back(uint32_t(mFlatWeights.size()));
    for (const auto& entry : v->weights) mFlatWeights.push_back(entry);
  }
  // The closing entry gives the last vertex an end too, so Evaluate can read start[i] to start[i +
  // 1] for each one.
  mFlatStart.push_back(uint32_t(mFlatWeights.size()));
}

void DistortInternal::Evaluate(PointList& out, const PointList& in) const {
  // A list that is too short leaves out untouched. The two lists must be different objects, since
  // results are written while base positions are still being read.
  if (out.size() < mFine.vertices.size() || in.size() < mBase.vertices.size()) return;
  for (size_t i = 0; i < mFine.vertices.size(); ++i) {
    WarpPoint p;
    for (uint32_t k = mFlatStart[i]; k < mFlatStart[i + 1]; ++k) {
      const auto [key, w] = mFlatWeights[k];
      p.x += w * in[size_t(key)].x;
      p.y += w * in[size_t(key)].y;
    }
    out[i] = p;
  }
}

const WarpMesh* DistortInternal::MeshFor(const PointList& points) const {
  if (points.size() == mBase.vertices.size()) return &mBase;
  if (points.size() == mFine.vertices.size()) return &mFine;
  return nullptr;
}

void DistortInternal::DrawDisplacement(const PointList& bind, const PointList& current) const {
  if (bind.size() != mFine.vertices.size() || current.size() != bind.size()) return;
  auto corner = [&](int32_t i) {
    const WarpPoint b = bind[size_t(i)], c = current[size_t(i)];
    // Half means no shift and the range is 64 pixels either way: a bind point 32 pixels to the
    // right of the current one gives red 0.75.
    Gfx::SetColour3f(std::clamp(0.5f + (b.x - c.x) / 128.0f, 0.0f, 1.0f),
                     std::clamp(0.5f + (b.y - c.y) / 128.0f, 0.0f, 1.0f), 0.0f);
    const float xy[2] = {c.x, c.y};
    Gfx::Vertex2v(xy);
  };
  ForEachFineTriangle([&](int32_t a, int32_t b, int32_t c) {
    corner(a);
    corner(b);
    corner(c);
  });
}

namespace {

void ScreenVertex(WarpPoint p, WarpPoint offset) {
  Vec2 out;
  PixelToScreen(out, Vec2{p.x + offset.x, p.y + offset.y});
  Gfx::Vertex2(out.x, out.y);
}

}  // namespace

void DistortInternal::DrawEdges(const PointList& points) const {
  const WarpMesh* mesh = MeshFor(points);
  if (!mesh) return;
  for (const auto& e : mesh->edges) {
    // Passing the address of x hands over both coordinates, which relies on y following x directly
    // in WarpPoint.
    Gfx::Vertex2v(&points[size_t(e->first->index)].x);
    Gfx::Vertex2v(&points[size_t(e->second->index)].x);
  }
}

void DistortInternal::DrawEdgesAt(const PointList& points, WarpPoint offset) const {
  const WarpMesh* mesh = MeshFor(points);
  if (!mesh) return;
  for (const auto& e : mesh->edges) {
    ScreenVertex(points[size_t(e->first->index)], offset);
    ScreenVertex(points[size_t(e->second->index)], offset);
  }
}

void DistortInternal::DrawEdgeEnds(const PointList& points, WarpPoint offset) const {
  const WarpMesh* mesh = MeshFor(points);
  if (!mesh) return;
  for (const auto& e : mesh->edges) {
    const WarpPoint a = points[size_t(e->first->index)], b = points[size_t(e->second->index)];
    ScreenVertex(a, offset);
    // Draws only the outer tenths of the edge: from x = 0 to 100 the lines cover 0 to 10 and 90 to
    // 100.
    ScreenVertex({0.9f * a.x + 0.1f * b.x, 0.9f * a.y + 0.1f * b.y}, offset);
    ScreenVertex({0.1f * a.x + 0.9f * b.x, 0.1f * a.y + 0.9f * b.y}, offset);
    ScreenVertex(b, offset);
  }
}

void DistortInternal::DrawLinks(const PointList& a, const PointList& b, WarpPoint offset) const {
  if (!MeshFor(a) || b.size() < a.size()) return;
  for (size_t i = 0; i < a.size(); ++i) {
    Gfx::SetColour(0xFFFF0000u);
    ScreenVertex(a[i], offset);
    Gfx::SetColour(0xFF440000u);
    ScreenVertex(b[i], offset);
  }
}

void DistortInternal::Pick(const PointList& points, WarpPoint at, int button) {
  const WarpMesh* mesh = MeshFor(points);
  // Cleared before the mesh test, so a list that fits no mesh still empties the selection.
  gWarpSelection.clear();
  if (!mesh) return;
  auto pos = [&](const WarpVertex* v) { return points[size_t(v->index)]; };
  auto dist = [&](WarpPoint p) { return std::sqrt((p.x - at.x) * (p.x - at.x) + (p.y - at.y) * (p.y - at.y)); };
  float best = 1e9f;
  int kind = 0;
  const void* found = nullptr;
  auto offer = [&](int k, const void* what, WarpPoint p) {
    const float d = dist(p);
    // The strict comparison lets the earlier offer win a tie: vertices before edge midpoints
    // before face centres.
    if (d < best) {
      best = d;
      kind = k;
      found = what;
    }
  };
  for (const auto& v : mesh->vertices) offer(1, v.get(), pos(v.get()));
  for (const auto& e : mesh->edges) {
    const WarpPoint a = pos(e->first), b = pos(e->second);
    offer(2, e.get(), {(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f});
  }
  for (const auto& f : mesh->faces) {
    WarpPoint c;
    for (const WarpVertex* v : f->vertices) {
      c.x += pos(v).x;
      c.y += pos(v).y;
    }
    c.x /= float(f->vertices.size());
    c.y /= float(f->vertices.size());
    offer(3, f.get(), c);
  }
  if (kind == 1) {
    const auto* v = static_cast<const WarpVertex*>(found);
    gWarpSelection.insert(v->index);
    if (button == 2 && v->edges.size() == 4) {
      std::vector<const WarpVertex*> others;
      for (const WarpEdge* e : v->edges) others.push_back(e->first == v ? e->second : e->first);
      std::stable_sort(others.begin(), others.end(),
                       [&](const WarpVertex* a, const WarpVertex* b) { return pos(a).y < pos(b).y; });
      // Sorted by height, the middle two of four neighbours are those beside the vertex in an
      // upright grid: heights 10, 50, 52 and 90 select 50 and 52.
      gWarpSelection.insert(others[1]->index);
      gWarpSelection.insert(others[2]->index);
    }
  } else if (kind == 2) {
    const auto* e = static_cast<const WarpEdge*>(found);
    if (button == 2) {
      gWarpSelection.insert(e->first->index);
      gWarpSelection.insert(e->second->index);
    } else {
      for (const WarpFace* f : e->faces)
        for (const WarpVertex* v : f->vertices) gWarpSelection.insert(v->index);
    }
  } else if (kind == 3) {
    for (const WarpVertex* v : static_cast<const WarpFace*>(found)->vertices) gWarpSelection.insert(v->index);
  }
}
