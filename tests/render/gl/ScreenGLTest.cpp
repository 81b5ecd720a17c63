// Start-up pictures, the blur and the environment cube map drawn on the
// OpenGL device, each written under $ORMHOLD_TEST_OUTPUT/render/ to look at.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "../EffectFixture.h"
#include "GLFixture.h"
#include "core/data/DebugOpts.h"
#include "core/files/PakFile.h"
#include "core/math/ScreenCoords.h"
#include "imaging/PngFile.h"
#include "platform/gfx/Effect.h"
#include "render/engine/ShaderEffect.h"
#include "render/engine/VertexTypes.h"
#include "render/gfx/Gfx.h"
#include "render/gfx/ShaderPath.h"
#include "render/gfx/Technique.h"
#include "render/screen/PostProcess.h"
#include "render/screen/RenderTargets.h"
#include "render/screen/ScreenDraw.h"
#include "render/screen/ScreenInputs.h"
#include "render/sky/EnvMap.h"
#include "render/textures/Texturehandler.h"
#include "support/RunFolder.h"

using namespace Gfx;

namespace {

int Brightness(const Rgba& c) { return c.r + c.g + c.b; }

std::string OutputPath(const std::string& name) {
  const char* root = std::getenv("ORMHOLD_TEST_OUTPUT");
  const std::filesystem::path dir = std::filesystem::path(root ? root : ".") / "render";
  std::filesystem::create_directories(dir);
  return (dir / name).string();
}

// A screen of the given size, the shell's device reset done.
class ScreenGL : public GLGfxTest {
 protected:
  void SetUp() override {
    GLGfxTest::SetUp();
    mOldScreen = UIScreenSize;
    mOldDir = std::filesystem::current_path();
    mOldFallback = PakManager::sDiskFallback;
  }
  void TearDown() override {
    RenderTargets::Get().Release();
    EnvMap::Get().OnLostDevice();
    EnvMap::Get().Render();
    mHandler.reset();
    Gfx::SetEffect(nullptr);
    ::SetCtnVertexDecl(nullptr);
    mEffect.reset();
    mDecl.reset();
    std::filesystem::current_path(mOldDir);
    PakManager::sDiskFallback = mOldFallback;
    PakManager::sPackageMode = true;
    PakManager::Get().LoadDirectories();
    LoadDebugOpts();
    UIScreenSize = mOldScreen;
    GLGfxTest::TearDown();
  }
  void Screen(int width, int height) {
    Dev().SetBackBufferSize(width, height);
    UIScreenSize = {width, height};
    ResetViewDefaults();
    ResetTransformCache();
  }
  // The game's data as the build packs it, with its debug options (so no
  // texture cache is written beside the data).
  void UseGeneratedData() {
    ASSERT_FALSE(testsupport::EnterPackedRunFolder().empty());
    LoadDebugOpts();
    mHandler = std::make_unique<Texturehandler>();
  }

  UIScreenSizeRecord mOldScreen{};
  std::filesystem::path mOldDir;
  bool mOldFallback = false;
  std::unique_ptr<Texturehandler> mHandler;
  std::unique_ptr<gfx::Effect> mEffect;
  std::unique_ptr<gfx::VertexDecl> mDecl;
};

}  // namespace

TEST_F(ScreenGL, TheTitleBackdropCoversAFourByThreeScreen) {
  Screen(240, 180);
  UseGeneratedData();
  SetClearColour(1, 1, 1, 1);
  Clear(GFX_COLOUR_BUFFER_BIT | GFX_DEPTH_BUFFER_BIT);
  ResetRenderStates();
  DrawBackdrop("GUI/Shady.png", 6, 0xFFFFFFFFu);
  DrawBackdrop("GUI/titleimage3.png", 6, 0xFFFFFFFFu);
  const gfx::ReadbackImage img = Snapshot();
  // No white bar above or below the picture.
  for (auto [x, y] : {std::pair{2, 1}, {237, 1}, {2, 178}, {237, 178}, {120, 1}, {120, 178}}) {
    EXPECT_LT(Brightness(At(img, x, y)), 600) << x << ", " << y;
  }
}

