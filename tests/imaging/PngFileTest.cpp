/*
 * Checks the PNG reader and writer with three kinds of input: pictures saved by the game's own
 * writer, fixtures written directly through libpng, and files cut or patched byte by byte. Every
 * full decode ends in FinishDecode, which keeps the reader's calling order and gathers the results
 * in a Decoded. The reader keeps its state between calls, one for each thread, so an Init that
 * succeeds must be followed by Cleanup before the next picture. Tests look at the init result
 * first and then at the pixels, which stay empty when the image data fails.
 */
#include "imaging/PngFile.h"

#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>
#include <zlib.h>

#include <csetjmp>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "ImagingTestFiles.h"
#include "imaging/Image.h"
#include "support/MemoryPeak.h"

namespace {

// What a fixture PNG holds; rows are the packed samples libpng expects.
struct PngSpec {
  // The defaults describe a 2 x 2 picture of 8-bit RGB; a test sets only what differs, but must
  // always supply the rows.
  int width = 2;
  int height = 2;
  int colourType = PNG_COLOR_TYPE_RGB;
  int bitDepth = 8;
  // One entry for each row, at least as long as the packed row. libpng gets bare pointers and
  // cannot notice a short one.
  std::vector<std::vector<uint8_t>> rows;
  std::vector<png_color> palette;
  // Belongs to the first palette entries in order; entries past its end stay opaque.
  std::vector<uint8_t> paletteAlpha;  // a tRNS chunk for palettes
  bool background = false;
  // Used only when background is set, with samples in the file's own bit depth and not scaled to
  // bytes.
  png_color_16 backgroundColour{};
  double gamma = 0.0;  // 0: no gAMA chunk
  bool interlaced = false;
};

// Returns false when the file cannot be opened, when libpng reports an error or when closing
// fails. Sizes and colour types are passed on unchecked, so libpng is the judge of the spec.
bool WritePngFixture(const std::string& path, const PngSpec& spec) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // Built before setjmp, so a jump back from libpng skips no construction and the vector is still
  // released by the normal return.
  std::vector<png_bytep> rows;
  for (const auto& r : spec.rows) rows.push_back(const_cast<png_bytep>(r.data()));
  // libpng reports errors by jumping back to this point, so it has to be set before the writing
  // calls. The branch frees both structs and closes the file.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, spec.width, spec.height, spec.bitDepth, spec.colourType,
               spec.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (!spec.palette.empty()) png_set_PLTE(png, info, spec.palette.data(), static_cast<int>(spec.palette.size()));
  if (!spec.paletteAlpha.empty()) {
    png_set_tRNS(png, info, spec.paletteAlpha.data(), static_cast<int>(spec.paletteAlpha.size()), nullptr);
  }
  if (spec.background) {
    png_color_16 bg = spec.backgroundColour;
    png_set_bKGD(png, info, &bg);
  }
  if (spec.gamma > 0.0) png_set_gAMA(png, info, spec.gamma);
  // png_write_png takes the pixels from the info struct, so the rows and all optional chunks must
  // be attached before it runs.
  png_set_rows(png, info, rows.data());
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  png_destroy_write_struct(&png, &info);
  // Closing flushes what is still buffered, so a write that fails only now also makes the fixture
  // fail.
  return std::fclose(f) == 0;
}

struct Decoded {
  // Stays -1 when the file could not even be opened, which no check for 0 mistakes for success.
  int init = -1;
  // 0 when the file states a background colour and 1 when it does not; -1 means the question was
  // never reached.
  int background = -1;
  uint8_t bg[3] = {};
  uint32_t width = 0, height = 0;
  int channels = 0;
  uint32_t rowBytes = 0;
  std::vector<uint8_t> pixels;  // empty when GetImage failed
};

// The calling order every reader of the game follows, after an Init that
// gave `d.init`.
Decoded FinishDecode(Decoded d) {
  // A failed Init leaves nothing to clean up here, so the function returns without touching the
  // reader again.
  if (d.init != 0) return d;
  d.background = PngReader::GetBackground(&d.bg[0], &d.bg[1], &d.bg[2]);
  const uint8_t* rows = PngReader::GetImage(2.2, &d.channels, &d.rowBytes);
  // The rows are copied before Cleanup, so no test depends on the reader's buffer after that call.
  if (rows) d.pixels.assign(rows, rows + static_cast<size_t>(d.rowBytes) * d.height);
  // Runs also when GetImage gave no rows; otherwise a damaged picture would leave its state behind
  // for the next one.
  PngReader::Cleanup(true);
  return d;
}

