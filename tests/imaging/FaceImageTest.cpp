// Face pixels: compositing, multiplying, sampling, palettes and the clipped
// rectangle copy.

#include <gtest/gtest.h>

#include <cstdint>

#include "imaging/faces/FaceImage.h"

namespace {

void Fill(FaceImage& image, int32_t w, int32_t h, uint32_t pixel) {
  ASSERT_TRUE(image.Resize(w, h));
  for (int32_t i = 0; i < image.mCount; ++i) image.mPixels[i] = pixel;
}

uint32_t Byte(uint32_t c, int k) { return (c >> (8 * k)) & 0xFF; }

}  // namespace

TEST(FaceImageTest, CompositeFollowsTheAlphaRules) {
  FaceImage dst, src;
  // Opaque source over every partly visible destination alpha: source colour, alpha 254.
  for (uint32_t l = 1; l <= 254; l += 37) {
    Fill(dst, 2, 1, (l << 24) | 0x102030);
    Fill(src, 2, 1, 0xFFC08040u);
    dst.Composite(src);
    EXPECT_EQ(dst.mPixels[0], 0xFEC08040u) << "l " << l;
  }
  // Onto a transparent destination the source is copied as it is, half-transparent too.
  Fill(dst, 2, 1, 0x00FFFFFFu);
  Fill(src, 2, 1, 0x80112233u);
  dst.Composite(src);
  EXPECT_EQ(dst.mPixels[1], 0x80112233u);
  // A fully transparent source changes nothing.
  Fill(dst, 2, 1, 0x7F445566u);
  Fill(src, 2, 1, 0x00FFFFFFu);
  dst.Composite(src);
  EXPECT_EQ(dst.mPixels[0], 0x7F445566u);
  // Half over half: m = (127 x 128) >> 8 = 63, o = 191.
  Fill(dst, 1, 1, 0x80000000u | 200);
  Fill(src, 1, 1, 0x80000000u | 10);
  dst.Composite(src);
  EXPECT_EQ(Byte(dst.mPixels[0], 0), (10u * 128 + 200u * 63) / 191);
  EXPECT_EQ(Byte(dst.mPixels[0], 3), 128u + ((127u * 128) >> 8));
}

TEST(FaceImageTest, PlacedSourcesAreClippedNotWrapped) {
  FaceImage dst, src;
  Fill(dst, 4, 2, 0xFF000000u);
  Fill(src, 3, 2, 0xFF0000FFu);
  src.At(0, 0) = 0xFF00FF00u;
  src.mX = -1;
  dst.Composite(src);
  EXPECT_EQ(dst.At(0, 0), 0xFF0000FFu);  // source column 1
  EXPECT_EQ(dst.At(2, 0), 0xFF000000u);
  EXPECT_EQ(dst.At(3, 1), 0xFF000000u);
  src.mX = 3;
  dst.Composite(src);
  EXPECT_EQ(dst.At(3, 0), 0xFF00FF00u);
  EXPECT_EQ(dst.At(0, 1), 0xFF0000FFu);  // the earlier pass, no wrap into row 1
}

TEST(FaceImageTest, CopyRectClipsToBothImages) {
  FaceImage dst, src;
  Fill(dst, 4, 4, 0u);
  Fill(src, 2, 2, 0u);
  for (int i = 0; i < 4; ++i) src.mPixels[i] = 0xA0 + uint32_t(i);
  dst.CopyRect(src, 5, 5, 0, 0, 3, 3);  // runs off both images
  EXPECT_EQ(dst.At(3, 3), 0xA0u);
  dst.CopyRect(src, 2, 2, 1, 1, -1, 0);
  EXPECT_EQ(dst.At(0, 0), 0u);  // source (1, 1) would land at (-1, 0)
  dst.CopyRect(src, 2, 2, -1, 0, 0, 1);
  EXPECT_EQ(dst.At(1, 1), 0xA0u);
  EXPECT_EQ(dst.At(0, 1), 0u);
}

