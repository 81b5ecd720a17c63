#include "render/textures/DecodeRules.h"

#include <gtest/gtest.h>

#include <array>

#include "render/textures/IconNames.h"
#include "render/textures/TextureImage.h"

namespace {

RawPicture Filled(int w, int h, int channels, std::array<uint8_t, 4> px) {
  RawPicture p;
  p.width = w;
  p.height = h;
  p.channels = channels;
  p.bytes.resize(size_t(w) * h * channels);
  for (size_t i = 0; i < size_t(w) * h; ++i)
    for (int k = 0; k < channels; ++k) p.bytes[i * channels + k] = px[k];
  return p;
}

std::array<uint8_t, 4> Pixel(const TextureImage& t, int x, int y) {
  const uint8_t* p = t.At(x, y);
  return {p[0], p[1], p[2], p[3]};
}

using Px = std::array<uint8_t, 4>;

}  // namespace

TEST(PlainRule, MagentaIsKeyedOutOnlyWithoutAlphaCompanion) {
  RawPicture pic = Filled(2, 2, 3, {255, 0, 255, 0});
  pic.bytes[0] = 10;  // pixel 0 is not magenta
  TextureImage keyed = ApplyPlainRule(pic, {});
  EXPECT_EQ(Pixel(keyed, 0, 0), (Px{10, 0, 255, 255}));
  EXPECT_EQ(Pixel(keyed, 1, 0), (Px{0, 0, 0, 0}));

  RawPicture alpha = Filled(2, 2, 3, {77, 1, 1, 0});
  TextureImage kept = ApplyPlainRule(pic, {nullptr, nullptr, nullptr, &alpha});
  EXPECT_EQ(Pixel(kept, 1, 1), (Px{255, 0, 255, 77}));

  // A companion of another size is ignored: the key applies again.
  RawPicture wrong = Filled(3, 2, 3, {77, 1, 1, 0});
  TextureImage ignored = ApplyPlainRule(pic, {nullptr, nullptr, nullptr, &wrong});
  EXPECT_EQ(Pixel(ignored, 1, 1), (Px{0, 0, 0, 0}));
}

TEST(PlainRule, ChannelCompanionsReplaceSingleBytes) {
  RawPicture pic = Filled(2, 1, 3, {1, 2, 3, 0});
  RawPicture r = Filled(2, 1, 3, {200, 9, 9, 0});
  RawPicture b = Filled(2, 1, 3, {100, 9, 9, 0});
  RawPicture gWrong = Filled(1, 1, 3, {50, 9, 9, 0});
  TextureImage out = ApplyPlainRule(pic, {&r, &gWrong, &b, nullptr});
  // Only the first byte of a companion is used: "_R" gives byte 0, "_B" byte 2.
  EXPECT_EQ(Pixel(out, 0, 0), (Px{200, 2, 100, 255}));
  EXPECT_EQ(Pixel(out, 1, 0), (Px{200, 2, 100, 255}));
}

TEST(HeightMapRule, FlatMapPointsUpAndKeepsItsHeight) {
  TextureImage out = ApplyHeightMapRule(Filled(8, 4, 3, {90, 0, 0, 0}), nullptr);
  ASSERT_EQ(out.width, 8);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(Pixel(out, x, y), (Px{255, 127, 127, 90}));

  RawPicture alpha = Filled(8, 4, 3, {5, 0, 0, 0});
  EXPECT_EQ(Pixel(ApplyHeightMapRule(Filled(8, 4, 3, {90, 0, 0, 0}), &alpha), 3, 2), (Px{255, 127, 127, 5}));
}

TEST(HeightMapRule, SlopesTiltTheNormalAndThePictureWraps) {
  // Heights 40 x + 20 y on 4 x 3 pixels. Worked from the rule: pixel (1, 0)
  // has dx = 80 - 0 and dy = 60 - 80 (the neighbour a row back wraps to the
  // last row), so the normal (-637.5, 159.375, 63.50) / 660.18 encodes to
  // (139, 158, 4); pixel (0, 0) wraps on the left to the picture's last
  // pixel (160), dx = 40 - 160.
  RawPicture pic = Filled(4, 3, 3, {0, 0, 0, 0});
  for (int i = 0; i < 12; ++i) pic.bytes[size_t(i) * 3] = uint8_t((i % 4) * 40 + (i / 4) * 20);
  TextureImage out = ApplyHeightMapRule(pic, nullptr);
  struct Case {
    int x, y;
    Px want;
  } cases[] = {
      {1, 0, {139, 158, 4, 40}},
      {0, 0, {135, 148, 252, 0}},
      {1, 1, {138, 70, 13, 60}},
      {3, 2, {135, 148, 252, 160}},
  };
  for (const Case& c : cases) EXPECT_EQ(Pixel(out, c.x, c.y), c.want) << c.x << "," << c.y;
}

