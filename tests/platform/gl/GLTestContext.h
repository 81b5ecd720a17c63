#pragma once
// The device tests' fixture: a device over the shared OpenGL context set up
// for plain drawing, and a quad drawer.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "platform/gfx/Device.h"
#include "platform/gfx/GLDevice.h"
#include "support/GLContext.h"

namespace gltest {

// The immediate-mode vertex: position, BGRA colour, one texture coordinate.
struct Vertex {
  float x, y, z;
  uint32_t colour;
  float u, v;
};
static_assert(sizeof(Vertex) == 24);
inline constexpr uint32_t kVertexFormat = gfx::VF_POSITION | gfx::VF_DIFFUSE | gfx::VF_TEX1;

using testsupport::Rgba;

class GLTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;
  void TearDown() override;

  // A device over the shared context with a back buffer of kSize x kSize.
  static constexpr int kSize = 64;
  gfx::GLDevice& Dev() { return *mDevice; }

  // A rectangle in clip space (x0 < x1, y0 < y1; y up), drawn as a strip
  // that runs clockwise on the screen, through the user-pointer draw.
  void Quad(float x0, float y0, float x1, float y1, float z, uint32_t colour, float u0 = 0, float v0 = 0,
            float u1 = 1, float v1 = 1);
  // Reads the current target and writes it as render/<test name><suffix>.png.
  gfx::ReadbackImage Snapshot(const std::string& suffix = "");

  // Whether every pixel of [x0, x1) x [y0, y1) (top-down rows) is within
  // `tol` of the colour in every channel; the message names the first miss.
  static ::testing::AssertionResult Area(const gfx::ReadbackImage& img, int x0, int y0, int x1, int y1, Rgba want,
                                         int tol = 2) {
    return testsupport::Area(img, x0, y0, x1, y1, want, tol);
  }
  static Rgba At(const gfx::ReadbackImage& img, int x, int y) { return testsupport::At(img, x, y); }

  std::unique_ptr<gfx::GLDevice> mDevice;
};

}  // namespace gltest
