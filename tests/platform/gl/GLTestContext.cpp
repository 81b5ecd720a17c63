/*
 * Gives each device test a fresh device on one OpenGL context that outlives the suites. SetUp
 * makes that context current, creates the device and opens a scene; the test draws and takes
 * snapshots inside it, and TearDown closes the scene before the device goes.
 */
#include "GLTestContext.h"

#include <SDL.h>

namespace gltest {

void GLTest::SetUpTestSuite() { testsupport::OpenGLContext("device test", kSize, kSize); }

// The context stays for the whole run: every suite shares it.
void GLTest::TearDownTestSuite() {}

void GLTest::SetUp() {
  ASSERT_TRUE(testsupport::UseGLContext()) << SDL_GetError();
  mDevice = std::make_unique<gfx::GLDevice>(kSize, kSize);
  ASSERT_TRUE(mDevice->Ok()) << mDevice->Log();
  // Plain drawing: no lighting, no culling, vertex colour times texture.
  mDevice->SetRenderState(gfx::RenderState::Lighting, 0);
  mDevice->SetCull(gfx::Cull::None);
  mDevice->SetFvf(kVertexFormat);
  mDevice->BeginScene();
}

void GLTest::TearDown() {
  // GoogleTest runs TearDown even when SetUp failed an assertion, so the device may not exist
  // here.
  if (mDevice) mDevice->EndScene();
  mDevice.reset();
}

void GLTest::Quad(float x0, float y0, float x1, float y1, float z, uint32_t colour, float u0, float v0, float u1,
                  float v1) {
  const Vertex v[4] = {{x0, y1, z, colour, u0, v0},
                       {x1, y1, z, colour, u1, v0},
                       {x0, y0, z, colour, u0, v1},
                       {x1, y0, z, colour, u1, v1}};
  mDevice->DrawPrimitiveUP(gfx::Primitive::TriangleStrip, 2, v, sizeof(Vertex));
}

gfx::ReadbackImage GLTest::Snapshot(const std::string& suffix) {
  gfx::ReadbackImage img;
  EXPECT_TRUE(mDevice->ReadBack(img));
  testsupport::WriteTestImage(img, suffix);
  return img;
}

}  // namespace gltest
