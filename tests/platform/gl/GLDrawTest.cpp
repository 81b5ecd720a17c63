// Drawing through the OpenGL device, read back and compared by areas.

#include "GLTestContext.h"

namespace gltest {
namespace {

using gfx::RenderState;

constexpr Rgba kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kBlack{0, 0, 0, 255},
    kWhite{255, 255, 255, 255};

class GLDraw : public GLTest {};

TEST_F(GLDraw, ClearFillsTheViewportCountedFromTheTop) {
  Dev().Clear(gfx::CLEAR_TARGET | gfx::CLEAR_ZBUFFER, 0xffff0000u, 1.0f, 0);
  Dev().SetViewport({0, 0, 32, 16, 0.0f, 1.0f});
  Dev().Clear(gfx::CLEAR_TARGET, 0xff00ff00u, 1.0f, 0);
  auto img = Snapshot();
  EXPECT_TRUE(Area(img, 0, 0, 32, 16, kGreen));
  EXPECT_TRUE(Area(img, 32, 0, 64, 16, kRed));
  EXPECT_TRUE(Area(img, 0, 16, 64, 64, kRed));
}

TEST_F(GLDraw, VertexColoursAreBgraAndClipYUpIsTheTop) {
  Dev().Clear(gfx::CLEAR_TARGET | gfx::CLEAR_ZBUFFER, 0xff000000u, 1.0f, 0);
  Quad(-1, 0, 1, 1, 0.5f, 0xffff0000u);   // top half red
  Quad(-1, -1, 0, 0, 0.5f, 0xff0000ffu);  // bottom left blue
  auto img = Snapshot();
  EXPECT_TRUE(Area(img, 0, 0, 64, 32, kRed));
  EXPECT_TRUE(Area(img, 0, 32, 32, 64, kBlue));
  EXPECT_TRUE(Area(img, 32, 32, 64, 64, kBlack));
}

}  // namespace
}  // namespace gltest
