// Buttons, text rows, scroll lists and tooltip timing on the null device.

#include <gtest/gtest.h>

#include <cmath>

#include "TreeFixture.h"
#include "app/clock/GameClock.h"
#include "gui/widgets/ScrollList.h"
#include "gui/widgets/TextElements.h"
#include "gui/widgets/Tooltip.h"
#include "gui/widgets/UIButton.h"

namespace {

// Runs the game clock so that the next FrameDelta is ms milliseconds.
void StepClock(uint32_t ms) {
  static uint32_t now = 1000;
  GameClock::Step(now += ms, false, false);
}

class WidgetsTest : public TreeTest {
 protected:
  void SetUp() override {
    TreeTest::SetUp();
    First().mActive = true;  // sees every posted command
    StepClock(16);
  }
  void Click(float x, float y, int button) {
    OnMouseDown(button, x, y);
    OnMouseUp(button, x, y);
  }
};

}  // namespace

TEST_F(WidgetsTest, ButtonsPostForEveryButtonWhileLevelButtonsRefuseDisabledAndRightClicks) {
  auto* plain = Add(Root(), new UIButton("Plain", -1, 5), 0, 0, 100, 24);
  auto* level = Add(Root(), new UILevelButton("Level", 12, 3), 0, 100, 100, 24);
  auto* off = Add(Root(), new UILevelButton("Off", -1, 9), 0, 200, 100, 24);
  EXPECT_EQ(plain->width, 100);
  EXPECT_EQ(UIButton("x", 1, 2).width, 160);
  EXPECT_EQ(UIButton("x", 1, 2).height, 24);
  Click(10, 10, 4);
  Click(10, 110, 4);
  Click(10, 110, 1);
  Click(10, 210, 1);
  EXPECT_EQ(Lines("first event"), (std::vector<std::string>{"first event -1,5 b4", "first event 12,3 b1"}));
  // A disabled level button never shows hover.
  UpdateHoverAt(10, 210);
  EXPECT_TRUE(off->hover);
  off->Draw(Vec2{0, 200});
  EXPECT_FALSE(off->hover);
  (void)level;
}

TEST_F(WidgetsTest, TheGlowFlaresOnHoverAndFadesToNothingIn46FramesAt60) {
  EXPECT_EQ(NextButtonGlow(0.3f, true, 0.016f), 1.0f);
  float g = 1.0f;
  int frames = 0;
  g = NextButtonGlow(g, false, 1 / 60.0f);
  ++frames;
  EXPECT_LT(g, 0.9f);
  while (g > 0 && frames < 200) g = NextButtonGlow(g, false, 1 / 60.0f), ++frames;
  EXPECT_EQ(frames, 46);
  g = 1.0f, frames = 0;
  while (g > 0 && frames < 200) g = NextButtonGlow(g, false, 1 / 30.0f), ++frames;
  EXPECT_EQ(frames, 23);
}

TEST_F(WidgetsTest, AFadingGlowAsksForFramesUntilItIsGone) {
  // (glow before, hovered) -> whether the drawing noted an animation
  struct Case {
    float glow;
    bool hovered, noted;
  } cases[] = {
      {1.0f, false, true},   // the pointer just left: the glow fades
      {0.05f, true, false},  // hovered: the glow holds at full
      {0.0f, false, false},  // no glow: nothing moves
  };
  for (const Case& c : cases) {
    UIButton button("Load Game", 20, 0);
    button.SetRect(0, 0, 300, 40);
    button.hover = c.hovered;
    button.mGlow = c.glow;
    GameClock::TakeAnimationNote();
    StepClock(16);
    button.Draw(Vec2{0, 0});
    EXPECT_EQ(GameClock::TakeAnimationNote(), c.noted) << c.glow << " " << c.hovered;
  }
}

TEST_F(WidgetsTest, FileRowOverridesNeverLeakPastTheirDrawing) {
  for (int slot : {0, 2, 3, 5}) {
    UIFileButton row("Slot", 20, slot);
    row.SetRect(0, 0, 800, 48);
    row.hover = true;
    row.Draw(Vec2{0, 0});
    EXPECT_EQ(gButtonTint, 0u);
    EXPECT_EQ(gButtonTextColour, 0u);
  }
  UICloseButton close;
  EXPECT_EQ(close.width, 36);
  EXPECT_EQ(close.mEvent.code, 35);
  EXPECT_EQ(close.mTooltip.code, 21);
}

