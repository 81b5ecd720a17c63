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
  std::unique_ptr<gfx::Texture> tex = Dev().CreateTexture(kSize, kSize, 1);
  ASSERT_NE(tex, nullptr);
  gfx::LockedRect rect = tex->Lock(0);
  ASSERT_NE(rect.bits, nullptr);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      uint8_t* texel = rect.bits + y * rect.pitch + x * 4;
      std::memset(texel, x < kSize / 2 ? 0xFF : 0, 3);
      texel[3] = 0xFF;
    }
  tex->Unlock(0);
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

}  // namespace
