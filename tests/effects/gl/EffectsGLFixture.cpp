/*
 * Builds a full rendering world around each effects test and takes it apart afterwards. Setting up
 * runs from the device through the packages, compiled effect and textures to the particles and
 * puff types, because later stages use what earlier ones installed in globals. A test then steps
 * the particles, redraws the ground from a fixed camera, reads the picture back and compares the
 * mean colours of rectangles. Fixed random seeds keep the pictures repeatable.
 */
#include "EffectsGLFixture.h"

#include <filesystem>
#include <fstream>

#include "core/data/DebugOpts.h"
#include "core/files/PakFile.h"
#include "core/math/Random.h"
#include "effects/particles/ParticleLinks.h"
#include "effects/particles/ParticlePool.h"
#include "effects/puffs/PuffTypes.h"
#include "platform/os/CRand.h"
#include "render/engine/VertexDecls.h"
#include "render/engine/VertexTypes.h"
#include "render/gfx/D3DDevice.h"
#include "render/gfx/Gfx.h"
#include "render/gfx/Pick.h"
#include "render/gfx/Technique.h"

namespace fs = std::filesystem;

void ShippedEffectsGL::SetUpTestSuite() { testsupport::OpenGLContext("effects test", kWidth, kHeight); }

void ShippedEffectsGL::SetUp() {
  const char* runDir = std::getenv("ORMHOLD_RUN_DIR");
  const fs::path run = runDir ? fs::path(runDir) : fs::path();
  // A skip or a failed ASSERT returns from here with the remaining members unset, and with mDevice
  // null if the device was not yet made. TearDown runs all the same, so it has to cope with a
  // half-built fixture.
  if (run.empty() || !fs::exists(run / "main.pak")) GTEST_SKIP() << "no packages in ORMHOLD_RUN_DIR";
  ASSERT_TRUE(testsupport::UseGLContext());
  mDevice = std::make_unique<gfx::GLDevice>(kWidth, kHeight);
  ASSERT_TRUE(mDevice->Ok()) << mDevice->Log();
  D3DDevice = mDevice.get();
  Gfx::Reset();
  Gfx::RenderMode(Gfx::GFX_RENDER);
  Gfx::SetEndHook(nullptr);
  Gfx::SetShaderActive(false);
  Gfx::ResetTransformCache();
  Gfx::SetInFrame(true);
  mDevice->BeginScene();

  ASSERT_TRUE(mScratch.MakeAndEnter("effects-gl"));
  fs::create_directories("mods");
  for (const char* pak : {"main.pak", "tex.pak", "art.pak", "snd.pak", "mus.pak", "map.pak"})
    if (fs::exists(run / pak)) fs::create_symlink(fs::absolute(run / pak), pak);
  // The temporary stream closes at the end of the statement, so the options are on disk before
  // LoadDebugOpts runs below.
  std::ofstream("mods/DebugOpts.txt") << "CACHE_TEX 0\nCACHE_MODELS 0\n";
  mOldPackageMode = PakManager::sPackageMode;
  mOldFallback = PakManager::sDiskFallback;
  PakManager::sPackageMode = true;
  PakManager::sDiskFallback = false;
  PakManager::Get().LoadDirectories();
  LoadDebugOpts();

  mLoad = fx::LoadCompiledEffect(*mDevice);
  ASSERT_EQ(mLoad.status, fx::LoadStatus::Loaded) << mLoad.message;
  Gfx::SetEffect(mLoad.effect.get());
  mHandler = std::make_unique<Texturehandler>();
  mPuffDecl = mDevice->CreateVertexDecl(kPuffVertElements);
  SetPuffVertexDecl(mPuffDecl.get());

  ParticleSystem::ClearAll();
  ParticlePool::FreeAllBlocks();
  ParticleSystem::InitKinds();
  mSystem = std::make_unique<ParticleSystem>();
  ASSERT_NE(mHandler->GetTexture(ParticleSystem::Kind(PK_BILLOW).textureId), nullptr);
  ASSERT_NE(mHandler->GetTexture(ParticleSystem::Kind(PK_SMOKE).textureId), nullptr);
  SetParticleLinks(ParticleLinks{});
  InitPuffTypes();
  ASSERT_EQ(LoadOrSavePuffs(true), 0);
  SeedFxRand(5);
  os::CSRand(5);
}

