#pragma once
// Small effects made by the tests, a scratch working folder for the loader,
// and the way to the effect the build ships.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/files/PakFile.h"
#include "platform/gfx/Effect.h"
#include "support/ScratchFolder.h"

namespace fxtest {

// Two parameters of every kind the format carries and a technique of two
// passes with states; shaders that any device accepts.
inline gfx::EffectDesc SmallEffect() {
  using gfx::ParamType;
  gfx::EffectDesc d;
  d.params.push_back({"gTint", ParamType::Vector, 1, {0.25f, 0.5f, 0.75f, 1}, {}, {}});
  d.params.push_back({"gOffsetsPx", ParamType::Vector, 4, {}, {}, {}});
  d.params.push_back({"gOffsets", ParamType::Vector, 4, {}, {{"ConvertPixelsToTexels", "gOffsetsPx"}}, {}});
  d.params.push_back({"g_mWVP", ParamType::Matrix, 1, {}, {}, {}});
  d.params.push_back({"bFlag", ParamType::Bool, 1, {1}, {}, {}});
  d.params.push_back({"nCount", ParamType::Int, 1, {3}, {}, {}});
  d.params.push_back({"fAmount", ParamType::Float, 1, {-2.5f}, {}, {}});
  d.params.push_back({"g_txScene", ParamType::Texture, 1, {}, {},
                      {{gfx::SamplerState::MagFilter, 2}, {gfx::SamplerState::AddressU, 2}}});
  const std::string vs =
      "uniform mat4 g_mWVP;\nin vec3 aPosition;\nin vec4 aColour0;\nout vec4 vColour;\n"
      "void main() { gl_Position = g_mWVP * vec4(aPosition, 1.0); vColour = aColour0; }\n";
  const std::string fs = "uniform vec4 gTint;\nin vec4 vColour;\nvoid main() { oColour = vColour * gTint; }\n";
  d.techniques.push_back({"Tinted",
                          {{"P0", vs, fs, {{gfx::RenderState::BlendEnable, 1}, {gfx::RenderState::SrcBlend, 4}}},
                           {"P1", vs, fs, {{gfx::RenderState::CullMode, 0}}}}});
  d.techniques.push_back({"Plain", {{"P0", vs, fs, {}}}});
  return d;
}

// A fresh folder entered for the test; loose files there answer PakFOpen.
class ScratchFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(mScratch.MakeAndEnter("effect"));
    mDir = mScratch.Path();
    Packages(true);
  }
  void TearDown() override {
    mScratch.Remove();
    Packages(false);
  }
  static void Packages(bool diskFallback) {
    PakManager::sPackageMode = true;
    PakManager::sDiskFallback = diskFallback;
    PakManager::sLocOverride = true;
    PakManager::Get().LoadDirectories();
  }
  testsupport::ScratchFolder mScratch;
  std::filesystem::path mDir;
};

// The build's working folder with its packages (set by ctest).
inline std::filesystem::path RunFolder() {
  const char* dir = std::getenv("ORMHOLD_RUN_DIR");
  return dir ? std::filesystem::path(dir) : std::filesystem::path();
}

}  // namespace fxtest
