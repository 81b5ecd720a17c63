// The developer surface painter and its loaders, on small surfaces and tile
// files made in a temporary working folder.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "NullDeviceFixture.h"
#include "core/data/DebugOpts.h"
#include "core/files/FileServices.h"
#include "core/files/PakFile.h"
#include "core/math/Noise.h"
#include "imaging/BmpFile.h"
#include "render/textures/SurfaceFiles.h"
#include "render/textures/SurfacePainter.h"
#include "render/textures/Texturehandler.h"

namespace fs = std::filesystem;

namespace {

// Gives each test its own working folder and keeps the process-wide state that the tests change:
// the current folder, the disk fallback, the height function, the lava scale and the debug
// options. A new test that changes another global has to save and restore it here too.
class SurfaceTest : public NullDeviceTest {
 protected:
  void SetUp() override {
    NullDeviceTest::SetUp();
    InitNoise();
    mOldCwd = fs::current_path();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The test's name and the fixture's address keep the folders of different tests apart.
    mRoot = fs::temp_directory_path() /
            (std::string("ormhold-surface-") + info->name() + "-" + std::to_string(reinterpret_cast<uintptr_t>(this)));
    fs::remove_all(mRoot);
    fs::create_directories(mRoot / "work");
    // Working one level below the root leaves room for a "Raw" folder beside the working folder,
    // where the cloud test puts its tiles.
    fs::current_path(mRoot / "work");
    mOldFallback = PakManager::sDiskFallback;
    PakManager::sDiskFallback = true;
    // The unnamed stream closes at the end of this statement, so the text is on disk before
    // LoadDebugOpts reads it.
    std::ofstream("DebugOpts.txt") << "CACHE_TEX 0\n";
    LoadDebugOpts();
    mOldHeight = gSurfaceHeight;
    mOldScale = gLavaHeightScale;
  }
  void TearDown() override {
    gSurfaceHeight = mOldHeight;
    gLavaHeightScale = mOldScale;
    PakManager::sDiskFallback = mOldFallback;
    // Leave the folder before deleting it, as some systems refuse to remove the current one. The
    // error code keeps a failed removal from throwing.
    fs::current_path(mOldCwd);
    std::error_code ec;
    fs::remove_all(mRoot, ec);
    // Read again only now that the old folder is current, so that the test's own options file is
    // no longer the one found.
    LoadDebugOpts();
    NullDeviceTest::TearDown();
  }

  fs::path mRoot, mOldCwd;
  bool mOldFallback = false;
  HeightFunction mOldHeight = nullptr;
  float mOldScale = 0;
};

struct Pixels {
  uint8_t colour[3], second[3], normal[3], fourth[3];
  // The result points into this object, which must therefore outlive the painter's call.
  SurfacePixels Out() { return {colour, second, normal, fourth}; }
};

// Painters paint straight onto these; the normal is still in world space.
Pixels Paint(SurfacePainterFn painter, const Vec3& p) {
  Pixels px{};
  painter(px.Out(), p);
  return px;
}

}  // namespace

TEST_F(SurfaceTest, SamplePointsCoverTheCapsAndTheBand) {
  constexpr int kSize = 64;
  for (int row = 0; row < kSize; ++row)
    for (int column = 0; column < kSize; ++column) {
      // At size 64 the upper 32 rows hold two 32 x 32 squares, one for each cap, and the lower 32
      // rows hold the band.
      const Vec3 p = SurfaceSamplePoint(row, column, kSize);
      ASSERT_NEAR(xm::Length(p), 1.0f, 1e-5f) << row << "," << column;
      if (row < kSize / 2) {
        // Left disc: the lower cap; right disc: the upper one.
        ASSERT_EQ(p.y <= 0, column < kSize / 2) << row << "," << column;
      }
    }
  // Disc centres are the poles, their square's corners reach the equator.
  const Vec3 south = SurfaceSamplePoint(16, 16, kSize), north = SurfaceSamplePoint(16, 48, kSize);
  EXPECT_NEAR(south.y, -1, 1e-6f) << south.x << " " << south.z;
  EXPECT_NEAR(north.y, 1, 1e-6f);
  EXPECT_NEAR(SurfaceSamplePoint(0, 0, kSize).y, 0, 1e-3f);
  EXPECT_NEAR(SurfaceSamplePoint(0, 32, kSize).y, 0, 1e-3f);
  // Band: the equator three quarters down, the angle running with the column.
  const Vec3 e0 = SurfaceSamplePoint(48, 0, kSize), e16 = SurfaceSamplePoint(48, 16, kSize);
  // Column 16 of 64 is a quarter turn, which takes the point from +z to +x.
  EXPECT_NEAR(e0.z, 1, 1e-6f);
  EXPECT_NEAR(e16.x, 1, 1e-6f);
  // The band starts at the south pole in row 32 and reaches the equator 16 rows later, in row 48.
  EXPECT_NEAR(SurfaceSamplePoint(32, 5, kSize).y, -1, 1e-6f);
}