TEST(FaceImageTest, MultiplyAndPaletteTinting) {
  FaceImage dst, src, palette;
  Fill(dst, 1, 1, 0xFF804020u);
  Fill(src, 1, 1, 0xFF80FF40u);
  dst.Multiply(src);
  EXPECT_EQ(dst.mPixels[0], 0xFF403F08u);
  // A white palette leaves each byte one below itself.
  Fill(palette, 256, 1, 0xFFFFFFFFu);
  Fill(dst, 1, 1, 0x7F6496C8u);
  dst.MultiplyByPalette(palette);
  EXPECT_EQ(dst.mPixels[0], 0x7F6395C7u);
  // The gradient map looks up by byte 1 and keeps alpha.
  for (int i = 0; i < 256; ++i) palette.mPixels[i] = 0xFF000000u | uint32_t(i);
  Fill(dst, 1, 1, 0x40003700u);
  dst.GradientMap(palette);
  EXPECT_EQ(dst.mPixels[0], 0x40000037u);
  dst.ScaleAlpha(0.5f);
  EXPECT_EQ(dst.mPixels[0] >> 24, (128u * 0x40) >> 8);
}

TEST(FaceImageTest, SampleStaysOnItsRowAndClampsAtTheEdges) {
  FaceImage image;
  ASSERT_TRUE(image.Resize(2, 2));
  image.At(0, 0) = 0x00000000u;
  image.At(1, 0) = 0x000000C8u;
  image.At(0, 1) = 0xFFFFFFFFu;
  image.At(1, 1) = 0xFFFFFFFFu;
  EXPECT_EQ(image.Sample(1.0f, 0.0f), 0x000000C8u);
  EXPECT_EQ(image.Sample(1.5f, 0.0f), 0x000000C8u);
  EXPECT_EQ(image.Sample(0.5f, 0.0f), 0x00000064u);
  EXPECT_EQ(image.Sample(7.0f, 9.0f), 0xFFFFFFFFu);
}

TEST(FaceImageTest, PaletteBuilders) {
  FaceImage p;
  p.MakeShadePalette(0xFFFFFFFFu);
  ASSERT_EQ(p.mCount, 256);
  // Entry 128 is Lerp(0, white, H): (255 x 255) >> 8 = 254 per byte.
  EXPECT_EQ(p.mPixels[128], 0xFFFEFEFEu);
  EXPECT_EQ(p.mPixels[0], 0xFFFDFDFDu);  // Lerp(0, Square(white), white): 254 x 255 >> 8
  p.MakeShadePalette(0xFF804020u);
  // Red lands in byte 0.
  EXPECT_GT(Byte(p.mPixels[128], 0), Byte(p.mPixels[128], 2));
  // Two stops: entry 191 still climbs toward c1; 192 starts the second rule at Lerp(0, c1, c2).
  p.MakeTwoStopPalette(0xFF808080u, 0xFFFFFFFFu);
  EXPECT_EQ(Byte(p.mPixels[192], 1), (0x80u * 255) >> 8);
  EXPECT_EQ(Byte(p.mPixels[191], 1), (((0x80u * 0x80) >> 8) * (255 - 254) + 0x80u * 254) >> 8);
  p.MakeThreeStopPalette(0xFF000000u, 0xFF808080u, 0xFFFFFFFFu);
  EXPECT_EQ(Byte(p.mPixels[127], 0), (0x80u * 254) >> 8);
  EXPECT_EQ(Byte(p.mPixels[128], 0), (0x80u * 255) >> 8);
  p.MakeRoboPalette(0x00FF0000u, 0x0000FF00u, 0x000000FFu);
  EXPECT_EQ(p.mPixels[0], 0xFF000000u);  // faded to black at entry 0
  for (int i = 0; i < 256; ++i) EXPECT_EQ(p.mPixels[i] >> 24, 0xFFu);
  // Entry 255: Lerp(254, green, blue) -> blue byte 253, v = (253 x 48 + 53248) >> 8 = 255, x 255 >> 8 = 254.
  EXPECT_EQ(Byte(p.mPixels[255], 2), 254u);
  EXPECT_EQ(Byte(p.mPixels[255], 0), (208u * 255) >> 8);
}

TEST(FaceImageTest, ShrinkByHalvingAveragesBlocks) {
  FaceImage big, out;
  ASSERT_TRUE(big.Resize(4, 4));
  for (int32_t y = 0; y < 4; ++y)
    for (int32_t x = 0; x < 4; ++x) big.At(x, y) = uint32_t(x * 40 + y * 4);
  ASSERT_TRUE(ShrinkByHalving(big, 2, out));
  EXPECT_EQ(out.At(0, 0), (0u + 40 + 4 + 44) >> 2);
  EXPECT_EQ(out.At(1, 1), (88u + 128 + 92 + 132) >> 2);
  FaceImage odd;
  ASSERT_TRUE(odd.Resize(3, 3));
  EXPECT_FALSE(ShrinkByHalving(odd, 2, out));
}
