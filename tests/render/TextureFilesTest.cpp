// Texture decoding and the texture handler over real files: small pictures
// made by the tests in a temporary working folder, read with the disk
// fallback of the package files.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <system_error>

#include "GfxFixture.h"
#include "core/data/DebugOpts.h"
#include "core/files/FileServices.h"
#include "core/files/PakFile.h"
#include "imaging/BmpFile.h"
#include "imaging/PngFile.h"
#include "imaging/faces/FaceImage.h"
#include "render/gfx/RenderStats.h"
#include "render/textures/DecodeRules.h"
#include "render/textures/TextureBudget.h"
#include "render/textures/TextureDecode.h"
#include "render/textures/Texturehandler.h"
#include "support/ImageMagick.h"
#include "support/ScratchFolder.h"

namespace fs = std::filesystem;
using Px = std::array<uint8_t, 4>;

namespace {

class TextureFilesTest : public GfxTest {
 protected:
  void SetUp() override {
    GfxTest::SetUp();
    ASSERT_TRUE(mScratch.MakeAndEnter("tex"));
    mDir = mScratch.Path();
    mOldFallback = PakManager::sDiskFallback;
    PakManager::sDiskFallback = true;
    SetDebugOptions("CACHE_TEX 0\n");
    mHandler = std::make_unique<Texturehandler>();
  }
  void TearDown() override {
    mHandler.reset();
    SetIconSheetSources({});
    SetIconSheetDumps(false);
    DropAheadDecodes();
    Texturehandler::SetSizesOnly(false);
    Texturehandler::SetSizeLimit(kDefaultTextureSizeLimit);
    PakManager::sDiskFallback = mOldFallback;
    mScratch.Remove();
    std::remove("DebugOpts.txt");
    LoadDebugOpts();
    GfxTest::TearDown();
  }

  static void SetDebugOptions(const char* text) {
    std::ofstream("DebugOpts.txt") << text;
    LoadDebugOpts();
  }

  // A 24-bit bitmap; `pixel` gives blue, green, red of (x, y), y counted
  // from the bottom row as the file stores it.
  static void WriteBmp(const std::string& name, int w, int h,
                       const std::function<std::array<uint8_t, 3>(int, int)>& pixel) {
    CreatePathFolders(name);
    BmpFile bmp;
    bmp.Allocate(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        auto p = pixel(x, y);
        std::copy(p.begin(), p.end(), bmp.mPixels + (size_t(y) * w + x) * 3);
      }
    ASSERT_TRUE(bmp.Save(name.c_str()));
  }
  static void WriteFlatBmp(const std::string& name, int w, int h, std::array<uint8_t, 3> bgr) {
    WriteBmp(name, w, h, [&](int, int) { return bgr; });
  }
  // An RGBA PNG; `pixel` gives red, green, blue, alpha of (x, y), y from the top.
  static void WritePng(const std::string& name, int w, int h, const std::function<Px(int, int)>& pixel) {
    CreatePathFolders(name);
    std::vector<uint8_t> rgba(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        Px p = pixel(x, y);
        std::copy(p.begin(), p.end(), &rgba[(size_t(y) * w + x) * 4]);
      }
    ASSERT_TRUE(SavePng(name.c_str(), rgba.data(), w, h));
  }

  static Px PixelOf(const TextureImage& t, int x, int y) {
    const uint8_t* p = t.At(x, y);
    return {p[0], p[1], p[2], p[3]};
  }

  testsupport::ScratchFolder mScratch;
  fs::path mDir;
  bool mOldFallback = false;
  std::unique_ptr<Texturehandler> mHandler;
};

}  // namespace

// A width of 5 pads each file row with one byte; the decoder reads the
// reader's rows width x 3 bytes apart, so no pixel takes a padding byte or
// slides along a later row.
TEST_F(TextureFilesTest, OddWidthBitmapsDecodeEveryPixelInPlace) {
  auto bgr = [](int x, int y) { return std::array<uint8_t, 3>{uint8_t(10 * x + y), uint8_t(100 + y), uint8_t(x + 1)}; };
  WriteBmp("Tex/Five.BMP", 5, 3, bgr);
  ASSERT_EQ(fs::file_size("Tex/Five.BMP"), 54u + 16 * 3);
  auto bmp = BmpFile::CreateFromFileKeepOrder("Tex/Five.BMP");
  ASSERT_NE(bmp->mPixels, nullptr);
  EXPECT_EQ(bmp->mRowBytes, 15);
  TextureImage t;
  ASSERT_TRUE(DecodeTexture("Tex/Five.BMP", t));
  ASSERT_EQ(t.width, 5);
  ASSERT_EQ(t.height, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) {
      const auto p = bgr(x, y);
      EXPECT_EQ(PixelOf(t, x, y), (Px{p[0], p[1], p[2], 255})) << x << "," << y;
    }
}

