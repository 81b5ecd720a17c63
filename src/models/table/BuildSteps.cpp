/*
 * Runs a list of geometry edits over a rigged mesh's vertices and indices, through a hook in the
 * global build settings. Constructing a settings object registers it and the hook, and steps then
 * go into one process-wide list. The destructor clears all three, so steps last as long as the
 * object does. Because that state is shared, two settings objects must not be alive at once.
 */
#include "models/table/BuildSteps.h"

#include "models/rig/BuildSettings.h"

namespace {

BuildCallbackSettings* gCurrentSettings = nullptr;

std::vector<BuildStep>& StepList() {
  static std::vector<BuildStep> steps;
  return steps;
}

}  // namespace

BuildCallbackSettings::BuildCallbackSettings() {
  gCurrentSettings = this;
  RigBuildSettings::sPostBuild = RunBuildSteps;
}

BuildCallbackSettings::~BuildCallbackSettings() {
  gCurrentSettings = nullptr;
  RigBuildSettings::sPostBuild = nullptr;
  StepList().clear();
}

void BuildCallbackSettings::PreBuild(std::vector<SkinVertex>&, std::vector<uint32_t>&) {}
void BuildCallbackSettings::PostBuild(std::vector<SkinVertex>&, std::vector<uint32_t>&) {}
void BuildCallbackSettings::AddStep(BuildStep step) { StepList().push_back(step); }
const std::vector<BuildStep>& BuildCallbackSettings::Steps() { return StepList(); }

Spin::Spin(int count, bool mirror) {
  // The mirror is queued first so that the spin copies both halves: n vertices become 2n, then
  // 16n.
  if (mirror) AddStep(MirrorStep);
  if (count > 1) AddStep(SpinStep);
}

void RunBuildSteps(std::vector<SkinVertex>& vertices, std::vector<uint32_t>& indices) {
  if (gCurrentSettings) gCurrentSettings->PreBuild(vertices, indices);
  for (BuildStep step : StepList()) step(vertices, indices);
  if (gCurrentSettings) gCurrentSettings->PostBuild(vertices, indices);
}

void DuplicateMesh(std::vector<SkinVertex>& vertices, std::vector<uint32_t>& indices, int copies) {
  const size_t n = vertices.size(), c = indices.size();
  vertices.resize(n * size_t(copies));
  indices.resize(c * size_t(copies));
  for (size_t k = 1; k < size_t(copies); ++k) {
    // Each copy's indices are shifted to its own vertices: with n = 100, index 5 becomes 205 in
    // copy 2. Copy 0 is the source and stays as it is, so copies must be at least 1.
    for (size_t i = 0; i < c; ++i) indices[k * c + i] = indices[i] + uint32_t(k * n);
    for (size_t j = 0; j < n; ++j) vertices[k * n + j] = vertices[j];
  }
}

void TransformCopy(std::vector<SkinVertex>& vertices, size_t k, size_t n, const xm::Matrix& m) {
  for (size_t j = k * n; j < k * n + n && j < vertices.size(); ++j) {
    SkinVertex& v = vertices[j];
    const xm::Vector4 p = xm::Transform(v.pos, m);
    v.pos = {p.x, p.y, p.z};
    v.normal = xm::TransformNormal(v.normal, m);
    v.tangent = xm::TransformNormal(v.tangent, m);
    v.binormal = xm::TransformNormal(v.binormal, m);
  }
}

void MirrorStep(std::vector<SkinVertex>& vertices, std::vector<uint32_t>& indices) {
  const size_t n = vertices.size(), c = indices.size();
  DuplicateMesh(vertices, indices, 2);
  // A reflection reverses the winding, so two corners of each copied triangle are swapped to keep
  // its facing. With n = 100, triangle 0, 1, 2 is copied as 100, 101, 102 and becomes 101, 100,
  // 102.
  for (size_t t = c; t + 2 < indices.size(); t += 3) std::swap(indices[t], indices[t + 1]);
  TransformCopy(vertices, 1, n, xm::Scaling(-1, 1, 1));
}

void SpinStep(std::vector<SkinVertex>& vertices, std::vector<uint32_t>& indices) {
  const size_t n = vertices.size();
  DuplicateMesh(vertices, indices, 8);
  // Copy k is turned by k times 45 degrees, so copy 2 stands at 90; copy 0 keeps its place.
  for (size_t k = 1; k < 8; ++k) TransformCopy(vertices, k, n, xm::RotationZ(float(k) * 6.2831855f / 8));
}

void PivotStep(std::vector<SkinVertex>& vertices, std::vector<uint32_t>&) {
  // The two shifts cancel out, so the quarter turn is made about a point 0.3 off the origin along
  // z.
  const xm::Matrix m = xm::Translation(0, 0, 0.3f) * xm::RotationY(1.5707964f) * xm::Translation(0, 0, -0.3f);
  // Copy 0 with the full vertex count covers the whole mesh, including halves added by an earlier
  // mirror.
  TransformCopy(vertices, 0, vertices.size(), m);
}
