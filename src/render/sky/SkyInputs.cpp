#include "render/sky/SkyInputs.h"

#include "models/StaticModel.h"
#include "render/engine/Graphics.h"

SkyInputs& GetSkyInputs() {
  static SkyInputs inputs;
  return inputs;
}

const MeshBuffer* SkyInputs::CoreBuiltinMesh(int slot) {
  const CSModel* model = gGraphics ? gGraphics->GetBuiltinModel(slot) : nullptr;
  return model ? model->mMesh.get() : nullptr;
}