TEST_F(TextureFilesTest, ColourKeyAndAlphaCompanions) {
  WriteBmp("Tex/Key.BMP", 2, 1, [](int x, int) {
    return x == 0 ? std::array<uint8_t, 3>{255, 0, 255} : std::array<uint8_t, 3>{1, 2, 3};
  });
  TextureImage t;
  ASSERT_TRUE(DecodeTexture("Tex/Key.BMP", t));
  EXPECT_EQ(PixelOf(t, 0, 0), (Px{0, 0, 0, 0}));
  EXPECT_EQ(PixelOf(t, 1, 0), (Px{1, 2, 3, 255}));

  WriteFlatBmp("Tex/Key_A.BMP", 2, 1, {200, 0, 0});
  ASSERT_TRUE(DecodeTexture("Tex/Key.BMP", t));
  EXPECT_EQ(PixelOf(t, 0, 0), (Px{255, 0, 255, 200}));

  // A companion of another size is ignored.
  WriteBmp("Tex/Odd.BMP", 2, 1, [](int, int) { return std::array<uint8_t, 3>{255, 0, 255}; });
  WriteFlatBmp("Tex/Odd_A.BMP", 2, 2, {200, 0, 0});
  WriteFlatBmp("Tex/Odd_R.BMP", 3, 1, {9, 9, 9});
  WriteFlatBmp("Tex/Odd_G.BMP", 2, 1, {77, 9, 9});
  ASSERT_TRUE(DecodeTexture("Tex/Odd.BMP", t));
  EXPECT_EQ(PixelOf(t, 1, 0), (Px{255, 77, 255, 255}));  // the "_G" companion broke the key
}

TEST_F(TextureFilesTest, HeightAndNormalMapsByName) {
  WriteFlatBmp("Tex/Ground_H.BMP", 1024, 512, {90, 0, 0});
  TextureImage t;
  ASSERT_TRUE(DecodeTexture("Tex/Ground_H.BMP", t));
  EXPECT_EQ(t.width, 256);
  EXPECT_EQ(t.height, 128);
  EXPECT_EQ(PixelOf(t, 100, 50), (Px{255, 127, 127, 90}));

  WriteFlatBmp("Tex/Rock_N.BMP", 4, 4, {128, 128, 33});
  ASSERT_TRUE(DecodeTexture("Tex/Rock_N.BMP", t));
  EXPECT_EQ(PixelOf(t, 3, 3), (Px{254, 127, 127, 33}));

  WriteFlatBmp("Tex/Sky_C.BMP", 8, 4, {10, 20, 30});
  ASSERT_TRUE(DecodeTexture("Tex/Sky_C.BMP", t));
  EXPECT_EQ(PixelOf(t, 5, 2), (Px{30, 20, 10, 255}));

  // Lower-case letters are not rule letters: the plain rule applies.
  WriteFlatBmp("Tex/Flat_h.BMP", 2, 2, {90, 0, 0});
  ASSERT_TRUE(DecodeTexture("Tex/Flat_h.BMP", t));
  EXPECT_EQ(PixelOf(t, 0, 0), (Px{90, 0, 0, 255}));
}

TEST_F(TextureFilesTest, PngRowsAlphaCompanionAndRotation) {
  WritePng("GUI/Pic.png", 2, 2, [](int x, int y) { return Px{uint8_t(10 * x), uint8_t(10 * y), 200, 255}; });
  TextureImage t;
  ASSERT_TRUE(DecodeTexture("GUI/Pic.png", t));
  // Buffer row 0 is the picture's bottom row; bytes are blue, green, red, alpha.
  EXPECT_EQ(PixelOf(t, 1, 0), (Px{200, 10, 10, 255}));
  EXPECT_EQ(PixelOf(t, 1, 1), (Px{200, 0, 10, 255}));

  WritePng("GUI/Pic_A.png", 2, 2, [](int x, int y) { return Px{0, 0, uint8_t(100 + x + 2 * y), 255}; });
  ASSERT_TRUE(DecodeTexture("GUI/Pic.png", t));
  EXPECT_EQ(PixelOf(t, 1, 1)[3], 101);  // alpha of pixel i from byte 0 of the companion's pixel i

  WritePng("Tex/ambient_normals.png", 1, 1, [](int, int) { return Px{1, 2, 3, 4}; });
  ASSERT_TRUE(DecodeTexture("Tex/ambient_normals.png", t));
  EXPECT_EQ(PixelOf(t, 0, 0), (Px{2, 1, 3, 4}));  // (3, 2, 1) rotated
}

