/*
 * Gives each test its own GL device with a scene already begun, on a context opened once per
 * suite, and points the global D3DDevice at it until teardown.
 */
#include "GLFixture.h"

#include <SDL.h>

#include "render/gfx/D3DDevice.h"
#include "render/gfx/Gfx.h"
#include "render/gfx/Pick.h"

// The context lives for the whole run.
void GLGfxTest::SetUpTestSuite() { testsupport::OpenGLContext("render test", kSize, kSize); }

void GLGfxTest::SetUp() {
  ASSERT_TRUE(testsupport::UseGLContext()) << SDL_GetError();
  mDevice = std::make_unique<gfx::GLDevice>(kSize, kSize);
  ASSERT_TRUE(mDevice->Ok()) << mDevice->Log();
  D3DDevice = mDevice.get();
  // What the shell does when the device is created, then a frame begins.
  Gfx::Reset();
  Gfx::RenderMode(Gfx::GFX_RENDER);
  Gfx::SetEndHook(nullptr);
  Gfx::SetShaderActive(false);
  Gfx::ResetTransformCache();
  Gfx::SetInFrame(true);
  mDevice->BeginScene();
}

void GLGfxTest::TearDown() {
  Gfx::SetInFrame(false);
  // Null if SetUp stopped at its context check, as gtest still runs TearDown then.
  if (mDevice) mDevice->EndScene();
  D3DDevice = nullptr;
  mDevice.reset();
}

void GLGfxTest::UseLargerDevice(int width, int height) {
  mDevice->EndScene();
  // The new device is built before the assignment destroys the old one, so both briefly exist.
  mDevice = std::make_unique<gfx::GLDevice>(width, height);
  ASSERT_TRUE(mDevice->Ok()) << mDevice->Log();
  D3DDevice = mDevice.get();
  Gfx::Reset();
  Gfx::ResetTransformCache();
  mDevice->BeginScene();
}

gfx::ReadbackImage GLGfxTest::Snapshot() {
  gfx::ReadbackImage img;
  // ASSERT_TRUE would not compile here, since it returns without a value.
  EXPECT_TRUE(mDevice->ReadBack(img));
  testsupport::WriteTestImage(img);
  return img;
}
