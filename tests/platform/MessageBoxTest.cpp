#include "platform/os/MessageBox.h"

#include <gtest/gtest.h>

#include "OsTestSupport.h"

using ostest::ScopedEnv;

// Every case must end on standard error; none may open a window and wait.
// The displays named here do not exist, so even a wrong choice cannot block.
TEST(OsMessageBox, GoesToStandardErrorWithoutAUsableDisplay) {
  struct Case {
    const char* what;
    std::optional<std::string> noBox, display, wayland, driver;
  } cases[] = {
      {"forced off", "1", ":4711", std::nullopt, std::nullopt},
      {"no display", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
      {"empty display", std::nullopt, "", "", std::nullopt},
      {"offscreen driver", std::nullopt, ":4711", std::nullopt, "offscreen"},
      {"dummy driver", std::nullopt, std::nullopt, "wayland-4711", "dummy"},
  };
  for (const Case& c : cases) {
    ScopedEnv noBox("ORMHOLD_NO_MESSAGEBOX", c.noBox);
    ScopedEnv display("DISPLAY", c.display);
    ScopedEnv wayland("WAYLAND_DISPLAY", c.wayland);
    ScopedEnv driver("SDL_VIDEODRIVER", c.driver);
    testing::internal::CaptureStderr();
    os::ShowMessageBox("Notice", "Rebuild with New gen/Names.h");
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "Notice: Rebuild with New gen/Names.h\n") << c.what;
  }
}

TEST(OsMessageBox, ToleratesMissingTexts) {
  ScopedEnv noBox("ORMHOLD_NO_MESSAGEBOX", "1");
  testing::internal::CaptureStderr();
  os::ShowMessageBox(nullptr, nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), ": \n");
}
