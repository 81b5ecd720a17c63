/*
 * Draws a rectangle of a texture as a blended screen quad with the depth test off, and reports on
 * the standard output when destroyed while mUseCount is above zero.
 */
#include "render/screen/ScreenImage.h"

#include <iostream>

#include "render/gfx/Gfx.h"
#include "render/screen/ScreenDraw.h"

Image::~Image() {
  if (mUseCount > 0) {
    std::cout << "Image deleted while still in use:" << std::endl;
    std::cout << "Texture ID:" << mTextureId << std::endl;
    std::cout << "X:" << mU << " Y:" << mV << " W:" << mWidth << " H:" << mHeight << std::endl;
  }
}

void Image::Set(int32_t textureId, float u, float v, float width, float height) {
  mTextureId = textureId;
  mU = u;
  mV = v;
  mWidth = width;
  mHeight = height;
}

void Image::Draw(float x, float y, float w, float h) {
  Gfx::BindTexture(Gfx::GFX_TEXTURE_2D, mTextureId);
  Gfx::Disable(Gfx::GFX_DEPTH_TEST);
  Gfx::Enable(Gfx::GFX_BLEND);
  DrawTexturedRect(x, y, x + w, y + h, mU, mV, mU + mWidth, mV + mHeight);
}

// The region's extent in texture coordinates doubles as its size in screen units, so a whole
// texture draws 1 by 1.
void Image::DrawAt(float x, float y) { Draw(x, y, mWidth, mHeight); }
