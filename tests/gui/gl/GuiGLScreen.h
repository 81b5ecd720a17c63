#pragma once
// What the interface's OpenGL tests share: the packed data of the run folder,
// a GL device as the drawing device and UI screen, the fixed textures, the
// baked fonts, the render states the 2D overlays run under, and screenshots
// written opaque as <folder>/<name>.png (gui/ by default) under
// $ORMHOLD_TEST_OUTPUT.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/math/ScreenCoords.h"
#include "platform/gfx/GLDevice.h"
#include "render/engine/FontGlyphs.h"
#include "render/engine/FontTable.h"
#include "render/textures/Texturehandler.h"
#include "support/PackedRunFolder.h"

class GuiGLScreen {
 public:
  // Failures are gtest assertion failures; check HasFatalFailure after.
  void Open(const char* title, int width, int height);
  void Close();
  gfx::GLDevice& Device() { return *mDevice; }
  // Written as <folder>/<name>.png under $ORMHOLD_TEST_OUTPUT.
  gfx::ReadbackImage Snapshot(const std::string& name, const std::string& folder = "gui");

 private:
  std::unique_ptr<gfx::GLDevice> mDevice;
  std::unique_ptr<Texturehandler> mTextures;
  FontGlyphs mGlyphs[kFontCount];
  FontGlyphs* mFonts[kFontCount] = {};
  testsupport::PackedRunFolder mFolder;
  UIScreenSizeRecord mOldSize{};
};
