/*
 * Prepares a parsed scene for skinning and computes a model's local matrix for a frame. Load runs
 * its steps in a fixed order, as the bind pose needs the depth order and the rotation quaternions,
 * and the weights need the depth order for their bone numbers. A model's place in sortedModels is
 * its bone number. Matrices combine left to right, so a local matrix stands before the parent's
 * global one.
 */
#include "models/fbx/FbxScene.h"

#include <algorithm>
#include <cstring>

#include "models/StaticModelSettings.h"
#include "models/fbx/FbxMesh.h"
#include "models/fbx/FbxReader.h"

namespace {

xm::Vector3 Lerp(const xm::Vector3& a, const xm::Vector3& b, float t) {
  return {a.x * (1 - t) + b.x * t, a.y * (1 - t) + b.y * t, a.z * (1 - t) + b.z * t};
}

float& Component(xm::Vector3& v, int c) { return c == 0 ? v.x : c == 1 ? v.y : v.z; }

// counts tells how many leading entries of each component were keyed. With five frames and counts
// 5, 3 and 0, x is complete, y takes frame 2's value in frames 3 and 4, and z is left alone.
void FillList(std::vector<xm::Vector3>& keys, const int32_t* counts) {
  const int32_t n = int32_t(keys.size());
  for (int c = 0; c < 3; ++c) {
    // A component that never got a key has no last value to hold.
    if (counts[c] <= 0 || counts[c] >= n) continue;
    const float last = Component(keys[size_t(counts[c] - 1)], c);
    for (int32_t i = counts[c]; i < n; ++i) Component(keys[size_t(i)], c) = last;
  }
}

}  // namespace

Quat QuatFromEulerDegrees(const xm::Vector3& e) {
  constexpr float kDegToRad = 0.017453293f;
  const xm::Matrix m = xm::RotationX(e.x * kDegToRad) * xm::RotationY(e.y * kDegToRad) * xm::RotationZ(e.z * kDegToRad);
  Quat q{0, 0, 0, 1};
  QuatFromMatrix(m, q);
  return q;
}

void SampleTranslationKeys(const std::vector<xm::Vector3>& keys, int32_t frame, float t, xm::Vector3& out) {
  const int32_t n = int32_t(keys.size());
  // With no keys this makes the frame -1, so the test below covers that case and a negative frame
  // alike.
  if (frame >= n) frame = n - 1;
  if (frame < 0) return;
  // The last key has no successor and is used as it is. Between keys 10 and 20, a t of 0.25 gives
  // 12.5.
  out = frame < n - 1 ? Lerp(keys[size_t(frame)], keys[size_t(frame + 1)], t) : keys[size_t(frame)];
}

void SampleRotationKeys(const std::vector<Quat>& quats, int32_t frame, float t, Quat& out) {
  const int32_t n = int32_t(quats.size());
  if (frame >= n) frame = n - 1;
  if (frame < 0) return;
  if (frame < n - 1)
    QuatSlerpCopy(quats[size_t(frame)], quats[size_t(frame + 1)], t, out);
  else
    out = quats[size_t(frame)];
}

// The model's own translation and rotation are the fallback where no keys apply. ComputeDepth and
// BuildRotationKeys have to run first, as depth and rotationQuats are read here.
void FbxModel::Evaluate(int32_t frame, float t) {
  xm::Vector3 p = translation;
  if (depth <= 1) SampleTranslationKeys(translationKeys, frame, t, p);
  Quat q = QuatFromEulerDegrees(rotation);
  SampleRotationKeys(rotationQuats, frame, t, q);
  QuatToMatrix(q, local);
  local = local * xm::Translation(p.x, p.y, p.z);
}

// The walk ends because the reader drops a link that would close a loop of parents.
void FbxModel::ComputeDepth() {
  depth = 0;
  for (const FbxModel* p = parent; p; p = p->parent) ++depth;
}

void FbxModel::FillMissingKeys() {
  FillList(translationKeys, translationKeyCounts);
  FillList(rotationKeys, rotationKeyCounts);
}