// Leaves the stream open for its caller and accepts any stream, so entries opened inside a package
// take the same path as loose files.
Decoded DecodeStream(FILE* f) {
  Decoded d;
  d.init = PngReader::Init(f, &d.width, &d.height);
  return FinishDecode(d);
}

Decoded Decode(const std::string& path) {
  FILE* f = PakFOpen(path.c_str(), "rb");
  // A fatal assertion cannot be used in a function that returns a value, so the failure is
  // recorded and an untouched Decoded goes back.
  EXPECT_NE(f, nullptr) << path;
  if (!f) return {};
  Decoded d = DecodeStream(f);
  PakFClose(f);
  return d;
}

// The same calling order on a whole file in memory.
Decoded DecodeMemory(const std::vector<uint8_t>& file) {
  // Only a pointer and a size are passed on, so the vector must stay alive and unchanged until
  // FinishDecode returns.
  Decoded d;
  d.init = PngReader::InitMemory(file.data(), file.size(), &d.width, &d.height);
  return FinishDecode(d);
}

// Reads in binary mode up to the end; a file that cannot be opened gives an empty vector and no
// failure of its own.
std::vector<uint8_t> FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Converts ints to bytes, so tests can mix numbers, hex values and characters without a cast for
// each.
std::vector<uint8_t> Row(std::initializer_list<int> v) { return std::vector<uint8_t>(v.begin(), v.end()); }

}  // namespace

class PngFileTest : public ImagingFilesTest {};

