#pragma once
// A block of the caller's memory kept in a file under "data/auto/" from one
// run to the next: when the file holds a block of the same size it is read
// into the memory and the blob is loaded; otherwise the caller computes the
// contents and the blob writes them when it is destroyed.

#include <cstdint>
#include <string>

class StoredBlob {
 public:
  StoredBlob(const char* name, int32_t size, void* memory);
  ~StoredBlob();
  StoredBlob(const StoredBlob&) = delete;
  StoredBlob& operator=(const StoredBlob&) = delete;

  bool IsLoaded() const { return mLoaded; }
  const std::string& Path() const { return mPath; }

 private:
  std::string mName;
  std::string mPath;
  int32_t mSize;
  void* mMemory;
  bool mLoaded = false;
};
