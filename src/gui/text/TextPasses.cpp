/*
 * Walks marked-up text in two ways: a TextBlock moves a pen along one line and emits glyphs, while
 * a TextWrapper measures the text, cuts it into lines and hands them to a callback. Tags act
 * through Apply in the first and Advance in the second. Both measure characters alike, so that
 * lines fit when drawn. A pass pushes its style when built and restores the style stack and the
 * bold and italic switches when destroyed, so passes must end in the reverse order of their start.
 */
#include "gui/text/TextPasses.h"

#include <cmath>
#include <cstring>

#include "core/files/Utf8Decode.h"
#include "core/math/ScreenCoords.h"
#include "gui/text/Tag.h"
#include "gui/text/TextDraw.h"
#include "gui/text/TextState.h"
#include "render/engine/FontGlyphs.h"
#include "render/gfx/Gfx.h"

namespace {

float H() { return static_cast<float>(UIScreenSize.h); }

// Passes nest (a tag may draw or measure text inside text); only the
// outermost one empties the colour stack, or an inner pass would throw away
// the colours its host still has to restore.
int gPassDepth = 0;
// Gives a pass its own number, by which a tag can tell whether its opener belonged to the same
// pass.
unsigned gPassSerial = 0;

bool IsSpaceOrTab(uint32_t c) { return c == ' ' || c == '\t'; }

}  // namespace

// ---------------------------------------------------------------- TextBase

TextBase::TextBase(const std::string& text, const Vec2& position, const TextStyle& style)
    : mText(&text), mPosition(&position), mStyle(style), mH(style.mScale), mStart(text.c_str()),
      mCursor(text.c_str()), mSerial(++gPassSerial), mBoldWas(GetTextSwitches().mBold), mItalicWas(GetTextSwitches().mItalic) {
  // The pass keeps pointers to the caller's text and position, so both must outlive it.
  ++gPassDepth;
  PushTextStyle(mStyle);
}

TextBase::~TextBase() {
  // A bold tag left open (text from data may forget its closer) must not
  // leave its style on the stack or the flags set for every later text.
  for (; mBoldPushes > 0; --mBoldPushes) PopTextStyle();
  GetTextSwitches().mBold = mBoldWas;
  GetTextSwitches().mItalic = mItalicWas;
  // The pass's own style lies below its bold ones on the stack, so it is popped after them.
  PopTextStyle();
  if (--gPassDepth == 0) ResetTextColours();
}

// Takes the empty space left of the first glyph off the pen, so its visible edge starts at the
// text position. With mH 0.04 and mX0 0.1 the pen moves left by 0.004.
void TextBase::AdjustFirstGlyph(const Glyph& glyph, float& penX) {
  if (!mFirstGlyph) return;
  penX -= mH * glyph.mX0;
  mFirstGlyph = false;
}

// --------------------------------------------------------------- TextBlock

TextBlock::TextBlock(const std::string& text, const Vec2& position, const TextStyle& style)
    : TextBase(text, position, style), mPenX(SnapTextX(position.x)), mPenY(SnapTextY(position.y)) {}

void TextBlock::Run() {
  BeginText();
  while (*mCursor) {
    const char c = *mCursor;
    // Byte 8 takes no width; its use is to end a right-aligned stretch.
    if (c == 8) {
      ++mCursor;
      ++mIndex;
    } else if (c == 9) {
      TabStep();
    } else if (c == '<') {
      TagAt();
    } else {
      Character();
    }
  }
  EndText();
}

void TextBlock::TabStep() {
  ++mTabCount;
  ++mCursor;
  ++mIndex;
  // Tab stops are counted from the start of the text, not from the pen. With mH 0.04 the second
  // tab lands 0.32 to the right of the start.
  mPenX = SnapTextX(mPosition->x + 4 * mH * static_cast<float>(mTabCount));
}