bool CompareModelsByDepth(const FbxModel* a, const FbxModel* b) {
  if (a->depth != b->depth) return a->depth < b->depth;
  // std::string compares as unsigned bytes, shorter first on a common prefix.
  return a->name < b->name;
}

void FbxScene::Clear() {
  models.clear();
  clusters.clear();
  sortedModels.clear();
  refusal.clear();
  // These point into the maps just emptied, so they are reset along with them.
  geometry = currentModel = currentTakeModel = nullptr;
  currentCluster = nullptr;
}

FbxModel* FbxScene::FindModel(const std::string& name) {
  auto it = models.find(name);
  return it == models.end() ? nullptr : &it->second;
}

int32_t FbxScene::FindBoneModel(const std::string& name) const {
  for (size_t i = 0; i < sortedModels.size(); ++i)
    if (sortedModels[i]->name == name) return int32_t(i);
  return -1;
}

bool FbxScene::Load(const std::string& path) {
  Clear();
  StaticModelSettings::sCurrentScene = this;
  ReadFbxFile(path, *this);
  controlPoints.clear();
  normals.clear();
  polygonVertexIndex.clear();
  // A refused file leaves geometry null; the lists then stay empty instead of keeping those of an
  // earlier load.
  if (geometry) {
    controlPoints = geometry->vertices;
    normals = geometry->normals;
    polygonVertexIndex = geometry->polygonVertexIndex;
  }
  for (auto& [name, model] : models) {
    model.ComputeDepth();
    // Map entries do not move, so these pointers hold until the map is cleared.
    sortedModels.push_back(&model);
  }
  std::stable_sort(sortedModels.begin(), sortedModels.end(), CompareModelsByDepth);
  BuildRotationKeys();
  BindPose();
  GatherSkinWeights();
  for (size_t i = 0; i < sortedModels.size(); ++i) sortedModels[i]->index = int32_t(i);
  return geometry != nullptr;
}

void FbxScene::BuildRotationKeys() {
  for (auto& [name, model] : models) {
    model.rotationQuats.clear();
    model.rotationQuats.reserve(model.rotationKeys.size());
    for (const xm::Vector3& e : model.rotationKeys) model.rotationQuats.push_back(QuatFromEulerDegrees(e));
  }
}

void FbxScene::BindPose() {
  if (models.empty()) return;
  FbxModel* armature = nullptr;
  for (const char* name : {"Model::Rig1", "Model::Armature", "Model::Armature1"})
    if (!armature) armature = FindModel(name);
  if (!armature) armature = &models.begin()->second;
  armature->Evaluate(0, 0);
  const xm::Matrix a = armature->local;
  for (FbxModel* m : sortedModels) m->Evaluate(0, 0);
  // Parents come before children in the depth order.
  for (FbxModel* m : sortedModels) m->global = m->parent ? m->local * m->parent->global : m->local;
  for (FbxModel* m : sortedModels) {
    m->bindGlobal = m->global;
    xm::Matrix inverse = xm::Identity();
    xm::Inverse(inverse, m->bindGlobal);
    // Takes a position through the armature's local matrix, then into the bone's own space. With
    // translations only, an armature at y 1 and a bone at y 3 give an offset of -2 in y.
    m->skinOffset = a * inverse;
  }
}

void FbxScene::GatherSkinWeights() {
  influences.assign(controlPoints.size(), {});
  for (const auto& [name, cluster] : clusters) {
    // Cluster "Arm" belongs to "Model::Arm"; without such a model there is no bone number, and the
    // cluster is left out.
    const int32_t bone = FindBoneModel("Model::" + name);
    if (bone < 0) continue;
    // Entries past either list, or naming no control point, are left out;
    // the mesh builder refuses a scene that has any (FbxMesh.h).
    const size_t n = std::min(cluster.indexes.size(), cluster.weights.size());
    for (size_t i = 0; i < n; ++i) {
      const int32_t cp = cluster.indexes[i];
      if (cp < 0 || size_t(cp) >= influences.size()) continue;
      influences[size_t(cp)].push_back({bone, cluster.weights[i]});
    }
  }
}