// Pictures as image editors save them, made here by ImageMagick's convert
// from netpbm files of four quadrants whose colours are known: distinct in
// every channel and every quadrant, so that swapped channels or rows show.
// Colours are multiples of 5 and alphas of 51, which a palette with
// transparency holds exactly. The texture decoder and the portrait reader
// give each the quadrants' colours, the right way up, whatever the file's
// kind, depth, interlacing or background and gamma chunks.
TEST_F(TextureFilesTest, PicturesSavedByImageEditorsShowTheirColours) {
  if (!testsupport::ConvertAvailable()) GTEST_SKIP() << "ImageMagick's convert is not installed";
  using testsupport::Quote;
  constexpr int kSide = 8;  // every pass of an interlaced file holds pixels
  // Red, green, blue, alpha of the top-left, top-right, bottom-left and
  // bottom-right quadrants.
  const Px kColour[4] = {{200, 30, 10, 255}, {20, 180, 40, 204}, {10, 40, 220, 153}, {250, 220, 5, 51}};
  const uint8_t kGrey[4] = {30, 90, 160, 230};
  const uint8_t kGrey2[4] = {0, 85, 170, 255};  // the four levels of 2 bits
  auto quadrant = [](int x, int y) { return (y < kSide / 2 ? 0 : 2) + (x < kSide / 2 ? 0 : 1); };
  // A binary netpbm file: `samples` values a pixel from `sample` (quadrant,
  // index), 16 bits each when deep.
  auto source = [&](const std::string& name, const std::string& header, int samples, bool deep,
                    const std::function<int(int, int)>& sample) {
    std::vector<uint8_t> bytes(header.begin(), header.end());
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x)
        for (int k = 0; k < samples; ++k) {
          const int v = sample(quadrant(x, y), k);
          if (deep) bytes.push_back(uint8_t(v >> 8));
          bytes.push_back(uint8_t(v));
        }
    std::ofstream(name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  };
  const std::string side = std::to_string(kSide);
  source("rgb.ppm", "P6\n" + side + " " + side + "\n255\n", 3, false, [&](int q, int k) { return kColour[q][k]; });
  // High bytes the colours, low bytes that differ from them.
  source("deep.ppm", "P6\n" + side + " " + side + "\n65535\n", 3, true,
         [&](int q, int k) { return kColour[q][k] * 256 + 0x5A + k; });
  source("rgba.pam", "P7\nWIDTH " + side + "\nHEIGHT " + side + "\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n", 4,
         false, [&](int q, int k) { return kColour[q][k]; });
  source("grey.pgm", "P5\n" + side + " " + side + "\n255\n", 1, false, [&](int q, int) { return kGrey[q]; });
  source("grey2.pgm", "P5\n" + side + " " + side + "\n255\n", 1, false, [&](int q, int) { return kGrey2[q]; });
  source("greyalpha.pam",
         "P7\nWIDTH " + side + "\nHEIGHT " + side + "\nDEPTH 2\nMAXVAL 255\nTUPLTYPE GRAYSCALE_ALPHA\nENDHDR\n", 2, false,
         [&](int q, int k) { return k == 0 ? kGrey[q] : kColour[q][3]; });

  auto colours = [&](int q) { return kColour[q]; };
  auto opaque = [&](int q) { return Px{kColour[q][0], kColour[q][1], kColour[q][2], 255}; };
  auto grey = [&](int q) { return Px{kGrey[q], kGrey[q], kGrey[q], 255}; };
  auto grey2 = [&](int q) { return Px{kGrey2[q], kGrey2[q], kGrey2[q], 255}; };
  auto greyAlpha = [&](int q) { return Px{kGrey[q], kGrey[q], kGrey[q], kColour[q][3]}; };
  struct Case {
    const char* name;
    std::string args;  // the source and the options before the output
    int colourType, bitDepth, interlace;
    std::vector<std::string> chunks;  // chunks the file must hold
    std::function<Px(int)> expected;  // red, green, blue, alpha of a quadrant
  };
  const Case cases[] = {
      {"8-bit grey", "grey.pgm -define png:color-type=0 -define png:bit-depth=8 PNG:", 0, 8, 0, {}, grey},
      {"2-bit grey", "grey2.pgm -define png:color-type=0 -define png:bit-depth=2 PNG:", 0, 2, 0, {}, grey2},
      {"16-bit RGB", "deep.ppm PNG48:", 2, 16, 0, {}, opaque},
      {"interlaced RGB", "rgb.ppm -interlace PNG PNG24:", 2, 8, 1, {}, opaque},
      {"background and gamma", "rgb.ppm -background '#304050' PNG24:", 2, 8, 0, {"bKGD", "gAMA"}, opaque},
      {"palette with transparency", "rgba.pam -type PaletteAlpha PNG:", 3, 4, 0, {"PLTE", "tRNS"}, colours},
      {"grey with alpha", "greyalpha.pam -define png:color-type=4 PNG:", 4, 8, 0, {}, greyAlpha},
      {"interlaced RGBA", "rgba.pam -interlace PNG PNG32:", 6, 8, 1, {}, colours},
  };
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string name = "Mods/Editor" + std::to_string(index++) + ".png";
    CreatePathFolders(name);
    ASSERT_TRUE(testsupport::Convert(c.args + Quote(name)));
    const auto file = [&] {
      std::ifstream in(name, std::ios::binary);
      return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    ASSERT_GT(file.size(), 33u);
    ASSERT_EQ(file[24], c.bitDepth);
    ASSERT_EQ(file[25], c.colourType);
    ASSERT_EQ(file[28], c.interlace);
    for (const std::string& chunk : c.chunks) ASSERT_NE(file.find(chunk), std::string::npos) << chunk;

    TextureImage t;
    ASSERT_TRUE(DecodeTexture(name.c_str(), t));
    ASSERT_EQ(t.width, kSide);
    ASSERT_EQ(t.height, kSide);
    FaceImage face;
    face.LoadPng(name.c_str());
    ASSERT_EQ(face.mWidth, kSide);
    ASSERT_EQ(face.mHeight, kSide);
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) {
        const Px want = c.expected(quadrant(x, y));
        const Px bgra = {want[2], want[1], want[0], want[3]};
        // Texture rows from the bottom of the picture; portrait rows from the top.
        ASSERT_EQ(PixelOf(t, x, kSide - 1 - y), bgra) << x << "," << y;
        const uint32_t p = face.At(x, y);
        ASSERT_EQ((Px{uint8_t(p), uint8_t(p >> 8), uint8_t(p >> 16), uint8_t(p >> 24)}), bgra) << x << "," << y;
      }
  }
}

