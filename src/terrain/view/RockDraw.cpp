// Drawing the rock set: one prebuilt batch with the cliff batch technique,
// or, where the rocks outgrow the batch, each rock on its own with the
// cliff technique; foam sprites where rocks meet the open sea.

#include "terrain/view/RockSet.h"

#include "effects/queue/FXQueue.h"
#include "models/StaticModel.h"
#include "models/table/RModels.h"
#include "platform/gfx/Effect.h"
#include "render/engine/Graphics.h"
#include "render/engine/MeshStuffer.h"
#include "render/engine/RenderItem.h"
#include "render/gfx/D3DDevice.h"
#include "render/gfx/Gfx.h"
#include "render/gfx/Technique.h"
#include "render/gfx/GfxCodes.h"
#include "terrain/view/EnvPresets.h"

namespace {

constexpr int kBatchSlot = CGraphics::kSlotSimpSmall;
constexpr int32_t kBatchVertices = 100000;

// Null for a slot outside the table, an empty entry or an entry without a model; the callers skip
// such rocks.
CSModel* ModelOf(int32_t slot) {
  if (slot < 0 || slot >= kStaticSlots) return nullptr;
  CRenderSimple* item = RModels::Get().statics[size_t(slot)];
  return item ? item->mModel : nullptr;
}

// A rock standing above the sea's level goes down to it, its height growing
// by half of what it lost.
void SinkToWater(RockRecord& r, const RockLook& look) {
  // The stored record itself is changed, so this test also keeps repeated calls harmless: once
  // sunk, z equals the water level and nothing more is added. With water at 1.75, a rock at z 2.75
  // and height 0.8 ends at z 1.75 and height 1.3.
  if (!look.surroundWater || r.position.z <= look.waterLevel) return;
  const float lost = r.position.z - look.waterLevel;
  r.position.z = look.waterLevel;
  r.scale.z += 0.5f * lost;
}

// Leaves the matrix pushed; the caller must pop it after drawing or stuffing the rock.
void PushRock(const RockRecord& r, float zScale) {
  Gfx::PushMatrix();
  Gfx::TranslateVec(r.position);
  Gfx::Rotate(r.angle, 0, 0, 1);
  Gfx::Scale(r.scale.x, r.scale.y, zScale);
}

}  // namespace

void RockSet::Render(const RockLook& look) {
  gfx::Effect* effect = Gfx::GetEffect();
  if (!effect || !D3DDevice || mRecords.empty()) return;
  Gfx::CullFace(Gfx::GFX_CCW);
  Gfx::Disable(Gfx::GFX_BLEND);
  Gfx::MatrixMode(Gfx::GFX_WORLD);
  int32_t vertices = 0;
  // A rock by the sea counts twice on island maps, even where surrounding water means no mirrored
  // copy is stuffed, so the total may run high but not low.
  for (const RockRecord& r : mRecords)
    if (const CSModel* m = ModelOf(r.model)) vertices += m->VertexCount() * (r.bySea && look.island ? 2 : 1);
  CMeshStuffer* batch = gGraphics ? gGraphics->GetBatchMesh(kBatchSlot) : nullptr;
  if (batch && vertices <= kBatchVertices) {
    if (!mBatched) {
      // The look is baked in here: a later change of look does not reach the batch until Clear or
      // Serialise resets the flag.
      mBatched = true;
      CMeshStuffer* active = gGraphics->GetActiveBatchMesh();
      gGraphics->SetActiveBatchMesh(batch);
      batch->Upload();
      for (RockRecord& r : mRecords) {
        SinkToWater(r, look);
        CSModel* m = ModelOf(r.model);
        if (!m) continue;
        PushRock(r, r.scale.z);
        gGraphics->StuffBatchMesh(m);
        Gfx::PopMatrix();
        // Island maps without the surrounding sea mirror the rocks by the
        // sea in the water.
        if (look.island && !look.surroundWater && r.bySea) {
          // The mirrored copy hangs down from the same position at a fixed factor of 2, whatever
          // the rock's own height scale.
          PushRock(r, -2.0f);
          gGraphics->StuffBatchMesh(m);
          Gfx::PopMatrix();
        }
      }
      batch->Upload();
      gGraphics->SetActiveBatchMesh(active);
    }
    if (!effect->SetTechnique("RenderCliffBatch")) return;
    Gfx::PushMatrix();
    // The batched vertices were already placed by each rock's own matrix, so the world matrix must
    // add nothing.
    Gfx::LoadIdentity();
    Env::BindRockTextures(look.rockKind);
    SetEffectParameters();
    batch->Draw();
    Gfx::PopMatrix();
    return;
  }
  // Also taken when there is no batch mesh. No mirrored copies are drawn on this path.
  if (!effect->SetTechnique("RenderCliff")) return;
  Env::BindRockTextures(look.rockKind);
  for (RockRecord& r : mRecords) {
    SinkToWater(r, look);
    CSModel* m = ModelOf(r.model);
    if (!m || !m->HasMesh()) continue;
    PushRock(r, r.scale.z);
    // Sent again for each rock, since the world matrix has just changed.
    SetEffectParameters();
    m->Draw();
    Gfx::PopMatrix();
  }
}

std::vector<RockSet::Foam> RockSet::FoamSpots(const RockLook& look) {
  std::vector<Foam> out;
  for (RockRecord& r : mRecords) {
    if (!r.bySea) continue;
    SinkToWater(r, look);
    out.push_back({r.position, r.scale.z});
  }
  return out;
}

void RockSet::RenderFoam(const RockLook& look) {
  const uint32_t colour = FoamColour(Env::Colour(kEnvWaterC).data());
  for (const Foam& spot : FoamSpots(look)) AddEffectSprite(spot.position, kEffectSpriteFoam, spot.size, colour);
  RenderWeaponFX();
}

uint32_t RockSet::FoamColour(const float c[4]) {
  auto channel = [](float v) {
    const float h = 0.5f * v;
    // Clamps to 0..255 with rounding; h == h is false for NaN, which becomes 0. An input of 0.5
    // halves to 0.25 and gives 64.
    return uint32_t(h <= 0.0f || !(h == h) ? 0.0f : h >= 1.0f ? 255.0f : h * 255.0f + 0.5f);
  };
  const uint32_t argb = channel(c[3]) << 24 | channel(c[0]) << 16 | channel(c[1]) << 8 | channel(c[2]);
  // The AND clears two bits of the alpha and leaves the colour bytes whole: 0xFF becomes 0xBB,
  // 0x80 stays as it is.
  return argb & 0xBBFFFFFFu;
}
