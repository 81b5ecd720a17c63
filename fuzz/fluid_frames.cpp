// A fluid frame file from arbitrary bytes, read as the filters read a frame
// of each style and sent on through the steps of the developer command:
// decoded values stay finite and within the style's range; a square frame
// is blurred, halved and faded and stays within it, is written as the next
// stage's frame and reads back at its size; the frame is packed into an
// atlas of cells that clip at its edge (the next frame is missing and
// reported), a channel of the packed atlas is filled, and the Billow
// animation pair is built from it. The files go under "Out/Fluid/" of the
// working folder.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "FuzzCheck.h"
#include "FuzzTempFile.h"
#include "core/files/FileServices.h"
#include "core/files/PakFile.h"
#include "effects/puffs/FluidFilters.h"
#include "effects/puffs/FluidFrames.h"
#include "effects/puffs/PuffEffect.h"

namespace {

// Every value finite and within lo..hi.
bool Within(const CImageF& image, float lo, float hi) {
  for (int y = 0; y < image.mHeight; ++y)
    for (int x = 0; x < image.mWidth; ++x) {
      const float v = image.At(x, y);
      if (!(v >= lo && v <= hi)) return false;
    }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The filters report each frame they cannot read on standard output.
  if (!std::freopen("/dev/null", "w", stdout)) return 0;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PakManager::sDiskFallback = true;  // the frames are plain files
  for (FluidPalette palette : {FluidPalette::Billow, FluidPalette::Whisp}) {
    const std::string path = FluidFramePath(palette, "Fuzz", 0, kSingleFrame);
    CreatePathFolders(path);
    FUZZ_CHECK(FuzzWriteFile(path, data, size));
    CImageF frame;
    if (!ReadFluidFrame(frame, palette, "Fuzz", 0)) continue;
    const float top = palette == FluidPalette::Billow ? 1.0f : 20.0f;
    FUZZ_CHECK(frame.HasPixels() && Within(frame, 0.0f, top));

    // Reduce: the box filters take only a square frame.
    CImageF reduced;
    FUZZ_CHECK(ReadFluidFrame(reduced, palette, "Fuzz", 0));
    if (BlurImage(reduced, 8)) {
      FUZZ_CHECK(frame.mWidth == frame.mHeight && Within(reduced, 0.0f, top * 1.0001f));
      HalveImage(reduced, reduced);
      if (reduced.mWidth == 256) HalveImage(reduced, reduced);
      HalveImage(reduced, reduced);
      FadeEdges(reduced, 4);
      FUZZ_CHECK(reduced.mWidth == reduced.mHeight && Within(reduced, 0.0f, top * 1.0001f));
      if (reduced.HasPixels()) {
        FUZZ_CHECK(WriteFluidFrame(reduced, palette, "Fuzz.Reduced", 0, kSingleFrame));
        CImageF back;
        FUZZ_CHECK(ReadFluidFrame(back, palette, "Fuzz.Reduced", 0));
        FUZZ_CHECK(back.mWidth == reduced.mWidth && back.mHeight == reduced.mHeight && Within(back, 0.0f, top));
      }
    } else {
      FUZZ_CHECK(frame.mWidth != frame.mHeight);
    }

    // The atlas: frame 0 in the first cell, frame 1 missing.
    CImageF atlas;
    FUZZ_CHECK(BuildAtlas(palette, atlas, "Fuzz", 64, 64, 32, 2, 2) == 1);
    FUZZ_CHECK(atlas.mWidth == 64 && atlas.mHeight == 64 && Within(atlas, 0.0f, top));
    CImageRGBA packed;
    packed.Resize(64, 64);
    std::memset(packed.mPixels, 0, size_t(packed.ByteCount()));
    PackFrameChannel(packed, atlas, 0);
  }
  FUZZ_CHECK(BuildBillowAnim("Fuzz", "Fuzz", "Fuzz", "Fuzz", "FuzzAnim", 32, 2, 1));
  return 0;
}
