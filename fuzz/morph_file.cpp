// The face morph reader over arbitrary files: only the points the file really
// holds change, relative reads add only finite-weighted differences, and what
// the writer wrote reads back unchanged.

#include <cmath>
#include <cstring>
#include <vector>

#include "FuzzTempFile.h"
#include "imaging/faces/MorphFile.h"

namespace {
const std::string& MorphPath() {
  static const std::string path = [] {
    std::string p = FuzzTempPath(".dat");
    atexit([] { remove(FuzzTempPath(".dat").c_str()); });
    return p;
  }();
  return path;
}

bool Same(const WarpPoint& a, const WarpPoint& b) { return std::memcmp(&a, &b, sizeof a) == 0; }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!FuzzWriteFile(MorphPath(), data, size)) return 0;
  const size_t length = size ? data[0] % 70 : 0;
  const size_t held = size >= 4 ? (size - 4) / 8 : 0;
  for (int relative = 0; relative < 2; ++relative) {
    std::vector<WarpPoint> points(length, WarpPoint{-7.0f, 9.0f});
    const std::vector<WarpPoint> reference(length, WarpPoint{1.0f, 2.0f});
    FILE* f = fopen(MorphPath().c_str(), "rb");
    if (!f) return 0;
    ReadMorph(f, points, relative ? &reference : nullptr, 0.5f);
    fclose(f);
    for (size_t i = std::min(held, length); i < length; ++i) FUZZ_CHECK(Same(points[i], WarpPoint{-7.0f, 9.0f}));
    for (const WarpPoint& p : points) FUZZ_CHECK(std::isfinite(p.x) && std::isfinite(p.y));
  }

  // Writing the points the input spells out and reading them back.
  std::vector<WarpPoint> written(held);
  if (held) std::memcpy(written.data(), data + 4, held * sizeof(WarpPoint));
  FILE* out = fopen(MorphPath().c_str(), "wb");
  if (!out) return 0;
  FUZZ_CHECK(WriteMorph(out, written));
  fclose(out);
  std::vector<WarpPoint> back(held, WarpPoint{});
  FILE* in = fopen(MorphPath().c_str(), "rb");
  if (!in) return 0;
  ReadMorph(in, back, nullptr, 1.0f);
  fclose(in);
  for (size_t i = 0; i < held; ++i)
    if (std::isfinite(written[i].x) && std::isfinite(written[i].y)) FUZZ_CHECK(Same(back[i], written[i]));
  return 0;
}
