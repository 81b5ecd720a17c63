/*
 * Gives render tests one hidden-window OpenGL context per process, and the means to save and check
 * the pictures they read back. OpenGLContext creates the window and context once; UseGLContext
 * then makes them current before drawing. Images are 8-bit RGBA with rows packed from the first
 * byte, a layout that the PNG writer and the pixel checks both rely on.
 */
#include "support/GLContext.h"

#include <SDL.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace testsupport {

namespace {
// Shared by the whole process; a non-null context marks the set-up as done.
SDL_Window* gWindow = nullptr;
SDL_GLContext gContext = nullptr;
}  // namespace

// A failed ASSERT leaves only this function, so callers learn of a missing context from
// UseGLContext. The context is then still null, and a later call tries again.
void OpenGLContext(const char* title, int width, int height) {
  if (gContext) return;
  ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
  // The attributes must be set before the window is created, because SDL picks the window's pixel
  // format from them.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  gWindow = SDL_CreateWindow(title, 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  ASSERT_NE(gWindow, nullptr) << SDL_GetError();
  gContext = SDL_GL_CreateContext(gWindow);
  ASSERT_NE(gContext, nullptr) << SDL_GetError();
}

// False when no context was opened as well as when it cannot be made current.
bool UseGLContext() { return gContext && SDL_GL_MakeCurrent(gWindow, gContext) == 0; }

// A suite's whole run and its single tests write the same pictures side by
// side: each writes its own temporary file and renames it over the picture,
// so whoever looks finds one whole image.
void WritePng(const std::string& path, const gfx::ReadbackImage& img) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  // Kept in the picture's own folder so that the rename stays on one file system; the process id
  // keeps parallel runs apart.
  const std::string temp = path + "." + std::to_string(getpid()) + ".part";
  FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) return;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports errors by jumping back here, so this branch must free its structs, close the
  // file and remove the partial picture.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    std::remove(temp.c_str());
    return;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, img.width, img.height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // Row y starts at byte y * width * 4: in an image 100 wide, row 2 starts at 800.
  for (int y = 0; y < img.height; ++y)
    png_write_row(png, const_cast<png_bytep>(&img.rgba[size_t(y) * img.width * 4]));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::error_code error;
  // Closing flushes the last bytes and can fail, so the old picture is replaced only after a good
  // close. The error code keeps a failed rename from throwing.
  if (std::fclose(f) == 0) std::filesystem::rename(temp, path, error);
  // After a good rename the temporary name is gone; otherwise the leftover is deleted.
  if (error || std::filesystem::exists(temp)) std::remove(temp.c_str());
}

void WriteTestImage(const gfx::ReadbackImage& img, const std::string& suffix) {
  // Null outside a running test, so call this only from within one.
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  const char* root = std::getenv("ORMHOLD_TEST_OUTPUT");
  std::filesystem::path dir = std::filesystem::path(root ? root : ".") / "render";
  // Parameterised tests carry a '/' in their names.
  std::string name = std::string(info->test_suite_name()) + "." + info->name() + suffix;
  for (char& c : name)
    if (c == '/') c = '_';
  WritePng((dir / (name + ".png")).string(), img);
}

Rgba At(const gfx::ReadbackImage& img, int x, int y) {
  // The pixel must lie inside the image. With width 10, (3, 2) is at byte (20 + 3) * 4 = 92.
  const uint8_t* p = &img.rgba[(size_t(y) * img.width + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

::testing::AssertionResult Area(const gfx::ReadbackImage& img, int x0, int y0, int x1, int y1, Rgba want, int tol) {
  // The right and bottom edges are excluded, so an empty area succeeds. The scan stops at the
  // first pixel that differs, row by row.
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const Rgba c = At(img, x, y);
      // The tolerance is inclusive and applies to each channel alone: wanting 100 with a tolerance
      // of 2 accepts 98 to 102.
      if (std::abs(c.r - want.r) > tol || std::abs(c.g - want.g) > tol || std::abs(c.b - want.b) > tol ||
          std::abs(c.a - want.a) > tol)
        return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is (" << c.r << ", " << c.g << ", "
                                             << c.b << ", " << c.a << "), expected (" << want.r << ", " << want.g
                                             << ", " << want.b << ", " << want.a << ")";
    }
  return ::testing::AssertionSuccess();
}

}  // namespace testsupport
