// Bitmaps through the texture decoder: the plain rule with an alpha
// companion, height maps, normal maps and the block warp.

#include "FuzzTexture.h"
#include "imaging/BmpFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzDecodeTexture(data, size, ".BMP", true,
                    [](const std::string& name) { return std::string(MakeBmpSuffixName(name.c_str(), 'A')); });
  return 0;
}
