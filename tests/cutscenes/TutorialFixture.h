#pragma once
// A tutorial manager over a small manual and, when a test writes them, its
// own splash cards and task script (loose files under "mods/" of a scratch
// working folder), with the switch on and the observers fresh.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/clock/GameClock.h"
#include "app/commands/Observers.h"
#include "app/commands/UIEvents.h"
#include "core/files/PakFile.h"
#include "cutscenes/TutorialMgr.h"
#include "events/EventCodes.h"
#include "gui/widgets/HelpTopics.h"
#include "support/ScratchFolder.h"
#include "support/TestFiles.h"

// Topics 0..6: the trigger and page cards the tests look for, in an order
// that differs from the ids they serve.
inline const char* const kSmallManual =
    "PLAY GUIDE\n"
    "* 1. Cryo Bay\nWake sleepers here.\n"               // 0
    "* 1.1 Time and Speed\nTime flows.\n"               // 1
    "* 2. Research Panels\nPick a sphere.\n"            // 2
    "* 2.1 The Research\nThe whole tree.\n"             // 3
    "* 3. Fireteams\nSplit the squad.\n"                // 4
    "* 4. Scavenging\nSearch the ruins.\n"              // 5
    "* 5. Crew Status\nHow the crew feels.\n";          // 6

class TutorialTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(mFolder.MakeAndEnter("tutorial"));
    PakManager::Get().LoadDirectories();
    GameClock::Reset();
    UIEventObservers::Clear();
    TutorialMgr::SetEnabled(true);
  }
  void TearDown() override {
    mTutorial.reset();
    mManual.reset();
    UIEventObservers::Clear();
    TutorialMgr::SetEnabled(false);
    GameClock::Reset();
    mFolder.Remove();
    PakManager::Get().LoadDirectories();
  }
  void WriteData(const std::string& name, const std::string& text) {
    testsupport::WriteFile(mFolder.Path() / "mods" / "Words" / "Tutorial" / name, text);
  }
  // The manual first: the manager finds its topics there.
  void Make(const char* manual = kSmallManual) {
    mManual = std::make_unique<HelpTopicList>(std::string(manual));
    mTutorial = std::make_unique<TutorialMgr>();
  }
  static void Post(int code, int parameter) { PostUIEvent(UIEvent{code, parameter}, -1); }
  TutorialMgr& T() { return *mTutorial; }

  testsupport::ScratchFolder mFolder;
  std::unique_ptr<HelpTopicList> mManual;
  std::unique_ptr<TutorialMgr> mTutorial;
};
