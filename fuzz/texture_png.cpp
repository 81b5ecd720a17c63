// PNG pictures through the texture decoder, alone or with themselves as
// their "_A.png" alpha companion.

#include "FuzzTexture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzDecodeTexture(data, size, ".png", false,
                    [](const std::string& name) { return name.substr(0, name.size() - 4) + "_A.png"; });
  return 0;
}
