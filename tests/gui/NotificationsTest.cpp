// The notification queue: pacing by game speed, ageing, fading and expiry.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/clock/GameClock.h"
#include "gui/tree/Notifications.h"
#include "gui/tree/UIColours.h"
#include "support/ScratchFolder.h"

namespace {
// Steps the notification queue by hand and through the renderer's root, checking which texts wait
// and which are on screen. An update moves a text from pending to shown, with a wait between two
// texts that shrinks as the speed level rises from 1; the text then ages and drops off at an age
// of 25 seconds. The newest one ages at three quarters of real time. The tests paced by the game
// clock step it before the root in each frame and reset it afterwards, because it is shared.
std::vector<std::string> Texts(const std::list<NotificationEntry>& list) {
  std::vector<std::string> out;
  for (const auto& e : list) out.push_back(e.mText);
  return out;
}
}  // namespace

TEST(NotificationsTest, EntriesAppearOneIntervalApartAtTheGameSpeed) {
  // (speed level, the frames of 0.125 s in which the three entries appear)
  struct Case {
    int speed;
    // At level 1 the wait is 1 s, or eight frames, and the next entry comes in the frame after it:
    // 1, 10, 19. Levels 2 and 3 wait 0.75 and 0.5 s, level 5 not at all, and level 0 behaves like
    // level 1.
    std::vector<int> appearFrames;
  } cases[] = {{1, {1, 10, 19}}, {0, {1, 10, 19}}, {2, {1, 8, 15}}, {3, {1, 6, 11}}, {5, {1, 2, 3}}};
  for (const Case& c : cases) {
    Notifications q;
    q.Add("Game Saved");
    q.Add("Lander Arrived at Destination");
    q.Add("Cryo Transition Complete");
    std::vector<int> frames;
    size_t shown = 0;
    for (int frame = 1; frame <= 30; ++frame) {
      q.Update(0.125f, c.speed);
      // Two entries arriving in one frame would leave only one number here, and the comparison
      // below would fail.
      if (q.Shown().size() > shown) frames.push_back(frame), shown = q.Shown().size();
    }
    EXPECT_EQ(frames, c.appearFrames) << "speed " << c.speed;
    EXPECT_EQ(Texts(q.Shown()),
              (std::vector<std::string>{"Game Saved", "Lander Arrived at Destination", "Cryo Transition Complete"}));
  }
}

TEST(NotificationsTest, AResentTextIsShownOnceAtTheNewestPlace) {
  Notifications q;
  q.Add("A");
  q.Add("A");
  q.Add("B");
  // Level 5 has no wait, so each update brings out one entry.
  q.Update(0.1f, 5);
  EXPECT_EQ(Texts(q.Pending()), (std::vector<std::string>{"B"}));  // the pending copy went
  q.Update(0.1f, 5);
  q.Add("A");
  q.Update(0.1f, 5);
  EXPECT_EQ(Texts(q.Shown()), (std::vector<std::string>{"B", "A"}));
}

TEST(NotificationsTest, TheNewestAgesAtThreeQuartersAndFadesOverItsLastTwoSeconds) {
  Notifications q;
  EXPECT_EQ(Notifications::Get(), &q);
  Notify("Game Loaded");
  // A step of zero brings the entry out without ageing it.
  q.Update(0.0f, 1);
  ASSERT_EQ(q.Shown().size(), 1u);
  for (int i = 0; i < 300; ++i) q.Update(0.1f, 1);  // 30 s of real time
  EXPECT_NEAR(q.Shown().front().mAge, 22.5f, 1e-3f);
  EXPECT_FLOAT_EQ(Notifications::GetFade(q.Shown().front()), 1.0f);
  NotificationEntry e;
  // The fade runs from age 23 to 25, so 24 is halfway: (25 - 24) / 2 = 0.5.
  e.mAge = 24.0f;
  EXPECT_FLOAT_EQ(Notifications::GetFade(e), 0.5f);
  for (int i = 0; i < 32; ++i) q.Update(0.1f, 1);  // 33.2 s: age 24.9
  EXPECT_EQ(q.Shown().size(), 1u);
  for (int i = 0; i < 2; ++i) q.Update(0.1f, 1);  // 33.4 s: age 25.05
  EXPECT_TRUE(q.Shown().empty());
}