TEST_F(ScreenGL, StartUpScreenShowsTheTitleOverTheSkyAndTheLoadingMark) {
  Screen(320, 180);
  UseGeneratedData();
  SetClearColour(1, 1, 1, 1);
  Clear(GFX_COLOUR_BUFFER_BIT | GFX_DEPTH_BUFFER_BIT);
  ResetRenderStates();
  DrawBackdrop("GUI/Shady.png", 6, 0xFFFFFFFFu);
  DrawBackdrop("GUI/titleimage3.png", 6, 0xFFFFFFFFu);
  DrawLoadingScreen();
  const gfx::ReadbackImage img = Snapshot();

  // Layout 6 of a 16:9 picture on a 16:9 screen covers it: no white left.
  for (auto [x, y] : {std::pair{2, 2}, {317, 2}, {2, 177}, {160, 20}}) {
    EXPECT_LT(Brightness(At(img, x, y)), 600) << x << ", " << y;
  }
  // The hold's dark hull in the middle, darker than the sky beside it.
  EXPECT_LT(Brightness(At(img, 160, 95)), Brightness(At(img, 40, 95)));
  // The mark spans x 275 to 311 and y 144 to 180: its beads are bright, its
  // middle shows the sky through.
  int brightest = 0;
  for (int y = 146; y < 178; ++y) {
    for (int x = 277; x < 309; ++x) {
      brightest = std::max(brightest, Brightness(At(img, x, y)));
    }
  }
  EXPECT_GT(brightest, 600);
  EXPECT_LT(Brightness(At(img, 293, 162)), 450);
  EXPECT_LT(Brightness(At(img, 265, 162)), 450);  // left of the mark
}

namespace {

const char* kPassVertex = R"(
in vec3 aPosition;
in vec2 aTexCoord0;
out vec2 vUV;
void main() { gl_Position = vec4(aPosition, 1.0); vUV = aTexCoord0; }
)";
const char* kCopyFragment = R"(
in vec2 vUV; uniform sampler2D sStage0;
void main() { oColour = texture(sStage0, vUV); }
)";
std::string BlurFragment(const char* axis) {
  return std::string(R"(
in vec2 vUV; uniform sampler2D sStage0;
void main() {
  vec2 step = vec2()") + axis + R"() / vec2(textureSize(sStage0, 0));
  vec4 sum = vec4(0.0);
  for (int i = -4; i <= 4; ++i) sum += texture(sStage0, vUV + step * float(i)) * (5.0 - abs(float(i)));
  oColour = sum / 25.0;
}
)";
}
const char* kCombineFragment = R"(
in vec2 vUV; uniform sampler2D sStage0; uniform vec4 gPostBlur;
void main() { oColour = vec4(texture(sStage0, vUV).rgb * 3.0, gPostBlur.w); }
)";

// A white square filling the middle quarter of a black screen.
void DrawWhiteSquare() {
  SetClearColour(0, 0, 0, 1);
  Clear(GFX_COLOUR_BUFFER_BIT | GFX_DEPTH_BUFFER_BIT);
  ResetRenderStates();
  for (int stack : {GFX_WORLD, GFX_VIEW, GFX_PROJECTION}) {
    MatrixMode(stack);
    LoadIdentity();
  }
  MatrixMode(GFX_WORLD_2);
  Disable(GFX_TEXTURE_2D);
  SetColour(0xFFFFFFFFu);
  DrawTexturedRect(-0.25f, -0.25f, 0.25f, 0.25f, 0, 0, 0, 0);
}

}  // namespace

