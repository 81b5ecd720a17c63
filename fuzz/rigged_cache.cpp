// The rigged model cache on arbitrary bytes: a read either refuses the file
// or gives a mesh whose indices name its vertices and a rig whose parents
// are earlier bones; what was read writes and reads back to the same bytes.

#include <cstring>
#include <string>

#include "FuzzCheck.h"
#include "core/files/SArc.h"
#include "models/rig/RigCache.h"

namespace {

std::string Write(const RiggedCacheData& d) {
  std::string bytes(1 << 20, '\0');
  SArc arc(false, bytes.data(), bytes.size());
  if (!WriteRiggedCache(arc, d.vertices, d.indices, d.fixedFrame, d.rig)) return std::string();
  bytes.resize(arc.Cursor());
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string input(reinterpret_cast<const char*>(data), size);
  SArc arc(true, input.data(), input.size());
  RiggedCacheData d;
  if (!ReadRiggedCache(arc, d)) return 0;
  for (uint32_t i : d.indices) FUZZ_CHECK(i < d.vertices.size());
  for (size_t i = 0; i < d.rig.bones.size(); ++i) {
    const int32_t parent = d.rig.BoneIndex(d.rig.bones[i].parent);
    FUZZ_CHECK(parent < int32_t(i));
    FUZZ_CHECK(d.rig.bones[i].parent == nullptr || parent >= 0);
  }
  FUZZ_CHECK(d.rig.weaponBone >= -1 && d.rig.weaponBone < int32_t(d.rig.bones.size()));
  // Version 0 files carry no attachment; a rewrite gives version 1.
  const std::string once = Write(d);
  if (once.empty()) return 0;
  std::string copy = once;
  SArc again(true, copy.data(), copy.size());
  RiggedCacheData e;
  FUZZ_CHECK(ReadRiggedCache(again, e));
  FUZZ_CHECK(Write(e) == once);
  return 0;
}
