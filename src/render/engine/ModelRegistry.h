#pragma once
// Static models registered by file name. A model is known by its id, its
// index in the list; asking for a registered name again returns the same id
// and counts one more reference. Loading the model's data is the model
// layer's work, reached through the factory the renderer core installs.
//
// The lists live in the core (CGraphics::mFreeModelIds, mModels,
// mModelFactory); the core's registry members work through these functions.

#include <cstdint>
#include <deque>
#include <vector>

#include "render/engine/Graphics.h"

class CSModel;

namespace ModelRegistry {

struct Lists {
  std::deque<int32_t>& freeIds;  // reusable ids, newest at the back
  std::vector<CSModel*>& models;
  ModelFactory factory;
};

// The first model named exactly so (case counts), or null.
CSModel* Find(const std::vector<CSModel*>& models, const char* name);
// The model's id, registering it when new: plain (or no factory) makes an
// empty model without calling the factory. -1 for a null or empty name.
int32_t GetId(Lists lists, const char* name, bool plain);
// Deletes the model of an id and offers the id for reuse. The game itself
// never frees single ids.
void FreeId(Lists lists, int32_t id);
// Deletes every model and forgets every id.
void Clear(Lists lists);

}  // namespace ModelRegistry
