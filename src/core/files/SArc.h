#pragma once
// The binary archive of every save and cache. One serialise routine per
// object runs in both directions: the same calls write the fields when the
// archive is saving and read them back when it is loading. Values are raw
// little-endian bytes with no tags or padding; object pointers become 32-bit
// identifiers in the stream.
//
// A load that runs short of bytes, or meets a string or count over its
// limit, puts the archive in its failed state: the value that failed and
// every value after it are left as they were, and the owner of the load
// discards what it read. A save whose writes fail is failed the same way.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <limits>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

static_assert(std::endian::native == std::endian::little, "the archive moves raw little-endian bytes");

// The version every serialise routine gates its fields on; the game file's
// header sets it (from the file when loading). Archives without a header are
// read under whatever value it holds.
constexpr int kCurrentSaveVersion = 140;
extern int SaveVersion;

// Where a file-mode archive opens its file: the per-user folder (else the
// path as given), or through the package lookup when loading and the path
// as given when saving. Other values open nothing.
enum SArcMode : int { kArcUserFile = 0, kArcPakFile = 1 };

class SArc {
 public:
  static constexpr uint32_t kFirstId = 0x2b000000u;
  static constexpr uint32_t kMaxStringLength = 5119;  // loads pass through a 5120-byte scratch buffer

  // File mode; Stream() is null when the file did not open.
  SArc(bool loading, const char* path, SArcMode mode);
  // Memory mode over a caller's buffer.
  SArc(bool loading, void* buffer, size_t size);
  // Saving into a growing buffer: every write is appended to the sink,
  // which grows as a vector grows (each byte written once, nothing cleared
  // first); a write that would take the sink past limit bytes fails.
  SArc(std::vector<unsigned char>& sink, size_t limit);
  virtual ~SArc();
  SArc(const SArc&) = delete;
  SArc& operator=(const SArc&) = delete;

  FILE* Stream() const { return mStream; }
  bool IsLoading() const { return mLoading; }
  bool IsSaving() const { return !mLoading; }
  bool IsMemory() const { return mMemory; }
  // Set by the owner of a load once everything is read: from then on
  // SerialisePointer only resolves identifiers.
  bool mFixup = false;

  // True once a transfer failed (or the file did not open).
  bool Failed() const { return mFailed; }
  // A loaded value that does not fit the game's data: the whole load is
  // discarded, as for a short read.
  void Reject() { mFailed = true; }
  // Memory mode: the offset of the next byte.
  size_t Cursor() const { return mCursor; }
  // Loading: the bytes not yet read (as far as the source's size is known).
  size_t Remaining() const;
  // Closes the stream, reporting whether every write reached the file.
  bool Close();

  // The one transfer primitive. All or nothing: a transfer that would pass
  // the end of the source or the buffer moves no byte and fails the archive.
  void Bytes(void* address, size_t elementSize, size_t count);

  void SerialiseChar(char& v) { Bytes(&v, 1, 1); }
  void SerialiseByte(uint8_t& v) { Bytes(&v, 1, 1); }
  void SerialiseBool(bool& v);
  void SerialiseInt(int32_t& v) { Bytes(&v, 4, 1); }
  void SerialiseUInt(uint32_t& v) { Bytes(&v, 4, 1); }
  // Four bytes in the stream whatever the width of long here.
  void SerialiseLong(long& v);
  void SerialiseFloat(float& v) { Bytes(&v, 4, 1); }
  void SerialiseDouble(double& v) { Bytes(&v, 8, 1); }
  void SerialiseInt64(int64_t& v) { Bytes(&v, 8, 1); }
  void SerialiseUInt64(uint64_t& v) { Bytes(&v, 8, 1); }
  void SerialiseTime64(time_t& v) {
    static_assert(sizeof(time_t) == 8);
    Bytes(&v, 8, 1);
  }
  // Any plain record of 2, 3, 4 or 16 floats (vectors, colours, quaternions, matrices).
  template <class V> void SerialiseVec2(V& v) { Floats<V, 2>(v); }
  template <class V> void SerialiseVec3(V& v) { Floats<V, 3>(v); }
  template <class V> void SerialiseVec4(V& v) { Floats<V, 4>(v); }
  template <class V> void SerialiseMatrix(V& v) { Floats<V, 16>(v); }

  // An unsigned 32-bit length, then the characters; the loaded text ends at
  // its first zero byte. Lengths over kMaxStringLength fail the archive.
  template <class S> void SerialiseString(S& s) {
    if (mLoading) {
      char scratch[kMaxStringLength + 1];
      size_t n = 0;
      if (LoadStringBytes(scratch, n)) s.assign(scratch, n);
    } else {
      SaveStringBytes(s.data(), s.size());
    }
  }

  // Transfers a copy of a value: saving writes it, a loaded value is dropped.
  void WriteInt(int32_t value) { Bytes(&value, 4, 1); }

  // A container's element count. Loading fails the archive (and leaves the
  // count as it was) when it is negative, above the limit, or more elements
  // of minElementBytes each than the source still holds.
  bool SerialiseCount(int32_t& count, int32_t limit = std::numeric_limits<int32_t>::max(),
                      size_t minElementBytes = 1);

  // Object identities: 0 for null, else 0x2b000000 for the first object of
  // this archive and one more for each new one.
  uint32_t IdForPointer(const void* object);
  bool HasPointerId(const void* object) const { return mSaveMap.count(object) != 0; }
  // Saving writes the object's identifier; loading reads one and records
  // that it names this object.
  void SerialiseIdentity(void* object);

  // A pointer field. In the fix-up phase or with resolve given, the field
  // holds an identifier and is replaced by the object it names (null when
  // unknown); else loading reads the identifier into the field, to be
  // resolved later, and saving writes the identifier of the field's object.
  template <class T> void SerialisePointer(T*& field, bool resolve = false) {
    field = static_cast<T*>(PointerField(const_cast<std::remove_cv_t<T>*>(field), resolve));
  }

 private:
  template <class V, size_t N> void Floats(V& v) {
    static_assert(sizeof(V) == N * sizeof(float) && std::is_trivially_copyable_v<V>);
    Bytes(&v, sizeof(float), N);
  }
  bool LoadStringBytes(char* scratch, size_t& length);
  void SaveStringBytes(const char* text, size_t length);
  void* PointerField(void* field, bool resolve);
  bool Fail();

  FILE* mStream = nullptr;
  bool mLoading = false;
  bool mMemory = false;
  bool mFailed = false;
  unsigned char* mBuffer = nullptr;
  std::vector<unsigned char>* mSink = nullptr;
  size_t mCursor = 0;
  size_t mSize = 0;
  // File mode loading: the source's size and the bytes read so far
  // (size unknown: SIZE_MAX).
  size_t mSourceSize = SIZE_MAX;
  size_t mRead = 0;
  uint32_t mNextId = kFirstId;
  std::unordered_map<const void*, uint32_t> mSaveMap;
  std::unordered_map<uint32_t, void*> mLoadMap;
};
