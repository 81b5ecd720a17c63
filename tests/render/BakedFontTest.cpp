// Checks the fonts that the build bakes into generated-data/Fonts/.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "render/engine/FontGlyphs.h"
#include "render/engine/FontTable.h"

namespace {

// The build writes the fonts beside the test output folder, both in the
// build tree.
std::filesystem::path BakedFolder() {
  const char* output = std::getenv("ORMHOLD_TEST_OUTPUT");
  if (!output) return {};
  return std::filesystem::path(output).parent_path() / "generated-data" / "Fonts";
}

std::vector<uint8_t> ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

// A 24-bit bitmap of the atlas; Byte(x, y) reads channel 0 with y counted
// from the top of the picture.
struct Bitmap {
  int mWidth = 0;
  int mHeight = 0;
  std::vector<uint8_t> mFile;

  bool Open(const std::filesystem::path& path) {
    mFile = ReadBytes(path);
    if (mFile.size() < 54 || mFile[0] != 'B' || mFile[1] != 'M') return false;
    if ((mFile[28] | mFile[29] << 8) != 24) return false;
    mWidth = static_cast<int>(U32(mFile, 18));
    mHeight = static_cast<int>(U32(mFile, 22));
    return mFile.size() >= U32(mFile, 10) + size_t(RowBytes()) * mHeight;
  }
  int RowBytes() const { return (mWidth * 3 + 3) & ~3; }
  uint8_t Byte(int x, int y) const {
    return mFile[U32(mFile, 10) + size_t(mHeight - 1 - y) * RowBytes() + size_t(x) * 3];
  }
};

// Texel rectangle of a glyph's texture corners: (u0, v0) top-left, v up.
struct TexelRect {
  int mLeft, mTop, mRight, mBottom;  // right and bottom exclusive
};
TexelRect RectOf(float u0, float v0, float u1, float v1, const Bitmap& atlas) {
  return {static_cast<int>(std::lround(u0 * atlas.mWidth)), static_cast<int>(std::lround((1.0f - v0) * atlas.mHeight)),
          static_cast<int>(std::lround(u1 * atlas.mWidth)), static_cast<int>(std::lround((1.0f - v1) * atlas.mHeight))};
}

int MaxAlpha(const Bitmap& alpha, const TexelRect& r) {
  int most = 0;
  for (int y = r.mTop; y < r.mBottom; ++y)
    for (int x = r.mLeft; x < r.mRight; ++x) most = std::max<int>(most, alpha.Byte(x, y));
  return most;
}

int MaxBorderAlpha(const Bitmap& alpha, const TexelRect& r) {
  int most = 0;
  for (int x = r.mLeft; x < r.mRight; ++x)
    most = std::max({most, int(alpha.Byte(x, r.mTop)), int(alpha.Byte(x, r.mBottom - 1))});
  for (int y = r.mTop; y < r.mBottom; ++y)
    most = std::max({most, int(alpha.Byte(r.mLeft, y)), int(alpha.Byte(r.mRight - 1, y))});
  return most;
}

class BakedFonts : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    sFolder = BakedFolder();
    for (int i = 0; i < kFontCount; ++i) {
      sFonts[i] = std::make_unique<FontGlyphs>();
      const std::vector<uint8_t> bytes = ReadBytes(sFolder / ("Normal" + std::to_string(i) + ".Fnt"));
      sLoaded[i] = sFonts[i]->LoadFromMemory(bytes.data(), bytes.size());
    }
    sColourOpen = sColour.Open(sFolder / "Normal.bmp");
    sAlphaOpen = sAlpha.Open(sFolder / "Normal_A.BMP");
  }
  static void TearDownTestSuite() {
    for (auto& font : sFonts) font.reset();
  }

  static bool Has(int font, int32_t code) {
    const FontGlyphs& f = *sFonts[font];
    return code >= 0 && static_cast<size_t>(code) < f.CodeTable().size() && f.CodeTable()[code] >= 0;
  }

  static inline std::filesystem::path sFolder;
  static inline std::unique_ptr<FontGlyphs> sFonts[kFontCount];
  static inline bool sLoaded[kFontCount] = {};
  static inline Bitmap sColour, sAlpha;
  static inline bool sColourOpen = false, sAlphaOpen = false;
};

}  // namespace

TEST_F(BakedFonts, EveryFontLoadsWithItsNominalSize) {
  for (int i = 0; i < kFontCount; ++i) {
    ASSERT_TRUE(sLoaded[i]) << sFolder << " font " << i;
    EXPECT_EQ(sFonts[i]->GetPixelSize(), float(GetFontStyleSize(i))) << i;
  }
}