TEST_F(ScreenGL, BlurSpreadsABrightSquareWhileTheFlashLasts) {
  Screen(128, 128);
  gfx::EffectDesc desc;
  desc.params.push_back({PostProcess::kBlurParameter, gfx::ParamType::Vector, 1, {1, 1, 0.6f, 1}, {}, {}});
  const std::string vertical = BlurFragment("0.0, 1.0"), horizontal = BlurFragment("1.0, 0.0");
  desc.techniques.push_back({PostProcess::kExtractTechnique, {{"P0", kPassVertex, kCopyFragment, {}}}});
  desc.techniques.push_back({PostProcess::kVerticalTechnique, {{"P0", kPassVertex, vertical, {}}}});
  desc.techniques.push_back({PostProcess::kHorizontalTechnique, {{"P0", kPassVertex, horizontal, {}}}});
  desc.techniques.push_back({PostProcess::kCombineTechnique, {{"P0", kPassVertex, kCombineFragment, {}}}});
  std::string log;
  mEffect = Dev().CreateEffect(desc, &log);
  ASSERT_NE(mEffect, nullptr) << log;
  Gfx::SetEffect(mEffect.get());
  mDecl = Dev().CreateVertexDecl(kCtnVertElements);
  ::SetCtnVertexDecl(mDecl.get());
  ASSERT_EQ(RenderTargets::Get().Create(), 0);

  const auto drawScene = DrawWhiteSquare;

  PostProcess::PostBlur() = {1, 1, 0.8f, 1};
  GetScreenInputs().frameDelta = 0.05f;
  PostProcess::Flash() = 0;
  drawScene();
  PostProcess::RenderBlur();
  gfx::ReadbackImage plain;
  ASSERT_TRUE(Dev().ReadBack(plain));
  // Without a flash nothing is blended over: the edge stays sharp.
  EXPECT_TRUE(Area(plain, 2, 2, 40, 40, {0, 0, 0, 255}));

  PostProcess::Flash() = 1.0f;
  drawScene();
  PostProcess::RenderBlur();
  const gfx::ReadbackImage img = Snapshot();
  EXPECT_TRUE(Area(img, 60, 60, 68, 68, {255, 255, 255, 255}));
  // A halo just outside the square, fading with the distance.
  const int nearEdge = Brightness(At(img, 64, 44)), further = Brightness(At(img, 64, 38));
  EXPECT_GT(nearEdge, 60);
  EXPECT_GT(nearEdge, further);
  EXPECT_TRUE(Area(img, 0, 0, 16, 16, {0, 0, 0, 255}));
  EXPECT_NEAR(PostProcess::Flash(), 0.975f, 1e-6);
}

namespace {

gfx::CubeTexture* gCube = nullptr;

// A box of six colours around the weather centre, one per direction.
void DrawColourBox() {
  const Vec3 c = GetEnvMapInputs().weatherCentre;
  struct Side {
    uint32_t colour;
    int axis;
    float sign;
  };
  const Side sides[6] = {{0xFFFF0000u, 0, 1}, {0xFF00FFFFu, 0, -1}, {0xFF00FF00u, 1, 1},
                         {0xFFFF00FFu, 1, -1}, {0xFF0000FFu, 2, 1}, {0xFFFFFF00u, 2, -1}};
  Disable(GFX_TEXTURE_2D);
  Disable(GFX_CULL_FACE);
  // The walls overlap at the edges; the nearest one is what a face sees.
  Enable(GFX_DEPTH_TEST);
  DepthMask(true);
  Disable(GFX_LIGHTING);
  for (const Side& s : sides) {
    SetColour(s.colour);
    Begin(GFX_QUADS);
    const float d = 50 * s.sign, e = 60;
    for (auto [a, b] : {std::pair{-e, -e}, {e, -e}, {e, e}, {-e, e}}) {
      float p[3];
      p[s.axis] = d;
      p[(s.axis + 1) % 3] = a;
      p[(s.axis + 2) % 3] = b;
      Vertex3(c.x + p[0], c.y + p[1], c.z + p[2]);
    }
    End();
  }
  // A white mark on each wall towards the face's up, so a face turned the
  // wrong way shows.
  SetColour(0xFFFFFFFFu);
  for (int face = 0; face < 6; ++face) {
    const Vec3 d = EnvMap::FaceDirection(face), u = EnvMap::FaceUp(face);
    const Vec3 r = xm::Cross(u, d);
    const Vec3 centre = xm::Add(xm::Add(c, xm::Scale(d, 49)), xm::Scale(u, 30));
    Begin(GFX_QUADS);
    for (auto [a, b] : {std::pair{-8.0f, -8.0f}, {8.0f, -8.0f}, {8.0f, 8.0f}, {-8.0f, 8.0f}}) {
      Vertex3v(xm::Add(centre, xm::Add(xm::Scale(r, a), xm::Scale(u, b))));
    }
    End();
  }
}

}  // namespace

