#pragma once
// The drawing layer on the OpenGL device: a hidden SDL window with a 3.3
// core context shared by every test, a device of 64 x 64 installed as the
// process's device, read-back helpers, and PNG output under
// $ORMHOLD_TEST_OUTPUT/render/ for a person to look at.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/gfx/GLDevice.h"
#include "support/GLContext.h"

using testsupport::Rgba;

class GLGfxTest : public ::testing::Test {
 protected:
  static constexpr int kSize = 64;
  static void SetUpTestSuite();
  void SetUp() override;
  void TearDown() override;

  gfx::GLDevice& Dev() { return *mDevice; }
  // Ends the scene on the fixture's device and puts one of width x height
  // in its place, reset as SetUp does, with a scene begun.
  void UseLargerDevice(int width, int height);
  // Reads the back buffer and writes it as render/<suite>.<test>.png.
  gfx::ReadbackImage Snapshot();
  static Rgba At(const gfx::ReadbackImage& img, int x, int y) { return testsupport::At(img, x, y); }
  // Every pixel of [x0, x1) x [y0, y1), rows from the top, within tol.
  static ::testing::AssertionResult Area(const gfx::ReadbackImage& img, int x0, int y0, int x1, int y1, Rgba want,
                                         int tol = 3) {
    return testsupport::Area(img, x0, y0, x1, y1, want, tol);
  }

  std::unique_ptr<gfx::GLDevice> mDevice;
};
