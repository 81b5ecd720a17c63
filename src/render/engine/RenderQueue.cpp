/*
 * Collects items with their world matrix and colour, then draws them grouped by material. Add
 * fills a fixed array; Render lets the items turn its entries into draw records, which
 * AddDrawRecord links to their material, and DrawMaterial then draws the materials in bucket order
 * 0, 1, 2. Drawn records go back to a free list, so a new block is allocated only when that list
 * is empty. Technique, pass count and last model pass from one material to the next by reference,
 * which lets DrawMaterial skip repeated state changes.
 */
#include "render/engine/RenderQueue.h"

#include <cstring>

#include "models/StaticModel.h"
#include "platform/gfx/Effect.h"
#include "render/engine/Graphics.h"
#include "render/engine/RenderItem.h"
#include "render/engine/VertexTypes.h"
#include "render/gfx/D3DDevice.h"
#include "render/gfx/DrawCalls.h"
#include "render/gfx/Gfx.h"
#include "render/gfx/ShaderPath.h"
#include "render/gfx/Technique.h"
#include "render/textures/Texturehandler.h"

const char* const kRenderBuildATechnique = "RenderBuildA";

namespace {

const char* gForcedTechnique = nullptr;
RenderQueue* gCurrentQueue = nullptr;

const gfx::BaseTexture* TextureOf(int32_t id) {
  const Texturehandler* th = Texturehandler::Get();
  return th ? th->GetTexture(id) : nullptr;
}

// Compares the text, unlike SameMaterial, so the name matches from whatever storage it comes.
bool IsBuildA(const char* technique) {
  return technique && std::strcmp(technique, kRenderBuildATechnique) == 0;
}

// The fixed-function set-up of one draw.
void FixedDrawSetup() {
  Gfx::UploadTransforms();
  Gfx::Disable(Gfx::GFX_LIGHTING);
  D3DDevice->UseFixedFunction();
  D3DDevice->SetTexture(0, Gfx::GetFixedFunctionTexture());
}

void StandardBlend() {
  Gfx::Enable(Gfx::GFX_BLEND);
  Gfx::BlendFunc(Gfx::GFX_SRC_ALPHA, Gfx::GFX_ONE_MINUS_SRC_ALPHA);
}

constexpr int kModeOfStack[Gfx::STACK_COUNT] = {Gfx::GFX_WORLD, Gfx::GFX_VIEW, Gfx::GFX_PROJECTION};

}  // namespace

void SetForcedTechnique(const char* technique) { gForcedTechnique = technique; }
const char* GetForcedTechnique() { return gForcedTechnique; }

int MaterialBucket(uint32_t flags) {
  if (flags & MATERIAL_FIRST) return 0;
  if (flags & MATERIAL_LAST) return 2;
  return 1;
}

// Equal technique names at different addresses count as different and give separate materials.
bool SameMaterial(const RenderMaterial& a, const RenderMaterial& b) {
  return a.mColourTexture == b.mColourTexture && a.mFlags == b.mFlags && a.mTechnique == b.mTechnique;
}

bool BeginFixedPass(int pass) {
  if (Gfx::IsShaderPath()) return true;
  switch (pass) {
    case 0:
      break;
    case 1:
      Gfx::CullFace(Gfx::GFX_CW);
      break;
    // Draws nothing; it only leaves counter-clockwise culling set after pass 1 has switched it to
    // clockwise.
    case 2:
      Gfx::CullFace(Gfx::GFX_CCW);
      return false;
    default:
      return false;
  }
  FixedDrawSetup();
  return true;
}

bool CGraphics::BeginFixedPass(int pass) { return ::BeginFixedPass(pass); }

// ---- the queue

RenderQueue::RenderQueue() : mEntries(new RenderQueueEntry[kMaxEntries]) { gCurrentQueue = this; }

RenderQueue::~RenderQueue() {
  // A queue made later stays current when an older one is destroyed; destroying the current one
  // leaves none, even if an older one still lives.
  if (gCurrentQueue == this) gCurrentQueue = nullptr;
}

