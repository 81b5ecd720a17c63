#pragma once
// What the frame benchmarks on the OpenGL device share. PackedWindow: a
// hidden window of the picture's size with a 3.3 core context, and the
// packed data of the run folder entered. PackedDevice adds a device of that
// size with the drawing layer reset for a frame, the texture handler and the
// renderer core with the shipped effects. Both undo all of it when they go,
// the device before the context; a benchmark skips with Error() when it is
// not null.

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/files/PakFile.h"
#include "core/math/ScreenCoords.h"
#include "models/table/RModels.h"
#include "platform/gfx/GLDevice.h"
#include "render/engine/Graphics.h"
#include "render/gfx/D3DDevice.h"
#include "render/gfx/Gfx.h"
#include "render/gfx/Pick.h"
#include "render/textures/Texturehandler.h"

namespace benchsupport {

class PackedWindow {
 public:
  PackedWindow(const char* title, const char* runDir, int width, int height) : mWidth(width), mHeight(height) {
    namespace fs = std::filesystem;
    if (!fs::exists(fs::path(runDir) / "main.pak")) {
      mError = "the packed data is missing";
      return;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
      mError = "no video";
      return;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    mWindow = SDL_CreateWindow(title, 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    mContext = mWindow ? SDL_GL_CreateContext(mWindow) : nullptr;
    if (!mContext) {
      mError = "no GL context";
      return;
    }
    mOldDir = fs::current_path();
    fs::current_path(runDir);
    mOldPackageMode = PakManager::sPackageMode;
    mOldDiskFallback = PakManager::sDiskFallback;
    PakManager::sPackageMode = true;
    PakManager::sDiskFallback = false;
    PakManager::Get().LoadDirectories();
  }
  virtual ~PackedWindow() {
    if (!mOldDir.empty()) {
      std::filesystem::current_path(mOldDir);
      PakManager::sPackageMode = mOldPackageMode;
      PakManager::sDiskFallback = mOldDiskFallback;
    }
    if (mContext) SDL_GL_DeleteContext(mContext);
    if (mWindow) SDL_DestroyWindow(mWindow);
  }
  PackedWindow(const PackedWindow&) = delete;
  PackedWindow& operator=(const PackedWindow&) = delete;

  // Why the window or the data could not be had; null when they are ready.
  const char* Error() const { return mError; }

 protected:
  const char* mError = nullptr;
  int mWidth, mHeight;

 private:
  SDL_Window* mWindow = nullptr;
  SDL_GLContext mContext = nullptr;
  std::filesystem::path mOldDir;
  bool mOldPackageMode = false;
  bool mOldDiskFallback = false;
};

class PackedDevice : public PackedWindow {
 public:
  // With loadTextures the handler loads its start-up textures before the
  // renderer core is made.
  PackedDevice(const char* title, const char* runDir, int width, int height, bool loadTextures)
      : PackedWindow(title, runDir, width, height) {
    if (mError) return;
    mDevice = std::make_unique<gfx::GLDevice>(width, height);
    D3DDevice = mDevice.get();
    UIScreenSize = {width, height};
    Gfx::Reset();
    Gfx::RenderMode(Gfx::GFX_RENDER);
    Gfx::SetInFrame(true);
    mHandler = std::make_unique<Texturehandler>();
    if (loadTextures) mHandler->loadtextures();
    mCore = std::make_unique<CGraphics>();
  }
  // The models, the renderer and the device, in that order.
  ~PackedDevice() override {
    if (!mDevice) return;
    RModels::Destroy();
    mCore.reset();
    mHandler.reset();
    Gfx::SetInFrame(false);
    D3DDevice = nullptr;
    mDevice.reset();
  }

  gfx::GLDevice& Device() { return *mDevice; }

  // One frame from eye to focus (z up), a field of view of 1 from 0.5 to
  // 700 over the whole picture, cleared to grey; `draw` draws it and the
  // frame is ended and read back, so each waits for the one before as a
  // person sees the finished picture.
  template <class Draw>
  void Frame(const xm::Vector3& eye, const xm::Vector3& focus, Draw draw) {
    mDevice->BeginScene();
    mDevice->SetViewport({0, 0, mWidth, mHeight, 0, 1});
    mDevice->Clear(gfx::CLEAR_TARGET | gfx::CLEAR_ZBUFFER, 0xFF808890u, 1, 0);
    Gfx::MatrixMode(Gfx::GFX_VIEW);
    Gfx::LoadMatrix(xm::LookAtLH(eye, focus, {0, 0, 1}));
    Gfx::MatrixMode(Gfx::GFX_PROJECTION);
    Gfx::LoadMatrix(xm::PerspectiveFovLH(1.0f, float(mWidth) / float(mHeight), 0.5f, 700.0f));
    Gfx::MatrixMode(Gfx::GFX_WORLD);
    Gfx::LoadIdentity();
    draw();
    mDevice->EndScene();
    gfx::ReadbackImage img;
    mDevice->ReadBack(img);
  }

  // The battle camera's eye, pitched 117 degrees and turned 60 about z,
  // distance from the focus.
  static xm::Vector3 BattleEye(const xm::Vector3& focus, float distance) {
    const xm::Matrix camera = xm::RotationX(2.0420351f) * xm::RotationZ(1.0471976f);
    const xm::Vector3 look = {camera(2, 0), camera(2, 1), camera(2, 2)};
    return xm::Subtract(focus, xm::Scale(look, distance));
  }

 private:
  std::unique_ptr<gfx::GLDevice> mDevice;
  std::unique_ptr<Texturehandler> mHandler;
  std::unique_ptr<CGraphics> mCore;
};

}  // namespace benchsupport