void ShippedEffectsGL::TearDown() {
  // Global pointers are cleared before the objects behind them are destroyed: the vertex
  // declaration in the puffs and on the device before mPuffDecl, the effect in Gfx before
  // mLoad.effect, and D3DDevice before mDevice.
  ParticleSystem::ClearAll();
  mSystem.reset();
  InitPuffTypes();
  SetPuffVertexDecl(nullptr);
  if (D3DDevice) D3DDevice->SetVertexDecl(nullptr);
  mPuffDecl.reset();
  mHandler.reset();
  Gfx::SetEffect(nullptr);
  mLoad.effect.reset();
  // A skipped test never saved the old modes, so restoring them regardless would write the
  // members' false defaults over the real settings.
  if (mScratch.Path().empty() == false) {
    mScratch.Remove();
    PakManager::sPackageMode = mOldPackageMode;
    PakManager::sDiskFallback = mOldFallback;
    PakManager::Get().LoadDirectories();
    LoadDebugOpts();
  }
  Gfx::SetInFrame(false);
  if (mDevice) mDevice->EndScene();
  D3DDevice = nullptr;
  mDevice.reset();
}

void ShippedEffectsGL::BeginScene() {
  Gfx::MatrixMode(Gfx::GFX_PROJECTION);
  Gfx::LoadMatrix(xm::PerspectiveFovLH(50 * 3.14159265f / 180, float(kWidth) / kHeight, 0.5f, 500));
  Gfx::MatrixMode(Gfx::GFX_VIEW);
  Gfx::LoadMatrix(xm::LookAtLH(Vec3(0, -24, 12), Vec3(0, 0, 3), Vec3(0, 0, 1)));
  Gfx::MatrixMode(Gfx::GFX_WORLD);
  Gfx::LoadIdentity();
  Gfx::SetClearColour(0.45f, 0.55f, 0.7f, 1);
  Gfx::Clear(Gfx::GFX_COLOUR_BUFFER_BIT | Gfx::GFX_DEPTH_BUFFER_BIT);
  // The ground: a chequer of two earth colours, drawn untextured.
  Gfx::SetShaderActive(false);
  Gfx::Disable(Gfx::GFX_TEXTURE_2D);
  Gfx::Disable(Gfx::GFX_BLEND);
  Gfx::Begin(Gfx::GFX_QUADS);
  for (int y = -20; y < 20; ++y)
    for (int x = -20; x < 20; ++x) {
      // The parity of x + y alternates the colours; the lowest bit is right for negative sums too,
      // as -39 & 1 is 1.
      Gfx::SetColour(((x + y) & 1) ? 0xFF6B5A3Eu : 0xFF7D6B4Au);
      const float x0 = float(x) * 2, y0 = float(y) * 2;
      Gfx::Vertex3(x0, y0, 0);
      Gfx::Vertex3(x0 + 2, y0, 0);
      Gfx::Vertex3(x0 + 2, y0 + 2, 0);
      Gfx::Vertex3(x0, y0 + 2, 0);
    }
  Gfx::End();
  Gfx::Enable(Gfx::GFX_TEXTURE_2D);
  Gfx::Enable(Gfx::GFX_BLEND);
}

gfx::ReadbackImage ShippedEffectsGL::Snapshot(const std::string& name) {
  gfx::ReadbackImage img;
  EXPECT_TRUE(mDevice->ReadBack(img));
  // The screen shows no alpha; blending leaves its own in the target.
  for (size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
  const char* root = std::getenv("ORMHOLD_TEST_OUTPUT");
  testsupport::WritePng((fs::path(root ? root : ".") / "effects" / (name + ".png")).string(), img);
  return img;
}

void ShippedEffectsGL::Run(float seconds) {
  // Adding a half rounds to the nearest step, so 0.1 s gives int(3.5) = 3 steps even if the
  // product falls just short of 3.
  const int steps = int(seconds * 30.0f + 0.5f);
  for (int i = 0; i < steps; ++i) mSystem->Update(1.0f / 30.0f);
}

void ShippedEffectsGL::Mean(const gfx::ReadbackImage& img, int x0, int y0, int x1, int y1, double out[3]) {
  out[0] = out[1] = out[2] = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const testsupport::Rgba p = testsupport::At(img, x, y);
      out[0] += p.r, out[1] += p.g, out[2] += p.b;
    }
  // x1 and y1 lie outside the rectangle, so 40, 125 to 150, 175 averages 110 * 50 = 5500 pixels.
  // An empty rectangle would divide by zero.
  const double n = double(x1 - x0) * double(y1 - y0);
  for (int c = 0; c < 3; ++c) out[c] /= n;
}
