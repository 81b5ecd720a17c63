/*
 * Keeps one shared face texture, redrawn when the seed differs from the last one, and readies the
 * slot texture from which a crew portrait is bound.
 */
#include "imaging/faces/FaceTexture.h"

#include "imaging/faces/FaceFactory.h"
#include "imaging/faces/OldFaceGenerator.h"
#include "platform/os/CRand.h"
#include "render/gfx/D3DDevice.h"
#include "render/textures/Texturehandler.h"

FaceTexture& FaceTexture::Get() {
  static FaceTexture texture;
  return texture;
}

void FaceTexture::Recreate() {
  mTexture.reset();
  if (D3DDevice) mTexture = D3DDevice->CreateTexture(128, 128, 0);
}

void FaceTexture::Release() { mTexture.reset(); }

gfx::Texture* FaceTexture::Generate(int32_t seed) {
  if (seed != mSeed) {
    mSeed = seed;
    os::CSRand(unsigned(seed));
    GenerateOldFace();
  }
  return mTexture.get();
}

int ApplyFaceBase(CrewFace& crew) {
  Texturehandler* textures = Texturehandler::Get();
  // Without a handler the id stays -1 and the crew member is left alone; an id without a texture
  // is still returned.
  const int id = textures ? textures->gettextureid(TEX_FACE_BASE) : -1;
  gfx::Texture* texture = textures ? textures->GetTexture(id) : nullptr;
  if (texture) PrepareRandom(crew, texture);
  return id;
}
