// The morale and rage trackers: the factor table, the fade of timed events,
// the level/fraction mapping, the daily drift, the notification line, the
// breakdown text and the saved form with its refusals.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/files/SArc.h"
#include "strategy/base/Morale.h"
#include "strategy/calendar/GameCalendar.h"
#include "strategy/links/CampaignLinks.h"

namespace {

// Checks two trackers, morale and rage, that move toward a target by daily steps and keep a ring
// of past samples. Base figures reach morale through a callback, while the day comes from the one
// shared GameCalendar, so the tests that set it put it back to 7 at their end. Change stores a
// timed event and may also post a line through the installed CampaignLinks; the recorder here
// installs itself when made and clears the link when destroyed, so it has to exist before Change
// is called. A saved tracker is also altered in its bytes to see what loading refuses.
class NoteRecorder : public CampaignLinks {
 public:
  NoteRecorder() { CampaignLinks::Install(this); }
  ~NoteRecorder() override { CampaignLinks::Install(nullptr); }
  void FireTrigger(const std::string& name) override { mTriggers.push_back(name); }
  void Notify(const std::string& text) override { mNotes.push_back(text); }
  void MonthlyStoryHook(int, int) override {}
  std::vector<std::string> mNotes, mTriggers;
};

// The factors in their fixed order.
enum { kQuarters, kFood, kHealth, kTeam, kCrowding, kRepair, kProgress, kEvents };

// Target() is called for its side effect: it refreshes mValue in the factors, and its own result
// is dropped. Reading a factor without it would give the value from an earlier source.
float FactorAfterTarget(RMorale& morale, int factor) {
  morale.Target();
  return morale.mFactors[factor]->mValue;
}

TEST(Morale, FactorsReadTheBaseAsTheTableGives) {
  GameCalendar::Get().mDay = 0.0f;
  RMorale morale;
  ASSERT_EQ(morale.mFactors.size(), 8u);
  const char* names[8] = {"Quarters", "Food", "Health", "Team Morale", "Workplace Crowding",
                          "Ormhold Repair", "Campaign Progress", "Current Events"};
  const bool hide[8] = {false, false, false, true, true, false, false, true};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(morale.mFactors[i]->mName, names[i]);
    EXPECT_EQ(morale.mFactors[i]->mHideWhenZero, hide[i]) << names[i];
  }

  // Worked rows: 5 crew in 4 places is 1 over, divided by 8, so -(0.125 + 0.5) x 0.5 = -0.3125.
  // With food 16 for 20 crew the shortage is 4, so -(0.5 + 0.5) x 0.5 = -0.5. Health is the ratio
  // less 0.5, but 0 when there is no crew.
  struct Case {
    int crew, housing, food;
    float health, condition;
    int factor;
    float expected;
  } cases[] = {
      {4, 4, 4, 0.9f, 1.0f, kQuarters, 0.5f},
      {5, 4, 5, 0.9f, 1.0f, kQuarters, -(1.0f / 8 + 0.5f) * 0.5f},  // divisor max(4, 8)
      {30, 10, 30, 0.9f, 1.0f, kQuarters, -(1.0f + 0.5f) * 0.5f},   // overfill saturates at 1
      {20, 20, 16, 0.9f, 1.0f, kFood, -(2.0f * 4 / 16 + 0.5f) * 0.5f},
      {20, 20, 20, 0.9f, 1.0f, kFood, 0.5f},  // the diet rule adds nothing here
      {0, 4, 4, 0.9f, 1.0f, kHealth, 0.0f},
      {3, 4, 4, 0.9f, 1.0f, kHealth, 0.4f},
      {3, 4, 4, 0.9f, 0.5f, kRepair, -0.5f},
      {3, 4, 4, 0.9f, 1.0f, kProgress, 0.5f},  // day 0: the schedule has not begun
  };
  for (const Case& c : cases) {
    MoraleBaseStats stats;
    stats.mActiveCrew = c.crew;
    stats.mHousing = c.housing;
    stats.mFood = c.food;
    stats.mHealthRatio = c.health;
    stats.mModuleCondition = c.condition;
    // The lambda holds its own copy of stats, so each case needs a new source; changing stats
    // afterwards would not reach the tracker.
    morale.SetBaseSource([stats] { return stats; });
    EXPECT_NEAR(FactorAfterTarget(morale, c.factor), c.expected, 1e-5f)
        << morale.mFactors[c.factor]->mName << " crew " << c.crew;
  }
  GameCalendar::Get().mDay = 7.0f;
}

