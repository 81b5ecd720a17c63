// Styles: which font a request ends up drawn in, and at what size.

#include "TextFixture.h"

using TextStyleTest = TextTest;

TEST_F(TextStyleTest, SubstitutionFollowsSwitchScaleAndFontTable) {
  struct Case {
    int font;
    float size;
    bool exact, substitute;
    float uiScale;
    int wantFont;
    float wantSize;
  } cases[] = {
      {5, 0, false, false, 1.0f, 12, 25},  // above 2: always swapped, at the nominal size asked for
      {5, 18, false, false, 1.0f, 12, 18}, // a size given stays
      {5, 0, true, false, 1.0f, 5, 0},     // exact keeps it
      {1, 0, false, false, 1.0f, 1, 0},    // small fonts keep their face without the switch...
      {1, 0, false, true, 1.0f, 10, 14},   // ...and swap with it
      {1, 0, false, false, 1.5f, 10, 14},  // ...or at another UI scale
      {8, 0, false, true, 1.0f, 8, 0},     // the system font never
      {9, 0, false, true, 1.0f, 9, 0},     // nor the distance fonts
      {12, 0, false, true, 2.0f, 12, 0},
      {-1, 7, false, true, 1.0f, -1, 7},   // the placeholder has no row
  };
  for (const Case& c : cases) {
    GetTextSwitches().mSubstitute = c.substitute;
    GetTextSwitches().mUIScale = c.uiScale;
    const TextStyle s(c.font, c.size, c.exact);
    EXPECT_EQ(s.mFont, c.wantFont) << "font " << c.font << " exact " << c.exact;
    EXPECT_EQ(s.mSize, c.wantSize) << "font " << c.font;
  }
  GetTextSwitches().mSubstitute = false;
  EXPECT_EQ(TextStyle(-1, 0).mFlags, 0);
}

TEST_F(TextStyleTest, FontTwelveWithFlagsDrawsOutlined) {
  EXPECT_EQ(TextStyle(12, 0).mFlags, 6);  // the table's 4, plus the outline bit
  EXPECT_EQ(TextStyle(5, 0).mFlags & kFontFlagOutline, 0);  // font 5 has no flags, so 12 stays plain
  EXPECT_EQ(TextStyle(4, 0, true).mFlags, 2);
}

TEST_F(TextStyleTest, ScaleIsPixelSizeOverHalfScreenHeight) {
  TextStyle s(0, 0, true);  // the font's own 30 pixels
  s.UpdateScale();
  EXPECT_FLOAT_EQ(s.mScale, 0.1f);
  EXPECT_FLOAT_EQ(s.GetSize(), 30.0f);
  s.mSize = 60;
  s.UpdateScale();
  EXPECT_FLOAT_EQ(s.mScale, 0.2f);
}
