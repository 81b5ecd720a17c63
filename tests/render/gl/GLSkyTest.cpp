// The sky drawn by the OpenGL device: the map view's sky at night, at dusk
// and by day, a moon close up, and the battle's cloud band. Textures are
// small pictures the test paints into a temporary working folder; the ball
// is a test mesh; the effect is a stand-in with the sky's techniques. The
// images go to $ORMHOLD_TEST_OUTPUT/render/ for a person to look at.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include "../SkyMeshes.h"
#include "GLFixture.h"
#include "core/data/DebugOpts.h"
#include "core/files/FileServices.h"
#include "core/files/PakFile.h"
#include "core/math/Noise.h"
#include "imaging/BmpFile.h"
#include "imaging/PngFile.h"
#include "platform/gfx/Effect.h"
#include "render/gfx/D3DDevice.h"
#include "render/gfx/Gfx.h"
#include "render/gfx/Technique.h"
#include "render/sky/Sky.h"
#include "render/sky/SkyInputs.h"
#include "render/sky/StarBatch.h"
#include "core/math/ScreenCoords.h"
#include "render/gfx/ShaderPath.h"
#include "render/textures/Texturehandler.h"
#include "support/ScratchFolder.h"

namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 256, kHeight = 192;

const char* const kVertexShader = R"(
in vec3 aPosition;
in vec2 aTexCoord0;
in vec4 aColour0;
uniform mat4 g_mWVP;
out vec2 vUv;
out vec4 vColour;
void main() {
  gl_Position = g_mWVP * vec4(aPosition, 1.0);
  vUv = aTexCoord0;
  vColour = aColour0;
})";

// The fade scales the coverage, so a faded layer adds or replaces less.
const char* const kFadedTexture = R"(
in vec2 vUv;
in vec4 vColour;
uniform sampler2D sStage0;
uniform float gUIFader;
void main() {
  vec4 t = texture(sStage0, vUv);
  oColour = vec4(t.rgb * vColour.rgb, t.a * vColour.a * gUIFader);
})";

const char* const kColouredTexture = R"(
in vec2 vUv;
in vec4 vColour;
uniform sampler2D sStage0;
void main() { oColour = texture(sStage0, vUv) * vColour; })";

struct Bgr {
  uint8_t b, g, r;
};

void WriteBmp(const std::string& name, int w, int h, const std::function<Bgr(float u, float v)>& pixel) {
  CreatePathFolders(name);
  BmpFile bmp;
  bmp.Allocate(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const Bgr c = pixel((x + 0.5f) / w, (y + 0.5f) / h);
      uint8_t* p = bmp.mPixels + (size_t(y) * w + x) * 3;
      p[0] = c.b, p[1] = c.g, p[2] = c.r;
    }
  ASSERT_TRUE(bmp.Save(name.c_str()));
}

uint8_t ToByte(float f) { return uint8_t(std::clamp(f, 0.0f, 1.0f) * 255.0f); }

// Tiling noise in 0..1 from the 3D gradient noise on a torus.
float TileNoise(float u, float v, float scale) {
  const double a = u * 6.2831853, b = v * 6.2831853;
  const double n = PerlinNoise3D(scale * std::cos(a), scale * std::sin(a), scale * (std::cos(b) + 2 * std::sin(b)));
  return float(std::clamp(0.5 + 0.7 * n, 0.0, 1.0));
}

void PaintTextures() {
  // Stars: scattered points of light on black.
  WriteBmp("Stars.BMP", 256, 128, [](float u, float v) {
    const uint32_t h = uint32_t(u * 256) * 73856093u ^ uint32_t(v * 128) * 19349663u;
    const uint8_t s = (h % 61u) == 0 ? uint8_t(160 + h % 96u) : 0;
    return Bgr{s, s, s};
  });
  for (int layer = 0; layer < 2; ++layer)
    WriteBmp(layer == 0 ? "Clouds/MapCloud.bmp" : "Clouds/MapCloud1.bmp", 128, 64, [layer](float u, float v) {
      const float c = std::max(0.0f, TileNoise(u, v, layer == 0 ? 2.0f : 3.5f) - 0.45f) * 1.4f;
      return Bgr{ToByte(c), ToByte(c * 0.95f), ToByte(c * 0.9f)};
    });
  WriteBmp("Clouds/Cirrus.BMP", 64, 64, [](float u, float v) {
    const uint8_t c = ToByte(0.3f + 0.7f * TileNoise(u * 0.25f, v, 4.0f));
    return Bgr{c, c, c};
  });
  // The moon: a quarter disc with its centre at texture (0, 0), the last
  // row of the file being v = 0.
  std::vector<uint8_t> moon(64 * 64 * 4, 0);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      const float u = (x + 0.5f) / 64, v = 1 - (y + 0.5f) / 64;
      uint8_t* p = &moon[(size_t(y) * 64 + x) * 4];
      const uint8_t g = uint8_t(200 + 40 * TileNoise(u, v, 3.0f));
      p[0] = p[1] = p[2] = g;
      p[3] = std::hypot(u, v) < 0.98f ? 255 : 0;
    }
  CreatePathFolders("Tex/Moon.png");
  ASSERT_TRUE(SavePng("Tex/Moon.png", moon.data(), 64, 64));
}

