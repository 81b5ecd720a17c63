// surfacepaint [--data DIR] [--size N] [--clouds NAME TILES]
// Paints the five surfaces into DIR/Town/ (DIR defaults to the current
// folder) at N x N pixels (4096 unless given); with --clouds it assembles
// DIR/Clouds/NAME.BMP from the raw tiles DIR/../Raw/NAME<n>.BMP instead.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "core/files/PakFile.h"
#include "core/math/Noise.h"
#include "render/textures/SurfaceFiles.h"
#include "render/textures/SurfacePainter.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: surfacepaint [--data DIR] [--size N] [--clouds NAME TILES]\n");
  return 2;
}

bool ParseInt(const char* text, int& out) {
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  if (!end || *end || v <= 0 || v > 16384) return false;
  out = int(v);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::string dir, clouds;
  int size = kSurfaceSize, tiles = 0;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--data") == 0 && i + 1 < argc) {
      dir = argv[++i];
    } else if (std::strcmp(argv[i], "--size") == 0 && i + 1 < argc) {
      if (!ParseInt(argv[++i], size)) return Usage();
    } else if (std::strcmp(argv[i], "--clouds") == 0 && i + 2 < argc) {
      clouds = argv[++i];
      if (!ParseInt(argv[++i], tiles)) return Usage();
    } else {
      return Usage();
    }
  }
  if (!dir.empty()) {
    std::error_code ec;
    std::filesystem::current_path(dir, ec);
    if (ec) {
      std::fprintf(stderr, "surfacepaint: no folder %s\n", dir.c_str());
      return 1;
    }
  }
  PakManager::sDiskFallback = true;
  if (!clouds.empty()) return AssembleCloudTexture(clouds.c_str(), tiles) ? 0 : 1;
  InitNoise();
  const int written = PaintAllSurfaces(size);
  std::printf("surfacepaint: %d of 5 surfaces written below Town/\n", written);
  return written == 5 ? 0 : 1;
}
