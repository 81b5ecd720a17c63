// Pictures of the weapon effects as the battle draws them through the
// sprite queue, on the shipped effect and sprites over a plain ground:
// tracers, sonic waves, the laser and the railgun; mortar shells and rockets
// with their strands and exhaust; vortex, plasma and storm bolts; smoke
// rings; a lightning bolt; and the impacts.

#include <cmath>
#include <memory>

#include "EffectsGLFixture.h"
#include "effects/queue/FXQueue.h"
#include "effects/weapons/FXMgr.h"
#include "effects/weapons/FXShotOwner.h"
#include "effects/weapons/FXTrail.h"
#include "render/gfx/Gfx.h"
#include "support/LandingOwner.h"

namespace {

using testsupport::LandingOwner;

class WeaponsGL : public ShippedEffectsGL {
 protected:
  void SetUp() override {
    ShippedEffectsGL::SetUp();
    if (!mDevice) return;
    mMgr = std::make_unique<FXMgr>();
  }
  void TearDown() override {
    mMgr.reset();
    for (int i = 0; i < FXL_COUNT; ++i) FXClearList(i);
    ShippedEffectsGL::TearDown();
  }
  FXShot* Fire(int type, const Vec3& from, const Vec3& to, int value = 0, FXShotOwner* owner = nullptr) {
    return mMgr->Fire(type, &from, &to, owner, value);
  }
  // Steps shots and particles together in thirtieths of a second.
  void Step(float seconds) {
    const int steps = int(seconds * 30.0f + 0.5f);
    for (int i = 0; i < steps; ++i) {
      mMgr->Update(1.0f / 30.0f);
      mSystem->Update(1.0f / 30.0f);
    }
  }
  gfx::ReadbackImage Picture(const std::string& name) {
    BeginScene();
    mMgr->Draw();
    RenderWeaponFX();
    return Snapshot(name);
  }
  // The pixel a world point is seen at (rows from the top).
  static void PixelOf(const Vec3& p, int& x, int& y) {
    const xm::Matrix& v = Gfx::GetViewMatrix();
    const xm::Matrix& pr = Gfx::GetProjectionMatrix();
    float a[4] = {p.x, p.y, p.z, 1.0f}, b[4], c[4];
    for (int j = 0; j < 4; ++j) b[j] = a[0] * v.m[0][j] + a[1] * v.m[1][j] + a[2] * v.m[2][j] + a[3] * v.m[3][j];
    for (int j = 0; j < 4; ++j) c[j] = b[0] * pr.m[0][j] + b[1] * pr.m[1][j] + b[2] * pr.m[2][j] + b[3] * pr.m[3][j];
    x = int((c[0] / c[3] * 0.5f + 0.5f) * kWidth);
    y = int((0.5f - c[1] / c[3] * 0.5f) * kHeight);
  }
  // The mean brightness of a 7-pixel box about the point, in the picture
  // and in the plain ground.
  double Around(const gfx::ReadbackImage& img, const Vec3& p) {
    int x, y;
    PixelOf(p, x, y);
    x = std::clamp(x, 3, kWidth - 4), y = std::clamp(y, 3, kHeight - 4);
    double m[3];
    Mean(img, x - 3, y - 3, x + 4, y + 4, m);
    return m[0] + m[1] + m[2];
  }
  std::unique_ptr<FXMgr> mMgr;
};

TEST_F(WeaponsGL, TracersWavesAndBeamsInFlight) {
  if (!mDevice) return;
  BeginScene();
  const gfx::ReadbackImage ground = Snapshot("weapons-ground");
  Fire(FX_RIFLE, Vec3(-14, -6, 1.5f), Vec3(14, -6, 1.5f));
  Fire(FX_SNIPER, Vec3(-14, 4, 2.0f), Vec3(14, 8, 2.0f));
  Fire(FX_SONIC, Vec3(14, -2, 2.0f), Vec3(-14, -2, 2.0f));
  Fire(FX_LASER, Vec3(-10, 10, 3.0f), Vec3(10, 12, 1.0f));
  Fire(FX_RAILGUN, Vec3(-12, 0, 4.0f), Vec3(12, 2, 4.0f));
  Fire(FX_MUZZLEFLASH, Vec3(-14, -6, 1.5f), Vec3(14, -6, 1.5f));
  Step(0.06f);
  const gfx::ReadbackImage img = Picture("weapons-direct-fire");
  // The railgun's bolt, a dark wake about a white core, is complete at once.
  EXPECT_LT(Around(img, Vec3(0, 1, 4.0f)), Around(ground, Vec3(0, 1, 4.0f)) - 60);
  Step(0.5f);
  const gfx::ReadbackImage later = Picture("weapons-direct-fire-0.56s");
  // A rifle round 0.56 s in, 14 units along: its glowing head.
  EXPECT_GT(Around(later, Vec3(-14 + 25 * 0.56f, -6, 1.5f)), Around(ground, Vec3(0, -6, 1.5f)) + 20);
}

TEST_F(WeaponsGL, ArcingShellsAndRocketsTrailTheirSmoke) {
  if (!mDevice) return;
  BeginScene();
  const gfx::ReadbackImage ground = Snapshot("weapons-ground-arcs");
  FXShot* mortar = Fire(FX_MORTAR, Vec3(-14, -4, 1), Vec3(14, -4, 0));
  FXShot* rocket = Fire(FX_ROCKETLAUNCHER, Vec3(-14, 6, 1.5f), Vec3(14, 8, 0.5f));
  Fire(FX_HOMINGROCKET, Vec3(-12, 2, 1.5f), Vec3(12, 2, 0.5f), 1);
  Fire(FX_CANNON, Vec3(12, -10, 1.0f), Vec3(-12, -10, 0.0f));
  Fire(FX_DONUT, Vec3(-14, -4, 1.0f), Vec3(14, -4, 0.0f));
  Step(mortar->mDuration / 2.0f);
  const gfx::ReadbackImage img = Picture("weapons-arcs-midflight");
  // The smoke strands over the mortar's rising path differ from the ground
  // and the sky behind them.
  const Vec3 behind(mortar->mPosition.x - 2.0f, mortar->mPosition.y, mortar->mPosition.z);
  EXPECT_GT(std::fabs(Around(img, behind) - Around(ground, behind)), 12.0);
  Step(mortar->mDuration / 2.0f + 0.2f);
  Picture("weapons-arcs-landed");
}

TEST_F(WeaponsGL, ShellsRocketsAndABombExplodeWhereTheyLand) {
  if (!mDevice) return;
  BeginScene();
  const gfx::ReadbackImage ground = Snapshot("weapons-ground-impacts");
  LandingOwner owner;
  FXShot* mortar = Fire(FX_MORTAR, Vec3(-14, 4, 1), Vec3(6, 4, 0), 0, &owner);
  Fire(FX_ROCKETLAUNCHER, Vec3(14, -8, 1.5f), Vec3(-4, -4, 0.5f), 0, &owner);
  Fire(FX_BOMB, Vec3(-8, -6, 0.2f), Vec3(-8, -6, 0.2f), 0, &owner);
  Fire(FX_SMOKELAUNCHER, Vec3(14, 10, 1.0f), Vec3(10, 12, 0.0f), 0, &owner);
  Step(mortar->mDuration + 0.15f);
  BeginScene();
  ParticleSystem::DrawSmoky();
  ParticleSystem::DrawPuffs();
  mMgr->Draw();
  RenderWeaponFX();
  const gfx::ReadbackImage img = Snapshot("weapons-impacts");
  // The mortar's fireball over its target.
  EXPECT_GT(Around(img, Vec3(6, 4, 1.0f)), Around(ground, Vec3(6, 4, 1.0f)) + 40);
}

TEST_F(WeaponsGL, TwistingBoltsAndLightning) {
  if (!mDevice) return;
  BeginScene();
  const gfx::ReadbackImage ground = Snapshot("weapons-ground-bolts");
  FXShot* vortex = Fire(FX_VORTEX, Vec3(-14, -6, 2.0f), Vec3(14, -6, 2.0f));
  Fire(FX_PLASMA, Vec3(-14, 2, 2.0f), Vec3(14, 4, 2.0f));
  Fire(FX_STORMSTAFF, Vec3(14, 8, 2.5f), Vec3(-14, 8, 2.5f));
  Step(1.2f);
  const gfx::ReadbackImage img = Picture("weapons-twisters");
  EXPECT_NE(Around(img, vortex->mPosition), Around(ground, vortex->mPosition));
  mMgr->ClearShots();
  Fire(FX_LIGHTNING_NATURAL, Vec3(2, 12, 45), Vec3(0, 8, 0));
  Step(0.03f);
  const gfx::ReadbackImage bolt = Picture("weapons-lightning");
  // The bolt's big glow lights the sky and ground about its lower part.
  double lit[3], plain[3];
  Mean(bolt, 0, 0, kWidth, kHeight, lit);
  Mean(ground, 0, 0, kWidth, kHeight, plain);
  EXPECT_GT(lit[0] + lit[1] + lit[2], plain[0] + plain[1] + plain[2] + 20);
}

}  // namespace