TEST_F(WidgetsTest, TextRowsPostOnlyWithACodeOfOneOrMoreYetHideWhatIsBehind) {
  auto* behind = Add(Root(), new Probe("behind"), 0, 0, 100, 100);
  auto* row = Add(Root(), new InterfaceLeftAlignedText, 0, 0, 100, 24);
  row->mText = "row";
  Click(10, 10, 1);
  row->mEvent = {0, 7};
  Click(10, 10, 1);
  row->mEvent = {6, 2};
  Click(10, 10, 1);
  EXPECT_EQ(Lines("first event"), (std::vector<std::string>{"first event 6,2 b1"}));
  EXPECT_TRUE(Lines("click behind").empty());
  (void)behind;
}

TEST(ReplaceAllTest, ScansOnPastEachReplacementAndLeavesAnEmptyKeyAlone) {
  const struct {
    std::string text, key, with, out;
  } cases[] = {
      {"a\r\nb\r\n", "\r", "", "a\nb\n"},
      {"aXa", "a", "aa", "aaXaa"},
      {"abc", "", "zz", "abc"},
      {"xxxx", "xx", "y", "yy"},
  };
  for (const auto& c : cases) {
    std::string t = c.text;
    ReplaceAll(t, c.key, c.with);
    EXPECT_EQ(t, c.out) << c.text;
  }
}

TEST_F(WidgetsTest, ListsClampTheirTargetAndConvergeOntoItExactly) {
  auto* list = Add(Root(), new InterfaceScrollList, 0, 0, 200, 100);
  for (int i = 0; i < 10; ++i) list->AddChild(new UIText);
  list->Update();  // heights become 24 each: 240 - 100 + 32
  list->Update();
  EXPECT_FLOAT_EQ(list->mMaxScroll, 172);
  list->ScrollBy(1000);
  EXPECT_FLOAT_EQ(list->mTarget, 172);
  list->ScrollBy(-5000);
  EXPECT_FLOAT_EQ(list->mTarget, 0);
  list->ScrollBy(100);
  // While it eases onto its target the list asks for frames; once there, not.
  GameClock::TakeAnimationNote();
  int moving = 0;
  for (int i = 0; i < 200 && list->mScroll != list->mTarget; ++i) {
    StepClock(16), list->Update();
    moving += list->mScroll != list->mTarget;
    EXPECT_EQ(GameClock::TakeAnimationNote(), list->mScroll != list->mTarget) << i;
  }
  EXPECT_GT(moving, 10);
  EXPECT_EQ(list->mScroll, 100.0f);
  StepClock(16), list->Update();
  EXPECT_FALSE(GameClock::TakeAnimationNote());
  // Rows more than 64 pixels outside the band are hidden.
  EXPECT_FALSE(list->children[0]->visible);  // y = -100
  EXPECT_TRUE(list->children[2]->visible);   // y = -52
  EXPECT_TRUE(list->children[9]->visible);   // y = 116
  // Content 32 or more pixels shorter than the list does not scroll.
  auto* shortList = Add(Root(), new InterfaceScrollList, 0, 0, 200, 300);
  for (int i = 0; i < 5; ++i) shortList->AddChild(new UIText);
  shortList->Update(), shortList->Update();
  EXPECT_EQ(shortList->mMaxScroll, 0);
}

TEST_F(WidgetsTest, AScrollingTextShowsOnlyTheLinesWhollyInsideIt) {
  // Lines of 18 pixels in a text 100 high: five fit, the sixth (90 to 108)
  // would run over the edge; scrolled by 10, the first is cut at the top.
  auto* text = Add(Root(), new InterfaceScrollingText, 0, 0, 200, 100);
  text->mRowHeight = 18;
  for (int i = 0; i < 8; ++i) text->AddChild(new UIText);
  text->Update();
  for (int i = 0; i < 8; ++i) EXPECT_EQ(text->children[size_t(i)]->visible, i < 5) << i;
  text->mTarget = text->mScroll = 10;
  text->Update();
  for (int i = 0; i < 8; ++i) EXPECT_EQ(text->children[size_t(i)]->visible, i >= 1 && i < 6) << i;
}

