#pragma once
// Loading of the 13 fonts the renderer core keeps in its font slots.

#include "render/engine/FontGlyphs.h"
#include "render/engine/FontTable.h"

// Font i of `fonts` (kFontCount entries; null ones are passed over) from
// "Fonts/Normal<i>.Fnt", then the shared glyph texture through the texture
// handler with a reload, so that reloading the fonts refreshes it too.
// Returns the texture's id, or -1 when there is no texture handler.
int LoadFontSet(FontGlyphs* const* fonts);
