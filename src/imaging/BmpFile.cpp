/*
 * Reads and writes 24-bit uncompressed bitmaps. One templated parser serves both package streams
 * and files in memory, through small byte sources with the same Read, Remaining and Skip; it
 * checks the header before any pixels are allocated. The writers share one routine that asks a
 * callback for each row, and their headers are patched copies of one template. Loaded pixels are
 * packed at width x 3 bytes a row, while rows in the file are padded to a multiple of four bytes.
 */
#include "imaging/BmpFile.h"

#include <cstring>
#include <vector>

#include "core/files/PakFile.h"
#include "imaging/Image.h"
#include "imaging/ImageLimits.h"
#include "imaging/LittleEndian.h"

namespace {

// File offsets of the header fields.
constexpr int kOffFileSize = 2;
constexpr int kOffDataOffset = 10;
constexpr int kOffInfoSize = 14;
constexpr int kOffWidth = 18;
constexpr int kOffHeight = 22;
constexpr int kOffPlanes = 26;
constexpr int kOffBitCount = 28;
constexpr int kOffCompression = 30;
constexpr int kOffImageSize = 34;
constexpr int kOffXPerMetre = 38;
constexpr int kOffYPerMetre = 42;

constexpr uint32_t kInfoHeaderSize = 40;
constexpr int32_t kTemplateWidth = 1280;
constexpr int32_t kTemplateHeight = 960;

// The template: a 1280 x 960 picture; writers overwrite the file size, the
// width, the height and the image size.
struct BmpTemplate {
  uint8_t bytes[kBmpHeaderSize] = {};
  BmpTemplate() {
    bytes[0] = 'B';
    bytes[1] = 'M';
    const uint32_t imageSize = static_cast<uint32_t>(BmpPaddedRowBytes(kTemplateWidth) * kTemplateHeight);
    PutLE32(bytes + kOffFileSize, kBmpHeaderSize + imageSize);
    PutLE32(bytes + kOffDataOffset, kBmpHeaderSize);
    PutLE32(bytes + kOffInfoSize, kInfoHeaderSize);
    PutLE32(bytes + kOffWidth, kTemplateWidth);
    PutLE32(bytes + kOffHeight, kTemplateHeight);
    PutLE16(bytes + kOffPlanes, 1);
    PutLE16(bytes + kOffBitCount, 24);
    PutLE32(bytes + kOffCompression, 0);
    PutLE32(bytes + kOffImageSize, imageSize);
    PutLE32(bytes + kOffXPerMetre, 3780);
    PutLE32(bytes + kOffYPerMetre, 3780);
  }
};

const BmpTemplate kTemplate;

// Writes the header and height rows made by fillRow (row index in file
// order, into a zeroed buffer of the padded row length).
template <typename FillRow>
bool WriteBmpRows(const char* path, const void* pixels, int32_t width, int32_t height, FillRow fillRow) {
  // Null pixels are accepted only for a picture with no area, which gives a file without pixel
  // data.
  if (width < 0 || height < 0 || (!pixels && width > 0 && height > 0)) return false;
  uint8_t header[kBmpHeaderSize];
  MakeBmpHeader(header, width, height);
  // Zeroed once for all rows: the callbacks write only the first width x 3 bytes, so the padding
  // stays zero.
  std::vector<uint8_t> row(static_cast<size_t>(BmpPaddedRowBytes(width)), 0);
  FILE* f = PakFOpen(path, "wb");
  if (!f) return false;
  bool ok = std::fwrite(header, 1, sizeof header, f) == sizeof header;
  for (int32_t y = 0; ok && y < height; ++y) {
    fillRow(y, row.data());
    ok = std::fwrite(row.data(), 1, row.size(), f) == row.size();
  }
  // The close stands first in the expression so that it also runs after a failed write; a failing
  // close makes the whole write fail.
  ok = PakFClose(f) == 0 && ok;
  return ok;
}

// The product is taken in 64 bits, as pitch times row can exceed 32 bits in a large buffer.
const uint8_t* BufferRow(const void* pixels, int32_t pitch, int32_t y) {
  return static_cast<const uint8_t*>(pixels) + static_cast<int64_t>(pitch) * y;
}

void CopyFirstThree(uint8_t* to, const uint8_t* from, int32_t width) {
  for (int32_t x = 0; x < width; ++x, to += 3, from += 4) {
    to[0] = from[0];
    to[1] = from[1];
    to[2] = from[2];
  }
}

// Swaps the last four characters, taken as the extension without a look at them, for the ending:
// "shot.bmp" with 'A' keeps 4 characters and gives "shot_A.BMP". A name shorter than four is kept
// whole. Long names are cut to 249 characters, which leaves room for the six of the ending and the
// terminator.
const char* MakeCompanionName(char (&buffer)[256], const char* name, char letter) {
  static const char kEnding[] = "_?.BMP";
  constexpr size_t kEndingLength = sizeof kEnding - 1;
  size_t keep = std::strlen(name);
  if (keep > sizeof buffer - 1) keep = sizeof buffer - 1;
  keep = keep >= 4 ? keep - 4 : keep;
  if (keep > sizeof buffer - 1 - kEndingLength) keep = sizeof buffer - 1 - kEndingLength;
  std::memmove(buffer, name, keep);  // the name may be this buffer's last result
  std::memcpy(buffer + keep, kEnding, kEndingLength + 1);
  buffer[keep + 1] = letter;
  return buffer;
}

}  // namespace

