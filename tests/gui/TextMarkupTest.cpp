// Markup tags inside the block passes: colours, bold, italics, symbols,
// icons, links, tooltips, bars and right alignment, and what is not a tag.

#include <algorithm>
#include <cmath>

#include "TextFixture.h"
#include "gui/tree/UIColours.h"

using TextMarkupTest = TextTest;

namespace {

float Width(const std::string& text) { return MeasureTextWidth(text, TextTest::Style()); }

// Draws at the pixel position (100, 300): screen (-1, 0).
void Draw(const std::string& text, int font = 0) {
  TextStyle style(font, 30, true);
  DrawTextAt(text, Vec2{100, 300}, style);
}

}  // namespace

TEST_F(TextMarkupTest, ColourTagRoundTripKeepsTheHighDigitOfEachChannel) {
  EXPECT_EQ(MakeColourTag(0xFF8040C0u), "<#F84C>");
  Gfx::SetColour(0xFFFFFFFFu);
  Draw(MakeColourTag(0xFF8040C0u) + "x");
  ASSERT_EQ(sDraws.size(), 1u);
  EXPECT_EQ(sDraws[0].vertices[0].colour, 0xFF8844CCu);
}

TEST_F(TextMarkupTest, ColourTagForms) {
  struct Case {
    const char* text;
    uint32_t want;
  } cases[] = {
      {"<#f00>x", 0x80FF0000u},              // three digits keep the alpha
      {"<#8f00>x", 0x88FF0000u},             // four set it
      {"<#zz1>x", 0x80000011u},              // non-digits read as 0
      {"<#ff0000>x", 0x80FFFFFFu},           // six digits change nothing...
      {"<#f00><#ff0000><#>x", 0x80FFFFFFu},  // ...and save nothing
      {"<#f00><#0f0><#>x", 0x80FF0000u},
      {"<#>x", 0x80FFFFFFu},                 // a closer with nothing saved
  };
  for (const Case& c : cases) {
    sDraws.clear();
    Gfx::SetColour(0x80FFFFFFu);
    Draw(c.text);
    ASSERT_EQ(sDraws.size(), 1u) << c.text;
    EXPECT_EQ(sDraws[0].vertices.back().colour, c.want) << c.text;
  }
}

TEST_F(TextMarkupTest, UnknownAndBrokenTagsTakeNoRoomAndDrawNothing) {
  const float plain = Width("ab");
  for (const char* text : {"a<zz>b", "a<text:p>b", "a</text:p>b", "a<>b", "a<b", "<#f00>ab<#>", "a<i1>b<i0>"})
    EXPECT_FLOAT_EQ(Width(text), plain) << text;
  EXPECT_EQ(FindTag("text:p", 6), nullptr);
  EXPECT_EQ(FindTag("/text:p", 7), nullptr);
  ASSERT_NE(FindTag("/6,1", 4), nullptr);
  EXPECT_EQ(FindTag("/6,1", 4)->Key(), "/");
  Draw("a<zz>b");
  EXPECT_EQ(AllVertices().size(), 12u);  // the two letters only (six corners a quad)
}

TEST_F(TextMarkupTest, BoldDrawsFontZeroThriceSwitchesFontOneAndLeavesFontTwoAlone) {
  GetTextSwitches().mSubstitute = false;
  struct Case {
    int font, drawFont, copies;
  } cases[] = {{0, 0, 3}, {1, 2, 1}, {2, 2, 1}, {3, 10, 1}};
  // The copies are the same batch moved by the world matrix: in place, then
  // 1 / H (half a pixel) to the left, then as far to the right.
  const float offsets[3] = {0, -1.0f / 600, 1.0f / 600};
  for (const Case& c : cases) {
    sDraws.clear();
    Draw("<b1>x<b0>", c.font);
    ASSERT_EQ(static_cast<int>(sDraws.size()), c.copies) << "font " << c.font;
    for (size_t i = 0; i < sDraws.size(); ++i) {
      const CaughtDraw& d = sDraws[i];
      EXPECT_EQ(d.font, c.drawFont);
      EXPECT_NEAR(d.worldX - sDraws[0].worldX, offsets[i], 1e-7) << "font " << c.font << " copy " << i;
      ASSERT_EQ(d.vertices.size(), sDraws[0].vertices.size());
      for (size_t k = 0; k < d.vertices.size(); ++k) EXPECT_EQ(d.vertices[k].x, sDraws[0].vertices[k].x);
    }
    EXPECT_FALSE(GetTextSwitches().mBold);
  }
  EXPECT_EQ(Gfx::GetStackTop(Gfx::STACK_WORLD)(3, 0), sDraws[0].worldX);  // the matrix is back
}

