// The tutorial's pointer drawing: the sprite table and the sprites'
// geometry, where a click pointer's label goes and how a label keeps to the
// screen, and what one pass of the task script over the interface marks:
// the nodes shown and their fade-in times, the spotlight, the task's card.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "TutorialFixture.h"
#include "core/math/ScreenCoords.h"
#include "cutscenes/TutorialPointers.h"
#include "cutscenes/TutorialSequence.h"
#include "cutscenes/TutorialSprites.h"
#include "EventRect.h"
#include "gui/tree/UIRect.h"
#include "gui/tree/UIRoot.h"
#include "platform/gfx/NullDevice.h"
#include "render/gfx/D3DDevice.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

TEST(TutorialSpritesTest, TheTableAsBuiltAndAMissingCellTakesTheDefaults) {
  TutorialSpriteTable::Get().Rebuild();
  struct Row {
    int cell;
    float size, wf, hf, px, py, tx, ty;
  };
  const Row rows[] = {
      {428, 128, 1, 1, 0, 0, 0, 0},       {430, 128, 1, 1, 0, 0.45f, 0, -0.15f},
      {432, 128, 0.5f, 1, 0, 0.45f, 0, -0.1f}, {434, 32, 1, 1, 0, 0.25f, 0, 0},
      {490, 32, 3, 1, 0, 0, 0, 0},        {493, 32, 2, 1, 0, 0, 0, 0},
      {496, 32, 1, 1, 0, 0, 0, 0},        {495, 80, 1, 1, 0, 0, 0, 0},
      {523, 32, 1, 1, 0, 0, 0, 0},        {498, 80, 1, 2, 0, 0, 0, 0},
      {465, 64, 1, 1, 0, 0, 0, 0},        {497, 32, 1, 1, 0, -1.2f, 0, 0},
      {526, 64, 1, 1, 0, 0, 0, 0},
  };
  for (const Row& r : rows) {
    const TutorialSprite& s = TutorialSpriteOf(r.cell);
    SCOPED_TRACE(r.cell);
    EXPECT_EQ(s.cell, r.cell);
    EXPECT_FLOAT_EQ(s.Width(), r.size * r.wf);
    EXPECT_FLOAT_EQ(s.Height(), r.size * r.hf);
    EXPECT_FLOAT_EQ(s.pivot.x, r.px);
    EXPECT_FLOAT_EQ(s.pivot.y, r.py);
    EXPECT_FLOAT_EQ(s.tip.x, r.tx);
    EXPECT_FLOAT_EQ(s.tip.y, r.ty);
  }
  const int before = TutorialSpriteTable::Get().Count();
  EXPECT_EQ(before, 19);
  const TutorialSprite& added = TutorialSpriteOf(7);
  EXPECT_EQ(TutorialSpriteTable::Get().Count(), before + 1);
  EXPECT_EQ(added.cell, 7);
  EXPECT_FLOAT_EQ(added.Width(), 64);
  EXPECT_FLOAT_EQ(added.Height(), 64);
  TutorialSpriteTable::Get().Rebuild();
  EXPECT_EQ(TutorialSpriteTable::Get().Count(), before);
}