// The painter hands over world-space normals that equal the sphere's own, so turning them into the
// tangent frame must leave only the outward part, at any pixel of caps or band.
TEST_F(SurfaceTest, NormalsStraightOutOfTheSphereBecomeFlatInEveryPixel) {
  const auto outward = [](const SurfacePixels& out, const Vec3& p) {
    const Vec3 n = xm::Normalise(p);
    // Maps -1..1 to 0..255 and cuts off the fraction: 0 gives 127, 1 gives 255.
    out.normal[0] = uint8_t((n.z + 1) / 2 * 255);
    out.normal[1] = uint8_t((n.y + 1) / 2 * 255);
    out.normal[2] = uint8_t((n.x + 1) / 2 * 255);
    for (uint8_t* px : {out.colour, out.second, out.fourth}) px[0] = px[1] = px[2] = 7;
  };
  ASSERT_TRUE(PaintSurface(outward, 2.0f, "Flat", 32));
  BmpFile normal;
  ASSERT_TRUE(normal.Load("Town/FlatN.BMP", false));
  ASSERT_EQ(normal.mWidth, 32);
  ASSERT_EQ(normal.mHeight, 32);
  for (int i = 0; i < 32 * 32; ++i) {
    const uint8_t* px = normal.mPixels + i * 3;  // blue, green, red = z, y, x
    // The painter's normal was already cut to bytes before it was turned, so the result may be a
    // few levels off 255, 127, 127.
    ASSERT_GE(px[0], 250) << i;
    ASSERT_NEAR(px[1], 127, 3) << i;
    ASSERT_NEAR(px[2], 127, 3) << i;
  }
  // The constant 7 must reach the other three layers unchanged, which also shows that only the
  // normal layer is transformed.
  for (const char* name : {"Town/Flat.BMP", "Town/Flat_A.BMP", "Town/FlatN_A.BMP"}) {
    BmpFile layer;
    ASSERT_TRUE(layer.Load(name, false)) << name;
    EXPECT_EQ(layer.mPixels[0], 7) << name;
  }
}

TEST_F(SurfaceTest, TangentFramesAreOrthonormalAndFaceOut) {
  // The second point has length 0.95, so the frame must normalise for itself. The last is a pole,
  // where a tangent taken from the vertical axis alone would vanish.
  for (const Vec3& p : {Vec3(0, 0, 1), Vec3(0.3f, -0.9f, 0.1f), Vec3(1, 0, 0), Vec3(0, 1, 0)})
    for (bool cap : {true, false}) {
      Vec3 t, b, n;
      SurfaceTangentFrame(p, cap, t, b, n);
      EXPECT_NEAR(xm::Length(t), 1, 1e-5f);
      EXPECT_NEAR(xm::Length(b), 1, 1e-5f);
      EXPECT_NEAR(xm::Dot(t, b), 0, 1e-5f);
      EXPECT_NEAR(xm::Dot(t, n), 0, 1e-5f);
      EXPECT_NEAR(xm::Dot(n, xm::Normalise(p)), 1, 1e-5f);
    }
}

