/*
 * Builds static meshes from OBJ files or FBX sub-models, edits them in place and draws them. Load
 * picks the source and fills a fresh buffer, which becomes the model's mesh only once it is
 * complete. The edits then lock that mesh one after another: positions, winding and v must be
 * settled before BuildNormals, which derives bounds and tangent frames from them, and ComputeTip
 * reads those bounds. The free functions at the end pass camera, matrices and colour to the
 * effect, which Draw does not do itself.
 */
#include "models/StaticModel.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/math/Colour.h"
#include "models/ObjReader.h"
#include "models/StaticModelSettings.h"
#include "models/fbx/FbxMesh.h"
#include "models/fbx/FbxScene.h"
#include "platform/gfx/Effect.h"
#include "render/engine/MeshStuffer.h"
#include "render/gfx/D3DDevice.h"
#include "render/gfx/Gfx.h"
#include "render/gfx/ShaderPath.h"
#include "render/gfx/Technique.h"

namespace {

using xm::Vector3;

// The mesh's vertices and indices, locked for the length of a scope.
class LockedMesh {
 public:
  // Another stride or a failed vertex lock leaves mVerts null, so callers must test Ok() before
  // touching Verts(). The destructor unlocks just what was locked, which makes early returns in
  // the edits possible.
  explicit LockedMesh(MeshBuffer& mesh) : mMesh(mesh) {
    // The edits read the vertices as D3D_SIMP_VERT and nothing else.
    if (mesh.mVertexStride != CSModel::kStride) return;
    mVerts = static_cast<D3D_SIMP_VERT*>(mesh.LockVertices(gfx::LOCK_NONE));
    if (mesh.mIndexBuffer) mIndices = static_cast<uint32_t*>(mesh.LockIndices(gfx::LOCK_NONE));
  }
  ~LockedMesh() {
    if (mVerts) mMesh.UnlockVertices();
    if (mIndices) mMesh.UnlockIndices();
  }
  LockedMesh(const LockedMesh&) = delete;
  LockedMesh& operator=(const LockedMesh&) = delete;

  bool Ok() const { return mVerts != nullptr; }
  D3D_SIMP_VERT* Verts() const { return mVerts; }
  int VertexCount() const { return mMesh.mVertexCount; }
  // Null when the mesh has no index buffer or its lock failed; TriangleCount() is then 0, so loops
  // bounded by it never read this.
  uint32_t* Indices() const { return mIndices; }
  // Triangles whose three indices all name a vertex.
  int TriangleCount() const { return mIndices ? mMesh.mIndexCount / 3 : 0; }

