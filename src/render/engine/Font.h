#pragma once
// The texture that every text pass draws its glyphs from. It is -1 until the
// start-up sequence hands over the texture handler's font slot; text calls
// draw nothing while it is -1.

namespace Font {

void setfont(int textureId);
int getfont();

}  // namespace Font
