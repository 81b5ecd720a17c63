#pragma once
// The short-lived passes that turn a marked-up string into glyphs. A block
// pass walks the string as one line from a pen and draws its glyphs, grows a
// rectangle round them or only measures; the wrapper breaks a whole text
// into lines against a width and hands each line to a callback. Positions and
// lengths are screen units; the passes read the caller's string in place.

#include <functional>
#include <string>

#include "core/math/Vec3.h"
#include "gui/text/TextStyle.h"

struct Glyph;

class TextBase {
 public:
  TextBase(const std::string& text, const Vec2& position, const TextStyle& style);
  virtual ~TextBase();
  TextBase(const TextBase&) = delete;
  TextBase& operator=(const TextBase&) = delete;

  virtual void AdjustFirstGlyph(const Glyph& glyph, float& penX);
  virtual float* GetBounds() { return nullptr; }
  virtual bool IsRendering() const { return false; }

  const std::string* mText;
  const Vec2* mPosition;
  TextStyle mStyle;
  float mH;  // line height
  int mTabCount = 0;
  int mIndex = 0;
  const char* mStart;
  const char* mCursor;
  bool mFirstGlyph = true;
  // Bold pushes made by this pass's tags, undone when it ends.
  int mBoldPushes = 0;
  // Tells passes apart, so that state a tag keeps until its closer is never
  // picked up by a later text.
  const unsigned mSerial;

 private:
  bool mBoldWas, mItalicWas;
};

class TextBlock : public TextBase {
 public:
  TextBlock(const std::string& text, const Vec2& position, const TextStyle& style);
  void Run();

  virtual void BeginText() {}
  virtual void EndText() {}
  virtual void EmitGlyph(const Glyph&, const Vec2& /*origin*/, float /*x0*/, float /*y0*/, float /*x1*/,
                         float /*y1*/, bool /*isSpace*/) {}
  virtual bool IsWidthPass() const { return false; }

  float mPenX, mPenY;

 private:
  void TabStep();
  void TagAt();
  void Character();
};

class TextBlockRender : public TextBlock {
 public:
  using TextBlock::TextBlock;
  bool IsRendering() const override { return true; }
  void BeginText() override;
  void EndText() override;
  void EmitGlyph(const Glyph& glyph, const Vec2& origin, float x0, float y0, float x1, float y1,
                 bool isSpace) override;
};

class TextBlockBoundary : public TextBlock {
 public:
  TextBlockBoundary(const std::string& text, const Vec2& position, const TextStyle& style, float* bounds)
      : TextBlock(text, position, style), mBounds(bounds) {}
  float* GetBounds() override { return mBounds; }
  void EmitGlyph(const Glyph& glyph, const Vec2& origin, float x0, float y0, float x1, float y1,
                 bool isSpace) override;

 private:
  float* mBounds;
};

class TextBlockWidth : public TextBlock {
 public:
  using TextBlock::TextBlock;
  void AdjustFirstGlyph(const Glyph&, float&) override {}
  bool IsWidthPass() const override { return true; }
};

// A rectangle (min x, min y, max x, max y) that starts all zero takes the
// first box whole, then grows to include each later one.
void JoinTextBounds(float* bounds, float x0, float y0, float x1, float y1);

// Called with each line's text, its position and the style; during the call
// GetTextSwitches().mLineEnd says how the line ended (10, 13, or 0 for a wrap or the end).
using TextLineCallback = std::function<int(const std::string& line, Vec2& position, const TextStyle& style)>;

class TextWrapper : public TextBase {
 public:
  TextWrapper(const std::string& text, const Vec2& position, const TextStyle& style, float width,
              TextLineCallback callback);
  void Run();

  // The tags' handles on the wrapper.
  enum Kind { KIND_COLOUR, KIND_BOLD, KIND_ITALIC, KIND_COUNT };
  void RememberTag(Kind kind, int lt, int gt);
  void ForgetTag(Kind kind) { mScanTags[kind].clear(); }
  // Hands an empty line at the text's start to the callback.
  void EmitEmptyLine();

  float mWidth;
  TextLineCallback mCallback;
  int mLineCount = 0;
  int mLength;
  float mLineAdvance, mCurrentAdvance;
  std::string mScanTags[KIND_COUNT];
  std::string mLineTags[KIND_COUNT];
  bool mNewLineSeen = false;
  float mRightLimit, mBottomLimit;
  float mLineX, mLineY;
  float mPenX;
  int mLineStart = 0, mLineEnd = -1, mNextStart = 0;
  bool mInWord = false;
  int mWordStart = 0;
  float mWordPen;
  float mCarried = 0;
  std::string mTabPrefix;
  bool mStop = false;

 private:
  void Measure();
  void EmitLine();
};
