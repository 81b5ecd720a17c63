// Input translation: the key table, auto-repeat, the wheel's steps, the
// mouse in UI units, and the global keys that set the speed.

#include "app/input/InputTranslate.h"

#include <vector>

#include "AppFixture.h"
#include "app/clock/GameClock.h"
#include "app/game/Game.h"
#include "app/input/CursorRequest.h"
#include "app/shell/UIScale.h"
#include "gui/tree/UIRouting.h"
#include "platform/framework/VirtualKeys.h"

namespace {

// Everything the receiver was handed, in order of arrival. It outlives each test, so SetUp empties
// it; the recording lambda captures nothing and can only reach it as a global.
std::vector<GameInputEvent> gEvents;

class Input : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    // The input state is shared by the whole process. A wheel remainder or button mask left by
    // another test would shift the results here, so it is reset on both sides of each test.
    GetInputState() = InputState{};
    gEvents.clear();
    SetInputReceiver([](const GameInputEvent& e) { gEvents.push_back(e); });
  }
  void TearDown() override {
    GetInputState() = InputState{};
    gUI = UIResolution{};
    AppTest::TearDown();
  }
  static void Key(int vk, bool repeat = false) {
    // The low bits of the parameter hold a count of 1; the repeat flag marks a key that was
    // already down.
    InputTranslate(fw::WM_KEYDOWN, fw::WParam(vk), repeat ? fw::KF_REPEAT | 1 : 1);
  }
  // The delta travels in the high word; the low word, for held buttons, stays 0.
  static void Wheel(int delta) { InputTranslate(fw::WM_MOUSEWHEEL, fw::MakeWParam(0, delta), 0); }
};

}  // namespace

// Letters, digits and function keys are runs, sampled at their ends: 'P' is 15 past 'A', so 19 +
// 15 = 34. Past F12 the run stops and the code is 0.
TEST_F(Input, KeyTable) {
  struct Case {
    int vk, code;
  } cases[] = {
      {fw::VK_ESCAPE, 8},  {fw::VK_RIGHT, 9},     {fw::VK_LEFT, 10},     {fw::VK_UP, 11},
      {fw::VK_DOWN, 12},   {fw::VK_RETURN, 13},   {fw::VK_TAB, 15},      {fw::VK_SHIFT, 16},
      {fw::VK_PRIOR, 17},  {fw::VK_NEXT, 18},     {'A', 19},             {'P', 34},
      {'Z', 44},           {'0', 45},             {'9', 54},             {'=', 55},
      {fw::VK_INSERT, 56}, {fw::VK_SPACE, 57},    {fw::VK_F1, 58},       {fw::VK_F1 + 1, 59},
      {fw::VK_F1 + 11, 69},    {fw::VK_RCONTROL, 70}, {fw::VK_LCONTROL, 71},
      // Without a code of their own.
      {fw::VK_CONTROL, 0}, {fw::VK_F1 + 12, 0},   {fw::VK_BACK, 0},      {'a', 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TranslateKey(c.vk), c.code) << c.vk;
    // The raw key is remembered even when it has no code.
    EXPECT_EQ(GetInputState().lastVirtualKey, c.vk);
  }
}

TEST_F(Input, HeldKeyGivesOnePressAndReleasesAndCharactersPassThrough) {
  Key('W');
  for (int i = 0; i < 20; ++i) Key('W', true);
  InputTranslate(fw::WM_KEYUP, 'W', 1);
  InputTranslate(fw::WM_CHAR, 'w', 1);
  ASSERT_EQ(gEvents.size(), 3u);
  EXPECT_EQ(gEvents[0].type, INPUT_KEY_DOWN);
  // 'W' is 22 past 'A': 19 + 22 = 41. The twenty repeats add no events.
  EXPECT_EQ(gEvents[0].b, 41);
  EXPECT_EQ(gEvents[1].type, INPUT_KEY_UP);
  EXPECT_EQ(gEvents[1].b, 41);
  EXPECT_EQ(gEvents[2].type, INPUT_CHAR);
  EXPECT_EQ(gEvents[2].b, 'w');
  EXPECT_EQ(GetLastWord(), fw::WParam('w'));
}

TEST_F(Input, WheelStepsCollectWholeNotches) {
  // Half a notch of 120 is only stored; the second half completes the step.
  Wheel(60);
  EXPECT_TRUE(gEvents.empty());
  Wheel(60);
  ASSERT_EQ(gEvents.size(), 1u);
  EXPECT_EQ(gEvents[0].type, INPUT_WHEEL);
  EXPECT_EQ(gEvents[0].a, 2);  // away from the user
  Wheel(240);                  // a fine wheel's two notches in one message
  EXPECT_EQ(gEvents.size(), 3u);
  // One step back uses 120 of the 130, and the remainder keeps its sign for the next message.
  Wheel(-130);
  ASSERT_EQ(gEvents.size(), 4u);
  EXPECT_EQ(gEvents[3].a, 3);
  EXPECT_EQ(GetInputState().wheelAccumulator, -10);

  // The game's wheel handling counts the frame's steps: away is -1.
  SetInputReceiver(InputEvent);
  ResetWheelTotal();
  Wheel(120);
  Wheel(120);
  Wheel(-240);
  Wheel(-120);
  // The four deltas sum to -120, one notch towards the user, which counts as +1.
  EXPECT_EQ(GetWheelTotal(), 1);
}

