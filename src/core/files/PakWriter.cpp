/*
 * Builds a package front to back: the constructor writes the header with a zero directory offset,
 * each added entry becomes a marker, size and bytes, and Finish() appends the directory and goes
 * back to patch the offset. The spans gathered in mRecords while adding are what the directory is
 * made from. The first failure is remembered and makes later additions and Finish() return false.
 * Finish() comes last, because it closes the stream.
 */
#include <cstring>
#include <limits>
#include <set>

#include "core/files/PakFile.h"
#include "platform/os/OsPath.h"

namespace {
constexpr char kHeaderText[] = "Ormhold package";
constexpr int64_t kMaxOffset = std::numeric_limits<int32_t>::max();
}  // namespace

PakWriter::PakWriter(const std::string& path) : mPath(path) {
  mStream = fopen(os::ResolvePath(path).c_str(), "wb");
  if (!mStream) {
    Fail("cannot create " + path);
    return;
  }
  WriteString(kHeaderText);
  WriteInt(0);  // the directory offset, patched by Finish()
}

// Closes a stream that Finish() did not reach; such a file has no usable directory, as its offset
// is still zero.
PakWriter::~PakWriter() {
  if (mStream) fclose(mStream);
}

// Keeps the first reason, since later failures usually follow from it, and returns false so
// callers can return its result directly.
bool PakWriter::Fail(const std::string& why) {
  if (!mFailed) mError = why;
  mFailed = true;
  return false;
}

bool PakWriter::WriteInt(int32_t value) {
  const uint32_t v = static_cast<uint32_t>(value);
  // Shifting fixes the byte order whatever the host's: the marker 0xFFEEAA11 is stored as 11 AA EE
  // FF.
  const unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                              static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
  if (!mStream || fwrite(b, 1, 4, mStream) != 4) return Fail("write failed on " + mPath);
  return true;
}

bool PakWriter::WriteString(const std::string& text) {
  // The stored length counts the final zero, so a five-character name is written as 6 and the
  // longest name has 511 characters.
  const size_t length = text.size() + 1;
  if (length > static_cast<size_t>(kPakMaxString) || memchr(text.data(), 0, text.size()))
    return Fail("name too long or holding a zero byte: " + text);
  if (!WriteInt(static_cast<int32_t>(length))) return false;
  if (fwrite(text.c_str(), 1, length, mStream) != length) return Fail("write failed on " + mPath);
  return true;
}

bool PakWriter::AddBytes(const std::string& name, const void* data, size_t size) {
  if (mFailed) return false;
  if (name.size() + 1 > static_cast<size_t>(kPakMaxString)) return Fail("name too long: " + name);
  const int64_t at = ftello(mStream);
  // Offsets are stored as 32-bit signed values, so the block's end is checked in 64 bits before
  // anything is written.
  if (at < 0 || at + 8 + static_cast<int64_t>(size) > kMaxOffset) return Fail("package too large at " + name);
  if (!WriteInt(static_cast<int32_t>(kPakEntryMarker)) || !WriteInt(static_cast<int32_t>(size))) return false;
  if (size && fwrite(data, 1, size, mStream) != size) return Fail("write failed on " + mPath);
  // The span skips the marker and size word. The header takes 4 + 16 + 4 = 24 bytes, so a first
  // entry of 5 bytes has start 32 and end 37.
  mRecords.push_back({name, PakEntry{static_cast<int32_t>(at + 8), static_cast<int32_t>(at + 8 + size)}});
  return true;
}

bool PakWriter::AddFile(const std::string& name, const std::string& sourcePath) {
  if (mFailed) return false;
  if (name.size() + 1 > static_cast<size_t>(kPakMaxString)) return Fail("name too long: " + name);
  FILE* source = fopen(os::ResolvePath(sourcePath).c_str(), "rb");
  if (!source) return AddBytes(name, nullptr, 0);  // a missing source packs as an empty entry
  const int64_t at = ftello(mStream);
  if (at < 0 || !WriteInt(static_cast<int32_t>(kPakEntryMarker)) || !WriteInt(0)) {
    fclose(source);
    return Fail("write failed on " + mPath);
  }
  // Copied in pieces and the size patched after, so a large source needs no
  // buffer of its own size.
  char chunk[1 << 16];
  int64_t size = 0;
  size_t n;
  while ((n = fread(chunk, 1, sizeof chunk, source)) > 0) {
    size += static_cast<int64_t>(n);
    if (at + 8 + size > kMaxOffset) {
      fclose(source);
      return Fail("package too large at " + name);
    }
    if (fwrite(chunk, 1, n, mStream) != n) {
      fclose(source);
      return Fail("write failed on " + mPath);
    }
  }
  // fread returns 0 both at the end and on an error, and the error flag must be read before the
  // stream is closed.
  const bool readError = ferror(source);
  fclose(source);
  if (readError) return Fail("cannot read " + sourcePath);
  // The size word lies 4 bytes into the block, after the marker. The seek back to the end lets the
  // next block, or the directory, follow this one.
  if (fseeko(mStream, at + 4, SEEK_SET) != 0 || !WriteInt(static_cast<int32_t>(size)) ||
      fseeko(mStream, 0, SEEK_END) != 0)
    return Fail("write failed on " + mPath);
  mRecords.push_back({name, PakEntry{static_cast<int32_t>(at + 8), static_cast<int32_t>(at + 8 + size)}});
  return true;
}

bool PakWriter::Finish() {
  if (mFailed) return false;
  // Duplicate names are caught only here, before any directory byte is written.
  std::set<std::string> seen;
  for (const auto& r : mRecords)
    if (!seen.insert(r.first).second) return Fail("two entries named " + r.first);
  const int64_t offset = ftello(mStream);
  if (offset < 0 || offset > kMaxOffset) return Fail("package too large");
  if (!WriteInt(static_cast<int32_t>(mRecords.size()))) return false;
  for (const auto& [name, entry] : mRecords)
    if (!WriteString(name) || !WriteInt(entry.mStart) || !WriteInt(entry.mEnd)) return false;
  // The header string is fixed, so the offset sits right after it.
  if (fseeko(mStream, 4 + static_cast<int64_t>(sizeof kHeaderText), SEEK_SET) != 0 ||
      !WriteInt(static_cast<int32_t>(offset)))
    return false;
  // The pointer is cleared even when closing fails, so the destructor does not close the stream a
  // second time.
  const int closed = fclose(mStream);
  mStream = nullptr;
  if (closed != 0) return Fail("write failed on " + mPath);
  return true;
}
