// Pictures made by another program (ImageMagick's convert) read as they
// should, and the game's own files read back in that program. The fixtures
// are made here from netpbm files whose pixels the test knows.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

#include "ImagingTestFiles.h"
#include "imaging/BmpFile.h"
#include "imaging/Image.h"
#include "imaging/PngFile.h"
#include "support/ImageMagick.h"

namespace {

using testsupport::Convert;
using testsupport::ConvertAvailable;
using testsupport::Quote;

// Known pixels: distinct in every channel, never fully transparent.
uint8_t Channel(int x, int y, int c) { return static_cast<uint8_t>(20 + x * 40 + y * 9 + c * 3); }
// Falls by 30 a column and 11 a row, so the lowest value used here, at x = 4 and y = 2 of a 5 by 3
// picture, is 255 - 120 - 22 = 113. A larger picture could reach zero or wrap around, and another
// program need not keep the colours of fully transparent pixels.
uint8_t Alpha(int x, int y) { return static_cast<uint8_t>(255 - x * 30 - y * 11); }
// The high byte is the 8-bit Channel value and the low byte is only 90 to 92, so a decoder that
// keeps the high byte returns Channel exactly, while one that took the low byte would return
// nearly the same value everywhere.
uint16_t Deep(int x, int y, int c) { return static_cast<uint16_t>(Channel(x, y, c) * 256 + 0x5A + c); }

// Picks the format by channel count: P7 for four, P5 for one, P6 otherwise. The P7 header states
// MAXVAL 255 whatever the flag says, so sixteen must stay false with four channels.
void WriteNetpbm(const std::string& path, int w, int h, int channels, bool sixteen) {
  std::vector<uint8_t> bytes;
  std::string header;
  if (channels == 4) {
    header = "P7\nWIDTH " + std::to_string(w) + "\nHEIGHT " + std::to_string(h) +
             "\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n";
  } else {
    header = std::string(channels == 1 ? "P5" : "P6") + "\n" + std::to_string(w) + " " + std::to_string(h) + "\n" +
             (sixteen ? "65535" : "255") + "\n";
  }
  bytes.assign(header.begin(), header.end());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < channels; ++c) {
        if (sixteen) {
          const uint16_t v = Deep(x, y, c);
          // Netpbm stores 16-bit samples with the high byte first.
          bytes.push_back(static_cast<uint8_t>(v >> 8));
          bytes.push_back(static_cast<uint8_t>(v));
        } else {
          bytes.push_back(channels == 4 && c == 3 ? Alpha(x, y) : Channel(x, y, c));
        }
      }
  WriteBytes(path, bytes);
}

// The pixel bytes of a binary netpbm file (P6 or P7) with maxval 255.
std::vector<uint8_t> ReadNetpbmPixels(const std::string& path, int* w, int* h) {
  const auto bytes = ReadBytes(path);
  const std::string text(bytes.begin(), bytes.end());
  // Searching at position 0 only makes this a prefix test. P7 headers have named fields, P6
  // headers positional ones.
  if (text.rfind("P7", 0) == 0) {
    const size_t end = text.find("ENDHDR\n");
    std::istringstream head(text.substr(0, end));
    std::string key;
    while (head >> key) {
      if (key == "WIDTH") head >> *w;
      if (key == "HEIGHT") head >> *h;
    }
    // The marker with its newline is 7 bytes long, and the pixels start right after it.
    return std::vector<uint8_t>(bytes.begin() + static_cast<long>(end + 7), bytes.end());
  }
  std::istringstream head(text);
  std::string magic;
  int maxval = 0;
  head >> magic >> *w >> *h >> maxval;
  // One whitespace byte separates maxval from the pixels. In the 11-byte header of a 5 by 3
  // picture the stream stands at 10 after reading 255, so the pixels start at 11.
  const long start = static_cast<long>(head.tellg()) + 1;
  return std::vector<uint8_t>(bytes.begin() + start, bytes.end());
}

