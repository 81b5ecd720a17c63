// The player profile: its signed file, the older versions it still reads and
// what happens to a file edited by hand.

#include "app/profile/Profile.h"

#include <climits>
#include <cmath>
#include <filesystem>

#include "AppFixture.h"
#include "app/game/Game.h"

namespace {

class ProfileTest : public AppTest {
 protected:
  std::string ProfileFile() const { return UserPath("Save/Profile.prf"); }
};

TEST_F(ProfileTest, ASavedProfileIsSignedAndReadsBack) {
  {
    Profile profile;
    EXPECT_EQ(Profile::Get(), &profile);
    EXPECT_EQ(profile.mSeconds, 0);
    profile.AddTime(2.75f);
    profile.AddTime(1.5f);
    EXPECT_EQ(profile.mSeconds, 4);
    EXPECT_FLOAT_EQ(profile.mCarry, 0.25f);
    profile.mReserved = 7;
    ASSERT_TRUE(profile.Save());
  }
  EXPECT_EQ(Profile::Get(), nullptr);
  const std::string text = testsupport::ReadFile(ProfileFile());
  ASSERT_EQ(text.size(), 2 + 17 + 2 + 2u);
  EXPECT_EQ(text.substr(0, 2), "3 ");
  EXPECT_EQ(text.find('#'), std::string::npos);  // the placeholder was signed over
  EXPECT_EQ(text.substr(19), "4 7 ");
  EXPECT_FALSE(std::filesystem::exists(ProfileFile() + ".tmp"));
  Profile again;
  EXPECT_EQ(again.mSeconds, 4);
  EXPECT_EQ(again.mReserved, 7);
  EXPECT_EQ(again.mCarry, 0.0f);  // the fraction is not kept
}

TEST_F(ProfileTest, OlderVersionsAreReadWithoutASignature) {
  struct Case {
    const char* text;
    int seconds, reserved;
  };
  const Case cases[] = {{"1 77 ", 77, 0}, {"2 50 9 ", 50, 9}};
  for (const Case& c : cases) {
    testsupport::WriteFile(ProfileFile(), c.text);
    Profile profile;
    EXPECT_EQ(profile.mSeconds, c.seconds) << c.text;
    EXPECT_EQ(profile.mReserved, c.reserved) << c.text;
  }
}

// Profiles before version 3 are not signed, so a hand-edited one is read as
// the older game read it; its time is held to what the game itself writes
// before the next save signs it, and the count stops instead of wrapping.
TEST_F(ProfileTest, UnsignedProfilesAreHeldToTimesTheGameWritesAndTheCountStops) {
  const struct {
    const char* text;
    int seconds, reserved;
  } kCases[] = {
      {"2 -40 6 ", 0, 6},                   // no time below zero
      {"1 -2147483648 ", 0, 0},
      {"1 99999999999 ", INT32_MAX, 0},     // past int32: held at its end by the reader
      {"2 2147483640 3 ", 2147483640, 3},
      {"0 500 4 ", 0, 0},                   // no version of ours: nothing read
      {"-7 500 4 ", 0, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    testsupport::WriteFile(ProfileFile(), c.text);
    Profile profile;
    EXPECT_EQ(profile.mSeconds, c.seconds);
    EXPECT_EQ(profile.mReserved, c.reserved);
  }

  testsupport::WriteFile(ProfileFile(), "2 2147483640 3 ");
  {
    Profile profile;
    profile.AddTime(5.5f);
    EXPECT_EQ(profile.mSeconds, 2147483645);
    profile.AddTime(300.0f);  // would wrap past the end
    EXPECT_EQ(profile.mSeconds, INT32_MAX);
    profile.AddTime(1.0e30f);
    profile.AddTime(std::nanf(""));
    profile.AddTime(-50.0f);
    EXPECT_EQ(profile.mSeconds, INT32_MAX);
    ASSERT_TRUE(profile.Save());
  }
  Profile signedAgain;
  EXPECT_EQ(signedAgain.mSeconds, INT32_MAX);
  EXPECT_EQ(testsupport::ReadFile(ProfileFile()).substr(0, 2), "3 ");
}

TEST_F(ProfileTest, AHandEditedProfileIsKeptAsideAndNotBelieved) {
  {
    Profile profile;
    profile.AddTime(3600.0f);
    ASSERT_TRUE(profile.Save());
  }
  std::string text = testsupport::ReadFile(ProfileFile());
  text.replace(text.size() - 7, 4, "9999");  // "3600 0 " becomes "9999 0 "
  testsupport::WriteFile(ProfileFile(), text);
  {
    Profile profile;
    EXPECT_EQ(profile.mSeconds, 0);
    EXPECT_FALSE(std::filesystem::exists(ProfileFile()));
    EXPECT_EQ(testsupport::ReadFile(UserPath("Save/Profile.rejected.prf")), text);
    profile.AddTime(5.0f);
    ASSERT_TRUE(profile.Save());
  }
  EXPECT_EQ(testsupport::ReadFile(UserPath("Save/Profile.rejected.prf")), text);
  Profile fresh;
  EXPECT_EQ(fresh.mSeconds, 5);
}

TEST_F(ProfileTest, AProfileThatCannotBeWrittenKeepsTheOldFile) {
  testsupport::WriteFile(ProfileFile(), "1 77 ");
  std::filesystem::create_directories(ProfileFile() + ".tmp/x");
  Profile profile;
  profile.AddTime(10.0f);
  EXPECT_FALSE(profile.Save());
  EXPECT_EQ(testsupport::ReadFile(ProfileFile()), "1 77 ");
}

TEST_F(ProfileTest, TheGameOwnsTheProfileAndFeedsItWholeSeconds) {
  testsupport::WriteFile(ProfileFile(), "1 100 ");
  {
    Game game;
    ASSERT_NE(Profile::Get(), nullptr);
    EXPECT_EQ(Profile::Get()->mSeconds, 100);
    game.Update(2.5f);
    game.Update(0.75f);
    EXPECT_EQ(Profile::Get()->mSeconds, 103);
    game.Update(400.0f);  // idle past the limit: nothing counts
    EXPECT_EQ(Profile::Get()->mSeconds, 103);
  }
  EXPECT_EQ(Profile::Get(), nullptr);
}

}  // namespace
