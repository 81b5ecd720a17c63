// The off-screen targets, the blur's passes and the capture read-back, on
// the null device.

#include "render/screen/PostProcess.h"

#include <vector>

#include "GfxFixture.h"
#include "core/math/ScreenCoords.h"
#include "platform/gfx/Effect.h"
#include "render/gfx/Technique.h"
#include "render/screen/RenderTargets.h"
#include "render/screen/ScreenInputs.h"

namespace {

// The effect is built with the technique and parameter names PostProcess itself exports, so
// RenderBlur finds what it looks up. UIScreenSize, PostBlur, Flash and the frame delta live
// outside the fixture, so a value left behind here would reach later tests.
class PostProcessTest : public GfxTest {
 protected:
  void SetUp() override {
    GfxTest::SetUp();
    mOldScreen = UIScreenSize;
    UIScreenSize = {1366, 768};
    Dev().SetBackBufferSize(1366, 768);
    gfx::EffectDesc desc;
    desc.params.push_back({PostProcess::kBlurParameter, gfx::ParamType::Vector, 1, {0, 0, 0, 0}, {}, {}});
    for (const char* name : {PostProcess::kExtractTechnique, PostProcess::kVerticalTechnique,
                             PostProcess::kHorizontalTechnique, PostProcess::kCombineTechnique}) {
      // One pass per technique makes the count of begun passes equal to the number of technique
      // runs, which the pass counts below rely on.
      desc.techniques.push_back({name, {{"P0", "", "", {}}}});
    }
    mEffect = Dev().CreateEffect(desc, nullptr);
    ASSERT_NE(mEffect, nullptr);
    Gfx::SetEffect(mEffect.get());
    // PostBlur and Flash hand out references to shared state, so copies are taken here for
    // TearDown to write back.
    mSavedBlur = PostProcess::PostBlur();
    mSavedFlash = PostProcess::Flash();
  }
  void TearDown() override {
    // The targets go while the device is still up; the base TearDown comes last. Gfx holds a raw
    // pointer to the effect, so it is detached before the effect is destroyed.
    RenderTargets::Get().Release();
    Gfx::SetEffect(nullptr);
    mEffect.reset();
    PostProcess::PostBlur() = mSavedBlur;
    PostProcess::Flash() = mSavedFlash;
    GetScreenInputs().frameDelta = 0;
    UIScreenSize = mOldScreen;
    GfxTest::TearDown();
  }
  // A running total from the device, so a test takes it before and after a call and compares the
  // difference.
  int Passes() { return Counts().effectBeginPass; }
  Vec4 BlurParameter() {
    float v[4] = {};
    mEffect->GetFloats(PostProcess::kBlurParameter, v, 4);
    return {v[0], v[1], v[2], v[3]};
  }

  std::unique_ptr<gfx::Effect> mEffect;
  UIScreenSizeRecord mOldScreen{};
  Vec4 mSavedBlur{};
  float mSavedFlash = 0;
};

}  // namespace

TEST_F(PostProcessTest, TargetsOfA1366By768BackBuffer) {
  ASSERT_EQ(RenderTargets::Get().Create(), 0);
  struct Want {
    int slot, width, height;
  };
  // The blur targets match a quarter of the back buffer in whole pixels: 1366 / 4 = 341.5 is cut
  // to 341, and 768 / 4 = 192. The capture target is expected square.
  for (const Want& w : {Want{RenderTargets::BLUR_A, 341, 192}, Want{RenderTargets::BLUR_B, 341, 192},
                        Want{RenderTargets::FRAME_COPY, 1366, 768}, Want{RenderTargets::CAPTURE, 256, 256}}) {
    gfx::Texture* t = RenderTargets::Get().Target(w.slot);
    ASSERT_NE(t, nullptr) << w.slot;
    EXPECT_EQ(t->Width(), w.width) << w.slot;
    EXPECT_EQ(t->Height(), w.height) << w.slot;
    EXPECT_EQ(t->Kind(), gfx::TextureKind::RenderTarget);
  }
  RenderTargets::Get().Release();
  for (int slot = 0; slot < RenderTargets::SLOT_COUNT; ++slot) {
    EXPECT_EQ(RenderTargets::Get().Target(slot), nullptr);
  }
}

