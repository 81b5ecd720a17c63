// The word wrapper: where lines break, where they are placed and what each
// line's text carries over.

#include "TextFixture.h"

using TextWrapperTest = TextTest;

namespace {
std::vector<std::string> Texts(const std::vector<WrappedLine>& lines) {
  std::vector<std::string> out;
  for (const auto& l : lines) out.push_back(l.text);
  return out;
}
using Lines = std::vector<std::string>;
}  // namespace

TEST_F(TextWrapperTest, BreaksAtSpacesAndDropsTheSpaceAtALineEnd) {
  struct Case {
    const char* text;
    float width;
    Lines want;
  } cases[] = {
      {"aaaa bbbb", 1.0f, {"aaaa bbbb"}},
      // The space itself overflows: the line ends there and the next starts after it.
      {"aaaa bbbb", 0.21f, {"aaaa", "bbbb"}},
      // A word overflows: the line ends where the word starts (keeping the space).
      {"aaa bbb", 0.27f, {"aaa ", "bbb"}},
      {"aa bb cc dd", 0.26f, {"aa bb", "cc dd"}},
      {"one\ntwo", 10.0f, {"one", "two"}},
      {"one\n\ntwo", 10.0f, {"one", "", "two"}},
      // Words wider than the whole width break where they overflow; no text is lost.
      {"abcdefghij", 0.21f, {"abcd", "efgh", "ij"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Texts(Wrap(c.text, c.width)), c.want) << c.text;
}

TEST_F(TextWrapperTest, LinesStepDownByTheSnappedAdvanceAndHalfAfterCarriageReturn) {
  // 30 px x 0.75 = 22.5 px: a multiple of half a pixel, in screen units 22.5 x 2 / 600.
  const float advance = 0.075f;
  const auto nl = Wrap("a\nb", 10, 0.1f, 0.5f);
  ASSERT_EQ(nl.size(), 2u);
  EXPECT_FLOAT_EQ(nl[0].y, 0.5f);
  EXPECT_NEAR(nl[1].y, 0.5f - advance, 1e-6);
  EXPECT_FLOAT_EQ(nl[1].x, 0.1f);
  EXPECT_EQ(nl[0].lineEnd, '\n');
  EXPECT_EQ(nl[1].lineEnd, 0);
  const auto cr = Wrap("a\rb", 10, 0.1f, 0.5f);
  ASSERT_EQ(cr.size(), 2u);
  EXPECT_NEAR(cr[1].y, 0.5f - advance / 2, 1e-6);
  EXPECT_EQ(cr[0].lineEnd, '\r');
  EXPECT_EQ(GetTextSwitches().mLineEnd, 0);

  GetTextSwitches().mLineSpacing = 0.5f;  // 15 px
  const auto tight = Wrap("a\nb", 10, 0, 0);
  EXPECT_NEAR(tight[1].y, -0.05f, 1e-6);
}

TEST_F(TextWrapperTest, OpenTagsAreClosedAtTheLineEndAndReopenedOnTheNext) {
  EXPECT_EQ(Texts(Wrap("<#f00>aaa bbb", 0.27f)), (Lines{"<#f00>aaa <#>", "<#f00>bbb<#>"}));
  EXPECT_EQ(Texts(Wrap("<#f00>aa<#> bb cc", 0.27f)), (Lines{"<#f00>aa<#> bb", "cc"}));
  EXPECT_EQ(Texts(Wrap("<b1><i1>aaa bbb", 0.27f)), (Lines{"<b1><i1>aaa <b0><i0>", "<i1><b1>bbb<b0><i0>"}));
  // Across an explicit new line too.
  EXPECT_EQ(Texts(Wrap("<#0f0>a\nb", 10)), (Lines{"<#0f0>a<#>", "<#0f0>b<#>"}));
}

TEST_F(TextWrapperTest, TabbedLinesContinueAtTheirTabStop) {
  // A tab at 0.05 goes to stop 1 (4 line heights = 0.4); "bbb ccc" overflows 0.62.
  const auto lines = Wrap("a\tbbb ccc\nddd", 0.62f);
  ASSERT_EQ(Texts(lines), (Lines{"a\tbbb ", "\tccc", "ddd"}));
  // Continuation and explicit lines start at the line x; the tab prefix indents.
  EXPECT_FLOAT_EQ(lines[1].x, 0.0f);
}

TEST_F(TextWrapperTest, HeightLimitStopsBeforeALineBelowIt) {
  GetTextSwitches().mHeightLimit = 2.5f * 0.075f;
  EXPECT_EQ(Texts(Wrap("a\nb\nc\nd\ne", 10)), (Lines{"a", "b", "c"}));
  GetTextSwitches().mHeightLimit = -1;
  EXPECT_EQ(Wrap("a\nb\nc\nd\ne", 10).size(), 5u);
}

TEST_F(TextWrapperTest, LineSpacesPadEmptyRowsBeforeTheText) {
  const auto lines = Wrap("<S3>text", 10, 0.2f, 0.3f);
  ASSERT_EQ(Texts(lines), (Lines{"", "", "", "<S3>text"}));
  EXPECT_FLOAT_EQ(lines[2].y, 0.3f);  // padding rows sit at the start
  // After three lines it pads nothing.
  EXPECT_EQ(Texts(Wrap("a\nb\nc\n<S3>d", 10)), (Lines{"a", "b", "c", "<S3>d"}));
  // A huge count from data pads a bounded number of rows.
  EXPECT_LE(Wrap("<S2000000000>x", 10).size(), 300u);
}

TEST_F(TextWrapperTest, TagsCountOneLineHeightExceptColourBoldItalicsAndRules) {
  // "aa" + a symbol (0.1) + "bb" = 0.3 fits 0.31; a colour tag takes no room.
  EXPECT_EQ(Wrap("aa<@3>bb cc", 0.31f).size(), 2u);
  EXPECT_EQ(Texts(Wrap("aa<@3>bbb cc", 0.31f)), (Lines{"aa<@3>", "bbb cc"}));
  EXPECT_EQ(Texts(Wrap("aa<#f00><b1>bbbb cc", 0.31f))[0], "aa<#f00><b1>bbbb<#><b0>");
  EXPECT_EQ(Wrap("aa<_>bbbb cc", 0.31f).size(), 2u);
}

TEST_F(TextWrapperTest, BoldWordsAreMeasuredInTheBoldFaceTheyAreDrawnIn) {
  // F3's bold is F4: here twice as wide (advance 1.0, 0.1 a character).
  FontFileData data;
  for (int c = 32; c < 127; ++c) {
    Glyph g;
    g.mCode = c;
    g.mAdvance = 1.0f;
    data.mGlyphs.push_back(g);
  }
  data.mPixelSize = 30.0f;
  const std::vector<uint8_t> bytes = WriteFontFile(data);
  FontGlyphs wide;
  ASSERT_TRUE(wide.LoadFromMemory(bytes.data(), bytes.size()));
  mFonts[11] = &wide;
  SetTextFonts(mFonts);
  // "aaaa " takes 0.25 and the bold "bbbb" 0.4 more: past 0.6, so it starts
  // the second line (measured plain it would end at 0.45 and stay).
  const Lines lines = Texts(Wrap("aaaa <b1>bbbb<b0> cc", 0.6f, 0, 0, Style(10)));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].find("bbbb"), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("bbbb"), std::string::npos) << lines[1];
  // After the closer the plain face measures again: "cc" follows on that line.
  EXPECT_NE(lines[1].find("cc"), std::string::npos) << lines[1];
  mFonts[11] = &mFont;
  SetTextFonts(mFonts);
}

TEST_F(TextWrapperTest, EmptyAndMalformedTextsHandOverWhatIsThere) {
  EXPECT_TRUE(Wrap("", 1).empty());
  EXPECT_EQ(Texts(Wrap("a<b", 1)), (Lines{"a<b"}));
  EXPECT_EQ(Texts(Wrap("<zz>", 1)), (Lines{"<zz>"}));
  EXPECT_EQ(Texts(Wrap("\n", 1)), (Lines{""}));
}

// On its own the wrapper starts from an empty colour stack; run inside
// another pass (a tag drawing text within text) it leaves the colours its
// host has saved, which the host empties when it ends.
TEST_F(TextWrapperTest, OnlyTheOutermostPassEmptiesTheColourStack) {
  PushTextColour();
  PushTextColour();
  Wrap("one two", 10);
  EXPECT_EQ(GetTextColourDepth(), 0);

  const std::string hostText = "host";
  const Vec2 origin{0, 0};
  {
    TextBlockWidth host(hostText, origin, Style());
    PushTextColour();
    PushTextColour();
    const auto lines = Wrap("one two", 10);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(GetTextColourDepth(), 2);
  }
  EXPECT_EQ(GetTextColourDepth(), 0);
}