// With a height that never changes the normals stay flat, so each painter's
// layers can be read off the height alone.
TEST_F(SurfaceTest, PaintersLayersFollowTheirHeight) {
  struct Case {
    const char* what;
    SurfacePainterFn painter;
    float height;
    uint8_t colourBgr[3];
    uint8_t second;
    uint8_t fourth;
  };
  // The last lava row follows the same sum as the one before: B = 252 lies 42 above 210, 42 x 255
  // / 45 = 238, and twice that, 476, is capped at 255.
  const Case cases[] = {
      {"lunar", PaintLunar, 0.5f, {191, 191, 191}, 7, 0},     // g = 127
      {"lunar high", PaintLunar, 1.0f, {255, 255, 255}, 63, 0},
      {"water", PaintWater, 0.0f, {0, 0, 0}, 128, 0},         // colour checked apart: it has noise
      {"lava crust", PaintLava, 0.5f, {128, 128, 128}, 31, 0},  // B = 127
      {"lava glow", PaintLava, 0.9f, {0, 0, 255}, 0, 214},       // B = 229: (19 x 255 / 45) x 2
      {"lava white-hot", PaintLava, 0.99f, {0, 0, 255}, 0, 255},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    static float sHeight;
    // The lambda below captures nothing, so it reads the height from a static that each case sets
    // before painting.
    sHeight = c.height;
    gSurfaceHeight = [](const Vec3&) { return sHeight; };
    const Vec3 p = xm::Normalise(Vec3(0.2f, 0.5f, 0.8f));
    const Pixels px = Paint(c.painter, p);
    if (c.painter != PaintWater) {
      EXPECT_EQ(px.colour[0], c.colourBgr[0]);
      EXPECT_EQ(px.colour[2], c.colourBgr[2]);
      // The green of glowing lava is not compared, so the 0 in those two rows of the table is no
      // expected value.
      if (c.painter != PaintLava || c.height < 0.8f) {
        EXPECT_EQ(px.colour[1], c.colourBgr[1]);
      }
    } else {
      // Water's blue varies with the noise, so only its range of 96 to 128 is fixed.
      EXPECT_GE(px.colour[0], 96);
      EXPECT_LE(px.colour[0], 96 + 32);
    }
    EXPECT_EQ(px.second[0], c.second);
    EXPECT_EQ(px.fourth[0], c.fourth);
    // World-space normal along the point: (x, y, z) packed as red, green, blue.
    EXPECT_NEAR(px.normal[2], (p.x + 1) / 2 * 255, 2);
    // Here p is about (0.207, 0.518, 0.830), which packs to red 153, green 193 and blue 233; the
    // tolerance of 2 absorbs rounding.
    EXPECT_NEAR(px.normal[1], (p.y + 1) / 2 * 255, 2);
    EXPECT_NEAR(px.normal[0], (p.z + 1) / 2 * 255, 2);
  }
}

TEST_F(SurfaceTest, RisingGroundTiltsTheNormalAway) {
  // Height growing along x: the normal at a point facing z leans towards -x.
  gSurfaceHeight = [](const Vec3& q) { return 0.5f + 5.0f * q.x; };
  const Pixels px = Paint(PaintLunar, Vec3(0, 0, 1));
  // A level under 120 needs an x below about -0.06, a clear lean rather than a rounding error.
  EXPECT_LT(px.normal[2], 120);  // red = x, below the flat 127
}

TEST_F(SurfaceTest, HeightFunctionsStayInTheirRanges) {
  for (int i = 0; i < 200; ++i) {
    // Unrelated frequencies scatter the directions over the sphere, and the length of 1.7 takes
    // the points off the unit sphere.
    const Vec3 p = xm::Scale(xm::Normalise(Vec3(std::sin(i * 1.3f), std::cos(i * 0.7f), std::sin(i * 0.31f + 1))), 1.7f);
    const float crater = CraterHeight(p), ridge = RidgeHeight(p), wave = WaveHeight(p), cell = RoundedCellHeight(p);
    EXPECT_GE(crater, 0.0f);
    EXPECT_LE(crater, 1.0f);
    EXPECT_GE(ridge, 0.0f);
    EXPECT_LE(ridge, 1.0f + 1e-6f);
    EXPECT_GE(wave, 0.2f);
    EXPECT_LE(wave, 0.8f);
    // The floor is the height of a unit sphere 0.75 away from its axis: sqrt(1 - 0.5625), about
    // 0.661.
    EXPECT_GE(cell, std::sqrt(1 - 0.75f * 0.75f) - 1e-6f);
    EXPECT_LE(cell, 1.0f);
  }
}