TEST_F(TextMarkupTest, UnclosedAndStrayBoldLeavesNoStateBehind) {
  Draw("<b0>a<b0><b0>b");
  std::string deep;
  for (int i = 0; i < 40; ++i) deep += "<b1>";  // far past the style stack
  Draw(deep + "deep");
  Width(deep + "deep");
  EXPECT_FALSE(GetTextSwitches().mBold);
  Draw("<i1>slanted");
  EXPECT_FALSE(GetTextSwitches().mItalic);
}

TEST_F(TextMarkupTest, ColoursBeyondTheStackRestoreInOrder) {
  std::string text;
  for (int i = 0; i < 24; ++i) text += "<#f00>";
  for (int i = 0; i < 30; ++i) text += "<#>";  // more closers than openers
  Gfx::SetColour(0xFF123456u);
  Draw(text + "x");
  ASSERT_EQ(sDraws.size(), 1u);
  EXPECT_EQ(sDraws[0].vertices[0].colour, 0xFF123456u);
}

TEST_F(TextMarkupTest, ItalicsSlantTheTopOfEachGlyph) {
  Draw("x");
  const float plainLeft = AllVertices()[0].x;
  sDraws.clear();
  Draw("<i1>x");
  const auto v = AllVertices();
  ASSERT_EQ(v.size(), 6u);
  // The slant pivots a ninth of a line below the baseline.
  EXPECT_NEAR(v[0].x - plainLeft, kH / 27, 1e-5);
  // Bottom corners, then the top ones: the top moves right by a third of the
  // height above the slant's base.
  EXPECT_NEAR(v[2].x - v[1].x, (v[2].y - v[1].y) / 3, 1e-5);
}

TEST_F(TextMarkupTest, SymbolsOutsideTheTableAreSkipped) {
  const float plain = Width("ab");
  EXPECT_FLOAT_EQ(Width("a<@99>b"), plain);
  EXPECT_FLOAT_EQ(Width("a<@-1>b"), plain);
  EXPECT_NEAR(Width("a<@3>b"), plain + kH, 2.0f / 600);  // then snapped
  Draw("<@44><@3>");
  EXPECT_EQ(AllVertices().size(), 6u);  // symbol 3 only
}

TEST_F(TextMarkupTest, LinksOfferTheirCommandOnlyWhereTheTextMayPostIt) {
  struct Case {
    const char* text;
    bool dataText;
    std::pair<int, int> want;
  } cases[] = {
      {"<!157,0>Editor<!>", false, {157, 0}},
      {"<!157,0>Editor<!>", true, {0, 0}},  // a developer command, from data: inert
      {"<!6,3>Help<!>", true, {6, 3}},
      {"</2,9>Page<!>", true, {2, 9}},
      {"</233,0>Tweak<!>", true, {0, 0}},
      {"<$5!6,1>", true, {6, 1}},
      {"<$5!144,1>", true, {0, 0}},
      {"<$5!20,7>", false, {20, 7}},
      {"<!6,3>no closer", false, {0, 0}},
  };
  sMouse = {110, 290};
  for (const Case& c : cases) {
    sLink = {0, 0};
    if (c.dataText) {
      DataTextScope scope;
      Draw(c.text);
    } else {
      Draw(c.text);
    }
    EXPECT_EQ(sLink, c.want) << c.text << (c.dataText ? " (data)" : "");
  }
  EXPECT_FALSE(IsDrawingDataText());
  // A link left open (its closer is no tag) is not closed by a later text.
  sMouse = {110, 290};
  for (bool bounds : {false, true}) {
    float rect[4] = {0, 0, 0, 0};
    GetTextSwitches().mBounds = bounds ? rect : nullptr;
    Draw("<!20,7>Load<!x");
    GetTextSwitches().mBounds = nullptr;
    sLink = {0, 0};
    Draw("x<!>");
    EXPECT_EQ(sLink, std::make_pair(0, 0)) << (bounds ? "after a bounds pass" : "after a render pass");
  }
  sLink = {0, 0};
  sMouse = {600, 100};
  Draw("<!6,3>Help<!>");
  EXPECT_EQ(sLink, std::make_pair(0, 0));
}