// The buffer must hold kBmpHeaderSize bytes. The sizes count padded rows: 5 x 2 pixels take 16
// bytes a row, not 15, so the image size is 32.
void MakeBmpHeader(uint8_t* header, int32_t width, int32_t height) {
  std::memcpy(header, kTemplate.bytes, kBmpHeaderSize);
  const uint32_t imageSize = static_cast<uint32_t>(BmpPaddedRowBytes(width) * height);
  PutLE32(header + kOffFileSize, kBmpHeaderSize + imageSize);
  PutLE32(header + kOffWidth, static_cast<uint32_t>(width));
  PutLE32(header + kOffHeight, static_cast<uint32_t>(height));
  PutLE32(header + kOffImageSize, imageSize);
}

// --- BmpFile -----------------------------------------------------------------

BmpFile::~BmpFile() { FreePixels(); }

// The width and height keep their old values; a null mPixels is what marks the object as empty,
// and Save refuses it then.
void BmpFile::FreePixels() {
  delete[] mPixels;
  mPixels = nullptr;
}

// The object comes back even when loading failed, with mPixels null; mFound tells a missing file
// from one that was refused.
std::unique_ptr<BmpFile> BmpFile::CreateFromFile(const char* path, bool swapRedBlue) {
  auto bmp = std::make_unique<BmpFile>();
  bmp->Load(path, swapRedBlue);
  return bmp;
}

std::unique_ptr<BmpFile> BmpFile::CreateFromFileKeepOrder(const char* path) {
  auto bmp = std::make_unique<BmpFile>();
  bmp->LoadFileOrder(path);
  return bmp;
}

// mHeader is stored without the two magic bytes, hence the 2 taken off: the width at file offset
// 18 lies at index 16.
uint32_t BmpFile::HeaderField32(int fileOffset) const { return GetLE32(mHeader + fileOffset - 2); }
uint16_t BmpFile::HeaderField16(int fileOffset) const { return GetLE16(mHeader + fileOffset - 2); }

// The new pixels are not cleared, so the caller has to fill them before they are read or saved.
void BmpFile::Allocate(int32_t width, int32_t height) {
  FreePixels();
  mWidth = width;
  mHeight = height;
  mRowBytes = width * 3;
  mPixels = new uint8_t[static_cast<size_t>(int64_t{width} * 3 * height)];
  uint8_t header[kBmpHeaderSize];
  MakeBmpHeader(header, width, height);
  std::memcpy(mHeader, header + 2, kBmpHeaderFields);
}

// Rows go out in memory order, so the first row in memory is the bottom one of the picture. After
// a successful write mHeader is rebuilt to match the new file, since a loaded one may describe a
// longer information header.
bool BmpFile::Save(const char* path) {
  if (!mPixels) return false;
  const uint8_t* pixels = mPixels;
  const int32_t rowBytes = mRowBytes;
  const int32_t width = mWidth;
  const bool ok = WriteBmpRows(path, mPixels, mWidth, mHeight, [&](int32_t y, uint8_t* row) {
    std::memcpy(row, pixels + static_cast<int64_t>(rowBytes) * y, static_cast<size_t>(width) * 3);
  });
  if (ok) {
    uint8_t header[kBmpHeaderSize];
    MakeBmpHeader(header, mWidth, mHeight);
    std::memcpy(mHeader, header + 2, kBmpHeaderFields);
  }
  return ok;
}

