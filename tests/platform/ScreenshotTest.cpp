/*
 * Saves small generated images through SaveScreenshot and reads the PNG back with pngtest, so the
 * pixels in the file are judged and not just the return value. Refusals are checked by the false
 * result and by no file being left behind. Output names carry the process id, which keeps parallel
 * runs apart.
 */
#include "platform/framework/Screenshot.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "PngTestRead.h"

namespace {

gfx::ReadbackImage Gradient(int w, int h) {
  gfx::ReadbackImage img;
  img.width = w;
  img.height = h;
  img.rgba.resize(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &img.rgba[(static_cast<size_t>(y) * w + x) * 4];
      // Column 8 gives 160 and row 4 gives 120, so nothing wraps in the 9 by 5 image. A 14th
      // column (13 * 20 = 260) would be stored as 4 and fail the comparison with x * 20.
      p[0] = static_cast<uint8_t>(x * 20);
      p[1] = static_cast<uint8_t>(y * 30);
      p[2] = 200;
      p[3] = 7;  // the back buffer's alpha is never shown
    }
  return img;
}

TEST(Screenshot, WritesTheRowsTopDownAsRgb) {
  const std::string path = pngtest::ProcessOutputPath("platform_screenshot_gradient");
  std::string error;
  ASSERT_TRUE(fw::SaveScreenshot(path, Gradient(9, 5), &error)) << error;
  pngtest::Image back;
  ASSERT_TRUE(pngtest::ReadPng(path, back));
  ASSERT_EQ(back.width, 9);
  ASSERT_EQ(back.height, 5);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 9; ++x) {
      const unsigned char* p = back.At(x, y);
      ASSERT_EQ(p[0], x * 20);
      ASSERT_EQ(p[1], y * 30);
      ASSERT_EQ(p[2], 200);
    }
  std::filesystem::remove(path);
}

TEST(Screenshot, RefusesWhatItCannotWrite) {
  const std::string missingFolder = pngtest::OutputDir() + "/no-such-folder/shot.png";
  std::string error;
  EXPECT_FALSE(fw::SaveScreenshot(missingFolder, Gradient(4, 4), &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(std::filesystem::exists(missingFolder));

  const std::string path = pngtest::ProcessOutputPath("platform_screenshot_bad");
  // A leftover file would make the exists() check at the end fail.
  std::filesystem::remove(path);
  gfx::ReadbackImage empty;
  EXPECT_FALSE(fw::SaveScreenshot(path, empty));
  gfx::ReadbackImage shortPixels = Gradient(4, 4);
  // 4 by 4 pixels need 64 bytes, so 10 contradict the stated size.
  shortPixels.rgba.resize(10);
  EXPECT_FALSE(fw::SaveScreenshot(path, shortPixels));
  EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
