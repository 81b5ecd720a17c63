// The --log-events echo: a line per step while on, nothing while off; UI
// events by their names from the event code table.

#include <gtest/gtest.h>

#include <string>

#include "core/dev/StepEcho.h"

namespace {

class StepEchoTest : public ::testing::Test {
 protected:
  void TearDown() override { SetStepEcho(false); }
  // What the calls wrote to standard output.
  template <typename Fn>
  static std::string Printed(Fn fn) {
    testing::internal::CaptureStdout();
    fn();
    return testing::internal::GetCapturedStdout();
  }
};

TEST_F(StepEchoTest, EventsGoOutByNameWhileTheEchoIsOn) {
  SetStepEcho(true);
  ASSERT_TRUE(StepEchoOn());
  // Codes and names of the event table: 14 START_GAME, 213 LAUNCHER_LAUNCH,
  // 217 CRYO_THAW, 235 SCAV_EXIT.
  const struct {
    int code, parameter;
    const char* line;
  } cases[] = {{14, -1, "Event START_GAME -1\n"},
               {213, -1, "Event LAUNCHER_LAUNCH -1\n"},
               {217, 3, "Event CRYO_THAW 3\n"},
               {235, 0, "Event SCAV_EXIT 0\n"},
               // Outside the table (past "__END__" at 254, below 0) the number stands.
               {254, 7, "Event 254 7\n"},
               {900, 1, "Event 900 1\n"},
               {-5, 2, "Event -5 2\n"}};
  for (const auto& c : cases) EXPECT_EQ(Printed([&] { EchoEvent(c.code, c.parameter); }), c.line) << c.code;
  EXPECT_EQ(Printed([] { EchoStep("Notice Game Saved"); }), "Notice Game Saved\n");
}

TEST_F(StepEchoTest, NothingGoesOutWhileTheEchoIsOff) {
  SetStepEcho(false);
  EXPECT_FALSE(StepEchoOn());
  EXPECT_EQ(Printed([] {
              EchoEvent(14, -1);
              EchoStep("Battle state 2");
            }),
            "");
}

}  // namespace
