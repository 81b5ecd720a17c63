/*
 * Moves values between objects and a stream, a fixed buffer or a growing vector, with the same
 * calls for loading and saving. The serialising methods here all pass through Bytes(), which
 * checks the room left and sets a failure flag that turns later transfers into no-ops, so a caller
 * may check once at the end. Pointers are saved as numeric identifiers; on loading they are turned
 * back into addresses in a second phase, after the objects have registered themselves.
 */
#include "core/files/SArc.h"

#include <cstring>

#include "core/files/FileServices.h"
#include "core/files/PakFile.h"

int SaveVersion = kCurrentSaveVersion;

SArc::SArc(bool loading, const char* path, SArcMode mode) : mLoading(loading) {
  if (path) {
    if (mode == kArcUserFile) mStream = UserFileOpen(path, loading ? "rb" : "wb");
    else if (mode == kArcPakFile) mStream = PakFOpen(path, loading ? "rb" : "wb");
  }
  if (!mStream) {
    mFailed = true;
    return;
  }
  // Measures the source by seeking to its end, so Remaining() can bound reads and element counts.
  if (mLoading && PakFSeek(mStream, 0, SEEK_END) == 0) {
    const long size = PakFTell(mStream);
    if (size >= 0) mSourceSize = static_cast<size_t>(size);
    PakFSeek(mStream, 0, SEEK_SET);
  }
}

// A null buffer gets size 0, so any transfer of at least one byte fails instead of touching it.
SArc::SArc(bool loading, void* buffer, size_t size)
    : mLoading(loading), mMemory(true), mBuffer(static_cast<unsigned char*>(buffer)), mSize(buffer ? size : 0) {}

// The limit includes what the vector already holds: with 10 bytes present and a limit of 16, 6
// more fit.
SArc::SArc(std::vector<unsigned char>& sink, size_t limit)
    : mLoading(false), mMemory(true), mSink(&sink), mCursor(sink.size()), mSize(limit) {}

SArc::~SArc() { Close(); }

bool SArc::Close() {
  if (mStream) {
    // Flushing first catches buffered write errors. When loading, a failed close does not count,
    // as the data has already been read.
    const bool writeFailed = !mLoading && fflush(mStream) != 0;
    if (PakFClose(mStream) != 0 && !mLoading) mFailed = true;
    if (writeFailed) mFailed = true;
    mStream = nullptr;
  }
  return !mFailed;
}

bool SArc::Fail() {
  mFailed = true;
  return false;
}

size_t SArc::Remaining() const {
  if (mMemory) return mSize - mCursor;
  // SIZE_MAX stands for no known bound, which is the answer for a stream being written.
  if (!mLoading || mSourceSize == SIZE_MAX) return SIZE_MAX;
  return mSourceSize > mRead ? mSourceSize - mRead : 0;
}

void SArc::Bytes(void* address, size_t elementSize, size_t count) {
  if (mFailed) return;
  // Rejects a product that would wrap around to a small total and slip past the room check.
  if (elementSize != 0 && count > SIZE_MAX / elementSize) {
    Fail();
    return;
  }
  const size_t total = elementSize * count;
  if (total == 0) return;
  if (mMemory) {
    // The cursor is compared first because a sink may start beyond its limit, and the subtraction
    // would then wrap.
    if (mCursor > mSize || total > mSize - mCursor) {
      Fail();
      return;
    }
    if (mSink) {
      const unsigned char* from = static_cast<const unsigned char*>(address);
      mSink->insert(mSink->end(), from, from + total);
      mCursor += total;
      return;
    }
    if (mLoading) memcpy(address, mBuffer + mCursor, total);
    else memcpy(mBuffer + mCursor, address, total);
    mCursor += total;
    return;
  }
  if (!mStream) {
    Fail();
    return;
  }
  if (mLoading) {
    // Checked before reading, so a truncated file leaves the field untouched.
    if (total > Remaining() || PakFRead(address, elementSize, count, mStream) != count) {
      Fail();
      return;
    }
    mRead += total;
  } else if (fwrite(address, elementSize, count, mStream) != count) {
    Fail();
  }
}

