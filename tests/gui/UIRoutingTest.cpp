// Presses and releases in their routing order: text links, UI modes, the
// element under the mouse and the world behind; the current mouse event.

#include "TreeFixture.h"
#include "gui/tree/UIColours.h"

using UIRoutingTest = TreeTest;

TEST_F(UIRoutingTest, APressReachesTheModesThenTheElementWhateverTheModesSay) {
  Add(Root(), new Probe("e"), 0, 0, 100, 100);
  First().mActive = Second().mActive = true;
  First().mTakeButton = true;  // taking the press changes nothing
  OnMouseDown(1, 50, 50);
  EXPECT_EQ(mLog, (std::vector<std::string>{"first press 1", "press e 1"}));
}

TEST_F(UIRoutingTest, AModeTakingTheReleaseKeepsItFromTheElement) {
  Add(Root(), new Probe("e"), 0, 0, 100, 100);
  First().mActive = Second().mActive = true;
  First().mTakeButton = true;
  OnMouseUp(1, 50, 50);
  // The earlier-registered mode ends the walk.
  EXPECT_EQ(mLog, (std::vector<std::string>{"first release 1"}));
  EXPECT_EQ(GetUISoundRequest(), 3);  // "Click"
  ClearUISound();
}

TEST_F(UIRoutingTest, WithoutAGameNoReleaseGoesOnToTheWorldBehind) {
  // The shell's start-up test has the game and the releases that go on.
  Add(Root(), new Probe("e"), 0, 0, 100, 100);
  First().mActive = true;
  OnMouseUp(1, 50, 50);
  EXPECT_EQ(mLog, (std::vector<std::string>{"first release 1", "click e 1"}));
  mLog.clear();
  OnMouseUp(4, 50, 50);
  EXPECT_EQ(mLog, (std::vector<std::string>{"first release 4", "click e 4"}));
  mLog.clear();
  // The hidden interface clicks nothing.
  SetInterfaceHidden(true);
  OnMouseUp(1, 50, 50);
  EXPECT_EQ(mLog, (std::vector<std::string>{"first release 1"}));
  SetInterfaceHidden(false);
}

TEST_F(UIRoutingTest, AReleaseOverAHoveredLinkPostsItAndNothingElseSeesTheClick) {
  Add(Root(), new Probe("e"), 0, 0, 100, 100);
  First().mActive = true;
  SetHoveredLink(20, 7);
  OnMouseUp(4, 50, 50);
  EXPECT_EQ(mLog, (std::vector<std::string>{"first event 20,7 b4"}));
  // Links set the mouse-over-interface flag as they draw.
  EXPECT_TRUE(IsMouseOverUI());
}

TEST_F(UIRoutingTest, AReleaseEndsTheFocusAndTheDragWhateverTookIt) {
  Add(Root(), new Probe("e"), 0, 0, 100, 100);
  OnMouseDown(1, 10, 10);
  SetDragItem(74, 3);
  EXPECT_TRUE(IsDragging());
  SetHoveredLink(2, 1);
  OnMouseUp(1, 10, 10);
  EXPECT_EQ(GetClickFocus(), nullptr);
  EXPECT_FALSE(IsDragging());
  ClearUISound();
}

TEST_F(UIRoutingTest, CursorOverFollowsTheCommandUnderTheMouse) {
  auto* a = Add(Root(), new Probe("a"), 0, 0, 100, 100);
  auto* b = Add(Root(), new Probe("b"), 200, 0, 100, 100);
  a->mHoverCode = 30, b->mHoverCode = 31;
  UpdateHoverAt(50, 50);
  UIRoot::UpdateMouseEvent();
  EXPECT_TRUE(HasMouseEvent());
  EXPECT_EQ(DescribeMouseEvent(), "ME_BUTTON 30 0");
  UIRoot::UpdateMouseEvent();
  EXPECT_EQ(Lines("hover"), (std::vector<std::string>{"hover a", "hover a"}));
  UpdateHoverAt(250, 50);
  UIRoot::UpdateMouseEvent();
  EXPECT_EQ(DescribeMouseEvent(), "ME_BUTTON 31 0");
  // A hovered link is the current event and no element is asked.
  mLog.clear();
  SetHoveredLink(6, 2);
  UIRoot::UpdateMouseEvent();
  EXPECT_EQ(DescribeMouseEvent(), "ME_LINK 6 2");
  EXPECT_TRUE(Lines("hover").empty());
  ResetHoveredLink();
  UpdateHoverAt(500, 500);
  UIRoot::UpdateMouseEvent();
  EXPECT_FALSE(HasMouseEvent());
  EXPECT_EQ(DescribeMouseEvent(), "ME_NULL 0 0");
}

TEST_F(UIRoutingTest, TheHighestSoundRequestOfAFrameWinsAndIsPlayedOnce) {
  ClearUISound();
  RequestUISound(3);
  RequestUISound(1);
  EXPECT_EQ(GetUISoundRequest(), 3);
  RequestUISound(7);
  EXPECT_EQ(GetUISoundRequest(), 7);
  UIRoot::UpdateMouseEvent();
  EXPECT_EQ(GetUISoundRequest(), -1);
}

TEST_F(UIRoutingTest, WithTheTreeDestroyedTheMouseIsOverNoElement) {
  Add(Root(), new Probe("e"), 0, 0, 100, 100);
  UpdateHoverAt(50, 50);
  EXPECT_TRUE(IsMouseOverUI());
  mRoot.reset();
  UpdateHoverAt(50, 50);
  EXPECT_FALSE(IsMouseOverUI());
}
