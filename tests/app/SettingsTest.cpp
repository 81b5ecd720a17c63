// The settings file and its option table: the square-law volumes, the
// file's lines both ways, the key bindings and the window size it gives.

#include "app/settings/Settings.h"

#include <filesystem>
#include <sstream>

#include "AppFixture.h"
#include "app/settings/KeyBindings.h"
#include "app/settings/SoundSettings.h"

namespace {

// Each test starts from reset settings and leaves them reset, because the options, sound settings,
// key bindings and gShell are reached through globals and would otherwise carry over from one test
// to the next.
class SettingsTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    ResetSettings();
  }
  // Takes the steps of SetUp in reverse, so the reset still runs inside the base fixture's set-up.
  void TearDown() override {
    ResetSettings();
    AppTest::TearDown();
  }
  void WriteSettings(const std::string& text) { testsupport::WriteFile(UserPath("settings.ini"), text); }
  // Splits text at each newline. A newline at the very end adds no empty entry, so the size of the
  // result is the number of lines written; empty text gives an empty vector.
  static std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
};

// Counting full volume as 1, the stored volume is the square root of the option. Option -5000 is
// 0.5, its root 0.7071, so -2928 is stored. Reading back first goes down to the hundred, -3000 or
// 0.7, and squares it: 0.49, which is -5100. This is why most values off the hundreds don't come
// back unchanged, while -1900 (0.81, root 0.9) does.
TEST_F(SettingsTest, VolumesAndOptionValuesFollowTheSquareLaw) {
  struct Case {
    int option, volume, readBack;
  };
  // option written -> volume stored -> option read back.
  const Case cases[] = {
      {-1900, -1000, -1900}, {0, 0, 0},           {-10000, -10000, -10000}, {-5000, -2928, -5100},
      {-2500, -1339, -2604}, {-20000, -10000, -10000}, {500, 0, 0},  // held at the ends
  };
  for (const Case& c : cases) {
    SetVolumeOption(SOUND_CHANNEL_EFFECTS, c.option);
    EXPECT_EQ(GetSoundSettings().soundVolume[SOUND_CHANNEL_EFFECTS], c.volume) << c.option;
    EXPECT_EQ(GetVolumeOption(SOUND_CHANNEL_EFFECTS), c.readBack) << c.option;
  }
  // A volume off the hundreds comes back on the next lower one.
  GetSoundSettings().soundVolume[SOUND_CHANNEL_VOICES] = -1050;
  // Reading -1050 goes down to -1100, or 0.89, whose square gives option -2079; writing that
  // stores the root again, -1100.
  SetVolumeOption(SOUND_CHANNEL_VOICES, GetVolumeOption(SOUND_CHANNEL_VOICES));
  EXPECT_EQ(GetSoundSettings().soundVolume[SOUND_CHANNEL_VOICES], -1100);
  EXPECT_EQ(GetSoundSettings().soundVolume[SOUND_CHANNEL_MUSIC], -1000);  // only the channel asked
}

TEST_F(SettingsTest, AFirstRunWritesEveryOptionWithTheSizeOnlyWhileFitted) {
  EXPECT_FALSE(std::filesystem::exists(UserPath("settings.ini")));
  LoadSettings();
  EXPECT_TRUE(gShell.mFitToMonitor);
  ASSERT_TRUE(SaveSettings());
  const std::vector<std::string> lines = Lines(testsupport::ReadFile(UserPath("settings.ini")));
  // An assertion rather than an expectation, since the indexing below would run past the vector if
  // the file were shorter.
  ASSERT_EQ(lines.size(), 32u);
  EXPECT_EQ(lines[0], "ENABLESOUND 1");
  EXPECT_EQ(lines[1], "VOLUMESOUND -1900");
  EXPECT_EQ(lines[5], "VOLUMEVOICE -1900");
  EXPECT_EQ(lines[7], "WINDOWED 0");
  EXPECT_EQ(lines[9], "WIDTH 0");
  EXPECT_EQ(lines[13], "VSYNC 1");
  EXPECT_EQ(lines[14], "HOTKEY_0 -1");
  EXPECT_EQ(lines[26], "TUTORIAL 1");
  EXPECT_EQ(lines[28], "STARTBATTLEPAUSED 1");
  EXPECT_EQ(lines[30], "LARGE_TOOLTIPS 0");
  EXPECT_EQ(lines[31], "MAXFRAMERATE 120");
  // The save goes by way of a temporary file, which must not be left behind on success.
  EXPECT_FALSE(std::filesystem::exists(UserPath("settings.ini.tmp")));

  // Going windowed ends the fit to the monitor, and two lines drop out of the file, from 32 to 30.
  // WIDTH stood at index 9, where REFRESHRATE now follows CLIPTOWINDOW directly.
  OptionSet(OPT_WINDOWED, 1);
  ASSERT_TRUE(SaveSettings());
  const std::vector<std::string> windowed = Lines(testsupport::ReadFile(UserPath("settings.ini")));
  ASSERT_EQ(windowed.size(), 30u);
  EXPECT_EQ(windowed[7], "WINDOWED 1");
  EXPECT_EQ(windowed[8], "CLIPTOWINDOW 0");
  EXPECT_EQ(windowed[9], "REFRESHRATE 0");
}