TEST_F(TextureFilesTest, NamesWithoutAPictureGiveNothing) {
  int32_t decodes = RenderStats::Get(RenderStats::IMAGE_DECODES);
  TextureImage t;
  EXPECT_FALSE(DecodeTexture("Tex/Missing.BMP", t));
  EXPECT_FALSE(DecodeTexture("Tex/NoDot", t));
  std::ofstream("Tex.tga") << "x";
  EXPECT_FALSE(DecodeTexture("Tex.tga", t));
  std::ofstream("Broken.png") << "not a picture";
  EXPECT_FALSE(DecodeTexture("Broken.png", t));
  EXPECT_TRUE(t.Empty());
  // The pointer is built in: no file is needed.
  ASSERT_TRUE(DecodeTexture(kCursorTextureName, t));
  EXPECT_EQ(t.width, 32);
  EXPECT_EQ(t.height, 32);
  EXPECT_EQ(RenderStats::Get(RenderStats::IMAGE_DECODES), decodes + 5);

  // A bad picture leaves the handler's entry without texture, never a crash.
  int id = mHandler->LoadTexture("Broken.png", false);
  EXPECT_EQ(mHandler->GetTexture(id), nullptr);
  EXPECT_EQ(mHandler->LoadTexture("Broken.png", false), id);
}

TEST_F(TextureFilesTest, IconSheetGetsTimerHalvesAndHeads) {
  // A 320-pixel sheet of 10-pixel cells; only head 5 lies on it.
  WritePng(kIconSheetName, 320, 320, [](int, int) { return Px{50, 60, 70, 255}; });
  WritePng("Heads/Left.png", 4, 2, [](int x, int) { return Px{uint8_t(x == 0 ? 255 : 0), 0, 0, 255}; });
  std::vector<int> asked;
  SetIconSheetSources({[&](int i) -> std::string {
                         asked.push_back(i);
                         return i <= 5 ? "Heads/Left.png" : "";
                       },
                       [](int i) { return i == 5; }});
  SetIconSheetDumps(true);
  TextureImage t;
  ASSERT_TRUE(DecodeTexture(kIconSheetName, t));
  EXPECT_EQ(asked.back(), 6);  // asked until the names ran out

  // Cell 354: column 2, row 11 from the top; its right half is transparent.
  const int y = 320 - 1 - 11 * 10;
  EXPECT_EQ(PixelOf(t, 2 * 10 + 2, y)[3], 255);
  EXPECT_EQ(PixelOf(t, 2 * 10 + 7, y)[3], 0);
  EXPECT_EQ(PixelOf(t, 3 * 10 + 7, y)[3], 0);  // cell 355 as well

  // Head 5 at column 320 + 1 - 16 - 258 = 47, row 17 from the top, mirrored:
  // its red column lands on the right.
  const int headY = 320 - 1 - 17;
  EXPECT_EQ(PixelOf(t, 47 + 3, headY), (Px{0, 0, 255, 255}));
  EXPECT_EQ(PixelOf(t, 47, headY), (Px{0, 0, 0, 255}));

  EXPECT_TRUE(fs::exists("Out/Atlas.BMP"));
  auto atlas = BmpFile::CreateFromFileKeepOrder("Out/Atlas.BMP");
  ASSERT_NE(atlas, nullptr);
  EXPECT_EQ(atlas->mWidth, 320);
  auto icon = BmpFile::CreateFromFileKeepOrder("Out/IconDump/TIMER_BACK_HALF.BMP");
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->mWidth, 10);
  EXPECT_FALSE(fs::exists("Out/IconDump/.BMP"));  // cells without a name are not dumped
}

// A portrait head saved without alpha, as an image editor saves it (made by
// ImageMagick's convert): pasted into the icon sheet in its own colours,
// opaque, its top row at the top.
TEST_F(TextureFilesTest, IconSheetHeadsSavedWithoutAlphaKeepTheirColours) {
  if (!testsupport::ConvertAvailable()) GTEST_SKIP() << "ImageMagick's convert is not installed";
  WritePng(kIconSheetName, 320, 320, [](int, int) { return Px{50, 60, 70, 255}; });
  // 2 x 2: red, green, blue in distinct amounts on every pixel.
  std::ofstream("head.ppm", std::ios::binary) << "P6\n2 2\n255\n"
                                              << "\xC8\x1E\x0A" "\x14\xB4\x28" "\x0A\x28\xDC" "\xFA\xDC\x05";
  CreatePathFolders("Heads/Plain.png");
  ASSERT_TRUE(testsupport::Convert("head.ppm PNG24:Heads/Plain.png"));
  SetIconSheetSources({[](int i) -> std::string { return i <= 5 ? "Heads/Plain.png" : ""; },
                       [](int) { return false; }});
  TextureImage t;
  ASSERT_TRUE(DecodeTexture(kIconSheetName, t));
  // Head 5 at column 47, row 17 from the top; texture rows from the bottom.
  const int top = 320 - 1 - 17;
  EXPECT_EQ(PixelOf(t, 47, top), (Px{10, 30, 200, 255}));
  EXPECT_EQ(PixelOf(t, 48, top), (Px{40, 180, 20, 255}));
  EXPECT_EQ(PixelOf(t, 47, top - 1), (Px{220, 40, 10, 255}));
  EXPECT_EQ(PixelOf(t, 48, top - 1), (Px{5, 220, 250, 255}));
}