struct Luma {
  double mean = 0;
  int max = 0;
  double red = 0, blue = 0;
};

Luma Measure(const gfx::ReadbackImage& img, int y0, int y1) {
  Luma m;
  long n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = 0; x < img.width; ++x) {
      const uint8_t* p = &img.rgba[(size_t(y) * img.width + x) * 4];
      const int l = (p[0] * 3 + p[1] * 6 + p[2]) / 10;
      m.mean += l;
      m.red += p[0];
      m.blue += p[2];
      m.max = std::max(m.max, l);
      ++n;
    }
  m.mean /= n;
  m.red /= n;
  m.blue /= n;
  return m;
}

struct TimeOfDay {
  float skyValue;
  Vec4 first, second;
  float cloudFade;
  float clear[3];
};

class GLSkyTest : public GLGfxTest {
 protected:
  void SetUp() override {
    GLGfxTest::SetUp();
    // A larger picture than the shared fixture's.
    UseLargerDevice(kWidth, kHeight);
    if (HasFatalFailure()) return;

    InitNoise();
    ASSERT_TRUE(mScratch.MakeAndEnter("glsky"));
    mDir = mScratch.Path();
    mOldFallback = PakManager::sDiskFallback;
    PakManager::sDiskFallback = true;
    std::ofstream("DebugOpts.txt") << "CACHE_TEX 0\n";
    LoadDebugOpts();
    PaintTextures();
    mHandler = std::make_unique<Texturehandler>();
    mHandler->loadtextures();

    gfx::EffectDesc desc;
    desc.params.push_back({"g_mWVP", gfx::ParamType::Matrix, 1, {}, {}, {}});
    desc.params.push_back({"gUIFader", gfx::ParamType::Float, 1, {1.0f}, {}, {}});
    desc.params.push_back({"g_txScene", gfx::ParamType::Texture, 1, {}, {}, {}});
    desc.techniques.push_back({"ColColTex", {{"P0", kVertexShader, kFadedTexture, {}}}});
    for (const char* name : {"SimpleColTex", "RenderWorldDirectCT"})
      desc.techniques.push_back({name, {{"P0", kVertexShader, kColouredTexture, {}}}});
    std::string log;
    mEffect = Dev().CreateEffect(desc, &log);
    ASSERT_NE(mEffect, nullptr) << log;
    Gfx::SetEffect(mEffect.get());

    mBall = MakeTestBall(16, 32);
    sBall = mBall.get();
    GetSkyInputs() = SkyInputs{};
    GetSkyInputs().builtinMesh = [](int) -> const MeshBuffer* { return sBall; };
  }

  void TearDown() override {
    GetSkyInputs() = SkyInputs{};
    sBall = nullptr;
    mBall.reset();
    Gfx::SetEffect(nullptr);
    mEffect.reset();
    mHandler.reset();
    PakManager::sDiskFallback = mOldFallback;
    mScratch.Remove();
    LoadDebugOpts();
    GLGfxTest::TearDown();
  }

  // A camera at the eye looking along the direction, z up.
  static void Look(const Vec3& eye, const Vec3& direction, float fovDegrees = 70.0f) {
    Gfx::MatrixMode(Gfx::GFX_PROJECTION);
    Gfx::LoadMatrix(xm::PerspectiveFovLH(fovDegrees * 3.14159265f / 180, float(kWidth) / kHeight, 0.5f, 2000));
    Gfx::MatrixMode(Gfx::GFX_VIEW);
    Gfx::LoadMatrix(xm::LookAtLH(eye, xm::Add(eye, direction), Vec3(0, 0, 1)));
    Gfx::MatrixMode(Gfx::GFX_WORLD);
    Gfx::LoadIdentity();
  }

  static void Clear(const float rgb[3]) {
    Gfx::SetClearColour(rgb[0], rgb[1], rgb[2], 1);
    Gfx::Clear(Gfx::GFX_COLOUR_BUFFER_BIT | Gfx::GFX_DEPTH_BUFFER_BIT);
  }