TEST(TutorialSpritesTest, CentreTipAndHitBoxTurnWithTheAngle) {
  TutorialSpriteTable::Get().Rebuild();
  const TutorialSprite& cursor = TutorialSpriteOf(TutorialCell::kCursor);
  const Vec2 p{400, 300};
  struct Case {
    float angle, cx, cy, tx, ty;
  };
  // Upright the quad hangs below the point; turned a quarter clockwise it
  // lies to the left of it; upside down above it.
  const Case cases[] = {{0, 400, 357.6f, 400, 376.8f}, {kPi / 2, 342.4f, 300, 323.2f, 300}, {kPi, 400, 242.4f, 400, 223.2f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    const Vec2 centre = cursor.Centre(p, c.angle), tip = cursor.TipPoint(p, c.angle);
    EXPECT_NEAR(centre.x, c.cx, 1e-3);
    EXPECT_NEAR(centre.y, c.cy, 1e-3);
    EXPECT_NEAR(tip.x, c.tx, 1e-3);
    EXPECT_NEAR(tip.y, c.ty, 1e-3);
  }
  // The close button, 64 x 32 about its point; on its side it is 32 x 64.
  const TutorialSprite& exit = TutorialSpriteOf(TutorialCell::kTaskExit);
  const struct {
    float angle, x, y;
    bool inside;
  } hits[] = {{0, 130, 114, true}, {0, 134, 100, false}, {0, 100, 118, false},
              {kPi / 2, 114, 130, true}, {kPi / 2, 130, 100, false}, {kPi / 2, 100, 134, false}};
  for (const auto& h : hits) {
    SCOPED_TRACE(testing::Message() << h.angle << " " << h.x << "," << h.y);
    EXPECT_EQ(exit.HitTest(Vec2{100, 100}, h.angle, Vec2{h.x, h.y}), h.inside);
  }
}

TEST(TutorialSpritesTest, AClickPointerLabelsBelowOrFromAbove) {
  TutorialSpriteTable::Get().Rebuild();
  // Upright: the label half way down the cursor, 54 below, the band from 6
  // pixels above that point straight up to the anchor.
  TutorialDraw::ClickPointer up = TutorialDraw::LayoutClickPointer(Vec2{400, 300}, 0.0f);
  EXPECT_FLOAT_EQ(up.offset, 54);
  EXPECT_NEAR(up.label.x, 400, 1e-3);
  EXPECT_NEAR(up.label.y, 338.4, 1e-3);
  EXPECT_NEAR(up.attach.y, 386.4, 1e-3);
  EXPECT_NEAR(up.pointerAngle, 0.0, 1e-6);
  // Three quarters of a turn anticlockwise: the pointer comes from above
  // right, the label sits over its point.
  TutorialDraw::ClickPointer above = TutorialDraw::LayoutClickPointer(Vec2{400, 300}, -3 * kPi / 4);
  EXPECT_FLOAT_EQ(above.offset, -54);
  EXPECT_NEAR(above.label.x, 427.153, 1e-2);
  EXPECT_NEAR(above.label.y, 272.847, 1e-2);
  EXPECT_NEAR(above.attach.y, 212.847, 1e-2);
  EXPECT_NEAR(above.pointerAngle, -2.8397, 1e-3);
  // Just under the threshold the label stays below.
  EXPECT_FLOAT_EQ(TutorialDraw::LayoutClickPointer(Vec2{400, 300}, 1.6f).offset, 54);
  EXPECT_FLOAT_EQ(TutorialDraw::LayoutClickPointer(Vec2{400, 300}, -1.61f).offset, -54);
}

TEST(TutorialSpritesTest, ALabelKeepsToTheScreenAndTwoLinesAboveSitHigher) {
  struct Case {
    float x;
    int lines;
    float offset, cornerX, cornerY;
    int cell;
  };
  // A 200-pixel line makes a 232-pixel box on a 1280-pixel screen, at
  // y = 300 + offset + 9.9 (22 higher for two lines above the target).
  const Case cases[] = {
      {640, 1, 54, 524, 331.9f, 465},   {10, 1, 54, 0, 331.9f, 465},     {1275, 1, 54, 1048, 331.9f, 465},
      {116, 1, 54, 0, 331.9f, 465},     {1164, 1, 54, 1048, 331.9f, 465}, {640, 2, -54, 524, 201.9f, 466},
      {640, 2, 54, 524, 331.9f, 466},   {640, 3, -54, 524, 223.9f, 466},  {640, 1, -54, 524, 223.9f, 465},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << " " << c.lines << " " << c.offset);
    const TutorialDraw::LabelLayout box = TutorialDraw::LayoutLabel(Vec2{c.x, 300}, c.lines, 200, c.offset, 1280);
    EXPECT_NEAR(box.corner.x, c.cornerX, 1e-3);
    EXPECT_NEAR(box.corner.y, c.cornerY, 1e-3);
    EXPECT_FLOAT_EQ(box.size.x, 232);
    EXPECT_FLOAT_EQ(box.size.y, 64);
    EXPECT_NEAR(box.firstLineY, c.cornerY + 30, 1e-3);
    EXPECT_EQ(box.cell, c.cell);
    EXPECT_GE(box.corner.x, 0);
    EXPECT_LE(box.corner.x + box.size.x, 1280);
  }
  EXPECT_EQ(TutorialDraw::LabelLines("One\n\nTwo\n"), (std::vector<std::string>{"One", "Two"}));
  EXPECT_TRUE(TutorialDraw::LabelLines("").empty());
}


class TutorialDrawTest : public TutorialTest {
 protected:
  void SetUp() override {
    TutorialTest::SetUp();
    mDevice = std::make_unique<gfx::NullDevice>(1280, 720);
    D3DDevice = mDevice.get();
    mOldSize = UIScreenSize;
    UIScreenSize = {1280, 720};
    mRoot = std::make_unique<UIRoot>();
    mRoot->Root()->AddChild(new EventRect(SET_GAME_SPEED, 3, 600, 20, 120, 40));
    mRoot->Root()->AddChild(new EventRect(SET_GAME_SPEED, 4, 800, 20, 120, 40));
    WriteData("TSplash.txt", "Task: Time\nTitle: Time Runs\nDays pass.\n");
    WriteData("Sequence.txt",
              "Task: Time\n{\n  L EVENT SET_GAME_SPEED:4: Faster\n}\n"
              "Task: Later\n{\n  NOTE: Read this\n}\n");
    Make();
    GameClock::SetSpeedLevel(1);
  }
  void TearDown() override {
    mRoot.reset();
    UIScreenSize = mOldSize;
    TutorialDraw::GetSpotlight() = TutorialDraw::Spotlight{};
    D3DDevice = nullptr;
    mDevice.reset();
    TutorialTest::TearDown();
  }
  void Frame() {
    GameClock::Step(mNow += 100, false, false);
    T().UpdateOverlay();
  }
  TutorialStep& Task() { return *T().Sequence().Root().children[0]; }
  TutorialStep& Pointer() { return *Task().children[0]; }