TEST(HeightMapRule, DerivedMapsAreAtMost256Wide) {
  TextureImage out = ApplyHeightMapRule(Filled(1024, 512, 3, {3, 0, 0, 0}), nullptr);
  EXPECT_EQ(out.width, 256);
  EXPECT_EQ(out.height, 128);
  EXPECT_EQ(out.pixels.size(), 256u * 128u * 4u);
}

TEST(NormalMapRule, SquareIsMappedOntoTheDisc) {
  struct Case {
    Px in;
    Px expected;
  };
  const Case cases[] = {
      {{128, 128, 42, 0}, {254, 127, 127, 42}},  // nearly straight up
      {{0, 0, 9, 0}, {127, 37, 37, 9}},          // corner of the square: on the disc's rim
      {{255, 128, 0, 0}, {127, 128, 254, 0}},    // +x edge: lies on the rim
  };
  for (const auto& c : cases) {
    TextureImage out = ApplyNormalMapRule(Filled(1, 1, 3, c.in), nullptr);
    EXPECT_EQ(Pixel(out, 0, 0), c.expected) << int(c.in[0]) << "," << int(c.in[1]);
  }
  RawPicture alpha = Filled(1, 1, 3, {66, 0, 0, 0});
  EXPECT_EQ(Pixel(ApplyNormalMapRule(Filled(1, 1, 3, {128, 128, 42, 0}), &alpha), 0, 0)[3], 66);
}

TEST(BlockWarpRule, UniformBlocksStayUniformWithRedAndBlueExchanged) {
  RawPicture pic = Filled(16, 8, 3, {10, 20, 30, 0});
  // Make the second block a different colour: no sample may cross blocks.
  for (int y = 0; y < 8; ++y)
    for (int x = 8; x < 16; ++x) {
      uint8_t* p = &pic.bytes[(size_t(y) * 16 + x) * 3];
      p[0] = 100, p[1] = 110, p[2] = 120;
    }
  TextureImage out = ApplyBlockWarpRule(pic);
  for (int y = 0; y < 8; ++y) {
    EXPECT_EQ(Pixel(out, 3, y), (Px{30, 20, 10, 255}));
    EXPECT_EQ(Pixel(out, 12, y), (Px{120, 110, 100, 255}));
  }
}

TEST(BlockWarpRule, EachPixelAveragesItsSixteenWarpedSamples) {
  // Every pixel of two 8 x 8 blocks differs: bytes (3x + 5y, 200 - 7y - x,
  // 11x + 2y). The expected averages were worked out apart from this code,
  // from the rule's sample positions.
  RawPicture pic = Filled(16, 8, 3, {0, 0, 0, 0});
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 16; ++x) {
      uint8_t* p = &pic.bytes[(size_t(y) * 16 + x) * 3];
      p[0] = uint8_t(3 * x + 5 * y), p[1] = uint8_t(200 - 7 * y - x), p[2] = uint8_t(11 * x + 2 * y);
    }
  TextureImage out = ApplyBlockWarpRule(pic);
  struct Case {
    int x, y;
    Px want;
  } cases[] = {
      {0, 0, {2, 191, 6, 255}},    {3, 2, {38, 169, 28, 255}},   {5, 4, {66, 156, 42, 255}},
      {7, 7, {89, 151, 51, 255}},  {8, 0, {90, 183, 30, 255}},   {12, 5, {144, 146, 66, 255}},
      {15, 7, {177, 143, 75, 255}},
  };
  for (const Case& c : cases) EXPECT_EQ(Pixel(out, c.x, c.y), c.want) << c.x << "," << c.y;
}

