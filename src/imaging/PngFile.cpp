#include "imaging/PngFile.h"

#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <string>
#include <new>

#include "core/files/PakFile.h"
#include "imaging/Image.h"
#include "imaging/ImageLimits.h"

// The functions below that arm libpng's error return (setjmp) keep no object
// with a destructor alive across it, and everything they touch after a jump
// lives in the module state, not in locals. The state is per thread, so
// pictures decode on several threads at once, one at a time on each.

namespace {

// Deflate cannot squeeze data by more than about 1032 to 1; a header whose
// rows would need more than this from the bytes left is a damaged or
// truncated file.
constexpr int64_t kMaxDeflateRatio = 1100;
constexpr int64_t kSlackBytes = 4096;

struct ReaderState {
  png_structp png = nullptr;
  png_infop info = nullptr;
  uint32_t width = 0;
  uint32_t height = 0;
  int bitDepth = 0;
  int colourType = 0;
  uint8_t* image = nullptr;
  png_bytep* rows = nullptr;
  int64_t left = 0;  // bytes of the stream not yet read
  const uint8_t* memory = nullptr;  // the next byte of a picture in memory
};

thread_local ReaderState gReader;
// Where this thread's libpng warnings and errors go; null writes them to
// standard error at once.
thread_local std::string* gMessages = nullptr;

void Say(const char* kind, png_const_charp message) {
  if (gMessages) {
    *gMessages += kind;
    *gMessages += message;
    *gMessages += '\n';
  } else {
    std::fprintf(stderr, "%s%s\n", kind, message);
  }
}

void OnWarning(png_structp, png_const_charp message) { Say("libpng warning: ", message); }

void OnError(png_structp png, png_const_charp message) {
  Say("libpng error: ", message);
  png_longjmp(png, 1);
}

void DestroyStructures() {
  if (gReader.png) png_destroy_read_struct(&gReader.png, gReader.info ? &gReader.info : nullptr, nullptr);
  gReader.png = nullptr;
  gReader.info = nullptr;
}

void ReadFromPak(png_structp png, png_bytep data, png_size_t length) {
  FILE* stream = static_cast<FILE*>(png_get_io_ptr(png));
  // A chunk claiming more than the stream holds fails at once, and a short
  // read stops decoding at the end of a package entry instead of reading
  // past it.
  if (int64_t(length) > gReader.left || PakFRead(data, 1, length, stream) != length) png_error(png, "Read Error");
  gReader.left -= int64_t(length);
}

void ReadFromMemory(png_structp png, png_bytep data, png_size_t length) {
  if (int64_t(length) > gReader.left) png_error(png, "Read Error");
  std::memcpy(data, gReader.memory, length);
  gReader.memory += length;
  gReader.left -= int64_t(length);
}

// Chunks of text and metadata the game never reads. libpng sizes a buffer
// from the length a chunk claims before reading it, so these are skipped
// instead, in small pieces through the read above.
constexpr png_byte kSkippedChunks[] = "tEXt\0zTXt\0iTXt\0eXIf\0sPLT\0pCAL\0sCAL\0";
constexpr int kSkippedChunkCount = 7;

void WriteToFile(png_structp png, png_bytep data, png_size_t length) {
  FILE* stream = static_cast<FILE*>(png_get_io_ptr(png));
  if (std::fwrite(data, 1, length, stream) != length) png_error(png, "Write Error");
}

void FlushFile(png_structp png) { std::fflush(static_cast<FILE*>(png_get_io_ptr(png))); }

// Bytes of the filtered rows the header promises, before compression.
int64_t RawImageBytes(uint32_t width, uint32_t height, int bitDepth, int colourType) {
  int samples = 1;
  if (colourType == PNG_COLOR_TYPE_RGB) samples = 3;
  if (colourType == PNG_COLOR_TYPE_GRAY_ALPHA) samples = 2;
  if (colourType == PNG_COLOR_TYPE_RGB_ALPHA) samples = 4;
  const int64_t rowBits = int64_t{width} * samples * bitDepth;
  return ((rowBits + 7) / 8 + 1) * height;
}

// The header chunks, after the signature, from `remaining` bytes read by
// `read` from `source`.
int ReadHeader(png_voidp source, png_rw_ptr read, int64_t remaining, uint32_t* width, uint32_t* height) {
  gReader.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
  if (!gReader.png) return PngReader::PNG_INIT_NO_MEMORY;
  gReader.info = png_create_info_struct(gReader.png);
  if (!gReader.info) {
    DestroyStructures();
    return PngReader::PNG_INIT_NO_MEMORY;
  }
  if (setjmp(png_jmpbuf(gReader.png))) {
    DestroyStructures();
    return PngReader::PNG_INIT_BAD_HEADER;
  }
  png_set_user_limits(gReader.png, kMaxImageSide, kMaxImageSide);
  gReader.left = remaining;
  png_set_read_fn(gReader.png, source, read);
  png_set_keep_unknown_chunks(gReader.png, PNG_HANDLE_CHUNK_NEVER, kSkippedChunks, kSkippedChunkCount);
  png_set_sig_bytes(gReader.png, 8);
  png_read_info(gReader.png, gReader.info);

  png_uint_32 w = 0, h = 0;
  png_get_IHDR(gReader.png, gReader.info, &w, &h, &gReader.bitDepth, &gReader.colourType, nullptr, nullptr,
               nullptr);
  const int64_t raw = RawImageBytes(w, h, gReader.bitDepth, gReader.colourType);
  if (!ImageSizeAllowed(w, h) || remaining < 0 || raw > remaining * kMaxDeflateRatio + kSlackBytes) {
    DestroyStructures();
    return PngReader::PNG_INIT_BAD_HEADER;
  }
  gReader.width = w;
  gReader.height = h;
  *width = w;
  *height = h;
  return PngReader::PNG_INIT_OK;
}

}  // namespace

