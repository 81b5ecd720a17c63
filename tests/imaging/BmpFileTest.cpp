/*
 * Checks the 24-bit BMP code down to single bytes: known pixel values are saved under a test
 * folder, the raw file is compared with the expected header, channel order and row padding, and
 * the file is then loaded again. Files pass through two kinds of holder, the BmpFile record with
 * its tightly packed rows and the image class, and the checks pin down which routes swap red and
 * blue and which keep the order. Bad input is made by patching or cutting a good file, and a
 * refused load must leave the destination as it was. The name and header helpers at the end are
 * checked in memory.
 */
#include "imaging/BmpFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ImagingTestFiles.h"
#include "imaging/Image.h"
#include "support/MemoryPeak.h"

namespace {

// A byte that tells pixel, row and channel apart.
uint8_t Pattern(int x, int y, int c) { return static_cast<uint8_t>(x * 16 + y * 64 + c + 1); }

// The pattern is never 0: c + 1 is at most 3 for these pixels and the other terms are multiples of
// 16, so a pixel byte cannot be mistaken for zero padding.
void FillPattern(CImage& img) {
  for (int y = 0; y < img.mHeight; ++y)
    for (int x = 0; x < img.mWidth; ++x)
      for (int c = 0; c < img.mBytesPerPixel; ++c) img.PixelAt(x, y)[c] = Pattern(x, y, c);
}

}  // namespace

class BmpFileTest : public ImagingFilesTest {};

TEST_F(BmpFileTest, WritesPaddedBottomUpRowsAndReadsThemBack) {
  struct Case {
    int width, height, paddedRow;
  };
  // A padded row is width * 3 rounded up to a multiple of 4: width 5 gives 15, stored as 16. The
  // widths chosen cover every padding amount from 0 to 3.
  const Case cases[] = {{1, 1, 4}, {2, 3, 8}, {3, 2, 12}, {4, 2, 12}, {5, 3, 16}, {7, 1, 24}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    CImageRGB img;
    img.Resize({c.width, c.height});
    FillPattern(img);
    const std::string path = Path("pic.bmp");
    ASSERT_TRUE(img.SaveBmp(path.c_str()));

    const auto file = ReadBytes(path);
    const uint32_t imageSize = static_cast<uint32_t>(c.paddedRow * c.height);
    ASSERT_EQ(file.size(), 54u + imageSize);
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(file[1], 'M');
    // The file size counts the 54 header bytes and the padded rows: for 5 x 3 that is 54 + 16 * 3
    // = 102.
    EXPECT_EQ(LE32(file, 2), 54u + imageSize);
    EXPECT_EQ(LE32(file, 10), 54u);
    EXPECT_EQ(LE32(file, 14), 40u);
    EXPECT_EQ(LE32(file, 18), static_cast<uint32_t>(c.width));
    // The height is stored positive, which the format reads as bottom-up, so image row 0, the
    // first one stored, is the bottom row for a viewer.
    EXPECT_EQ(LE32(file, 22), static_cast<uint32_t>(c.height));
    EXPECT_EQ(LE16(file, 26), 1);
    EXPECT_EQ(LE16(file, 28), 24);
    EXPECT_EQ(LE32(file, 30), 0u);
    EXPECT_EQ(LE32(file, 34), imageSize);
    // These two fields are the resolution in pixels per metre; 3780 is about 96 per inch.
    EXPECT_EQ(LE32(file, 38), 3780u);
    EXPECT_EQ(LE32(file, 42), 3780u);
    EXPECT_EQ(LE32(file, 46), 0u);
    EXPECT_EQ(LE32(file, 50), 0u);
    // Image row 0 is the first row in the file; red-green-blue becomes
    // blue-green-red; the padding is zero.
    for (int y = 0; y < c.height; ++y) {
      // Rows are stepped by the padded length, not by width * 3: for width 5, row 1 starts at 54 +
      // 16 = 70.
      const size_t row = 54 + static_cast<size_t>(y) * c.paddedRow;
      for (int x = 0; x < c.width; ++x)
        for (int ch = 0; ch < 3; ++ch) ASSERT_EQ(file[row + x * 3 + ch], Pattern(x, y, 2 - ch));
      for (int p = c.width * 3; p < c.paddedRow; ++p) ASSERT_EQ(file[row + p], 0);
    }

    // Read back through the record, both byte orders.
    BmpFile bmp;
    // With true, the loader turns the file's blue-green-red back into red-green-blue, so the
    // pixels equal the pattern with its channels in order.
    ASSERT_TRUE(bmp.Load(path.c_str(), true));
    EXPECT_EQ(bmp.mWidth, c.width);
    EXPECT_EQ(bmp.mHeight, c.height);
    // In memory the padding is gone. The row length is exactly width * 3, and indexing with the
    // file's padded length would drift by a few bytes per row.
    EXPECT_EQ(bmp.mRowBytes, c.width * 3);
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x)
        for (int ch = 0; ch < 3; ++ch) ASSERT_EQ(bmp.mPixels[y * bmp.mRowBytes + x * 3 + ch], Pattern(x, y, ch));
    auto kept = BmpFile::CreateFromFileKeepOrder(path.c_str());
    ASSERT_NE(kept->mPixels, nullptr);
    // The first byte is still the file's blue, 3, where the swapped load above gives 1.
    EXPECT_EQ(kept->mPixels[0], Pattern(0, 0, 2));

    // CImage::LoadBmp keeps the file's bytes, so load-then-save swaps red
    // and blue back: the file written the second time holds the image's
    // original bytes as they were in memory.
    CImageRGB loaded;
    ASSERT_TRUE(loaded.LoadBmp(path.c_str()));
    ASSERT_EQ(loaded.mWidth, c.width);
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x) ASSERT_EQ(loaded.PixelAt(x, y)[0], Pattern(x, y, 2));
    ASSERT_TRUE(loaded.SaveBmp(Path("again.bmp").c_str()));
    const auto again = ReadBytes(Path("again.bmp"));
    ASSERT_EQ(again.size(), file.size());
    // The loaded image holds 3, 2, 1 for its first pixel; saving swaps the ends again, so the
    // second file starts with 1.
    EXPECT_EQ(again[54], Pattern(0, 0, 0));
  }
}