TEST(PngRows, ThreeChannelsAreFlippedAndSwappedAsFourAre) {
  RawPicture rgba;
  rgba.width = 1, rgba.height = 2, rgba.channels = 4;
  rgba.bytes = {1, 2, 3, 4, /* bottom row: */ 5, 6, 7, 8};
  TextureImage t = PngToTexture(rgba);
  EXPECT_EQ(Pixel(t, 0, 0), (Px{7, 6, 5, 8}));  // buffer row 0 is the picture's bottom
  EXPECT_EQ(Pixel(t, 0, 1), (Px{3, 2, 1, 4}));

  RawPicture rgb;
  rgb.width = 1, rgb.height = 2, rgb.channels = 3;
  rgb.bytes = {1, 2, 3, 5, 6, 7};
  TextureImage u = PngToTexture(rgb);
  EXPECT_EQ(Pixel(u, 0, 0), (Px{7, 6, 5, 255}));
  EXPECT_EQ(Pixel(u, 0, 1), (Px{3, 2, 1, 255}));
}

TEST(PngRows, AlphaCompanionNeedsEnoughPixels) {
  TextureImage img = PngToTexture(Filled(2, 2, 4, {1, 2, 3, 4}));
  TextureImage small = PngToTexture(Filled(1, 2, 4, {99, 0, 0, 255}));
  ApplyPngAlpha(img, small);
  EXPECT_EQ(Pixel(img, 1, 1)[3], 4);
  TextureImage big = PngToTexture(Filled(4, 2, 4, {0, 0, 99, 255}));  // byte 0 after the swap
  ApplyPngAlpha(img, big);
  EXPECT_EQ(Pixel(img, 1, 1), (Px{3, 2, 1, 99}));
}

TEST(TextureImage, HalvingAveragesBlocksAndStopsAtTheLimit) {
  TextureImage t;
  t.Allocate(2, 2);
  const uint8_t v[4] = {1, 2, 3, 7};  // per channel sums 13: average 3.25 truncated
  for (int i = 0; i < 4; ++i) t.pixels[i * 4 + 0] = t.pixels[i * 4 + 3] = v[i];
  HalveImage(t);
  ASSERT_EQ(t.width, 1);
  EXPECT_EQ(t.pixels[0], 3);
  EXPECT_EQ(t.pixels[3], 3);

  struct Case {
    int w, h, limit, ew, eh;
  };
  const Case cases[] = {{64, 16, 32, 32, 8}, {64, 16, 16, 16, 4}, {64, 16, 64, 64, 16}, {1, 40, 8, 1, 5}};
  for (const auto& c : cases) {
    TextureImage img;
    img.Allocate(c.w, c.h);
    HalveToLimit(img, c.limit);
    EXPECT_EQ(img.width, c.ew) << c.w << "x" << c.h << " limit " << c.limit;
    EXPECT_EQ(img.height, c.eh);
    EXPECT_EQ(img.pixels.size(), size_t(c.ew) * c.eh * 4);
  }
}

TEST(TextureImage, MipChainRunsDownToOneByOne) {
  EXPECT_EQ(MipLevelCount(256, 64), 9);
  EXPECT_EQ(MipLevelCount(1, 1), 1);
  EXPECT_EQ(MipLevelCount(1024, 512), 11);

  // The chain shrinks in place; the height stays 1 from level 6 on.
  std::vector<uint8_t> buf(256 * 64 * 4, 200);
  int w = 256, h = 64;
  std::vector<std::pair<int, int>> sizes{{w, h}};
  while (w > 1 || h > 1) {
    ShrinkInPlace(buf.data(), w, h);
    sizes.push_back({w, h});
  }
  ASSERT_EQ(sizes.size(), 9u);
  EXPECT_EQ(sizes[6], std::make_pair(4, 1));
  EXPECT_EQ(sizes[8], std::make_pair(1, 1));
  EXPECT_EQ(buf[0], 200);  // an even picture stays even
}

