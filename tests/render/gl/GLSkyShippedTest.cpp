// The map view's sky through what the build ships: the compiled effect, the
// starter textures and the built-in ball models, read from the packages of
// the build's working folder (linked into a scratch folder, so that nothing
// is written beside them). Pictures under $ORMHOLD_TEST_OUTPUT/render/.

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "../EffectFixture.h"
#include "GLFixture.h"
#include "core/data/DebugOpts.h"
#include "core/files/PakFile.h"
#include "models/StaticModel.h"
#include "platform/gfx/Effect.h"
#include "render/engine/ShaderEffect.h"
#include "render/gfx/D3DDevice.h"
#include "render/gfx/Gfx.h"
#include "render/gfx/Technique.h"
#include "render/sky/Sky.h"
#include "render/sky/SkyInputs.h"
#include "render/textures/Texturehandler.h"

namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 256, kHeight = 192;

// SetUp changes process-wide state (the working folder, the PakManager flags, the bound effect,
// the sky inputs) and TearDown puts it back, which it also does after a skip or a failed assertion
// in SetUp.
class ShippedSkyGL : public GLGfxTest {
 protected:
  void SetUp() override {
    GLGfxTest::SetUp();
    // A fatal assertion inside a called function returns from that function alone, so SetUp has to
    // check for it before going on.
    if (HasFatalFailure()) return;
    const fs::path run = fxtest::RunFolder();
    if (run.empty() || !fs::exists(run / "main.pak")) GTEST_SKIP() << "no packages in ORMHOLD_RUN_DIR";
    UseLargerDevice(kWidth, kHeight);
    if (HasFatalFailure()) return;

    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The test's name and this object's address keep folders of different tests and parallel runs
    // apart; remove_all below clears what an earlier run may have left.
    mDir = fs::temp_directory_path() /
           (std::string("ormhold-shippedsky-") + info->name() + "-" + std::to_string(reinterpret_cast<uintptr_t>(this)));
    fs::remove_all(mDir);
    fs::create_directories(mDir / "mods");
    // Packages absent from the run folder are passed over. The link targets are made absolute
    // because the working folder changes below, and deleting the scratch folder removes the links,
    // not the packages.
    for (const char* pak : {"main.pak", "tex.pak", "art.pak", "snd.pak", "mus.pak", "map.pak"})
      if (fs::exists(run / pak)) fs::create_symlink(fs::absolute(run / pak), mDir / pak);
    std::ofstream(mDir / "mods" / "DebugOpts.txt") << "CACHE_TEX 0\nCACHE_MODELS 0\n";
    // A non-empty mOldDir also tells TearDown that the folder and package flags were changed; a
    // skip or failure above this line leaves it empty.
    mOldDir = fs::current_path();
    fs::current_path(mDir);
    mOldPackageMode = PakManager::sPackageMode;
    mOldFallback = PakManager::sDiskFallback;
    // Both flags are set before LoadDirectories, which runs with the scratch folder as the working
    // folder.
    PakManager::sPackageMode = true;
    PakManager::sDiskFallback = false;
    PakManager::Get().LoadDirectories();
    LoadDebugOpts();

    mLoad = fx::LoadCompiledEffect(Dev());
    ASSERT_EQ(mLoad.status, fx::LoadStatus::Loaded) << mLoad.message;
    Gfx::SetEffect(mLoad.effect.get());
    mHandler = std::make_unique<Texturehandler>();
    mHandler->loadtextures();
    ASSERT_NE(mHandler->GetTexture(mHandler->gettextureid(TEX_STARS)), nullptr);

    mBall = std::make_unique<CSModel>(0, "BallMid.obj");
    mBall->LoadObj("BallMid.obj");
    mStarBall = std::make_unique<CSModel>(3, "StarBall.obj");
    mStarBall->LoadObj("StarBall.obj");
    ASSERT_TRUE(mBall->HasMesh());
    ASSERT_TRUE(mStarBall->HasMesh());
    // As the core turns the star ball when it loads it: (x, y, z) to (x, z, -y).
    xm::Matrix turn = xm::Identity();
    // Positions are row vectors here: y' = z * m[2][1] and z' = y * m[1][2], so (0, 1, 0) goes to
    // (0, 0, -1).
    turn.m[1][1] = 0, turn.m[1][2] = -1, turn.m[2][1] = 1, turn.m[2][2] = 0;
    mStarBall->TransformPositions(turn);
    // The mesh callback captures nothing and reaches the balls through these statics, so they must
    // be set before anything is drawn.
    sBall = mBall.get();
    sStarBall = mStarBall.get();
    GetSkyInputs() = SkyInputs{};
    GetSkyInputs().builtinMesh = [](int slot) -> const MeshBuffer* {
      return (slot == SKY_STAR_BALL ? sStarBall : sBall)->mMesh.get();
    };
  }

