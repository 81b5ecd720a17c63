/*
 * Loads and saves mesh points as a 32-bit count followed by x and y floats, low byte first
 * whatever the host's byte order. Loading either replaces the points or adds weighted offsets from
 * a reference, so several morphs can be summed.
 */
#include "imaging/faces/MorphFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "core/files/PakFile.h"

namespace {

bool ReadInt(FILE* stream, int32_t& v) {
  uint8_t b[4];
  if (PakFRead(b, 1, 4, stream) != 4) return false;
  v = int32_t(uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24));
  return true;
}

bool ReadFloat(FILE* stream, float& v) {
  int32_t bits;
  if (!ReadInt(stream, bits)) return false;
  std::memcpy(&v, &bits, 4);
  return true;
}

void PutInt(uint8_t* out, uint32_t v) {
  for (int k = 0; k < 4; ++k) out[k] = uint8_t(v >> (8 * k));
}

}  // namespace

// The list is not resized: surplus file points are ignored, and points the file lacks keep their
// values. A file that ends early leaves the points read so far changed.
void ReadMorph(FILE* stream, std::vector<WarpPoint>& points, const std::vector<WarpPoint>* reference,
               float weight) {
  int32_t n = 0;
  if (!ReadInt(stream, n) || n <= 0) return;
  if (reference && reference->size() < points.size()) return;
  const size_t count = std::min(size_t(n), points.size());
  for (size_t i = 0; i < count; ++i) {
    WarpPoint p;
    if (!ReadFloat(stream, p.x) || !ReadFloat(stream, p.y)) return;
    // A point that is not a finite position keeps the value it had.
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
    if (reference) {
      // With weight 0.5, reference 100 and file value 110, the point moves by 5 from wherever
      // earlier morphs left it.
      points[i].x += weight * (p.x - (*reference)[i].x);
      points[i].y += weight * (p.y - (*reference)[i].y);
    } else {
      points[i] = p;
    }
  }
}

int LoadMorph(std::vector<WarpPoint>& points, const std::vector<WarpPoint>* reference, const char* path,
              float weight) {
  FILE* stream = PakFOpen(path, "rb");
  if (!stream) return 0;
  ReadMorph(stream, points, reference, weight);
  PakFClose(stream);
  return 1;
}

bool WriteMorph(FILE* stream, const std::vector<WarpPoint>& points) {
  std::vector<uint8_t> bytes(4 + 8 * points.size());
  PutInt(bytes.data(), uint32_t(points.size()));
  for (size_t i = 0; i < points.size(); ++i) {
    uint32_t x, y;
    std::memcpy(&x, &points[i].x, 4);
    std::memcpy(&y, &points[i].y, 4);
    PutInt(&bytes[4 + 8 * i], x);
    PutInt(&bytes[8 + 8 * i], y);
  }
  return std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size();
}

bool SaveMorph(const std::vector<WarpPoint>& points, const std::string& path) {
  FILE* stream = std::fopen(path.c_str(), "wb");
  if (!stream) return false;
  const bool written = WriteMorph(stream, points);
  // Closing comes first so that it happens after a failed write too; it also flushes buffered
  // data, so its result counts.
  return std::fclose(stream) == 0 && written;
}
