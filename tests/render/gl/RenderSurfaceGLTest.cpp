/*
 * Renders into the off-screen surface of RenderSurfaceHelper, reads it back as BGRA bytes and
 * checks colours, orientation and that the back buffer is untouched. The order is Create,
 * BeginScene, drawing, EndScene, ReadBack. The helper is shared through Get(), so the fixture
 * releases it after each test, while the device fixture is still up.
 */
#include "render/gfx/RenderSurface.h"

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "GLFixture.h"
#include "imaging/PngFile.h"

namespace {

class GLRenderSurface : public GLGfxTest {
 protected:
  void TearDown() override {
    RenderSurfaceHelper::Get().Release();
    GLGfxTest::TearDown();
  }
  // BGRA bytes, top row first.
  static void SavePicture(const std::vector<uint8_t>& bgra, int size, const char* name) {
    const char* root = std::getenv("ORMHOLD_TEST_OUTPUT");
    std::filesystem::path dir = std::filesystem::path(root ? root : ".") / "render";
    std::filesystem::create_directories(dir);
    std::vector<uint8_t> rgba(bgra.size());
    // Swaps blue and red for the RGBA picture; the i + 3 bound keeps an incomplete last pixel from
    // being read.
    for (size_t i = 0; i + 3 < bgra.size(); i += 4) {
      rgba[i] = bgra[i + 2];
      rgba[i + 1] = bgra[i + 1];
      rgba[i + 2] = bgra[i];
      rgba[i + 3] = bgra[i + 3];
    }
    SavePng((dir / name).c_str(), rgba.data(), size, size);
  }
};

// Blue, green, red, alpha of one pixel of a BGRA picture.
Rgba PixelAt(const std::vector<uint8_t>& bgra, int size, int x, int y) {
  // Rows are tightly packed: in a 256-wide picture pixel (5, 200) starts at byte (200 * 256 + 5) *
  // 4 = 204820.
  const uint8_t* p = &bgra[(size_t(y) * size_t(size) + size_t(x)) * 4];
  return {p[2], p[1], p[0], p[3]};
}

}  // namespace

TEST_F(GLRenderSurface, PassDrawsOffScreenAndReadsBackRightSideUp) {
  RenderSurfaceHelper& rs = RenderSurfaceHelper::Get();
  ASSERT_EQ(rs.Create(), 0);
  // Black on the back buffer, so that a pass leaking out of the surface would show in the last
  // check.
  Dev().Clear(gfx::CLEAR_TARGET | gfx::CLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);

  ASSERT_TRUE(rs.BeginScene());
  Dev().Clear(gfx::CLEAR_TARGET | gfx::CLEAR_ZBUFFER, 0xFF2040C0u, 1.0f, 0);
  // The top-left quarter in another colour: a flipped picture would show
  // it at the bottom.
  Dev().SetViewport({0, 0, 128, 128, 0.0f, 1.0f});
  // The clear is limited to the viewport, so only the 128 by 128 corner changes.
  Dev().Clear(gfx::CLEAR_TARGET, 0xFFE0A010u, 1.0f, 0);
  rs.EndScene();

  std::vector<uint8_t> pixels(256 * 256 * 4, 0);
  ASSERT_EQ(rs.ReadBack(pixels.data()), 0);
  SavePicture(pixels, 256, "GLRenderSurface.ReadBack.png");
  const Rgba quarter{0xE0, 0xA0, 0x10, 0xFF}, rest{0x20, 0x40, 0xC0, 0xFF};
  for (auto [x, y] : {std::pair{5, 5}, {120, 120}, {64, 10}}) {
    Rgba p = PixelAt(pixels, 256, x, y);
    EXPECT_NEAR(p.r, quarter.r, 2) << x << "," << y;
    EXPECT_NEAR(p.g, quarter.g, 2);
    EXPECT_NEAR(p.b, quarter.b, 2);
  }
  // Together with (120, 120) above, (130, 130) brackets the corner's border at 128.
  for (auto [x, y] : {std::pair{200, 5}, {5, 200}, {250, 250}, {130, 130}}) {
    Rgba p = PixelAt(pixels, 256, x, y);
    EXPECT_NEAR(p.r, rest.r, 2) << x << "," << y;
    EXPECT_NEAR(p.g, rest.g, 2);
    EXPECT_NEAR(p.b, rest.b, 2);
  }

  // The back buffer kept its own picture and viewport.
  EXPECT_EQ(Dev().GetRenderTarget(), nullptr);
  EXPECT_EQ(Dev().GetViewport().width, kSize);
  gfx::ReadbackImage screen = Snapshot();
  EXPECT_TRUE(Area(screen, 0, 0, kSize, kSize, {0, 0, 0, 255}));
}
