// The built-in ball models as the build packs them: read from the game's
// packages like any model, each is a closed unit sphere of the expected
// size that faces outwards once loaded, with texture coordinates in range.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "core/files/PakFile.h"
#include "models/StaticModel.h"
#include "platform/gfx/NullDevice.h"
#include "render/engine/VertexTypes.h"
#include "render/gfx/D3DDevice.h"

namespace {

class BuiltinBallsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* run = std::getenv("ORMHOLD_RUN_DIR");
    if (!run) GTEST_SKIP() << "ORMHOLD_RUN_DIR is set by ctest";
    mOldDir = std::filesystem::current_path();
    std::filesystem::current_path(run);
    PakManager::sDiskFallback = false;  // only the packages may answer
    PakManager::Get().LoadDirectories();
    mDevice = std::make_unique<gfx::NullDevice>(64, 64);
    D3DDevice = mDevice.get();
  }
  void TearDown() override {
    D3DDevice = nullptr;
    mDevice.reset();
    if (!mOldDir.empty()) {
      std::filesystem::current_path(mOldDir);
      PakManager::Get().LoadDirectories();
    }
  }
  std::filesystem::path mOldDir;
  std::unique_ptr<gfx::NullDevice> mDevice;
};

struct Ball {
  const char* name;
  int segments, rings;
  // Where the pole at v = 0 lies in the model as loaded.
  xm::Vector3 topPole;
};

}  // namespace

TEST_F(BuiltinBallsTest, EachBallIsAnOutwardUnitSphere) {
  const Ball balls[] = {
      {"BallMid.obj", 32, 16, {0, 0, 1}},
      {"BallHi.obj", 64, 32, {0, 0, 1}},
      // Lying down until the renderer turns it: (x, z, -y) brings it to +z.
      {"StarBall.obj", 48, 24, {0, -1, 0}},
  };
  for (const Ball& b : balls) {
    CSModel model(0, b.name);
    model.LoadObj(b.name);
    ASSERT_TRUE(model.HasMesh()) << b.name << " is missing from the packages";
    const int expectedVertices = 2 * b.segments + (b.rings - 1) * (b.segments + 1);
    const int expectedTriangles = 2 * b.segments * (b.rings - 1);
    EXPECT_EQ(model.mMesh->mVertexCount, expectedVertices) << b.name;
    EXPECT_EQ(model.mMesh->mPrimitiveCount, expectedTriangles) << b.name;

    auto* v = static_cast<const D3D_SIMP_VERT*>(model.mMesh->LockVertices(gfx::LOCK_READONLY));
    auto* ix = static_cast<const uint32_t*>(model.mMesh->LockIndices(gfx::LOCK_READONLY));
    int badRadius = 0, badUv = 0, inward = 0, badNormal = 0, topPoles = 0;
    for (int i = 0; i < model.mMesh->mVertexCount; ++i) {
      const xm::Vector3& p = v[i].pos;
      if (std::fabs(xm::Length(p) - 1.0f) > 1e-5f) ++badRadius;
      if (v[i].u < 0 || v[i].u > 1 || v[i].v < 0 || v[i].v > 1) ++badUv;
      if (xm::Dot(v[i].normal, p) < 0.999f) ++badNormal;
      if (v[i].v == 0.0f) {
        ++topPoles;
        EXPECT_NEAR(xm::Dot(p, b.topPole), 1.0f, 1e-5f) << b.name;
      }
    }
    double area = 0;
    for (int t = 0; t < model.mMesh->mPrimitiveCount; ++t) {
      const xm::Vector3 &p0 = v[ix[3 * t]].pos, &p1 = v[ix[3 * t + 1]].pos, &p2 = v[ix[3 * t + 2]].pos;
      const xm::Vector3 f = xm::Cross(xm::Subtract(p1, p0), xm::Subtract(p2, p0));
      const xm::Vector3 centre = xm::Scale(xm::Add(xm::Add(p0, p1), p2), 1.0f / 3.0f);
      if (xm::Dot(f, centre) <= 0) ++inward;
      area += 0.5 * xm::Length(f);
    }
    model.mMesh->UnlockVertices();
    model.mMesh->UnlockIndices();
    EXPECT_EQ(badRadius, 0) << b.name;
    EXPECT_EQ(badUv, 0) << b.name;
    EXPECT_EQ(badNormal, 0) << b.name << ": normals as read point outwards";
    EXPECT_EQ(inward, 0) << b.name << ": triangles as stored face outwards";
    EXPECT_EQ(topPoles, b.segments) << b.name;
    // A closed sphere: the facets cover nearly the whole 4 pi.
    EXPECT_NEAR(area, 4 * 3.14159265358979, 0.05 * 4 * 3.14159265358979) << b.name;
  }
}
