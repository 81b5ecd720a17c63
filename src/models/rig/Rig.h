#pragma once
// Rigged models: a skinned mesh (RiggedMesh, 88-byte SkinVertex records) and
// its skeleton (Rig: the bones in depth order and the palette of skinning
// matrices). The FBX scene builds both (SceneRig.h), the rigged cache stores
// them (RigCache.h), clip playback and the gait pose them (anim/).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/math/Quat.h"
#include "platform/xmath/XMath.h"
#include "render/engine/VertexDecls.h"

class MeshBuffer;

// Position, normal, tangent, binormal, uv, four bone indices (each + 0.1)
// and four weights summing to one.
using SkinVertex = D3D_SKIN_VERT;

struct FbxInfluence;

// Sorts by weight, keeps the four heaviest, renormalises them; the skin
// floats must be 0 beforehand. An empty list leaves them 0.
void SetInfluences(std::vector<FbxInfluence> list, SkinVertex& vertex);

struct Bone {
  std::string name;  // "Model::" + node name
  int32_t depth = 0;
  xm::Vector3 restTranslation{0, 0, 0};
  Quat restRotation{0, 0, 0, 1};
  Bone* parent = nullptr;
  std::vector<xm::Vector3> translationKeys;
  std::vector<xm::Vector3> eulerKeys;
  std::vector<Quat> rotationKeys;
  xm::Matrix global = xm::Identity();
  xm::Matrix local = xm::Identity();
  xm::Matrix bindGlobal = xm::Identity();
  xm::Matrix skinOffset = xm::Identity();
  float leanWeight = 0;

  // local from this bone's keys at frame plus fraction (rest values where
  // the keys give none; translation keys only up to depth 1).
  void Sample(int32_t frame, float fraction);
  void SampleBlend(int32_t frameA, float fractionA, int32_t frameB, float fractionB, float w);
  void SamplePose(int32_t frame, float fraction, xm::Vector3& p, Quat& q) const;
};

class Rig {
 public:
  Rig() = default;
  Rig(const Rig& other) { CopyFrom(other); }
  Rig& operator=(const Rig& other) {
    if (this != &other) CopyFrom(other);
    return *this;
  }

  // Bones (parents re-pointed into this rig), palette and weapon bone; the
  // weapon attachment stays this rig's own.
  void CopyFrom(const Rig& src);
  int32_t BoneIndex(const Bone* bone) const;
  // Globals, palette, bone callbacks and the effect's parameters (Skinning.h).
  void UpdatePalette();
  // The rest pose turned by three extra rotations (radians): bone 2 about z
  // by c, bone 3 about x by a - c, bone 4 about y by b; then the palette.
  void ApplyAim(float a, float b, float c);

  std::vector<Bone> bones;
  std::vector<xm::Matrix> palette;
  int32_t weaponBone = -1;
  bool attachmentSet = false;
  float weaponPosition[4] = {0, 0, 0, 0};
  float weaponAngles[4] = {0, 0, 0, 0};
};

struct RiggedMesh {
  RiggedMesh();
  ~RiggedMesh();
  RiggedMesh(const RiggedMesh&) = delete;
  RiggedMesh& operator=(const RiggedMesh&) = delete;

  void Release();
  // Every pass of the effect's current technique (Rig::UpdatePalette set it).
  void Draw() const;
  bool HasMesh() const;

  std::unique_ptr<MeshBuffer> mesh;
  bool fixedFrame = false;
  std::string sourcePath;
};

// Share of the caller's lean a bone takes, by its name's stem.
float BoneLeanWeight(const std::string& name);
