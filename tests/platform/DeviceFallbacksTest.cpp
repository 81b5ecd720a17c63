#include "platform/framework/DeviceFallbacks.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

struct Size {
  int width, height, samples;
  bool operator==(const Size&) const = default;
};

std::vector<Size> Plan(int width, int height, int samples, int displayWidth, int displayHeight) {
  fw::DeviceSettings wanted;
  wanted.width = width;
  wanted.height = height;
  wanted.multisampleSamples = samples;
  wanted.presentImmediate = true;
  const auto fit = [&](fw::DeviceSettings s) {
    s.width = std::min(s.width, displayWidth);
    s.height = std::min(s.height, displayHeight);
    return s;
  };
  std::vector<Size> sizes;
  for (const fw::DeviceSettings& s : fw::DeviceFallbackTries(wanted, fit)) {
    // Everything but the size and the samples stays as asked for.
    EXPECT_TRUE(s.presentImmediate);
    sizes.push_back({s.width, s.height, s.multisampleSamples});
  }
  return sizes;
}

TEST(DeviceFallbacks, ASettingsFileTheDisplayRefusesEndsAtTheDefaultSizeWithoutMultisampling) {
  struct Case {
    int width, height, samples, displayWidth, displayHeight;
    std::vector<Size> tries;
  } cases[] = {
      // The huge window of a damaged settings file: fitted, then without
      // samples, then the default size.
      {60000, 60000, 16, 1920, 1080, {{1920, 1080, 16}, {1920, 1080, 0}, {1280, 720, 0}}},
      // No samples asked for: straight to the default size.
      {1600, 900, 0, 1920, 1080, {{1600, 900, 0}, {1280, 720, 0}}},
      // Asking for the default size itself tries nothing more.
      {1280, 720, 0, 1920, 1080, {{1280, 720, 0}}},
      {1280, 720, 4, 1920, 1080, {{1280, 720, 4}, {1280, 720, 0}}},
      // On a display smaller than the default, the default is fitted too and
      // adds no try when it lands on the size before.
      {2000, 2000, 0, 1024, 600, {{1024, 600, 0}}},
      {800, 500, 8, 1024, 600, {{800, 500, 8}, {800, 500, 0}, {1024, 600, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " ms" + std::to_string(c.samples));
    EXPECT_EQ(Plan(c.width, c.height, c.samples, c.displayWidth, c.displayHeight), c.tries);
  }
}

}  // namespace
