/*
 * Looks up the glyphs of a text in the large style's font, which is current only between the push
 * and the pop.
 */
#include "core/files/Utf8Decode.h"
#include "events/pages/TextPages.h"
#include "gui/text/TextState.h"
#include "gui/text/TextStyle.h"
#include "render/engine/FontGlyphs.h"

void PreloadTextGlyphs(const std::string& text) {
  PushTextStyle(MakeLargeTextStyle());
  const FontGlyphs& font = CurrentFont();
  const char* cursor = text.c_str();
  const char* end = cursor + text.size();
  while (cursor < end) {
    // The loop relies on this call advancing the cursor.
    const uint32_t code = Utf8Decode(cursor);
    if (code == '\n' || code == '\r' || code == '#') continue;
    font.GetGlyph(static_cast<int32_t>(code));
  }
  PopTextStyle();
}
