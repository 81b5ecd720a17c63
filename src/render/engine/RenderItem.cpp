/*
 * Builds drawable items from model and texture base names and turns them into draw records. The
 * Create functions load the model, take its bounds and fetch a shared material from the current
 * RenderQueue, so the queue and the item technique must be in place before them. At render time
 * the queue calls Prepare with pass 0 and then pass 1, and the item answers with AddDrawRecord
 * calls rather than drawing. DrawOutline is the exception: it draws at once through Gfx and
 * changes render state.
 */
#include "render/engine/RenderItem.h"

#include <algorithm>
#include <cmath>

#include "models/StaticLoad.h"
#include "models/StaticModel.h"
#include "render/engine/MeshStuffer.h"
#include "render/engine/RenderQueue.h"
#include "render/gfx/D3DDevice.h"
#include "render/gfx/DrawCalls.h"
#include "render/gfx/Gfx.h"
#include "render/textures/Texturehandler.h"

namespace {

const char* gItemTechnique = nullptr;

// A material of the item rules: the colour texture, its height map, no
// flags, the current item technique; shared with every equal material.
RenderMaterial* ItemMaterial(const std::string& textureBase, bool png) {
  // Without a queue the item gets a null material, and AddDrawRecord ignores draws that have none,
  // so such an item stays invisible when queued.
  RenderQueue* queue = RenderQueue::Current();
  if (!queue) return nullptr;
  RenderMaterial m;
  m.mColourTexture = LoadTexture((textureBase + (png ? ".png" : "Col.BMP")).c_str());
  // SameMaterial does not compare this texture, so an equal material made earlier is returned with
  // its own height map.
  m.mSecondTexture = LoadTexture((textureBase + "_H.BMP").c_str());
  m.mFlags = 0;
  m.mTechnique = gItemTechnique;
  return queue->FindOrAddMaterial(m);
}

template <class Item>
Item* MakeItem(const std::string& modelBase, const std::string& textureBase, bool flipV, bool png) {
  auto* item = new Item;
  item->mModel = LoadRenderItemModel(modelBase + ".obj", flipV);
  item->TakeModelBounds();
  item->mMaterial = ItemMaterial(textureBase, png);
  return item;
}

}  // namespace

void SetRenderItemTechnique(const char* technique) { gItemTechnique = technique; }
const char* GetRenderItemTechnique() { return gItemTechnique; }

// ---- base

CRenderItem::~CRenderItem() = default;
void CRenderItem::DrawOutline(int) {}
const CMetaDataCTN* CRenderItem::GetCTNMesh() { return nullptr; }
CSModel* CRenderItem::GetModel() const { return nullptr; }
RenderMaterial* CRenderItem::GetMaterial() const { return nullptr; }

// ---- simple

void CRenderSimple::Prepare(RenderQueue& queue, int pass, const RenderQueueEntry& entry) {
  if (pass == 0 && mModel)
    queue.AddDrawRecord(mModel, mMaterial, entry.mWorld, entry.mColour);
  else if (pass == 1 && mSecondModel)
    queue.AddDrawRecord(mSecondModel, mSecondMaterial, entry.mWorld, entry.mColour);
}

void CRenderSimple::GetSphere(xm::Vector3& centre, float& radius) const {
  centre = mCentre;
  radius = mRadius;
}

void CRenderSimple::TakeModelBounds() {
  // Without a model the defaults stay: an inverted box and a radius near zero.
  if (!mModel) return;
  const xm::Vector3& lo = mModel->mBoundsMin;
  const xm::Vector3& hi = mModel->mBoundsMax;
  mBounds[0] = lo.x, mBounds[1] = lo.y, mBounds[2] = lo.z;
  mBounds[3] = hi.x, mBounds[4] = hi.y, mBounds[5] = hi.z;
  mCentre = {(lo.x + hi.x) / 2, (lo.y + hi.y) / 2, (lo.z + hi.z) / 2};
  // The radius is half the box diagonal: a box from (-1, -2, 0) to (1, 2, 4) has centre (0, 0, 2)
  // and radius sqrt(1 + 4 + 4) = 3.
  const float dx = hi.x - mCentre.x, dy = hi.y - mCentre.y, dz = hi.z - mCentre.z;
  mRadius = std::sqrt(dx * dx + dy * dy + dz * dz);
}

const CMetaDataCTN* CRenderSimple::GetCTNMesh() { return mModel ? GetCtnConversion(*mModel) : nullptr; }

