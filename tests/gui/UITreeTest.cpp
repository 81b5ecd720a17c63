// The element tree: hit tests, hover, the drawing pass, the click focus and
// the panels' command, colours and skins.

#include "TreeFixture.h"
#include "gui/panels/PanelColours.h"
#include "gui/tree/UIColours.h"

using UITreeTest = TreeTest;

TEST_F(UITreeTest, HitTestsTakeTheLastElementInDrawingOrderAndKeepEdgesHalfOpen) {
  auto* group = Add(Root(), new Probe("group", false), 100, 50, 200, 200);
  auto* a = Add(*group, new Probe("a"), 10, 10, 50, 40);   // absolute 110..160 x 60..100
  auto* b = Add(*group, new Probe("b"), 40, 20, 50, 40);   // overlaps a, added later
  struct Case {
    float x, y;
    UIRect* want;
  } cases[] = {
      {110, 60, a},      // left and top edges are inside
      {160, 65, nullptr},  // the right edge of a, above b
      {139.9f, 99.9f, a},
      {145, 75, b},      // the later sibling wins
      {189.9f, 70, b},
      {190, 70, nullptr},  // right edge of b
      {145, 110, nullptr}, // bottom edge of b is 110
      {5, 5, nullptr},     // the root is never hit
  };
  for (const Case& c : cases) EXPECT_EQ(FindRectAt(c.x, c.y), c.want) << c.x << "," << c.y;

  // A hidden parent hides the whole subtree, whatever the children say.
  group->visible = false;
  EXPECT_EQ(FindRectAt(145, 75), nullptr);
  group->visible = true;
  // Without descend the children are not visited.
  group->descend = false;
  EXPECT_EQ(FindRectAt(145, 75), nullptr);
}

TEST_F(UITreeTest, AHitBoxWithABottomReplacesTheElementsOwnSize) {
  auto* e = Add(Root(), new Probe("e"), 100, 100, 0, 0);
  EXPECT_EQ(FindRectAt(100, 100), nullptr);  // no size, bottom 0: nothing to hit
  e->hitBox[0] = -5, e->hitBox[1] = 2, e->hitBox[2] = 20, e->hitBox[3] = 10;
  EXPECT_EQ(FindRectAt(95, 102), e);
  EXPECT_EQ(FindRectAt(95, 101), nullptr);
  EXPECT_EQ(FindRectAt(119, 109), e);
  EXPECT_EQ(FindRectAt(120, 105), nullptr);
  const RectRecord r = GetRectBoundsRecord(Vec2{100, 100}, *e);
  EXPECT_EQ(r.minX, 95);
  EXPECT_EQ(r.minY, 102);
  EXPECT_EQ(r.maxX, 120);
  EXPECT_EQ(r.maxY, 110);
}

TEST_F(UITreeTest, HoverMarksTheChainAboveAHitAndLeavesHiddenSubtreesAlone) {
  auto* frame = Add(Root(), new Probe("frame", false), 0, 0, 400, 400);
  auto* button = Add(*frame, new Probe("button"), 10, 10, 50, 50);
  auto* other = Add(*frame, new Probe("other"), 100, 10, 50, 50);
  auto* hidden = Add(*frame, new Probe("hidden"), 10, 10, 50, 50);
  auto* under = Add(*hidden, new Probe("under"), 0, 0, 50, 50);
  hidden->hover = under->hover = true;  // left from an earlier frame
  hidden->visible = false;
  UpdateHoverAt(20, 20);
  EXPECT_TRUE(button->hover);
  EXPECT_TRUE(frame->hover);  // not hit-testable, but over a hit child
  EXPECT_FALSE(other->hover);
  EXPECT_TRUE(hidden->hover && under->hover);  // untouched while invisible
  EXPECT_TRUE(IsMouseOverUI());
  UpdateHoverAt(300, 300);
  EXPECT_FALSE(frame->hover);
  EXPECT_FALSE(button->hover);
  EXPECT_FALSE(IsMouseOverUI());
}

TEST_F(UITreeTest, TheDrawingPassRunsParentsFirstAndAMovedElementCarriesItsChildren) {
  auto* a = Add(Root(), new Probe("a"), 10, 20, 100, 100);
  Add(*a, new Probe("a1"), 5, 5, 10, 10);
  auto* b = Add(Root(), new Probe("b"), 200, 0, 10, 10);
  Add(Root(), new Probe("gone"), 0, 0, 10, 10)->visible = false;
  a->mMoveOnDraw = 30;  // a's Draw moves a 30 pixels right
  b->descend = false;   // plays no part in drawing
  Add(*b, new Probe("b1"), 1, 1, 1, 1);
  mRoot->Update();
  EXPECT_EQ(mLog, (std::vector<std::string>{"draw a 10,20", "draw a1 45,25", "over a1", "over a", "draw b 200,0",
                                            "draw b1 201,1", "over b1", "over b"}));
}