TEST_F(SettingsTest, LoadingAppliesKnownLinesInOrderAndSkipsTheRest) {
  WriteSettings(
      "volumevoice -2500\n"
      "REFRESHRATE 75\n"
      "HOTKEY_2 65\n"
      "HOTKEY_5 65\n"
      "HOTKEY_4 70\n"
      "HOTKEY_4 -1\n"
      "HOTKEY_4 4096\n"
      "BUILDMODE 1\n"
      "MENUIMAGE 1\n"
      "ENABLEMUSIC\n"
      "NOSUCHKEY 5\n"
      "WINDOWED 1\n"
      "ENABLESOUND 0\n"
      "EnableSound 1\n"
      "ENABLEVOICE 0\n"
      "STARTBATTLEPAUSED 0\n"
      "LARGE_TOOLTIPS 7\n"
      "MULTISAMPLE 4\n"
      "WIDTH 1600\n"
      "HEIGHT 900\n"
      "VOLUMEMUSIC 99999999999999\n");
  LoadSettings();
  // Key words match in any case: the line in the file is in small letters.
  EXPECT_EQ(GetSoundSettings().soundVolume[SOUND_CHANNEL_VOICES], -1339);
  EXPECT_EQ(OptionGet(OPT_VOLUMEVOICE), -2604);
  // REFRESHRATE 75 comes before WINDOWED 1 in the file, yet the setting ends at 0.
  EXPECT_EQ(GetDisplayOverrides().refreshSetting, 0);
  // Slots 2 and 5 both ask for key 65. The later line takes it, and slot 2 is left with none.
  EXPECT_EQ(KeyBindings::Get().KeyOf(5), 65);
  EXPECT_EQ(KeyBindings::Get().KeyOf(2), -1);
  // Neither -1 nor 4096 is taken from the file, so the earlier 70 stays.
  EXPECT_EQ(KeyBindings::Get().KeyOf(4), 70);
  EXPECT_EQ(OptionGet(OPT_BUILDMODE), 0);
  EXPECT_EQ(OptionGet(OPT_MENUIMAGE), 0);
  // A key word without a value changes nothing.
  EXPECT_EQ(OptionGet(OPT_ENABLEMUSIC), 1);
  EXPECT_FALSE(gShell.mFitToMonitor);
  // ENABLESOUND appears twice and the last line wins, so effects are on; only voices are off.
  EXPECT_EQ(GetSoundFlags(), SOUND_EFFECTS_ON | SOUND_MUSIC_ON);
  EXPECT_FALSE(GetGameplaySwitches().startBattlePaused);
  EXPECT_TRUE(GetGameplaySwitches().largeTooltips);
  EXPECT_EQ(GetDisplayOverrides().multisampleSetting, 4);
  EXPECT_EQ(GetDisplayOverrides().width, 1600);
  EXPECT_EQ(GetDisplayOverrides().height, 900);
  EXPECT_EQ(GetSoundSettings().soundVolume[SOUND_CHANNEL_MUSIC], 0);  // held at int, then at full
  // Out of range options read 0 and take nothing.
  OptionSet(-1, 5);
  // The options run from 0 to 31, so 32 is the first one past the end.
  OptionSet(32, 5);
  EXPECT_EQ(OptionGet(-1), 0);
  EXPECT_EQ(OptionGet(32), 0);
}

