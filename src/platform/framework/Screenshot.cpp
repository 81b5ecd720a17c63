/*
 * Checks a read-back RGBA image, repacks it as RGB and writes it through libpng. All buffers are
 * built before the file is opened, and a failed write or close removes the file again.
 */
#include "platform/framework/Screenshot.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace fw {

namespace {

void Fail(std::string* error, const std::string& text) {
  if (error) *error = text;
}

// libpng reports errors by longjmp; nothing with a destructor may live in the
// function that calls setjmp, so the rows are prepared by the caller.
bool WriteRows(FILE* f, int width, int height, png_bytep* rows) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  // Control comes back here with a nonzero value when a libpng call below fails, so this must
  // stand before the first of them.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool SaveScreenshot(const std::string& path, const gfx::ReadbackImage& image, std::string* error) {
  // A negative side counts as 0 and fails the check below; widening before the multiplication
  // keeps it out of int range limits.
  const size_t pixels = static_cast<size_t>(image.width > 0 ? image.width : 0) *
                        static_cast<size_t>(image.height > 0 ? image.height : 0);
  if (pixels == 0 || image.rgba.size() != pixels * 4) {
    Fail(error, "the image is empty or its size does not match its pixels");
    return false;
  }
  std::vector<png_byte> rgb(pixels * 3);
  // Pixel 2 moves from bytes 8-10 to bytes 6-8; its alpha at byte 11 is dropped.
  for (size_t i = 0; i < pixels; ++i) std::memcpy(&rgb[i * 3], &image.rgba[i * 4], 3);
  std::vector<png_bytep> rows(static_cast<size_t>(image.height));
  // The row pointers lead into rgb, so it must not be resized before WriteRows returns.
  for (int y = 0; y < image.height; ++y) rows[y] = &rgb[static_cast<size_t>(y) * image.width * 3];

  // Opening for writing empties a file already at path, so the image is checked first.
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    Fail(error, std::strerror(errno));
    return false;
  }
  const bool written = WriteRows(f, image.width, image.height, rows.data());
  // A full disk shows up only when the buffered bytes are flushed.
  const bool closed = std::fclose(f) == 0;
  if (!written || !closed) {
    std::remove(path.c_str());
    Fail(error, written ? std::strerror(errno) : "libpng could not write the image");
    return false;
  }
  return true;
}

}  // namespace fw
