#include <gtest/gtest.h>

#include <cstring>

#include "DataFixture.h"
#include "core/data/DebugOpts.h"

class DebugOptsTest : public DataFixture {
 protected:
  void TearDown() override {
    std::remove("mods/debugopts.txt");
    LoadDebugOpts();  // leave the defaults for the other suites
    DataFixture::TearDown();
  }
};

TEST_F(DebugOptsTest, WithoutAFileOnlyTheFourViewSwitchesAreOff) {
  LoadDebugOpts();
  for (int i = 0; i < DBG_OPTION_COUNT; ++i) {
    const bool view = i == 15 || i == 17 || i == 18 || i == 19;
    EXPECT_EQ(IsDebugOpt(i), !view) << kDebugOptNames[i];
    EXPECT_EQ(DebugOptValue(i), view ? -1 : 1) << kDebugOptNames[i];
  }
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
  EXPECT_TRUE(IsDebugOpt(DBG_HARM_ACTORS));
  EXPECT_FALSE(IsDebugOpt(DBG_USE_AMMO));
}

TEST_F(DebugOptsTest, OverlongLinesDoNotOverrunTheReader) {
  WriteData("DebugOpts.txt", std::string(1000, 'X') + " 0\nWATER 0\n");
  LoadDebugOpts();
  EXPECT_FALSE(IsDebugOpt(DBG_WATER));
}

TEST(StarterDebugOpts, HidesDeveloperSwitchesAndKeepsThePlayersGame) {
  // The shipped file, read with the reader itself.
  const std::string source = std::string(ORMHOLD_SOURCE_DIR) + "/data";
  char pattern[] = "/tmp/ormhold-opts-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const auto old = std::filesystem::current_path();
  std::filesystem::create_directories(std::string(pattern) + "/mods");
  std::filesystem::copy_file(source + "/DebugOpts.txt", std::string(pattern) + "/mods/debugopts.txt");
  std::filesystem::current_path(pattern);
  LoadDebugOpts();
  std::filesystem::current_path(old);
  std::filesystem::remove_all(pattern);

  for (int off : {DBG_CHEATMODE, DBG_SHOW_DEBUGBAR_REPORT, DBG_CACHE_MODELS, DBG_CACHE_TEX, DBG_CACHE_LOC})
    EXPECT_FALSE(IsDebugOpt(off)) << kDebugOptNames[off];
  for (int on : {DBG_UI, DBG_FRONTMENU, DBG_DELAY_SPLASH, DBG_FADE_STORY, DBG_UPDATE_PARTICLES, DBG_HARM_ACTORS,
                 DBG_USE_AMMO, DBG_RENDER_ACTORS, DBG_ACTORS_SHOOT, DBG_ENEMIES_SHOOT, DBG_GAMEPLAY_COMBAT,
                 DBG_ROCKS, DBG_PLANTS, DBG_CLIFFS, DBG_WATER, DBG_NOISY, DBG_LIGHTS, DBG_ENABLE_NEMESIS})
    EXPECT_TRUE(IsDebugOpt(on)) << kDebugOptNames[on];
  // Developer features named with a leading '_' switch on at any value but 1.
  for (int i = 0; i < DBG_OPTION_COUNT; ++i)
    if (kDebugOptNames[i][0] == '_') {
      EXPECT_TRUE(IsDebugOpt(i)) << kDebugOptNames[i];
    }
  LoadDebugOpts();
}
