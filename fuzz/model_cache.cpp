// The model cache reader over arbitrary bytes, on the null device: a file it
// accepts holds every vertex and index its counts promise, and the model it
// gives draws without the device refusing the draw.

#include <cstdint>
#include <vector>

#include "FuzzCheck.h"
#include "FuzzNullDevice.h"
#include "core/files/SArc.h"
#include "models/ModelCache.h"
#include "models/StaticModel.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzNullDevice();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> bytes(data, data + size);
  SArc arc(true, bytes.data(), bytes.size());
  CSModel model(0, "fuzz.obj");
  if (!LoadModelCache(arc, model)) {
    FUZZ_CHECK(!model.HasMesh());
    return 0;
  }
  FUZZ_CHECK(model.HasMesh());
  const uint64_t promised = 5 + 16 + 12 + uint64_t(model.VertexCount()) * uint64_t(CSModel::kStride) +
                            4 * uint64_t(model.IndexCount()) + 24 + 5;
  FUZZ_CHECK(promised <= size);
  FUZZ_CHECK(uint64_t(model.IndexCount()) == 3 * uint64_t(model.mMesh->mPrimitiveCount));
  const int rejected = FuzzNullDevice().Counters().drawsRejected;
  model.Draw();
  FUZZ_CHECK(FuzzNullDevice().Counters().drawsRejected == rejected);
  return 0;
}
