/*
 * Runs the launch option parser and two display helpers through tables of inputs. The parse tests
 * hand an argument list to the parser with fresh options, then check the return value and the
 * fields. A malformed size after -V is accepted and leaves the default, while a bad frame count or
 * seed fails the parse with a message. The display helpers take their facts as parameters, so
 * results do not depend on the machine.
 */
#include "platform/framework/CommandLine.h"

#include <gtest/gtest.h>

#include "platform/framework/Display.h"

namespace {

using fw::LaunchOptions;
using Args = std::vector<std::string>;

// Width and height are what the options must hold after the parse; 1280 and 720 are the defaults,
// so they also stand for a pair that was not read.
struct SizeCase {
  Args args;
  bool given;
  int width, height;
};

TEST(CommandLine, SizeOption) {
  const SizeCase cases[] = {
      {{}, false, 1280, 720},
      {{"-V1600,900"}, true, 1600, 900},
      {{"-V", "1600,900"}, true, 1600, 900},
      {{"-V", " 1024,768"}, true, 1024, 768},
      {{"--headless", "-V800,600", "--frames", "3"}, true, 800, 600},
      // Given without two numbers: only the fact that it was given counts.
      {{"-V"}, true, 1280, 720},
      {{"-V", "1600"}, true, 1280, 720},
      {{"-V1600x900"}, true, 1280, 720},
      {{"-V1600,"}, true, 1280, 720},
      {{"-V", "--headless"}, true, 1280, 720},
      // The first "-V" decides.
      {{"-V640,480", "-V1600,900"}, true, 640, 480},
      // Numbers scanf cannot hold leave the default.
      {{"-V99999999999,900"}, true, 1280, 720},
      // Read as given; the framework refuses sizes it cannot make.
      {{"-V0,0"}, true, 0, 0},
      {{"-V-5,100"}, true, -5, 100},
  };
  // The assertion covers the malformed rows too: an unreadable size is no error here. New options
  // per row keep a size read earlier from passing for the default.
  for (const SizeCase& c : cases) {
    LaunchOptions o;
    std::string error;
    ASSERT_TRUE(fw::ParseCommandLine(c.args, o, &error)) << fw::JoinArguments(c.args) << ": " << error;
    EXPECT_EQ(o.sizeOverrideGiven, c.given) << fw::JoinArguments(c.args);
    EXPECT_EQ(o.windowWidth, c.width) << fw::JoinArguments(c.args);
    EXPECT_EQ(o.windowHeight, c.height) << fw::JoinArguments(c.args);
  }
}

TEST(CommandLine, LinuxOptions) {
  LaunchOptions o;
  std::string error;
  ASSERT_TRUE(fw::ParseCommandLine({"--headless", "--frames", "30", "--screenshot", "out/shot.png", "--data", "/srv/game"},
                                   o, &error))
      << error;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.frames, 30);
  EXPECT_EQ(o.screenshot, "out/shot.png");
  EXPECT_EQ(o.dataDir, "/srv/game");
  EXPECT_FALSE(o.sizeOverrideGiven);

  // 4000000000 lies above 2147483647, the largest signed 32-bit value, so the seed has to keep the
  // full unsigned range.
  LaunchOptions trial;
  ASSERT_TRUE(fw::ParseCommandLine({"--headless", "--trial", "COMBAT_TRIALS", "--seed", "4000000000", "--trial-count", "3"},
                                   trial, &error))
      << error;
  EXPECT_EQ(trial.trial, "COMBAT_TRIALS") << "the name is the game's to check";
  EXPECT_TRUE(trial.seedGiven);
  EXPECT_EQ(trial.seed, 4000000000u);
  EXPECT_EQ(trial.trialCount, 3);
  EXPECT_FALSE(trial.logEvents);
  LaunchOptions echo;
  ASSERT_TRUE(fw::ParseCommandLine({"--frames", "9", "--log-events"}, echo, &error)) << error;
  EXPECT_TRUE(echo.logEvents);
  EXPECT_EQ(echo.frames, 9);
  EXPECT_NE(fw::UsageText().find("--log-events"), std::string::npos);
  LaunchOptions autoplay;
  ASSERT_TRUE(fw::ParseCommandLine({"--headless", "--autoplay", "FULL_AUTOPLAY", "--seed", "7", "--autoplay-days", "365",
                                    "--autoplay-save", "year.sav"},
                                   autoplay, &error))
      << error;
  EXPECT_EQ(autoplay.autoplay, "FULL_AUTOPLAY") << "the name is the game's to check";
  EXPECT_EQ(autoplay.autoplayDays, 365);
  EXPECT_EQ(autoplay.autoplaySave, "year.sav");
  EXPECT_EQ(autoplay.seed, 7u);
  EXPECT_TRUE(autoplay.trial.empty());
  // Zero is a real seed, so callers need seedGiven, not the value, to tell whether one was passed.
  LaunchOptions zero;
  ASSERT_TRUE(fw::ParseCommandLine({"--seed", "0"}, zero, &error)) << error;
  EXPECT_TRUE(zero.seedGiven);
  EXPECT_EQ(zero.seed, 0u);

