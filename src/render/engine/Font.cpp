/*
 * Holds the one current font texture, which setfont replaces.
 */
#include "render/engine/Font.h"

namespace {
int gFontTexture = -1;
}

namespace Font {

void setfont(int textureId) { gFontTexture = textureId; }

int getfont() { return gFontTexture; }

}  // namespace Font