TEST_F(WidgetsTest, TheWheelScrollsOnlyAHoveredList) {
  auto* list = Add(Root(), new InterfaceScrollList, 0, 0, 200, 100);
  for (int i = 0; i < 20; ++i) list->AddChild(new UIText);
  list->Update(), list->Update();
  AddWheelStep(1);
  UpdateHoverAt(500, 500);
  list->Update();
  EXPECT_EQ(list->mTarget, 0);
  UpdateHoverAt(10, 10);
  list->Update();
  EXPECT_EQ(list->mTarget, 128);
  ResetWheelTotal();
}

TEST_F(WidgetsTest, DraggingTheBarAtItsEndsClampsTheTarget) {
  auto* list = Add(Root(), new InterfaceScrollList, 0, 0, 200, 100);
  for (int i = 0; i < 20; ++i) list->AddChild(new UIText);
  list->Update(), list->Update();
  auto* bar = Add(Root(), new InterfaceScrollBar(list), 200, 0, 16, 100);
  OnMouseDown(1, 205, 0);
  ASSERT_EQ(GetClickFocus(), bar);
  UpdateHoverAt(205, -50);
  bar->Scroll(Vec2{200, 0});
  EXPECT_EQ(list->mTarget, 0);
  UpdateHoverAt(205, 400);
  bar->Scroll(Vec2{200, 0});
  EXPECT_EQ(list->mTarget, list->mMaxScroll);
  EXPECT_EQ(list->mScroll, list->mTarget);
  OnMouseUp(1, 205, 400);
}

namespace {
// Holds a request for a number of 16 ms frames with the pointer moving (or not).
int FramesUntilShown(TooltipState& t, bool moving, int limit = 100) {
  for (int i = 1; i <= limit; ++i) {
    StepClock(16);
    t.Request(7, 1);
    t.Update(moving ? float(i) : 5.0f, 5.0f);
    if (t.IsVisible()) return i;
  }
  return -1;
}
}  // namespace

TEST_F(WidgetsTest, TooltipsShowAfterARestOrHalfASecondAndHideOrSwitchAtOnce) {
  TooltipState rest;
  // First frame takes the request, then 0.25 s of rest: 16 more frames (0.256 s).
  EXPECT_EQ(FramesUntilShown(rest, false), 17);
  TooltipState moving;
  EXPECT_EQ(FramesUntilShown(moving, true), 33);  // 32 x 16 ms passes 0.50075 s
  // A request held for one frame only never shows.
  TooltipState once;
  StepClock(16), once.Request(3, 0), once.Update(1, 1);
  for (int i = 0; i < 60; ++i) StepClock(16), once.Update(1, 1);
  EXPECT_FALSE(once.IsVisible());
  // Visible: another element switches in one frame, none hides in one frame.
  StepClock(16), rest.Request(8, 2), rest.Update(5, 5);
  EXPECT_EQ(rest.GetShown(), (TooltipState::Pair{8, 2}));
  StepClock(16), rest.Update(5, 5);
  EXPECT_FALSE(rest.IsVisible());
  EXPECT_EQ(rest.GetShown(), (TooltipState::Pair{}));
}

TEST(PopupTest, AtTheRightAndBottomEdgesTheBoxMovesInsideWithItsText) {
  const float w = 1280, h = 720, aspect = w / h;
  const float bounds[4] = {1.5f, -0.9f, 1.9f, -0.7f};  // measured at q
  const Vec2 q{1.5f - 0.01f, -0.75f};
  const PopupPlacement at = PlacePopup(q, bounds, 0.05f, w, h);
  // Moved 22 pixels right, then left by as much as it passed the edge.
  EXPECT_NEAR(at.x0, 1.5f + 44 / h - (q.x - (aspect - 0.4f)), 1e-5);
  EXPECT_NEAR(at.x1 - at.x0, 0.4f, 1e-5);
  EXPECT_FLOAT_EQ(at.y0, -1);
  EXPECT_NEAR(at.y1, 0.2f - 1, 1e-6);
  EXPECT_NEAR(at.textX - at.x0, q.x + 0.01f - bounds[0], 1e-6);
}
