// The fluid sprite generator's particles, its capture count and its editor
// frame.

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <numbers>

#include "EffectsFixture.h"
#include "effects/puffs/PuffEffect.h"
#include "platform/gfx/NullDevice.h"
#include "render/gfx/D3DDevice.h"
#include "render/gfx/Gfx.h"

namespace {

class FluidTest : public ParticleWorld {
 protected:
  static inline std::vector<int> sBatchSizes;
  static inline std::vector<std::string> sTweaks;

  void SetUp() override {
    ParticleWorld::SetUp();
    mDevice = std::make_unique<gfx::NullDevice>(640, 480);
    D3DDevice = mDevice.get();
    sBatchSizes.clear();
    sTweaks.clear();
    Gfx::SetEndHook([] {
      sBatchSizes.push_back(Gfx::GetBatchCount());
      return 0;
    });
    PuffTweakSink sink;
    sink.addParam = [](const char* name, float*, const float*, const float*, const char*, const char*, const char*,
                       const char*) { sTweaks.push_back(name); };
    sink.addColour = [](const char* name, float*) { sTweaks.push_back(name); };
    SetPuffTweakSink(sink);
    PuffEffect::Get().Reset(false);
  }
  // Runs a capture to its end with no particles and no way to write its
  // files (a file named "Out" stands where the folder would go), so it costs
  // little; what it would have said goes to a string.
  static void FinishCapture() {
    SetDebugOptions("_EDIT_FLUID 0\n");
    std::ofstream("Out") << "in the way";
    PuffEffect::Get().Particles().clear();
    testing::internal::CaptureStdout();
    while (PuffEffect::Get().CaptureFrame() >= 0) PuffEffect::Get().Update();
    testing::internal::GetCapturedStdout();
  }
  void TearDown() override {
    // A capture left running would carry into the next test.
    FinishCapture();
    SetPuffTweakSink(PuffTweakSink{});
    Gfx::SetEndHook(nullptr);
    D3DDevice = nullptr;
    mDevice.reset();
    ParticleWorld::TearDown();
  }
  std::unique_ptr<gfx::NullDevice> mDevice;
};

TEST_F(FluidTest, ResetMakes128BillowParticlesAlongTheirPhases) {
  PuffEffect& fx = PuffEffect::Get();
  fx.Reset(true);
  ASSERT_EQ(fx.Particles().size(), 128u);
  EXPECT_EQ(fx.Time(), 0.0f);
  for (size_t i = 0; i < 128; ++i) {
    const FluidParticle& p = fx.Particles()[i];
    EXPECT_FLOAT_EQ(p.f[9], float(i) / 128.0f);
    // Radius from the loop seed: 0.6 at u = 0 down to 0.2 at u = 1.
    EXPECT_NEAR(p.f[5], 0.6f - 0.4f * p.f[3], 1e-6f);
    EXPECT_NEAR(p.f[6] * p.f[6] + p.f[8] * p.f[8], 1.0f, 1e-5f);
    EXPECT_EQ(p.f[7], 0.0f);
  }
}

TEST_F(FluidTest, BillowParticlesRunAClosedLoop) {
  PuffEffect& fx = PuffEffect::Get();
  auto& particles = fx.Particles();
  particles.resize(2);
  for (FluidParticle& p : particles) {
    p.f[3] = 0.5f;  // o = 0.625
    p.f[6] = 0.6f, p.f[7] = 0.0f, p.f[8] = 0.8f;
  }
  particles[0].f[9] = 0.0f;
  particles[1].f[9] = 0.5f;
  fx.Step(0.025f);  // the game clock stands still: time stays 0
  EXPECT_EQ(fx.Time(), 0.0f);
  EXPECT_NEAR(particles[0].f[0], 0.0f, 1e-6f);
  EXPECT_NEAR(particles[0].f[1], 0.0f, 1e-6f);
  // θ = π: E = 1.25, s = 0; position = 1.25·o·direction.
  EXPECT_NEAR(particles[1].f[0], 1.25f * 0.625f * 0.6f, 1e-5f);
  EXPECT_NEAR(particles[1].f[1], 0.0f, 1e-5f);
  EXPECT_NEAR(particles[1].f[2], 1.25f * 0.625f * 0.8f, 1e-5f);
}

TEST_F(FluidTest, SwitchedOffTheEditorDrawsAndCountsNothing) {
  PuffEffect& fx = PuffEffect::Get();
  fx.StartCapture();
  fx.Update();
  EXPECT_TRUE(sBatchSizes.empty());
  EXPECT_TRUE(sTweaks.empty());
  EXPECT_EQ(fx.CaptureFrame(), 0);
}

TEST_F(FluidTest, AnEditorFrameDrawsTheBoxAndThreePassesOfDots) {
  SetDebugOptions("_EDIT_FLUID 0\n");
  ASSERT_TRUE(IsFluidEditorOn());
  PuffEffect::Get().Update();
  // The status quad and the preview box, then 128 dots in each of three passes.
  ASSERT_EQ(sBatchSizes.size(), 4u);
  EXPECT_EQ(sBatchSizes[0], 2 * 6);
  for (int pass = 1; pass <= 3; ++pass) EXPECT_EQ(sBatchSizes[size_t(pass)], 128 * 6);
  EXPECT_EQ(sTweaks.size(), 60u);
}

TEST_F(FluidTest, ACaptureRunsFiveHundredTwelveFramesOverTwoTimeUnits) {
  SetDebugOptions("_EDIT_FLUID 0\n");
  std::ofstream("Out") << "in the way";
  PuffEffect& fx = PuffEffect::Get();
  fx.Particles().clear();
  fx.StartCapture();
  std::vector<float> times;
  testing::internal::CaptureStdout();
  while (fx.CaptureFrame() >= 0 && times.size() < 600) {
    fx.Update();
    times.push_back(fx.Time());
  }
  const std::string said = testing::internal::GetCapturedStdout();
  // Every file that could not be written is reported: four sets a frame.
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 4 * 512);
  EXPECT_NE(said.find("Out/Fluid/Billow/Proximity/Frame0511.BMP"), std::string::npos);
  ASSERT_EQ(times.size(), 512u);
  EXPECT_EQ(times[0], 0.0f);
  EXPECT_FLOAT_EQ(times[1], 1.0f / 256.0f);
  EXPECT_FLOAT_EQ(times[511], 511.0f / 256.0f);
  // While capturing, the status quad dims and the progress band is drawn.
  sBatchSizes.clear();
  fx.StartCapture();
  fx.Update();
  EXPECT_EQ(sBatchSizes[0], 3 * 6);
}