  LaunchOptions none;
  ASSERT_TRUE(fw::ParseCommandLine({}, none, &error));
  EXPECT_TRUE(none.trial.empty());
  EXPECT_FALSE(none.seedGiven);
  EXPECT_EQ(none.trialCount, 0);
  EXPECT_TRUE(none.autoplay.empty());
  EXPECT_EQ(none.autoplayDays, 0) << "until the strategy ends";
  EXPECT_TRUE(none.autoplaySave.empty());
  EXPECT_FALSE(none.headless);
  EXPECT_FALSE(none.logEvents);
  EXPECT_EQ(none.frames, 0) << "no limit";
  EXPECT_TRUE(none.screenshot.empty());
  EXPECT_TRUE(none.dataDir.empty());
}

// Names are case sensitive, and numbers must be whole and in range: 4294967296 is 2^32, one more
// than a 32-bit seed holds. Some options depend on others: --trial-count needs --trial,
// --autoplay-days and --autoplay-save need --autoplay, and a trial and an autoplay cannot be asked
// for together.
TEST(CommandLine, UnknownOptionsAndBadValuesAreRefused) {
  const Args cases[] = {
      {"--bogus"},
      {"-v"},
      {"--Headless"},
      {"stray"},
      {"-V", "1600,900", "stray"},
      {"--frames"},
      {"--frames", "0"},
      {"--frames", "-3"},
      {"--frames", "ten"},
      {"--frames", "12x"},
      {"--frames", "99999999999"},
      {"--frames", ""},
      {"--screenshot"},
      {"--screenshot", ""},
      {"--data"},
      {"--frames=30"},
      {"--trial"},
      {"--trial", ""},
      {"--seed"},
      {"--seed", "-1"},
      {"--seed", "one"},
      {"--seed", "4294967296"},
      {"--trial", "COMBAT_TRIALS", "--trial-count", "0"},
      {"--trial-count", "3"},
      {"--autoplay"},
      {"--autoplay", ""},
      {"--autoplay", "FULL_AUTOPLAY", "--autoplay-days", "0"},
      {"--autoplay", "FULL_AUTOPLAY", "--autoplay-days", "soon"},
      {"--autoplay", "FULL_AUTOPLAY", "--autoplay-save"},
      {"--autoplay-days", "30"},
      {"--autoplay-save", "x.sav"},
      {"--autoplay", "FULL_AUTOPLAY", "--trial", "COMBAT_TRIALS"},
  };
  for (const Args& args : cases) {
    LaunchOptions o;
    std::string error;
    EXPECT_FALSE(fw::ParseCommandLine(args, o, &error)) << fw::JoinArguments(args);
    EXPECT_FALSE(error.empty()) << fw::JoinArguments(args);
  }
  EXPECT_NE(fw::UsageText().find("--headless"), std::string::npos);
}

// Either the display or the Wayland name must be set and not empty, or the driver must be
// "offscreen". Another driver does not help alone: "x11" fails without a display and passes with
// ":99".
TEST(Display, AvailableWithXWaylandOrTheOffscreenDriver) {
  const struct {
    const char *display, *wayland, *driver;
    bool available;
  } cases[] = {
      {nullptr, nullptr, nullptr, false},
      {":0", nullptr, nullptr, true},
      {nullptr, "wayland-0", nullptr, true},
      {nullptr, nullptr, "offscreen", true},
      {"", "", nullptr, false},
      {nullptr, nullptr, "x11", false},
      {nullptr, nullptr, "", false},
      {":99", nullptr, "x11", true},
  };
  // Streaming a null char pointer is undefined, so a null input prints as a dash.
  for (auto c : cases)
    EXPECT_EQ(fw::DisplayAvailable(c.display, c.wayland, c.driver), c.available)
        << (c.display ? c.display : "-") << " " << (c.wayland ? c.wayland : "-") << " " << (c.driver ? c.driver : "-");
}

// The ordinal counts from 0 and the text from 1, so 2147483647 gives 2147483648, more than a
// 32-bit int holds. A newline inside a name becomes a space, and names are cut to 32 characters. A
// null or blank name is left out with its colon, and the size is left out once a side is 0.
TEST(Display, ADisplayIsNamedByItsNumberItsDriversNameAndItsSize) {
  const struct {
    int ordinal;
    const char* name;
    int width, height;
    const char* text;
  } cases[] = {
      {0, "screen", 1280, 720, "Display 1: screen (1280 x 720)"},
      {1, "DELL U2415", 1920, 1200, "Display 2: DELL U2415 (1920 x 1200)"},
      {2, nullptr, 800, 600, "Display 3 (800 x 600)"},
      {0, "  ", 0, 0, "Display 1"},
      {0, "A\nB\x1b", 640, 0, "Display 1: A B"},
      {0, "0123456789012345678901234567890123456789", 1, 1, "Display 1: 01234567890123456789012345678901 (1 x 1)"},
      {2147483647, "x", 1, 1, "Display 2147483648: x (1 x 1)"},
  };
  for (auto c : cases) EXPECT_EQ(fw::DescribeDisplay(c.ordinal, c.name, c.width, c.height), c.text) << c.ordinal;
}

}  // namespace
