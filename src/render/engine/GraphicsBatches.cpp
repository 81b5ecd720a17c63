// The core's batch builder slots: three SIMP builders, three CTN builders
// and the active slot the Stuff calls append to.

#include "render/engine/Graphics.h"
#include "render/engine/MeshStuffer.h"
#include "render/gfx/Gfx.h"

void CGraphics::CreateBatchMeshes() {
  DestroyBatchMeshes();  // made again on device re-creation: never two sets
  BatchMeshSlot(kSlotSimpLarge0) = new CSimpStuffer(kSimpStufferLarge);
  BatchMeshSlot(kSlotSimpLarge1) = new CSimpStuffer(kSimpStufferLarge);
  BatchMeshSlot(kSlotSimpSmall) = new CSimpStuffer(kSimpStufferSmall);
  BatchMeshSlot(kSlotCtn0) = new CCtnStuffer(kCtnStufferSize);
  BatchMeshSlot(kSlotCtn1) = new CCtnStuffer(kCtnStufferSize);
  BatchMeshSlot(kSlotCtn2) = new CCtnStuffer(kCtnStufferSize);
}

void CGraphics::DestroyBatchMeshes() {
  for (int slot = kFirstBatchSlot; slot < kFirstBatchSlot + kBatchSlots; ++slot) {
    CMeshStuffer*& b = BatchMeshSlot(slot);
    // The active slot only points at one of ours; it must not outlive it.
    if (mActiveBatch == b) mActiveBatch = nullptr;
    delete b;
    b = nullptr;
  }
}

CMeshStuffer* CGraphics::GetBatchMesh(int slot) const {
  if (slot < kFirstBatchSlot || slot >= kFirstBatchSlot + kBatchSlots) return nullptr;
  return mBatchMeshes[size_t(slot - kFirstBatchSlot)];
}

void CGraphics::StuffBatchMesh(CSModel* model) {
  if (mActiveBatch) mActiveBatch->StuffMesh(model);
}

void CGraphics::StuffBuiltinModel(int slot) {
  if (!mActiveBatch || slot < 0 || slot >= kBuiltinCount) return;
  if (CSModel* model = GetModel(mBuiltinModels[size_t(slot)])) mActiveBatch->StuffMesh(model);
}

void CGraphics::StuffImmediateBatch() {
  if (mActiveBatch) mActiveBatch->StuffImmediate(Gfx::GetMode(), Gfx::GetBatchCount());
}