TEST_F(FluidTest, ACaptureOnSeveralThreadsRendersEveryFrameOnceAndEndsAsOneThreadDoes) {
  // Nothing can be written (a file stands where "Out" would go), so every
  // frame's four sets are reported once each, whichever thread rendered it.
  std::ofstream("Out") << "in the way";
  PuffEffect& fx = PuffEffect::Get();
  fx.Particles().resize(3);
  const std::vector<FluidParticle> start = fx.Particles();
  testing::internal::CaptureStdout();
  fx.RunCapture(4);
  const std::string said = testing::internal::GetCapturedStdout();
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 4 * 512);
  for (const char* frame : {"Shade0/Frame0000.BMP", "Density/Frame0255.BMP", "Proximity/Frame0511.BMP"}) {
    const size_t at = said.find(frame);
    EXPECT_NE(at, std::string::npos) << frame;
    EXPECT_EQ(said.find(frame, at + 1), std::string::npos) << frame;
  }
  EXPECT_EQ(fx.CaptureFrame(), -1);
  EXPECT_FLOAT_EQ(fx.Time(), 511.0f / 256.0f);
  const std::vector<FluidParticle> threaded = fx.Particles();
  // One thread, from the same particles.
  fx.Particles() = start;
  testing::internal::CaptureStdout();
  fx.RunCapture(1);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(fx.Time(), 511.0f / 256.0f);
  for (size_t i = 0; i < threaded.size(); ++i)
    for (int f = 0; f < 10; ++f) EXPECT_EQ(fx.Particles()[i].f[f], threaded[i].f[f]) << i << " " << f;
}

TEST(FluidWhisp, BlobPointsAndWobbleStayNearTheCentre) {
  os::CSRand(4);
  for (int i = 0; i < 50; ++i) {
    const Vec3 r = RandomBlobPoint(0.1f * float(i));
    EXPECT_LE(r.x * r.x + r.y * r.y + r.z * r.z, 3.0f + 1e-4f);
    const Vec3 w = WobbleOffset(0.1f * float(i));
    EXPECT_LE(std::fabs(w.x), 0.5f + 1e-6f);
  }
}

}  // namespace