TEST_F(TextureFilesTest, TextureCacheRoundTrip) {
  SetDebugOptions("CACHE_TEX 1\n");
  WriteBmp("GUI/Back2.BMP", 64, 16, [](int x, int y) { return std::array<uint8_t, 3>{uint8_t(x), uint8_t(y), 7}; });
  Texturehandler::SetSizeLimit(32);
  int id = mHandler->LoadTexture("GUI/Back2.BMP", false);
  int32_t w, h;
  mHandler->GetSize(id, w, h);
  EXPECT_EQ(w, 32);
  EXPECT_EQ(h, 8);
  // The cache keeps the decoded size and pixels, before halving.
  const std::string cache = "Cache/tex/GUI/Back2.BMP.tex";
  ASSERT_TRUE(fs::exists(cache));
  EXPECT_EQ(fs::file_size(cache), 8u + 64u * 16u * 4u);
  std::ifstream in(cache, std::ios::binary);
  uint8_t header[12];
  in.read(reinterpret_cast<char*>(header), 12);
  EXPECT_EQ(header[0] | header[1] << 8, 64);
  EXPECT_EQ(header[4] | header[5] << 8, 16);
  EXPECT_EQ(header[8], 0);    // pixel (0, 0): blue 0, green 0, red 7
  EXPECT_EQ(header[10], 7);

  // The next run never opens the picture.
  fs::remove("GUI/Back2.BMP");
  Texturehandler second;
  int again = second.LoadTexture("GUI/Back2.BMP", false);
  ASSERT_NE(second.GetTexture(again), nullptr);
  second.GetSize(again, w, h);
  EXPECT_EQ(w, 32);
  EXPECT_EQ(h, 8);
}