TEST_F(PngFileTest, SavedImagesReadBackEqual) {
  // Covers a single pixel, odd sides and a picture much wider than high, where a mistaken row
  // length would show.
  for (auto size : {ImageSize{1, 1}, ImageSize{2, 2}, ImageSize{5, 3}, ImageSize{64, 17}}) {
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
    CImageRGBA img;
    img.Resize(size);
    // The alpha byte varies with the rest, so a writer or reader that dropped or multiplied in
    // alpha would change the result.
    for (int64_t i = 0; i < img.ByteCount(); ++i) img.mPixels[i] = static_cast<uint8_t>(i * 37 + i / 4);
    ASSERT_TRUE(img.SavePng(Path("rgba.png").c_str()));

    // Through the reader: top row first, four channels, the bytes as saved.
    Decoded d = Decode(Path("rgba.png"));
    ASSERT_EQ(d.init, 0);
    EXPECT_EQ(d.background, 1);
    EXPECT_EQ(d.width, static_cast<uint32_t>(size.width));
    EXPECT_EQ(d.channels, 4);
    EXPECT_EQ(d.rowBytes, static_cast<uint32_t>(size.width * 4));
    EXPECT_EQ(d.pixels, std::vector<uint8_t>(img.mPixels, img.mPixels + img.ByteCount()));

    // Checks the second way in: LoadPng must give the same bytes as the direct calls to the
    // reader.
    CImageRGBA back;
    ASSERT_EQ(back.LoadPng(Path("rgba.png").c_str()), 1);
    ASSERT_EQ(back.mWidth, size.width);
    ASSERT_EQ(back.mHeight, size.height);
    EXPECT_EQ(0, std::memcmp(back.mPixels, img.mPixels, static_cast<size_t>(img.ByteCount())));
  }

  // The first 8 bytes of the buffer are the top row of the file.
  const uint8_t two[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  ASSERT_TRUE(SavePng(Path("two.png").c_str(), two, 2, 2));
  Decoded d = Decode(Path("two.png"));
  ASSERT_EQ(d.pixels.size(), 16u);
  EXPECT_EQ(std::vector<uint8_t>(d.pixels.begin(), d.pixels.begin() + 8), Row({1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(PngFileTest, RgbFilesLoadWithOpaqueAlpha) {
  PngSpec spec;
  spec.width = 3;
  spec.height = 2;
  spec.rows = {Row({10, 20, 30, 40, 50, 60, 70, 80, 90}), Row({1, 2, 3, 4, 5, 6, 7, 8, 9})};
  ASSERT_TRUE(WritePngFixture(Path("rgb.png"), spec));
  Decoded d = Decode(Path("rgb.png"));
  // The reader itself keeps three channels, 3 x 3 = 9 bytes a row; the fourth is added by LoadPng
  // as 255.
  EXPECT_EQ(d.channels, 3);
  EXPECT_EQ(d.rowBytes, 9u);
  CImageRGBA img;
  ASSERT_EQ(img.LoadPng(Path("rgb.png").c_str()), 1);
  EXPECT_EQ(std::vector<uint8_t>(img.mPixels, img.mPixels + 12), Row({10, 20, 30, 255, 40, 50, 60, 255, 70, 80, 90, 255}));
  EXPECT_EQ(img.PixelAt(2, 1)[2], 9);
  EXPECT_EQ(img.PixelAt(2, 1)[3], 255);
}

TEST_F(PngFileTest, DecodesEveryColourTypeToEightBitRgbOrRgba) {
  const png_color palette[3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
  struct Case {
    const char* name;
    PngSpec spec;
    int channels;
    std::vector<uint8_t> firstRow;
  };
  // Width and height are left at the defaults, so every case built here is 2 x 2 unless changed
  // afterwards.
  auto make = [](int type, int depth, std::vector<std::vector<uint8_t>> rows) {
    PngSpec s;
    s.colourType = type;
    s.bitDepth = depth;
    s.rows = std::move(rows);
    return s;
  };
  // Samples below 8 bits are packed from the high bits down. In the 2-bit palette 0x20 is 00 10,
  // the entries 0 and 2, red and blue. In 4-bit grey 0x1F is 1 and 15, scaled by 17 to 17 and 255.
  // 16-bit samples keep their high byte, so 0x1234 becomes 0x12.
  Case cases[] = {
      {"palette", make(PNG_COLOR_TYPE_PALETTE, 8, {Row({0, 2}), Row({1, 1})}), 3, Row({255, 0, 0, 0, 0, 255})},
      {"palette with transparency", make(PNG_COLOR_TYPE_PALETTE, 8, {Row({0, 2}), Row({1, 1})}), 4,
       Row({255, 0, 0, 128, 0, 0, 255, 255})},
      {"2-bit palette", make(PNG_COLOR_TYPE_PALETTE, 2, {Row({0x20}), Row({0x40})}), 3,
       Row({255, 0, 0, 0, 0, 255})},
      {"grey", make(PNG_COLOR_TYPE_GRAY, 8, {Row({7, 200}), Row({0, 255})}), 3, Row({7, 7, 7, 200, 200, 200})},
      {"1-bit grey", make(PNG_COLOR_TYPE_GRAY, 1, {Row({0x40}), Row({0x80})}), 3, Row({0, 0, 0, 255, 255, 255})},
      {"4-bit grey", make(PNG_COLOR_TYPE_GRAY, 4, {Row({0x1F}), Row({0})}), 3, Row({17, 17, 17, 255, 255, 255})},
      {"grey with alpha", make(PNG_COLOR_TYPE_GRAY_ALPHA, 8, {Row({9, 100, 50, 200}), Row({0, 0, 0, 0})}), 4,
       Row({9, 9, 9, 100, 50, 50, 50, 200})},
      {"16-bit RGBA", make(PNG_COLOR_TYPE_RGB_ALPHA, 16,
                           {Row({0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0, 1, 2, 3, 4, 5, 6, 7, 8}),
                            std::vector<uint8_t>(16, 0)}),
       4, Row({0x12, 0x56, 0x9A, 0xDE, 1, 3, 5, 7})},
      {"16-bit grey", make(PNG_COLOR_TYPE_GRAY, 16, {Row({0xAB, 0xCD, 0x01, 0x02}), Row({0, 0, 0, 0})}), 3,
       Row({0xAB, 0xAB, 0xAB, 0x01, 0x01, 0x01})},
  };
  for (Case& c : cases) {
    c.spec.palette.clear();
    if (c.spec.colourType == PNG_COLOR_TYPE_PALETTE) c.spec.palette.assign(palette, palette + 3);
  }
  // Addresses the transparent palette by its place in the table, so the order of the first two
  // cases matters. One value covers entry 0 only: red gets alpha 128, blue stays at 255.
  cases[1].spec.paletteAlpha = {128};
  PngSpec interlaced = make(PNG_COLOR_TYPE_RGB, 8, {});
  // Adam7 works in tiles of 8 x 8, so a side of 9 also starts a second tile in both directions.
  interlaced.width = 9;
  interlaced.height = 9;
  interlaced.interlaced = true;
  for (int y = 0; y < 9; ++y) {
    std::vector<uint8_t> r;
    for (int x = 0; x < 9; ++x) r.insert(r.end(), {uint8_t(x), uint8_t(y), uint8_t(x * y)});
    interlaced.rows.push_back(r);
  }

  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(WritePngFixture(Path("c.png"), c.spec));
    Decoded d = Decode(Path("c.png"));
    ASSERT_EQ(d.init, 0);
    EXPECT_EQ(d.channels, c.channels);
    EXPECT_EQ(d.rowBytes, static_cast<uint32_t>(2 * c.channels));
    // Two rows of two pixels make four pixels of the stated channel count.
    ASSERT_EQ(d.pixels.size(), static_cast<size_t>(4 * c.channels));
    EXPECT_EQ(std::vector<uint8_t>(d.pixels.begin(), d.pixels.begin() + 2 * c.channels), c.firstRow);
  }

  ASSERT_TRUE(WritePngFixture(Path("i.png"), interlaced));
  Decoded d = Decode(Path("i.png"));
  ASSERT_EQ(d.pixels.size(), 9u * 9u * 3u);
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 9; ++x) ASSERT_EQ(d.pixels[(y * 9 + x) * 3 + 2], x * y) << x << "," << y;
}

TEST_F(PngFileTest, BackgroundColourScaledToEightBits) {
  struct Case {
    const char* name;
    int colourType, bitDepth;
    png_color_16 colour;
    uint8_t expected[3];
  };
  // The five values of a colour are index, red, green, blue and grey. Low depths are stretched to
  // the full range: 2 of 3 gives 2 x 85 = 170, and 3 of 15 gives 3 x 17 = 51. 16-bit values keep
  // the high byte.
  const Case cases[] = {
      {"1-bit grey", PNG_COLOR_TYPE_GRAY, 1, {0, 0, 0, 0, 1}, {255, 255, 255}},
      {"2-bit grey", PNG_COLOR_TYPE_GRAY, 2, {0, 0, 0, 0, 2}, {170, 170, 170}},
      {"4-bit grey", PNG_COLOR_TYPE_GRAY, 4, {0, 0, 0, 0, 3}, {51, 51, 51}},
      {"8-bit grey", PNG_COLOR_TYPE_GRAY, 8, {0, 0, 0, 0, 99}, {99, 99, 99}},
      {"8-bit RGB", PNG_COLOR_TYPE_RGB, 8, {0, 10, 20, 30, 0}, {10, 20, 30}},
      {"16-bit RGB", PNG_COLOR_TYPE_RGB, 16, {0, 0x1234, 0xAB00, 0xFFFF, 0}, {0x12, 0xAB, 0xFF}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PngSpec spec;
    spec.width = 1;
    spec.height = 1;
    spec.colourType = c.colourType;
    spec.bitDepth = c.bitDepth;
    // Eight zero bytes are enough for one pixel of every case; the longest, 16-bit RGB, takes six.
    spec.rows = {std::vector<uint8_t>(8, 0)};
    spec.background = true;
    spec.backgroundColour = c.colour;
    ASSERT_TRUE(WritePngFixture(Path("bg.png"), spec));
    Decoded d = Decode(Path("bg.png"));
    // Must be 0 before the colour is compared, since bg also holds zeros when no colour was found.
    ASSERT_EQ(d.background, 0);
    EXPECT_EQ(d.bg[0], c.expected[0]);
    EXPECT_EQ(d.bg[1], c.expected[1]);
    EXPECT_EQ(d.bg[2], c.expected[2]);
  }
}

TEST_F(PngFileTest, GammaIsCorrectedOnlyWhenTheFileStatesIt) {
  PngSpec spec;
  spec.width = 1;
  spec.height = 1;
  spec.colourType = PNG_COLOR_TYPE_GRAY;
  spec.rows = {Row({128})};
  ASSERT_TRUE(WritePngFixture(Path("plain.png"), spec));
  EXPECT_EQ(Decode(Path("plain.png")).pixels[0], 128);

  // Expected is about 255 x (128 / 255) ^ (1 / 2.2) = 186, and the bounds leave room for rounding.
  spec.gamma = 1.0;  // linear data shown on a 2.2 display gets brighter
  ASSERT_TRUE(WritePngFixture(Path("linear.png"), spec));
  const uint8_t corrected = Decode(Path("linear.png")).pixels[0];
  EXPECT_GT(corrected, 170);
  EXPECT_LT(corrected, 195);

  // The file's gamma times the display's 2.2 is 1, so nothing should change. The chunk stores
  // gamma as a rounded whole number, hence the tolerance of 1.
  spec.gamma = 1.0 / 2.2;  // already for the display
  ASSERT_TRUE(WritePngFixture(Path("display.png"), spec));
  EXPECT_NEAR(Decode(Path("display.png")).pixels[0], 128, 1);
}

TEST_F(PngFileTest, RefusesFilesThatAreNotPngOrAreDamaged) {
  CImageRGBA img;
  img.Resize({40, 30});
  // The multiplication scatters the values, so the picture compresses poorly and leaves image data
  // enough to cut in many places.
  for (int64_t i = 0; i < img.ByteCount(); ++i) img.mPixels[i] = static_cast<uint8_t>((i * 2654435761u) >> 13);
  ASSERT_TRUE(img.SavePng(Path("good.png").c_str()));
  const auto good = ReadBytes(Path("good.png"));

  WriteBytes(Path("text.png"), Row({'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g', '!'}));
  EXPECT_EQ(Decode(Path("text.png")).init, PngReader::PNG_INIT_NOT_PNG);
  // Three correct bytes are still less than the 8-byte signature and must count as no PNG at all.
  WriteBytes(Path("tiny.png"), Row({0x89, 'P', 'N'}));
  EXPECT_EQ(Decode(Path("tiny.png")).init, PngReader::PNG_INIT_NOT_PNG);

  // Every cut of the file either fails in the header or in the image; none
  // yields pixels, none crashes.
  for (size_t length = 8; length < good.size(); length += (length < 64 ? 1 : 97)) {
    // Lengths from 8 to 64 are tried one by one, which covers each position in the header; after
    // that every 97th byte is enough.
    SCOPED_TRACE(length);
    WriteBytes(Path("cut.png"), std::vector<uint8_t>(good.begin(), good.begin() + length));
    Decoded d = Decode(Path("cut.png"));
    if (d.init == 0) {
      EXPECT_TRUE(d.pixels.empty());
    } else {
      // Each cut keeps the whole 8-byte signature, so the failure has to be a bad header and never
      // the answer for a file of another kind.
      EXPECT_EQ(d.init, PngReader::PNG_INIT_BAD_HEADER);
    }
    CImageRGBA back;
    EXPECT_EQ(back.LoadPng(Path("cut.png").c_str()), 0);
    // A failed load must leave the image without pixels, not with the rows decoded before the cut.
    EXPECT_FALSE(back.HasPixels());
  }

  // A damaged byte in the image data fails its checksum.
  auto damaged = good;
  damaged[good.size() / 2] ^= 0x5A;
  WriteBytes(Path("damaged.png"), damaged);
  EXPECT_TRUE(Decode(Path("damaged.png")).pixels.empty());

  // The reader can be used again after every failure.
  EXPECT_EQ(Decode(Path("good.png")).pixels.size(), 40u * 30u * 4u);

  CImageRGBA missing;
  EXPECT_EQ(missing.LoadPng(Path("missing.png").c_str()), 0);
  CImageRGB wrongKind;  // 3-byte pixels cannot take the 4-byte rows
  EXPECT_EQ(wrongKind.LoadPng(Path("good.png").c_str()), 0);
  EXPECT_FALSE(wrongKind.HasPixels());
}

TEST_F(PngFileTest, RefusesOversizedHeadersBeforeAllocating) {
  // A valid header whose size is patched (with its checksum fixed) to a
  // picture the few bytes of data could never hold, or past the limits.
  const uint8_t pixel[4] = {1, 2, 3, 4};
  ASSERT_TRUE(SavePng(Path("one.png").c_str(), pixel, 1, 1));
  const auto base = ReadBytes(Path("one.png"));
  // Width and height sit big-endian at bytes 16 and 20, after the signature and the chunk's length
  // and type.
  auto withSize = [&](uint32_t w, uint32_t h) {
    auto b = base;
    for (int i = 0; i < 4; ++i) {
      b[16 + i] = static_cast<uint8_t>(w >> (24 - 8 * i));
      b[20 + i] = static_cast<uint8_t>(h >> (24 - 8 * i));
    }
    // The checksum covers the type and 13 bytes of data, 17 bytes from offset 12, and is stored at
    // 29. Left as it was, the checksum would be refused and the size never tested.
    const uint32_t crc = static_cast<uint32_t>(crc32(0, b.data() + 12, 17));
    for (int i = 0; i < 4; ++i) b[29 + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
    return b;
  };
  struct Case {
    const char* name;
    uint32_t w, h;
  };
  // 4000 x 4000 RGBA needs 64 million bytes, while deflate packs at most about a thousand to one
  // and the file holds only a few dozen. Each of the other sizes breaks a limit on its side, its
  // area or the number itself.
  const Case cases[] = {
      {"more rows than deflate can pack in the file", 4000, 4000},
      {"wider than the side limit", 40000, 1},
      {"area past the limit", 16384, 16384},
      {"past the 31-bit range", 0x80000001u, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(Path("big.png"), withSize(c.w, c.h));
    EXPECT_EQ(Decode(Path("big.png")).init, PngReader::PNG_INIT_BAD_HEADER);
  }
  // The patched header itself is sound: the original size still decodes.
  WriteBytes(Path("same.png"), withSize(1, 1));
  EXPECT_EQ(Decode(Path("same.png")).pixels, Row({1, 2, 3, 4}));
}

// A real, tiny file of one pixel more than the largest picture of the game
// (4096 x 4096) is refused at its header; the largest picture itself opens.
// One bit a pixel, all zero: a few kilobytes that would decode to 48 MiB.
TEST_F(PngFileTest, PicturesLargerThanTheLargestOfTheGameAreRefused) {
  auto init = [&](int width, int height) {
    PngSpec spec;
    spec.width = width;
    spec.height = height;
    spec.colourType = PNG_COLOR_TYPE_GRAY;
    spec.bitDepth = 1;
    // At one bit a pixel the row length is rounded up to whole bytes: 4097 pixels need (4097 + 7)
    // / 8 = 513.
    spec.rows.assign(size_t(height), std::vector<uint8_t>(size_t(width + 7) / 8, 0));
    EXPECT_TRUE(WritePngFixture(Path("wide.png"), spec));
    FILE* f = PakFOpen(Path("wide.png").c_str(), "rb");
    uint32_t w = 0, h = 0;
    const int result = PngReader::Init(f, &w, &h);
    // This path stops after the header and never asks for the image, so it has to release the
    // reader itself, and only when Init succeeded.
    if (result == PngReader::PNG_INIT_OK) PngReader::Cleanup(true);
    PakFClose(f);
    return result;
  };
  // The limit is on the area: 4096 x 4096 and 8192 x 2048 are both 16777216 pixels and open, while
  // one more column or row is refused.
  EXPECT_EQ(init(4096, 4096), PngReader::PNG_INIT_OK);
  EXPECT_EQ(init(4097, 4096), PngReader::PNG_INIT_BAD_HEADER);
  EXPECT_EQ(init(8192, 2048), PngReader::PNG_INIT_OK);  // a strip of the same area
  EXPECT_EQ(init(8192, 2049), PngReader::PNG_INIT_BAD_HEADER);
}

TEST_F(PngFileTest, ChunksLongerThanTheFileReserveNothing) {
  // The signature, a sound 4 x 4 header, then a chunk header claiming
  // 0x7FFFFFFF bytes: 41 bytes in all.
  const uint8_t pixels[64] = {};
  ASSERT_TRUE(SavePng(Path("four.png").c_str(), pixels, 4, 4));
  const auto header = ReadBytes(Path("four.png"));
  ASSERT_GE(header.size(), 33u);
  // Text, compressed text, metadata, image data and an unknown type, because each may be handled
  // by a different part of libpng.
  for (const char* type : {"tEXt", "zTXt", "iTXt", "eXIf", "IDAT", "abCD"}) {
    SCOPED_TRACE(type);
    // 33 bytes are the 8 of the signature and the 25 of the header chunk: length, type, 13 bytes
    // of data and checksum.
    std::vector<uint8_t> bytes(header.begin(), header.begin() + 33);
    for (uint8_t b : {0x7F, 0xFF, 0xFF, 0xFF}) bytes.push_back(b);
    bytes.insert(bytes.end(), type, type + 4);
    ASSERT_EQ(bytes.size(), 41u);
    WriteBytes(Path("long.png"), bytes);
    // Address space grows when memory is reserved, even if it is never touched, so the peak shows
    // a reservation that ordinary memory use would miss.
    const int64_t before = testsupport::PeakAddressSpace();
    ASSERT_GT(before, 0);
    const Decoded d = Decode(Path("long.png"));
    EXPECT_TRUE(d.init != 0 || d.pixels.empty());
    // The chunk claims almost 2 GiB, so a reader that trusted the length would go far past 256
    // MiB.
    EXPECT_LT(testsupport::PeakAddressSpace() - before, int64_t{256} << 20);
  }
}

TEST_F(PngFileTest, SaveFailures) {
  const uint8_t pixel[4] = {};
  EXPECT_FALSE(SavePng(Path("no/such/folder/x.png").c_str(), pixel, 1, 1));
  EXPECT_FALSE(SavePng(Path("zero.png").c_str(), pixel, 0, 1));
  EXPECT_FALSE(SavePng(Path("null.png").c_str(), nullptr, 1, 1));
  CImageRGB rgb;
  rgb.Resize({1, 1});
  EXPECT_FALSE(rgb.SavePng(Path("rgb.png").c_str()));  // needs 4-byte pixels
  CImageRGBA empty;
  EXPECT_FALSE(empty.SavePng(Path("empty.png").c_str()));
  // The device exists only on some systems, so the check is skipped elsewhere. So small a file may
  // wait in the stream's buffer until it is closed, so a failure while flushing has to be reported
  // too.
  if (access("/dev/full", W_OK) == 0) {
    EXPECT_FALSE(SavePng("/dev/full", pixel, 1, 1));  // every write fails: no space
  }
}

TEST_F(PngFileTest, ReadsInsidePackagesAndStopsAtTheEntryEnd) {
  CImageRGBA img;
  img.Resize({16, 16});
  for (int64_t i = 0; i < img.ByteCount(); ++i) img.mPixels[i] = static_cast<uint8_t>(i ^ (i >> 3));
  ASSERT_TRUE(img.SavePng(Path("face.png").c_str()));
  const auto whole = ReadBytes(Path("face.png"));
  // The short entry is followed in the package by the rest of the same file,
  // so a reader that ran past the entry's end would decode it.
  const size_t half = whole.size() / 2;
  {
    PakWriter writer(Path("art.pak"));
    ASSERT_TRUE(writer.IsOpen());
    ASSERT_TRUE(writer.AddBytes("heads/short.png", whole.data(), half));
    ASSERT_TRUE(writer.AddBytes("heads/tail.bin", whole.data() + half, whole.size() - half));
    ASSERT_TRUE(writer.AddBytes("heads/face.png", whole.data(), whole.size()));
    ASSERT_TRUE(writer.Finish());
  }
  PakFile pak(Path("art.pak"), {"png"}, 1);
  ASSERT_TRUE(pak.LoadDirectory()) << pak.Error();

  FILE* f = pak.Open("heads/short.png");
  ASSERT_NE(f, nullptr);
  Decoded d = DecodeStream(f);
  PakFClose(f);
  // The cut may be noticed in the header or in the image data; either is right as long as no
  // pixels come out.
  EXPECT_TRUE(d.init != 0 || d.pixels.empty());

  // Read after the failed entry, so it also shows that neither the package nor the reader was left
  // in a bad state.
  f = pak.Open("heads/face.png");
  ASSERT_NE(f, nullptr);
  d = DecodeStream(f);
  PakFClose(f);
  EXPECT_EQ(d.pixels, std::vector<uint8_t>(img.mPixels, img.mPixels + img.ByteCount()));
}

// Pictures in memory read as their files do; each thread has a reader of
// its own, and a thread that keeps libpng's messages gets them in its text
// instead of on standard error.
TEST_F(PngFileTest, PicturesInMemoryDecodeOnSeveralThreadsAtOnce) {
  std::vector<uint8_t> files[2];
  Decoded expected[2];
  // The two pictures differ in width, height and content, so state shared between the threads
  // would show up as a wrong result.
  const ImageSize sizes[2] = {{37, 23}, {64, 9}};
  for (int k = 0; k < 2; ++k) {
    CImageRGBA img;
    img.Resize(sizes[k]);
    for (int64_t i = 0; i < img.ByteCount(); ++i) img.mPixels[i] = static_cast<uint8_t>(i * (31 + 6 * k) + i / 7);
    const std::string path = Path("thread" + std::to_string(k) + ".png");
    ASSERT_TRUE(img.SavePng(path.c_str()));
    files[k] = FileBytes(path);
    // Decoded from the file on the main thread before the others start; from then on the threads
    // only read it.
    expected[k] = Decode(path);
    ASSERT_EQ(expected[k].pixels, std::vector<uint8_t>(img.mPixels, img.mPixels + img.ByteCount()));
    Decoded fromMemory = DecodeMemory(files[k]);
    EXPECT_EQ(fromMemory.width, expected[k].width);
    EXPECT_EQ(fromMemory.pixels, expected[k].pixels);
  }

  // Each thread counts in its own element, so no lock is needed, and the counts are read only
  // after both joins.
  int wrong[2] = {0, 0};
  auto work = [&](int k) {
    for (int n = 0; n < 200; ++n) {
      Decoded d = DecodeMemory(files[k]);
      if (d.init != 0 || d.width != expected[k].width || d.pixels != expected[k].pixels) ++wrong[k];
    }
  };
  std::thread a(work, 0), b(work, 1);
  a.join();
  b.join();
  EXPECT_EQ(wrong[0], 0);
  EXPECT_EQ(wrong[1], 0);

  // Cut short in its pixel data: the decode fails inside the file's bytes,
  // and libpng's error is kept.
  std::vector<uint8_t> cut(files[0].begin(), files[0].begin() + std::ptrdiff_t(files[0].size() * 3 / 4));
  std::string said;
  testing::internal::CaptureStderr();
  // The reader writes into this string until it is told otherwise, so the string must outlive the
  // decode between the two calls.
  PngReader::KeepMessages(&said);
  Decoded failed = DecodeMemory(cut);
  // Passing null ends the collecting, so the reader no longer uses a string that is local to this
  // test.
  PngReader::KeepMessages(nullptr);
  // Reading the captured text also ends the capture, which has to happen before the next one can
  // begin.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_TRUE(failed.pixels.empty());
  // Searching backwards from position 0 can match only at the start, so this checks how the text
  // begins.
  EXPECT_EQ(said.rfind("libpng error: ", 0), 0u) << said;
  EXPECT_EQ(said.back(), '\n');
  // Without a text the message goes to standard error, as libpng's own does.
  testing::internal::CaptureStderr();
  DecodeMemory(cut);
  // The same cut must give the same text, so the two ways of reporting differ only in where the
  // message goes.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), said);
  // Seven bytes are one short of the signature, so memory input must be refused as the three-byte
  // file was.
  EXPECT_EQ(DecodeMemory(std::vector<uint8_t>(files[0].begin(), files[0].begin() + 7)).init,
            PngReader::PNG_INIT_NOT_PNG);
}
