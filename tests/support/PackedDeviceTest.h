#pragma once
// Pictures on the OpenGL device over the packed data: the run folder's
// packages, a device of the picture's size, the drawing layer reset for a
// frame, the texture handler and the renderer core with the shipped effects,
// and the battle camera's view. Each suite opens it in SetUp and closes it
// last in TearDown.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "core/math/ScreenCoords.h"
#include "core/math/Vec3.h"
#include "models/table/RModels.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/GLDevice.h"
#include "platform/xmath/XMath.h"
#include "render/engine/Graphics.h"
#include "render/gfx/D3DDevice.h"
#include "render/gfx/Gfx.h"
#include "render/gfx/Pick.h"
#include "render/gfx/Technique.h"
#include "render/textures/Texturehandler.h"
#include "support/GLContext.h"
#include "support/PackedRunFolder.h"

namespace testsupport {

class PackedDeviceTest : public ::testing::Test {
 protected:
  // With loadTextures the handler loads its start-up textures before the
  // renderer core is made.
  void OpenDevice(int width, int height, bool loadTextures = false) {
    mFolder.Enter();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(testsupport::UseGLContext());
    mDevice = std::make_unique<gfx::GLDevice>(width, height);
    ASSERT_TRUE(mDevice->Ok()) << mDevice->Log();
    D3DDevice = mDevice.get();
    UIScreenSize = {width, height};
    Gfx::Reset();
    Gfx::RenderMode(Gfx::GFX_RENDER);
    Gfx::SetEndHook(nullptr);
    Gfx::ResetTransformCache();
    Gfx::SetInFrame(true);
    mHandler = std::make_unique<Texturehandler>();
    if (loadTextures) mHandler->loadtextures();
    mCore = std::make_unique<CGraphics>();
    ASSERT_NE(Gfx::GetEffect(), nullptr);
  }
  // The battle camera's eye, pitched 117 degrees and turned 60 about z,
  // distance from the focus; look gets the direction it looks in.
  static Vec3 BattleEye(const Vec3& focus, float distance, xm::Vector3* look = nullptr) {
    const xm::Matrix camera = xm::RotationX(2.0420351f) * xm::RotationZ(1.0471976f);
    const xm::Vector3 ahead = {camera(2, 0), camera(2, 1), camera(2, 2)};
    if (look) *look = ahead;
    return xm::Subtract(focus, xm::Scale(ahead, distance));
  }
  // The view from eye to focus (z up) and a perspective of the field of
  // view from 0.5 to the far plane; the world matrix reset.
  static void LoadView(const Vec3& eye, const Vec3& focus, float fov, float aspect, float farPlane) {
    Gfx::MatrixMode(Gfx::GFX_VIEW);
    Gfx::LoadMatrix(xm::LookAtLH(eye, focus, {0, 0, 1}));
    Gfx::MatrixMode(Gfx::GFX_PROJECTION);
    Gfx::LoadMatrix(xm::PerspectiveFovLH(fov, aspect, 0.5f, farPlane));
    Gfx::MatrixMode(Gfx::GFX_WORLD);
    Gfx::LoadIdentity();
  }
  // The frame ended and read back with every pixel opaque; written to
  // $ORMHOLD_TEST_OUTPUT/<folder>/<file>.png for a person to look at unless
  // the name is empty.
  gfx::ReadbackImage EndAndReadBack(const std::string& folder = "", const std::string& file = "") {
    mDevice->EndScene();
    gfx::ReadbackImage img;
    EXPECT_TRUE(mDevice->ReadBack(img));
    for (size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
    const char* out = std::getenv("ORMHOLD_TEST_OUTPUT");
    if (!file.empty()) testsupport::WritePng(std::string(out ? out : ".") + "/" + folder + "/" + file + ".png", img);
    return img;
  }
  // What the suite keeps on the device beyond the models, released first
  // when the device closes.
  virtual void ReleaseDeviceObjects() {}
  // The suite's device objects, the models, the renderer, the device and
  // the folder, in that order.
  void CloseDevice() {
    ReleaseDeviceObjects();
    RModels::Destroy();
    mCore.reset();
    mHandler.reset();
    Gfx::SetInFrame(false);
    D3DDevice = nullptr;
    mDevice.reset();
    mFolder.Leave();
  }

  PackedRunFolder mFolder;
  std::unique_ptr<gfx::GLDevice> mDevice;
  std::unique_ptr<Texturehandler> mHandler;
  std::unique_ptr<CGraphics> mCore;
};

}  // namespace testsupport
