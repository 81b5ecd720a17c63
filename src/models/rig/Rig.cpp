/*
 * Holds the skeleton's data work: vertex weights, bone poses from keys, copies of whole rigs and
 * the lean table. A pose goes from the keys through SamplePose, which yields a translation and a
 * quaternion, into the bone's local matrix; global matrices are not touched here. Parents are raw
 * pointers into the rig's own bone vector, so anything that reallocates or copies that vector must
 * set them again, as CopyFrom does.
 */
#include "models/rig/Rig.h"

#include <algorithm>

#include "models/fbx/FbxScene.h"

void SetInfluences(std::vector<FbxInfluence> list, SkinVertex& vertex) {
  if (list.size() >= 2)
    std::stable_sort(list.begin(), list.end(),
                     [](const FbxInfluence& a, const FbxInfluence& b) { return a.weight > b.weight; });
  // The sort is stable, so among equal weights the earlier influences in the list survive the cut.
  if (list.size() > 4) list.resize(4);
  float sum = 0;
  for (size_t k = 0; k < list.size(); ++k) {
    // Bone 7 is stored as 7.1, which still truncates to 7.
    vertex.tex1[k] = float(list[k].bone) + 0.1f;
    vertex.tex2[k] = list[k].weight;
    sum += list[k].weight;
  }
  // Weights that sum to nothing cannot be scaled to one; the first bone
  // then takes the vertex whole.
  if (list.empty()) return;
  // Makes up for dropped influences: 0.4, 0.2, 0.1, 0.1 sum to 0.8 and become 0.5, 0.25, 0.125,
  // 0.125.
  if (sum > 0) {
    for (size_t k = 0; k < list.size(); ++k) vertex.tex2[k] /= sum;
  } else {
    for (size_t k = 0; k < 4; ++k) vertex.tex2[k] = k == 0 ? 1.0f : 0.0f;
  }
}

// The rest values go in first, so they stand wherever the keys supply nothing; below depth 1
// translation keys are ignored altogether.
void Bone::SamplePose(int32_t frame, float fraction, xm::Vector3& p, Quat& q) const {
  p = restTranslation;
  if (depth <= 1) SampleTranslationKeys(translationKeys, frame, fraction, p);
  q = restRotation;
  SampleRotationKeys(rotationKeys, frame, fraction, q);
}

void Bone::Sample(int32_t frame, float fraction) {
  xm::Vector3 p;
  Quat q;
  SamplePose(frame, fraction, p, q);
  QuatToMatrix(q, local);
  local = local * xm::Translation(p.x, p.y, p.z);
}

// Blends translation and quaternion before building the matrix, since a mix of two rotation
// matrices is in general no rotation. w = 0 gives pose A and w = 1 pose B; x values 2 and 6 at w =
// 0.25 give 3.
void Bone::SampleBlend(int32_t frameA, float fractionA, int32_t frameB, float fractionB, float w) {
  xm::Vector3 pa, pb;
  Quat qa, qb;
  SamplePose(frameA, fractionA, pa, qa);
  SamplePose(frameB, fractionB, pb, qb);
  const xm::Vector3 p{pb.x * w + pa.x * (1 - w), pb.y * w + pa.y * (1 - w), pb.z * w + pa.z * (1 - w)};
  Quat q;
  QuatSlerpCopy(qa, qb, w, q);
  QuatToMatrix(q, local);
  local = local * xm::Translation(p.x, p.y, p.z);
}

void Rig::CopyFrom(const Rig& src) {
  bones = src.bones;
  palette = src.palette;
  weaponBone = src.weaponBone;
  for (size_t i = 0; i < bones.size(); ++i) {
    // The copied pointers still aim into src, so each is turned into an index there and back into
    // a pointer here. A parent outside src's bones becomes null.
    const int32_t parent = src.BoneIndex(src.bones[i].parent);
    bones[i].parent = parent >= 0 ? &bones[size_t(parent)] : nullptr;
  }
}

int32_t Rig::BoneIndex(const Bone* bone) const {
  if (!bone || bones.empty() || bone < bones.data() || bone >= bones.data() + bones.size()) return -1;
  return int32_t(bone - bones.data());
}

// Drops the first seven characters, the length of "Model::", then one side suffix:
// "Model::Wing1_L" becomes "Wing1" and yields 0.7. The match is exact, and a stem outside the
// table gives 0.
float BoneLeanWeight(const std::string& name) {
  if (name.size() < 8) return 0;
  std::string stem = name.substr(7);
  if (stem.size() >= 2 && (stem.compare(stem.size() - 2, 2, "_L") == 0 || stem.compare(stem.size() - 2, 2, "_R") == 0))
    stem.resize(stem.size() - 2);
  struct Row {
    const char* stem;
    float weight;
  };
  static const Row kRows[] = {{"Rig1", 0.6f},   {"Wing1", 0.7f},  {"Wing2", 0.7f}, {"WingT1", 0.7f},
                              {"WingT2", 0.7f}, {"WingB1", 0.6f}, {"WingB2", 0.6f}, {"Chest", 0.8f},
                              {"Shoulder", 0.9f}, {"Neck", 0.7f}, {"Arm", 1.0f},   {"Wrist", 1.0f},
                              {"Hand", 1.0f},   {"Weapon", 1.0f}, {"Leg", 0.5f},   {"Calf", 0.25f}};
  for (const Row& row : kRows)
    if (stem == row.stem) return row.weight;
  return 0;
}
