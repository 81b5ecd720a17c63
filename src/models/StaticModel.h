#pragma once
// Static models: indexed triangle meshes that never deform (props, weapons,
// rocks, trees, the battle-map mesh, the water), kept in device buffers with
// their bounding box and tip point, and registered by name in the renderer
// core's model registry, which gives each one an id and a reference count.
//
// A model is built from an OBJ file; LoadStaticModel (StaticLoad.h) then
// turns its axes and finishes its tangent frames. Building from a sub-model
// of the FBX scene current while a model set loads waits for the FBX reader:
// until then a model asked for while a scene is current gets no mesh.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/xmath/XMath.h"
#include "render/engine/VertexTypes.h"
#include "render/gfx/MeshBuffer.h"

class CMetaData;

// A named, reference-counted registry resource.
class CResource {
 public:
  CResource(int32_t id, std::string name) : mName(std::move(name)), mId(id) {}
  virtual ~CResource() = default;
  CResource(const CResource&) = delete;
  CResource& operator=(const CResource&) = delete;

  std::string mName;  // the registry key: the model path with ".obj"
  int32_t mId = 0;    // index in the registry
  int32_t mRefCount = 1;
};

class CSModel : public CResource {
 public:
  static constexpr int32_t kStride = 60;  // sizeof(D3D_SIMP_VERT)
  static constexpr float kEmptyMin = 1e30f;
  static constexpr float kEmptyMax = -1e30f;

  CSModel(int32_t id, std::string name);
  ~CSModel() override;

  // Both device buffers and the builders' cached conversion go; the model
  // then has no mesh until it is rebuilt.
  void ReleaseMesh();

  // From the OBJ file of that name; while an FBX scene is current, through
  // LoadFBX instead. The registry's factory calls it.
  void Load(const std::string& name);
  // A source that gives no triangles leaves the model without a mesh. The
  // FBX reader does not exist yet, so LoadFBX leaves every model without one.
  void LoadFBX(const std::string& name);
  void LoadObj(const std::string& name);

  // Mesh edits of the loading pipeline; each does nothing without a mesh.
  void FlipV();
  // Every position as a point: (p, 1) M divided by its w.
  void TransformPositions(const xm::Matrix& m);
  // The first two indices of every triangle change places.
  void SwapWinding();
  // Bounds, face normals (unless an FBX scene is current) and tangent frames.
  void BuildNormals();
  // The far end along +x: the box centre of the vertices in the top tenth
  // of the x range, at its largest x.
  void ComputeTip();

  // Draws the mesh with every pass of the effect's current technique.
  void Draw() const;

  bool HasMesh() const { return mMesh && mMesh->mVertexBuffer && mMesh->mVertexCount > 0; }
  int32_t VertexCount() const { return mMesh ? mMesh->mVertexCount : 0; }
  int32_t IndexCount() const { return mMesh ? mMesh->mIndexCount : 0; }

  std::unique_ptr<MeshBuffer> mMesh;
  std::unique_ptr<CMetaData> mMetaData;  // the batch builders' cached conversion
  xm::Vector3 mBoundsMin{kEmptyMin, kEmptyMin, kEmptyMin};
  xm::Vector3 mBoundsMax{kEmptyMax, kEmptyMax, kEmptyMax};
  xm::Vector3 mTip{0, 0, 0};
};

// Effect parameters of static drawing (shader path only): "g_vEye" is the
// camera position; "g_mWVP", "g_mWorld" and "gModelCol" come from the
// drawing layer's current matrices and colour. SetEffectParameters sets all.
void SetEyeParameter();
void SetModelParameters();
void SetEffectParameters();