RenderQueue* RenderQueue::Current() { return gCurrentQueue; }

void RenderQueue::Add(CRenderItem* item) {
  if (!item) return;
  if (mEntryCount >= kMaxEntries) {
    ++mDropped;
    return;
  }
  RenderQueueEntry& e = mEntries[mEntryCount++];
  // Only the pointer is kept, so the item must live until Render; the matrix and colour are copied
  // and may change afterwards.
  e.mItem = item;
  e.mWorld = Gfx::GetWorldMatrix();
  e.mColour = Gfx::GetColour();
}

RenderMaterial* RenderQueue::FindOrAddMaterial(const RenderMaterial& material) {
  auto& bucket = mBuckets[MaterialBucket(material.mFlags)];
  for (auto& m : bucket)
    if (SameMaterial(*m, material)) return m.get();
  // Materials are held by pointer because items keep the address, which must survive growth of the
  // vector.
  bucket.push_back(std::make_unique<RenderMaterial>(material));
  bucket.back()->mDraws = nullptr;  // a template's list is not ours
  return bucket.back().get();
}

RenderDrawRecord* RenderQueue::TakeRecord() {
  // Blocks stay allocated until the queue is destroyed. From an empty queue, 600 draws in one
  // render take two blocks of 512 and leave 424 records free.
  if (!mFree) {
    mBlocks.push_back(std::make_unique<RenderDrawRecord[]>(kRecordsPerBlock));
    RenderDrawRecord* block = mBlocks.back().get();
    for (int i = 0; i < kRecordsPerBlock; ++i) block[i].mNext = i + 1 < kRecordsPerBlock ? &block[i + 1] : nullptr;
    mFree = block;
  }
  RenderDrawRecord* r = mFree;
  mFree = r->mNext;
  return r;
}

int RenderQueue::FreeRecordCount() const {
  int n = 0;
  for (const RenderDrawRecord* r = mFree; r; r = r->mNext) ++n;
  return n;
}

void RenderQueue::AddDrawRecord(CSModel* model, RenderMaterial* material, const xm::Matrix& world, uint32_t colour) {
  if (!material) return;
  RenderDrawRecord* r = TakeRecord();
  r->mModel = model;
  r->mWorld = world;
  r->mColour = colour;
  r->mNext = material->mDraws;
  material->mDraws = r;
}

void RenderQueue::ReturnRecords(RenderMaterial& material) {
  RenderDrawRecord* r = material.mDraws;
  while (r) {
    RenderDrawRecord* next = r->mNext;
    r->mNext = mFree;
    mFree = r;
    r = next;
  }
  material.mDraws = nullptr;
}

void RenderQueue::BindMaterialTextures(const RenderMaterial& material) {
  gfx::Effect* fx = Gfx::GetEffect();
  if (Gfx::IsShaderPath()) {
    if (fx) {
      fx->SetTexture("g_txScene", TextureOf(material.mColourTexture));
      fx->SetTexture("g_txSceneNM", TextureOf(material.mSecondTexture));
    }
  } else {
    Gfx::SetFixedFunctionTexture(TextureOf(material.mColourTexture));
  }
  if (fx) fx->CommitChanges();
}

