// The effect the build packs into the game's packages keeps the contract
// with the drawers: every technique they select and every parameter they set,
// in the type they set it in.

#include <gtest/gtest.h>

#include <algorithm>

#include "EffectFixture.h"
#include "platform/gfx/NullDevice.h"
#include "render/engine/EffectContract.h"
#include "render/engine/ShaderEffect.h"

namespace {

// Reads "Shaders.bc" from the packages of the build's working folder only.
class ShippedEffectTest : public ::testing::Test {
 protected:
  // The working folder changes first, because the package directories are then loaded from it.
  // Package mode with the disk fallback off keeps a loose "Shaders.bc" from standing in for the
  // packed one. When the folder is not set, the skip leaves mOldDir empty.
  void SetUp() override {
    const std::filesystem::path run = fxtest::RunFolder();
    if (run.empty()) GTEST_SKIP() << "ORMHOLD_RUN_DIR is not set";
    mOldDir = std::filesystem::current_path();
    std::filesystem::current_path(run);
    PakManager::sPackageMode = true;
    PakManager::sDiskFallback = false;
    PakManager::sLocOverride = true;
    PakManager::Get().LoadDirectories();
    mLoad = fx::LoadCompiledEffect(mDevice);
  }
  void TearDown() override {
    // TearDown also runs after a skip; an empty mOldDir means nothing was changed. Otherwise the
    // directories are loaded again from the old folder, so later tests do not see the shipped
    // packages.
    if (mOldDir.empty()) return;
    std::filesystem::current_path(mOldDir);
    PakManager::Get().LoadDirectories();
  }
  std::filesystem::path mOldDir;
  // Declared before mLoad, so it is destroyed after the effect that was created on it.
  gfx::NullDevice mDevice{64, 64};
  fx::LoadResult mLoad;
};

TEST_F(ShippedEffectTest, EveryTechniqueCanBeSelected) {
  ASSERT_EQ(mLoad.status, fx::LoadStatus::Loaded) << mLoad.message;
  gfx::Effect& fx = *mLoad.effect;
  for (const char* name : fxcontract::RequiredTechniques()) {
    EXPECT_TRUE(fx.SetTechnique(name)) << name;
    EXPECT_EQ(fx.ValidateTechnique(name), 0) << name;
    // Begin returns the number of passes, so at least one is needed before pass 0 can start.
    // EndPass and End close it again, so the next technique is set outside a pass.
    EXPECT_GE(fx.Begin(), 1) << name;
    EXPECT_TRUE(fx.BeginPass(0)) << name;
    fx.EndPass();
    fx.End();
  }
  // The text after << is evaluated just on failure, so front() is not called on an empty list.
  EXPECT_TRUE(fx.Problems().empty()) << fx.Problems().front();
}

TEST_F(ShippedEffectTest, EveryParameterTakesItsType) {
  ASSERT_EQ(mLoad.status, fx::LoadStatus::Loaded) << mLoad.message;
  gfx::Effect& fx = *mLoad.effect;
  // Sixteen floats per bone, enough for the whole palette; the shorter vectors and matrices read
  // from its start.
  const float values[16 * fxcontract::kPaletteBones] = {1, 2, 3, 4};
  for (const fxcontract::RequiredParam& p : fxcontract::RequiredParams()) {
    const int i = fx.FindParameter(p.name);
    // Stops the test at a missing name, because the index is used to fetch the parameter next.
    ASSERT_GE(i, 0) << p.name;
    EXPECT_EQ(fx.Parameter(i).type, p.type) << p.name;
    // Stays false if a required type has no case below, which then fails the check after the
    // switch.
    bool set = false;
    switch (p.type) {
      case gfx::ParamType::Bool: set = fx.SetBool(p.name, true); break;
      case gfx::ParamType::Int: set = fx.SetInt(p.name, 3); break;
      case gfx::ParamType::Float: set = fx.SetFloat(p.name, 0.5f); break;
      case gfx::ParamType::Vector:
        // A count of one goes through the single setter and a larger one through the array setter,
        // so both ways of setting are tried.
        set = p.count == 1 ? fx.SetVector(p.name, values) : fx.SetVectorArray(p.name, values, p.count);
        break;
      case gfx::ParamType::Matrix:
        set = p.count == 1 ? fx.SetMatrix(p.name, values) : fx.SetMatrixArray(p.name, values, p.count);
        break;
      case gfx::ParamType::Texture: set = fx.SetTexture(p.name, nullptr); break;
    }
    EXPECT_TRUE(set) << p.name;
  }
  EXPECT_TRUE(fx.Problems().empty()) << fx.Problems().front();
  EXPECT_TRUE(fxcontract::CheckContract(fx.Desc()).empty());
}

// Returns a reference into d so that a case can edit the parameter in place. The name must exist,
// as the result of the search is used without a check.
gfx::EffectParamDesc& Named(gfx::EffectDesc& d, const char* name) {
  return *std::find_if(d.params.begin(), d.params.end(), [&](const auto& p) { return p.name == name; });
}

// The check the compiler and the loader rely on names what is wrong.
TEST_F(ShippedEffectTest, ContractCheckNamesEachGap) {
  ASSERT_EQ(mLoad.status, fx::LoadStatus::Loaded) << mLoad.message;
  // One way to break the description. The name expected in the message carries its quotes, so a
  // longer name that contains it does not match.
  struct Case {
    const char* what;
    void (*edit)(gfx::EffectDesc&);
    const char* named;
  };
  const Case cases[] = {
      {"technique gone",
       [](gfx::EffectDesc& d) {
         std::erase_if(d.techniques, [](const auto& t) { return t.name == "UISignedEdge"; });
       },
       "\"UISignedEdge\""},
      {"technique without pass",
       [](gfx::EffectDesc& d) {
         std::find_if(d.techniques.begin(), d.techniques.end(), [](const auto& t) { return t.name == "RenderStar"; })
             ->passes.clear();
       },
       "\"RenderStar\""},
      {"parameter gone", [](gfx::EffectDesc& d) { std::erase_if(d.params, [](const auto& p) { return p.name == "gDesat"; }); },
       "\"gDesat\""},
      {"vector made a float", [](gfx::EffectDesc& d) { Named(d, "gPostBlur").type = gfx::ParamType::Float; },
       "\"gPostBlur\""},
      {"palette too short", [](gfx::EffectDesc& d) { Named(d, "amPalette").count = 20; }, "\"amPalette\""},
      {"single value made an array", [](gfx::EffectDesc& d) { Named(d, "g_mWVP").count = 2; }, "\"g_mWVP\""},
  };
  for (const Case& c : cases) {
    // A fresh copy per case, so the edits do not add up and one gap is all the check may report. A
    // count is wrong in either direction: too short for the palette, too long for a single matrix.
    gfx::EffectDesc d = mLoad.effect->Desc();
    c.edit(d);
    const std::vector<std::string> gaps = fxcontract::CheckContract(d);
    ASSERT_EQ(gaps.size(), 1u) << c.what;
    EXPECT_NE(gaps[0].find(c.named), std::string::npos) << c.what << ": " << gaps[0];
  }
}

}  // namespace