// Each new pixel is the truncated average of the 2 x 2 block at twice its
// place; an odd side drops its last pixel, a side of 1 repeats its one.
TEST(TextureImage, ShrinkingAveragesTheBlockAtTwiceEachPlace) {
  struct Case {
    const char* what;
    int w, h;
    std::vector<int> channel0;  // row by row, buffer row 0 first
    int ew, eh;
    std::vector<int> expected;
  };
  const Case cases[] = {
      {"4 x 2", 4, 2, {1, 2, 3, 4, 5, 6, 7, 8}, 2, 1, {3, 5}},
      {"3 x 3", 3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9}, 1, 1, {3}},
      {"1 x 4", 1, 4, {10, 20, 30, 41}, 1, 2, {15, 35}},
      {"4 x 1", 4, 1, {1, 2, 3, 9}, 2, 1, {1, 6}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> buf(size_t(c.w) * c.h * 4);
    for (size_t i = 0; i < c.channel0.size(); ++i) {
      buf[i * 4 + 0] = uint8_t(c.channel0[i]);
      buf[i * 4 + 3] = 255;
    }
    int w = c.w, h = c.h;
    ShrinkInPlace(buf.data(), w, h);
    ASSERT_EQ(w, c.ew);
    ASSERT_EQ(h, c.eh);
    int32_t sw = c.w, sh = c.h;
    HalveSize(sw, sh);
    EXPECT_EQ(sw, c.ew);
    EXPECT_EQ(sh, c.eh);
    for (size_t i = 0; i < c.expected.size(); ++i) {
      EXPECT_EQ(buf[i * 4 + 0], c.expected[i]) << "pixel " << i;
      EXPECT_EQ(buf[i * 4 + 3], 255);
    }
  }
  // Channels average apart: the second of a 4 x 2 picture, (2 + 4 + 10 + 12) / 4
  // and (6 + 8 + 14 + 16) / 4.
  std::vector<uint8_t> buf(4 * 2 * 4, 0);
  for (int i = 0; i < 8; ++i) buf[size_t(i) * 4 + 1] = uint8_t(2 * (i + 1));
  int w = 4, h = 2;
  ShrinkInPlace(buf.data(), w, h);
  EXPECT_EQ(buf[1], 7);
  EXPECT_EQ(buf[5], 11);
}

TEST(TextureImage, SizesHalveAsTheImagesDo) {
  struct Case {
    int w, h, limit, ew, eh;
  };
  const Case cases[] = {{64, 16, 32, 32, 8}, {64, 16, 16, 16, 4}, {64, 16, 64, 64, 16}, {1, 40, 8, 1, 5}, {5, 3, 4, 2, 1}};
  for (const auto& c : cases) {
    int32_t w = c.w, h = c.h;
    HalveSizeToLimit(w, h, c.limit);
    EXPECT_EQ(w, c.ew) << c.w << "x" << c.h << " limit " << c.limit;
    EXPECT_EQ(h, c.eh);
  }
  // A height map is at most 256 pixels wide.
  int32_t w = 1024, h = 8;
  HeightMapSize(w, h);
  EXPECT_EQ(w, 256);
  EXPECT_EQ(h, 2);
}

TEST(IconSheet, TimerHalvesBecomeTransparentFromTheMiddle) {
  TextureImage sheet;
  sheet.Allocate(32 * 4, 32 * 4);  // 4-pixel cells
  for (size_t i = 0; i < sheet.pixels.size(); i += 4) sheet.pixels[i + 3] = 255;
  // Cell 354 is column 2, row 11 from the top.
  const int x0 = 2 * 4, yTop = sheet.height - 1 - 11 * 4;
  for (int cx = 0; cx < 4; ++cx) sheet.At(x0 + cx, yTop)[0] = uint8_t(10 + cx);
  ClearRightHalfOfCell(sheet, kTimerBackHalfCell);
  EXPECT_EQ(Pixel(sheet, x0 + 0, yTop), (Px{10, 0, 0, 255}));
  EXPECT_EQ(Pixel(sheet, x0 + 1, yTop), (Px{11, 0, 0, 255}));
  EXPECT_EQ(Pixel(sheet, x0 + 2, yTop), (Px{11, 0, 0, 0}));  // takes the colour to its left
  EXPECT_EQ(Pixel(sheet, x0 + 3, yTop), (Px{11, 0, 0, 0}));
  EXPECT_EQ(Pixel(sheet, x0 + 4, yTop)[3], 255);  // the next cell is untouched
}

