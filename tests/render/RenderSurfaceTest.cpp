/*
 * Drives the render surface helper, one object shared by the tests, on a null device. A pass
 * points the device at the helper's own target and depth surface, and ending or releasing it binds
 * again what the caller had. Pixels drawn in a pass then go from the target to a caller's buffer
 * and to a texture that keeps a copy. The last test sends the levels of a texture through a file
 * and back by way of the package functions.
 */
#include "render/gfx/RenderSurface.h"

#include <cstdio>
#include <filesystem>
#include <vector>

#include "NullDeviceFixture.h"
#include "core/files/PakFile.h"

namespace {

class RenderSurfaceTest : public NullDeviceTest {
 protected:
  // The helper outlives a single test, so its surfaces are let go here, ahead of the base
  // teardown. The first test counts on that when it expects BeginScene to fail before Create.
  void TearDown() override {
    RenderSurfaceHelper::Get().Release();
    NullDeviceTest::TearDown();
  }
  RenderSurfaceHelper& RS() { return RenderSurfaceHelper::Get(); }
};

}  // namespace

TEST_F(RenderSurfaceTest, ScenePassTakesTheTargetAndGivesBackWhatWasSet) {
  EXPECT_FALSE(RS().BeginScene());  // nothing made yet
  // Four bytes are enough because the call has to fail before it copies; a full copy would write
  // 256 * 256 * 4 = 262144.
  char sink[4];
  EXPECT_EQ(RS().ReadBack(sink), -1);

  ASSERT_EQ(RS().Create(), 0);
  // Whatever the drawer had: an own target and a part of it as viewport.
  auto other = Dev().CreateRenderTarget(32, 16);
  auto otherDepth = Dev().CreateDepthSurface(32, 16);
  Dev().SetRenderTarget(other.get());
  Dev().SetDepthSurface(otherDepth.get());
  Dev().SetViewport({4, 2, 8, 6, 0.25f, 0.75f});

  ASSERT_TRUE(RS().BeginScene());
  EXPECT_TRUE(RS().InScene());
  EXPECT_EQ(Dev().GetRenderTarget(), RS().TargetSurface());
  EXPECT_EQ(Dev().GetDepthSurface(), RS().Depth());
  gfx::Viewport vp = Dev().GetViewport();
  EXPECT_EQ(vp.x, 0);
  EXPECT_EQ(vp.y, 0);
  EXPECT_EQ(vp.width, 256);
  EXPECT_EQ(vp.height, 256);
  // The refused call must not save state again, or EndScene would give back the helper's own
  // target instead of the drawer's.
  EXPECT_FALSE(RS().BeginScene());  // passes do not nest

  RS().EndScene();
  EXPECT_FALSE(RS().InScene());
  EXPECT_EQ(Dev().GetRenderTarget(), other.get());
  EXPECT_EQ(Dev().GetDepthSurface(), otherDepth.get());
  vp = Dev().GetViewport();
  EXPECT_EQ(vp.x, 4);
  EXPECT_EQ(vp.y, 2);
  EXPECT_EQ(vp.width, 8);
  EXPECT_EQ(vp.height, 6);
  EXPECT_FLOAT_EQ(vp.minZ, 0.25f);
  EXPECT_FLOAT_EQ(vp.maxZ, 0.75f);
  RS().EndScene();  // a second end changes nothing
  EXPECT_EQ(Dev().GetRenderTarget(), other.get());

  // A loss in the middle of a pass puts the drawer's target back first.
  Dev().SetRenderTarget(nullptr);
  ASSERT_TRUE(RS().BeginScene());
  RS().Release();
  EXPECT_FALSE(RS().InScene());
  // Null is a saved value like another: the release must bind null again, not skip the step.
  EXPECT_EQ(Dev().GetRenderTarget(), nullptr);
  EXPECT_EQ(Dev().GetDepthSurface(), otherDepth.get());
  // The device holds a plain pointer, so it is cleared before otherDepth goes out of scope.
  Dev().SetDepthSurface(nullptr);
}

TEST_F(RenderSurfaceTest, ReadBackCopiesTheWholeTarget) {
  ASSERT_EQ(RS().Create(), 0);
  ASSERT_TRUE(RS().BeginScene());
  // Cleared inside the pass, so the colour lands in the helper's target; its four bytes differ,
  // which would show swapped channels.
  Dev().Clear(gfx::CLEAR_TARGET, 0xFF336699u, 1.0f, 0);
  RS().EndScene();
  std::vector<uint8_t> pixels(256 * 256 * 4, 0);
  ASSERT_EQ(RS().ReadBack(pixels.data()), 0);
  std::vector<uint8_t> direct;
  ASSERT_TRUE(Dev().ReadTargetPixels(RS().TargetSurface(), direct));
  EXPECT_EQ(pixels, direct);
  // The copy keeps the picture too.
  gfx::LockedRect copy = RS().ReadBackTexture()->Lock(0, gfx::LOCK_READONLY);
  ASSERT_NE(copy.bits, nullptr);
  EXPECT_EQ(std::vector<uint8_t>(copy.bits, copy.bits + pixels.size()), pixels);
  RS().ReadBackTexture()->Unlock(0);
}

TEST_F(RenderSurfaceTest, TextureLevelsRoundTripThroughAFile) {
  auto tex = Dev().CreateTexture(8, 4, 0);  // 8x4, 4x2, 2x1, 1x1
  ASSERT_EQ(tex->Levels(), 4);
  size_t total = 0;
  for (int level = 0; level < tex->Levels(); ++level) {
    gfx::LockedRect r = tex->Lock(level);
    size_t bytes = size_t(r.pitch) * size_t(tex->LevelHeight(level));
    // Starts 50 higher per level, so byte 3 of level 2 is 103 and levels in the wrong order show
    // up.
    for (size_t i = 0; i < bytes; ++i) r.bits[i] = uint8_t(level * 50 + i);
    tex->Unlock(level);
    total += bytes;
  }
  const std::string path = std::filesystem::temp_directory_path() / "ormhold-levels.bin";
  FILE* out = std::fopen(path.c_str(), "wb");
  ASSERT_NE(out, nullptr);
  ASSERT_TRUE(WriteTextureLevels(*tex, out));
  std::fclose(out);
  // The file is the levels back to back with no header, so its size is their plain sum.
  EXPECT_EQ(std::filesystem::file_size(path), total);

  // Read back through the package functions, from the disk.
  PakManager::sDiskFallback = true;
  auto back = Dev().CreateTexture(8, 4, 0);
  FILE* in = PakFOpen(path.c_str(), "rb");
  ASSERT_NE(in, nullptr);
  EXPECT_TRUE(ReadTextureLevels(*back, in));
  PakFClose(in);
  for (int level = 0; level < back->Levels(); ++level) {
    gfx::LockedRect r = back->Lock(level, gfx::LOCK_READONLY);
    for (size_t i = 0; i < size_t(r.pitch) * size_t(back->LevelHeight(level)); ++i)
      ASSERT_EQ(r.bits[i], uint8_t(level * 50 + i)) << level << " " << i;
    back->Unlock(level);
  }

  // A file that stops early fails rather than leaving part of a level.
  std::filesystem::resize_file(path, total - 1);
  in = PakFOpen(path.c_str(), "rb");
  ASSERT_NE(in, nullptr);
  EXPECT_FALSE(ReadTextureLevels(*back, in));
  PakFClose(in);
  PakManager::sDiskFallback = false;
  std::filesystem::remove(path);
}