  void TearDown() override {
    // The callback goes before the balls it points to, and the effect is unbound before it is
    // freed, all while the device still exists.
    GetSkyInputs() = SkyInputs{};
    sBall = sStarBall = nullptr;
    mBall.reset();
    mStarBall.reset();
    mHandler.reset();
    Gfx::SetEffect(nullptr);
    mLoad.effect.reset();
    if (!mOldDir.empty()) {
      // The folder is left before it is deleted. The error_code overload keeps a failed delete
      // from throwing out of TearDown.
      fs::current_path(mOldDir);
      PakManager::sPackageMode = mOldPackageMode;
      PakManager::sDiskFallback = mOldFallback;
      PakManager::Get().LoadDirectories();
      LoadDebugOpts();
      std::error_code ec;
      fs::remove_all(mDir, ec);
    }
    GLGfxTest::TearDown();
  }

  // The map view's order, from an eye a little above the ground looking up
  // over the horizon.
  gfx::ReadbackImage DrawMapSky(float skyValue, const Vec4& first, const Vec4& second, float clear) {
    SkyInputs& in = GetSkyInputs();
    in.weather.skyValue = skyValue;
    in.weather.colour[0] = first;
    in.weather.colour[1] = second;
    in.weather.cloudFade = 0.4f;
    in.calendarDay = 75;
    in.eye = Vec3(0, 0, 2);
    Gfx::MatrixMode(Gfx::GFX_PROJECTION);
    Gfx::LoadMatrix(xm::PerspectiveFovLH(70 * 3.14159265f / 180, float(kWidth) / kHeight, 0.5f, 2000));
    Gfx::MatrixMode(Gfx::GFX_VIEW);
    Gfx::LoadMatrix(xm::LookAtLH(in.eye, Vec3(-1, 1, 2.5f), Vec3(0, 0, 1)));
    Gfx::MatrixMode(Gfx::GFX_WORLD);
    Gfx::LoadIdentity();
    Gfx::SetClearColour(clear * 0.3f, clear * 0.5f, clear, 1);
    Gfx::Clear(Gfx::GFX_COLOUR_BUFFER_BIT | Gfx::GFX_DEPTH_BUFFER_BIT);
    // Night strength rises fast and then levels off: skyValue 0 gives 0, 0.5 gives 0.75 and 1
    // gives 1.
    const float night = 1 - (1 - skyValue) * (1 - skyValue);
    Sky::RenderStarDome(night);
    Sky::RenderMoons(false);
    Sky::RenderSkyDome();
    Sky::RenderHorizonGlow(night);
    return Snapshot();
  }

  // Averages rows y0 up to but not including y1 over the full width, with luma weights 3, 6 and 1
  // out of 10, so pure green counts 153. The range must not be empty, as the sum is divided by its
  // pixel count.
  static double MeanLuma(const gfx::ReadbackImage& img, int y0, int y1, int* brightest = nullptr) {
    double sum = 0;
    int best = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = 0; x < img.width; ++x) {
        const uint8_t* p = &img.rgba[(size_t(y) * img.width + x) * 4];
        const int l = (p[0] * 3 + p[1] * 6 + p[2]) / 10;
        sum += l;
        best = std::max(best, l);
      }
    if (brightest) *brightest = best;
    return sum / double((y1 - y0) * img.width);
  }

  static inline const CSModel* sBall = nullptr;
  static inline const CSModel* sStarBall = nullptr;
  fx::LoadResult mLoad;
  std::unique_ptr<Texturehandler> mHandler;
  std::unique_ptr<CSModel> mBall, mStarBall;
  fs::path mDir, mOldDir;
  bool mOldPackageMode = true, mOldFallback = false;
};

}  // namespace

TEST_F(ShippedSkyGL, NightSkyShowsStarsOverDarkness) {
  const gfx::ReadbackImage img =
      DrawMapSky(1.0f, {0.15f, 0.15f, 0.3f, 0.25f}, {0.05f, 0.05f, 0.2f, 1.0f}, 0.02f);
  int brightest = 0;
  // The mean shows the sky is dark, while the brightest pixel finds stars too small to move the
  // mean.
  const double sky = MeanLuma(img, 0, kHeight / 3, &brightest);
  EXPECT_LT(sky, 90);
  EXPECT_GT(brightest, 120);
}

TEST_F(ShippedSkyGL, DaySkyIsBrighterThanTheNight) {
  const double night =
      MeanLuma(DrawMapSky(1.0f, {0.15f, 0.15f, 0.3f, 0.25f}, {0.05f, 0.05f, 0.2f, 1.0f}, 0.02f), 0, kHeight / 3);
  const gfx::ReadbackImage day = DrawMapSky(0.0f, {0.9f, 0.9f, 1.0f, 0.35f}, {0.3f, 0.5f, 0.9f, 1.0f}, 0.9f);
  // Both pictures share camera and calendar day, so the gap of 40 comes from the sky value,
  // colours and clear level.
  EXPECT_GT(MeanLuma(day, 0, kHeight / 3), night + 40);
}
