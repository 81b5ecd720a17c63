// The puff type file reader over arbitrary bytes, then the billboards that
// use what it read: every value stays finite, the keyframes stay inside the
// type, and every puff drawn from them gets a frame of the atlas.

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "FuzzCheck.h"
#include "FuzzNullDevice.h"
#include "effects/puffs/PuffBillboards.h"
#include "effects/puffs/PuffTypes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzNullDevice();
  PuffType type;
  type.Init();
  FILE* f = size ? fmemopen(const_cast<uint8_t*>(data), size, "rb") : std::fopen("/dev/null", "rb");
  if (!f) return 0;
  const int refused = ReadPuffCsv(f, type.keys);
  std::fclose(f);
  FUZZ_CHECK(refused >= 0 && size_t(refused) <= size + 1);
  for (const PuffKeyframe& key : type.keys)
    for (const auto& section : key.sections)
      for (float v : section) FUZZ_CHECK(std::isfinite(v));
  // As a batch's start does for the program's table.
  type.FixDurations();
  PuffBillboards batch;
  batch.Begin();
  for (int i = 0; i < 8; ++i) {
    PuffKeyframe out;
    const float age = 0.3f * float(i);
    const PuffFrame frame = LookupPuffFrame(age, 2.0f, 10.0f, 0.1f * float(i), type.totalDuration, out, type.keys,
                                            kPuffKeyframes);
    FUZZ_CHECK(frame.frame >= 0 && frame.frame < 64);
    FUZZ_CHECK(frame.fraction >= 0.0f && frame.fraction < 1.0f);
    batch.Add(Vec3(0, 0, 0), age, 2.0f, 10.0f, 0.1f * float(i), 1.0f, type);
  }
  FUZZ_CHECK(batch.Count() == 48);
  batch.End();
  return 0;
}
