#pragma once
// The battle's pictures on the OpenGL device over the packed data: the run
// folder's packages, a device of the picture's size, the drawing layer reset
// for a frame, the texture handler and the renderer core with the shipped
// effects. Each suite opens it in SetUp and closes it last in TearDown.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "battle/RArena.h"
#include "core/files/PakFile.h"
#include "core/math/ScreenCoords.h"
#include "models/table/RModels.h"
#include "platform/gfx/GLDevice.h"
#include "render/engine/Graphics.h"
#include "render/gfx/D3DDevice.h"
#include "render/gfx/Gfx.h"
#include "render/textures/Texturehandler.h"
#include "support/GLContext.h"

class PackedDeviceTest : public ::testing::Test {
 protected:
  // With loadTextures the handler loads its start-up textures before the
  // renderer core is made.
  void OpenDevice(int width, int height, bool loadTextures = false) {
    const char* run = std::getenv("ORMHOLD_RUN_DIR");
    ASSERT_NE(run, nullptr);
    ASSERT_TRUE(std::filesystem::exists(std::filesystem::path(run) / "main.pak")) << "the packed data is missing";
    ASSERT_TRUE(testsupport::UseGLContext());
    mOldDir = std::filesystem::current_path();
    std::filesystem::current_path(run);
    mOldPackageMode = PakManager::sPackageMode;
    mOldDiskFallback = PakManager::sDiskFallback;
    PakManager::sPackageMode = true;
    PakManager::sDiskFallback = false;
    PakManager::Get().LoadDirectories();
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
  // The arenas' terrain objects, the models, the renderer, the device and
  // the folder, in that order: the arenas outlive the device, as they
  // outlive the game's.
  void CloseDevice() {
    RArena::ReleaseDeviceObjects();
    RModels::Destroy();
    mCore.reset();
    mHandler.reset();
    Gfx::SetInFrame(false);
    D3DDevice = nullptr;
    mDevice.reset();
    if (!mOldDir.empty()) std::filesystem::current_path(mOldDir);
    // The package switches as the next test of the process expects them.
    PakManager::sPackageMode = mOldPackageMode;
    PakManager::sDiskFallback = mOldDiskFallback;
    PakManager::Get().LoadDirectories();
  }

  std::filesystem::path mOldDir;
  bool mOldPackageMode = true;
  bool mOldDiskFallback = false;
  std::unique_ptr<gfx::GLDevice> mDevice;
  std::unique_ptr<Texturehandler> mHandler;
  std::unique_ptr<CGraphics> mCore;
};