TEST_F(PostProcessTest, CreationStopsAtTheFirstTargetTheDeviceRefuses) {
  // The frame copy comes first: a device that cannot make it gets nothing.
  Dev().SetCaps({1024, 1024, 3, 3});
  EXPECT_NE(RenderTargets::Get().Create(), 0);
  // The blur and capture targets are smaller than 1024 a side, so finding them null as well shows
  // that creation stopped instead of skipping the one that failed.
  for (int slot = 0; slot < RenderTargets::SLOT_COUNT; ++slot) {
    EXPECT_EQ(RenderTargets::Get().Target(slot), nullptr) << slot;
  }
}

TEST_F(PostProcessTest, BlurAmountChoosesThePassPairs) {
  ASSERT_EQ(RenderTargets::Get().Create(), 0);
  struct Case {
    float amount;
    int passes;
    const char* last;
  };
  // One extract pass, then a vertical and horizontal pair for each step of the amount: 1 pass at
  // 0.5, 1 + 2 = 3 at 0.6 and 0.75, 1 + 4 = 5 at 0.8.
  const Case cases[] = {{0.5f, 1, PostProcess::kExtractTechnique},
                        {0.6f, 3, PostProcess::kHorizontalTechnique},
                        {0.75f, 3, PostProcess::kHorizontalTechnique},
                        {0.8f, 5, PostProcess::kHorizontalTechnique}};
  // A running flash would add the combine pass, raising the counts and changing the last
  // technique.
  PostProcess::Flash() = 0;
  for (const Case& c : cases) {
    PostProcess::PostBlur().z = c.amount;
    const int before = Passes();
    PostProcess::RenderBlur();
    EXPECT_EQ(Passes() - before, c.passes) << c.amount;
    EXPECT_EQ(mEffect->GetTechnique(), c.last) << c.amount;
    EXPECT_FLOAT_EQ(BlurParameter().z, c.amount);
  }
  // The passes leave the frame's target, its depth surface and its states.
  EXPECT_EQ(Dev().GetRenderTarget(), nullptr);
  EXPECT_EQ(Dev().GetDepthSurface(), Dev().DefaultDepthSurface());
  EXPECT_EQ(RS(gfx::RenderState::BlendEnable), 0u);
  EXPECT_EQ(RS(gfx::RenderState::AlphaTestEnable), 1u);
  EXPECT_EQ(RS(gfx::RenderState::DepthFunc), uint32_t(gfx::Compare::LessEqual));
}

TEST_F(PostProcessTest, FlashBlendsTheBlurBackAndFadesOverTwoSecondsAt60Hz) {
  ASSERT_EQ(RenderTargets::Get().Create(), 0);
  PostProcess::PostBlur() = {1, 1, 0.6f, 1};
  PostProcess::Flash() = 1.0f;
  GetScreenInputs().frameDelta = 1.0f / 60.0f;

  int before = Passes();
  PostProcess::RenderBlur();
  // An amount of 0.6 gives three passes, and the combine pass of the flash is the fourth.
  EXPECT_EQ(Passes() - before, 4);
  EXPECT_EQ(mEffect->GetTechnique(), PostProcess::kCombineTechnique);
  EXPECT_FLOAT_EQ(BlurParameter().w, 1.0f);  // the flash as it stood
  // The flash falls by half the frame time: (1 / 60) / 2 = 1 / 120. The step comes after the
  // upload, so the effect still holds 1.0.
  EXPECT_NEAR(PostProcess::Flash(), 1.0f - 1.0f / 120.0f, 1e-6);

  int combined = 1;
  for (int frame = 1; frame < 200; ++frame) {
    before = Passes();
    PostProcess::RenderBlur();
    combined += Passes() - before == 4 ? 1 : 0;
  }
  // A fall of 1 / 120 per frame takes 1.0 to zero in 120 frames, two seconds at 60 Hz. Summed
  // float rounding can move the crossing by a frame, hence the tolerance of one.
  EXPECT_NEAR(combined, 120, 1);
  EXPECT_LT(PostProcess::Flash(), 0.0f);  // it keeps falling
}

