#include "models/fbx/FbxMesh.h"

#include <cstdio>

#include "models/fbx/FbxScene.h"

bool ExpandFbxNormals(const FbxNormalLayer& layer, const std::vector<int32_t>& polygonVertexIndex,
                      std::vector<xm::Vector3>& out, std::string& problem) {
  const std::string& mapping = layer.mapping;
  const bool direct = layer.reference.empty() || layer.reference == "Direct";
  const bool indexed = layer.reference == "IndexToDirect" || layer.reference == "Index";
  if (!direct && !indexed) {
    problem = "normals referenced \"" + layer.reference + "\" are not read";
    return false;
  }
  enum class By { PolygonVertex, ControlPoint, Polygon, All } by;
  if (mapping.empty() || mapping == "ByPolygonVertex")
    by = By::PolygonVertex;
  else if (mapping == "ByVertice" || mapping == "ByVertex" || mapping == "ByControlPoint")
    by = By::ControlPoint;
  else if (mapping == "ByPolygon")
    by = By::Polygon;
  else if (mapping == "AllSame")
    by = By::All;
  else {
    problem = "normals mapped \"" + mapping + "\" are not read";
    return false;
  }
  // Without a polygon list the file's normals stay as they are.
  if (by == By::PolygonVertex && direct) {
    out.insert(out.end(), layer.normals.begin(), layer.normals.end());
    return true;
  }
  std::vector<xm::Vector3> expanded;
  expanded.reserve(polygonVertexIndex.size());
  size_t polygon = 0;
  for (size_t j = 0; j < polygonVertexIndex.size(); ++j) {
    const int32_t e = polygonVertexIndex[j];
    size_t element = j;
    if (by == By::ControlPoint) element = size_t(e < 0 ? ~e : e);
    if (by == By::Polygon) element = polygon;
    if (by == By::All) element = 0;
    if (e < 0) ++polygon;
    if (indexed) {
      if (element >= layer.index.size()) {
        problem = "normal index missing at polygon vertex " + std::to_string(j);
        return false;
      }
      const int32_t i = layer.index[element];
      if (i < 0) {
        problem = "normal index out of range at polygon vertex " + std::to_string(j);
        return false;
      }
      element = size_t(i);
    }
    if (element >= layer.normals.size()) {
      problem = "normal missing at polygon vertex " + std::to_string(j);
      return false;
    }
    expanded.push_back(layer.normals[element]);
  }
  out.insert(out.end(), expanded.begin(), expanded.end());
  return true;
}

bool WalkFbxPolygons(const FbxModel& model, const std::vector<xm::Vector3>& controlPoints,
                     const std::vector<xm::Vector3>& normals, const std::vector<int32_t>& polygonVertexIndex,
                     FbxCorners& out, std::string& problem) {
  out.corners.clear();
  out.indices.clear();
  if (!model.layerProblem.empty()) {
    problem = model.layerProblem;
    return false;
  }
  const bool hasUV = !model.uv.empty();
  const bool hasColour = !model.colors.empty();
  auto fail = [&](const std::string& why, size_t j) {
    out.corners.clear();
    out.indices.clear();
    problem = why + " at polygon vertex " + std::to_string(j);
    return false;
  };
  size_t first = 0;  // running position of the open polygon's first corner
  for (size_t j = 0; j < polygonVertexIndex.size(); ++j) {
    const int32_t e = polygonVertexIndex[j];
    const int32_t cp = e < 0 ? ~e : e;
    if (size_t(cp) >= controlPoints.size()) return fail("control point out of range", j);
    if (j >= normals.size()) return fail("normal missing", j);
    FbxCorner corner;
    corner.controlPoint = cp;
    corner.polygonVertex = int32_t(j);
    if (hasUV) {
      if (j >= model.uvIndex.size()) return fail("UV index missing", j);
      corner.uv = model.uvIndex[j];
      if (corner.uv < 0 || size_t(corner.uv) >= model.uv.size()) return fail("UV index out of range", j);
    }
    if (hasColour) {
      if (j >= model.colorIndex.size()) return fail("colour index missing", j);
      corner.colour = model.colorIndex[j];
      if (corner.colour < 0 || size_t(corner.colour) >= model.colors.size())
        return fail("colour index out of range", j);
    }
    if (j + 1 - first > size_t(kMaxPolygonCorners)) return fail("polygon of more than 128 corners", j);
    if (e >= 0) continue;
    // The polygon closes: its corners become vertices, and a fan of triangles.
    const uint32_t base = uint32_t(out.corners.size());
    const size_t count = j + 1 - first;
    for (size_t k = first; k <= j; ++k) {
      FbxCorner c;
      const int32_t ek = polygonVertexIndex[k];
      c.controlPoint = ek < 0 ? ~ek : ek;
      c.polygonVertex = int32_t(k);
      c.uv = hasUV ? model.uvIndex[k] : -1;
      c.colour = hasColour ? model.colorIndex[k] : -1;
      out.corners.push_back(c);
    }
    for (uint32_t m = 2; m < count; ++m) {
      out.indices.push_back(base);
      out.indices.push_back(base + m - 1);
      out.indices.push_back(base + m);
    }
    first = j + 1;
  }
  // Corners after the last closing entry belong to no polygon and are dropped.
  return true;
}

void ReportFbxProblem(const std::string& source, const std::string& problem) {
  std::fprintf(stderr, "FBX model %s refused: %s\n", source.c_str(), problem.c_str());
}

std::string CheckFbxClusters(const FbxScene& scene) {
  for (const auto& [name, cluster] : scene.clusters) {
    if (cluster.indexes.size() != cluster.weights.size()) return "cluster " + name + " has unequal indexes and weights";
    for (int32_t cp : cluster.indexes)
      if (cp < 0 || size_t(cp) >= scene.controlPoints.size())
        return "cluster " + name + " names control point " + std::to_string(cp);
  }
  return std::string();
}