TEST_F(TextMarkupTest, TooltipRegionRequestsItsIdUnderThePointer) {
  sMouse = {110, 290};
  Draw("<?12,4>tip text<?>");
  EXPECT_EQ(sTooltip, std::make_pair(12, 4));
  sTooltip = {-1, -1};
  Draw("<?12>tip text<?>");
  EXPECT_EQ(sTooltip, std::make_pair(12, -1));
  sTooltip = {-1, -1};
  sMouse = {300, 290};  // beyond the region's end
  Draw("<?12,4>tip text<?>");
  EXPECT_EQ(sTooltip, std::make_pair(-1, -1));
  // A region left open is not ended by another text.
  sMouse = {110, 290};
  Draw("<?12,4>tip text");
  Draw("x<?>");
  EXPECT_EQ(sTooltip, std::make_pair(-1, -1));
}

TEST_F(TextMarkupTest, IconsAndBarsMoveThePenByTheirWidths) {
  const float px = 2.0f / 600, start = Width("");
  EXPECT_NEAR(Width("<&5>") - start, 21 * px, 1e-5);   // 7 back, 26 + 2 on
  EXPECT_NEAR(Width("<$5>") - start, 32 * px, 1e-5);
  EXPECT_NEAR(Width("<_>") - start, 0, 1e-6);          // rules keep the pen
  EXPECT_NEAR(Width("<$5000>") - start, 32 * px, 1e-5);  // beyond the atlas: room, no drawing
  EXPECT_NEAR(Width("<|1>") - start, 5 * kH, 1e-5);
  EXPECT_NEAR(Width("<|50,80>") - start, 5 * kH, 1e-5);
  GetTextSwitches().mBarWidth = 100;
  EXPECT_NEAR(Width("<|50,80>") - start, 100 * px, 1e-5);
}

TEST_F(TextMarkupTest, OneValueBarDrawsBehindTheTextWithoutMovingIt) {
  Draw("x");
  const float plainX = AllVertices()[0].x;
  sDraws.clear();
  Draw("<|3>x");
  const auto withBand = AllVertices();
  ASSERT_EQ(withBand.size(), 12u);  // band, then the glyph
  EXPECT_FLOAT_EQ(withBand[6].x, plainX);
  sDraws.clear();
  Draw("<|50,80>x");
  const auto withBar = AllVertices();
  EXPECT_NEAR(withBar[withBar.size() - 6].x, plainX + 5 * kH, 2.0f / 600);
}

TEST_F(TextMarkupTest, RightAlignedStretchEndsAtThePen) {
  GetTextSwitches().mSnapX = GetTextSwitches().mSnapY = false;
  EXPECT_FLOAT_EQ(Width("abc<r>de"), Width("abc"));
  Draw("abc<r>de");
  const auto v = AllVertices();
  ASSERT_EQ(v.size(), 30u);
  // "de" ends where "abc" ended: its last glyph's advance ends at the pen.
  // The pen after "abc" (moved left by the first glyph's bearing, 0.1 h).
  const float pen = -1 + 3 * kAdvance - 0.1f * kH;
  EXPECT_LT(v[25].x, pen);  // the right edge of "e"
  EXPECT_GT(v[18].x, pen - 2 * kAdvance - 0.1f * kH - 0.01f);
}