class ImageMagickFilesTest : public ImagingFilesTest {
 protected:
  void SetUp() override {
    // The base set-up has to come before the skip, because TearDown also runs for a skipped test:
    // it puts back the disk setting saved here and deletes mDir.
    ImagingFilesTest::SetUp();
    if (!ConvertAvailable()) GTEST_SKIP() << "ImageMagick's convert is not installed";
  }
};

}  // namespace

TEST_F(ImageMagickFilesTest, BitmapsReadInBothHeaderForms) {
  const int w = 5, h = 3;  // 15 bytes of pixels and 1 of padding a row
  WriteNetpbm(Path("src.ppm"), w, h, 3, false);
  struct Case {
    const char* format;
    uint32_t infoHeaderSize;
  };
  const Case cases[] = {{"BMP3:", 40}, {"BMP:", 124}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    const std::string path = Path("im.bmp");
    // The TrueColor type keeps a palette out of the file; the checks below confirm 24 bits per
    // pixel and the header form before the reader is tried.
    ASSERT_TRUE(Convert(Quote(Path("src.ppm")) + " -type TrueColor " + c.format + Quote(path)));
    const auto file = ReadBytes(path);
    // 54 bytes are the 14-byte file header plus the shortest info header of 40, so the reads at 14
    // and 28 stay inside the file.
    ASSERT_GT(file.size(), 54u);
    ASSERT_EQ(LE32(file, 14), c.infoHeaderSize);
    ASSERT_EQ(LE16(file, 28), 24);

    // The file stores blue first, while the loops below expect red first in memory. They step by
    // mRowBytes, so they hold whether or not the row padding is kept.
    auto bmp = BmpFile::CreateFromFile(path.c_str(), true);
    ASSERT_NE(bmp->mPixels, nullptr);
    ASSERT_EQ(bmp->mWidth, w);
    ASSERT_EQ(bmp->mHeight, h);
    // Rows bottom-up: record row 0 is the picture's last row.
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        for (int ch = 0; ch < 3; ++ch)
          ASSERT_EQ(bmp->mPixels[y * bmp->mRowBytes + x * 3 + ch], Channel(x, h - 1 - y, ch))
              << x << "," << y << "," << ch;
  }

  // The old 12-byte header form is not one the game reads: refused cleanly.
  ASSERT_TRUE(Convert(Quote(Path("src.ppm")) + " BMP2:" + Quote(Path("os2.bmp"))));
  // Proves that the fixture really has the short header; otherwise the refusal below could have
  // another cause.
  ASSERT_LT(LE32(ReadBytes(Path("os2.bmp")), 14), 40u);
  BmpFile old;
  EXPECT_FALSE(old.Load(Path("os2.bmp").c_str(), false));
}

