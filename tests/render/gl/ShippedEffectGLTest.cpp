// The shipped effect on OpenGL: every pass of "Shaders.bc" compiles and
// links, and a few techniques draw what their drawers rely on, read back.

#include <gtest/gtest.h>

#include <cstring>

#include "../EffectFixture.h"
#include "GLFixture.h"
#include "platform/gfx/Effect.h"
#include "render/engine/EffectContract.h"
#include "render/engine/ShaderEffect.h"

namespace {

struct Vertex {
  float x, y, z;
  uint32_t colour;
  float u, v;
};
constexpr uint32_t kVertexFormat = gfx::VF_POSITION | gfx::VF_DIFFUSE | gfx::VF_TEX1;
constexpr Rgba kGrey{51, 51, 51, 255};

class ShippedEffectGL : public GLGfxTest {
 protected:
  void SetUp() override {
    GLGfxTest::SetUp();
    if (HasFatalFailure()) return;
    const std::filesystem::path run = fxtest::RunFolder();
    if (run.empty()) GTEST_SKIP() << "ORMHOLD_RUN_DIR is not set";
    mOldDir = std::filesystem::current_path();
    std::filesystem::current_path(run);
    PakManager::sPackageMode = true;
    PakManager::sDiskFallback = false;
    PakManager::Get().LoadDirectories();
    mLoad = fx::LoadCompiledEffect(Dev());
    ASSERT_EQ(mLoad.status, fx::LoadStatus::Loaded) << mLoad.message;
    Dev().Clear(gfx::CLEAR_TARGET | gfx::CLEAR_ZBUFFER, 0xFF333333u, 1, 0);
    Dev().SetCull(gfx::Cull::None);
  }
  void TearDown() override {
    mLoad.effect.reset();
    if (!mOldDir.empty()) {
      std::filesystem::current_path(mOldDir);
      PakManager::Get().LoadDirectories();
    }
    GLGfxTest::TearDown();
  }

  // The whole target as one quad in clip space, every pass of the technique.
  void DrawScreen(const char* technique, uint32_t colour) {
    const Vertex quad[4] = {{-1, -1, 0.5f, colour, 0, 0},
                            {1, -1, 0.5f, colour, 1, 0},
                            {-1, 1, 0.5f, colour, 0, 1},
                            {1, 1, 0.5f, colour, 1, 1}};
    gfx::Effect& fx = *mLoad.effect;
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    fx.SetMatrix("g_mWVP", identity);
    ASSERT_TRUE(fx::SelectTechnique(&fx, technique));
    Dev().SetFvf(kVertexFormat);
    const int passes = fx.Begin();
    for (int i = 0; i < passes; ++i) {
      fx.BeginPass(i);
      Dev().DrawPrimitiveUP(gfx::Primitive::TriangleStrip, 2, quad, sizeof(Vertex));
      fx.EndPass();
    }
    fx.End();
  }

  // A texture whose texel (x, y) is fill(x) in every row: BGRA bytes.
  std::unique_ptr<gfx::Texture> Columns(uint32_t (*fill)(int x)) {
    std::unique_ptr<gfx::Texture> tex = Dev().CreateTexture(kSize, kSize, 1);
    gfx::LockedRect rect = tex->Lock(0);
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        const uint32_t texel = fill(x);
        std::memcpy(rect.bits + y * rect.pitch + x * 4, &texel, 4);
      }
    tex->Unlock(0);
    return tex;
  }

  std::filesystem::path mOldDir;
  fx::LoadResult mLoad;
};

TEST_F(ShippedEffectGL, EveryPassBuildsAndEveryNameIsThere) {
  ASSERT_NE(mLoad.effect, nullptr);
  for (const char* name : fxcontract::RequiredTechniques()) EXPECT_TRUE(mLoad.effect->HasTechnique(name)) << name;
  EXPECT_TRUE(fxcontract::CheckContract(mLoad.effect->Desc()).empty());
}

// The scroll lists' soft mask: rows above the upper edge fade out, the rest
// stays; the mask's reset value lets everything through.
TEST_F(ShippedEffectGL, SoftMaskCutsAtItsEdges) {
  gfx::Effect& fx = *mLoad.effect;
  Dev().SetBlend(true);
  Dev().SetBlendFunc(gfx::Blend::SrcAlpha, gfx::Blend::InvSrcAlpha);
  const float upperAtMiddle[4] = {0.0f, -10.0f, -0.001f, -0.1f};
  fx.SetVector("gSoftMaskY", upperAtMiddle);
  DrawScreen("UITexMaskedFlat", 0xFF00FF00u);
  gfx::ReadbackImage img = Snapshot();
  EXPECT_TRUE(Area(img, 0, 0, 64, 30, kGrey));                  // above the edge (screen y > 0)
  EXPECT_TRUE(Area(img, 0, 34, 64, 64, Rgba{0, 255, 0, 255}));  // below it

  const float reset[4] = {10, -10, -0.1f, -0.1f};
  fx.SetVector("gSoftMaskY", reset);
  DrawScreen("UITexMaskedFlat", 0xFF0000FFu);
  img = Snapshot();
  EXPECT_TRUE(Area(img, 0, 0, 64, 64, Rgba{0, 0, 255, 255}));
}

