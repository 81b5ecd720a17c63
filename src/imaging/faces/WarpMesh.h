#pragma once
// The face control mesh: a coarse grid of base points laid over the 512 x 512
// portrait, refined twice by subdivision. Every fine vertex is kept as a
// fixed weighted sum of base vertices, so any set of base positions (bind
// pose, morphed face, edited face) becomes fine positions by one weighted sum
// per fine vertex. The mesh also draws its edges and picks vertices for the
// face editor.

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "imaging/faces/WarpPoint.h"

class ObjReader;


struct WarpEdge;
struct WarpFace;

// Keyed by base vertex index rather than address, so the order of the float
// additions (and so every generated face) is the same on every run.
using WeightMap = std::map<int32_t, float>;

struct WarpVertex {
  WeightMap weights;
  std::vector<WarpEdge*> edges;
  std::vector<WarpFace*> faces;
  WarpVertex* vertexPoint = nullptr;
  int32_t index = -1;
};

struct WarpEdge {
  std::vector<WarpFace*> faces;
  WarpVertex* first = nullptr;
  WarpVertex* second = nullptr;
  WarpVertex* edgePoint = nullptr;
};

struct WarpFace {
  std::vector<WarpEdge*> edges;
  std::vector<WarpVertex*> vertices;
  WarpVertex* facePoint = nullptr;
};

struct WarpMesh {
  std::vector<std::unique_ptr<WarpEdge>> edges;
  std::vector<std::unique_ptr<WarpVertex>> vertices;
  std::vector<std::unique_ptr<WarpFace>> faces;

  // Corners are vertex indices of this mesh.
  void AddFace(const std::vector<WarpVertex*>& corners);
  // The Catmull-Clark style refinement into quadrilaterals.
  void SubdivideInto(WarpMesh& out);
};

// The editor's selection of base vertex indices.
extern std::set<int32_t> gWarpSelection;
void MoveSelection(PointList& points, WarpPoint delta);

class DistortImp {
 public:
  virtual ~DistortImp() = default;
  virtual void Evaluate(PointList& out, const PointList& in) const = 0;
  // Inside a triangle batch: colours coding the way back to the bind pose.
  virtual void DrawDisplacement(const PointList& bind, const PointList& current) const = 0;
  virtual void DrawEdges(const PointList& points) const = 0;
  virtual void DrawEdgesAt(const PointList& points, WarpPoint offset) const = 0;
  virtual void DrawEdgeEnds(const PointList& points, WarpPoint offset) const = 0;
  virtual void DrawLinks(const PointList& a, const PointList& b, WarpPoint offset) const = 0;
  virtual int32_t BaseVertexCount() const = 0;
  virtual int32_t FineVertexCount() const = 0;
  virtual void Pick(const PointList& points, WarpPoint at, int button) = 0;
};

class DistortInternal : public DistortImp {
 public:
  // Built on first use from "Randoms/maleGrid.obj".
  static DistortInternal& Get();
  // A mesh from a reader's corners and triangles (only the corner indices count).
  explicit DistortInternal(const ObjReader& grid);
  ~DistortInternal() override = default;

  void Evaluate(PointList& out, const PointList& in) const override;
  void DrawDisplacement(const PointList& bind, const PointList& current) const override;
  void DrawEdges(const PointList& points) const override;
  void DrawEdgesAt(const PointList& points, WarpPoint offset) const override;
  void DrawEdgeEnds(const PointList& points, WarpPoint offset) const override;
  void DrawLinks(const PointList& a, const PointList& b, WarpPoint offset) const override;
  int32_t BaseVertexCount() const override { return int32_t(mBase.vertices.size()); }
  int32_t FineVertexCount() const override { return int32_t(mFine.vertices.size()); }
  void Pick(const PointList& points, WarpPoint at, int button) override;

  // Calls fn(a, b, c) with fine positions for every fine triangle (quads split
  // into (c0, c1, c2) and (c2, c3, c0)); fn gets the fine vertex indices.
  template <class Fn>
  void ForEachFineTriangle(Fn fn) const {
    for (const auto& face : mFine.faces) {
      const auto& v = face->vertices;
      if (v.size() == 3) {
        fn(v[0]->index, v[1]->index, v[2]->index);
      } else if (v.size() == 4) {
        fn(v[0]->index, v[1]->index, v[2]->index);
        fn(v[2]->index, v[3]->index, v[0]->index);
      }
    }
  }

  const WarpMesh& Base() const { return mBase; }
  const WarpMesh& Middle() const { return mMiddle; }
  const WarpMesh& Fine() const { return mFine; }

 private:
  // The base mesh when the list has its vertex count, else the fine mesh,
  // else none.
  const WarpMesh* MeshFor(const PointList& points) const;

  WarpMesh mMiddle;
  WarpMesh mFine;
  WarpMesh mBase;
  // The fine weights flattened, in the maps' order, for Evaluate.
  std::vector<std::pair<int32_t, float>> mFlatWeights;
  std::vector<uint32_t> mFlatStart;
};
