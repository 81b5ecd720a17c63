// UI modes: registration, toggling by their own command, and dispatch in
// registration order to active modes only.

#include "TreeFixture.h"
#include "events/EventCodes.h"

using UIModeTest = TreeTest;

TEST_F(UIModeTest, TheToggleCommandOpensTheModeAndReachesItButTheClosingOneDoesNot) {
  static RecordingMode tweaks("tweaks");
  UIMode::Register(&tweaks, TWEAK_TOGGLE);
  tweaks.mActive = false;
  const int count = UIModes::Count();
  UIMode::Register(&tweaks, 5);  // a second registration changes nothing
  EXPECT_EQ(UIModes::Count(), count);
  EXPECT_EQ(tweaks.mToggleCode, TWEAK_TOGGLE);

  PostUIEvent(UIEvent{TWEAK_TOGGLE, 0}, 1);
  EXPECT_TRUE(tweaks.mActive);
  EXPECT_EQ(Lines("tweaks"), (std::vector<std::string>{"tweaks event 233,0 b1"}));
  PostUIEvent(UIEvent{TWEAK_TOGGLE, 0}, 1);
  EXPECT_FALSE(tweaks.mActive);
  EXPECT_EQ(Lines("tweaks").size(), 1u);
  // A negative code never flips a mode, even one whose code is -1.
  PostUIEvent(UIEvent{-1, 0}, 1);
  EXPECT_FALSE(First().mActive);
}

TEST_F(UIModeTest, OnlyActiveModesTakePartAndTheEarlierOneWinsAKey) {
  Second().mActive = true;
  UIModes::Frame();
  EXPECT_EQ(mLog, (std::vector<std::string>{"second frame"}));  // the inactive one gets nothing
  mLog.clear();
  First().mActive = true;
  First().mTakeKeys = Second().mTakeKeys = true;
  EXPECT_TRUE(UIModes::OnKeyDown(65));
  EXPECT_EQ(mLog, (std::vector<std::string>{"first key 65"}));
  mLog.clear();
  EXPECT_FALSE(UIModes::OnWheel(-1));
  EXPECT_EQ(mLog, (std::vector<std::string>{"first wheel -1", "second wheel -1"}));
  std::string text;
  EXPECT_TRUE(UIModes::DebugText(text));
  First().mActive = Second().mActive = false;
  EXPECT_FALSE(UIModes::OnKeyDown(65));
}