void RenderQueue::DrawMaterial(RenderMaterial& material, const char*& lastTechnique, bool& effectRunning,
                               int& passCount, const CSModel*& lastModel) {
  const bool shader = Gfx::IsShaderPath();
  gfx::Effect* fx = Gfx::GetEffect();
  if (!shader) {
    passCount = IsBuildA(material.mTechnique) ? 3 : 1;
  } else if (fx) {
    const char* technique = gForcedTechnique ? gForcedTechnique : material.mTechnique;
    // A forced technique restarts the effect for each material. Otherwise Begin runs only when
    // none is running or the technique pointer differs, and passCount still holds the result of
    // the earlier Begin.
    if (!effectRunning || gForcedTechnique || technique != lastTechnique) {
      if (effectRunning) fx->End();
      fx->SetTechnique(technique ? technique : "");
      passCount = fx->Begin();
      effectRunning = true;
      lastTechnique = technique;
    }
  } else {
    passCount = 0;  // no effect: nothing can be drawn on the shader path
  }

  BindMaterialTextures(material);
  const bool fixedThree = !shader && passCount == 3;
  // Passes are the outer loop, so the whole draw list goes through pass j before pass j + 1
  // begins. With a pass count of 0 nothing is drawn, but the records are still returned below.
  for (int j = 0; j < passCount; ++j) {
    if (shader)
      fx->BeginPass(j);
    else if (fixedThree)
      StandardBlend();
    for (RenderDrawRecord* r = material.mDraws; r; r = r->mNext) {
      const CSModel* model = r->mModel;
      if (!model || !model->HasMesh()) continue;
      const MeshBuffer& mesh = *model->mMesh;
      Gfx::LoadMatrix(r->mWorld);
      Gfx::SetColour(r->mColour);
      if (shader) SetModelParameters();
      // lastModel outlives this call, so the next pass or material can reuse the bound buffers.
      // Code that binds other buffers between these draws must also reset it, or the next draw
      // takes the wrong mesh.
      if (model != lastModel) {
        D3DDevice->SetStreamSource(mesh.mVertexBuffer.get(), 0, mesh.mVertexStride);
        D3DDevice->SetIndices(mesh.mIndexBuffer.get());
        lastModel = model;
      }
      // The model parameters were set inside a pass that has already begun, so they are committed
      // before the draw.
      if (shader) fx->CommitChanges();
      if (::BeginFixedPass(j))
        Gfx::DrawIndexedPrimitive(gfx::Primitive::TriangleList, 0, 0, mesh.mVertexCount, 0, mesh.mPrimitiveCount);
    }
    if (shader) fx->EndPass();
  }
  if (fixedThree) Gfx::Disable(Gfx::GFX_BLEND);
  // Empties the list, so Render skips this material until new records arrive.
  ReturnRecords(material);
}

void RenderQueue::Render() {
  // Items move the world matrix while they prepare.
  const int previousStack = Gfx::GetMatrixMode();
  Gfx::MatrixMode(Gfx::GFX_WORLD);
  // Pass 0 runs over the whole array before pass 1 starts, and drawing waits for both, so each
  // material's list is complete before it is drawn.
  for (int pass = 0; pass < 2; ++pass)
    for (int i = 0; i < mEntryCount; ++i) mEntries[i].mItem->Prepare(*this, pass, mEntries[i]);

  const bool shader = Gfx::IsShaderPath();
  // With a forced technique, the blend and alpha test states the caller set are left in place for
  // the draws.
  if (!gForcedTechnique) {
    if (shader) {
      StandardBlend();
    } else {
      Gfx::Disable(Gfx::GFX_BLEND);
      Gfx::Disable(Gfx::GFX_ALPHA_TEST);
    }
  }

  // DrawMaterial overwrites the current world matrix for each record it draws; the push keeps the
  // caller's.
  Gfx::PushMatrix();
  if (shader && Gfx::GetEffect()) SetEyeParameter();
  if (const gfx::VertexDecl* decl = GetSimpVertexDecl()) D3DDevice->SetVertexDecl(decl);

  const char* lastTechnique = nullptr;
  bool effectRunning = false;
  int passCount = 0;
  const CSModel* lastModel = nullptr;
  for (auto& bucket : mBuckets)
    for (auto& material : bucket)
      if (material->mDraws) DrawMaterial(*material, lastTechnique, effectRunning, passCount, lastModel);

  Gfx::PopMatrix();
  // Comes after PopMatrix, which has to act on the world stack pushed above.
  Gfx::MatrixMode(kModeOfStack[previousStack]);
  // DrawMaterial leaves the last technique running for the next material, so it is ended here.
  if (effectRunning) Gfx::GetEffect()->End();
  if (!shader) Gfx::Enable(Gfx::GFX_ALPHA_TEST);
  mEntryCount = 0;
  StandardBlend();
}
