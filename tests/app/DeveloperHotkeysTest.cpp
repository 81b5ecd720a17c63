// The developer hotkeys' table and the actions that need no other subsystem.

#include "app/shell/DeveloperHotkeys.h"

#include <set>
#include <string>

#include "AppFixture.h"
#include "app/shell/FrameLoop.h"

TEST(DeveloperHotkeys, ElevenTriggersOneActionEach) {
  std::set<std::string> names, keys;
  for (const DeveloperHotkey& k : kDeveloperHotkeys) {
    names.insert(k.name);
    keys.insert(k.key);
    EXPECT_TRUE(RunDeveloperHotkey(k.name)) << k.name;
  }
  EXPECT_EQ(names.size(), 11u);
  EXPECT_EQ(keys.size(), 11u);
  EXPECT_STREQ(kDeveloperHotkeys[0].key, "!a");
  EXPECT_STREQ(kDeveloperHotkeys[10].key, "j");  // the only one without the modifier
  EXPECT_FALSE(RunDeveloperHotkey("GUI.Unknown"));
}

TEST(DeveloperHotkeys, GuiHideFlipsTheHiddenFlag) {
  gFrame = FrameState{};
  ASSERT_TRUE(RunDeveloperHotkey("GUI.Hide"));
  EXPECT_TRUE(gFrame.guiHidden);
  ASSERT_TRUE(RunDeveloperHotkey("GUI.Hide"));
  EXPECT_FALSE(gFrame.guiHidden);
}