void TextBlock::TagAt() {
  const char* open = mCursor;
  const char* close = std::strchr(open + 1, '>');
  // A "<" that is not closed is dropped, and what follows is read as plain text.
  if (!close) {
    ++mCursor;
    ++mIndex;
    return;
  }
  // The cursor moves past the tag before Apply, because a tag may move it further, as right
  // alignment does. Unknown tags are skipped without a trace.
  mCursor = close + 1;
  mIndex = static_cast<int>(mCursor - mStart);
  const int length = static_cast<int>(close - open - 1);
  if (Tag* tag = FindTag(open + 1, length)) {
    TagArgs args{this, open + 1, length, &mPenX, &mPenY};
    tag->Apply(args);
  }
}

void TextBlock::Character() {
  const char* before = mCursor;
  const uint32_t code = Utf8Decode(mCursor);
  // Utf8Decode moves the cursor, so the index counts bytes and not characters.
  mIndex += static_cast<int>(mCursor - before);
  const bool isSpace = code == ' ';
  const FontGlyphs& font = CurrentFont();
  // A space borrows the metrics of 't'. TextWrapper::Measure does the same, and the two must agree
  // or wrapped lines would miss their width.
  const Glyph& glyph = *font.GetGlyph(isSpace ? 't' : static_cast<int32_t>(code));
  AdjustFirstGlyph(glyph, mPenX);
  const float h = mH;
  // These offsets move just the quad. The pen does not take them up, so they do not add up along
  // the line.
  Vec2 origin{mPenX - 0.5f / H(), mPenY - 0.5f / H()};
  if (CurrentTextStyle().mFont > 8) origin.x -= 0.2f * h;
  EmitGlyph(glyph, origin, origin.x + h * glyph.mX0, origin.y + h * glyph.mY0, origin.x + h * glyph.mX1,
            origin.y + h * glyph.mY1, isSpace);
  mPenX += h * glyph.mAdvance;
}

void TextBlockRender::BeginText() { BeginTextRender(*mPosition, mStyle.mRotation); }
void TextBlockRender::EndText() { EndTextRender(); }

void TextBlockRender::EmitGlyph(const Glyph& g, const Vec2& origin, float x0, float y0, float x1, float y1,
                                bool isSpace) {
  // A space has no quad, but Character still advances the pen by its width.
  if (isSpace) return;
  float a = 0, b = 0;
  if (GetTextSwitches().mItalic) {
    // The slant pivots a ninth of the letter height below the origin and shifts x by a third of
    // the height above that. An edge 0.09 above the pivot moves 0.03 to the right.
    const float base = origin.y - mH / 9;
    a = (y0 - base) / 3;
    b = (y1 - base) / 3;
  }
  Gfx::SetTexCoord(g.mU0, g.mV1);
  Gfx::Vertex2(x0 + a, y0);
  Gfx::SetTexCoord(g.mU1, g.mV1);
  Gfx::Vertex2(x1 + a, y0);
  Gfx::SetTexCoord(g.mU1, g.mV0);
  Gfx::Vertex2(x1 + b, y1);
  Gfx::SetTexCoord(g.mU0, g.mV0);
  Gfx::Vertex2(x0 + b, y1);
}

void JoinTextBounds(float* r, float x0, float y0, float x1, float y1) {
  // Four zeros mean an empty rectangle, so whoever supplies the array has to clear it first. Later
  // texts then widen the same rectangle.
  if (r[0] == 0 && r[1] == 0 && r[2] == 0 && r[3] == 0) {
    r[0] = x0, r[1] = y0, r[2] = x1, r[3] = y1;
    return;
  }
  r[0] = std::fmin(r[0], std::fmin(x0, x1));
  r[1] = std::fmin(r[1], std::fmin(y0, y1));
  r[2] = std::fmax(r[2], std::fmax(x0, x1));
  r[3] = std::fmax(r[3], std::fmax(y0, y1));
}

void TextBlockBoundary::EmitGlyph(const Glyph&, const Vec2&, float x0, float y0, float x1, float y1, bool) {
  float* r = mBounds;
  if (r[0] == 0 && r[1] == 0 && r[2] == 0 && r[3] == 0) {
    // The first glyph counts as a whole square at the pen; later ones join with their own
    // outlines. Spaces count as well, with the box of 't'.
    JoinTextBounds(r, mPenX, mPenY, mPenX + mH, mPenY + mH);
  } else {
    JoinTextBounds(r, x0, y0, x1, y1);
  }
}

