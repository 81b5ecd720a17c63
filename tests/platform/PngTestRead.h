#pragma once
// Reads a PNG back for the tests, as 8-bit RGB whatever was stored.

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <string>
#include <vector>

namespace pngtest {

struct Image {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  const unsigned char* At(int x, int y) const { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
};

inline bool ReadPng(const std::string& path, Image& out) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  png_image img{};
  img.version = PNG_IMAGE_VERSION;
  bool ok = false;
  if (png_image_begin_read_from_stdio(&img, f)) {
    img.format = PNG_FORMAT_RGB;
    out.width = static_cast<int>(img.width);
    out.height = static_cast<int>(img.height);
    out.rgb.assign(PNG_IMAGE_SIZE(img), 0);
    ok = png_image_finish_read(&img, nullptr, out.rgb.data(), 0, nullptr) != 0;
  }
  png_image_free(&img);
  std::fclose(f);
  return ok;
}

// True when every pixel is within tolerance of (r, g, b).
inline bool AllPixels(const Image& image, int r, int g, int b, int tolerance = 2) {
  for (size_t i = 0; i + 2 < image.rgb.size(); i += 3)
    if (std::abs(image.rgb[i] - r) > tolerance || std::abs(image.rgb[i + 1] - g) > tolerance ||
        std::abs(image.rgb[i + 2] - b) > tolerance)
      return false;
  return !image.rgb.empty();
}

// The folder tests write their images to.
inline std::string OutputDir() {
  const char* dir = std::getenv("ORMHOLD_TEST_OUTPUT");
  return dir && *dir ? dir : "/tmp";
}

// A file of the output folder only this process writes: a suite's whole run
// and its single tests run side by side, so a picture written and read back
// under a fixed name could be another process's half-written one.
inline std::string ProcessOutputPath(const std::string& stem) {
  return OutputDir() + "/" + stem + "." + std::to_string(getpid()) + ".png";
}

}  // namespace pngtest
