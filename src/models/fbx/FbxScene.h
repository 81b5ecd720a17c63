#pragma once
// The parsed ASCII FBX scene: the models with their transform properties,
// mesh layers and baked animation keys, the skin clusters and the parent
// links (FbxReader.h fills it), and what the rig builder derives from them
// (depth order, rotation keys, bind pose, skin weights; rig/SceneRig.cpp).
//
// The reader stores the file's lists as they are; every index into them is
// checked by whoever turns them into a mesh (FbxMesh.h), so a file whose
// references do not fit its lists gives no mesh rather than stray reads.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/math/Quat.h"
#include "platform/xmath/XMath.h"

class Rig;
struct RiggedMesh;

struct FbxModel {
  std::string name;  // "Model::Armature"
  std::string type;
  bool isWeapon = false;
  int32_t index = 0;  // position in the depth order
  int32_t depth = 0;  // number of ancestors
  xm::Vector3 translation{0, 0, 0};  // "Lcl Translation"
  xm::Vector3 rotation{0, 0, 0};     // "Lcl Rotation", Euler degrees
  float limbLength = 0;
  FbxModel* parent = nullptr;

  std::vector<xm::Vector3> vertices;  // control points
  std::vector<xm::Vector3> normals;   // one per polygon vertex
  // Why the layers cannot make a mesh (a normal layer whose mapping is not
  // read, or whose indices name no normal); empty when they can.
  std::string layerProblem;
  std::vector<int32_t> polygonVertexIndex;
  std::vector<int32_t> uvIndex;
  std::vector<xm::Vector2> uv;
  std::vector<int32_t> colorIndex;
  std::vector<xm::Vector4> colors;

  std::vector<xm::Vector3> translationKeys;  // one per frame
  std::vector<xm::Vector3> rotationKeys;     // Euler degrees, one per frame
  std::vector<Quat> rotationQuats;
  int32_t translationKeyCounts[3] = {0, 0, 0};
  int32_t rotationKeyCounts[3] = {0, 0, 0};

  xm::Matrix global = xm::Identity();
  xm::Matrix local = xm::Identity();
  xm::Matrix bindGlobal = xm::Identity();
  xm::Matrix skinOffset = xm::Identity();

  // local for animation frame number frame plus fraction t in [0, 1):
  // rotation first, then translation; only models at most one level deep
  // take their translation from the keys.
  void Evaluate(int32_t frame, float t);
  void ComputeDepth();
  // A component whose channel stopped early holds its last value.
  void FillMissingKeys();
};

struct FbxCluster {
  std::string name;  // the bone name
  std::string type;
  std::vector<int32_t> indexes;  // control points
  std::vector<float> weights;
};

// One (bone, weight) pair of a control point.
struct FbxInfluence {
  int32_t bone = 0;
  float weight = 0;
};

class FbxScene {
 public:
  FbxScene() = default;
  FbxScene(const FbxScene&) = delete;
  FbxScene& operator=(const FbxScene&) = delete;

  // Empties the maps, the depth order, the cursors and the refusal.
  void Clear();
  // Clears the scene, makes it current and prepares it from the file: depth
  // order, rotation keys, bind pose and skin weights. False (the scene then
  // holds what was read but no mesh) when the file has no usable geometry.
  bool Load(const std::string& path);

  FbxModel* FindModel(const std::string& name);

  // A new mesh for the slot from the geometry (rig/SceneRig.cpp); false, and
  // no mesh, when the geometry or its clusters do not fit together.
  bool FillRig(RiggedMesh& slot);
  // One bone per model in depth order.
  void BuildRig(Rig& rig) const;

  // ---- parsed
  // Why the last file read was refused whole (a binary or FBX 7 file, keys
  // that cannot be read); the scene then holds nothing of it.
  std::string refusal;
  std::map<std::string, FbxModel> models;
  std::map<std::string, FbxCluster> clusters;
  FbxModel* geometry = nullptr;
  FbxModel* currentModel = nullptr;
  FbxCluster* currentCluster = nullptr;
  FbxModel* currentTakeModel = nullptr;

  // ---- prepared
  std::vector<xm::Vector3> controlPoints;
  std::vector<xm::Vector3> normals;
  std::vector<int32_t> polygonVertexIndex;
  std::vector<std::vector<FbxInfluence>> influences;
  std::vector<FbxModel*> sortedModels;

  void BuildRotationKeys();
  void BindPose();
  void GatherSkinWeights();
  // Index into sortedModels of the model of that exact name, -1 when none.
  int32_t FindBoneModel(const std::string& name) const;
};

// Degrees about x, then y, then z, as one rotation.
Quat QuatFromEulerDegrees(const xm::Vector3& degrees);

// Key interpolation: the frame is clamped to the last key; with no keys
// (or a negative frame) out stays as it was.
void SampleTranslationKeys(const std::vector<xm::Vector3>& keys, int32_t frame, float t, xm::Vector3& out);
void SampleRotationKeys(const std::vector<Quat>& quats, int32_t frame, float t, Quat& out);

// Depth ascending, then the names byte by byte.
bool CompareModelsByDepth(const FbxModel* a, const FbxModel* b);