TEST_F(ScreenGL, CubeFacesEachSeeTheirSideOfTheSurroundings) {
  Screen(64, 64);
  auto cube = Dev().CreateCubeTexture(EnvMap::kFaceSize, 1);
  ASSERT_NE(cube, nullptr);
  gCube = cube.get();
  EnvMapInputs& in = GetEnvMapInputs();
  const EnvMapInputs saved = in;
  in.weatherCentre = {90, 90, 0};
  in.cloudCube = [] { return gCube; };
  in.drawMap = DrawColourBox;
  Gfx::SetShaderPath(true);
  ASSERT_EQ(EnvMap::Get().OnResetDevice(), 0);
  EnvMap::Get().Render();

  // The six faces side by side, top row +x -x +y, bottom row -y +z -z.
  constexpr int kEdge = EnvMap::kFaceSize;
  std::vector<uint8_t> sheet(size_t(kEdge) * 3 * kEdge * 2 * 4);
  const uint32_t want[6] = {0xFFFF0000u, 0xFF00FFFFu, 0xFF00FF00u, 0xFFFF00FFu, 0xFF0000FFu, 0xFFFFFF00u};
  for (int face = 0; face < 6; ++face) {
    gfx::LockedRect r = cube->Lock(face, 0, gfx::LOCK_READONLY);
    ASSERT_NE(r.bits, nullptr);
    int matching = 0, markTop = 0, markBottom = 0;
    for (int y = 0; y < kEdge; ++y) {
      for (int x = 0; x < kEdge; ++x) {
        const uint8_t* p = r.bits + size_t(y) * r.pitch + size_t(x) * 4;  // blue, green, red, alpha
        const uint32_t argb = uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
        matching += argb == want[face] ? 1 : 0;
        if (argb == 0xFFFFFFFFu) {
          (y < kEdge / 2 ? markTop : markBottom) += 1;
          EXPECT_NEAR(x, kEdge / 2, kEdge / 8) << "face " << face;
        }
        uint8_t* q = &sheet[((size_t(face / 3) * kEdge + y) * kEdge * 3 + size_t(face % 3) * kEdge + x) * 4];
        q[0] = p[2];
        q[1] = p[1];
        q[2] = p[0];
        q[3] = 255;
      }
    }
    cube->Unlock(face, 0);
    // All but the seams where two walls meet at equal depth, and the mark.
    EXPECT_GT(matching, kEdge * kEdge * 95 / 100) << "face " << face;
    EXPECT_GT(markTop, 100) << "face " << face;
    EXPECT_EQ(markBottom, 0) << "face " << face;
  }
  SavePng(OutputPath("ScreenGL.CubeFaces.png").c_str(), sheet.data(), kEdge * 3, kEdge * 2);
  in = saved;
  gCube = nullptr;
}

