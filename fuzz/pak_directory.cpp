// Package directories and entry reads over arbitrary package bytes: a
// directory that loads must describe entries inside the file, and every read,
// seek and line of an entry must stay inside it.

#include <cstring>
#include <string>

#include "FuzzTempFile.h"
#include "core/files/PakFile.h"

namespace {
std::string PakPath() { return FuzzScratchFile(".pak"); }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!FuzzWriteFile(PakPath(), data, size)) return 0;
  // The limit of 2 is how many handles may be open at once, which the third Open below runs into.
  PakFile pak(PakPath(), {}, 2);
  if (!pak.LoadDirectory()) {
    FUZZ_CHECK(pak.Directory().empty());
    FUZZ_CHECK(!pak.Error().empty());
    return 0;
  }
  int opened = 0;
  for (const auto& [name, entry] : pak.Directory()) {
    // At most 32 entries are exercised, which bounds the work one input can cause.
    if (++opened > 32) break;
    // An empty entry (start equal to end) is allowed. Once this holds, the length below cannot go
    // negative and data can be indexed from mStart.
    FUZZ_CHECK(entry.mStart >= 8 && entry.mStart <= entry.mEnd && static_cast<size_t>(entry.mEnd) <= size);
    const size_t length = static_cast<size_t>(entry.mEnd - entry.mStart);
    FILE* a = pak.Open(name);
    FILE* b = pak.Open(name);
    FUZZ_CHECK(a && b && a != b);
    FUZZ_CHECK(pak.Open(name) == nullptr);  // both handles busy

    size_t got = 0;
    std::unique_ptr<char[]> bytes = PakReadAll(a, got);
    FUZZ_CHECK(got == length);
    FUZZ_CHECK(got == 0 || memcmp(bytes.get(), data + entry.mStart, got) == 0);

    char line[17];
    // A line holding a zero byte counts only up to it, so the sum may fall short of the length but
    // must not pass it.
    size_t lineBytes = 0;
    while (PakFGets(line, sizeof line, b)) {
      const size_t n = strnlen(line, sizeof line);
      FUZZ_CHECK(n < sizeof line);
      lineBytes += n;
      FUZZ_CHECK(lineBytes <= length);
    }
    FUZZ_CHECK(PakFTell(b) == static_cast<long>(length));
    // Offsets before the start or past the end still succeed but must land within 0..length: with
    // 10 bytes, seeking to 17 may not leave the position above 10.
    const long offsets[] = {-3, 0, 5, static_cast<long>(length) + 7, -0x7fffffffL};
    for (long off : offsets)
      for (int origin : {SEEK_SET, SEEK_CUR, SEEK_END}) {
        FUZZ_CHECK(PakFSeek(b, off, origin) == 0);
        const long at = PakFTell(b);
        FUZZ_CHECK(at >= 0 && static_cast<size_t>(at) <= length);
        const int c = PakFGetc(b);
        // The cast keeps a 0xFF byte at 255, apart from EOF.
        FUZZ_CHECK(static_cast<size_t>(at) == length ? c == EOF
                                                     : c == static_cast<unsigned char>(data[entry.mStart + at]));
      }
    char record[5];
    PakFSeek(b, 0, SEEK_SET);
    size_t whole = 0;
    while (PakFRead(record, sizeof record, 1, b) == 1) whole += sizeof record;
    // A partial last record is not counted: 13 bytes give two records, 10 bytes.
    FUZZ_CHECK(whole == length - length % sizeof record);
    // Both handles must come back here, or the next entry's two opens would fail.
    FUZZ_CHECK(PakFClose(a) == 0 && PakFClose(b) == 0);
  }
  return 0;
}