// ------------------------------------------------------------- TextWrapper

TextWrapper::TextWrapper(const std::string& text, const Vec2& position, const TextStyle& style, float width,
                         TextLineCallback callback)
    : TextBase(text, position, style), mWidth(width), mCallback(std::move(callback)),
      mLength(static_cast<int>(text.size())) {
  const float spacing = GetTextSwitches().mLineSpacing;
  // Rounds the advance down to whole steps of 1 / H: 0.0333 at a height of 1000 becomes 0.033.
  mLineAdvance = std::floor(mH * spacing * H()) / H();
  mCurrentAdvance = mLineAdvance;
  mRightLimit = position.x + width;
  mBottomLimit = position.y - GetTextSwitches().mHeightLimit;
  mLineX = position.x;
  mLineY = position.y;
  mPenX = position.x;
  mWordPen = position.x;
}

// Kept with its brackets, so EmitLine can paste it in front of a line as it is.
void TextWrapper::RememberTag(Kind kind, int lt, int gt) { mScanTags[kind] = mText->substr(lt, gt - lt + 1); }

// Reports a line without moving mLineY, so padding adds to the line count but does not push the
// text down.
void TextWrapper::EmitEmptyLine() {
  Vec2 at = *mPosition;
  GetTextSwitches().mLineEnd = 0;
  if (mCallback) mCallback(std::string(), at, mStyle);
  ++mLineCount;
}

void TextWrapper::Run() {
  if (mStyle.mScale < 0) return;
  // A fresh colour stack for the text, unless a host pass is running.
  if (gPassDepth == 1) ResetTextColours();
  GetTextSwitches().mTabInLine = false;
  const std::string& s = *mText;
  while (mIndex < mLength && !mStop) {
    const unsigned char c = static_cast<unsigned char>(s[mIndex]);
    if (c == '\n' || c == '\r') {
      // Tells the callback which character ended the line; 0 stands for a wrap or the end of the
      // text.
      GetTextSwitches().mLineEnd = c;
      mLineEnd = mIndex;
      mNextStart = mIndex + 1;
      // '\r' is a half-height line break.
      mCurrentAdvance = c == '\n' ? mLineAdvance : mLineAdvance / 2;
      mNewLineSeen = true;
      mTabCount = 0;
      ++mIndex;
    } else if (c == '<') {
      const size_t close = s.find('>', mIndex + 1);
      if (close == std::string::npos) {
        ++mIndex;  // a lone "<": one byte of no width
      } else {
        const int lt = mIndex, gt = static_cast<int>(close);
        if (Tag* tag = FindTag(s.c_str() + lt + 1, gt - lt - 1)) {
          tag->Advance(*this, lt, gt);
        } else {
          mIndex = gt;
        }
        // A tag ends the word, so the next character may start a new line. A carried word
        // therefore holds no tags, and the remembered ones are right for the point of the break.
        mInWord = false;
        // Guards progress: whatever Advance did, scanning goes on after the '>'.
        if (mIndex < gt) mIndex = gt;
        ++mIndex;
      }
    } else {
      Measure();
    }
    mCursor = mStart + std::min(mIndex, mLength);
    // The end of the text closes the last line unless a break is already waiting. "ab\n" thus
    // gives one line, with no empty one after it.
    if (mIndex >= mLength && mLineEnd == -1) mLineEnd = mNextStart = mLength;
    while (mLineEnd != -1 && !mStop) {
      EmitLine();
      // The last word may have been carried past the last wrap.
      if (!mStop && mIndex >= mLength && mLineStart < mLength) mLineEnd = mNextStart = mLength;
    }
  }
}