  std::unique_ptr<gfx::NullDevice> mDevice;
  UIScreenSizeRecord mOldSize{};
  std::unique_ptr<UIRoot> mRoot;
  uint32_t mNow = 1000;
};

TEST_F(TutorialDrawTest, APassMarksTheChainShownAndItsTimesRunOn) {
  GameClock::Step(mNow, false, false);
  Frame();
  // The first pass draws the task, whose card then comes up.
  EXPECT_TRUE(T().mTaskShown);
  EXPECT_FALSE(TutorialDraw::NothingDrawn());
  EXPECT_FALSE(Task().isNew);
  EXPECT_EQ(T().GetTip().title, "Time Runs");
  EXPECT_EQ(Task().target.anchor[0], 25.0f);
  EXPECT_EQ(Task().target.anchor[1], 24.0f);  // 32 x depth 1 - 8
  // The pointer at its button, the spotlight asked for over it.
  EXPECT_TRUE(Pointer().target.found);
  EXPECT_TRUE(TutorialDraw::GetSpotlight().requested);
  EXPECT_EQ(TutorialDraw::GetSpotlight().rect[0], 800.0f);
  EXPECT_EQ(TutorialDraw::GetSpotlight().rect[3], 60.0f);
  EXPECT_EQ(T().Sequence().mShownLastFrame.size(), 2u);

  // While the card is up nothing is drawn and the set empties.
  Frame();
  EXPECT_FALSE(T().mTaskShown);
  EXPECT_TRUE(T().Sequence().mShownLastFrame.empty());
  T().OnTipClosed();
  for (int i = 0; i < 4; ++i) T().DrawTipAndProgress();  // the card fades out at 4 a second
  ASSERT_FALSE(T().IsTipShowing());

  // Back on screen: both start again from 0 and grow by the frame's step.
  Frame();
  EXPECT_FLOAT_EQ(Task().shownTime, 0.0f);
  EXPECT_FLOAT_EQ(Pointer().shownTime, 0.0f);
  Frame();
  Frame();
  EXPECT_NEAR(Task().shownTime, 0.2f, 1e-5);
  EXPECT_NEAR(Pointer().shownTime, 0.2f, 1e-5);
  EXPECT_NEAR(TutorialDraw::CurrentAppearance().alpha, 0.4f, 1e-5);
  EXPECT_NEAR(TutorialDraw::CurrentAppearance().progress, 0.4f, 1e-5);
  EXPECT_EQ(TutorialDraw::CurrentAppearance().colour >> 24, 102u);
  // The spotlight fades in by the frame's step after each request.
  EXPECT_NEAR(TutorialDraw::GetSpotlight().fade, 0.2f, 1e-5);
}

TEST_F(TutorialDrawTest, APointerAtTheFastestSpeedGoesOnceTheGameRunsThere) {
  GameClock::Step(mNow, false, false);
  Frame();
  T().OnTipClosed();
  for (int i = 0; i < 4; ++i) T().DrawTipAndProgress();
  GameClock::SetSpeedLevel(3);
  Frame();
  EXPECT_TRUE(TutorialDraw::GetSpotlight().requested);
  GameClock::SetSpeedLevel(4);
  Frame();
  EXPECT_FALSE(TutorialDraw::GetSpotlight().requested);
  // The pointer still counts as shown; only its drawing is left out.
  EXPECT_EQ(T().Sequence().mShownLastFrame.count(&Pointer()), 1u);
  // The surround fades out at four times the rate it came in.
  const float fade = TutorialDraw::GetSpotlight().fade;
  Frame();
  EXPECT_NEAR(TutorialDraw::GetSpotlight().fade, std::max(0.0f, fade - 0.4f), 1e-5);
}

TEST_F(TutorialDrawTest, WithNothingOnScreenThePassSaysSo) {
  GameClock::Step(mNow, false, false);
  Frame();
  T().OnTipClosed();
  for (int i = 0; i < 4; ++i) T().DrawTipAndProgress();
  T().OnTaskClosed(Task().id);
  Frame();
  TutorialStep& later = *T().Sequence().Root().children[1];
  // The next task with its note, one row further down.
  EXPECT_EQ(T().Sequence().mShownLastFrame.count(&later), 1u);
  EXPECT_EQ(T().Sequence().mShownLastFrame.size(), 2u);
  EXPECT_EQ(later.children[0]->target.anchor[1], 56.0f);
  EXPECT_FALSE(TutorialDraw::NothingDrawn());
  T().OnTaskClosed(later.id);
  Frame();
  EXPECT_TRUE(TutorialDraw::NothingDrawn());
  EXPECT_FALSE(T().mTaskShown);
  EXPECT_TRUE(T().Sequence().mShownLastFrame.empty());
}

}  // namespace
