#pragma once
// The drawing layer keeps process-wide state; each test starts it from the
// state the shell leaves after creating the device, inside a frame.

#include "NullDeviceFixture.h"
#include "render/gfx/Gfx.h"
#include "render/gfx/Pick.h"

class GfxTest : public NullDeviceTest {
 protected:
  void SetUp() override {
    NullDeviceTest::SetUp();
    Gfx::Reset();
    Gfx::SetEndHook(nullptr);
    Gfx::RenderMode(Gfx::GFX_RENDER);
    Gfx::ResetFrameLists();
    Gfx::StopBoundsCapture();
    Gfx::SetShaderActive(false);
    Gfx::SetColour(0xFFFFFFFFu);
    Gfx::SetTexCoord(0, 0);
    Gfx::ResetDepth();
    Gfx::ResetTransformCache();
    Gfx::ResetFrameDrawCount();
    Gfx::SetInFrame(true);
  }
  void TearDown() override {
    Gfx::SetInFrame(false);
    NullDeviceTest::TearDown();
  }
  uint32_t RS(gfx::RenderState s) { return Dev().GetRenderState(s); }
};