TEST(Morale, CrowdingAndScheduleFollowTheirFormulas) {
  RMorale morale;
  MoraleBaseStats stats;
  stats.mStaffCount[0] = 12;  // medical over a capacity of 8: (12 - 8) / 8
  stats.mStaffCapacity[0] = 8;
  stats.mStaffCount[1] = 20;  // engineers over 10: (20 - 10) / 10
  stats.mStaffCapacity[1] = 10;
  stats.mStaffCount[2] = 3;   // researchers within capacity
  stats.mStaffCapacity[2] = 9;
  morale.SetBaseSource([stats] { return stats; });
  // The medical excess is 4 / 8 = 0.5 and the engineers' is 10 / 10 = 1, each weighted by 0.25,
  // giving -0.375. Researchers at 3 of 9 add nothing, so spare room in one group does not offset
  // crowding in another.
  EXPECT_NEAR(FactorAfterTarget(morale, kCrowding), -0.25f * 0.5f - 0.25f * 1.0f, 1e-5f);

  struct Day {
    float day, expected;
  } days[] = {
      {1642.0f, 2.0f * (0.0f - 0.5f)},
      {3285.0f, 2.0f * (0.0f - 1.0f) - 2.0f * (365.0f / 730.0f)},
      {4000.0f, 2.0f * (0.0f - 1.0f) - 2.0f},  // the late penalty is full after two years
  };
  // With no progress made, the schedule term stops at -2. On day 3285 half of the late penalty of
  // 2 is added, giving -3; by day 4000 both terms are full, giving -4.
  for (const Day& d : days) {
    GameCalendar::Get().mDay = d.day;
    EXPECT_NEAR(FactorAfterTarget(morale, kProgress), d.expected, 1e-4f) << d.day;
  }
  GameCalendar::Get().mDay = 7.0f;
}

TEST(Morale, EventsFadeOverTheirDuration) {
  RMorale morale;
  morale.Add(6.0f, 10);
  // The age is set by hand right after Add, while back() is still this event: 6 x (1 - 5 / 10) =
  // 3.
  morale.mEvents.back().mAge = 5;  // half faded: 3
  morale.Add(-2.0f, -60);          // a negative duration counts in full at age 0
  morale.Add(9.0f, 0);             // duration 0: run out, no division by zero
  // The event sum goes through atan, so a large pile of events levels off instead of growing
  // without limit. Here the sum is 3 - 2 = 1, giving atan(1 / 3), about 0.322.
  EXPECT_NEAR(FactorAfterTarget(morale, kEvents), std::atan((3.0f - 2.0f) / 3.0f), 1e-5f);

  // Ageing comes first and the test for removal after it: the -60 event reaches age 1, which is
  // already past its duration, while the 10-day event reaches 6 and stays.
  morale.AgeEvents();
  ASSERT_EQ(morale.mEvents.size(), 1u);  // the -60 and the 0 events are gone
  EXPECT_EQ(morale.mEvents[0].mAge, 6);
  // Four more days bring the age to 10, equal to the duration, and that is enough to drop the
  // event.
  for (int i = 0; i < 4; ++i) morale.AgeEvents();
  EXPECT_TRUE(morale.mEvents.empty());
}

TEST(Morale, LevelAndFractionMapBothWays) {
  RMorale morale;
  // The fraction is 0.5 + atan(level) / (2 x atan(10)), so -10, 0 and 10 land on 0, 0.5 and 1.
  // Levels beyond 10 either way would leave that range and are clamped.
  EXPECT_NEAR(morale.ToFraction(10.0f), 1.0f, 1e-6f);
  EXPECT_NEAR(morale.FromFraction(1.0f), 10.0f, 1e-3f);
  EXPECT_NEAR(morale.FromFraction(0.0f), -10.0f, 1e-3f);
  EXPECT_NEAR(morale.ToFraction(0.0f), 0.5f, 1e-6f);
  EXPECT_FLOAT_EQ(morale.ToFraction(1000.0f), 1.0f);
  EXPECT_FLOAT_EQ(morale.ToFraction(-1000.0f), 0.0f);
  EXPECT_NEAR(morale.FromFraction(0.75f), std::tan(0.5f * std::atan(10.0f)), 1e-5f);

  RRage rage;
  // Rage is already kept as a fraction, so both directions only clamp to 0..1.
  EXPECT_FLOAT_EQ(rage.ToFraction(1.4f), 1.0f);
  EXPECT_FLOAT_EQ(rage.FromFraction(-0.2f), 0.0f);
}

