// The effect runtime: techniques, passes and typed parameters by name, on
// the null device (which builds passes without compiling shaders).

#include <gtest/gtest.h>

#include "platform/gfx/Effect.h"
#include "platform/gfx/NullDevice.h"

namespace {

using gfx::ParamType;
using gfx::RenderState;

// Builds the effect the tests share: nine parameters of differing types and sizes, one technique
// with a single pass, one with two and one with none. Each parameter gives its name, type, element
// count, initial values and annotations. Order matters, because a parameter's index is its place
// in this list and g_txScene is expected at 8.
gfx::EffectDesc Desc() {
  gfx::EffectDesc d;
  d.params.push_back({"g_mWVP", ParamType::Matrix, 1, {}, {}, {}});
  d.params.push_back({"gPostBlur", ParamType::Vector, 1, {1.0f, 1.0f, 0.6f, 1.0f}, {}, {}});
  d.params.push_back({"gOffsetsPx", ParamType::Vector, 4, {}, {}, {}});
  d.params.push_back({"gOffsets", ParamType::Vector, 4, {}, {{"ConvertPixelsToTexels", "gOffsetsPx"}}, {}});
  d.params.push_back({"amPalette", ParamType::Matrix, 3, {}, {}, {}});
  d.params.push_back({"CurNumBones", ParamType::Int, 1, {}, {}, {}});
  d.params.push_back({"bShiny", ParamType::Bool, 1, {}, {}, {}});
  d.params.push_back({"gUIFader", ParamType::Float, 1, {1.0f}, {}, {}});
  d.params.push_back({"g_txScene", ParamType::Texture, 1, {}, {}, {}});
  d.techniques.push_back({"UIFlat", {{"P0", "", "", {{RenderState::AlphaTestEnable, 1}}}}});
  d.techniques.push_back({"Glow",
                          {{"Base", "", "", {{RenderState::BlendEnable, 0}}},
                           {"Add",
                            "",
                            "",
                            {{RenderState::BlendEnable, 1},
                             {RenderState::DestBlend, uint32_t(gfx::Blend::One)},
                             {RenderState::CullMode, uint32_t(gfx::Cull::None)}}}}});
  d.techniques.push_back({"Empty", {}});
  return d;
}

class EffectRuntime : public ::testing::Test {
 protected:
  void SetUp() override {
    fx = dev.CreateEffect(Desc(), nullptr);
    ASSERT_NE(fx, nullptr);
  }
  // The device is declared first so that it outlives the effect it made.
  gfx::NullDevice dev{64, 64};
  std::unique_ptr<gfx::Effect> fx;
};

TEST_F(EffectRuntime, TechniquesAreChosenByNameAndUnknownNamesKeepTheChoice) {
  EXPECT_EQ(fx->GetTechnique(), "");
  // Begin returns the number of passes to run, so 0 makes a drawer's pass loop do nothing.
  EXPECT_EQ(fx->Begin(), 0);  // nothing chosen yet
  EXPECT_TRUE(fx->SetTechnique("Glow"));
  ::testing::internal::CaptureStdout();
  EXPECT_FALSE(fx->SetTechnique("Glowing"));
  EXPECT_FALSE(fx->SetTechnique("Glowing"));
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(fx->GetTechnique(), "Glow");
  // Reported once on the output, listed every time.
  EXPECT_EQ(out, "Effect: no technique \"Glowing\"\n");
  EXPECT_EQ(fx->Problems().size(), 2u);
  EXPECT_EQ(fx->ValidateTechnique("Glow"), 0);
  // A known technique with no passes fails validation just as an unknown name does.
  EXPECT_EQ(fx->ValidateTechnique("Empty"), -1);
  EXPECT_EQ(fx->ValidateTechnique("Nope"), -1);
  EXPECT_TRUE(fx->HasTechnique("UIFlat"));
  EXPECT_EQ(fx->TechniqueCount(), 3);
}

TEST_F(EffectRuntime, PassesSetTheirStatesAndEndRestoresTheDevice) {
  // Set to something other than the default Zero, so that the check after End can tell a restored
  // value from a default one.
  dev.SetRenderState(RenderState::DestBlend, uint32_t(gfx::Blend::InvSrcAlpha));
  fx->SetTechnique("Glow");
  ASSERT_EQ(fx->Begin(), 2);
  // Glow's passes are 0 and 1. The refused call is left out of the counters, which show 2 passes
  // below.
  EXPECT_FALSE(fx->BeginPass(2));
  ASSERT_TRUE(fx->BeginPass(0));
  EXPECT_EQ(dev.ActiveEffect(), fx.get());
  EXPECT_TRUE(fx->InPass());
  fx->EndPass();
  EXPECT_EQ(dev.ActiveEffect(), nullptr);
  ASSERT_TRUE(fx->BeginPass(1));
  EXPECT_EQ(dev.GetRenderState(RenderState::BlendEnable), 1u);
  EXPECT_EQ(dev.GetRenderState(RenderState::DestBlend), uint32_t(gfx::Blend::One));
  EXPECT_EQ(dev.GetRenderState(RenderState::CullMode), uint32_t(gfx::Cull::None));
  // A drawer's change inside the run is undone with the rest.
  dev.SetCull(gfx::Cull::Clockwise);
  fx->End();  // also ends the open pass
  EXPECT_FALSE(fx->InPass());
  EXPECT_EQ(dev.ActiveEffect(), nullptr);
  EXPECT_EQ(dev.GetRenderState(RenderState::BlendEnable), 0u);
  EXPECT_EQ(dev.GetRenderState(RenderState::DestBlend), uint32_t(gfx::Blend::InvSrcAlpha));
  EXPECT_EQ(dev.GetRenderState(RenderState::CullMode), uint32_t(gfx::Cull::CounterClockwise));
  EXPECT_EQ(dev.Counters().effectBegin, 1);
  EXPECT_EQ(dev.Counters().effectBeginPass, 2);
  EXPECT_EQ(dev.Counters().effectEndPass, 2);
  EXPECT_EQ(dev.Counters().effectEnd, 1);
  // Passes only run between Begin and End.
  EXPECT_FALSE(fx->BeginPass(0));
}

TEST_F(EffectRuntime, FixedFunctionDrawsTakeOverFromAPass) {
  fx->SetTechnique("UIFlat");
  fx->Begin();
  fx->BeginPass(0);
  dev.UseFixedFunction();
  EXPECT_EQ(dev.ActiveEffect(), nullptr);
  // The run is still closed in the usual way: End puts AlphaTestEnable back to 0 although the
  // effect is no longer the active one.
  fx->EndPass();
  fx->End();
  EXPECT_EQ(dev.GetRenderState(RenderState::AlphaTestEnable), 0u);
}

TEST_F(EffectRuntime, ParametersTakeOnlyTheirOwnTypeAndSize) {
  float out[16] = {};
  ASSERT_EQ(fx->GetFloats("gPostBlur", out, 16), 4);
  EXPECT_EQ(out[2], 0.6f);  // the initial value
  ::testing::internal::CaptureStdout();
  struct Case {
    const char* what;
    bool ok;
  };
  const float v[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  // The calls run as this array is filled, in row order and while stdout is captured, so the
  // messages of the refused ones stay out of the test's output. The first five must be refused and
  // the rest taken.
  const Case cases[] = {
      {"float on a vector", fx->SetFloat("gPostBlur", 2.0f)},
      {"vector on a float", fx->SetVector("gUIFader", v)},
      {"matrix on a vector array", fx->SetMatrix("gOffsets", v)},
      {"five vectors into four", fx->SetVectorArray("gOffsets", v, 5)},
      {"no such name", fx->SetInt("CurNumBone", 3)},
      {"two of four vectors", fx->SetVectorArray("gOffsets", v, 2)},
      {"int", fx->SetInt("CurNumBones", 3)},
      {"bool", fx->SetBool("bShiny", true)},
      {"one of three matrices", fx->SetMatrixArray("amPalette", v, 1)},
  };
  ::testing::internal::GetCapturedStdout();
  // From index 5 on the result must be true. A new refused row goes above that point, and both
  // this 5 and the count on the next line move with it.
  for (const Case& c : cases) EXPECT_EQ(c.ok, &c >= &cases[5]) << c.what;
  EXPECT_EQ(fx->Problems().size(), 5u);
  ASSERT_EQ(fx->GetFloats("gOffsets", out, 16), 16);
  // Two vectors fill out[0] to out[7]. A zero in out[8] also shows that the refused set of five
  // wrote nothing, or it would read 9.
  EXPECT_EQ(out[7], 8.0f);
  EXPECT_EQ(out[8], 0.0f);  // the elements not given keep their values
  // Ints and bools read back as floats, 3 as 3.0 and true as 1.0.
  fx->GetFloats("CurNumBones", out, 1);
  EXPECT_EQ(out[0], 3.0f);
  fx->GetFloats("bShiny", out, 1);
  EXPECT_EQ(out[0], 1.0f);
  fx->GetFloats("gUIFader", out, 1);
  EXPECT_EQ(out[0], 1.0f);  // untouched by the refused vector
  // A vector is 16 bytes and a matrix 64: 4 x 16 = 64 and 3 x 64 = 192. An unknown name gives 0.
  EXPECT_EQ(fx->ParameterBytes("gOffsets"), 64);
  EXPECT_EQ(fx->ParameterBytes("amPalette"), 192);
  EXPECT_EQ(fx->ParameterBytes("missing"), 0);
  ASSERT_NE(fx->Annotation("gOffsets", "ConvertPixelsToTexels"), nullptr);
  EXPECT_EQ(*fx->Annotation("gOffsets", "ConvertPixelsToTexels"), "gOffsetsPx");
  EXPECT_EQ(fx->Annotation("gOffsetsPx", "ConvertPixelsToTexels"), nullptr);
  EXPECT_EQ(fx->FindParameter("g_txScene"), 8);
}

TEST_F(EffectRuntime, SetsBumpTheVersionTheDevicesUploadBy) {
  const int i = fx->FindParameter("gPostBlur");
  // An accepted set must raise the version and a refused one must leave it, or a device that
  // compares versions would miss a change or upload for nothing.
  const uint64_t before = fx->Values()[i].version;
  const float v[4] = {0, 0, 0.8f, 0};
  fx->SetVector("gPostBlur", v);
  EXPECT_GT(fx->Values()[i].version, before);
  const uint64_t after = fx->Values()[i].version;
  fx->SetFloat("gPostBlur", 1.0f);  // refused: no change
  EXPECT_EQ(fx->Values()[i].version, after);
}

TEST_F(EffectRuntime, TexturesLeaveParametersWhenDestroyed) {
  auto tex = dev.CreateTexture(4, 4, 1);
  EXPECT_TRUE(fx->SetTexture("g_txScene", tex.get()));
  EXPECT_FALSE(fx->SetTexture("gPostBlur", tex.get()));
  EXPECT_EQ(fx->GetTextureParam("g_txScene"), tex.get());
  // The parameter does not keep the texture alive; once it is destroyed the parameter reads null
  // instead of pointing at freed memory.
  tex.reset();
  EXPECT_EQ(fx->GetTextureParam("g_txScene"), nullptr);
}

}  // namespace
