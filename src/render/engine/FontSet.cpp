/*
 * Fills the given fonts from their numbered files, then reloads their shared texture; a font that
 * fails to load does not stop the rest.
 */
#include "render/engine/FontSet.h"

#include "render/textures/Texturehandler.h"

int LoadFontSet(FontGlyphs* const* fonts) {
  for (int i = 0; i < kFontCount; ++i)
    if (fonts[i]) fonts[i]->Load(GetFontFileName(i).c_str());
  Texturehandler* textures = Texturehandler::Get();
  return textures ? textures->LoadTexture(kFontTextureName, true) : -1;
}
