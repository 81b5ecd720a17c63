// Pictures of the puffs and smoke as the battle draws them, on the shipped
// effect and content: an explosion at three moments, and a smoke shell's
// cloud with muzzle smoke, smoky clouds and trail sprites over the ground.

#include "EffectsGLFixture.h"
#include <fstream>

#include "core/data/DebugOpts.h"
#include "core/math/Noise.h"
#include "core/math/ScreenCoords.h"
#include "effects/particles/SpriteSpawns.h"
#include "effects/puffs/PuffEffect.h"
#include "effects/puffs/PuffBursts.h"
#include "render/gfx/Gfx.h"
#include "render/gfx/Technique.h"

namespace {

TEST_F(ShippedEffectsGL, AnExplosionBurnsOutIntoSmoke) {
  if (!mDevice) return;
  BeginScene();
  const gfx::ReadbackImage ground = Snapshot("ground");
  double plain[3];
  Mean(ground, 145, 110, 175, 140, plain);

  PuffBursts::SpawnExplosion(Vec3(0, 0, 0), 4.0f, 32);
  double means[3][3];
  const float moments[3] = {0.2f, 0.8f, 1.6f};
  const char* names[3] = {"explosion-0.2s", "explosion-1.0s", "explosion-2.6s"};
  for (int i = 0; i < 3; ++i) {
    Run(moments[i]);
    BeginScene();
    ParticleSystem::DrawPuffs();
    const gfx::ReadbackImage img = Snapshot(names[i]);
    // The fireball sits over the middle of the picture, above the ground's centre.
    Mean(img, 145, 110, 175, 140, means[i]);
  }
  // Early the fire glows: brighter and redder than the ground it hides.
  EXPECT_GT(means[0][0], plain[0] + 30);
  EXPECT_GT(means[0][0], means[0][2] + 40);
  // Later the glow has gone to smoke: less red over blue than at first.
  EXPECT_LT(means[2][0] - means[2][2], means[0][0] - means[0][2] - 20);
  // And the ground still shows at the picture's corner.
  double corner[3];
  Mean(ground, 0, 200, 40, 240, plain);
  BeginScene();
  ParticleSystem::DrawPuffs();
  Mean(Snapshot("explosion-late-corner"), 0, 200, 40, 240, corner);
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(corner[c], plain[c], 2.0);
}

TEST_F(ShippedEffectsGL, SmokeOverThePlainGround) {
  if (!mDevice) return;
  BeginScene();
  double plain[3];
  Mean(Snapshot("smoke-ground"), 40, 125, 150, 175, plain);

  PuffBursts::SpawnSmokeCloud(Vec3(-4, 2, 0), 5.0f, 24, 20.0f);
  PuffBursts::SpawnPoisonCloud(Vec3(6, 6, 0), 4.0f, 16, 20.0f);
  SpawnCloudBlast(Vec3(3, -4, 1), 1.0f, 12);
  Run(2.0f);
  for (int i = 0; i < 4; ++i) {
    PuffBursts::SpawnMuzzleSmoke(Vec3(-8, -6, 1.5f), Vec3(1, 0.3f, 0.1f));
    SpawnTrailSparks(Vec3(5, -6, 2 + float(i) * 0.5f), Vec3(0, 0, 0), 1.0f, 1.0f);
    Run(0.1f);
  }
  BeginScene();
  ParticleSystem::DrawSmoky();
  ParticleSystem::DrawPuffs();
  {
    TechniqueScope technique("RenderPtcl");
    ParticleSystem::DrawSprites(0);
  }
  {
    TechniqueScope technique("RenderPtclGlow");
    ParticleSystem::DrawSprites(1);
  }
  const gfx::ReadbackImage img = Snapshot("smoke");
  double smoky[3];
  Mean(img, 40, 125, 150, 175, smoky);
  // Grey smoke over brown ground: less red, no less blue.
  EXPECT_LT(smoky[0], plain[0] - 8.0);
  EXPECT_GE(smoky[2], plain[2] - 1.0);
}

}  // namespace

namespace {

// The fluid editor as a 1280 x 720 interface would show it, squeezed into
// the picture: the particle box at the top left with the smoke ball's
// particles, the status quad, and the edited puff type's preview tiles.
TEST_F(ShippedEffectsGL, TheFluidEditor) {
  if (!mDevice) return;
  std::ofstream("mods/DebugOpts.txt") << "CACHE_TEX 0\nCACHE_MODELS 0\n_EDIT_FLUID 0\n";
  LoadDebugOpts();
  InitNoise();
  const UIScreenSizeRecord oldSize = UIScreenSize;
  UIScreenSize = {1280, 720};
  Gfx::MatrixMode(Gfx::GFX_PROJECTION);
  Gfx::LoadMatrix(xm::OrthoOffCenterLH(-16.0f / 9.0f, 16.0f / 9.0f, -1, 1, 0, 1));
  Gfx::MatrixMode(Gfx::GFX_VIEW);
  Gfx::LoadIdentity();
  Gfx::MatrixMode(Gfx::GFX_WORLD);
  Gfx::LoadIdentity();
  Gfx::SetClearColour(0.3f, 0.3f, 0.35f, 1);
  Gfx::Clear(Gfx::GFX_COLOUR_BUFFER_BIT | Gfx::GFX_DEPTH_BUFFER_BIT);
  Gfx::SetShaderActive(false);
  Gfx::Disable(Gfx::GFX_DEPTH_TEST);
  Gfx::Enable(Gfx::GFX_BLEND);
  Gfx::BlendFunc(Gfx::GFX_SRC_ALPHA, Gfx::GFX_ONE_MINUS_SRC_ALPHA);
  PuffEffect& fx = PuffEffect::Get();
  fx.Reset(false);
  fx.Update();
  const gfx::ReadbackImage img = Snapshot("fluid-editor");
  UIScreenSize = oldSize;
  Gfx::Enable(Gfx::GFX_DEPTH_TEST);
  // The particle box: the ball of dots bright in its middle, its corner black.
  double middle[3], corner[3];
  Mean(img, 26, 36, 38, 48, middle);
  Mean(img, 56, 76, 62, 84, corner);
  EXPECT_GT(middle[2], 150);
  EXPECT_LT(corner[0] + corner[1] + corner[2], 10);
  // Outside it the clear colour stays (right of the box, above the tiles).
  double clear[3];
  Mean(img, 200, 20, 230, 40, clear);
  EXPECT_NEAR(clear[0], 0.3 * 255, 3);
}

}  // namespace