TEST_F(SettingsTest, TheFrameRateCapIsNoneOrHeldBetween30And1000) {
  EXPECT_EQ(OptionGet(OPT_MAXFRAMERATE), 120);
  // (line in the file, the cap it gives)
  const std::pair<const char*, int> cases[] = {
      {"MAXFRAMERATE 144\n", 144}, {"MAXFRAMERATE 0\n", 0},     {"MAXFRAMERATE -5\n", 0},
      {"MAXFRAMERATE 10\n", 30},   {"MAXFRAMERATE 99999\n", 1000}, {"maxframerate 75\n", 75},
  };
  // Zero and below mean no cap and are stored as 0; anything else is held to the range, so 10
  // becomes 30 and 99999 becomes 1000. The option and the working device settings must agree after
  // each load.
  for (const auto& [line, cap] : cases) {
    WriteSettings(line);
    LoadSettings();
    EXPECT_EQ(OptionGet(OPT_MAXFRAMERATE), cap) << line;
    EXPECT_EQ(GetWorkingDeviceSettings().frameRateCap, cap) << line;
  }
  // The last case loaded was 75, so that is the value saved, under the key word in capitals.
  ASSERT_TRUE(SaveSettings());
  EXPECT_NE(testsupport::ReadFile(UserPath("settings.ini")).find("MAXFRAMERATE 75\n"), std::string::npos);
}

TEST_F(SettingsTest, ALineTooLongForTheBufferEndsTheReading) {
  // The middle line is 315 characters long. The line before it still counts, but nothing of the
  // long line itself is applied.
  WriteSettings("ENABLESOUND 0\nLARGE_TOOLTIPS " + std::string(300, '1') + "\nENABLEMUSIC 0\n");
  LoadSettings();
  EXPECT_EQ(OptionGet(OPT_ENABLESOUND), 0);
  EXPECT_EQ(OptionGet(OPT_LARGE_TOOLTIPS), 0);
  EXPECT_EQ(OptionGet(OPT_ENABLEMUSIC), 1);  // after the long line: never read
  // A long word within the buffer is simply no key.
  WriteSettings(std::string(250, 'W') + " 3\nENABLEVOICE 0\n");
  // This first line has 252 characters and fits, so reading goes on to ENABLEVOICE.
  LoadSettings();
  EXPECT_EQ(OptionGet(OPT_ENABLEVOICE), 0);
}

TEST_F(SettingsTest, ASaveThatCannotBeWrittenKeepsTheOldFile) {
  WriteSettings("ENABLESOUND 0\n");
  // The temporary file's name is taken by a folder: the new file cannot be made.
  std::filesystem::create_directories(UserPath("settings.ini.tmp/x"));
  // The failure has to come before the old file is touched, so its text is still whole afterwards.
  EXPECT_FALSE(SaveSettings());
  EXPECT_EQ(testsupport::ReadFile(UserPath("settings.ini")), "ENABLESOUND 0\n");
}

TEST_F(SettingsTest, KeyBindingsKeepOneKeyPerSlotAndOneSlotPerKey) {
  KeyBindings& keys = KeyBindings::Get();
  keys.Bind(0, 49);
  keys.Bind(1, 50);
  keys.Bind(0, 50);  // key 50 leaves slot 1; key 49 loses slot 0
  EXPECT_EQ(keys.KeyOf(0), 50);
  EXPECT_EQ(keys.KeyOf(1), -1);
  EXPECT_EQ(keys.SlotOf(50), 0);
  EXPECT_EQ(keys.SlotOf(49), -1);
  // 4095 is the highest key accepted. The next two calls name slots outside 0 to 9 and are
  // ignored, so key 60 ends up with no slot.
  keys.Bind(9, 4095);
  keys.Bind(10, 60);
  keys.Bind(-1, 60);
  keys.Bind(3, -1);
  EXPECT_EQ(keys.KeyOf(9), 4095);
  EXPECT_EQ(keys.SlotOf(60), -1);
  EXPECT_EQ(keys.KeyOf(3), -1);
  EXPECT_EQ(keys.KeyOf(10), -1);
  // The hotkey options are consecutive, so slot n is read as OPT_HOTKEY_0 + n.
  EXPECT_EQ(OptionGet(OPT_HOTKEY_0 + 9), 4095);
}

TEST_F(SettingsTest, TheCommandLineSizeWinsOverTheSettingsFile) {
  int w = 0, h = 0;
  // With no size from either the file or the command line, the request falls back to 1280 by 720.
  RequestedClientSize(w, h);
  EXPECT_EQ(w, 1280);
  EXPECT_EQ(h, 720);
  WriteSettings("WIDTH 1600\nHEIGHT 900\n");
  LoadSettings();
  RequestedClientSize(w, h);
  EXPECT_EQ(w, 1600);
  EXPECT_EQ(h, 900);
  gShell.mSizeOverrideGiven = true;
  gShell.mWindowWidth = 800;
  gShell.mWindowHeight = 600;
  // The file's 1600 by 900 is still loaded here; the override flag alone decides that the window
  // size in gShell is used instead.
  RequestedClientSize(w, h);
  EXPECT_EQ(w, 800);
  EXPECT_EQ(h, 600);
}

}  // namespace
