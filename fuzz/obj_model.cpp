// An OBJ file over arbitrary text, built into a static model on the null
// device, finished, drawn, and written to and read back from the model
// cache: whatever the reader accepts, the device must accept to draw, and
// the cache must keep to the byte.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzNullDevice.h"
#include "FuzzTempFile.h"
#include "core/files/PakFile.h"
#include "core/files/SArc.h"
#include "models/ModelCache.h"
#include "models/StaticLoad.h"
#include "models/StaticModel.h"

namespace {

std::string ObjPath() { return FuzzScratchFile(".obj"); }

std::string VertexBytes(CSModel& m) {
  const auto* v = static_cast<const char*>(m.mMesh->LockVertices(gfx::LOCK_READONLY));
  FUZZ_CHECK(v != nullptr);
  std::string out(v, size_t(m.mMesh->mVertexCount) * size_t(CSModel::kStride));
  m.mMesh->UnlockVertices();
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzNullDevice();
  PakManager::sDiskFallback = true;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!FuzzWriteFile(ObjPath(), data, size)) return 0;
  CSModel model(0, "fuzz.obj");
  model.LoadObj(ObjPath());
  if (!model.HasMesh()) return 0;
  FinishStaticModel(model, size > 0 && (data[0] & 1));
  FUZZ_CHECK(model.IndexCount() == 3 * model.mMesh->mPrimitiveCount);

  const int rejected = FuzzNullDevice().Counters().drawsRejected;
  model.Draw();
  FUZZ_CHECK(FuzzNullDevice().Counters().drawsRejected == rejected);

  const size_t bytes = 5 + 16 + 12 + size_t(model.VertexCount()) * size_t(CSModel::kStride) +
                       4 * size_t(model.IndexCount()) + 24 + 5;
  std::vector<char> buffer(bytes);
  {
    SArc save(false, buffer.data(), buffer.size());
    FUZZ_CHECK(SaveModelCache(save, model));
    FUZZ_CHECK(save.Cursor() == bytes);
  }
  SArc load(true, buffer.data(), buffer.size());
  CSModel back(1, "back.obj");
  FUZZ_CHECK(LoadModelCache(load, back));
  FUZZ_CHECK(VertexBytes(back) == VertexBytes(model));
  return 0;
}