  // The map view's sky, in its order.
  gfx::ReadbackImage DrawMapSky(const TimeOfDay& t) {
    SkyInputs& in = GetSkyInputs();
    in.weather.skyValue = t.skyValue;
    in.weather.colour[0] = t.first;
    in.weather.colour[1] = t.second;
    in.weather.cloudFade = t.cloudFade;
    in.calendarDay = 40;
    in.eye = Vec3(0, 0, 2);
    Look(in.eye, Vec3(0, 1, 0.35f));
    Clear(t.clear);
    const float night = 1 - (1 - t.skyValue) * (1 - t.skyValue);
    Sky::RenderStarDome(night);
    Sky::RenderMoons(false);
    Sky::RenderSkyDome();
    Sky::RenderHorizonGlow(night);
    return Snapshot();
  }

  static inline const MeshBuffer* sBall = nullptr;
  std::unique_ptr<Texturehandler> mHandler;
  std::unique_ptr<gfx::Effect> mEffect;
  std::unique_ptr<MeshBuffer> mBall;
  testsupport::ScratchFolder mScratch;
  fs::path mDir;
  bool mOldFallback = false;
};

const TimeOfDay kNight{1.0f, {0.15f, 0.15f, 0.3f, 0.25f}, {0.05f, 0.05f, 0.2f, 1}, 0.2f, {0.01f, 0.01f, 0.04f}};
const TimeOfDay kDusk{0.5f, {0.9f, 0.45f, 0.2f, 0.35f}, {0.45f, 0.15f, 0.2f, 1}, 0.6f, {0.25f, 0.15f, 0.3f}};
const TimeOfDay kDay{0.0f, {0.9f, 0.9f, 1.0f, 0.4f}, {0.3f, 0.5f, 0.9f, 1}, 1.0f, {0.35f, 0.55f, 0.9f}};

// Rows: the top third is open sky; with this camera the horizon lies near
// row 144, so the bottom rows look down onto the ground plane.
constexpr int kSkyRows = kHeight / 3;

}  // namespace

TEST_F(GLSkyTest, NightSkyIsDarkWithStarsAboveAndDarkerGroundBelow) {
  const gfx::ReadbackImage img = DrawMapSky(kNight);
  const Luma sky = Measure(img, 0, kSkyRows), ground = Measure(img, kHeight - 16, kHeight);
  EXPECT_LT(sky.mean, 100);
  EXPECT_GT(sky.max, 140);  // stars
  // The black ground plane, under nothing but the faint clouds of the ball.
  EXPECT_LT(ground.mean, 30);
  EXPECT_LT(ground.mean, sky.mean * 0.75);
}

TEST_F(GLSkyTest, DuskGlowsWarmAtTheHorizon) {
  const gfx::ReadbackImage img = DrawMapSky(kDusk);
  const Luma glow = Measure(img, 120, 150);
  EXPECT_GT(glow.red, glow.blue + 15);
  EXPECT_GT(glow.mean, Measure(img, kHeight - 8, kHeight).mean);
}

// By day the star dome is left out, so the clear sky shows through the clouds.
TEST_F(GLSkyTest, DaySkyIsBrightAndStarless) {
  const Luma night = Measure(DrawMapSky(kNight), 0, kSkyRows);
  const gfx::ReadbackImage day = DrawMapSky(kDay);  // the picture kept under this test's name
  const Luma sky = Measure(day, 0, kSkyRows);
  EXPECT_GT(sky.mean, 110);
  EXPECT_GT(sky.blue, sky.red);
  EXPECT_GT(sky.mean, night.mean + 40);
}

TEST_F(GLSkyTest, BigMoonIsLitOnOneSideAndShadowedOnTheOther) {
  // On day 0 the big moon stands towards (-1, 0, 0.15).
  GetSkyInputs().weather.skyValue = 0.0f;
  Look(Vec3(0, 0, 0), Vec3(-1, 0, 0.15f), 60.0f);
  const float clear[3] = {0.1f, 0.2f, 0.5f};
  Clear(clear);
  Gfx::CullFace(Gfx::GFX_CCW);
  Gfx::Enable(Gfx::GFX_CULL_FACE);
  Sky::RenderMoons(false);
  const gfx::ReadbackImage img = Snapshot();
  // The disc spans about a third of the picture's height around the centre.
  const Rgba centreLeft = At(img, kWidth / 2 - 12, kHeight / 2), centreRight = At(img, kWidth / 2 + 12, kHeight / 2);
  const int left = centreLeft.r + centreLeft.g + centreLeft.b, right = centreRight.r + centreRight.g + centreRight.b;
  EXPECT_GT(std::max(left, right), 3 * 180);
  EXPECT_LT(std::min(left, right), 3 * 8);
  EXPECT_TRUE(Area(img, 0, 0, 24, 24, {25, 51, 127, 255}, 2));
  // All four quarters of the disc are there: two lit, two black, whatever
  // culling was on before.
  const int d = 18;
  int lit = 0, black = 0;
  for (const auto& [dx, dy] : {std::pair{-d, -d}, {d, -d}, {-d, d}, {d, d}}) {
    const Rgba c = At(img, kWidth / 2 + dx, kHeight / 2 + dy);
    lit += c.r > 180;
    black += c.r < 8 && c.b < 8;
  }
  EXPECT_EQ(lit, 2);
  EXPECT_EQ(black, 2);
}

