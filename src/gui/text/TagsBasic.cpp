// The tags that change the text itself: colour, bold, italics, symbols,
// tooltip regions, right alignment and padding lines.

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "core/math/ScreenCoords.h"
#include "gui/text/Tag.h"
#include "gui/text/TagText.h"
#include "gui/text/TextDraw.h"
#include "gui/text/TextPasses.h"
#include "gui/text/TextServices.h"
#include "gui/text/TextState.h"
#include "render/engine/FontGlyphs.h"
#include "render/gfx/Gfx.h"

// Reads the height at the time of the call, so the result follows a resize. At a height of 1000
// one pixel is 0.002.
float TextPixel() { return 2.0f / static_cast<float>(UIScreenSize.h); }

namespace {

// Characters that are not hex digits count as 0, so a mistyped colour still gives a colour.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 0;
}

// Times 17 repeats the digit in both halves of the byte: 'f' gives 15 * 17 = 255 and '8' gives
// 136, which is 0x88.
uint32_t Byte(char c) { return static_cast<uint32_t>(HexDigit(c) * 17); }

// The length includes the key, so "<#>" (1) restores the last colour, "<#f00>" (4) sets RGB and
// "<#8f00>" (5) sets ARGB. Other lengths change nothing.
class TagColour : public Tag {
 public:
  std::string Key() const override { return "#"; }
  void Apply(TagArgs& a) override {
    // Colour has no effect on widths or bounds, so passes that do not render leave the colour
    // stack alone.
    if (!a.mBlock->IsRendering()) return;
    const char* t = a.mText;
    if (a.mLength == 1) {
      PopTextColour();
    } else if (a.mLength == 4) {
      PushTextColour();
      // The short form keeps the alpha in force, so a text being faded stays faded when its colour
      // changes.
      Gfx::SetColour((Gfx::GetColour() & 0xFF000000u) | Byte(t[1]) << 16 | Byte(t[2]) << 8 | Byte(t[3]));
    } else if (a.mLength == 5) {
      PushTextColour();
      Gfx::SetColour(Byte(t[1]) << 24 | Byte(t[2]) << 16 | Byte(t[3]) << 8 | Byte(t[4]));
    }
  }
  // The wrapper draws nothing. It keeps the tag's source text so that TextWrapper::EmitLine can
  // repeat the colour at the start of a continued line.
  void Advance(TextWrapper& w, int lt, int gt) override {
    const int length = gt - lt - 1;
    if (length == 1) w.ForgetTag(TextWrapper::KIND_COLOUR);
    if (length == 4 || length == 5) w.RememberTag(TextWrapper::KIND_COLOUR, lt, gt);
    // Left on the '>' itself, because TextWrapper::Run steps one byte further after Advance.
    w.mIndex = gt;
  }
};

// The text starts at the key character, so index 1 is the first byte of the payload.
bool OpensWithOne(const char* text, int length) { return length > 1 && text[1] == '1'; }

class TagItalics : public Tag {
 public:
  std::string Key() const override { return "i"; }
  // Needs no flush, unlike bold: the slant goes into the vertices as TextBlockRender::EmitGlyph
  // writes them, so glyphs already batched keep their shape.
  void Apply(TagArgs& a) override {
    if (a.mLength > 1) GetTextSwitches().mItalic = a.mText[1] == '1';
  }
  void Advance(TextWrapper& w, int lt, int gt) override {
    if (OpensWithOne(w.mText->c_str() + lt + 1, gt - lt - 1))
      w.RememberTag(TextWrapper::KIND_ITALIC, lt, gt);
    else
      w.ForgetTag(TextWrapper::KIND_ITALIC);
    w.mIndex = gt;
  }
};

