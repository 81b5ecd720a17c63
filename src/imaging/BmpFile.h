#pragma once
// The one bitmap form the game reads and writes: uncompressed 24-bit, a
// 40-byte information header (longer ones are passed over when reading),
// rows stored bottom-up, each padded with zeros to a multiple of 4 bytes,
// pixels blue, green, red. Every file goes through the package file layer:
// reads look in the override folders and the packages, writes make a plain
// file.

#include <cstdint>
#include <cstdio>
#include <memory>

constexpr int kBmpHeaderSize = 54;     // "BM" and the 52 bytes that follow it
constexpr int kBmpHeaderFields = 52;

// Bytes of one row in the file: width x 3 rounded up to a multiple of 4.
inline int64_t BmpPaddedRowBytes(int64_t width) { return (width * 3 + 3) & ~int64_t{3}; }

// A 54-byte header for a picture of this size, from the built-in template
// (24 bits, no compression, 3780 pixels per metre).
void MakeBmpHeader(uint8_t* header, int32_t width, int32_t height);

struct BmpFile {
  BmpFile() = default;
  ~BmpFile();
  BmpFile(const BmpFile&) = delete;
  BmpFile& operator=(const BmpFile&) = delete;

  static std::unique_ptr<BmpFile> CreateFromFile(const char* path, bool swapRedBlue);
  static std::unique_ptr<BmpFile> CreateFromFileKeepOrder(const char* path);

  // width x height x 3 bytes, not cleared, and the header of the padded file.
  void Allocate(int32_t width, int32_t height);
  // Nothing without pixels or when the path cannot be created. The header
  // written is always the template's for this width and height, so a record
  // loaded from a file with a longer information header saves as a
  // consistent 24-bit file. Returns whether the file was written.
  bool Save(const char* path);
  // With swap set the pixels read red, green, blue; otherwise they keep the
  // file's blue, green, red. A file that is missing, not a 24-bit
  // uncompressed bottom-up BMP, of an unreasonable size or shorter than its
  // rows leaves the record without pixels. Returns whether pixels were read.
  bool Load(const char* path, bool swapRedBlue);
  bool LoadFileOrder(const char* path) { return Load(path, false); }
  // Load from the bytes of a whole file already read, with every check of
  // Load; mFound is set. Touches neither the package layer nor any shared
  // state, so a worker thread may call it.
  bool LoadFromBytes(const uint8_t* bytes, size_t size, bool swapRedBlue);
  // Every check of Load, but only the header is read: on success the size
  // and the header are set and there are no pixels.
  bool LoadSize(const char* path);

  void FreePixels();

  // Header fields by their file offsets (2 to 53).
  uint32_t HeaderField32(int fileOffset) const;
  uint16_t HeaderField16(int fileOffset) const;

  // Rows in file order (the picture's bottom row first), mRowBytes apart and
  // unpadded: mRowBytes is always width x 3, after a load as after Allocate.
  // The load drops the file's row padding because the readers of the record
  // (the texture decoder, the battle map's image and land-texture readers)
  // take its pixels as one run of width x 3 bytes a row.
  uint8_t* mPixels = nullptr;
  FILE* mFile = nullptr;
  int32_t mWidth = 0;
  int32_t mHeight = 0;
  int32_t mRowBytes = 0;
  uint8_t mHeader[kBmpHeaderFields] = {};
  // The last Load found the file (whether or not it could read it).
  bool mFound = false;

 private:
  // The header and its checks, including that the rows fit in what is left;
  // on success `in` stands at the first row. `in` is a stream of the package
  // layer or a whole file in memory (see BmpFile.cpp).
  template <class Bytes>
  bool ReadCheckedHeader(Bytes& in, int32_t& width, int32_t& height);
  // The header, then the rows into mPixels.
  template <class Bytes>
  bool ReadPicture(Bytes& in, bool swapRedBlue);
};

// Writers of raw pixel buffers (pitch = bytes from one buffer row to the
// next). Each returns whether the file could be written.
//  - FromRgba / FromPixels32: 4 bytes a pixel, bytes 0, 1, 2 written in that
//    order, buffer row 0 first (the picture's bottom row).
//  - FromRgb: 3 bytes a pixel written as bytes 2, 1, 0, buffer row 0 first.
//  - Flipped: like FromRgba with the last buffer row first (buffer row 0 is
//    the top of the picture); with writeAlpha also a grey picture of byte 3
//    under the name MakeBmpNameA gives, attempted even when the first file
//    fails (the result reports the first file only).
bool WriteBmpFromRgba(const char* path, const void* pixels, int32_t pitch, int32_t width, int32_t height);
bool WriteBmpFromPixels32(const char* path, const void* pixels, int32_t pitch, int32_t width, int32_t height);
bool WriteBmpFromRgb(const char* path, const void* pixels, int32_t pitch, int32_t width, int32_t height);
bool WriteBmpFlipped(const char* path, const void* pixels, int32_t pitch, int32_t width, int32_t height,
                     bool writeAlpha);

// Companion names: the name with its extension (last four characters)
// replaced by '_', the letter and ".BMP". Each function has its own 256-byte
// buffer, valid until its next call; the result never exceeds 255 characters
// (a long name loses characters before the ending, never the ending). A name
// of fewer than four characters keeps all of them.
const char* MakeBmpSuffixName(const char* name, char letter);
const char* MakeBmpNameA(const char* name);
const char* MakeBmpNameH(const char* name);
