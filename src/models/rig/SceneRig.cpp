// The rigged mesh and the skeleton of a prepared FBX scene.

#include <cstring>

#include "models/fbx/FbxMesh.h"
#include "models/fbx/FbxScene.h"
#include "models/rig/BuildSettings.h"
#include "models/rig/Rig.h"

// The slot is emptied before anything is checked, so a missing geometry or a failed check leaves
// it without a mesh rather than with its old one.
bool FbxScene::FillRig(RiggedMesh& slot) {
  slot.Release();
  slot.fixedFrame = RigBuildSettings::sFixedFrame;
  const std::string source = slot.sourcePath.empty() ? std::string("FillRig") : slot.sourcePath;
  if (!geometry) {
    // A refused file has been reported by the load.
    if (refusal.empty()) ReportFbxProblem(source, "no geometry");
    return false;
  }
  std::string problem = CheckFbxClusters(*this);
  FbxCorners walk;
  // The loop below indexes control points, normals and influences without range checks, so it must
  // not run once either check has set a problem.
  if (problem.empty()) WalkFbxPolygons(*geometry, controlPoints, normals, polygonVertexIndex, walk, problem);
  if (!problem.empty()) {
    ReportFbxProblem(source, problem);
    return false;
  }
  std::vector<SkinVertex> vertices(walk.corners.size());
  for (size_t i = 0; i < walk.corners.size(); ++i) {
    const FbxCorner& c = walk.corners[i];
    SkinVertex& v = vertices[i];
    // A corner without a UV (negative index) keeps (0, 0) from this, and a control point without
    // influences keeps zeroed skin fields.
    std::memset(&v, 0, sizeof v);
    v.pos = controlPoints[size_t(c.controlPoint)];
    v.normal = normals[size_t(c.polygonVertex)];
    if (c.uv >= 0) {
      v.u = geometry->uv[size_t(c.uv)].x;
      v.v = geometry->uv[size_t(c.uv)].y;
    }
    const std::vector<FbxInfluence>& list = influences[size_t(c.controlPoint)];
    if (!list.empty()) SetInfluences(list, v);
  }
  std::vector<uint32_t> indices = std::move(walk.indices);
  FinishSkinFrames(vertices, indices);
  // The hook runs after the frames are finished, because its steps copy and turn tangents and
  // binormals along with the positions.
  if (RigBuildSettings::sPostBuild) RigBuildSettings::sPostBuild(vertices, indices);
  return UploadSkinMesh(slot, vertices, indices, "FillRig");
}

void FbxScene::BuildRig(Rig& rig) const {
  // Sized once, up front: the parent pointers below point into this vector, so growing it later
  // would leave them dangling.
  rig.bones.assign(sortedModels.size(), Bone{});
  rig.palette.assign(sortedModels.size(), xm::Identity());
  for (size_t i = 0; i < sortedModels.size(); ++i) {
    const FbxModel& m = *sortedModels[i];
    Bone& b = rig.bones[i];
    b.name = m.name;
    b.depth = m.depth;
    b.restTranslation = m.translation;
    b.restRotation = QuatFromEulerDegrees(m.rotation);
    // The parent's index must be its position in sortedModels. Just the address is taken, so the
    // parent need not be filled yet.
    b.parent = m.parent ? &rig.bones[size_t(m.parent->index)] : nullptr;
    b.translationKeys = m.translationKeys;
    b.eulerKeys = m.rotationKeys;
    b.rotationKeys = m.rotationQuats;
    b.global = m.global;
    b.local = m.local;
    b.bindGlobal = m.bindGlobal;
    b.skinOffset = m.skinOffset;
    // With several weapon models, the last in sorted order wins.
    if (m.isWeapon) rig.weaponBone = int32_t(i);
    b.leanWeight = BoneLeanWeight(m.name);
  }
}
