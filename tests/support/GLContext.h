#pragma once
// What the OpenGL test suites share: one hidden SDL window with a 3.3 core
// context for the whole run, pixel checks over read-back images, and PNG
// output of those images under $ORMHOLD_TEST_OUTPUT/render/ for a person to
// look at.

#include <gtest/gtest.h>

#include <string>

#include "platform/gfx/Device.h"

namespace testsupport {

struct Rgba {
  int r, g, b, a;
};

// Makes the window and its context on the first call; later calls do
// nothing. Failures are gtest assertion failures.
void OpenGLContext(const char* title, int width, int height);
// Makes the shared context current again (code under test, such as the
// framework, may have made and deleted contexts of its own since); false
// when there is none.
bool UseGLContext();

// Writes the image as an RGBA PNG, making the folders it needs.
void WritePng(const std::string& path, const gfx::ReadbackImage& img);
// Writes the image as render/<suite>.<test><suffix>.png under the test output.
void WriteTestImage(const gfx::ReadbackImage& img, const std::string& suffix = "");

Rgba At(const gfx::ReadbackImage& img, int x, int y);
// Whether every pixel of [x0, x1) x [y0, y1) (rows from the top) is within
// `tol` of the colour in every channel; the message names the first miss.
::testing::AssertionResult Area(const gfx::ReadbackImage& img, int x0, int y0, int x1, int y1, Rgba want, int tol);

}  // namespace testsupport
