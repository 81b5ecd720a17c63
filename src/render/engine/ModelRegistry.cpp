/*
 * Keeps a list of models in which a model's id is its index, so a freed slot is set to null rather
 * than erased and the ids after it stay valid. GetId looks the name up first, then reuses a freed
 * id or appends, and Find skips the null slots. Lists holds references to the core's containers,
 * so these functions change them although it is passed by value.
 */
#include "render/engine/ModelRegistry.h"

#include <cstring>

#include "models/StaticModel.h"

namespace ModelRegistry {

CSModel* Find(const std::vector<CSModel*>& models, const char* name) {
  if (!name) return nullptr;
  for (CSModel* m : models)
    if (m && m->mName == name) return m;
  return nullptr;
}

int32_t GetId(Lists lists, const char* name, bool plain) {
  if (!name || !*name) return -1;
  if (CSModel* found = Find(lists.models, name)) {
    ++found->mRefCount;
    return found->mId;
  }
  int32_t id;
  bool reused = false;
  if (!lists.freeIds.empty()) {
    id = lists.freeIds.back();
    lists.freeIds.pop_back();
    // With 3 models, a popped id of 1 is reused in place, while a popped 7 is out of range and the
    // model is appended as id 3.
    reused = id >= 0 && size_t(id) < lists.models.size();
  } else {
    id = int32_t(lists.models.size());
  }
  if (!reused) id = int32_t(lists.models.size());
  CSModel* model = nullptr;
  if (!lists.factory || plain)
    model = new CSModel(id, name);
  else
    lists.factory(model, id, name);
  if (reused) {
    // A freed slot holds no model any more; never two models for one id.
    delete lists.models[size_t(id)];
    lists.models[size_t(id)] = model;
  } else {
    lists.models.push_back(model);
  }
  return id;
}

void FreeId(Lists lists, int32_t id) {
  if (id < 0 || size_t(id) >= lists.models.size()) return;
  delete lists.models[size_t(id)];
  lists.models[size_t(id)] = nullptr;
  lists.freeIds.push_back(id);
}

void Clear(Lists lists) {
  for (CSModel* m : lists.models) delete m;
  lists.models.clear();
  lists.freeIds.clear();
}

}  // namespace ModelRegistry

// ---- the core's registry members

CSModel* CGraphics::FindModel(const char* name) const { return ModelRegistry::Find(mModels, name); }

int32_t CGraphics::GetModelId(const char* name, bool plain) {
  return ModelRegistry::GetId({mFreeModelIds, mModels, mModelFactory}, name, plain);
}

void CGraphics::ClearFreeModelIds() { ModelRegistry::Clear({mFreeModelIds, mModels, mModelFactory}); }

// The models are deleted first, as swapping drops the pointers without deleting; the swaps then
// release the storage that clear() may keep.
void CGraphics::DestroyModels() {
  ClearFreeModelIds();
  std::vector<CSModel*>().swap(mModels);
  std::deque<int32_t>().swap(mFreeModelIds);
}

void CGraphics::CreateModel(CSModel*& out, int32_t id, const char* name) {
  out = new CSModel(id, name);
  out->Load(name);
}
