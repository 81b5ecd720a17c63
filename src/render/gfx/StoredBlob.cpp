/*
 * Ties a block of the caller's memory to a file under data/auto. The constructor tries to fill the
 * memory from the file, and if that did not succeed the destructor writes the memory out, so the
 * memory must outlive the object.
 */
#include "render/gfx/StoredBlob.h"

#include <cstdio>
#include <memory>
#include <cstring>

#include "core/files/FileServices.h"
#include "core/files/PakFile.h"

namespace {

// Lowest byte first, whatever the machine's own order: 260 is written as 4, 1, 0, 0.
void PutU32(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v), p[1] = uint8_t(v >> 8), p[2] = uint8_t(v >> 16), p[3] = uint8_t(v >> 24);
}

}  // namespace

StoredBlob::StoredBlob(const char* name, int32_t size, void* memory)
    : mName(name ? name : ""), mPath("data/auto/" + mName), mSize(size), mMemory(memory) {
  if (mSize < 0 || (!mMemory && mSize > 0)) return;
  FILE* f = PakFOpen(mPath.c_str(), "rb");
  if (!f) return;
  uint8_t header[4];
  if (PakFRead(header, 1, 4, f) == 4) {
    const uint32_t stored = uint32_t(header[0]) | uint32_t(header[1]) << 8 | uint32_t(header[2]) << 16 |
                            uint32_t(header[3]) << 24;
    // A file of another size counts as not loaded, and the destructor replaces it.
    if (stored == uint32_t(mSize)) {
      // Read aside first: a file cut short must leave the memory as it was.
      std::unique_ptr<uint8_t[]> bytes(new uint8_t[size_t(mSize) + 1]);
      if (PakFRead(bytes.get(), 1, size_t(mSize), f) == size_t(mSize)) {
        if (mSize > 0) std::memcpy(mMemory, bytes.get(), size_t(mSize));
        mLoaded = true;
      }
    }
  }
  PakFClose(f);
}

StoredBlob::~StoredBlob() {
  // After a successful load nothing is written, so later changes to the memory are not saved.
  if (mLoaded || mSize < 0 || (!mMemory && mSize > 0)) return;
  CreatePathFolders(mPath);
  FILE* f = PakFOpen(mPath.c_str(), "wb");
  if (!f) return;
  uint8_t header[4];
  PutU32(header, uint32_t(mSize));
  bool ok = std::fwrite(header, 1, 4, f) == 4 &&
            (mSize == 0 || std::fwrite(mMemory, 1, size_t(mSize), f) == size_t(mSize));
  // The close comes first in the expression so that it runs even after a failed write.
  ok = PakFClose(f) == 0 && ok;
  // Removes an incomplete file.
  if (!ok) std::remove(mPath.c_str());
}
