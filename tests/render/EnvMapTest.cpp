// The environment cube map renders its six faces once per dirty mark, on
// the null device.

#include "render/sky/EnvMap.h"

#include "GfxFixture.h"
#include "render/gfx/ShaderPath.h"

namespace {

int gMapDraws = 0;
gfx::CubeTexture* gCube = nullptr;
Vec3 gEyes[6];

class EnvMapTest : public GfxTest {
 protected:
  void SetUp() override {
    GfxTest::SetUp();
    gMapDraws = 0;
    mCube = Dev().CreateCubeTexture(EnvMap::kFaceSize, 1);
    gCube = mCube.get();
    EnvMapInputs& in = GetEnvMapInputs();
    mOldInputs = in;
    in.cloudCube = [] { return gCube; };
    in.drawMap = [] {
      // The eye of the face, from the view the face set up.
      xm::Matrix inverse;
      xm::Inverse(inverse, Gfx::GetViewMatrix());
      gEyes[gMapDraws % 6] = xm::TransformCoord(xm::Vector3{0, 0, 0}, inverse);
      EXPECT_TRUE(IsEnvMapRendering());
      ++gMapDraws;
    };
    Gfx::SetShaderPath(true);
    ASSERT_EQ(EnvMap::Get().OnResetDevice(), 0);
  }
  void TearDown() override {
    EnvMap::Get().OnLostDevice();
    EnvMap::Get().Render();  // clears the mark the loss left
    GetEnvMapInputs() = mOldInputs;
    gCube = nullptr;
    mCube.reset();
    Gfx::SetShaderPath(true);
    GfxTest::TearDown();
  }
  std::unique_ptr<gfx::CubeTexture> mCube;
  EnvMapInputs mOldInputs;
};

}  // namespace

TEST_F(EnvMapTest, SixFacesOncePerMark) {
  EnvMap& env = EnvMap::Get();
  env.Render();
  env.Render();
  EXPECT_EQ(gMapDraws, 6);
  EXPECT_FALSE(IsEnvMapDirty());
  EXPECT_FALSE(IsEnvMapRendering());

  // A device reset between frames: exactly one more render of all faces.
  env.OnLostDevice();
  ASSERT_EQ(env.OnResetDevice(), 0);
  env.Render();
  env.Render();
  EXPECT_EQ(gMapDraws, 12);

  // A game load or battle set-up marks it too.
  MarkEnvMapDirty();
  env.Render();
  EXPECT_EQ(gMapDraws, 18);
}

TEST_F(EnvMapTest, ShaderPathOffNeverRenders) {
  Gfx::SetShaderPath(false);
  EnvMap::Get().Render();
  EXPECT_EQ(gMapDraws, 0);
  EXPECT_TRUE(IsEnvMapDirty());
}

TEST_F(EnvMapTest, FacesLookOutFromTheWeatherCentreAndLandInTheCube) {
  GetEnvMapInputs().weatherCentre = {90, 90, 0};
  EnvMap& env = EnvMap::Get();
  env.Render();
  for (const Vec3& eye : gEyes) {
    EXPECT_NEAR(eye.x, 90, 1e-3);
    EXPECT_NEAR(eye.y, 90, 1e-3);
    EXPECT_NEAR(eye.z, 0, 1e-3);
  }
  // Each face of the cube holds the face target's picture: the null device
  // reads a target back as its white clear.
  for (int face = 0; face < 6; ++face) {
    gfx::LockedRect r = mCube->Lock(face, 0, gfx::LOCK_READONLY);
    ASSERT_NE(r.bits, nullptr);
    EXPECT_EQ(r.bits[0], 0xFF);
    EXPECT_EQ(r.bits[EnvMap::kFaceBytes - 1], 0xFF);
    mCube->Unlock(face, 0);
  }
  // The frame's target and depth surface are back.
  EXPECT_EQ(Dev().GetRenderTarget(), nullptr);
  EXPECT_EQ(Dev().GetDepthSurface(), Dev().DefaultDepthSurface());
}

TEST_F(EnvMapTest, FaceAxesFollowTheCubeOrder) {
  const Vec3 along[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  const Vec3 up[6] = {{0, 1, 0}, {0, 1, 0}, {0, 0, -1}, {0, 0, 1}, {0, 1, 0}, {0, 1, 0}};
  for (int face = 0; face < 6; ++face) {
    EXPECT_EQ(xm::Dot(EnvMap::FaceDirection(face), along[face]), 1.0f) << face;
    EXPECT_EQ(xm::Dot(EnvMap::FaceUp(face), up[face]), 1.0f) << face;
  }
}

TEST_F(EnvMapTest, AFaceThatCannotBeKeptDoesNotStopTheOthers) {
  // A cube of another size cannot take the faces: they are still drawn.
  mCube = Dev().CreateCubeTexture(64, 1);
  gCube = mCube.get();
  EnvMap::Get().Render();
  EXPECT_EQ(gMapDraws, 6);
}