// The same frame through the effect the build ships: the flash shows a glow
// around the square that the frame without it lacks.
TEST_F(ScreenGL, BlurWithTheShippedEffectGlowsOnlyDuringTheFlash) {
  const std::filesystem::path run = fxtest::RunFolder();
  if (run.empty()) GTEST_SKIP() << "ORMHOLD_RUN_DIR is not set";
  std::filesystem::current_path(run);
  const bool oldPackageMode = PakManager::sPackageMode;
  PakManager::sPackageMode = true;
  PakManager::sDiskFallback = false;
  PakManager::Get().LoadDirectories();
  fx::LoadResult load = fx::LoadCompiledEffect(Dev());
  std::filesystem::current_path(mOldDir);
  PakManager::Get().LoadDirectories();
  PakManager::sPackageMode = oldPackageMode;
  ASSERT_EQ(load.status, fx::LoadStatus::Loaded) << load.message;
  mEffect = std::move(load.effect);
  Gfx::SetEffect(mEffect.get());
  mDecl = Dev().CreateVertexDecl(kCtnVertElements);
  ::SetCtnVertexDecl(mDecl.get());

  // The passes' texture offsets are half a texel of the quarter targets of
  // this screen, so here the glow sits centred on the square.
  Screen(1366, 768);
  ASSERT_EQ(RenderTargets::Get().Create(), 0);
  PostProcess::PostBlur() = {1, 1, 0.8f, 1};
  GetScreenInputs().frameDelta = 0.05f;

  PostProcess::Flash() = 0;
  DrawWhiteSquare();
  PostProcess::RenderBlur();
  gfx::ReadbackImage plain;
  ASSERT_TRUE(Dev().ReadBack(plain));

  PostProcess::Flash() = 1.0f;
  DrawWhiteSquare();
  PostProcess::RenderBlur();
  const gfx::ReadbackImage img = Snapshot();
  // The square spans x 512 to 853 and y 288 to 480.
  const int above = Brightness(At(img, 683, 270)), below = Brightness(At(img, 683, 498));
  const int left = Brightness(At(img, 494, 384)), right = Brightness(At(img, 871, 384));
  EXPECT_EQ(Brightness(At(plain, 683, 270)), 0);
  EXPECT_GT(above, 10);
  EXPECT_NEAR(above, below, 8);
  EXPECT_NEAR(left, right, 8);
  EXPECT_GT(Brightness(At(img, 683, 384)), 600);
  EXPECT_EQ(Brightness(At(img, 10, 10)), 0);
}

// A small picture drawn into the capture target through its own projection
// reads back as red and green, rows as the target holds them (row 0 the
// top), each pixel in its place: the top half, the bottom half and a
// square at the top left all differ in both channels.
TEST_F(ScreenGL, CaptureReadsTheTargetsRedAndGreenRowByRow) {
  Screen(128, 128);
  ASSERT_EQ(RenderTargets::Get().Create(), 0);
  ResetRenderStates();
  RenderTargets::Get().BeginCapture();
  for (int stack : {GFX_WORLD, GFX_VIEW}) {
    MatrixMode(stack);
    LoadIdentity();
  }
  MatrixMode(GFX_WORLD_2);
  LoadIdentity();
  Disable(GFX_TEXTURE_2D);
  // At depth 1 the capture projection maps x and y from -0.5 to 0.5 onto
  // the whole target.
  auto rect = [](float x0, float y0, float x1, float y1, uint32_t argb) {
    SetColour(argb);
    Begin(GFX_QUADS);
    Vertex3(x0, y0, 1);
    Vertex3(x1, y0, 1);
    Vertex3(x1, y1, 1);
    Vertex3(x0, y1, 1);
    End();
  };
  rect(-1, 0, 1, 1, 0xFF20C000u);        // top half
  rect(-1, -1, 1, 0, 0xFFE04000u);       // bottom half
  rect(-0.5f, 0.25f, -0.25f, 0.5f, 0xFF8010FFu);  // top-left quarter of the top half's left
  std::vector<uint8_t> buffer(2 * 256 * 256, 0xAB);
  RenderTargets::Get().EndCapture(buffer.data());
  EXPECT_EQ(Dev().GetRenderTarget(), nullptr);

  auto pixel = [&](int x, int y) { return std::pair<int, int>(buffer[(y * 256 + x) * 2], buffer[(y * 256 + x) * 2 + 1]); };
  const std::pair<int, int> top{0x20, 0xC0}, bottom{0xE0, 0x40}, corner{0x80, 0x10};
  EXPECT_EQ(pixel(200, 10), top);
  EXPECT_EQ(pixel(128, 100), top);
  EXPECT_EQ(pixel(200, 250), bottom);
  EXPECT_EQ(pixel(10, 160), bottom);
  EXPECT_EQ(pixel(10, 10), corner);
  EXPECT_EQ(pixel(60, 60), corner);
  EXPECT_EQ(pixel(70, 10), top);  // right of the square
  EXPECT_EQ(pixel(10, 70), top);  // below it
}