namespace {

// The bytes of a bitmap from a stream of the package layer.
struct StreamBytes {
  FILE* file;
  bool Read(void* to, size_t n) { return PakFRead(to, 1, n, file) == n; }
  int64_t Remaining() const { return RemainingBytes(file); }
  // A seek past the end of a file can succeed, so the length is tested first.
  bool Skip(int64_t n) { return n <= Remaining() && PakFSeek(file, static_cast<long>(n), SEEK_CUR) == 0; }
};

// The bytes of a bitmap from a whole file in memory.
struct MemoryBytes {
  const uint8_t* at;
  size_t left;
  bool Read(void* to, size_t n) {
    if (n > left) return false;
    std::memcpy(to, at, n);
    at += n;
    left -= n;
    return true;
  }
  int64_t Remaining() const { return static_cast<int64_t>(left); }
  bool Skip(int64_t n) {
    // The sign is tested before the cast, which would turn a negative count into a huge one.
    if (n < 0 || static_cast<uint64_t>(n) > left) return false;
    at += n;
    left -= static_cast<size_t>(n);
    return true;
  }
};

}  // namespace

// Leaves the source just behind the information header, where ReadPicture takes up the pixels. On
// false, width and height may hold refused values and mHeader may already be overwritten, so
// callers store the size only on success.
template <class Bytes>
bool BmpFile::ReadCheckedHeader(Bytes& in, int32_t& width, int32_t& height) {
  uint8_t magic[2];
  bool ok = in.Read(magic, 2) && magic[0] == 'B' && magic[1] == 'M' && in.Read(mHeader, kBmpHeaderFields);
  width = height = 0;
  if (ok) {
    const uint32_t infoSize = HeaderField32(kOffInfoSize);
    width = static_cast<int32_t>(HeaderField32(kOffWidth));
    height = static_cast<int32_t>(HeaderField32(kOffHeight));
    // Only the form the game writes is read: 24 bits, uncompressed, rows
    // bottom-up (a positive height), an information header of 40 bytes or
    // more. Anything else, or a size that is not sane, is refused before
    // it sizes an allocation.
    ok = infoSize >= kInfoHeaderSize && HeaderField16(kOffBitCount) == 24 &&
         HeaderField32(kOffCompression) == 0 && ImageSizeAllowed(width, height);
    // A 124-byte information header, for example, has 84 more bytes to skip.
    if (ok && infoSize > kInfoHeaderSize) ok = in.Skip(int64_t{infoSize} - kInfoHeaderSize);
  }
  // The size product is formed only once the size has been allowed, and a file too short for its
  // rows is refused before the allocation.
  return ok && BmpPaddedRowBytes(width) * height <= in.Remaining();
}

// mPixels must be free on entry, because the allocation overwrites the pointer; the loaders call
// FreePixels first.
template <class Bytes>
bool BmpFile::ReadPicture(Bytes& in, bool swapRedBlue) {
  int32_t width = 0, height = 0;
  bool ok = ReadCheckedHeader(in, width, height);
  const int64_t paddedRow = BmpPaddedRowBytes(width);
  const int64_t rowBytes = int64_t{width} * 3;
  if (ok) {
    mPixels = new uint8_t[static_cast<size_t>(rowBytes * height)];
    // Without padding, as for any width divisible by four, one read takes the whole picture. A
    // width of 6 has 18-byte rows padded to 20 and goes row by row.
    if (paddedRow == rowBytes) {
      ok = in.Read(mPixels, static_cast<size_t>(rowBytes * height));
    } else {
      // The padding is dropped so rows lie width x 3 bytes apart in memory.
      uint8_t pad[3];
      const size_t padBytes = static_cast<size_t>(paddedRow - rowBytes);
      for (int32_t y = 0; ok && y < height; ++y)
        ok = in.Read(mPixels + rowBytes * y, static_cast<size_t>(rowBytes)) && in.Read(pad, padBytes);
    }
  }
  // A partly read picture is dropped, so a failed load never leaves pixels behind.
  if (!ok) {
    FreePixels();
    return false;
  }
  mWidth = width;
  mHeight = height;
  mRowBytes = static_cast<int32_t>(rowBytes);
  // The file stores blue first; the swap is done in place and puts red first.
  if (swapRedBlue) {
    uint8_t* p = mPixels;
    for (int64_t i = 0, n = int64_t{width} * height; i < n; ++i, p += 3) {
      const uint8_t t = p[0];
      p[0] = p[2];
      p[2] = t;
    }
  }
  return true;
}

// Applies the same checks as a full load, including that the file is long enough for its pixels,
// but leaves mPixels null.
bool BmpFile::LoadSize(const char* path) {
  FreePixels();
  mFile = PakFOpen(path, "rb");
  mFound = mFile != nullptr;
  if (!mFile) return false;
  int32_t width = 0, height = 0;
  StreamBytes in{mFile};
  const bool ok = ReadCheckedHeader(in, width, height);
  PakFClose(mFile);
  mFile = nullptr;
  if (!ok) return false;
  mWidth = width;
  mHeight = height;
  mRowBytes = width * 3;
  return true;
}