void TextWrapper::Measure() {
  const char* at = mStart + mIndex;
  const char* next = at;
  const uint32_t code = Utf8Decode(next);
  const bool spaceOrTab = IsSpaceOrTab(code);
  const Glyph& glyph = *CurrentFont().GetGlyph(code == ' ' ? 't' : static_cast<int32_t>(code));
  const float oldPen = mPenX;
  mPenX += mH * glyph.mAdvance;
  if (mPenX <= mRightLimit) {
    if (spaceOrTab) {
      mInWord = false;
      if (code == '\t') {
        ++mTabCount;
        mPenX = mLineX + 4 * mH * static_cast<float>(mTabCount);
        GetTextSwitches().mTabInLine = true;
      }
    } else if (!mInWord) {
      mWordStart = mIndex;
      mWordPen = oldPen;
      mInWord = true;
    }
  } else if (spaceOrTab) {
    // A space that overflows becomes the break itself and appears on neither line.
    mLineEnd = mIndex;
    mNextStart = mIndex + 1;
  } else {
    if (!mInWord) {
      mWordStart = mIndex;
      mWordPen = oldPen;
      mInWord = true;
    }
    if (mWordStart > mLineStart) {
      mLineEnd = mWordStart;
      mNextStart = mWordStart;
      // The part of the word measured so far moves along to the next line. With the limit at 1.0,
      // a word begun at 0.9 and a pen at 1.02 carry 0.12.
      mCarried = mPenX - mWordPen;
    } else if (mIndex > mLineStart) {
      // A word wider than the whole width is broken where it overflows.
      mLineEnd = mIndex;
      mNextStart = mIndex;
      mCarried = mPenX - oldPen;
    }
    // A single character wider than the width stays on its line.
  }
  mIndex += static_cast<int>(next - at);
}

void TextWrapper::EmitLine() {
  // Indexed by Kind, so the order must follow that enum.
  static const char* const kClosers[KIND_COUNT] = {"<#>", "<b0>", "<i0>"};
  std::string line = mText->substr(mLineStart, std::max(0, mLineEnd - mLineStart));
  for (int k = 0; k < KIND_COUNT; ++k) {
    // Tags open at the line's end are closed, and those open at its start are repeated, so a line
    // can be drawn by itself. "<#f00>aaa bbb" cut before "bbb" gives "<#f00>aaa <#>" and
    // "<#f00>bbb<#>".
    if (!mScanTags[k].empty()) line += kClosers[k];
    if (!mLineTags[k].empty()) line.insert(0, mLineTags[k]);
    mLineTags[k] = mScanTags[k];
  }
  if (GetTextSwitches().mTabInLine) line.insert(0, mTabPrefix);
  Vec2 at{mLineX, mLineY};
  if (mCallback) mCallback(line, at, mStyle);
  ++mLineCount;
  GetTextSwitches().mLineEnd = 0;

  mPenX = mLineX + mCarried;
  mLineY -= mCurrentAdvance;
  if (GetTextSwitches().mTabInLine) {
    mPenX = mLineX + 4 * mH * static_cast<float>(mTabCount);
    // A line wrapped after two tabs goes on with two tabs in front, below the same column. A real
    // line break clears this again.
    mTabPrefix.assign(static_cast<size_t>(mTabCount), '\t');
  } else {
    mTabCount = 0;
  }
  if (mNewLineSeen) {
    GetTextSwitches().mTabInLine = false;
    mTabPrefix.clear();
    mNewLineSeen = false;
  }
  const float limit = GetTextSwitches().mHeightLimit;
  // y falls from line to line, so this stops once the next line would start below the limit. The
  // rest of the text is dropped.
  if (limit > 0 && mBottomLimit > mLineY) {
    mStop = true;
    mLineEnd = -1;
    return;
  }
  mCurrentAdvance = mLineAdvance;
  mLineStart = mNextStart;
  if (mIndex < mLineStart) mIndex = mLineStart;
  mCarried = 0;
  // The new line counts as being inside a word from its first byte. A word that overflows again is
  // then broken in the middle and not carried whole once more.
  mWordStart = mLineStart;
  mWordPen = mLineX;
  mInWord = true;
  // -1 means no break is waiting, which lets the inner loop of Run go back to scanning.
  mLineEnd = -1;
}