TEST_F(ImageMagickFilesTest, PngsOfEveryKindDecode) {
  const int w = 4, h = 3;
  WriteNetpbm(Path("rgb.ppm"), w, h, 3, false);
  WriteNetpbm(Path("rgba.pam"), w, h, 4, false);
  WriteNetpbm(Path("grey.pgm"), w, h, 1, false);
  WriteNetpbm(Path("deep.ppm"), w, h, 3, true);
  struct Case {
    const char* name;
    std::string args;
    // The first two describe the file as written, the third the rows that the decoder returns:
    // palette and grey files come back as three channels.
    int colourType, bitDepth, channels;
    bool alpha, grey, deep;
  };
  // The palette case can demand exact colours because the 12 pixels fit into 256 palette entries
  // without loss.
  const Case cases[] = {
      {"RGB", Quote(Path("rgb.ppm")) + " PNG24:", 2, 8, 3, false, false, false},
      {"RGBA", Quote(Path("rgba.pam")) + " PNG32:", 6, 8, 4, true, false, false},
      {"palette", Quote(Path("rgb.ppm")) + " PNG8:", 3, 8, 3, false, false, false},
      {"grey", Quote(Path("grey.pgm")) + " -define png:color-type=0 PNG:", 0, 8, 3, false, true, false},
      {"16-bit RGB", Quote(Path("deep.ppm")) + " PNG48:", 2, 16, 3, false, false, true},
      {"interlaced", Quote(Path("rgba.pam")) + " -interlace PNG PNG32:", 6, 8, 4, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = Path("im.png");
    ASSERT_TRUE(Convert(c.args + Quote(path)));
    const auto file = ReadBytes(path);
    // The signature takes 8 bytes and the IHDR chunk 25. Width and height end at byte 24, where
    // bit depth and then colour type follow.
    ASSERT_GT(file.size(), 33u);
    ASSERT_EQ(file[24], c.bitDepth);
    ASSERT_EQ(file[25], c.colourType);

    FILE* f = PakFOpen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    uint32_t width = 0, height = 0;
    ASSERT_EQ(PngReader::Init(f, &width, &height), 0);
    uint8_t r, g, b;
    PngReader::GetBackground(&r, &g, &b);
    int channels = 0;
    uint32_t rowBytes = 0;
    // The expected values are the fixture's own, so the 2.2 passed here must leave the samples
    // unchanged.
    const uint8_t* rows = PngReader::GetImage(2.2, &channels, &rowBytes);
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(width, static_cast<uint32_t>(w));
    EXPECT_EQ(height, static_cast<uint32_t>(h));
    EXPECT_EQ(channels, c.channels);
    EXPECT_EQ(rowBytes, static_cast<uint32_t>(w * c.channels));
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        for (int ch = 0; ch < channels; ++ch) {
          // A grey file has one sample per pixel, which must be repeated in all three channels.
          uint8_t expected = Channel(x, y, c.grey ? 0 : ch);
          if (ch == 3) expected = Alpha(x, y);
          // For x = 1, y = 0, ch = 2 the sample is 66 * 256 + 92 = 16988, and its high byte is 66
          // again.
          if (c.deep) expected = static_cast<uint8_t>(Deep(x, y, ch) >> 8);
          ASSERT_EQ(rows[y * rowBytes + x * channels + ch], expected) << x << "," << y << "," << ch;
        }
    // The reader is closed before its file, and each case does so before the next one calls Init.
    PngReader::Cleanup(true);
    PakFClose(f);
  }
}

TEST_F(ImageMagickFilesTest, GameFilesReadBackInAnotherProgram) {
  const int w = 5, h = 3;
  CImageRGB rgb;
  rgb.Resize({w, h});
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < 3; ++c) rgb.PixelAt(x, y)[c] = Channel(x, y, c);
  ASSERT_TRUE(rgb.SaveBmp(Path("game.bmp").c_str()));
  ASSERT_TRUE(Convert(Quote(Path("game.bmp")) + " " + Quote(Path("bmp.ppm"))));
  int pw = 0, ph = 0;
  auto pixels = ReadNetpbmPixels(Path("bmp.ppm"), &pw, &ph);
  ASSERT_EQ(pw, w);
  ASSERT_EQ(ph, h);
  // 5 * 3 * 3 = 45 bytes, checked before indexing. Image row 0 is then looked up in output row 2,
  // from byte 30 on.
  ASSERT_EQ(pixels.size(), static_cast<size_t>(w * h * 3));
  // Image row 0 was written as the picture's bottom row.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < 3; ++c) ASSERT_EQ(pixels[((h - 1 - y) * w + x) * 3 + c], Channel(x, y, c));

  CImageRGBA rgba;
  rgba.Resize({w, h});
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      for (int c = 0; c < 3; ++c) rgba.PixelAt(x, y)[c] = Channel(x, y, c);
      rgba.PixelAt(x, y)[3] = Alpha(x, y);
    }
  ASSERT_TRUE(rgba.SavePng(Path("game.png").c_str()));
  ASSERT_TRUE(Convert(Quote(Path("game.png")) + " " + Quote(Path("png.pam"))));
  pixels = ReadNetpbmPixels(Path("png.pam"), &pw, &ph);
  ASSERT_EQ(pw, w);
  ASSERT_EQ(ph, h);
  // 60 bytes mean that the alpha channel survived; three channels would give 45.
  ASSERT_EQ(pixels.size(), static_cast<size_t>(w * h * 4));
  // Unlike the bitmap, the PNG keeps image row 0 at the top, so the two blocks compare directly.
  EXPECT_EQ(0, std::memcmp(pixels.data(), rgba.mPixels, pixels.size()));
}
