/*
 * Checks the debug options, a set of integers that LoadDebugOpts puts to their defaults and then
 * changes from lines of a name and a number. DebugOptValue gives the number itself, while
 * IsDebugOpt is true just for 1. The values outlive a test, so the fixture resets them on the way
 * out.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "DataFixture.h"
#include "core/data/DebugOpts.h"

class DebugOptsTest : public DataFixture {
 protected:
  void TearDown() override {
    // The file has to go first, as loading with it still present would bring its values back.
    std::remove("mods/debugopts.txt");
    LoadDebugOpts();  // leave the defaults for the other suites
    DataFixture::TearDown();
  }
};

// Without a readable file only the four view switches (-1) and the three
// cache switches (0: they write into the data folder) are off.
TEST_F(DebugOptsTest, WithoutAReadableFileOnlyTheViewAndCacheSwitchesAreOff) {
  auto expectDefaults = [](const char* what) {
    for (int i = 0; i < DBG_OPTION_COUNT; ++i) {
      const bool view = i == 15 || i == 17 || i == 18 || i == 19;
      const bool cache = i == 47 || i == 48 || i == 49;
      // Both -1 and 0 count as off, so the value is compared as well to tell the two groups apart.
      EXPECT_EQ(IsDebugOpt(i), !view && !cache) << what << ' ' << kDebugOptNames[i];
      EXPECT_EQ(DebugOptValue(i), view ? -1 : cache ? 0 : 1) << what << ' ' << kDebugOptNames[i];
    }
  };
  LoadDebugOpts();
  expectDefaults("no file");
  // A folder of the file's name opens but reads nothing; binary garbage
  // parses to no line.
  std::filesystem::create_directories("mods/debugopts.txt");
  LoadDebugOpts();
  expectDefaults("a folder");
  std::filesystem::remove("mods/debugopts.txt");
  WriteData("DebugOpts.txt", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\xfe", 18));
  LoadDebugOpts();
  expectDefaults("garbage");
  // An index outside the options reads as off.
  EXPECT_FALSE(IsDebugOpt(-1));
  EXPECT_FALSE(IsDebugOpt(DBG_OPTION_COUNT));
}

TEST_F(DebugOptsTest, NamesKeepTheirIndices) {
  struct Case {
    int index;
    const char* name;
  };
  const Case cases[] = {{DBG_BORDERS, "BORDERS"},       {DBG_UI, "UI"},
                        {DBG_CHEATMODE, "CHEATMODE"},   {DBG_KNOW_ALL, "_KNOW_ALL"},
                        {DBG_CACHE_TEX, "CACHE_TEX"},   {DBG_4x3, "4x3"},
                        {DBG_VERBOSE, "_VERBOSE"},      {DBG_ENABLE_NEMESIS, "ENABLE_NEMESIS"}};
  // The constants index the array of names, so an option added to one but not at the same place in
  // the other would shift the names after it.
  for (const Case& c : cases) EXPECT_STREQ(kDebugOptNames[c.index], c.name);
  EXPECT_EQ(DBG_CACHE_TEX, 48);
  EXPECT_EQ(DBG_4x3, 55);
  EXPECT_EQ(DBG_ENABLE_NEMESIS, 65);
}

TEST_F(DebugOptsTest, FileLinesSetOptionsByNameWithoutCase) {
  WriteData("DebugOpts.txt",
            "cheatmode 0\r\n"
            "4X3 1\n"
            "OLD_VIEW 1 trailing words are ignored\n"
            "FRONTMENU\n"           // no number: nothing changes
            "DELAY_SPLASH off\n"    // not a number
            "NO_SUCH_OPTION 0\n"
            "LEVEL 2\n"
            "UI 0\n"
            "UI 1\n");              // later lines win
  LoadDebugOpts();
  EXPECT_FALSE(IsDebugOpt(DBG_CHEATMODE));
  EXPECT_EQ(DebugOptValue(DBG_CHEATMODE), 0);
  EXPECT_TRUE(IsDebugOpt(DBG_4x3));
  EXPECT_TRUE(IsDebugOpt(DBG_OLD_VIEW));
  // FRONTMENU and DELAY_SPLASH keep their default of 1; reading a missing or bad number as 0 would
  // turn them off.
  EXPECT_TRUE(IsDebugOpt(DBG_FRONTMENU));
  EXPECT_TRUE(IsDebugOpt(DBG_DELAY_SPLASH));
  EXPECT_EQ(DebugOptValue(DBG_LEVEL), 2);
  EXPECT_FALSE(IsDebugOpt(DBG_LEVEL));  // only 1 is on
  EXPECT_TRUE(IsDebugOpt(DBG_UI));
}

TEST_F(DebugOptsTest, ReloadingStartsAgainFromTheDefaults) {
  WriteData("DebugOpts.txt", "HARM_ACTORS 0\n");
  LoadDebugOpts();
  EXPECT_FALSE(IsDebugOpt(DBG_HARM_ACTORS));
  WriteData("DebugOpts.txt", "USE_AMMO 0\n");
  LoadDebugOpts();
  // The second file does not name HARM_ACTORS, so the 0 from the first load must not survive.
  EXPECT_TRUE(IsDebugOpt(DBG_HARM_ACTORS));
  EXPECT_FALSE(IsDebugOpt(DBG_USE_AMMO));
}

TEST_F(DebugOptsTest, OverlongLinesDoNotOverrunTheReader) {
  // The short line after the long one shows that reading picks up again at the next line.
  WriteData("DebugOpts.txt", std::string(1000, 'X') + " 0\nWATER 0\n");
  LoadDebugOpts();
  EXPECT_FALSE(IsDebugOpt(DBG_WATER));
}