TEST_F(BakedFonts, SystemFontHasEveryPrintableAsciiCharacter) {
  for (int32_t c = 0x20; c < 0x7F; ++c) EXPECT_TRUE(Has(8, c)) << c;
}

TEST_F(BakedFonts, GlyphSetsFollowTheirCharsets) {
  for (int i = 0; i < kFontCount; ++i) {
    const std::vector<int32_t> set = ExpandFontCharset(GetFontCharset(i));
    // DEL (0x7F), the end of the system font's range, has no glyph in the faces.
    for (int32_t c : set) {
      if (c == 0x7F) continue;
      EXPECT_TRUE(Has(i, c)) << "font " << i << " code " << c;
    }
  }
  for (int i : {5, 6, 7}) EXPECT_TRUE(sFonts[i]->Glyphs().empty()) << i;
  // The headline font has capitals only; lower case reaches them.
  EXPECT_FALSE(Has(12, 'q'));
  EXPECT_EQ(sFonts[12]->GetGlyph('q'), sFonts[12]->GetGlyph('Q'));
}

TEST_F(BakedFonts, TextureIsAColourPictureWithAnAlphaCompanionOfTheSameSize) {
  ASSERT_TRUE(sColourOpen);
  ASSERT_TRUE(sAlphaOpen);
  EXPECT_EQ(sColour.mWidth, sAlpha.mWidth);
  EXPECT_EQ(sColour.mHeight, sAlpha.mHeight);
}

TEST_F(BakedFonts, CoverageGlyphsMapTexelsToPixelsAtTheirOwnSize) {
  ASSERT_TRUE(sAlphaOpen);
  for (int i : {0, 1, 2, 3, 4, 8}) {
    const float size = sFonts[i]->GetPixelSize();
    for (const Glyph& g : sFonts[i]->Glyphs()) {
      // Whole-pixel pens and quads keep text crisp at the font's own size.
      EXPECT_NEAR(g.mAdvance * size, std::round(g.mAdvance * size), 1e-3) << i << " " << g.mCode;
      if (g.mX1 == g.mX0) continue;  // the space draws nothing
      EXPECT_NEAR(g.mX0 * size, std::round(g.mX0 * size), 1e-3) << i << " " << g.mCode;
      EXPECT_NEAR(g.mY0 * size, std::round(g.mY0 * size), 1e-3) << i << " " << g.mCode;
      EXPECT_NEAR((g.mX1 - g.mX0) * size, (g.mU1 - g.mU0) * sAlpha.mWidth, 1e-2) << i << " " << g.mCode;
      EXPECT_NEAR((g.mY1 - g.mY0) * size, (g.mV0 - g.mV1) * sAlpha.mHeight, 1e-2) << i << " " << g.mCode;
      const TexelRect r = RectOf(g.mU0, g.mV0, g.mU1, g.mV1, sAlpha);
      EXPECT_EQ(MaxBorderAlpha(sAlpha, r), 0) << i << " " << g.mCode;
    }
  }
}

TEST_F(BakedFonts, GlyphsDrawInkInsideTheirTextureRectangles) {
  ASSERT_TRUE(sAlphaOpen);
  // Past one half: covered texels of a coverage glyph, or the inside of a
  // distance glyph.
  for (int i : {0, 1, 2, 3, 4, 8, 9, 10, 11, 12})
    for (int32_t c : {'A', '0', '%'}) {
      const Glyph* g = sFonts[i]->GetGlyph(c);
      ASSERT_NE(g, &sFonts[i]->GetDefaultGlyph()) << i << " " << c;
      EXPECT_GT(MaxAlpha(sAlpha, RectOf(g->mU0, g->mV0, g->mU1, g->mV1, sAlpha)), 128) << i << " " << c;
    }
}

TEST_F(BakedFonts, OutlinedFontHasADarkRimAroundWhiteGlyphs) {
  ASSERT_TRUE(sColourOpen && sAlphaOpen);
  const Glyph* g = sFonts[4]->GetGlyph('I');
  const TexelRect r = RectOf(g->mU0, g->mV0, g->mU1, g->mV1, sAlpha);
  int darkOpaque = 0, whiteOpaque = 0;
  for (int y = r.mTop; y < r.mBottom; ++y)
    for (int x = r.mLeft; x < r.mRight; ++x) {
      if (sAlpha.Byte(x, y) < 200) continue;
      if (sColour.Byte(x, y) < 60) ++darkOpaque;
      if (sColour.Byte(x, y) > 200) ++whiteOpaque;
    }
  EXPECT_GT(darkOpaque, 0);
  EXPECT_GT(whiteOpaque, 0);
}