bool BmpFile::Load(const char* path, bool swapRedBlue) {
  FreePixels();
  mFile = PakFOpen(path, "rb");
  mFound = mFile != nullptr;
  if (!mFile) return false;
  StreamBytes in{mFile};
  const bool ok = ReadPicture(in, swapRedBlue);
  PakFClose(mFile);
  mFile = nullptr;
  return ok;
}

bool BmpFile::LoadFromBytes(const uint8_t* bytes, size_t size, bool swapRedBlue) {
  FreePixels();
  mFound = true;
  // Null bytes count as an empty file, which then fails at the magic. The memory is read only
  // during this call.
  MemoryBytes in{bytes, bytes ? size : 0};
  return ReadPicture(in, swapRedBlue);
}

// --- Writers of raw buffers --------------------------------------------------

bool WriteBmpFromRgba(const char* path, const void* pixels, int32_t pitch, int32_t width, int32_t height) {
  return WriteBmpRows(path, pixels, width, height, [&](int32_t y, uint8_t* row) {
    // The first three bytes keep their order, so the first one becomes the file's blue; the fourth
    // is dropped.
    CopyFirstThree(row, BufferRow(pixels, pitch, y), width);
  });
}

bool WriteBmpFromPixels32(const char* path, const void* pixels, int32_t pitch, int32_t width, int32_t height) {
  return WriteBmpFromRgba(path, pixels, pitch, width, height);
}

bool WriteBmpFromRgb(const char* path, const void* pixels, int32_t pitch, int32_t width, int32_t height) {
  return WriteBmpRows(path, pixels, width, height, [&](int32_t y, uint8_t* row) {
    // This writer does reverse the channels: the buffer's first byte goes out last, as the file's
    // red.
    const uint8_t* from = BufferRow(pixels, pitch, y);
    for (int32_t x = 0; x < width; ++x, row += 3, from += 3) {
      row[0] = from[2];
      row[1] = from[1];
      row[2] = from[0];
    }
  });
}

bool WriteBmpFlipped(const char* path, const void* pixels, int32_t pitch, int32_t width, int32_t height,
                     bool writeAlpha) {
  const bool ok = WriteBmpRows(path, pixels, width, height, [&](int32_t y, uint8_t* row) {
    // The file runs from the bottom up, so a buffer with its top row first is read from its end:
    // with height 3, file row 0 takes buffer row 2.
    CopyFirstThree(row, BufferRow(pixels, pitch, height - 1 - y), width);
  });
  if (writeAlpha) {
    // The fourth byte goes to a companion file as grey, the same value in all three channels. The
    // result returned speaks for the colour file alone.
    WriteBmpRows(MakeBmpNameA(path), pixels, width, height, [&](int32_t y, uint8_t* row) {
      const uint8_t* from = BufferRow(pixels, pitch, height - 1 - y);
      for (int32_t x = 0; x < width; ++x, row += 3, from += 4) row[0] = row[1] = row[2] = from[3];
    });
  }
  return ok;
}

// --- Companion names ---------------------------------------------------------

const char* MakeBmpSuffixName(const char* name, char letter) {
  // The name lives in a static buffer until the next call of this function. The A and H variants
  // have buffers of their own, so one name of each can be held at once.
  static char buffer[256];
  return MakeCompanionName(buffer, name, letter);
}

const char* MakeBmpNameA(const char* name) {
  static char buffer[256];
  return MakeCompanionName(buffer, name, 'A');
}

const char* MakeBmpNameH(const char* name) {
  static char buffer[256];
  return MakeCompanionName(buffer, name, 'H');
}

// --- CImage ------------------------------------------------------------------

bool CImage::SaveBmp(const char* path) const {
  if (mBytesPerPixel != 3 || !mPixels) return false;
  return WriteBmpFromRgb(path, mPixels, mStride, mWidth, mHeight);
}

bool CImage::LoadBmp(const char* path) {
  if (mBytesPerPixel != 3) return false;
  BmpFile bmp;
  if (!bmp.LoadFileOrder(path)) return false;
  // Reached only after a good load, so a failed one leaves the image as it was. The resize has to
  // come before the copy, which uses the image's pixels and stride.
  Resize({bmp.mWidth, bmp.mHeight});
  for (int32_t y = 0; y < bmp.mHeight; ++y) {
    // Copied row by row because the image's stride may differ from the packed rows of the bitmap.
    std::memcpy(mPixels + static_cast<int64_t>(mStride) * y, bmp.mPixels + static_cast<int64_t>(bmp.mRowBytes) * y,
                static_cast<size_t>(bmp.mWidth) * 3);
  }
  return true;
}
