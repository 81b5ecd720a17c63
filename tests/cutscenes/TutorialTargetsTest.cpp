// The pointer targets: the UI tree search by event (the element under the
// mouse first, hidden ones skipped), event names, the automatic angle and
// the pointer's tip.

#include <gtest/gtest.h>

#include <numbers>

#include "core/math/ScreenCoords.h"
#include "cutscenes/TutorialSequence.h"
#include "cutscenes/TutorialTargets.h"
#include "events/EventCodes.h"
#include "EventRect.h"
#include "gui/tree/UIRect.h"
#include "gui/tree/UIRoot.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;


class TargetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mOldSize = UIScreenSize;
    UIScreenSize = {1280, 720};
    mRoot = std::make_unique<UIRoot>();
    // A group at (100, 50) holding two buttons of one event; a hidden group
    // before them with the same event; an element that takes no mouse.
    auto* hidden = new UIRect;
    hidden->visible = false;
    hidden->AddChild(new EventRect(SHOW_PANEL, 17, 0, 0));
    mRoot->Root()->AddChild(hidden);
    auto* group = new UIRect;
    group->SetRect(100, 50, 600, 400);
    group->hitTestable = false;
    mDeaf = new EventRect(SHOW_PANEL, 17, 0, 0);
    mDeaf->hitTestable = false;
    group->AddChild(mDeaf);
    mFirst = new EventRect(SHOW_PANEL, 17, 10, 20);
    mSecond = new EventRect(SHOW_PANEL, 17, 300, 200);
    group->AddChild(mFirst);
    group->AddChild(mSecond);
    group->AddChild(new EventRect(SHOW_PANEL, 18, 500, 300));
    mRoot->Root()->AddChild(group);
  }
  void TearDown() override {
    mRoot.reset();
    UIScreenSize = mOldSize;
  }
  static std::vector<float> Rect(const TutorialTarget& t) { return {t.rect[0], t.rect[1], t.rect[2], t.rect[3]}; }

  UIScreenSizeRecord mOldSize{};
  std::unique_ptr<UIRoot> mRoot;
  EventRect *mDeaf = nullptr, *mFirst = nullptr, *mSecond = nullptr;
};

TEST_F(TargetsTest, TheSearchPrefersTheElementUnderTheMouseElseTheFirst) {
  TutorialTarget t;
  t.FindByEvent(SHOW_PANEL, 17);
  EXPECT_TRUE(t.found);
  EXPECT_EQ(Rect(t), (std::vector<float>{110, 70, 150, 90}));  // the first visible one that takes the mouse
  mSecond->hover = true;
  t.FindByEvent(SHOW_PANEL, 17);
  EXPECT_EQ(Rect(t), (std::vector<float>{400, 250, 440, 270}));
  t.FindByEvent(SHOW_PANEL, -2);  // any argument
  EXPECT_EQ(Rect(t), (std::vector<float>{400, 250, 440, 270}));
  t.FindByEvent(SHOW_PANEL, 18);
  EXPECT_EQ(Rect(t), (std::vector<float>{600, 350, 640, 370}));
  t.FindByEvent(SHOW_PANEL, 19);
  EXPECT_FALSE(t.found);
  EXPECT_EQ(Rect(t), (std::vector<float>{0, 0, 0, 0}));
  t.found = true;
  t.FindByEvent(-1, 17);  // no code: nothing searched, found kept
  EXPECT_TRUE(t.found);
}

TEST_F(TargetsTest, EventTargetsByName) {
  struct Case {
    const char* text;
    int32_t code, arg;
  };
  const Case cases[] = {{"SHOW_PANEL:17", SHOW_PANEL, 17},
                        {"SHOW_PANEL", SHOW_PANEL, -2},
                        {"TAP_EXIT", TAP_EXIT, -2},
                        {"SET_GAME_SPEED:4x", SET_GAME_SPEED, 4},
                        {"NOT_A_CODE:3", -1, 3}};
  for (const Case& c : cases) {
    const UIEvent e = EventTarget(c.text);
    EXPECT_EQ(e.code, c.code) << c.text;
    EXPECT_EQ(e.parameter, c.arg) << c.text;
  }
  TutorialTarget t;
  t.word = "EVENT";
  t.arg = "SHOW_PANEL:18";
  t.Find();
  EXPECT_EQ(Rect(t), (std::vector<float>{600, 350, 640, 370}));
  t.word = "BUILDGRID";  // no such item: nothing to point at
  t.arg = "Drills";
  t.Find();
  EXPECT_FALSE(t.found);
}

TEST_F(TargetsTest, AnglesAndTipsFollowTheTargetsPlaceOnScreen) {
  struct Case {
    float x, y, angle;
  };
  const Case cases[] = {
      {640, 10, 0},               // the top rows: from below, pointing up
      {100, 500, -3 * kPi / 4},   // lower left
      {1100, 500, 3 * kPi / 4},   // lower right of three quarters across
      {960, 500, 3 * kPi / 4},    // three quarters across counts as right
      {100, 200, -kPi / 4},       // upper half: a third of the angle
      {1100, 200, kPi / 4},
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(AutoAngle(Vec2{c.x, c.y}), c.angle) << c.x << "," << c.y;
  struct Tip {
    float angle, fx, fy;
  };
  const Tip tips[] = {{0, 0.5f, 1.2f}, {-3 * kPi / 4, 0.8f, 0.2f}, {kPi / 4, 0.2f, 0.8f}, {kPi / 2, 0.2f, 0.5f}};
  for (const Tip& t : tips) {
    const Vec2 f = AnchorFraction(t.angle);
    EXPECT_FLOAT_EQ(f.x, t.fx) << t.angle;
    EXPECT_FLOAT_EQ(f.y, t.fy) << t.angle;
  }
}

TEST_F(TargetsTest, LayoutPlacesTheTip) {
  TutorialTarget t;
  t.word = "EVENT";
  t.arg = "SHOW_PANEL:18";  // (600, 350) to (640, 370): the lower left part of the screen
  t.Layout(TutorialStep::kLeft);
  EXPECT_FLOAT_EQ(t.angle, -3 * kPi / 4);
  EXPECT_FLOAT_EQ(t.anchor[0], 600 + 0.8f * 40);
  EXPECT_FLOAT_EQ(t.anchor[1], 350 + 0.2f * 20);
  t.Layout(TutorialStep::kWheel);  // wheel and camera steps sit on the centre
  EXPECT_FLOAT_EQ(t.anchor[0], 620);
  EXPECT_FLOAT_EQ(t.anchor[1], 360);
  t.arg = "CENTRE";
  t.Layout(TutorialStep::kLeft);
  EXPECT_TRUE(t.found);
  EXPECT_EQ(Rect(t), (std::vector<float>{576, 296, 704, 424}));
}

}  // namespace