namespace PngReader {

int Init(FILE* stream, uint32_t* width, uint32_t* height) {
  uint8_t signature[8];
  if (PakFRead(signature, 1, 8, stream) != 8 || png_sig_cmp(signature, 0, 8) != 0) return PNG_INIT_NOT_PNG;
  // The bytes after the signature bound what the rows can expand to.
  const int64_t remaining = RemainingBytes(stream);
  gReader.memory = nullptr;
  return ReadHeader(stream, ReadFromPak, remaining, width, height);
}

int InitMemory(const uint8_t* data, size_t size, uint32_t* width, uint32_t* height) {
  if (!data || size < 8 || png_sig_cmp(data, 0, 8) != 0) return PNG_INIT_NOT_PNG;
  gReader.memory = data + 8;
  return ReadHeader(nullptr, ReadFromMemory, int64_t(size - 8), width, height);
}

void KeepMessages(std::string* messages) { gMessages = messages; }

int GetBackground(uint8_t* red, uint8_t* green, uint8_t* blue) {
  if (!gReader.png) return 2;
  if (setjmp(png_jmpbuf(gReader.png))) {
    DestroyStructures();
    return 2;
  }
  png_color_16p background = nullptr;
  if (!png_get_valid(gReader.png, gReader.info, PNG_INFO_bKGD) ||
      !png_get_bKGD(gReader.png, gReader.info, &background)) {
    return 1;
  }
  if (gReader.bitDepth == 16) {
    *red = static_cast<uint8_t>(background->red >> 8);
    *green = static_cast<uint8_t>(background->green >> 8);
    *blue = static_cast<uint8_t>(background->blue >> 8);
  } else if (gReader.colourType == PNG_COLOR_TYPE_GRAY && gReader.bitDepth < 8) {
    const int grey = background->gray;
    uint8_t v = 0;
    if (gReader.bitDepth == 1) v = grey ? 255 : 0;
    if (gReader.bitDepth == 2) v = static_cast<uint8_t>(grey * 85);
    if (gReader.bitDepth == 4) v = static_cast<uint8_t>(grey * 17);
    *red = *green = *blue = v;
  } else {
    *red = static_cast<uint8_t>(background->red);
    *green = static_cast<uint8_t>(background->green);
    *blue = static_cast<uint8_t>(background->blue);
  }
  return 0;
}

uint8_t* GetImage(double displayExponent, int* channels, uint32_t* rowBytes) {
  if (!gReader.png) return nullptr;
  if (setjmp(png_jmpbuf(gReader.png))) {
    DestroyStructures();
    delete[] gReader.rows;
    gReader.rows = nullptr;
    delete[] gReader.image;
    gReader.image = nullptr;
    return nullptr;
  }
  png_structp png = gReader.png;
  png_infop info = gReader.info;
  if (gReader.colourType == PNG_COLOR_TYPE_PALETTE) png_set_expand(png);
  if (gReader.colourType == PNG_COLOR_TYPE_GRAY && gReader.bitDepth < 8) png_set_expand(png);
  if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_expand(png);
  if (gReader.bitDepth == 16) png_set_strip_16(png);
  if (gReader.colourType == PNG_COLOR_TYPE_GRAY || gReader.colourType == PNG_COLOR_TYPE_GRAY_ALPHA) {
    png_set_gray_to_rgb(png);
  }
  double fileGamma = 0.0;
  if (png_get_gAMA(png, info, &fileGamma)) png_set_gamma(png, displayExponent, fileGamma);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);