TEST(NotificationsTest, OlderEntriesAgeFasterAndLoadingClearsOnlyTheScreen) {
  Notifications q;
  for (int i = 0; i < 12; ++i) q.Add("N" + std::to_string(i));
  for (int i = 0; i < 12; ++i) q.Update(0.001f, 5);
  ASSERT_EQ(q.Shown().size(), 12u);
  std::vector<float> before;
  for (const auto& e : q.Shown()) before.push_back(e.mAge);
  q.Update(1.0f, 5);
  std::vector<float> ages;
  // The size is read before the push, so it is the index of the entry being looked at.
  for (const auto& e : q.Shown()) ages.push_back(e.mAge - before[ages.size()]);
  // Newest 0.75, then 0.775 ... 0.975 for the tenth newest, 1 beyond.
  EXPECT_NEAR(ages[11], 0.75f, 1e-5f);
  EXPECT_NEAR(ages[10], 0.775f, 1e-5f);
  EXPECT_NEAR(ages[2], 0.975f, 1e-5f);
  EXPECT_NEAR(ages[1], 1.0f, 1e-5f);
  EXPECT_NEAR(ages[0], 1.0f, 1e-5f);
  q.Add("Pending");
  q.ClearShown();
  EXPECT_TRUE(q.Shown().empty());
  EXPECT_EQ(q.Pending().size(), 1u);
}

TEST(NotificationsTest, TheRenderersRootOwnsTheQueueAndStepsItWithTheMouseEachFrame) {
  testsupport::ScratchFolder scratch;
  ASSERT_TRUE(scratch.MakeAndEnter("notify"));
  GfxRoot root;
  ASSERT_NE(Notifications::Get(), nullptr);
  EXPECT_EQ(root.Notifications(), static_cast<GfxRootPart*>(Notifications::Get()));
  Notify("Game Saved");
  RequestUISound(3);
  root.Update(0.5f);
  EXPECT_EQ(Notifications::Get()->Shown().size(), 1u);
  EXPECT_EQ(GetUISoundRequest(), -1) << "the UI mouse step hands the sound on and clears it";
  root.Destroy();
  EXPECT_EQ(Notifications::Get(), nullptr);
}

TEST(NotificationsTest, TheRenderersRootPacesTheQueueByTheGameClocksSpeedLevel) {
  testsupport::ScratchFolder scratch;
  ASSERT_TRUE(scratch.MakeAndEnter("notify"));
  // 0.6 s frames: at level 1 (1 s apart) the second entry still waits after
  // two frames; at level 4 (0.25 s apart) it is out.
  for (auto [level, shown] : {std::pair{1, 1u}, std::pair{4, 2u}}) {
    GameClock::Reset();
    GameClock::SetSpeedLevel(level);
    GfxRoot root;
    Notify("Game Saved");
    Notify("Lander Arrived at Destination");
    uint32_t now = 1000;
    // Gives the clock its starting time, so that the two frames below are 0.6 s long each.
    GameClock::Step(now, false, false);
    for (int frame = 0; frame < 2; ++frame) {
      GameClock::Step(now += 600, false, false);
      // The queue has to count the whole 0.6 s of the second frame: a step cut to 0.1 s would not
      // get past the 0.25 s wait of level 4.
      root.Update(GameClock::FrameDelta());
    }
    EXPECT_EQ(Notifications::Get()->Shown().size(), shown) << level;
    root.Destroy();
  }
  GameClock::Reset();
}

TEST(NotificationsTest, OnSlowFramesANoticeStillLeavesAfterItsSecondsOfRealTime) {
  testsupport::ScratchFolder scratch;
  ASSERT_TRUE(scratch.MakeAndEnter("notify"));
  // A paused game drawn at four frames a second: the clock cuts each frame's
  // step to 0.1 s, the notice counts the whole quarter second.
  GameClock::Reset();
  GameClock::SetSpeedLevel(1);
  GfxRoot root;
  Notify("Game Saved");
  uint32_t now = 1000;
  GameClock::Step(now, false, false);
  root.Update(GameClock::FrameDelta());
  ASSERT_EQ(Notifications::Get()->Shown().size(), 1u);
  // 25 / 0.75 = 33.3 s: still there at 33.25 s, gone at 33.5 s.
  for (int frame = 0; frame < 133; ++frame) {
    GameClock::Step(now += 250, false, false);
    // Without this cut the test could not tell the two times apart. Counted in cut steps, 133
    // frames make only 13.3 s and the notice would stay far too long.
    ASSERT_FLOAT_EQ(GameClock::FrameDelta(), 0.1f);
    root.Update(GameClock::FrameDelta());
  }
  EXPECT_EQ(Notifications::Get()->Shown().size(), 1u) << "33.25 s";
  GameClock::Step(now += 250, false, false);
  root.Update(GameClock::FrameDelta());
  EXPECT_TRUE(Notifications::Get()->Shown().empty()) << "33.5 s";
  root.Destroy();
  GameClock::Reset();
}