// Drawing and wrapping both change face through Switch, which keeps measured and drawn widths in
// step. The pass counts its pushes in mBoldPushes, and its destructor pops those still open.
class TagBold : public Tag {
 public:
  std::string Key() const override { return "b"; }
  void Apply(TagArgs& a) override {
    TextBlock& block = *a.mBlock;
    const bool render = block.IsRendering();
    const bool open = a.mLength == 2 && a.mText[1] == '1';
    // Only a bold pushed by this pass is popped: a stray closer must not
    // take the pass's own style off the stack.
    if (!open && block.mBoldPushes == 0) {
      GetTextSwitches().mBold = false;
      return;
    }
    // FlushGlyphs picks its drawing method from the current style and the bold switch, so glyphs
    // batched so far must go out before Switch changes them. BindFontBatch then opens a batch for
    // the glyphs that follow.
    if (render) FlushGlyphs();
    Switch(block, open);
    if (render) BindFontBatch();
  }
  void Advance(TextWrapper& w, int lt, int gt) override {
    const bool open = OpensWithOne(w.mText->c_str() + lt + 1, gt - lt - 1);
    if (open)
      w.RememberTag(TextWrapper::KIND_BOLD, lt, gt);
    else
      w.ForgetTag(TextWrapper::KIND_BOLD);
    // The wrapper measures in the face the text is drawn in: the bold faces
    // are wider, and lines measured in the plain one ran past their width.
    if (open || w.mBoldPushes > 0) Switch(w, open);
    w.mIndex = gt;
  }

 private:
  // Pushes the bold face of the current style (Tip to TipB, F3 to F4; the
  // others stay and are drawn twice), or pops the pass's own bold again.
  static void Switch(TextBase& pass, bool open) {
    if (open) {
      const TextStyle& top = CurrentTextStyle();
      int font = top.mFont;
      if (font == 1) font = 2;
      if (font == 10) font = 11;
      // Scale and rotation are carried over below, so bold letters keep the height and direction
      // of the text around them. Fonts without a bold face push a copy of themselves, so that the
      // closer has something to pop.
      TextStyle bold(font, top.mSize);
      bold.mRotation = top.mRotation;
      bold.mScale = top.mScale;
      PushTextStyle(bold);
      ++pass.mBoldPushes;
      GetTextSwitches().mBold = true;
    } else {
      PopTextStyle();
      --pass.mBoldPushes;
      GetTextSwitches().mBold = false;
    }
  }
};

// Draws a numbered sprite from the current font at the pen, scaled by the letter height, then
// moves the pen past it. "<@>" without a number reads as symbol 0.
class TagSymbol : public Tag {
 public:
  static constexpr int kSymbolCount = 44;
  std::string Key() const override { return "@"; }
  void Apply(TagArgs& a) override {
    const int n = std::atoi(TagPayload(a).c_str());
    // The font holds 44 sprite records; other numbers draw and advance nothing.
    if (n < 0 || n >= kSymbolCount) return;
    TextBlock& block = *a.mBlock;
    const float h = block.mH;
    const float px = TextPixel();
    // A pass that collects bounds takes the symbol as a square with sides of the letter height and
    // returns before the sprite is looked up.
    if (float* bounds = block.GetBounds()) {
      JoinTextBounds(bounds, *a.mPenX, *a.mPenY, *a.mPenX + h, *a.mPenY + h);
      *a.mPenX += h;
      return;
    }
    const FontSprite& sprite = CurrentFont().GetSprite(n);
    if (block.IsRendering()) {
      *a.mPenX = SnapTextX(*a.mPenX);
      *a.mPenY = SnapTextY(*a.mPenY);
      float ox = *a.mPenX + px / 2, oy = *a.mPenY + px / 2;
      // This one sprite is nudged 2.5 pixels right and 4 down. The pen is not touched, so the
      // following text stays in place.
      if (n == 40) ox += 2.5f * px, oy -= 4 * px;
      // The sprite gets a batch of its own, and the second FlushGlyphs gives it the same bold or
      // distance-field treatment as letters.
      FlushGlyphs();
      Gfx::Begin(Gfx::GFX_QUADS);
      const float x0 = ox + h * sprite.X0(), y0 = oy + h * sprite.Y0();
      const float x1 = ox + h * sprite.X1(), y1 = oy + h * sprite.Y1();
      // V1 belongs to the bottom edge: texture rows run downwards while screen y grows upwards.
      Gfx::SetTexCoord(sprite.U0(), sprite.V1());
      Gfx::Vertex2(x0, y0);
      Gfx::SetTexCoord(sprite.U1(), sprite.V1());
      Gfx::Vertex2(x1, y0);
      Gfx::SetTexCoord(sprite.U1(), sprite.V0());
      Gfx::Vertex2(x1, y1);
      Gfx::SetTexCoord(sprite.U0(), sprite.V0());
      Gfx::Vertex2(x0, y1);
      FlushGlyphs();
      BindFontBatch();
    }
    *a.mPenX = SnapTextX(*a.mPenX + h * (sprite.X0() + sprite.X1()));
  }
};