TEST_F(BmpFileTest, RecordAllocateAndSave) {
  BmpFile bmp;
  bmp.Allocate(5, 2);
  EXPECT_EQ(bmp.mRowBytes, 15);
  // The header counts padded rows, 16 * 2 = 32, although the record's own rows are 15 bytes long.
  EXPECT_EQ(bmp.HeaderField32(34), 32u);  // padded image size
  EXPECT_EQ(bmp.HeaderField32(2), 54u + 32u);
  // Two packed rows of 15 bytes make 30, and Save has to insert the padding between them.
  for (int i = 0; i < 30; ++i) bmp.mPixels[i] = static_cast<uint8_t>(i + 1);
  ASSERT_TRUE(bmp.Save(Path("rec.bmp").c_str()));
  const auto file = ReadBytes(Path("rec.bmp"));
  ASSERT_EQ(file.size(), 54u + 32u);
  // The record is saved without a channel swap, so its first byte stays first.
  EXPECT_EQ(file[54], 1);
  EXPECT_EQ(file[54 + 14], 15);
  EXPECT_EQ(file[54 + 15], 0);  // padding
  // The second row's first byte is the 16th in memory, but lands one place further on because of
  // the padding byte.
  EXPECT_EQ(file[54 + 16], 16);

  BmpFile empty;
  // A record that was never allocated has nothing to write, and the refusal must come before the
  // file is created.
  EXPECT_FALSE(empty.Save(Path("none.bmp").c_str()));
  EXPECT_FALSE(std::filesystem::exists(Path("none.bmp")));
  EXPECT_FALSE(bmp.Save(Path("no/such/folder/x.bmp").c_str()));
}

