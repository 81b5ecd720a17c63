#pragma once
// The shared 128 x 128 face texture (the older generator's output: made,
// remade after device resets and released, shown nowhere), and the binding
// of the selected crew member's portrait texture.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/gfx/Device.h"

struct CrewFace;

class FaceTexture {
 public:
  static FaceTexture& Get();
  void Recreate();
  void Release();
  // A new seed seeds the process-wide generator and draws an older-style
  // face into the texture; the same seed again changes nothing.
  gfx::Texture* Generate(int32_t seed);
  gfx::Texture* Texture() const { return mTexture.get(); }

  std::string mName;
  std::unique_ptr<gfx::Texture> mTexture;
  int32_t mSeed = -1;
};

// Composes the member's portrait into the texture of slot 20 when it is not
// there yet, and gives that slot's texture id for binding (-1 without a
// texture handler).
int ApplyFaceBase(CrewFace& crew);