// Seen from eye height 10, looking a little up: an ordinary cloud kind's
// band reaches 1.5 above the horizon, past the top of the view, while kind
// P's stops at 0.8 w (w = 6.28 / 12), leaving the top rows clear. Both
// start just below the horizon (about -0.1), so the lowest rows stay clear.
TEST_F(GLSkyTest, BattleBandRingsTheHorizonUnderOpenSky) {
  struct Case {
    const char* texture;
    bool topCovered;
  } cases[] = {{"Clouds/Grey.png", true}, {"Clouds/Plain.png", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.texture);
    SkyInputs& in = GetSkyInputs();
    in.bandColour = {1.0f, 0.9f, 0.8f, 1.0f};
    in.cloudTexture = c.texture;
    in.eye = Vec3(0, 0, 10);
    Look(in.eye, Vec3(0, 1, 0.1f), 60.0f);
    const float clear[3] = {0.3f, 0.5f, 0.8f};
    Clear(clear);
    Sky::RenderSkyBand(mHandler->gettextureid(TEX_MAP_CLOUD1), false, 1.0f);
    const gfx::ReadbackImage img = Snapshot();
    auto changedInRow = [&](int y) {
      int changed = 0;
      for (int x = 0; x < kWidth; ++x) {
        const Rgba px = At(img, x, y);
        changed += std::abs(px.r - 76) + std::abs(px.b - 204) > 30;
      }
      return changed;
    };
    EXPECT_TRUE(Area(img, 0, kHeight - 40, kWidth, kHeight, {76, 127, 204, 255}, 2));
    EXPECT_GT(changedInRow(kHeight / 2 + 20), kWidth / 4);  // around the horizon
    if (c.topCovered) {
      EXPECT_GT(changedInRow(4), kWidth / 4);
    } else {
      EXPECT_TRUE(Area(img, 0, 0, kWidth, 8, {76, 127, 204, 255}, 2));
    }
  }
}

// The batches' fixed-function path with every matrix the identity, so world
// positions are clip positions: a red star with its white core, and a white
// beam faded in over its first fifth and out over its last.
TEST_F(GLSkyTest, FixedPathStarHasAWhiteCoreAndBeamFadesAtItsEnds) {
  const UIScreenSizeRecord oldScreen = UIScreenSize;
  UIScreenSize = {kWidth, kHeight};
  Gfx::SetShaderPath(false);
  const float black[3] = {0, 0, 0};
  Clear(black);
  Gfx::Disable(Gfx::GFX_DEPTH_TEST);
  StarBeamBatches batches;
  batches.AddStar(StarRecord{{0.5f, 0.5f, 0.5f}, 0xFFFF0000u, 2.0f});
  batches.AddBeam(BeamRecord{{-0.8f, -0.5f, 0.5f}, {0.8f, -0.5f, 0.5f}, 0xFFFFFFFFu, 0xFFFFFFFFu, 0.1f, 0, 0.0f});
  batches.RenderStars();
  batches.RenderBeams();
  const gfx::ReadbackImage img = Snapshot();
  Gfx::SetShaderPath(true);
  UIScreenSize = oldScreen;

  // Star at clip (0.5, 0.5): pixel (192, 48); half-size 2 x 0.08 = 0.16.
  EXPECT_TRUE(Area(img, 190, 46, 195, 51, {255, 255, 255, 255}, 3));
  EXPECT_TRUE(Area(img, 203, 46, 208, 51, {255, 0, 0, 255}, 3));
  EXPECT_TRUE(Area(img, 220, 46, 230, 51, {0, 0, 0, 255}, 3));
  // Beam along y = -0.5 (row 144), half-width 0.06: x from pixel 13 to 243.
  const auto at = [&](float fraction) { return At(img, int(13 + fraction * 230), 144).r; };
  EXPECT_LT(at(0.03f), 60);
  EXPECT_GT(at(0.3f), 250);
  EXPECT_GT(at(0.5f), 250);
  EXPECT_GT(at(0.7f), 250);
  EXPECT_LT(at(0.97f), 60);
  EXPECT_LT(at(0.1f), at(0.15f));
  EXPECT_TRUE(Area(img, 0, 150, kWidth, 160, {0, 0, 0, 255}, 3));
}
