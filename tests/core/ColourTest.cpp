/*
 * Conversions between float colours, packed 32-bit ARGB values and hue, saturation and lightness
 * are held to exact or near-exact results. The expected numbers fix the rounding as well as the
 * formulas, so a change from truncating to rounding would fail here.
 */
#include "core/math/Colour.h"

#include <gtest/gtest.h>

// Components are limited to 0..1, scaled by 255 and cut to whole numbers: 0.5 gives 127.5 and so
// 0x7F, 0.999 gives 254.7 and so 0xFE, and 2 and -1 become 0xFF and 0x00.
TEST(Colour, PackingTruncatesAndLimits) {
  struct Case {
    Vec4 rgba;
    uint32_t packed;
  } cases[] = {
      {{1, 0.5f, 0, 1}, 0xFFFF7F00u},
      {{2, -1, 0.999f, 0.5f}, 0x7FFF00FEu},
      {{0, 0, 0, 0}, 0x00000000u},
      {{1, 1, 1, 1}, 0xFFFFFFFFu},
  };
  for (const Case& c : cases) EXPECT_EQ(ColourToARGB(c.rgba), c.packed) << std::hex << c.packed;
  EXPECT_EQ(ColourToARGBAlpha(Vec3(0.2f, 0.4f, 0.6f), 0.25f), 0x3F336699u);
  EXPECT_EQ(ColourToARGBOpaque(Vec3(0, 1, 0)), 0xFF00FF00u);
}

// The top byte is alpha, 0x80 / 255 = 0.50196; the RGB form ignores it, so 0x12 has no effect.
TEST(Colour, Unpacking) {
  const Vec4 c = ColourFromARGB(0x80FF0000u);
  EXPECT_FLOAT_EQ(c.x, 1);
  EXPECT_FLOAT_EQ(c.y, 0);
  EXPECT_FLOAT_EQ(c.z, 0);
  EXPECT_NEAR(c.w, 0.50196f, 1e-5f);
  const Vec3 rgb = ColourFromRGB(0x12345678u);
  EXPECT_FLOAT_EQ(rgb.x, 0x34 / 255.0f);
  EXPECT_FLOAT_EQ(rgb.y, 0x56 / 255.0f);
  EXPECT_FLOAT_EQ(rgb.z, 0x78 / 255.0f);
}

// The results fit weights t and 255 - t followed by a division by 256: 255 * 255 / 256 is cut to
// 254, so even blending white with itself gives 0xFE.
TEST(Colour, LerpLosesUpToOneStep) {
  EXPECT_EQ(LerpARGB(0xFF000000u, 0xFFFFFFFFu, 128), 0xFE7F7F7Fu);
  EXPECT_EQ(LerpARGB(0xFFFFFFFFu, 0xFFFFFFFFu, 77), 0xFEFEFEFEu);
  EXPECT_EQ(LerpARGB(0x00000000u, 0x00000000u, 200), 0x00000000u);
  EXPECT_EQ(LerpARGB(0x10203040u, 0xFFFFFFFFu, 0), 0x0F1F2F3Fu);
}

// Hue runs in steps of 240 to the circle, stored over 239, with half a step added. Magenta comes
// to -40, wraps to 200 and is stored as 200.5 / 239. Grey has no hue and gets the fixed value 160
// / 239.
TEST(Colour, RGBToHSL) {
  Vec3 hsl;
  RGBToHSL(Vec3(1, 0, 0), hsl);
  EXPECT_FLOAT_EQ(hsl.x, 0.5f / 239);
  EXPECT_FLOAT_EQ(hsl.y, 1);
  EXPECT_FLOAT_EQ(hsl.z, 0.5f);
  RGBToHSL(Vec3(0.5f, 0.5f, 0.5f), hsl);
  EXPECT_FLOAT_EQ(hsl.x, 160.0f / 239);
  EXPECT_FLOAT_EQ(hsl.y, 0);
  EXPECT_FLOAT_EQ(hsl.z, 0.5f);
  RGBToHSL(Vec3(0, 1, 0), hsl);
  EXPECT_FLOAT_EQ(hsl.x, 80.5f / 239);
  RGBToHSL(Vec3(0, 0, 1), hsl);
  EXPECT_FLOAT_EQ(hsl.x, 160.5f / 239);
  RGBToHSL(Vec3(1, 0, 1), hsl);  // magenta: the hue wraps below 0
  EXPECT_FLOAT_EQ(hsl.x, 200.5f / 239);
}

TEST(Colour, HSLRoundTrip) {
  const Vec3 colours[] = {Vec3(1, 0, 0),     Vec3(0.2f, 0.6f, 0.4f), Vec3(0.9f, 0.8f, 0.1f),
                          Vec3(0.3f, 0.3f, 0.3f), Vec3(0.1f, 0.2f, 0.7f), Vec3(0.5f, 0, 0.5f)};
  for (const Vec3& c : colours) {
    Vec3 hsl, back;
    RGBToHSL(c, hsl);
    HSLToRGB(hsl, back);
    // 240 steps per component: a little more than one byte step of error.
    EXPECT_NEAR(back.x, c.x, 0.015f) << c.x << " " << c.y << " " << c.z;
    EXPECT_NEAR(back.y, c.y, 0.015f) << c.x << " " << c.y << " " << c.z;
    EXPECT_NEAR(back.z, c.z, 0.015f) << c.x << " " << c.y << " " << c.z;
  }
  // With saturation 0 the hue must not matter, and the three channels must be exactly equal.
  // Lightness 0.5 comes back as 128 / 255.
  Vec3 grey;
  HSLToRGB(Vec3(0.3f, 0, 0.5f), grey);
  EXPECT_FLOAT_EQ(grey.x, 128.0f / 255);
  EXPECT_EQ(grey.x, grey.y);
  EXPECT_EQ(grey.y, grey.z);
}

TEST(Colour, HueToRGBWrapsOnce) {
  EXPECT_FLOAT_EQ(HueToRGB(0, 1, 30), 128.0f);
  EXPECT_FLOAT_EQ(HueToRGB(0, 1, 100), 255.5f);
  EXPECT_FLOAT_EQ(HueToRGB(0, 1, 210), 128.0f);
  EXPECT_FLOAT_EQ(HueToRGB(0, 1, 300), 0.5f);
  EXPECT_FLOAT_EQ(HueToRGB(0, 1, 390), 128.0f);  // 390 - 360
  EXPECT_FLOAT_EQ(HueToRGB(0, 1, -60), 0.5f);    // -60 + 360
}