 private:
  MeshBuffer& mMesh;
  D3D_SIMP_VERT* mVerts = nullptr;
  uint32_t* mIndices = nullptr;
};

Vector3 operator+(const Vector3& a, const Vector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vector3 operator-(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vector3 operator*(const Vector3& a, float s) { return {a.x * s, a.y * s, a.z * s}; }
Vector3& operator+=(Vector3& a, const Vector3& b) { return a = a + b; }
float LengthSq(const Vector3& v) { return v.x * v.x + v.y * v.y + v.z * v.z; }

// A zero vector stays zero instead of becoming NaN through a division by zero.
void NormaliseIfNotZero(Vector3& v) {
  const float lengthSq = LengthSq(v);
  if (lengthSq != 0.0f) v = v * (1.0f / std::sqrt(lengthSq));
}

// The box must start inverted, lo at kEmptyMin and hi at kEmptyMax, so that the first point sets
// both ends.
void ExtendBox(Vector3& lo, Vector3& hi, const Vector3& p) {
  lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
  hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
}

}  // namespace

CSModel::CSModel(int32_t id, std::string name) : CResource(id, std::move(name)) {}

CSModel::~CSModel() { ReleaseMesh(); }

void CSModel::ReleaseMesh() {
  if (mMesh) mMesh->Release();
  mMesh.reset();
  // The conversion belongs to the old mesh and must not outlive it.
  mMetaData.reset();
}

void CSModel::Load(const std::string& name) {
  if (StaticModelSettings::IsSceneCurrent())
    LoadFBX(name);
  else
    LoadObj(name);
}

void CSModel::LoadFBX(const std::string& name) {
  ReleaseMesh();
  FbxScene* scene = StaticModelSettings::sCurrentScene;
  // The length test keeps size() - 4 below from wrapping round.
  if (!scene || name.size() < 4 || !D3DDevice) return;
  // The last four characters are cut as the extension: "rock.obj" looks for "Model::rock".
  const FbxModel* model = scene->FindModel("Model::" + name.substr(0, name.size() - 4));
  if (!model) return;
  FbxCorners walk;
  std::string problem;
  if (!WalkFbxPolygons(*model, model->vertices, model->normals, model->polygonVertexIndex, walk, problem)) {
    ReportFbxProblem(name, problem);
    return;
  }
  if (walk.indices.empty()) return;

  auto mesh = std::make_unique<MeshBuffer>();
  mesh->mVertexCount = int32_t(walk.corners.size());
  mesh->mIndexCount = int32_t(walk.indices.size());
  mesh->mPrimitiveCount = mesh->mIndexCount / 3;
  mesh->mVertexStride = kStride;
  mesh->Create("LoadFBX");
  // A failed Create shows as a missing buffer; the model then stays without a mesh.
  if (!mesh->mVertexBuffer || !mesh->mIndexBuffer) return;
  auto* verts = static_cast<D3D_SIMP_VERT*>(mesh->LockVertices(gfx::LOCK_DISCARD));
  auto* indices = static_cast<uint32_t*>(mesh->LockIndices(gfx::LOCK_DISCARD));
  if (verts && indices) {
    for (size_t i = 0; i < walk.corners.size(); ++i) {
      const FbxCorner& c = walk.corners[i];
      D3D_SIMP_VERT& out = verts[i];
      std::memset(&out, 0, sizeof out);
      out.pos = model->vertices[size_t(c.controlPoint)];
      // Positions are shared per control point, but normals are looked up per polygon corner,
      // hence the two different indices.
      const Vector3& n = model->normals[size_t(c.polygonVertex)];
      out.normal = {-n.x, -n.y, -n.z};
      // A negative index means the corner has no uv or colour; it keeps the zeros of the memset,
      // or the white set below.
      if (c.uv >= 0) {
        out.u = model->uv[size_t(c.uv)].x;
        out.v = model->uv[size_t(c.uv)].y;
      }
      out.colour = 0xFFFFFFFFu;
      if (c.colour >= 0) {
        const xm::Vector4& col = model->colors[size_t(c.colour)];
        out.colour = ColourToARGB(Vec4{col.x, col.y, col.z, col.w});
      }
    }
    std::memcpy(indices, walk.indices.data(), walk.indices.size() * sizeof(uint32_t));
  }
  if (verts) mesh->UnlockVertices();
  if (indices) mesh->UnlockIndices();
  // A half-filled mesh is never handed to the model: both locks must have succeeded.
  if (verts && indices) mMesh = std::move(mesh);
}

void CSModel::LoadObj(const std::string& name) {
  ReleaseMesh();
  ObjReader reader;
  reader.Load(name);
  // A source with no triangles gives no device buffers: the model stays
  // without a mesh, and every edit and draw passes it by.
  if (reader.mFaces.empty() || !D3DDevice) return;

  auto mesh = std::make_unique<MeshBuffer>();
  mesh->mVertexCount = int32_t(reader.mCorners.size());
  mesh->mPrimitiveCount = int32_t(reader.mFaces.size());
  // Three indices per triangle, since the reader has already split polygons into fans.
  mesh->mIndexCount = 3 * mesh->mPrimitiveCount;
  mesh->mVertexStride = kStride;
  mesh->Create(name.c_str());
  if (!mesh->mVertexBuffer || !mesh->mIndexBuffer) return;

  auto* verts = static_cast<D3D_SIMP_VERT*>(mesh->LockVertices(gfx::LOCK_DISCARD));
  auto* indices = static_cast<uint32_t*>(mesh->LockIndices(gfx::LOCK_DISCARD));
  if (!verts || !indices) {
    if (verts) mesh->UnlockVertices();
    if (indices) mesh->UnlockIndices();
    return;
  }
  for (size_t i = 0; i < reader.mCorners.size(); ++i) {
    const ObjCorner& c = reader.mCorners[i];
    D3D_SIMP_VERT& out = verts[i];
    std::memset(&out, 0, sizeof out);
    // Needs no range check: the reader has dropped every corner that points past its lists, and
    // index 0 finds the zero placeholder.
    const ObjReader::Vec3f& p = reader.mPositions[size_t(c.v)];
    out.pos = {p.x, p.y, p.z};
    // No step of the format gives OBJ vertices a colour: white, as FBX
    // sub-models without a colour layer get.
    out.colour = 0xFFFFFFFFu;
    // Index 0 means the file gave no normal. While no scene is current, BuildNormals replaces
    // these normals with ones computed from the faces.
    if (c.vn != 0) {
      const ObjReader::Vec3f& n = reader.mNormals[size_t(c.vn)];
      out.normal = {-n.x, -n.y, -n.z};
    }
    if (c.vt != 0) {
      const ObjReader::Vec2f& t = reader.mTexCoords[size_t(c.vt)];
      out.u = t.x;
      // OBJ counts v from the bottom edge, the texture from the top: 0.25 in the file becomes
      // 0.75. FlipV would turn it back to 0.25.
      out.v = 1.0f - t.y;
    }
  }
  for (size_t f = 0; f < reader.mFaces.size(); ++f) {
    const ObjFace& face = reader.mFaces[f];
    indices[3 * f + 0] = uint32_t(face.a);
    // The last two corners change places, which reverses the winding. SwapWinding later makes (a,
    // c, b) into (c, a, b), the same cycle as the file's own (a, b, c).
    indices[3 * f + 1] = uint32_t(face.c);
    indices[3 * f + 2] = uint32_t(face.b);
  }
  mesh->UnlockVertices();
  mesh->UnlockIndices();
  mMesh = std::move(mesh);
}

void CSModel::FlipV() {
  if (!HasMesh()) return;
  LockedMesh m(*mMesh);
  if (!m.Ok()) return;
  for (int i = 0; i < m.VertexCount(); ++i) m.Verts()[i].v = 1.0f - m.Verts()[i].v;
}

void CSModel::TransformPositions(const xm::Matrix& matrix) {
  if (!HasMesh()) return;
  LockedMesh m(*mMesh);
  if (!m.Ok()) return;
  // Only positions move; bounds, normals and tangent frames are out of date until BuildNormals
  // runs.
  for (int i = 0; i < m.VertexCount(); ++i) m.Verts()[i].pos = xm::TransformCoord(m.Verts()[i].pos, matrix);
}

void CSModel::SwapWinding() {
  if (!HasMesh()) return;
  LockedMesh m(*mMesh);
  if (!m.Ok()) return;
  for (int t = 0; t < m.TriangleCount(); ++t) std::swap(m.Indices()[3 * t], m.Indices()[3 * t + 1]);
}

void CSModel::BuildNormals() {
  // Reset before the mesh test, so a model without a mesh ends with the inverted, empty box rather
  // than an old one.
  mBoundsMin = {kEmptyMin, kEmptyMin, kEmptyMin};
  mBoundsMax = {kEmptyMax, kEmptyMax, kEmptyMax};
  if (!HasMesh()) return;
  LockedMesh m(*mMesh);
  if (!m.Ok()) return;
  // FBX sub-models bring their own normals, which are kept; otherwise they are summed from the
  // faces here.
  const bool faceNormals = !StaticModelSettings::IsSceneCurrent();
  D3D_SIMP_VERT* verts = m.Verts();
  const int n = m.VertexCount();
  for (int i = 0; i < n; ++i) {
    if (faceNormals) verts[i].normal = {0, 0, 0};
    verts[i].tangent = verts[i].binormal = {0, 0, 0};
    ExtendBox(mBoundsMin, mBoundsMax, verts[i].pos);
  }
  for (int t = 0; t < m.TriangleCount(); ++t) {
    const uint32_t i0 = m.Indices()[3 * t], i1 = m.Indices()[3 * t + 1], i2 = m.Indices()[3 * t + 2];
    // An index past the vertices would write outside the locked buffer, so its triangle is
    // skipped.
    if (i0 >= uint32_t(n) || i1 >= uint32_t(n) || i2 >= uint32_t(n)) continue;
    D3D_SIMP_VERT& v0 = verts[i0];
    D3D_SIMP_VERT& v1 = verts[i1];
    D3D_SIMP_VERT& v2 = verts[i2];
    const Vector3 e1 = v1.pos - v0.pos, e2 = v2.pos - v0.pos;
    if (faceNormals) {
      Vector3 f = xm::Cross(e1, e2);
      // Unit length gives each face the same weight whatever its area; a degenerate triangle has a
      // zero cross product and adds nothing.
      NormaliseIfNotZero(f);
      v0.normal += f;
      v1.normal += f;
      v2.normal += f;
    }
    const float ds1 = v1.u - v0.u, dt1 = v1.v - v0.v, ds2 = v2.u - v0.u, dt2 = v2.v - v0.v;
    // Solves the two edges for the directions in which u and v grow. With uvs (0,0), (1,0), (0,1),
    // ds1 = dt2 = 1 and dt1 = ds2 = 0, so det is 1, the tangent is e1 and the binormal e2.
    const float det = dt2 * ds1 - dt1 * ds2;
    // A triangle without texture area has no tangent direction; it adds
    // nothing rather than infinities to its corners' frames.
    if (det == 0.0f) continue;
    const float r = 1.0f / det;
    const Vector3 tangent = (e1 * dt2 - e2 * dt1) * r;
    const Vector3 binormal = (e2 * ds1 - e1 * ds2) * r;
    for (D3D_SIMP_VERT* v : {&v0, &v1, &v2}) {
      v->tangent += tangent;
      v->binormal += binormal;
    }
  }
  if (StaticModelSettings::sSeamSmoothing) {
    // Sums are read from a copy, since adding to the live vertices would pass already smoothed
    // values on to later neighbours. The limit 0.0025 is 0.05 squared. Every pair is compared, so
    // the cost grows with the square of the vertex count.
    const std::vector<D3D_SIMP_VERT> copy(verts, verts + n);
    for (int j = 0; j < n; ++j)
      for (int k = 0; k < n; ++k) {
        if (k == j || LengthSq(copy[size_t(k)].pos - copy[size_t(j)].pos) >= 0.0025f) continue;
        verts[j].normal += copy[size_t(k)].normal;
        verts[j].tangent += copy[size_t(k)].tangent;
        verts[j].binormal += copy[size_t(k)].binormal;
      }
  }
  // Normalising comes last because the passes above add up unnormalised sums, in which a vertex
  // with more triangles weighs more.
  for (int i = 0; i < n; ++i) {
    NormaliseIfNotZero(verts[i].normal);
    NormaliseIfNotZero(verts[i].tangent);
    NormaliseIfNotZero(verts[i].binormal);
    if (StaticModelSettings::sFrameFlip) {
      verts[i].tangent = verts[i].tangent * -1.0f;
      verts[i].binormal = verts[i].binormal * -1.0f;
    }
  }
}

void CSModel::ComputeTip() {
  if (!HasMesh()) return;
  LockedMesh m(*mMesh);
  if (!m.Ok() || m.VertexCount() == 0) return;
  // With x running from -1 to 9 the threshold is -1 + 10 * 0.9 = 8, so vertices from 8 upwards
  // form the tip. The bounds must be those of the current positions.
  const float threshold = mBoundsMin.x + (mBoundsMax.x - mBoundsMin.x) * 0.9f;
  Vector3 lo{kEmptyMin, kEmptyMin, kEmptyMin}, hi{kEmptyMax, kEmptyMax, kEmptyMax};
  bool any = false;
  for (int i = 0; i < m.VertexCount(); ++i) {
    if (m.Verts()[i].pos.x < threshold) continue;
    ExtendBox(lo, hi, m.Verts()[i].pos);
    any = true;
  }
  // If no vertex reaches the threshold, the former tip stays.
  if (any) mTip = {hi.x, (lo.y + hi.y) * 0.5f, (lo.z + hi.z) * 0.5f};
}

void CSModel::Draw() const {
  // HasMesh covers the vertex buffer only, so the index buffer is tested separately.
  if (!HasMesh() || !mMesh->mIndexBuffer || !D3DDevice) return;
  if (const gfx::VertexDecl* decl = GetSimpVertexDecl()) D3DDevice->SetVertexDecl(decl);
  mMesh->DrawPasses();
}

void SetEyeParameter() {
  gfx::Effect* effect = Gfx::GetEffect();
  if (!effect || !Gfx::IsShaderPath()) return;
  xm::Matrix inverse;
  if (!xm::Inverse(inverse, Gfx::GetViewMatrix())) return;
  // Vectors are rows here, so the inverse view matrix holds the camera position in its fourth row.
  // A view that only moves by (0, 0, 5) gives the eye (0, 0, -5). A view without an inverse leaves
  // the parameter as it was.
  const float eye[4] = {inverse(3, 0), inverse(3, 1), inverse(3, 2), 1.0f};
  effect->SetVector("g_vEye", eye);
}

void SetModelParameters() {
  gfx::Effect* effect = Gfx::GetEffect();
  if (!effect || !Gfx::IsShaderPath()) return;
  const xm::Matrix& world = Gfx::GetWorldMatrix();
  // Row vectors meet the leftmost matrix first, so the order is world, view, projection.
  const xm::Matrix wvp = world * Gfx::GetViewMatrix() * Gfx::GetProjectionMatrix();
  effect->SetMatrix("g_mWVP", &wvp.m[0][0]);
  effect->SetMatrix("g_mWorld", &world.m[0][0]);
  const Vec4 colour = ColourFromARGB(Gfx::GetColour());
  const float c[4] = {colour.x, colour.y, colour.z, colour.w};
  effect->SetVector("gModelCol", c);
}

// The eye depends on the view alone, while the model parameters also change with the world matrix
// and colour.
void SetEffectParameters() {
  SetEyeParameter();
  SetModelParameters();
}