TEST_F(BmpFileTest, RawBufferWriters) {
  // Two rows of two pixels, 4 bytes each, pitch 12 (4 bytes of slack per row).
  const uint8_t rgba[24] = {1, 2, 3, 4, 5, 6, 7, 8, 0, 0, 0, 0, 9, 10, 11, 12, 13, 14, 15, 16, 0, 0, 0, 0};
  const uint8_t rgb[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};

  // The fourth byte of each pixel is dropped and the first three keep their order. The pitch of 12
  // steps over the slack, and each 6-byte row is padded to 8.
  ASSERT_TRUE(WriteBmpFromRgba(Path("a.bmp").c_str(), rgba, 12, 2, 2));
  auto f = ReadBytes(Path("a.bmp"));
  ASSERT_EQ(f.size(), 54u + 16u);
  EXPECT_EQ(std::vector<uint8_t>(f.begin() + 54, f.end()),
            (std::vector<uint8_t>{1, 2, 3, 5, 6, 7, 0, 0, 9, 10, 11, 13, 14, 15, 0, 0}));
  ASSERT_TRUE(WriteBmpFromPixels32(Path("p.bmp").c_str(), rgba, 12, 2, 2));
  EXPECT_EQ(ReadBytes(Path("p.bmp")), f);

  // Unlike the 4-byte writers, this one swaps the first and third bytes: 1, 2, 3 is stored as 3,
  // 2, 1.
  ASSERT_TRUE(WriteBmpFromRgb(Path("b.bmp").c_str(), rgb, 6, 2, 2));
  f = ReadBytes(Path("b.bmp"));
  EXPECT_EQ(std::vector<uint8_t>(f.begin() + 54, f.end()),
            (std::vector<uint8_t>{3, 2, 1, 6, 5, 4, 0, 0, 9, 8, 7, 12, 11, 10, 0, 0}));

  // Flipped: the last buffer row first, and the alpha picture beside it.
  ASSERT_TRUE(WriteBmpFlipped(Path("c.BMP").c_str(), rgba, 12, 2, 2, true));
  // Only the rows change places; the bytes within a pixel keep the buffer's order.
  f = ReadBytes(Path("c.BMP"));
  EXPECT_EQ(std::vector<uint8_t>(f.begin() + 54, f.end()),
            (std::vector<uint8_t>{9, 10, 11, 13, 14, 15, 0, 0, 1, 2, 3, 5, 6, 7, 0, 0}));
  // The second file's name gets _A before the extension. Each pixel's fourth byte is repeated
  // three times, giving a grey picture with its rows flipped the same way.
  f = ReadBytes(Path("c_A.BMP"));
  ASSERT_EQ(f.size(), 54u + 16u);
  EXPECT_EQ(std::vector<uint8_t>(f.begin() + 54, f.end()),
            (std::vector<uint8_t>{12, 12, 12, 16, 16, 16, 0, 0, 4, 4, 4, 8, 8, 8, 0, 0}));

  // The alpha file is attempted even when the colour file cannot be made.
  std::filesystem::create_directories(Path("d.BMP"));
  // A folder already stands at this name, so the colour file cannot be opened; the result is false
  // even though the alpha file gets written.
  EXPECT_FALSE(WriteBmpFlipped(Path("d.BMP").c_str(), rgba, 12, 2, 2, true));
  EXPECT_TRUE(std::filesystem::exists(Path("d_A.BMP")));

  EXPECT_FALSE(WriteBmpFromRgb(Path("no/such/folder/x.bmp").c_str(), rgb, 6, 2, 2));
}

TEST_F(BmpFileTest, SkipsALongerInformationHeader) {
  // A 108-byte information header (as newer writers make) with the pixels
  // right after it: the reader must take them from there, and a record
  // saved again is a plain 40-byte-header file.
  std::vector<uint8_t> file(14 + 108 + 8, 0);
  file[0] = 'B';
  file[1] = 'M';
  PutLE32(file, 2, static_cast<uint32_t>(file.size()));
  // The pixel offset is 14 + 108 = 122, not the usual 54.
  PutLE32(file, 10, 14 + 108);
  PutLE32(file, 14, 108);
  PutLE32(file, 18, 2);
  PutLE32(file, 22, 1);
  file[26] = 1;
  file[28] = 24;
  // Byte 54 is where pixels would begin after a 40-byte header, so a reader with that offset fixed
  // would return 0xEE here.
  for (int i = 54; i < 122; ++i) file[i] = 0xEE;  // the header's tail, not pixels
  const uint8_t pixels[8] = {10, 20, 30, 40, 50, 60, 0, 0};
  std::memcpy(file.data() + 122, pixels, 8);
  WriteBytes(Path("v4.bmp"), file);

  BmpFile bmp;
  ASSERT_TRUE(bmp.Load(Path("v4.bmp").c_str(), false));
  EXPECT_EQ(std::vector<uint8_t>(bmp.mPixels, bmp.mPixels + 6), (std::vector<uint8_t>{10, 20, 30, 40, 50, 60}));
  ASSERT_TRUE(bmp.Save(Path("v3.bmp").c_str()));
  const auto saved = ReadBytes(Path("v3.bmp"));
  ASSERT_EQ(saved.size(), 54u + 8u);
  EXPECT_EQ(LE32(saved, 14), 40u);
  EXPECT_EQ(saved[54], 10);
}