TEST(Morale, ChangePostsItsLineOnlyForWholeDisplayUnits) {
  NoteRecorder notes;
  RMorale morale;
  morale.Change(5.0f, 30, "Make a Stand");
  morale.Change(0.05f, 30, "Small Thing");  // 0.05 x 10 truncates to 0
  morale.Change(-0.3f, 30, "Bad News");
  // A null reason posts no line, yet the change still counts as an event.
  morale.Change(-1.0f, 30, nullptr);
  RRage rage;
  rage.Change(0.05f, 20, "Defiance");  // rage shows on a scale of 100
  ASSERT_EQ(notes.mNotes.size(), 3u);
  EXPECT_EQ(notes.mNotes[0], "Morale Boost:\t\tMake a Stand +50");
  EXPECT_EQ(notes.mNotes[1], "Morale Drop:\t\tBad News -3");
  EXPECT_EQ(notes.mNotes[2], "Rage Boost:\t\tDefiance +5");
  // Posting and storing are separate: the change too small to show and the one without a reason
  // are stored too, so four events stand against two morale lines.
  EXPECT_EQ(morale.mEvents.size(), 4u);
}

TEST(Morale, BreakdownTruncatesAndHidesZeros) {
  GameCalendar::Get().mDay = 0.0f;
  RMorale morale;
  MoraleBaseStats stats;
  stats.mActiveCrew = 1;
  stats.mHousing = 4;
  stats.mFood = 4;
  stats.mHealthRatio = 0.75f;
  stats.mModuleCondition = 0.748f;  // -0.004: shown as 0, no colour, no sign
  morale.SetBaseSource([stats] { return stats; });
  const std::string text = morale.FactorText();
  // A factor that is zero vanishes from the text only if it is marked mHideWhenZero. Repair is not
  // marked, so it still gets a line when its value truncates to 0.
  EXPECT_EQ(text.find("Team Morale"), std::string::npos);
  EXPECT_EQ(text.find("Current Events"), std::string::npos);
  const size_t repair = text.find("Ormhold Repair:\t\t");
  ASSERT_NE(repair, std::string::npos);
  // Comparing the characters straight after the tag shows that neither a sign nor a colour tag
  // comes before the 0.
  EXPECT_EQ(text.substr(text.find("<r>", repair), 6), "<r>0\b\n");
  EXPECT_EQ(text.substr(text.find("<r>", text.find("Health")), 7), "<r>+25\b");
  EXPECT_EQ(text.front(), '\n');

  stats.mModuleCondition = 0.5f;  // -50 in the warning colour
  morale.SetBaseSource([stats] { return stats; });
  const std::string low = morale.FactorText();
  EXPECT_NE(low.find("-50<#>\b\n"), std::string::npos);
  GameCalendar::Get().mDay = 7.0f;
}