  const size_t bytesPerRow = png_get_rowbytes(png, info);
  *rowBytes = static_cast<uint32_t>(bytesPerRow);
  *channels = png_get_channels(png, info);

  delete[] gReader.image;
  gReader.image = new (std::nothrow) uint8_t[bytesPerRow * gReader.height];
  if (!gReader.image) {
    DestroyStructures();
    return nullptr;
  }
  gReader.rows = new (std::nothrow) png_bytep[gReader.height];
  if (!gReader.rows) {
    DestroyStructures();
    delete[] gReader.image;
    gReader.image = nullptr;
    return nullptr;
  }
  for (uint32_t i = 0; i < gReader.height; ++i) gReader.rows[i] = gReader.image + bytesPerRow * i;
  png_read_image(png, gReader.rows);
  delete[] gReader.rows;
  gReader.rows = nullptr;
  png_read_end(png, nullptr);
  return gReader.image;
}

void Cleanup(bool freeImage) {
  if (freeImage) delete[] gReader.image;
  gReader.image = nullptr;
  DestroyStructures();
}

void PrintVersions() {
  std::fprintf(stderr, "   Compiled with libpng %s; using libpng %s.\n", PNG_LIBPNG_VER_STRING, png_libpng_ver);
  std::fprintf(stderr, "   Compiled with zlib %s; using zlib %s.\n", ZLIB_VERSION, zlibVersion());
}

}  // namespace PngReader

bool SavePng(const char* path, const void* pixels, int32_t width, int32_t height) {
  if (!pixels || width <= 0 || height <= 0) return false;
  FILE* stream = PakFOpen(path, "wb");
  if (!stream) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) {
    PakFClose(stream);
    return false;
  }
  png_infop info = png_create_info_struct(png);
  if (!info) {
    PakFClose(stream);
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  // Allocated before the error return is armed, so a jump finds it set.
  png_bytep* rows = new png_bytep[static_cast<size_t>(height)];
  for (int32_t i = 0; i < height; ++i) {
    rows[i] = static_cast<png_bytep>(const_cast<void*>(pixels)) + static_cast<size_t>(i) * width * 4;
  }
  if (setjmp(png_jmpbuf(png))) {
    PakFClose(stream);
    png_destroy_write_struct(&png, &info);
    delete[] rows;
    return false;
  }
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_write_fn(png, stream, WriteToFile, FlushFile);
  png_set_rows(png, info, rows);
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  png_destroy_write_struct(&png, &info);
  delete[] rows;
  return PakFClose(stream) == 0;
}

int CImage::LoadPng(const char* path) {
  if (mBytesPerPixel != 4) return 0;
  return LoadPngStream(PakFOpen(path, "rb"));
}

int CImage::LoadPngStream(FILE* stream) {
  if (!stream) return 0;
  if (mBytesPerPixel != 4) {
    PakFClose(stream);
    return 0;
  }
  uint32_t width = 0, height = 0;
  if (PngReader::Init(stream, &width, &height) != PngReader::PNG_INIT_OK) {
    PakFClose(stream);
    return 0;
  }
  uint8_t r, g, b;
  PngReader::GetBackground(&r, &g, &b);
  int channels = 0;
  uint32_t rowBytes = 0;
  const uint8_t* rows = PngReader::GetImage(2.2, &channels, &rowBytes);
  if (!rows) {
    PakFClose(stream);
    return 0;
  }
  Resize({static_cast<int32_t>(width), static_cast<int32_t>(height)});
  // Rows keep the file's order for both channel counts, so what SavePng
  // wrote reads back as it was.
  for (uint32_t y = 0; y < height; ++y) {
    const uint8_t* from = rows + static_cast<size_t>(rowBytes) * y;
    uint8_t* to = mPixels + static_cast<size_t>(mStride) * y;
    if (channels == 4) {
      std::memcpy(to, from, static_cast<size_t>(width) * 4);
    } else {
      for (uint32_t x = 0; x < width; ++x, to += 4, from += 3) {
        to[0] = from[0];
        to[1] = from[1];
        to[2] = from[2];
        to[3] = 255;
      }
    }
  }
  PngReader::Cleanup(true);
  PakFClose(stream);
  return 1;
}

bool CImage::SavePng(const char* path) const {
  if (mBytesPerPixel != 4 || !mPixels) return false;
  return ::SavePng(path, mPixels, mWidth, mHeight);
}
