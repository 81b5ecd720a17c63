#pragma once
// A HUD on the null device under a UI root of its own, and a log of the UI
// events that reach the observers.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>
#include <string>
#include <vector>

#include "app/commands/Observers.h"
#include "app/commands/UIEvents.h"
#include "gui/NullScreen.h"
#include "gui/pages/ProtoPage.h"
#include "gui/tree/UIRoot.h"
#include "hud/HUD.h"
#include "support/ClearPlayer.h"
#include "support/ScratchFolder.h"

inline std::vector<UIEvent> gPosted;
inline std::vector<std::string> gPageLog;

// A page that logs its open, close and key calls.
class LogPage : public ProtoPage {
 public:
  explicit LogPage(std::string name) : mLogName(std::move(name)) {}
  bool IsAvailable() override { return true; }
  void OnOpen() override { gPageLog.push_back("open " + mLogName); }
  void OnClose() override { gPageLog.push_back("close " + mLogName); }
  void OnKey(int key) override { gPageLog.push_back("key " + mLogName + " " + std::to_string(key)); }
  std::string mLogName;
};

class HudTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The save lists read the per-user folder: an empty one of the test's own.
    ASSERT_TRUE(mUserBase.Make("hud-user"));
    if (const char* old = getenv("XDG_DATA_HOME")) mOldUserBase = old;
    setenv("XDG_DATA_HOME", mUserBase.Path().c_str(), 1);
    // The HUD reads the player's crew and flags: none, whatever a game that
    // an earlier test started left behind.
    testsupport::ClearPlayer();
    mScreen.Open();
    UIScreenSize = {1024, 768};
    gPosted.clear();
    gPageLog.clear();
    UIEventObservers::Clear();
    for (int code : {PROTO_ACTIVATED, NEW_GAME_SLOW, SHOW_MENU})
      UIEventObservers::AddFnEvent(code, [](const UIEvent& e) { gPosted.push_back(e); });
    mRoot = std::make_unique<UIRoot>();
    mHud = new HUD;
    mRoot->Root()->AddChild(mHud);
  }
  void TearDown() override {
    mRoot.reset();
    UIEventObservers::Clear();
    mScreen.Close();
    if (mOldUserBase.empty()) unsetenv("XDG_DATA_HOME");
    else setenv("XDG_DATA_HOME", mOldUserBase.c_str(), 1);
    mUserBase.Remove();
  }
  // The labels of the open menu panel's buttons, in order.
  std::vector<std::string> Labels(int panel) const;

  testsupport::ScratchFolder mUserBase;
  std::string mOldUserBase;
  NullScreen mScreen;
  std::unique_ptr<UIRoot> mRoot;
  HUD* mHud = nullptr;
};