TEST_F(Input, MouseIsKeptInUIUnitsWithItsButtons) {
  gUI = ComputeUIResolution(2560, 1440);
  InputTranslate(fw::WM_MOUSEMOVE, fw::MK_LBUTTON | fw::MK_RBUTTON, fw::MakeLParam(2560, 1440));
  // The UI is 1024 units high here, so x is 2560 * 1024 / 1440 = 1820.4, kept as 1820.
  EXPECT_EQ(GetInputState().mouseX, 1820);
  EXPECT_EQ(GetInputState().mouseY, 1024);
  EXPECT_EQ(GetInputState().mouseButtons, MOUSE_LEFT | MOUSE_RIGHT);
  // The held buttons follow the flags each message carries: left is missing from this one and
  // drops out, and the next adds middle.
  InputTranslate(fw::WM_LBUTTONUP, fw::MK_RBUTTON, 0);
  InputTranslate(fw::WM_MBUTTONDBLCLK, fw::MK_RBUTTON | fw::MK_MBUTTON, 0);
  EXPECT_EQ(GetInputState().mouseButtons, MOUSE_RIGHT | MOUSE_MIDDLE);
  EXPECT_EQ(GetInputState().lastButtonWord, fw::MK_RBUTTON | fw::MK_MBUTTON);
  // Buttons never become input events.
  EXPECT_TRUE(gEvents.empty());
}

TEST_F(Input, GlobalKeysSetTheSpeedAndInputClearsIdle) {
  SetInputReceiver(InputEvent);
  struct Case {
    int level, vk, after;
  } cases[] = {
      {4, fw::VK_SPACE, 1}, {1, fw::VK_SPACE, 3}, {3, 'P', 1},        {1, 'P', 3},
      {1, fw::VK_CONTROL, 4}, {4, fw::VK_CONTROL, 3}, {2, fw::VK_F1 + 1, 4}, {3, 'Q', 3},
  };
  for (const Case& c : cases) {
    GameClock::SetSpeedLevel(c.level);
    Key(c.vk);
    // The release completes the press and must not move the level a second time.
    InputTranslate(fw::WM_KEYUP, fw::WParam(c.vk), 1);
    EXPECT_EQ(GameClock::StoredLevel(), c.after) << c.level << " " << c.vk;
  }
  // The handlers below are not given this object; they find the running game themselves, so it
  // must exist before they are called.
  Game game;
  game.mIdleTime = 120;
  Wheel(-120);
  EXPECT_EQ(game.mIdleTime, 0.0f);
  game.mIdleTime = 120;
  OnMouseButton(2, MOUSE_LEFT);  // a hover is not activity
  EXPECT_EQ(game.mIdleTime, 120.0f);
  OnMouseButton(1, MOUSE_LEFT);
  EXPECT_EQ(game.mIdleTime, 0.0f);
}

TEST(CursorRequests, TheHighestRequestOfTheFrameWinsAndAFrameStartsWithNone) {
  // There is no fixture here, so a request left by an earlier test is dropped first.
  EndCursorFrame();
  struct Case {
    std::vector<int> requests;
    int shown;
  } cases[] = {
      {{}, CURSOR_NONE},
      {{CURSOR_MENU}, CURSOR_MENU},
      {{CURSOR_MENU, CURSOR_REFUSE, 3}, CURSOR_REFUSE},
      {{CURSOR_REFUSE, CURSOR_MENU}, CURSOR_REFUSE},
      {{CURSOR_REFUSE, -1}, CURSOR_NONE},
      {{CURSOR_REFUSE, -1, 2}, 2},
  };
  for (const Case& c : cases) {
    // A larger shape replaces a smaller one whatever the order, but -1 wipes what was asked so
    // far: after it, even 2 wins over the earlier refusal.
    for (int shape : c.requests) RequestCursor(shape);
    EXPECT_EQ(PendingCursor(), c.shown);
    // Ending the frame returns the winner and clears it, so the pending shape has to be read
    // before.
    EXPECT_EQ(EndCursorFrame(), c.shown);
    EXPECT_EQ(PendingCursor(), CURSOR_NONE);
  }
  RequestCursor(CURSOR_REFUSE);
  ResetCursorRequest();  // a pan drag ended
  EXPECT_EQ(EndCursorFrame(), CURSOR_NONE);
}