TEST_F(SurfaceTest, AllFiveSurfacesWriteTheirSetsAndLoadBackByName) {
  EXPECT_EQ(PaintAllSurfaces(16), 5);
  for (const char* name : {"Lunar", "lava3", "lava", "rough", "water"})
    for (const char* suffix : kSurfaceSuffixes) {
      const fs::path file = fs::path("Town") / (std::string(name) + suffix);
      EXPECT_TRUE(fs::exists(file)) << file;
    }
  EXPECT_FLOAT_EQ(gLavaHeightScale, 500.0f);

  SurfaceSet set;
  // The result tells whether the set took on a new name, not whether files were found: it is false
  // for the name already held and true for "missing", whose layers are then all null.
  EXPECT_TRUE(set.Load("lava3"));
  for (int i = 0; i < kSurfaceLayers; ++i) {
    ASSERT_NE(set.Pixels(i), nullptr) << i;
    EXPECT_EQ(set.Layer(i).mWidth, 16);
  }
  // Loaded red first: the first byte is the file's third.
  BmpFile fileOrder;
  ASSERT_TRUE(fileOrder.Load("Town/lava3.BMP", false));
  // Bytes 0 and 2 trade places between the file's blue-first order and the set's red-first order.
  EXPECT_EQ(set.Pixels(0)[0], fileOrder.mPixels[2]);
  EXPECT_EQ(set.Pixels(0)[2], fileOrder.mPixels[0]);

  EXPECT_FALSE(set.Load("lava3"));
  EXPECT_TRUE(set.Load("missing"));
  EXPECT_EQ(set.Name(), "missing");
  for (int i = 0; i < kSurfaceLayers; ++i) EXPECT_EQ(set.Pixels(i), nullptr);
}

TEST_F(SurfaceTest, CloudStripTurnsEachTileAQuarterTurn) {
  fs::create_directories(mRoot / "Raw");
  for (int t = 0; t < 2; ++t) {
    BmpFile tile;
    tile.Allocate(kCloudTile, kCloudTile);
    for (int y = 0; y < kCloudTile; ++y)
      for (int x = 0; x < kCloudTile; ++x) {
        uint8_t* px = tile.mPixels + (size_t(y) * kCloudTile + x) * 3;
        // Each pixel records where it came from. A byte wraps at 256, so red carries the tile and
        // the high parts of x and y: tile 1 at x = 300, y = 7 becomes 44, 7, 110.
        px[0] = uint8_t(x);
        px[1] = uint8_t(y);
        px[2] = uint8_t(t * 100 + (x >> 8) * 10 + (y >> 8));
      }
    ASSERT_TRUE(tile.Save((mRoot / "Raw" / ("Sky" + std::to_string(t) + ".BMP")).string().c_str()));
  }
  ASSERT_TRUE(AssembleCloudTexture("Sky", 2));
  BmpFile strip;
  ASSERT_TRUE(strip.Load("Clouds/Sky.BMP", false));
  ASSERT_EQ(strip.mWidth, 2048);
  ASSERT_EQ(strip.mHeight, 512);
  for (int quarter = 0; quarter < 4; ++quarter)
    for (int r : {0, 3, 300, 511})
      for (int c : {0, 7, 260, 511}) {
        const uint8_t* px = strip.mPixels + (size_t(r) * 2048 + size_t(quarter) * 512 + c) * 3;
        // Strip row r comes from source column 511 - r, and strip column c from source row c. For
        // r = 3, c = 7 that is x = 508, y = 7, so blue is 252 and red ends in 10.
        const int sx = 511 - r, sy = c;  // the source pixel
        // With two tiles for four quarters, the last tile fills the remaining ones: quarters 1, 2
        // and 3 all show tile 1.
        const int tile = std::min(quarter, 1);
        ASSERT_EQ(px[0], uint8_t(sx)) << quarter << " " << r << " " << c;
        ASSERT_EQ(px[1], uint8_t(sy));
        ASSERT_EQ(px[2], uint8_t(tile * 100 + (sx >> 8) * 10 + (sy >> 8)));
      }

  // Without tiles the strip is written black.
  ASSERT_TRUE(AssembleCloudTexture("None", 4));
  BmpFile black;
  ASSERT_TRUE(black.Load("Clouds/None.BMP", false));
  EXPECT_EQ(std::count(black.mPixels, black.mPixels + 2048 * 512 * 3, 0), 2048 * 512 * 3);
}

