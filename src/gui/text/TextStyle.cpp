#include "gui/text/TextStyle.h"

#include "core/math/ScreenCoords.h"
#include "gui/text/TextState.h"
#include "render/engine/FontGlyphs.h"
#include "render/engine/FontTable.h"

TextStyle::TextStyle(int font, float size, bool exact) : mFont(font), mFlags(0), mRotation(0), mSize(size) {
  if (font < 0 || font >= kFontCount) return;  // a placeholder: no row, never substituted
  mFlags = GetFontFlags(font);
  const TextSwitches& s = GetTextSwitches();
  if (!exact && (s.mSubstitute || s.mUIScale != 1.0f || font > 2) && !(mFlags & kFontFlagNoSubstitute) &&
      font != 8) {
    int substitute = font;
    float ignored = 0;
    GetFontSubstitute(font, substitute, ignored);
    if (substitute >= 0 && substitute < kFontCount) {
      mFont = substitute;
      if (size <= 0) mSize = static_cast<float>(GetFontStyleSize(font));
    }
  }
  // Font 12 draws with the outline when it has any flags; adding the bit
  // twice would carry into the no-substitute flag, so it is or-ed.
  if (mFlags != 0 && mFont == 12) mFlags |= kFontFlagOutline;
}

float TextStyle::GetSize() const { return mSize > 0 ? mSize : GetTextFont(mFont).GetPixelSize(); }

void TextStyle::UpdateScale() { mScale = GetSize() / static_cast<float>(UIScreenSize.h) * 2.0f; }

TextStyle MakeLargeTextStyle() { return TextStyle(9, 20.0f); }

TextStyle MakeNarrowTextStyle() { return TextStyle(10, 20.0f); }