// Broken, oversized and unclosed markup: every pass leaves the stacks and
// flags as it found them, draws only finite corners near its line (drawn at
// (-1, 0), one line 0.1 high), measures a finite width and wraps into no
// more lines than it has bytes. Where the rules say what is drawn, the
// number of quads is checked too (-1: not checked).
TEST_F(TextMarkupTest, HostileMarkupStaysInsideItsText) {
  struct Case {
    const char* text;
    int quads;
  } cases[] = {
      {"<", 0},  {"<<<<", 0},  {">", 1},  {"<#", 1},  {"<#12345678>x", 1},  {"<@", 1},  {"<@2147483647>", 0},
      {"<|>", -1},  {"<|1,2,3,4,5,6,7>", -1},  {"<|50,80,99,-4,2000>", -1},  {"<$-5!1,2>", 0},  {"<$99999!>", 0},
      {"<!", 1},  {"<!1,2>", 0},  {"<!>", 0},  {"</>", 0},  {"<r>", 0},  {"<r>\b", 0},  {"<S>", 0},  {"<?", 1},
      {"<?>", 0},  {"<?1,2", 4},  {"<b1", 2},  {"<i", 1},  {"\t\t\t\t\t\t\t\t\t\t\t\t\t\t", 0},  {"\xF0\x9F", -1},
      {"\xC3", -1},  {"<^3>", -1},  {"<_1>", -1},
  };
  sMouse = {110, 290};
  const int worldDepth = Gfx::GetStackDepth(Gfx::STACK_WORLD);
  auto finite = [](float v) { return std::isfinite(v); };
  for (const Case& c : cases) {
    const std::string t = c.text;
    SCOPED_TRACE(testing::Message() << '"' << t << '"');
    sDraws.clear();
    Draw(t);
    const auto drawn = AllVertices();
    if (c.quads >= 0) {
      EXPECT_EQ(drawn.size(), size_t(c.quads) * 6);
    }
    for (const auto& v : drawn) {
      ASSERT_TRUE(finite(v.x) && finite(v.y));
      EXPECT_TRUE(v.x > -1.1f && v.x < 0.6f) << v.x;
      EXPECT_TRUE(v.y > -0.1f && v.y < 0.2f) << v.y;
    }
    const float width = Width(t);
    ASSERT_TRUE(finite(width));
    EXPECT_GE(width, -0.01f);
    EXPECT_LE(width, 6.0f);
    const auto lines = Wrap(t, 0.2f);
    EXPECT_LE(lines.size(), t.size() + 1);
    for (const auto& line : lines) ASSERT_TRUE(finite(line.x) && finite(line.y));
    float bounds[4] = {0, 0, 0, 0};
    GetTextSwitches().mBounds = bounds;
    Draw(t);
    GetTextSwitches().mBounds = nullptr;
    for (float b : bounds) ASSERT_TRUE(finite(b));
    EXPECT_LE(bounds[0], bounds[2]);
    EXPECT_LE(bounds[1], bounds[3]);

    EXPECT_EQ(GetTextStyleDepth(), 0);
    EXPECT_EQ(GetTextColourDepth(), 0);
    EXPECT_FALSE(GetTextSwitches().mBold);
    EXPECT_FALSE(GetTextSwitches().mItalic);
    EXPECT_EQ(Gfx::GetStackDepth(Gfx::STACK_WORLD), worldDepth);
    EXPECT_EQ(Gfx::GetTechniqueDepth(), 0);
  }
  // Fourteen tabs go to fourteen stops, four line heights apart.
  EXPECT_NEAR(Width(std::string(14, '\t')), 14 * 4 * kH, 0.01f);
}

TEST_F(TextMarkupTest, HoveredIconLinkGlowsAndGrowsInTheHighlightColour) {
  struct AtlasDraw {
    int sprite;
    float x, y, w, h;
    uint32_t colour;
  };
  static std::vector<AtlasDraw> drawn;
  drawn.clear();
  GetTextServices().mDrawAtlasSprite = [](int sprite, float x, float y, float w, float h) {
    drawn.push_back({sprite, x, y, w, h, Gfx::GetColour()});
  };
  Gfx::SetColour(0xFF102030u);
  sMouse = {600, 100};  // elsewhere: the icon at its size in the current colour
  Draw("<$5!20,7>");
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].sprite, 5);
  EXPECT_FLOAT_EQ(drawn[0].w, 32);
  EXPECT_EQ(drawn[0].colour, 0xFF102030u);
  const float left = drawn[0].x, top = drawn[0].y;

  drawn.clear();
  sMouse = {left + 16, top + 16};
  Draw("<$5!20,7>");
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_EQ(sLink, std::make_pair(20, 7));
  // The glow: sprite 1, four sizes by two, centred on the icon.
  EXPECT_EQ(drawn[0].sprite, 1);
  EXPECT_FLOAT_EQ(drawn[0].w, 128);
  EXPECT_FLOAT_EQ(drawn[0].h, 64);
  EXPECT_FLOAT_EQ(drawn[0].x + 64, left + 16);
  // The icon 10 % larger about its centre, both in UI colour 5.
  EXPECT_NEAR(drawn[1].w, 35.2f, 1e-4);
  EXPECT_NEAR(drawn[1].x + drawn[1].w / 2, left + 16, 1e-4);
  EXPECT_EQ(drawn[1].colour, GetUIColour(5));
  EXPECT_EQ(Gfx::GetColour(), 0xFF102030u);  // restored
}
