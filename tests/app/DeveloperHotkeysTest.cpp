// The developer hotkeys' table and the actions that need no other subsystem.

#include "app/shell/DeveloperHotkeys.h"

#include <cctype>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "AppFixture.h"
#include "core/tweaks/Tweaks.h"
#include "gui/tree/UIRouting.h"
#include "hud/HUD.h"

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
  HUD::SetSmallerFrame(false);  // and the HUD's two switches flipped
  HUD::SetShowButtons(true);
}

TEST(DeveloperHotkeys, GuiHideFlipsTheHiddenFlag) {
  SetInterfaceHidden(false);
  ASSERT_TRUE(RunDeveloperHotkey("GUI.Hide"));
  EXPECT_TRUE(IsInterfaceHidden());  // the UI tree's own switch: no clicks, no hover
  ASSERT_TRUE(RunDeveloperHotkey("GUI.Hide"));
  EXPECT_FALSE(IsInterfaceHidden());
}

TEST(DeveloperHotkeys, ThePageRegistersTheTriggersOnceAndRunsTheOneClicked) {
  SetInterfaceHidden(false);
  Tweaks& tweaks = Tweaks::Get();
  // The page ran before (a start-up), then a game object's teardown emptied
  // the registry: added again, it registers its triggers again.
  DeveloperHotkeys(0);
  tweaks.Clear();
  tweaks.AddPage(DeveloperHotkeys);
  EXPECT_EQ(tweaks.Count(), 11);
  DeveloperHotkeys(1);  // later calls register nothing more
  EXPECT_EQ(tweaks.Count(), 11);
  TweakVal* hide = tweaks.Find("GUI.Hide");
  ASSERT_NE(hide, nullptr);
  EXPECT_GE(hide->KeyMatch('A', 1), 0);  // "!a" is Ctrl+A
  EXPECT_LT(hide->KeyMatch('A', 0), 0);
  // A click on its row in the editor fires it through the page.
  hide->Activate(1);
  EXPECT_TRUE(IsInterfaceHidden());
  tweaks.Find("Graphics.CaptureImage")->Activate(1);
  EXPECT_TRUE(IsInterfaceHidden());
  SetInterfaceHidden(false);
  tweaks.Clear();
}

// The manual names every developer key as it is bound:
// "Ctrl+" and the letter for a trigger with the modifier, the letter alone
// for the one without.
TEST(DeveloperHotkeys, TheManualNamesEachDeveloperKeyWithItsModifier) {
  std::ifstream file(ORMHOLD_MANUAL, std::ios::binary);
  ASSERT_TRUE(file) << ORMHOLD_MANUAL;
  const std::string manual((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const std::string& text = manual;
  for (const DeveloperHotkey& k : kDeveloperHotkeys) {
    const std::string key(k.key);
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(key.back())));
    const std::string named = key.size() > 1 ? "\"Ctrl+" + std::string(1, letter) + "\"" : "\"" + std::string(1, letter) + "\"";
    if (std::string(k.name) == "Options.InitOptions" || std::string(k.name) == "Arena.TestRenderBox" ||
        std::string(k.name) == "HUD.Init")
      continue;  // tools the manual does not list
    EXPECT_NE(text.find(named), std::string::npos) << k.name << " as " << named;
  }
  EXPECT_EQ(text.find("developer modifier"), std::string::npos);
  EXPECT_NE(text.find("\"Ctrl+A\" (GUI.Hide) hides the interface"), std::string::npos);
}