// The blur passes: over a picture white on the left and black on the
// right, the horizontal pass softens the edge and the vertical one keeps it.
TEST_F(ShippedEffectGL, GaussianPassesBlurAlongTheirAxis) {
  std::unique_ptr<gfx::Texture> tex = Columns([](int x) { return x < kSize / 2 ? 0xFFFFFFFFu : 0xFF000000u; });
  Dev().SetTexture(0, tex.get());
  Dev().SetFilters(0, gfx::Filter::Point);
  Dev().SetAddress(0, gfx::Address::Clamp);
  Dev().SetBlend(false);

  struct Case {
    const char* technique;
    bool softens;
  };
  for (const Case& c : {Case{"RenderPostGaussianHBlur", true}, Case{"RenderPostGaussianVBlur", false}}) {
    DrawScreen(c.technique, 0xFFFFFFFFu);
    gfx::ReadbackImage img = Snapshot();
    EXPECT_TRUE(Area(img, 0, 0, 24, 64, Rgba{255, 255, 255, 255})) << c.technique;
    EXPECT_TRUE(Area(img, 40, 0, 64, 64, Rgba{0, 0, 0, 255})) << c.technique;
    const Rgba left = At(img, 31, 32), right = At(img, 32, 32);
    if (c.softens) {
      EXPECT_LT(left.r, 250) << c.technique;
      EXPECT_GT(left.r, 128) << c.technique;
      EXPECT_GT(right.r, 5) << c.technique;
      EXPECT_LT(right.r, 128) << c.technique;
    } else {
      EXPECT_GE(left.r, 252) << c.technique;
      EXPECT_LE(right.r, 3) << c.technique;
    }
  }
  Dev().SetTexture(0, nullptr);
}

// Signed-distance text: the distance in the font texture's alpha rises from
// left to right; the glyph covers what lies beyond the edge value, and the
// outline variant also covers a band of the given width before it, in black.
TEST_F(ShippedEffectGL, SignedEdgeCoversBeyondTheEdgeValue) {
  std::unique_ptr<gfx::Texture> font = Columns([](int x) { return uint32_t(x * 4) << 24 | 0xFFFFFFu; });
  Dev().SetTexture(0, font.get());
  Dev().SetFilters(0, gfx::Filter::Point);
  Dev().SetAddress(0, gfx::Address::Clamp);
  Dev().SetBlend(true);
  Dev().SetBlendFunc(gfx::Blend::SrcAlpha, gfx::Blend::InvSrcAlpha);
  gfx::Effect& fx = *mLoad.effect;
  // Sharp edges at alpha 0.5 (texel 32); an outline 0.25 wide reaches texel 16.
  const float aa[4] = {200, 0.5f, 0.25f, 0};
  fx.SetVector("gSignedEdgeAA", aa);
  struct Case {
    const char* technique;
    int firstCovered;
    Rgba band;  // between the outline's start and the edge
  };
  for (const Case& c : {Case{"UISignedEdge", 33, kGrey}, Case{"UISignedEdgeOutline", 17, Rgba{0, 0, 0, 255}}}) {
    Dev().Clear(gfx::CLEAR_TARGET, 0xFF333333u, 1, 0);
    DrawScreen(c.technique, 0xFF00FF00u);
    gfx::ReadbackImage img = Snapshot();
    EXPECT_TRUE(Area(img, 0, 0, 15, 64, kGrey)) << c.technique;
    EXPECT_TRUE(Area(img, c.firstCovered, 0, 31, 64, c.band)) << c.technique;
    EXPECT_TRUE(Area(img, 34, 0, 64, 64, Rgba{0, 255, 0, 255})) << c.technique;
  }
  Dev().SetTexture(0, nullptr);
}

// Portraits: the atlas's alpha cuts the panel, the face is mapped from the
// screen position through g_UVOfs = (corner, size).
TEST_F(ShippedEffectGL, PortraitShowsTheFaceInsideTheAtlasAlpha) {
  std::unique_ptr<gfx::Texture> atlas = Columns([](int x) { return x < 32 ? 0xFFFFFFFFu : 0x00FFFFFFu; });
  std::unique_ptr<gfx::Texture> face = Columns([](int x) { return x < 32 ? 0xFFFF0000u : 0xFF0000FFu; });
  gfx::Effect& fx = *mLoad.effect;
  fx.SetTexture("g_txScene", atlas.get());
  fx.SetTexture("g_txScene2", face.get());
  // The face spans screen x -1 to 0 only: its red half lands on x -1 to -0.5.
  const float ofs[4] = {-1, -1, 1, 2};
  fx.SetVector("g_UVOfs", ofs);
  Dev().SetBlend(true);
  Dev().SetBlendFunc(gfx::Blend::SrcAlpha, gfx::Blend::InvSrcAlpha);
  DrawScreen("ImgGUI", 0xFFFFFFFFu);
  gfx::ReadbackImage img = Snapshot();
  EXPECT_TRUE(Area(img, 1, 0, 15, 64, Rgba{255, 0, 0, 255}));
  EXPECT_TRUE(Area(img, 17, 0, 31, 64, Rgba{0, 0, 255, 255}));
  EXPECT_TRUE(Area(img, 33, 0, 64, 64, kGrey));
  fx.SetTexture("g_txScene", nullptr);
  fx.SetTexture("g_txScene2", nullptr);
}

}  // namespace