void SArc::SerialiseBool(bool& v) {
  // A bool takes one byte whatever its size in memory. Any nonzero byte loads as true, and a
  // failed load leaves the value alone.
  uint8_t byte = v ? 1 : 0;
  Bytes(&byte, 1, 1);
  if (mLoading && !mFailed) v = byte != 0;
}

void SArc::SerialiseLong(long& v) {
  int32_t narrow = static_cast<int32_t>(v);
  // A value the four bytes cannot hold would come back as another number.
  if (!mLoading && narrow != v) {
    Fail();
    return;
  }
  Bytes(&narrow, 4, 1);
  if (mLoading && !mFailed) v = narrow;
}

bool SArc::LoadStringBytes(char* scratch, size_t& length) {
  uint32_t n = 0;
  Bytes(&n, 4, 1);
  if (mFailed) return false;
  // The length is checked before the bytes are read, so scratch needs kMaxStringLength + 1 bytes,
  // the last for the added zero.
  if (n > kMaxStringLength) return Fail();
  Bytes(scratch, 1, n);
  if (mFailed) return false;
  scratch[n] = 0;
  // The length is measured again, so a zero inside the data ends the string there: five bytes with
  // a zero in third place give length 2.
  length = strlen(scratch);
  return true;
}

void SArc::SaveStringBytes(const char* text, size_t length) {
  // A string the loader would refuse is not written.
  if (length > kMaxStringLength) {
    Fail();
    return;
  }
  uint32_t n = static_cast<uint32_t>(length);
  Bytes(&n, 4, 1);
  Bytes(const_cast<char*>(text), 1, n);
}

bool SArc::SerialiseCount(int32_t& count, int32_t limit, size_t minElementBytes) {
  int32_t n = count;
  Bytes(&n, 4, 1);
  if (mFailed) return false;
  if (mLoading) {
    if (n < 0 || n > limit) return Fail();
    // Refuses a count the remaining data cannot hold, before a caller sizes anything by it: with
    // 100 bytes left and at least 8 per element, 12 passes and 13 fails.
    if (minElementBytes && static_cast<size_t>(n) > Remaining() / minElementBytes) return Fail();
    count = n;
  }
  return true;
}

uint32_t SArc::IdForPointer(const void* object) {
  if (!object) return 0;
  // emplace leaves an existing entry alone, so an object met again keeps its identifier, and the
  // counter advances only for a new one.
  auto [it, added] = mSaveMap.emplace(object, mNextId);
  if (added) ++mNextId;
  return it->second;
}

// Saving writes the object's own identifier; loading records which new address now stands for it,
// so that PointerField() can find it.
void SArc::SerialiseIdentity(void* object) {
  if (mLoading) {
    uint32_t id = 0;
    Bytes(&id, 4, 1);
    if (!mFailed) mLoadMap[id] = object;
  } else {
    uint32_t id = IdForPointer(object);
    Bytes(&id, 4, 1);
  }
}

void* SArc::PointerField(void* field, bool resolve) {
  // Resolving reads nothing from the archive. It must wait until the target has passed through
  // SerialiseIdentity(), because an identifier not in the map yields null.
  if (mFixup || resolve) {
    // Between the two phases the field holds a 32-bit identifier.
    const uintptr_t raw = reinterpret_cast<uintptr_t>(field);
    if (raw == 0 || raw > UINT32_MAX) return nullptr;
    auto it = mLoadMap.find(static_cast<uint32_t>(raw));
    return it == mLoadMap.end() ? nullptr : it->second;
  }
  if (mLoading) {
    uint32_t id = 0;
    Bytes(&id, 4, 1);
    if (mFailed) return field;
    // The identifier travels inside the pointer itself, so the field must not be dereferenced
    // until it has been resolved.
    return reinterpret_cast<void*>(static_cast<uintptr_t>(id));
  }
  uint32_t id = IdForPointer(field);
  Bytes(&id, 4, 1);
  return field;
}
