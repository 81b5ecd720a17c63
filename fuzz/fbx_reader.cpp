// The ASCII FBX reader on arbitrary text: the file always reads to an end,
// the scene's parent links never loop, and the mesh walk either refuses the
// geometry or gives corners and triangles that all name what the lists hold.

#include "FuzzTempFile.h"
#include "models/fbx/FbxMesh.h"
#include "models/fbx/FbxScene.h"
#include "models/fbx/FbxTake.h"
#include "models/StaticModelSettings.h"

namespace {

void CheckWalk(const FbxModel& model, const std::vector<xm::Vector3>& points, const std::vector<xm::Vector3>& normals,
               const std::vector<int32_t>& pvi) {
  FbxCorners walk;
  std::string problem;
  if (!WalkFbxPolygons(model, points, normals, pvi, walk, problem)) {
    FUZZ_CHECK(walk.corners.empty() && walk.indices.empty() && !problem.empty());
    return;
  }
  FUZZ_CHECK(walk.indices.size() % 3 == 0);
  for (uint32_t i : walk.indices) FUZZ_CHECK(i < walk.corners.size());
  for (const FbxCorner& c : walk.corners) {
    FUZZ_CHECK(c.controlPoint >= 0 && size_t(c.controlPoint) < points.size());
    FUZZ_CHECK(c.polygonVertex >= 0 && size_t(c.polygonVertex) < normals.size());
    FUZZ_CHECK(c.uv < 0 || size_t(c.uv) < model.uv.size());
    FUZZ_CHECK(c.colour < 0 || size_t(c.colour) < model.colors.size());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = FuzzTempPath(".fbx");
  if (!FuzzWriteFile(path, data, size)) return 0;
  FbxScene scene;
  scene.Load(path);
  StaticModelSettings::sCurrentScene = nullptr;
  FUZZ_CHECK(scene.sortedModels.size() == scene.models.size());
  // However the keys are timed, a take stays within its limit.
  int64_t keys = 0;
  for (const FbxModel* m : scene.sortedModels) keys += int64_t(m->translationKeys.size() + m->rotationKeys.size());
  FUZZ_CHECK(keys <= kMaxFbxTakeKeys);
  for (const FbxModel* m : scene.sortedModels) {
    int steps = 0;
    for (const FbxModel* p = m->parent; p; p = p->parent) FUZZ_CHECK(++steps <= int(scene.models.size()));
    FUZZ_CHECK(m->depth == steps);
    CheckWalk(*m, m->vertices, m->normals, m->polygonVertexIndex);
  }
  if (scene.geometry) {
    CheckFbxClusters(scene);
    CheckWalk(*scene.geometry, scene.controlPoints, scene.normals, scene.polygonVertexIndex);
  }
  for (const auto& list : scene.influences)
    for (const FbxInfluence& inf : list) FUZZ_CHECK(inf.bone >= 0 && size_t(inf.bone) < scene.sortedModels.size());
  return 0;
}
