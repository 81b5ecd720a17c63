// The auto-play run of the command line: the names it takes and the save
// names it writes under the per-user folder.

#include <gtest/gtest.h>

#include "app/shell/AutoPlayLaunch.h"
#include "events/EventCodes.h"

namespace {

TEST(AutoPlayLaunch, TheCommandLineNamesTheCampaignAndTheSynchronousRuns) {
  EXPECT_EQ(AutoPlayCodeByName("FULL_AUTOPLAY"), FULL_AUTOPLAY);
  EXPECT_EQ(FULL_AUTOPLAY, 201);
  EXPECT_EQ(AutoPlayCodeByName("MACRO_EXPANSION"), MACRO_EXPANSION);
  EXPECT_EQ(MACRO_EXPANSION, 196);
  // The other auto-play commands need a player at the keys, or steps of their own.
  EXPECT_EQ(AutoPlayCodeByName("STEP_AUTOPLAY"), -1);
  EXPECT_EQ(AutoPlayCodeByName("MICRO_EXPANSION"), -1);
  EXPECT_EQ(AutoPlayCodeByName("full_autoplay"), -1) << "names are exact";
  EXPECT_EQ(AutoPlayCodeByName("COMBAT_TRIALS"), -1);
  EXPECT_EQ(AutoPlayCodeByName(""), -1);
  EXPECT_EQ(AutoPlayCodeNames(), "FULL_AUTOPLAY MACRO_EXPANSION");
}

TEST(AutoPlayLaunch, ASaveNameStaysInsideThePerUserFolder) {
  const struct {
    const char* name;
    bool plain;
  } cases[] = {
      {"autoplay.sav", true}, {"Year-1_seed.2.sav", true}, {"", false},          {"../outside.sav", false},
      {"/tmp/x.sav", false},  {"Save/x.sav", false},      {".hidden", false},    {"..", false},
      {"a b.sav", false},     {"x\\y.sav", false},        {"name\n.sav", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsPlainSaveName(c.name), c.plain) << '"' << c.name << '"';
}

}  // namespace
