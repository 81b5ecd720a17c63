// The game's side of the effect: loading through the package files, the
// fixed-function fallback for a technique the effect lacks, the pixel to
// texel conversion and the developer list of techniques.

#include "render/engine/ShaderEffect.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include "EffectFixture.h"
#include "GfxFixture.h"
#include "platform/gfx/NullDevice.h"
#include "render/engine/EffectFile.h"
#include "render/gfx/Technique.h"

namespace {

// The temporary stream closes at the end of the statement, so the bytes are on disk before the
// next line loads them.
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Opened as binary so that line ends are compared just as they were written.
std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Searches on from one past the last hit, so overlapping matches count too: "aa" is found twice in
// "aaa".
int Occurrences(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

class EffectLoadTest : public fxtest::ScratchFolder {
 protected:
  gfx::NullDevice mDevice{64, 64};
};

TEST_F(EffectLoadTest, LoadsAWholeFileAndRefusesOthers) {
  const std::vector<uint8_t> good = fxfile::Write(fxtest::SmallEffect());

  fx::LoadResult none = fx::LoadCompiledEffect(mDevice, "Shaders.bc");
  EXPECT_EQ(none.status, fx::LoadStatus::Missing);
  EXPECT_EQ(none.effect, nullptr);

  WriteBytes("Empty.bc", {});
  // An empty file counts as missing, not as refused, although it exists.
  EXPECT_EQ(fx::LoadCompiledEffect(mDevice, "Empty.bc").status, fx::LoadStatus::Missing);

  // Cut at the end, so the start of the file is still valid and the loader has to notice the lost
  // bytes by itself.
  std::vector<uint8_t> cut(good.begin(), good.end() - 3);
  WriteBytes("Shaders.bc", cut);
  testing::internal::CaptureStdout();
  fx::LoadResult refused = fx::LoadCompiledEffect(mDevice, "Shaders.bc");
  const std::string said = testing::internal::GetCapturedStdout();
  EXPECT_EQ(refused.status, fx::LoadStatus::Refused);
  EXPECT_EQ(refused.effect, nullptr);
  EXPECT_NE(said.find("refused"), std::string::npos) << said;

  WriteBytes("Shaders.bc", good);
  testing::internal::CaptureStdout();
  // Called without a name: the default must be "Shaders.bc", the file just replaced by the whole
  // one.
  fx::LoadResult loaded = fx::LoadCompiledEffect(mDevice);
  const std::string summary = testing::internal::GetCapturedStdout();
  ASSERT_EQ(loaded.status, fx::LoadStatus::Loaded) << loaded.message;
  ASSERT_NE(loaded.effect, nullptr);
  EXPECT_TRUE(loaded.effect->HasTechnique("Tinted"));
  // Reads a value back to show that parameter contents come through the file, not just the names.
  float tint[4] = {};
  EXPECT_EQ(loaded.effect->GetFloats("gTint", tint, 4), 4);
  EXPECT_FLOAT_EQ(tint[2], 0.75f);
  // A file that lacks the game's names still loads, with one line about it.
  EXPECT_EQ(Occurrences(summary, "\n"), 1) << summary;
}

// A technique the effect lacks: said once, and its draws go down the
// fixed-function path instead of running the technique selected before.
class MissingTechniqueTest : public GfxTest {
 protected:
  void SetUp() override {
    GfxTest::SetUp();
    mEffect = Dev().CreateEffect(fxtest::SmallEffect(), nullptr);
    ASSERT_NE(mEffect, nullptr);
    Gfx::SetEffect(mEffect.get());
  }
  // Leftover techniques are popped while their effect is still set. It is then detached before it
  // is destroyed, as the drawing layer was given a plain pointer.
  void TearDown() override {
    while (Gfx::GetTechniqueDepth() > 0) Gfx::PopTechnique();
    Gfx::SetEffect(nullptr);
    mEffect.reset();
    GfxTest::TearDown();
  }
  std::unique_ptr<gfx::Effect> mEffect;
};

TEST_F(MissingTechniqueTest, IsReportedOnceAndDrawsFixedFunction) {
  testing::internal::CaptureStdout();
  Gfx::PushTechnique("Plain");
  // Taken after "Plain" has begun, so pushing the missing technique must add nothing. It must also
  // end the pass of "Plain", or the next draws would still run through it.
  const int begins = Counts().effectBegin;
  Gfx::PushTechnique("Vanished");
  EXPECT_FALSE(mEffect->InPass());
  EXPECT_EQ(Counts().effectBegin, begins);
  Gfx::PopTechnique();
  EXPECT_TRUE(mEffect->InPass());  // the one below runs again
  EXPECT_EQ(mEffect->GetTechnique(), "Plain");
  Gfx::PopTechnique();
  for (int i = 0; i < 3; ++i) {
    Gfx::PushTechnique("Vanished");
    EXPECT_FALSE(mEffect->InPass());
    Gfx::PopTechnique();
  }
  // Asks for the name a fifth time, now by the other route. After four pushes and this call, the
  // output may still mention it just once.
  EXPECT_FALSE(fx::SelectTechnique(mEffect.get(), "Vanished"));
  EXPECT_TRUE(fx::SelectTechnique(mEffect.get(), "Tinted"));
  EXPECT_FALSE(fx::SelectTechnique(nullptr, "Tinted"));
  const std::string said = testing::internal::GetCapturedStdout();
  EXPECT_EQ(Occurrences(said, "Vanished"), 1) << said;
}

class PixelsToTexelsTest : public ::testing::Test {
 protected:
  gfx::NullDevice mDevice{64, 64};
};

TEST_F(PixelsToTexelsTest, AnnotatedVectorsTakeTheSourceInTexels) {
  gfx::EffectDesc desc = fxtest::SmallEffect();
  // Eight floats of pixel pairs, and a target that names nothing.
  desc.params.push_back({"gPairsPx", gfx::ParamType::Float, 8, {0, 0, 1, 2, -3, 4, 99.5f, 60}, {}, {}});
  // The annotation sits on the target and names its source. Here eight floats feed four vectors,
  // two per vector, while gOffsetsPx has a whole vector for each target.
  desc.params.push_back({"gPairs", gfx::ParamType::Vector, 4, {}, {{"ConvertPixelsToTexels", "gPairsPx"}}, {}});
  desc.params.push_back({"gOrphan", gfx::ParamType::Vector, 1, {7, 7, 7, 7}, {{"ConvertPixelsToTexels", "gNone"}}, {}});
  std::unique_ptr<gfx::Effect> fx = mDevice.CreateEffect(desc, nullptr);
  ASSERT_NE(fx, nullptr);
  // Four vectors with different z and w, which must come through unchanged. Negative values and
  // values past the 40 x 20 size are included because the result is not clamped: x = 100 gives
  // 100.5 / 40 = 2.5125.
  const float px[16] = {0, 0, 9, 9, 19.5f, 10, 1, 2, -0.5f, -20, 3, 4, 100, 40, 5, 6};
  fx->SetVectorArray("gOffsetsPx", px, 4);

  fx::ConvertPixelsToTexels(fx.get(), 40, 20);

  float got[16] = {};
  ASSERT_EQ(fx->GetFloats("gOffsets", got, 16), 16);
  for (int v = 0; v < 4; ++v) {
    // Half a pixel is added in x but not in y: (19.5, 10) becomes (20 / 40, 10 / 20) = (0.5, 0.5).
    EXPECT_FLOAT_EQ(got[v * 4], (px[v * 4] + 0.5f) / 40) << v;
    EXPECT_FLOAT_EQ(got[v * 4 + 1], px[v * 4 + 1] / 20) << v;
    EXPECT_FLOAT_EQ(got[v * 4 + 2], px[v * 4 + 2]) << v;
    EXPECT_FLOAT_EQ(got[v * 4 + 3], px[v * 4 + 3]) << v;
  }
  ASSERT_EQ(fx->GetFloats("gPairs", got, 16), 16);
  const float pairs[8] = {0, 0, 1, 2, -3, 4, 99.5f, 60};
  for (int v = 0; v < 4; ++v) {
    EXPECT_FLOAT_EQ(got[v * 4], (pairs[v * 2] + 0.5f) / 40) << v;
    EXPECT_FLOAT_EQ(got[v * 4 + 1], pairs[v * 2 + 1] / 20) << v;
  }
  // The source keeps its pixels; the orphan is left alone.
  ASSERT_EQ(fx->GetFloats("gOffsetsPx", got, 16), 16);
  EXPECT_FLOAT_EQ(got[4], 19.5f);
  ASSERT_EQ(fx->GetFloats("gOrphan", got, 4), 4);
  EXPECT_FLOAT_EQ(got[0], 7);
  // Converting again after a reset starts from the pixels, not the texels.
  fx::ConvertPixelsToTexels(fx.get(), 80, 40);
  ASSERT_EQ(fx->GetFloats("gOffsets", got, 16), 16);
  // 19.5 + 0.5 over 80 is 0.25. Starting from the texels of the first run would give (0.5 + 0.5) /
  // 80 = 0.0125.
  EXPECT_FLOAT_EQ(got[4], 20.0f / 80);
}

class TechniqueLogTest : public fxtest::ScratchFolder {
 protected:
  // The names already logged are remembered outside the fixture, so they are dropped here;
  // otherwise a name from one test would be left out of the next one's file.
  void TearDown() override {
    fx::ForgetTechniqueLog();
    ScratchFolder::TearDown();
  }
  gfx::NullDevice mDevice{64, 64};
};

TEST_F(TechniqueLogTest, OneLinePerDistinctNameInAFreshFile) {
  std::unique_ptr<gfx::Effect> fx = mDevice.CreateEffect(fxtest::SmallEffect(), nullptr);
  ASSERT_NE(fx, nullptr);
  std::filesystem::create_directories("Out");
  // An old file has to be replaced, not added to, by the first name logged after the list is
  // forgotten.
  std::ofstream("Out/Techniques.csv") << "left by an earlier run\n";
  fx::ForgetTechniqueLog();
  for (const char* name : {"Tinted", "Nowhere", "Tinted", "Plain", "Nowhere"}) fx::LogTechnique(fx.get(), name);
  // Five calls, three distinct names, in the order first seen. The number is 0 for a technique the
  // effect has and -1 for one it lacks.
  EXPECT_EQ(ReadText("Out/Techniques.csv"), "Tinted,0\nNowhere,-1\nPlain,0\n");
}

TEST_F(TechniqueLogTest, MakesTheOutFolder) {
  fx::ForgetTechniqueLog();
  // With no effect the name is still logged, as -1; "Out" has not been made by this test, so the
  // logger must do it.
  fx::LogTechnique(nullptr, "Tinted");
  EXPECT_EQ(ReadText("Out/Techniques.csv"), "Tinted,-1\n");
}

}  // namespace