// "<?5,2>" notes where a region starts and "<?>" ends it, so the two calls of Apply depend on the
// fields kept between them. The mouse is tested at the closer, when the region's right edge is
// known.
class TagTip : public Tag {
 public:
  std::string Key() const override { return "?"; }
  void Apply(TagArgs& a) override {
    if (!a.mBlock->IsRendering()) return;
    if (a.mLength > 1) {
      mId = -1, mArg = -1;
      const int fields = std::sscanf(TagPayload(a).c_str(), "%d,%d", &mId, &mArg);
      // "<?5>" leaves the argument at -1, and a payload that is no number gives id 0. An id of -1
      // means that no region is open.
      if (fields < 2) mArg = -1;
      if (fields < 1) mId = 0;
      mStartX = *a.mPenX, mStartY = *a.mPenY;
      mPass = a.mBlock->mSerial;
      return;
    }
    if (mPass != a.mBlock->mSerial) mId = -1;  // opened in another text
    // The region is one letter height tall. Its left and bottom edges belong to it and its right
    // and top edges do not, so touching regions do not both claim the mouse.
    const float endX = *a.mPenX, endY = *a.mPenY + a.mBlock->mH;
    float mx, my;
    if (mId != -1 && GetTextServices().mMouse && GetTextServices().mMouse(mx, my)) {
      Vec2 m;
      PixelToScreen(m, Vec2{mx, my});
      if (m.x >= mStartX && m.x < endX && m.y >= mStartY && m.y < endY && GetTextServices().mSetTooltip)
        GetTextServices().mSetTooltip(mId, mArg, nullptr);
    }
    mId = -1, mArg = -1;
  }

 private:
  int mId = -1, mArg = -1;
  // Pass serials start at 1, so 0 matches no pass before the first opener.
  unsigned mPass = 0;
  float mStartX = 0, mStartY = 0;
};

// Where a right-aligned stretch ends.
const char* StretchEnd(const char* p) {
  while (*p && *p != '\t' && *p != '\n' && *p != '\r' && *p != 8) ++p;
  return p;
}

// Hands the text up to the next tab, line break or byte 8 to a nested pass that ends at the host's
// pen, and leaves the pen where it was.
class TagRightAlign : public Tag {
 public:
  std::string Key() const override { return "r"; }
  void Apply(TagArgs& a) override {
    TextBlock& block = *a.mBlock;
    const char* begin = block.mCursor;
    const char* end = StretchEnd(begin);
    // Moved before the return below, so that a width pass skips the stretch too and counts no
    // width for it.
    block.mCursor = end;
    block.mIndex = static_cast<int>(end - block.mStart);
    if (block.IsWidthPass() || end == begin) return;
    const std::string stretch(begin, end);
    DrawTextBlockRight(stretch, Vec2{*a.mPenX, *a.mPenY}, block.mStyle);
  }
  void Advance(TextWrapper& w, int /*lt*/, int gt) override {
    const char* end = StretchEnd(w.mText->c_str() + gt + 1);
    // One is taken off because Run steps past mIndex. With an empty stretch the end is gt + 1,
    // which gives gt again.
    w.mIndex = std::max(gt, static_cast<int>(end - w.mText->c_str()) - 1);
  }
};

// Pads at wrap time up to a total number of lines: with 3 lines already out, "<S5>" adds 2. A
// missing number reads as 0 and adds none.
class TagLineSpaces : public Tag {
 public:
  static constexpr int kMaxPadLines = 256;
  std::string Key() const override { return "S"; }
  void Apply(TagArgs&) override {}
  void Advance(TextWrapper& w, int lt, int gt) override {
    // Scroll lists pad a few rows; a number from data must not hang the
    // wrapper in billions of empty lines.
    const int n = std::min(kMaxPadLines, std::atoi(w.mText->substr(lt + 2, gt - lt - 2).c_str()));
    while (w.mLineCount < n) w.EmitEmptyLine();
    w.mIndex = gt;
  }
};

}  // namespace

// These functions are the way to the classes above, which are local to the unnamed namespace. The
// caller owns the new object.
Tag* NewTagColour() { return new TagColour; }
Tag* NewTagItalics() { return new TagItalics; }
Tag* NewTagBold() { return new TagBold; }
Tag* NewTagSymbol() { return new TagSymbol; }
Tag* NewTagTip() { return new TagTip; }
Tag* NewTagRightAlign() { return new TagRightAlign; }
Tag* NewTagLineSpaces() { return new TagLineSpaces; }
