#pragma once
// The polygon walk shared by the static and the rigged mesh builders: the
// polygon-vertex list of an FBX geometry, where a negative entry e closes its
// polygon and names control point -e - 1, becomes one corner per entry and a
// fan of triangles per polygon of three or more corners. Every reference is
// checked first (control points, one normal per polygon vertex, the UV and
// colour indices when those layers exist, at most 128 corners a polygon);
// a geometry that breaks any of them gives no corners and a message.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/xmath/XMath.h"

struct FbxModel;
class FbxScene;

// A "LayerElementNormal" as the file gives it: how its normals map onto the
// mesh ("ByPolygonVertex", "ByVertice", "ByPolygon", "AllSame") and whether
// they are used in order ("Direct") or through "NormalsIndex"
// ("IndexToDirect").
struct FbxNormalLayer {
  std::string mapping;
  std::string reference;
  std::vector<xm::Vector3> normals;
  std::vector<int32_t> index;
};

// The layer's normals, one per polygon vertex of the list, appended to out.
// False, with out unchanged and problem set, for a mapping or reference not
// read or an index that names no normal, control point or polygon.
bool ExpandFbxNormals(const FbxNormalLayer& layer, const std::vector<int32_t>& polygonVertexIndex,
                      std::vector<xm::Vector3>& out, std::string& problem);

struct FbxCorner {
  int32_t controlPoint = 0;
  int32_t polygonVertex = 0;  // running position: the normal's number
  int32_t uv = -1;            // into the UV list; -1 without a UV layer
  int32_t colour = -1;        // into the colour list; -1 without colours
};

struct FbxCorners {
  std::vector<FbxCorner> corners;
  std::vector<uint32_t> indices;
};

inline constexpr int kMaxPolygonCorners = 128;

// The model's layers walked against the given control points and normals
// (the model's own for static meshes, the scene's copies for rigged ones).
// False, with out empty and problem set, for a geometry that does not fit.
bool WalkFbxPolygons(const FbxModel& model, const std::vector<xm::Vector3>& controlPoints,
                     const std::vector<xm::Vector3>& normals, const std::vector<int32_t>& polygonVertexIndex,
                     FbxCorners& out, std::string& problem);

// A refused model is reported on the standard error with its source.
void ReportFbxProblem(const std::string& source, const std::string& problem);

// The checks of a scene's skin clusters: every index a control point, as
// many weights as indexes. Empty when they hold.
std::string CheckFbxClusters(const FbxScene& scene);