TEST_F(UITreeTest, DeletingTheFocusedElementClearsTheFocusAndTheHeldStepRunsEachFrame) {
  auto* e = Add(Root(), new Probe("e"), 0, 0, 50, 50);
  OnMouseDown(1, 10, 10);
  EXPECT_EQ(GetClickFocus(), e);
  mLog.clear();
  mRoot->Update();
  EXPECT_EQ(Lines("held"), (std::vector<std::string>{"held e"}));
  Root().RemoveChild(e);
  delete e;
  EXPECT_EQ(GetClickFocus(), nullptr);
  // A right press takes no focus.
  Add(Root(), new Probe("f"), 0, 0, 50, 50);
  OnMouseDown(4, 10, 10);
  EXPECT_EQ(GetClickFocus(), nullptr);
}

TEST_F(UITreeTest, APanelPostsItsCommandOnlyForCodesOfOneOrMore) {
  First().mActive = true;
  UIPanel zero(nullptr, UIInsets{});
  zero.mEvent = {0, 5};
  zero.OnClick(1);
  EXPECT_TRUE(Lines("first event").empty());
  UIPanel one(nullptr, UIInsets{});
  one.mEvent = {1, 5};
  one.OnClick(4);
  EXPECT_EQ(Lines("first event"), (std::vector<std::string>{"first event 1,5 b4"}));
  EXPECT_EQ(one.GetEvent().code, 1);
  EXPECT_EQ(one.GetEvent().argument, 5);
}

TEST_F(UITreeTest, APanelWithAnUnknownSkinDrawsNoSkinAndAsksAgain) {
  auto* holder = Add(Root(), new Probe("holder", false), 0, 0, 300, 200);
  auto* panel = Add(*holder, new UIPanel("NoSuchPanelName", UIInsets{4, 4, 4, 4}), 0, 0, 100, 50);
  mRoot->Update();
  EXPECT_EQ(panel->mSkinIndex, -1);
  mRoot->Update();
  EXPECT_EQ(panel->mSkinIndex, -1);
}

TEST_F(UITreeTest, PanelColoursBlendDownTheRectangleInWholeSteps) {
  // (a, b, t, want): channels a + floor((b - a) x floor(256 t) / 256).
  struct Case {
    uint32_t a, b;
    float t;
    uint32_t want;
  } cases[] = {
      {0xFF102030, 0x80F0E0D0, -1.0f, 0xFF102030},
      {0xFF102030, 0x80F0E0D0, 0.0f, 0xFF102030},
      {0xFF102030, 0x80F0E0D0, 1.0f, 0x80F0E0D0},
      {0xFF102030, 0x80F0E0D0, 7.0f, 0x80F0E0D0},
      // t = 0.5: alpha 0xFF + floor(-127 / 2) = 0xBF, red 0x10 + 0x70 = 0x80,
      // green 0x20 + 0x60 = 0x80, blue 0x30 + 0x50 = 0x80.
      {0xFF102030, 0x80F0E0D0, 0.5f, 0xBF808080},
      // t = 0.25: c = 64; alpha 255 + floor(-127 x 64 / 256) = 255 - 32 = 0xDF.
      {0xFF102030, 0x80F0E0D0, 0.25f, 0xDF485058},
      {0x12345678, 0x12345678, 0.3f, 0x12345678},
  };
  for (const Case& c : cases) EXPECT_EQ(LerpColour(c.a, c.b, c.t), c.want) << c.t;

  UIPanel p(nullptr, UIInsets{});
  p.mColour1 = 0xFF000000, p.mColour2 = 0xFFFF8040;
  EXPECT_EQ(p.BlendColour(Vec2{0, 150}, Vec2{0, 100}, Vec2{10, 200}), 0xFF3F2010);  // a quarter down
}

TEST_F(UITreeTest, ThePaletteHasItsFourteenColoursAndClampsStrayNumbers) {
  EXPECT_EQ(GetUIColour(0), 0xFFFF00FFu);
  EXPECT_EQ(GetUIColour(4), 0xFFFC9A37u);
  EXPECT_EQ(GetUIColour(13), 0xFF1285C4u);
  EXPECT_EQ(GetUIColour(14), 0xFFFF00FFu);
  EXPECT_EQ(GetUIColour(-3), 0xFFFF00FFu);
}