void CRenderSimple::DrawOutline(int level) {
  if (!D3DDevice || !mModel || !mModel->HasMesh()) return;
  const MeshBuffer& mesh = *mModel->mMesh;
  // The model's vertex starts with its position and texture coordinate.
  D3DDevice->SetFvf(gfx::VF_POSITION | gfx::VF_TEX1);
  D3DDevice->SetStreamSource(mesh.mVertexBuffer.get(), 0, mesh.mVertexStride);
  D3DDevice->SetIndices(mesh.mIndexBuffer.get());
  Gfx::Enable(Gfx::GFX_BLEND);
  Gfx::BlendFunc(Gfx::GFX_SRC_ALPHA, Gfx::GFX_ONE_MINUS_SRC_ALPHA);
  // Level 2 and above return with the stream, indices and blending already set, and those stay set
  // for the caller.
  if (level >= 2) return;
  Gfx::DepthMask(true);

  const float k = level == 0 ? 1.06f : level == 1 ? 1.08f : 1.2f - 0.15f * float(level);
  // Dividing by the size keeps the border constant: at level 0 a width of 2 is scaled by 1.12 to
  // 2.24 and a width of 8 by 1.03 to 8.24, both 0.24 wider. The narrower of x and y grows less.
  const float w = std::max(mBounds[3] - mBounds[0], mBounds[4] - mBounds[1]);
  const float h = mBounds[5];
  // A flat or empty box would scale by infinity: that axis stays as it is.
  const float sxy = w > 0 ? (k - 1) * 4 / w + 1 : 1;
  const float sz = h > 0 ? (k - 1) * 8 / h + 1 : 1;

  const int previousStack = Gfx::GetMatrixMode();
  Gfx::MatrixMode(Gfx::GFX_WORLD);
  Gfx::PushMatrix();
  Gfx::Scale(sxy, sxy, sz);
  // Lowers the model by half of what sz adds to h (0.24 of 0.48 at level 0), so the growth does
  // not all end up at the top.
  Gfx::Translate(0, 0, -(sz - 1) * h / 2);
  Gfx::UploadTransforms();
  // Two draws, one for each winding: the first writes depth, the second runs with depth writes
  // off.
  Gfx::CullFace(Gfx::GFX_CCW);
  Gfx::DrawIndexedPrimitive(gfx::Primitive::TriangleList, 0, 0, mesh.mVertexCount, 0, mesh.mPrimitiveCount);
  Gfx::DepthMask(false);
  Gfx::CullFace(Gfx::GFX_CW);
  Gfx::DrawIndexedPrimitive(gfx::Primitive::TriangleList, 0, 0, mesh.mVertexCount, 0, mesh.mPrimitiveCount);
  Gfx::PopMatrix();
  // GetMatrixMode gives a stack index while MatrixMode takes a mode constant, so the saved value
  // goes through this table.
  constexpr int kModeOfStack[Gfx::STACK_COUNT] = {Gfx::GFX_WORLD, Gfx::GFX_VIEW, Gfx::GFX_PROJECTION};
  Gfx::MatrixMode(kModeOfStack[previousStack]);
  Gfx::DepthMask(true);
  D3DDevice->SetTexture(0, nullptr);
}

// ---- motion

void CRenderMotion::Prepare(RenderQueue& queue, int pass, const RenderQueueEntry& entry) {
  // Both models are recorded in pass 0, so pass 1 has nothing to add.
  if (pass != 0) return;
  if (mSecondModel) {
    const int previousStack = Gfx::GetMatrixMode();
    Gfx::MatrixMode(Gfx::GFX_WORLD);
    Gfx::PushMatrix();
    // The callback works on the current world matrix, so the item's matrix is loaded first and the
    // result is read back for the record; push and pop keep the caller's matrix.
    Gfx::LoadMatrix(entry.mWorld);
    if (mMotion) mMotion();
    queue.AddDrawRecord(mSecondModel, mSecondMaterial, Gfx::GetWorldMatrix(), Gfx::GetColour());
    Gfx::PopMatrix();
    constexpr int kModeOfStack[Gfx::STACK_COUNT] = {Gfx::GFX_WORLD, Gfx::GFX_VIEW, Gfx::GFX_PROJECTION};
    Gfx::MatrixMode(kModeOfStack[previousStack]);
  }
  // Recorded last, and material lists run newest first, so with a shared material the item's first
  // model is drawn before its second.
  if (mModel) queue.AddDrawRecord(mModel, mMaterial, entry.mWorld, Gfx::GetColour());
}

// ---- factories

CSModel* LoadRenderItemModel(const std::string& name, bool flipV) { return LoadStaticModel(name, flipV); }

CRenderSimple* CreateRenderItem(const std::string& modelBase, const std::string& textureBase, bool flipV, bool png) {
  return MakeItem<CRenderSimple>(modelBase, textureBase, flipV, png);
}

CRenderSimple* CreateRenderItemPair(const std::string& modelBase, const std::string& textureBase,
                                    const std::string& secondModelBase, const std::string& secondTextureBase,
                                    bool flipV, bool png) {
  // Bounds, sphere and outline come from the first model alone; the second does not widen them.
  CRenderSimple* item = MakeItem<CRenderSimple>(modelBase, textureBase, flipV, png);
  item->mSecondModel = LoadRenderItemModel(secondModelBase + ".obj", flipV);
  item->mSecondMaterial = ItemMaterial(secondTextureBase, png);
  return item;
}

CRenderMotion* CreateRenderMotion(const std::string& modelBase, const std::string& textureBase,
                                  RenderMotionCallback motion, bool flipV, bool png) {
  CRenderMotion* item = MakeItem<CRenderMotion>(modelBase, textureBase, flipV, png);
  item->mMotion = motion;
  return item;
}

CRenderMotion* CreateRenderMotionPair(const std::string& modelBase, const std::string& secondModelBase,
                                      const std::string& textureBase, RenderMotionCallback motion, bool flipV,
                                      bool png) {
  CRenderMotion* item = CreateRenderMotion(modelBase, textureBase, motion, flipV, png);
  item->mSecondModel = LoadRenderItemModel(secondModelBase + ".obj", flipV);
  // Sharing the pointer puts both models in one draw list, so the textures are bound once for the
  // two.
  item->mSecondMaterial = item->mMaterial;
  return item;
}