TEST_F(TextureFilesTest, CacheFilesThatLieAboutTheirSizeAreRefused) {
  SetDebugOptions("CACHE_TEX 1\n");
  struct Case {
    const char* what;
    uint32_t w, h;
    size_t pixelBytes;
  };
  const Case cases[] = {
      {"short", 4, 4, 4 * 4 * 4 - 1},
      {"long", 4, 4, 4 * 4 * 4 + 4},
      {"huge", 100000, 100000, 16},
      {"wraps", 0x80000000u, 2, 16},
      {"empty", 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string name = std::string("Tex/") + c.what + ".BMP";
    CreatePathFolders(TextureCachePath(name));
    {
      std::ofstream out(TextureCachePath(name), std::ios::binary);
      const uint8_t header[8] = {uint8_t(c.w), uint8_t(c.w >> 8), uint8_t(c.w >> 16), uint8_t(c.w >> 24),
                                 uint8_t(c.h), uint8_t(c.h >> 8), uint8_t(c.h >> 16), uint8_t(c.h >> 24)};
      out.write(reinterpret_cast<const char*>(header), 8);
      std::vector<char> zeros(c.pixelBytes);
      out.write(zeros.data(), std::streamsize(zeros.size()));
    }
    TextureImage t;
    EXPECT_FALSE(ReadTextureCache(name, t));
    EXPECT_TRUE(t.Empty());
    // With the picture present, the handler decodes it instead and mends the cache.
    WriteFlatBmp(name, 2, 2, {1, 2, 3});
    int id = mHandler->LoadTexture(name, false);
    int32_t w, h;
    mHandler->GetSize(id, w, h);
    EXPECT_EQ(w, 2);
    EXPECT_TRUE(ReadTextureCache(name, t));
    EXPECT_EQ(t.width, 2);
  }
}

TEST_F(TextureFilesTest, HandlerKeepsIdsAndMipsForFiles) {
  WriteFlatBmp("Tex/A.BMP", 256, 64, {1, 2, 3});
  int a = mHandler->LoadTexture("Tex/A.BMP", false);
  ASSERT_NE(mHandler->GetTexture(a), nullptr);
  EXPECT_EQ(mHandler->GetTexture(a)->Levels(), 9);
  gfx::LockedRect last = mHandler->GetTexture(a)->Lock(8, gfx::LOCK_READONLY);
  ASSERT_NE(last.bits, nullptr);
  EXPECT_EQ(last.bits[0], 1);  // an even picture averages to itself
  EXPECT_EQ(last.bits[2], 3);
  EXPECT_EQ(last.bits[3], 255);
  mHandler->GetTexture(a)->Unlock(8);

  EXPECT_EQ(mHandler->LoadTexture("Tex/A.BMP", false), a);
  int lower = mHandler->LoadTexture("tex/a.bmp", false);
  EXPECT_NE(lower, a);  // a second entry, though the file system finds the same file
  EXPECT_NE(mHandler->GetTexture(lower), nullptr);

  // A missing file, then the file appears: the id stays, and only a reload reads it.
  int late = mHandler->LoadTexture("Tex/Late.BMP", false);
  EXPECT_EQ(mHandler->GetTexture(late), nullptr);
  WriteFlatBmp("Tex/Late.BMP", 4, 4, {1, 2, 3});
  EXPECT_EQ(mHandler->LoadTexture("Tex/Late.BMP", false), late);
  EXPECT_EQ(mHandler->GetTexture(late), nullptr);
  EXPECT_EQ(mHandler->LoadTexture("Tex/Late.BMP", true), late);
  EXPECT_NE(mHandler->GetTexture(late), nullptr);
}

// Textures are charged to one budget once their size is known: a picture
// that would pass it is left out with a message, and what a released or
// replaced texture held comes back.
TEST_F(TextureFilesTest, TexturesPastTheBudgetAreLeftOutSayingSo) {
  const int64_t before = TextureBudgetUsed();
  const int64_t one = TextureBytes(64, 32);
  EXPECT_EQ(one, 64 * 32 * 4 + 64 * 32 * 4 / 3);
  const int64_t small = TextureBytes(8, 8);
  SetTextureBudget(before + 2 * one + small);
  WriteFlatBmp("Tex/A.BMP", 64, 32, {1, 2, 3});
  WriteFlatBmp("Tex/B.BMP", 64, 32, {4, 5, 6});
  WriteFlatBmp("Tex/C.BMP", 64, 32, {7, 8, 9});
  WriteFlatBmp("Tex/Small.BMP", 8, 8, {7, 8, 9});
  const int a = mHandler->LoadTexture("Tex/A.BMP", false);
  const int b = mHandler->LoadTexture("Tex/B.BMP", false);
  testing::internal::CaptureStderr();
  const int c = mHandler->LoadTexture("Tex/C.BMP", false);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(mHandler->GetTexture(a), nullptr);
  EXPECT_NE(mHandler->GetTexture(b), nullptr);
  EXPECT_EQ(mHandler->GetTexture(c), nullptr);
  EXPECT_NE(said.find("Texture Tex/C.BMP left out"), std::string::npos) << said;
  EXPECT_EQ(TextureBudgetUsed(), before + 2 * one);

  // A's entry takes a small picture: A's share comes back and C fits.
  mHandler->Reload(a, "Tex/Small.BMP");
  EXPECT_EQ(TextureBudgetUsed(), before + one + small);
  mHandler->LoadTexture("Tex/C.BMP", true);
  EXPECT_NE(mHandler->GetTexture(c), nullptr);
  // A lost device frees every texture; shut-down frees the entries.
  mHandler->ReleaseAll();
  EXPECT_EQ(TextureBudgetUsed(), before);
  mHandler->ReloadAll();
  EXPECT_EQ(TextureBudgetUsed(), before + 2 * one + small);
  mHandler.reset();
  EXPECT_EQ(TextureBudgetUsed(), before);
  SetTextureBudget(kDefaultTextureBudget);
}

// A picture that is there but cannot be read is named once, whichever
// reader met it and however often it is asked for; a missing one is not.
TEST_F(TextureFilesTest, UnreadablePicturesAreNamedOnce) {
  WritePng("Tex/Good.png", 2, 2, [](int, int) { return Px{1, 2, 3, 255}; });
  std::string png;
  {
    std::ifstream in("Tex/Good.png", std::ios::binary);
    png.assign(std::istreambuf_iterator<char>(in), {});
  }
  std::ofstream("Tex/Text.png", std::ios::binary) << "hello, not a picture";
  std::ofstream("Tex/Cut.png", std::ios::binary) << png.substr(0, png.size() - 20);  // no pixel data end
  std::ofstream("Tex/Junk.BMP", std::ios::binary) << "BMjunk";
  std::ofstream("Tex/Junk_A.png", std::ios::binary) << "broken alpha";  // an alpha companion
  WritePng("Tex/Junk.png", 2, 2, [](int, int) { return Px{1, 2, 3, 255}; });
  testing::internal::CaptureStderr();
  for (int pass = 0; pass < 2; ++pass) {
    for (const char* name : {"Tex/Text.png", "Tex/Cut.png", "Tex/Junk.BMP", "Tex/Missing.png", "Tex/Junk.png"})
      mHandler->LoadTexture(name, pass == 1);
  }
  const std::string said = testing::internal::GetCapturedStderr();
  auto count = [&](const std::string& text) {
    size_t n = 0;
    for (size_t at = said.find(text); at != std::string::npos; at = said.find(text, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("cannot read Tex/Text.png: not a PNG file\n"), 1u) << said;
  EXPECT_EQ(count("cannot read Tex/Cut.png: damaged PNG"), 1u) << said;
  EXPECT_EQ(count("cannot read Tex/Junk.BMP: not an uncompressed 24-bit bitmap"), 1u) << said;
  EXPECT_EQ(count("cannot read Tex/Junk_A.png: not a PNG file\n"), 1u) << said;
  EXPECT_EQ(count("Missing"), 0u) << said;
  EXPECT_EQ(count("cannot read"), 4u) << said;
  EXPECT_NE(mHandler->GetTexture(mHandler->LoadTexture("Tex/Junk.png", false)), nullptr);
}

// For a device that shows no pixels an entry takes the size a decode would
// give, from the picture's header, with nothing decoded into its texture.
TEST_F(TextureFilesTest, SizesOnlyEntriesTakeTheSizeADecodeGives) {
  WriteFlatBmp("Tex/Five.BMP", 5, 3, {1, 2, 3});
  WriteFlatBmp("Tex/Wide_H.BMP", 1024, 8, {9, 9, 9});
  WritePng("GUI/Pic.png", 3, 2, [](int x, int y) { return Px{uint8_t(x), uint8_t(y), 7, 255}; });
  std::ofstream("Broken.png") << "not a picture";
  struct Case {
    const char* name;
    int32_t w, h;
  };
  const Case cases[] = {{"Tex/Five.BMP", 5, 3},   {"Tex/Wide_H.BMP", 256, 2}, {"GUI/Pic.png", 3, 2},
                        {kCursorTextureName, 32, 32}, {"Broken.png", 0, 0},     {"Tex/Missing.BMP", 0, 0}};
  for (bool sizesOnly : {false, true}) {
    SCOPED_TRACE(sizesOnly ? "sizes only" : "pixels");
    Texturehandler::SetSizesOnly(sizesOnly);
    Texturehandler handler;
    const int32_t decodes = RenderStats::Get(RenderStats::IMAGE_DECODES);
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name);
      const int id = handler.LoadTexture(c.name, false);
      int32_t w = -1, h = -1;
      handler.GetSize(id, w, h);
      EXPECT_EQ(w, c.w);
      EXPECT_EQ(h, c.h);
      gfx::Texture* tex = handler.GetTexture(id);
      ASSERT_EQ(tex != nullptr, c.w > 0);
      if (!tex) continue;
      EXPECT_EQ(tex->Width(), c.w);
      EXPECT_EQ(tex->Height(), c.h);
      EXPECT_EQ(tex->Levels(), MipLevelCount(c.w, c.h));
      gfx::LockedRect top = tex->Lock(0, gfx::LOCK_READONLY);
      ASSERT_NE(top.bits, nullptr);
      const bool anyPixel = std::any_of(top.bits, top.bits + size_t(c.w) * c.h * 4, [](uint8_t b) { return b != 0; });
      EXPECT_EQ(anyPixel, !sizesOnly);
      tex->Unlock(0);
    }
    EXPECT_EQ(RenderStats::Get(RenderStats::IMAGE_DECODES), decodes + 6);  // each load counts as a decode
  }

  // Halved to the size limit as decoded pictures are.
  Texturehandler::SetSizeLimit(4);
  {
    Texturehandler handler;
    int32_t w, h;
    handler.GetSize(handler.LoadTexture("Tex/Five.BMP", false), w, h);
    EXPECT_EQ(w, 2);
    EXPECT_EQ(h, 1);
  }
  // The texture cache's file needs the pixels, so they are decoded.
  SetDebugOptions("CACHE_TEX 1\n");
  {
    Texturehandler handler;
    handler.LoadTexture("GUI/Pic.png", false);
    EXPECT_TRUE(fs::exists("Cache/tex/GUI/Pic.png.tex"));
  }
}

// A decode started ahead reads its files at once and decodes them on a
// worker; the load that takes it gets the pictures as they were then, what
// libpng said at that moment, and the icon sheet's finishing of the moment
// of the load.
TEST_F(TextureFilesTest, PicturesDecodedAheadAreTheFilesAsTheyWereAskedFor) {
  WritePng("GUI/Pic.png", 3, 2, [](int x, int y) { return Px{uint8_t(10 * x), uint8_t(10 * y), 200, 255}; });
  WritePng("GUI/Pic_A.png", 3, 2, [](int x, int y) { return Px{0, 0, uint8_t(100 + x + 3 * y), 255}; });
  // A picture whose pixel data is damaged: libpng reports it.
  WritePng("GUI/Bad.png", 16, 16, [](int x, int y) { return Px{uint8_t(x * y), uint8_t(x), uint8_t(y), 255}; });
  {
    std::fstream f("GUI/Bad.png", std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(std::streamoff(fs::file_size("GUI/Bad.png") - 20));
    f.write("\xff\x00\xff\x00", 4);
  }
  // The same damage in a file that only the decode ahead meets.
  fs::copy_file("GUI/Bad.png", "GUI/Bad2.png", fs::copy_options::overwrite_existing);
  WritePng(kIconSheetName, 320, 320, [](int, int) { return Px{50, 60, 70, 255}; });
  WritePng("Heads/Left.png", 4, 2, [](int x, int) { return Px{uint8_t(x == 0 ? 255 : 0), 0, 0, 255}; });

  TextureImage pic, bad;
  ASSERT_TRUE(DecodeTexture("GUI/Pic.png", pic));
  testing::internal::CaptureStderr();
  const bool badDecodes = DecodeTexture("GUI/Bad.png", bad);
  const std::string badSays = testing::internal::GetCapturedStderr();
  ASSERT_NE(badSays, "");

  testing::internal::CaptureStderr();
  DecodeAhead({"GUI/Pic.png", "GUI/Bad.png", "GUI/Bad2.png", kIconSheetName, "Tex/Five.BMP"});
  for (const char* gone : {"GUI/Pic.png", "GUI/Pic_A.png", "GUI/Bad.png", "GUI/Bad2.png", kIconSheetName})
    fs::remove(gone);
  // The sheet's heads come from the sources of the moment of the load.
  SetIconSheetSources({[](int i) -> std::string { return i <= 5 ? "Heads/Left.png" : ""; },
                       [](int i) { return i == 5; }});
  const int32_t decodes = RenderStats::Get(RenderStats::IMAGE_DECODES);
  TextureImage t;
  ASSERT_TRUE(DecodeTexture("GUI/Pic.png", t));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");  // nothing said before its result was taken
  EXPECT_EQ(t.width, 3);
  EXPECT_EQ(t.pixels, pic.pixels);
  EXPECT_EQ(PixelOf(t, 2, 1)[3], 102);  // the alpha companion was read ahead too

  // libpng's words come again; the file itself is named only once.
  const std::string libpngSays = badSays.substr(0, badSays.find("ormhold: cannot read"));
  ASSERT_NE(libpngSays, badSays);
  testing::internal::CaptureStderr();
  EXPECT_EQ(DecodeTexture("GUI/Bad.png", t), badDecodes);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), libpngSays);
  if (badDecodes) {
    EXPECT_EQ(t.pixels, bad.pixels);
  }
  // A file first met ahead is named when its result is taken, after libpng.
  testing::internal::CaptureStderr();
  EXPECT_EQ(DecodeTexture("GUI/Bad2.png", t), badDecodes);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            libpngSays + "ormhold: cannot read GUI/Bad2.png: damaged PNG pixel data\n");

  ASSERT_TRUE(DecodeTexture(kIconSheetName, t));
  EXPECT_EQ(PixelOf(t, 47 + 3, 320 - 1 - 17), (Px{0, 0, 255, 255}));  // head 5, mirrored
  EXPECT_EQ(RenderStats::Get(RenderStats::IMAGE_DECODES), decodes + 4);

  // Each is taken once: the next decode reads the files, which are gone.
  EXPECT_FALSE(DecodeTexture("GUI/Pic.png", t));
  // Nothing is decoded ahead for a handler that loads only sizes.
  WritePng("GUI/Pic.png", 3, 2, [](int, int) { return Px{1, 2, 3, 255}; });
  Texturehandler::SetSizesOnly(true);
  mHandler->DecodeAhead({"GUI/Pic.png"});
  fs::remove("GUI/Pic.png");
  Texturehandler::SetSizesOnly(false);
  EXPECT_FALSE(DecodeTexture("GUI/Pic.png", t));
}

