#pragma once
// A hidden SDL window with an OpenGL 3.3 core context for the device tests,
// pixel checks over areas of a read-back image, and PNG output of every
// image under $ORMHOLD_TEST_OUTPUT/render/ for a person to look at.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "platform/gfx/Device.h"
#include "platform/gfx/GLDevice.h"

namespace gltest {

// The immediate-mode vertex: position, BGRA colour, one texture coordinate.
struct Vertex {
  float x, y, z;
  uint32_t colour;
  float u, v;
};
static_assert(sizeof(Vertex) == 24);
inline constexpr uint32_t kVertexFormat = gfx::VF_POSITION | gfx::VF_DIFFUSE | gfx::VF_TEX1;

struct Rgba {
  int r, g, b, a;
};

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
                                         int tol = 2);
  static Rgba At(const gfx::ReadbackImage& img, int x, int y);

  std::unique_ptr<gfx::GLDevice> mDevice;
};

void WritePng(const std::string& path, const gfx::ReadbackImage& img);

}  // namespace gltest