TEST(Morale, DailyStepsDriftTowardTheTargets) {
  GameCalendar::Get().mDay = 0.0f;
  RMorale morale;
  morale.Reset();
  EXPECT_FLOAT_EQ(morale.mValue, 0.0f);
  // After Reset the ring is filled throughout with the fraction of level 0, which is 0.5, so the
  // history can be read before a single day has passed.
  EXPECT_FLOAT_EQ(morale.HistoryAt(364), 0.5f);
  const float target = morale.Target();
  morale.mValue = 12.0f;  // clamped to 10 before the step
  morale.DailyTick();
  // One step keeps 29/30 of the clamped level and takes 1/30 of the target. Starting from the
  // unclamped 12 would give a result about 1.93 too high.
  EXPECT_NEAR(morale.mValue, 10.0f * 29.0f / 30.0f + target / 30.0f, 1e-4f);
  EXPECT_EQ(morale.mHistoryIndex, 1u);
  // The newest sample is the last one read from the oldest.
  EXPECT_NEAR(morale.HistoryAt(364), morale.mHistory[0], 0.0f);
  // The sample may differ from the plain fraction by up to 0.1, so this must not be tightened to
  // an exact match.
  EXPECT_NEAR(morale.mHistory[0], morale.ToFraction(morale.mValue), 0.1f + 1e-5f);

  // A new game drops the events of the game before.
  morale.Add(3.0f, 50);
  morale.Reset();
  EXPECT_TRUE(morale.mEvents.empty());

  RRage rage;
  rage.Add(0.1f, 40);
  rage.Reset();
  EXPECT_TRUE(rage.mEvents.empty());
  EXPECT_FLOAT_EQ(rage.mValue, 0.25f);
  EXPECT_FLOAT_EQ(rage.Target(), 0.25f);  // day 0
  rage.Add(0.2f, -5);                     // counts nothing at age 0
  rage.DailyTick();
  // The level first falls from 0.25 to 0.24, then is pulled back toward the target of 0.25 by 0.05
  // x 0.1, ending at 0.245.
  EXPECT_NEAR(rage.mValue, 0.24f + 0.05f * 0.1f, 1e-5f);
  rage.AgeEvents();
  EXPECT_TRUE(rage.mEvents.empty());

  // Mid-burst: x = 1/3, 1 - cos(pi) = 2.
  rage.mValue = 0.25f;
  rage.Add(0.3f, 3);
  rage.mEvents.back().mAge = 1;
  rage.DailyTick();
  // The burst adds 0.3 x 2/3 x 2 / 0.308 / 3, about 0.433, which lifts the level to about 0.673.
  // That is far above the target, so the pull back is the full 0.05, leaving about 0.623.
  const float pushed = 0.24f + 0.3f * (2.0f / 3.0f) * 2.0f / 0.308f / 3.0f;
  EXPECT_NEAR(rage.mValue, pushed - 0.05f, 1e-4f);
  GameCalendar::Get().mDay = 7.0f;
}

TEST(Morale, RageTargetReadsDifficultyAndNemesis) {
  GameCalendar::Get().mDay = 100.0f;
  RRage rage;
  // Normal (D = 0), no progress (q = 0): a = 0.5 + s x 2/3, between 0.15 and 0.35.
  EXPECT_NEAR(rage.Target(), 0.25f, 1e-5f);
  rage.SetNemesisDelta([] { return 0.75f; });
  // A delta of 0.75 gives a = 0.5 + 0.75 x 2/3 = 1, so the target is wholly the upper value, 0.35.
  EXPECT_NEAR(rage.Target(), 1.0f * 0.35f + 0.0f * 0.15f, 1e-5f);
  rage.SetNemesisDelta([] { return -3.0f; });
  // Here a = 0.5 - 2 = -1.5 and the blend is -1.5 x 0.35 + 2.5 x 0.15 = -0.15. The clamp is on the
  // result and not on a, which would have given 0.15.
  EXPECT_FLOAT_EQ(rage.Target(), 0.0f);  // clamped
  GameCalendar::Get().mDay = 7.0f;
}

