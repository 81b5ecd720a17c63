// The developer hotkeys' table and the actions that need no other subsystem.

#include "app/shell/DeveloperHotkeys.h"

#include <set>
#include <string>

#include "AppFixture.h"
#include "gui/tree/UIRouting.h"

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
  SetInterfaceHidden(false);  // "GUI.Hide" ran once above
}

TEST(DeveloperHotkeys, GuiHideFlipsTheHiddenFlag) {
  SetInterfaceHidden(false);
  ASSERT_TRUE(RunDeveloperHotkey("GUI.Hide"));
  EXPECT_TRUE(IsInterfaceHidden());  // the UI tree's own switch: no clicks, no hover
  ASSERT_TRUE(RunDeveloperHotkey("GUI.Hide"));
  EXPECT_FALSE(IsInterfaceHidden());
}