TEST_F(BakedFonts, DistanceFontsStoreHalfAtTheEdgeAndFallToZeroAtTheCellBorder) {
  ASSERT_TRUE(sAlphaOpen);
  for (int i = kFirstSignedDistanceFont; i < kFontCount; ++i) {
    const Glyph* g = sFonts[i]->GetGlyph('I');
    const TexelRect r = RectOf(g->mU0, g->mV0, g->mU1, g->mV1, sAlpha);
    // The middle of the stem lies inside (above one half); the margin
    // around the glyph is as wide as the field reaches.
    const int cx = (r.mLeft + r.mRight) / 2, cy = (r.mTop + r.mBottom) / 2;
    EXPECT_GT(sAlpha.Byte(cx, cy), 140) << i;
    EXPECT_EQ(MaxBorderAlpha(sAlpha, r), 0) << i;
    // Across the stem the middle row climbs to one peak and falls after it.
    int peak = r.mLeft;
    for (int x = r.mLeft; x < r.mRight; ++x)
      if (sAlpha.Byte(x, cy) > sAlpha.Byte(peak, cy)) peak = x;
    for (int x = r.mLeft + 1; x < r.mRight; ++x) {
      const int step = int(sAlpha.Byte(x, cy)) - int(sAlpha.Byte(x - 1, cy));
      if (x <= peak) EXPECT_GE(step, 0) << i << " at " << x - r.mLeft;
      else EXPECT_LE(step, 0) << i << " at " << x - r.mLeft;
    }
  }
}

TEST_F(BakedFonts, DistanceGlyphInkStartsAtTheBearingAfterTheTextPassShift) {
  // The text pass draws fonts above 8 a fifth of the size left of the pen;
  // the quads carry that margin, so the ink of 'H' starts just right of the
  // pen, as in the coverage fonts.
  for (int i = kFirstSignedDistanceFont; i < kFontCount; ++i) {
    const Glyph* h = sFonts[i]->GetGlyph('H');
    EXPECT_GT(h->mX0, 0.0f) << i;
    EXPECT_LT(h->mX0, 0.1f) << i;
  }
}

TEST_F(BakedFonts, SpritesPointIntoTheTextureAndAreSharedByAllFonts) {
  ASSERT_TRUE(sAlphaOpen);
  for (int s = 0; s < kFontSpriteCount; ++s) {
    const FontSprite& sprite = sFonts[0]->GetSprite(s);
    const TexelRect r = RectOf(sprite.U0(), sprite.V0(), sprite.U1(), sprite.V1(), sAlpha);
    ASSERT_GE(r.mLeft, 0);
    ASSERT_GE(r.mTop, 0);
    ASSERT_LE(r.mRight, sAlpha.mWidth);
    ASSERT_LE(r.mBottom, sAlpha.mHeight);
    EXPECT_LT(r.mLeft, r.mRight);
    EXPECT_LT(r.mTop, r.mBottom);
    EXPECT_GT(MaxAlpha(sAlpha, r), 200) << s;
    for (int i = 1; i < kFontCount; ++i) EXPECT_EQ(sFonts[i]->GetSprite(s).mWords, sprite.mWords) << s << " " << i;
  }
  // The link plate is solid in its middle, so it can be stretched.
  const FontSprite& plate = sFonts[8]->GetSprite(16);
  const TexelRect r = RectOf(plate.U0(), plate.V0(), plate.U1(), plate.V1(), sAlpha);
  EXPECT_EQ(sAlpha.Byte((r.mLeft + r.mRight) / 2, (r.mTop + r.mBottom) / 2), 255);
}

TEST_F(BakedFonts, FiguresShareOneAdvance) {
  // Tables of numbers line up only when every figure is as wide as the others.
  for (int i : {0, 1, 3, 8, 10, 12}) {
    const float zero = sFonts[i]->GetGlyph('0')->mAdvance;
    EXPECT_GT(zero, 0.0f);
    for (int32_t c = '1'; c <= '9'; ++c) EXPECT_EQ(sFonts[i]->GetGlyph(c)->mAdvance, zero) << i << " " << c;
  }
}