TEST(Morale, SavedFormKeepsRingAndEventsAndRefusesBadRings) {
  RMorale morale;
  morale.Reset();
  morale.mValue = -3.5f;
  morale.mHistory[2] = 0.9f;
  morale.mHistoryIndex = 7;
  morale.Add(-2.0f, 40);
  morale.mEvents[0].mAge = 11;
  std::vector<uint8_t> buffer(8192);
  SArc save(false, buffer.data(), buffer.size());
  morale.Serialise(save);
  ASSERT_FALSE(save.Failed());
  const size_t size = save.Cursor();
  // In order: level, ring index, ring length, 365 samples, event count, then 12 bytes for the one
  // event, 1488 in all. The byte offsets patched below depend on this layout.
  EXPECT_EQ(size, 4u + 4u + 4u + 365u * 4u + 4u + 12u);

  RMorale loaded;
  loaded.Add(1.0f, 3);  // replaced by the loaded list
  SArc load(true, buffer.data(), size);
  loaded.Serialise(load);
  ASSERT_FALSE(load.Failed());
  EXPECT_FLOAT_EQ(loaded.mValue, -3.5f);
  EXPECT_EQ(loaded.mHistoryIndex, 7u);
  EXPECT_FLOAT_EQ(loaded.mHistory[2], 0.9f);
  ASSERT_EQ(loaded.mEvents.size(), 1u);
  EXPECT_EQ(loaded.mEvents[0].mDuration, 40);
  EXPECT_EQ(loaded.mEvents[0].mAge, 11);

  // Before version 135 there are no events: the list is emptied.
  const int version = SaveVersion;
  SaveVersion = 134;
  // Cutting 16 bytes removes the event count and the one event, which is where the older form
  // ends. SaveVersion is global, so it is put back afterwards for later tests.
  SArc old(true, buffer.data(), size - 16);
  loaded.Serialise(old);
  EXPECT_FALSE(old.Failed());
  EXPECT_TRUE(loaded.mEvents.empty());
  SaveVersion = version;

  // A sample outside 0..1 is refused.
  std::vector<uint8_t> noisy(buffer.begin(), buffer.begin() + static_cast<long>(size));
  const float nan = std::nanf("");
  // Sample 9 lies 36 bytes past the 12-byte header. NaN compares false with both bounds, so a
  // check written as below 0 or above 1 would let it through.
  std::memcpy(noisy.data() + 12 + 4 * 9, &nan, 4);
  SArc noisyLoad(true, noisy.data(), noisy.size());
  RMorale third;
  third.Serialise(noisyLoad);
  EXPECT_TRUE(noisyLoad.Failed());

  // A level or an amount past +-1e6, and an age below 0 or past any campaign, are refused.
  struct Patch {
    // Offset 0 is the level. The event starts at 12 + 1460 + 4 = 1476 with its amount, followed by
    // its duration at 1480 and its age at 1484.
    size_t offset;
    float f;
    int32_t i;
    bool isFloat;
  } patches[] = {{0, 3e7f, 0, true}, {1476, 1e30f, 0, true}, {1484, 0, -1, false}, {1484, 0, 2000000000, false}};
  for (const Patch& patch : patches) {
    std::vector<uint8_t> bytes(buffer.begin(), buffer.begin() + static_cast<long>(size));
    if (patch.isFloat)
      std::memcpy(bytes.data() + patch.offset, &patch.f, 4);
    else
      std::memcpy(bytes.data() + patch.offset, &patch.i, 4);
    SArc in(true, bytes.data(), bytes.size());
    RMorale target;
    target.Serialise(in);
    EXPECT_TRUE(in.Failed()) << patch.offset;
  }

  // A ring of 0 samples, and an index outside its ring, are refused.
  for (auto [index, count] : {std::pair<uint32_t, int32_t>{0, 0}, {5, 5}, {0, -2}}) {
    std::vector<uint8_t> bad(64, 0);
    SArc write(false, bad.data(), bad.size());
    float value = 1.0f;
    write.SerialiseFloat(value);
    write.SerialiseUInt(index);
    write.SerialiseInt(count);
    RRage rage;
    SArc read(true, bad.data(), bad.size());
    rage.Serialise(read);
    EXPECT_TRUE(read.Failed()) << index << " " << count;
    // A refused load leaves the ring at the size it was built with, so the tracker can still be
    // indexed.
    EXPECT_EQ(rage.mHistory.size(), 3650u);
  }
}

TEST(Morale, RingOfLengthZeroKeepsOneSample) {
  // The smallest possible tracker: both constructor arguments are 0 and the fractions pass through
  // unchanged, so only the ring's own handling is tested.
  struct Flat : RTracker {
    Flat() : RTracker(0, 0) {}
    const char* Name() const override { return "Flat"; }
    void Reset() override { FillHistory(0.3f); }
    void DailyTick() override { PushSample(0.7f); }
    float ToFraction(float v) const override { return v; }
    float FromFraction(float f) const override { return f; }
  } flat;
  ASSERT_EQ(flat.mHistory.size(), 1u);
  flat.DailyTick();
  // With one slot the index wraps back to 0 after each push, and reading at 5 wraps to that same
  // slot. A ring left empty would have no slot to write to or wrap on.
  EXPECT_EQ(flat.mHistoryIndex, 0u);
  EXPECT_FLOAT_EQ(flat.HistoryAt(5), 0.7f);
}

}  // namespace