TEST_F(PostProcessTest, CombineQuadMovesByAPixelOfTheBackBuffer) {
  D3D_CTN_VERT blur[4], combine[4];
  PostProcess::FillPassQuad(blur, false);
  PostProcess::FillPassQuad(combine, true);
  const float aspect = 1366.0f / 768.0f;
  const float corners[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
  // The v coordinate runs against y, so the corners at y = -1 have v near 1. The blur quad shifts
  // its texture coordinates by 0.0015 and 0.0025 and keeps its corners; the combine quad does the
  // opposite.
  const float blurUV[4][2] = {{0.0015f, 1.0025f}, {1.0015f, 1.0025f}, {0.0015f, 0.0025f}, {1.0015f, 0.0025f}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(blur[i].pos.x, corners[i][0]);
    EXPECT_FLOAT_EQ(blur[i].pos.y, corners[i][1]);
    EXPECT_FLOAT_EQ(blur[i].u, blurUV[i][0]);
    EXPECT_FLOAT_EQ(blur[i].v, blurUV[i][1]);
    // The aspect cancels the width: (1366 / 768) / 1366 = 1 / 768, so the shift left equals the
    // shift up in y.
    EXPECT_FLOAT_EQ(combine[i].pos.x, corners[i][0] - aspect / 1366.0f);
    EXPECT_FLOAT_EQ(combine[i].pos.y, corners[i][1] + 1.0f / 768.0f);
    EXPECT_FLOAT_EQ(combine[i].u, corners[i][0] > 0 ? 1.0f : 0.0f);
    EXPECT_FLOAT_EQ(combine[i].v, corners[i][1] > 0 ? 0.0f : 1.0f);
  }
}

TEST_F(PostProcessTest, CaptureReadsRedAndGreenOfItsTargetAndRestoresTheTarget) {
  ASSERT_EQ(RenderTargets::Get().Create(), 0);
  // Noted before the capture to prove later that EndCapture pops the projection BeginCapture
  // pushed.
  const int depth = Gfx::GetStackDepth(Gfx::STACK_PROJECTION);
  RenderTargets::Get().BeginCapture();
  EXPECT_EQ(Dev().GetRenderTarget(), RenderTargets::Get().Target(RenderTargets::CAPTURE));
  EXPECT_EQ(Dev().LastClearColour(), 0xFF666666u);
  // These two entries mark a perspective projection, where w comes from the view depth; an
  // orthographic one would have 0 and 1 here.
  EXPECT_FLOAT_EQ(Gfx::GetProjectionMatrix()(2, 3), 1.0f);
  EXPECT_FLOAT_EQ(Gfx::GetProjectionMatrix()(3, 3), 0.0f);

  // What the picture leaves in the target (here a clear of red 0x12, green
  // 0x34, blue 0x56) reads back as red, then green, for every pixel.
  Dev().Clear(gfx::CLEAR_TARGET, 0xFF123456u, 1.0f, 0);
  // Two bytes per pixel make 131072 in all. The filler differs from both expected values, so a
  // byte left unwritten would show.
  std::vector<uint8_t> buffer(2 * 256 * 256, 0xAB);
  RenderTargets::Get().EndCapture(buffer.data());
  // Samples the first pixel, the last of the first row (pixel 255, byte 510) and the last of the
  // picture (byte 131070).
  for (size_t i : {size_t(0), size_t(2 * 255), buffer.size() - 2}) {
    EXPECT_EQ(buffer[i], 0x12) << i;
    EXPECT_EQ(buffer[i + 1], 0x34) << i;
  }
  EXPECT_EQ(Dev().GetRenderTarget(), nullptr);
  EXPECT_EQ(Gfx::GetStackDepth(Gfx::STACK_PROJECTION), depth);

  // Without targets (after a loss) the buffer is left alone.
  RenderTargets::Get().Release();
  // Eight bytes are enough because nothing may be written; a real read-back would need the full
  // 131072.
  std::vector<uint8_t> untouched(8, 0xAB);
  RenderTargets::Get().BeginCapture();
  RenderTargets::Get().EndCapture(untouched.data());
  EXPECT_EQ(untouched, std::vector<uint8_t>(8, 0xAB));
}