TEST_F(SurfaceTest, RawBitmapKeysOutItsMagentaAndLoadsAsAHandlerTexture) {
  // Three pixels a row and no row padding, unlike a proper bitmap.
  const uint8_t pixels[2][3][3] = {{{10, 20, 30}, {250, 5, 250}, {255, 0, 255}},
                                   {{249, 0, 255}, {255, 6, 255}, {1, 2, 3}}};
  {
    // The block closes both streams, so the files are complete before they are decoded.
    uint8_t header[kBmpHeaderSize];
    MakeBmpHeader(header, 3, 2);
    std::ofstream f("Raw.BMP", std::ios::binary);
    f.write(reinterpret_cast<const char*>(header), sizeof header);
    f.write(reinterpret_cast<const char*>(pixels), sizeof pixels);
    std::ofstream g("Short.BMP", std::ios::binary);
    g.write(reinterpret_cast<const char*>(header), sizeof header);
    // The header still promises 3 x 2 pixels, 18 bytes, but only 10 follow.
    g.write(reinterpret_cast<const char*>(pixels), 10);
  }
  TextureImage image;
  ASSERT_TRUE(DecodeBmpRaw("Raw.BMP", image));
  ASSERT_EQ(image.width, 3);
  ASSERT_EQ(image.height, 2);
  // These pin the edges of the key: 250, 5, 250 is still keyed, while blue 249 or green 6 is not.
  // A keyed pixel loses its colour as well as its alpha.
  const uint8_t want[6][4] = {{10, 20, 30, 255}, {0, 0, 0, 0}, {0, 0, 0, 0},
                              {249, 0, 255, 255}, {255, 6, 255, 255}, {1, 2, 3, 255}};
  for (int i = 0; i < 6; ++i)
    for (int k = 0; k < 4; ++k) EXPECT_EQ(image.pixels[size_t(i) * 4 + k], want[i][k]) << i << " " << k;
  EXPECT_FALSE(DecodeBmpRaw("Short.BMP", image));
  EXPECT_FALSE(DecodeBmpRaw("Missing.BMP", image));

  EXPECT_EQ(LoadTextureBmpRaw("Raw.BMP"), -1);  // no handler yet
  Texturehandler handler;
  const int id = LoadTextureBmpRaw("Raw.BMP");
  EXPECT_GE(id, 0);
  // The raw loader registers the picture under its name, so an ordinary load finds the same entry
  // instead of adding one.
  EXPECT_EQ(handler.LoadTexture("Raw.BMP", false), id);
  EXPECT_EQ(LoadTextureBmpRaw("Missing.BMP"), -1);
  // The missing file left no entry behind.
  EXPECT_EQ(handler.GetCount(), 1);

  // A fixed slot takes such an id and the handler says which.
  testing::internal::CaptureStdout();
  handler.SetSlotTexture(25, "Raw.BMP");
  handler.SetSlotTexture(26, "Missing.BMP");
  handler.SetSlotTexture(TEX_SLOT_COUNT, "Raw.BMP");  // outside the table: nothing
  // Exactly two lines: the slot past the end is ignored without a message, while the missing
  // picture is reported with id -1.
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Texture loaded, tex:25 id:" + std::to_string(id) + "\nTexture loaded, tex:26 id:-1\n");
  EXPECT_EQ(handler.gettextureid(25), id);
  EXPECT_EQ(handler.gettextureid(26), -1);
  EXPECT_EQ(handler.GetCount(), 1);
}