// Bitmaps decode ahead too: the picture and its colour companions are read
// when asked for and decoded on a worker, the name rules apply there, and a
// damaged file is named only when its result is taken.
TEST_F(TextureFilesTest, BitmapsDecodedAheadAreTheFilesAsTheyWereAskedFor) {
  // Width 5 pads every file row, so a worker reading the rows from memory
  // must skip the padding as the file reader does.
  WriteBmp("Tex/Five.BMP", 5, 3, [](int x, int y) {
    return std::array<uint8_t, 3>{uint8_t(10 * x + y), uint8_t(100 + y), uint8_t(x + 1)};
  });
  WriteBmp("Tex/Five_A.BMP", 5, 3, [](int x, int y) { return std::array<uint8_t, 3>{uint8_t(40 + x + 5 * y), 0, 0}; });
  WriteBmp("Tex/Five_G.BMP", 5, 3, [](int x, int) { return std::array<uint8_t, 3>{uint8_t(x == 2 ? 7 : 100), 0, 0}; });
  WriteFlatBmp("Tex/Ground_H.BMP", 1024, 512, {90, 0, 0});
  // A bitmap of 32 bits a pixel: there, but not a form the reader takes.
  WriteFlatBmp("Tex/Deep.BMP", 2, 2, {1, 2, 3});
  {
    std::fstream f("Tex/Deep.BMP", std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(28);
    f.write("\x20", 1);
  }

  TextureImage five, ground;
  ASSERT_TRUE(DecodeTexture("Tex/Five.BMP", five));
  ASSERT_TRUE(DecodeTexture("Tex/Ground_H.BMP", ground));
  EXPECT_EQ(PixelOf(five, 3, 2), (Px{32, 100, 4, 53}));  // "_G" gives green, "_A" alpha
  EXPECT_EQ(PixelOf(five, 2, 1), (Px{21, 7, 3, 47}));

  testing::internal::CaptureStderr();
  DecodeAhead({"Tex/Five.BMP", "Tex/Ground_H.BMP", "Tex/Deep.BMP", kCursorTextureName});
  for (const char* gone : {"Tex/Five.BMP", "Tex/Five_A.BMP", "Tex/Five_G.BMP", "Tex/Ground_H.BMP", "Tex/Deep.BMP"})
    fs::remove(gone);
  const int32_t decodes = RenderStats::Get(RenderStats::IMAGE_DECODES);
  TextureImage t;
  ASSERT_TRUE(DecodeTexture("Tex/Five.BMP", t));
  EXPECT_EQ(t.width, 5);
  EXPECT_EQ(t.pixels, five.pixels);
  ASSERT_TRUE(DecodeTexture("Tex/Ground_H.BMP", t));
  EXPECT_EQ(t.width, 256);
  EXPECT_EQ(t.pixels, ground.pixels);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");  // nothing said before its result was taken

  testing::internal::CaptureStderr();
  EXPECT_FALSE(DecodeTexture("Tex/Deep.BMP", t));
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "ormhold: cannot read Tex/Deep.BMP: not an uncompressed 24-bit bitmap of at most 4096 x 4096 pixels\n");
  // The built-in pointer is never read from a file, ahead or not.
  ASSERT_TRUE(DecodeTexture(kCursorTextureName, t));
  EXPECT_EQ(t.width, kBuiltinCursorSide);
  EXPECT_EQ(RenderStats::Get(RenderStats::IMAGE_DECODES), decodes + 4);

  // Each is taken once: the next decode reads the files, which are gone.
  EXPECT_FALSE(DecodeTexture("Tex/Five.BMP", t));

  // A device found to need only sizes drops what was decoded ahead: the
  // load then reads the file as it is now.
  WriteFlatBmp("Tex/Late.BMP", 2, 2, {1, 2, 3});
  mHandler->DecodeAhead({"Tex/Late.BMP"});
  Texturehandler::SetSizesOnly(true);
  Texturehandler::SetSizesOnly(false);
  fs::remove("Tex/Late.BMP");
  WriteFlatBmp("Tex/Late.BMP", 3, 2, {9, 8, 7});
  ASSERT_TRUE(DecodeTexture("Tex/Late.BMP", t));
  EXPECT_EQ(t.width, 3);
  EXPECT_EQ(PixelOf(t, 1, 1), (Px{9, 8, 7, 255}));
}