TEST(IconSheet, HeadsGoToTheirGridAndAreClippedToTheSheet) {
  int left, top;
  HeadPosition(4096, 0, left, top);
  EXPECT_EQ(left, 2533);
  EXPECT_EQ(top, 17);
  HeadPosition(4096, 7, left, top);
  EXPECT_EQ(left, 2533 + 258);
  EXPECT_EQ(top, 17 + 258);

  // Two-pixel head, left pixel 1, right pixel 2, pasted mirrored into a
  // sheet just wide enough for head 5's place.
  const uint8_t head[2 * 1 * 4] = {1, 1, 1, 1, 2, 2, 2, 2};
  TextureImage sheet;
  sheet.Allocate(40, 30);
  PasteHead(sheet, 5, 2, 1, head, true);
  HeadPosition(40, 5, left, top);  // left = 40 + 1 - 16 - 258, far off the sheet
  EXPECT_LT(left, 0);
  for (uint8_t b : sheet.pixels) EXPECT_EQ(b, 0);  // all of it clipped, nothing written

  TextureImage big;
  big.Allocate(300, 300);
  PasteHead(big, 5, 2, 1, head, true);
  HeadPosition(300, 5, left, top);  // 300 + 1 - 16 - 258 = 27
  const int y = 300 - 1 - top;
  EXPECT_EQ(Pixel(big, left, y), (Px{2, 2, 2, 2}));
  EXPECT_EQ(Pixel(big, left + 1, y), (Px{1, 1, 1, 1}));
  // A head hanging over the bottom edge is cut there.
  TextureImage shortSheet;
  shortSheet.Allocate(300, 18);
  const uint8_t tall[1 * 3 * 4] = {5, 5, 5, 5, 6, 6, 6, 6, 7, 7, 7, 7};
  PasteHead(shortSheet, 5, 1, 3, tall, false);  // top row 17: only the head's first row fits
  HeadPosition(300, 5, left, top);
  EXPECT_EQ(Pixel(shortSheet, left, 0), (Px{5, 5, 5, 5}));
}

TEST(IconSheet, DumpsShowIconsOverDarkOrange) {
  TextureImage sheet;
  sheet.Allocate(64, 64);  // 2-pixel cells
  // Cell 0 occupies the top-left corner: buffer rows 63 and 62.
  const Px opaque{200, 100, 50, 255}, clear{200, 100, 50, 0};
  for (int k = 0; k < 4; ++k) sheet.At(0, 63)[k] = opaque[k];
  for (int k = 0; k < 4; ++k) sheet.At(1, 63)[k] = clear[k];
  std::vector<uint8_t> out;
  IconDumpPixels(sheet, 0, out);
  ASSERT_EQ(out.size(), 2u * 2u * 3u);
  // Row order follows the buffer: the cell's top row comes last.
  const uint8_t* top = &out[1 * 2 * 3];
  EXPECT_EQ(top[0], 200 * 255 / 256);
  EXPECT_EQ(top[1], 100 * 255 / 256);
  EXPECT_EQ(top[2], 50 * 255 / 256);
  EXPECT_EQ(top[3], 127);  // transparent: e / 2
  EXPECT_EQ(top[4], 63);   // e / 4
  EXPECT_EQ(top[5], 0);
}

TEST(IconNames, TableNamesCellsAndFindsThemBack) {
  EXPECT_STREQ(GetIconName(354), "TIMER_BACK_HALF");
  EXPECT_STREQ(GetIconName(355), "TIMER_FRONT_HALF");
  EXPECT_STREQ(GetIconName(0), "0");
  EXPECT_STREQ(GetIconName(18), "");
  EXPECT_STREQ(GetIconName(1023), "");
  EXPECT_STREQ(GetIconName(-1), "");
  EXPECT_STREQ(GetIconName(1024), "");
  EXPECT_EQ(FindIconCell("INSIGHT_GLOW"), 1010);
  EXPECT_EQ(FindIconCell("MEDKIT"), 963);
  EXPECT_EQ(FindIconCell("medkit"), -1);
  EXPECT_EQ(FindIconCell(""), -1);
  int named = 0;
  for (int i = 0; i < kIconCellCount; ++i) named += *GetIconName(i) != 0;
  EXPECT_EQ(named, kNamedIconCount);
}
