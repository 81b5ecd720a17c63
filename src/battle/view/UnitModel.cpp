/*
 * Finds the mesh and rig a unit draws with and binds its two textures. GetActorModel passes the
 * visual's kind and texture names to GetKindModel, which resolves the slot and returns pointers
 * into the shared model table. Units on the same slot therefore share one rig, which has to be
 * posed again before each is drawn.
 */
#include "battle/view/UnitModel.h"

#include "battle/ActorVisual.h"
#include "models/table/RModels.h"
#include "platform/gfx/Effect.h"
#include "render/gfx/Technique.h"
#include "render/textures/Texturehandler.h"

namespace {

bool SlotHasMesh(int32_t slot) {
  // The range test has to come first, as it guards the index into the table.
  return slot >= 0 && slot < kRiggedSlots && RModels::Get().meshes[size_t(slot)].HasMesh();
}

// The texture of the file, else of the fallback file; null without a handler.
const gfx::Texture* TextureOr(const std::string& name, const char* fallback) {
  Texturehandler* handler = Texturehandler::Get();
  if (!handler) return nullptr;
  if (!name.empty())
    if (const gfx::Texture* t = handler->GetTexture(handler->LoadTexture(name, false))) return t;
  // Reached for an empty name as well as for a file that gives no texture.
  return handler->GetTexture(handler->LoadTexture(fallback, false));
}

}  // namespace

int32_t ActorModelSlot(int32_t kind) {
  if (kind < 0) return -1;
  const int32_t slot = ModelKindSlot(kind);
  if (SlotHasMesh(slot)) return slot;
  const int32_t standby = StandbyModelKind(kind);
  if (standby >= 0 && SlotHasMesh(ModelKindSlot(standby))) return ModelKindSlot(standby);
  return -1;
}

bool GetKindModel(int32_t kind, const std::string& diffuse, const std::string& normal, RiggedMesh*& mesh, Rig*& rig) {
  const int32_t slot = ActorModelSlot(kind);
  // On failure mesh and rig are left untouched, so callers should initialise them.
  if (slot < 0) return false;
  RModels& table = RModels::Get();
  mesh = &table.meshes[size_t(slot)];
  rig = &table.rigs[size_t(slot)];
  if (gfx::Effect* effect = Gfx::GetEffect()) {
    effect->SetTexture("g_txScene", TextureOr(diffuse, "Models/BlankCol.BMP"));
    effect->SetTexture("g_txSceneNM", TextureOr(normal, "Models/Blank_H.BMP"));
  }
  return true;
}

bool GetActorModel(const ActorVisual& visual, RiggedMesh*& mesh, Rig*& rig) {
  return GetKindModel(visual.mModelKind, visual.mDiffuseName, visual.mNormalName, mesh, rig);
}