TEST_F(BmpFileTest, RefusesBadAndTruncatedFiles) {
  CImageRGB good;
  good.Resize({6, 4});
  FillPattern(good);
  ASSERT_TRUE(good.SaveBmp(Path("good.bmp").c_str()));
  const auto base = ReadBytes(Path("good.bmp"));

  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  // Each call patches a fresh copy of the good file, so every case has just the damage its name
  // tells.
  auto with = [&](size_t at, uint32_t value) {
    auto b = base;
    PutLE32(b, at, value);
    return b;
  };
  auto cut = [&](size_t length) { return std::vector<uint8_t>(base.begin(), base.begin() + length); };
  auto magic = base;
  magic[0] = 'X';
  auto bits32 = base;
  bits32[28] = 32;
  const Case cases[] = {
      {"empty", {}},
      {"magic only", cut(2)},
      {"half a header", cut(30)},
      {"header only", cut(54)},
      {"last row short", cut(base.size() - 1)},
      {"wrong magic", magic},
      {"32 bits", bits32},
      {"compressed", with(30, 1)},
      {"top-down (negative height)", with(22, static_cast<uint32_t>(-4))},
      {"zero width", with(18, 0)},
      {"huge width", with(18, 0x7FFFFFFF)},
      {"huge area", with(18, 30000) /* rows would need far more than the file holds */},
      {"area past the limit", [&] {
         // Both sides are patched: 20000 x 20000 pixels would need 1.2 billion bytes of rows.
         auto b = with(18, 20000);
         PutLE32(b, 22, 20000);
         return b;
       }()},
      {"short information header", with(14, 12)},
      {"information header past the end", with(14, 4000)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(Path("bad.bmp"), c.bytes);
    BmpFile bmp;
    EXPECT_FALSE(bmp.Load(Path("bad.bmp").c_str(), true));
    EXPECT_EQ(bmp.mPixels, nullptr);

    CImageRGB img;
    img.Resize({1, 1});
    // The 1 x 1 image with the value 42 is a marker: a load that resized or cleared the image
    // before finding the fault would lose it.
    img.mPixels[0] = 42;
    EXPECT_FALSE(img.LoadBmp(Path("bad.bmp").c_str()));
    ASSERT_EQ(img.mWidth, 1);
    EXPECT_EQ(img.mPixels[0], 42);
  }
  BmpFile missing;
  EXPECT_FALSE(missing.Load(Path("missing.bmp").c_str(), false));
  EXPECT_EQ(missing.mPixels, nullptr);
}

// 54 bytes whose header claims 4096 x 4096 pixels (48 MiB of rows), within
// the size limits: refused before the rows are allocated.
TEST_F(BmpFileTest, BodyShorterThanTheHeaderClaimsAllocatesNothing) {
  CImageRGB one;
  one.Resize({1, 1});
  ASSERT_TRUE(one.SaveBmp(Path("one.bmp").c_str()));
  auto bytes = ReadBytes(Path("one.bmp"));
  bytes.resize(54);
  PutLE32(bytes, 18, 4096);
  PutLE32(bytes, 22, 4096);
  WriteBytes(Path("claim.bmp"), bytes);
  const int64_t before = testsupport::PeakAddressSpace();
  BmpFile bmp;
  EXPECT_FALSE(bmp.Load(Path("claim.bmp").c_str(), false));
  CImageRGB img;
  EXPECT_FALSE(img.LoadBmp(Path("claim.bmp").c_str()));
  // The bound leaves room for small allocations but lies below the 48 MiB that the claimed rows
  // would take.
  EXPECT_LT(testsupport::PeakAddressSpace() - before, int64_t{32} << 20);
}

TEST_F(BmpFileTest, ImageOperationsNeedThreeBytePixels) {
  CImageRGB rgb;
  rgb.Resize({2, 2});
  FillPattern(rgb);
  ASSERT_TRUE(rgb.SaveBmp(Path("x.bmp").c_str()));
  CImageXY xy;  // 2-byte pixels would be overrun by 3-byte rows
  EXPECT_FALSE(xy.LoadBmp(Path("x.bmp").c_str()));
  EXPECT_FALSE(xy.HasPixels());
  // The image gets pixels first, so the refusal to save comes from the pixel size and not from an
  // empty image.
  xy.Resize({2, 2});
  EXPECT_FALSE(xy.SaveBmp(Path("y.bmp").c_str()));
}

TEST(BmpNames, CompanionNames) {
  struct Case {
    std::string name;
    char letter;
    std::string expected;
  };
  // The last four characters are cut whatever they are, and the new ending is always upper case.
  // ".BMP" is cut to nothing, while "ab" is too short to cut.
  const Case cases[] = {
      {"Tex/Rock.BMP", 'N', "Tex/Rock_N.BMP"},
      {"Tex/Rock.bmp", 'A', "Tex/Rock_A.BMP"},
      {"Tex/Rock.png", 'H', "Tex/Rock_H.BMP"},
      {".BMP", 'A', "_A.BMP"},
      {"ab", 'A', "ab_A.BMP"},  // shorter than an extension: nothing is cut
      {"", 'A', "_A.BMP"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(MakeBmpSuffixName(c.name.c_str(), c.letter), c.expected);
  }
  EXPECT_STREQ(MakeBmpNameA("Out/Frame.BMP"), "Out/Frame_A.BMP");
  EXPECT_STREQ(MakeBmpNameH("Out/Frame.BMP"), "Out/Frame_H.BMP");

  // Each function keeps its own buffer; feeding a result back in is safe.
  const char* a = MakeBmpNameA("One.BMP");
  const char* h = MakeBmpNameH("Two.BMP");
  EXPECT_STREQ(a, "One_A.BMP");
  EXPECT_STREQ(h, "Two_H.BMP");
  // The argument is the function's own buffer, so the name must be read before it is overwritten.
  EXPECT_STREQ(MakeBmpNameA(MakeBmpNameA("One.BMP")), "One_A_A.BMP");

  // Long names never overflow the 256-byte buffer and keep their ending.
  for (size_t length : {249u + 4u, 250u + 4u, 255u, 256u, 300u, 5000u}) {
    SCOPED_TRACE(length);
    const std::string name = std::string(length - 4, 'x') + ".BMP";
    const std::string result = MakeBmpSuffixName(name.c_str(), 'N');
    EXPECT_LE(result.size(), 255u);
    EXPECT_EQ(result.substr(result.size() - 6), "_N.BMP");
    EXPECT_EQ(result.find_first_not_of('x'), result.size() - 6);
  }
  const std::string fits = std::string(245, 'y') + ".BMP";
  EXPECT_EQ(std::string(MakeBmpNameA(fits.c_str())), std::string(245, 'y') + "_A.BMP");
}

TEST(BmpHeader, TemplateForAnySize) {
  uint8_t header[54];
  MakeBmpHeader(header, 1280, 960);
  const std::vector<uint8_t> h(header, header + 54);
  EXPECT_EQ(h[0], 'B');
  EXPECT_EQ(LE32(h, 2), 54u + 3840u * 960u);
  EXPECT_EQ(LE32(h, 34), 3840u * 960u);
  // The same array is filled again, so the size fields must be rewritten. Here a row is 16 bytes,
  // and 16 * 3 = 48.
  MakeBmpHeader(header, 5, 3);
  const std::vector<uint8_t> g(header, header + 54);
  EXPECT_EQ(LE32(g, 18), 5u);
  EXPECT_EQ(LE32(g, 22), 3u);
  EXPECT_EQ(LE32(g, 34), 48u);
}
