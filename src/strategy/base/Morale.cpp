/*
 * Runs two levels, morale and rage, on a shared base that holds the level, a ring of samples and a
 * list of timed events. A daily tick works out a target, moves the level toward it and pushes a
 * noisy fraction of it into the ring; the noise never feeds back into the level. Morale lets
 * events shift its target, while rage adds them straight to the level. Neither tick ages the
 * events, so AgeEvents needs its own call for them to fade and expire.
 */
#include "strategy/base/Morale.h"

#include <algorithm>
#include <cmath>

#include "core/files/SArc.h"
#include "core/math/Noise.h"
#include "core/math/NumberText.h"
#include "gui/text/MarkupStyles.h"
#include "strategy/calendar/GameCalendar.h"
#include "strategy/difficulty/Difficulty.h"
#include "strategy/links/CampaignLinks.h"
#include "strategy/rules/Rule.h"
#include "strategy/rules/RuleLinks.h"

namespace {
// atan(10) in single precision: fractions 0, 0.5 and 1 are -10, 0 and +10.
const float kMoraleK = std::atan(10.0f);
constexpr float kPi = 3.14159265358979f;
// The longest ring a saved game may carry: ten years of daily samples.
constexpr uint32_t kMaxHistory = 3650;
// Older than any campaign: a loaded age past it is not a saved age.
constexpr int32_t kMaxEventAge = 100000;

int Today() { return GameCalendar::Get().GetDay(); }

RuleQuery EmptyQuery(int jobFilter) {
  RuleQuery query;
  query.mJobFilter = jobFilter;
  return query;
}
}  // namespace

float EncThreatProgress() {
  const BattleLinks* battle = BattleLinks::Get();
  return battle ? std::clamp(battle->ThreatProgress(), 0.0f, 1.0f) : 0.0f;
}

bool CheckLoadedNumbers(SArc& arc, std::initializer_list<float> values) {
  // The test is a negated <= because every comparison with NaN is false, so NaN fails it just as
  // infinities and large values do.
  for (float v : values)
    if (!(std::fabs(v) <= 1e6f)) {
      arc.Reject();
      return false;
    }
  return true;
}

float TrackerEventPhase(const TrackerEvent& event) {
  if (event.mDuration == 0) return 1.0f;
  return static_cast<float>(event.mAge) / static_cast<float>(event.mDuration);
}

// ---- RTracker

RTracker::RTracker(int historyLength, int graphSpan)
    : mGraphSpan(graphSpan), mHistory(static_cast<size_t>(std::max(historyLength, 1)), 0.0f) {}

// The event is added whether or not a notice follows. The displayed number is truncated toward
// zero, so a morale change of 0.05, at scale 10, gives 0 and posts nothing.
void RTracker::Change(float amount, int duration, const char* reason) {
  Add(amount, duration);
  if (!reason) return;
  const int n = static_cast<int>(amount * DisplayScale());
  if (std::abs(n) < 1) return;
  Notify(std::string(Name()) + " " + (n > 0 ? "Boost" : "Drop") + ":\t\t" + reason + " " + SignedIntToString(n));
}

void RTracker::Add(float amount, int duration) { mEvents.push_back({amount, duration, 0}); }

// Ages first and drops second: an event of duration 3 survives at ages 1 and 2 and goes on the
// third call, and one of duration 0 goes on the first.
void RTracker::AgeEvents() {
  for (TrackerEvent& event : mEvents) ++event.mAge;
  std::erase_if(mEvents, [](const TrackerEvent& event) { return event.mAge >= event.mDuration; });
}

// The write index points at the oldest sample, so k = 0 reads that one and k = -1 the newest. The
// second modulo brings a negative remainder back into range: with 365 samples, index 0 and k = -1,
// it is -1, then 364.
float RTracker::HistoryAt(int k) const {
  const int64_t size = static_cast<int64_t>(mHistory.size());
  const int64_t at = ((static_cast<int64_t>(k) + mHistoryIndex) % size + size) % size;
  return mHistory[static_cast<size_t>(at)];
}

void RTracker::PushSample(float sample) {
  if (mHistoryIndex >= mHistory.size()) mHistoryIndex = 0;
  mHistory[mHistoryIndex] = sample;
  mHistoryIndex = (mHistoryIndex + 1) % static_cast<uint32_t>(mHistory.size());
}

void RTracker::FillHistory(float sample) {
  mHistoryIndex = 0;
  std::fill(mHistory.begin(), mHistory.end(), std::clamp(sample, 0.0f, 1.0f));
}

void RTracker::Serialise(SArc& arc) {
  arc.SerialiseFloat(mValue);
  arc.SerialiseUInt(mHistoryIndex);
  int32_t count = static_cast<int32_t>(mHistory.size());
  arc.SerialiseInt(count);
  if (arc.IsLoading()) {
    if (!CheckLoadedNumbers(arc, {mValue})) return;
    if (arc.Failed() || count < 1 || static_cast<uint32_t>(count) > kMaxHistory ||
        mHistoryIndex >= static_cast<uint32_t>(count)) {
      arc.Reject();
      return;
    }
    mHistory.assign(static_cast<size_t>(count), 0.0f);
  }
  for (float& sample : mHistory) {
    arc.SerialiseFloat(sample);
    // The graphs draw the samples: one outside 0..1 is not a saved sample.
    if (arc.IsLoading() && !(sample >= 0.0f && sample <= 1.0f)) {
      arc.Reject();
      return;
    }
  }
  // Saves older than version 135 carry no events, so the list is emptied before the early return;
  // otherwise a load would keep those of the running game.
  if (arc.IsLoading()) mEvents.clear();
  if (SaveVersion < 135) return;
  int32_t events = static_cast<int32_t>(mEvents.size());
  arc.SerialiseInt(events);
  if (arc.IsLoading()) {
    // Each event takes 12 bytes: a count the source cannot hold is refused.
    if (arc.Failed() || events < 0 || static_cast<size_t>(events) > arc.Remaining() / 12) {
      arc.Reject();
      return;
    }
    mEvents.resize(static_cast<size_t>(events));
  }
  for (TrackerEvent& event : mEvents) {
    arc.SerialiseFloat(event.mAmount);
    arc.SerialiseInt(event.mDuration);
    arc.SerialiseInt(event.mAge);
    if (arc.IsLoading() && !CheckLoadedNumbers(arc, {event.mAmount})) return;
    // Ages only grow from 0, one a day.
    if (arc.IsLoading() && (event.mAge < 0 || event.mAge > kMaxEventAge)) {
      arc.Reject();
      return;
    }
  }
}

void RTracker::CopySaved(const RTracker& from) {
  mValue = from.mValue;
  mHistoryIndex = from.mHistoryIndex;
  mHistory = from.mHistory;
  mEvents = from.mEvents;
}

// ---- RMorale

float MoraleOverfill(float demand, float supply) {
  // The floor of 8 keeps a small or zero supply from dividing by almost nothing: demand 10 against
  // supply 4 gives 6 / 8 = 0.75, and 30 against 20 gives 0.5.
  return std::clamp((demand - supply) / std::max(supply, 8.0f), 0.0f, 1.0f);
}

RMorale::RMorale() : RTracker(365, 365) { BuildFactors(); }

float RMorale::ToFraction(float value) const {
  // Maps the level onto 0..1 along an arctangent, steep around 0 and flat near the ends: 0 gives
  // 0.5, 1 gives about 0.77 and 10 gives 1.
  return std::clamp(std::atan(value) * 0.5f / kMoraleK + 0.5f, 0.0f, 1.0f);
}

float RMorale::FromFraction(float fraction) const {
  return std::tan((std::clamp(fraction, 0.0f, 1.0f) - 0.5f) * 2.0f * kMoraleK);
}

void RMorale::Reset() {
  // A new game starts with no events left from an earlier one.
  mEvents.clear();
  mValue = 0;
  FillHistory(0.5f);
  // The last sample's fraction, 0.5, is a level of 0.
  mValue = FromFraction(mHistory.back());
}

// Reads the statistics stored by the last Target call. With 10 medics at a rule result of 1.2 and
// 30 engineers at 1.0, the mean is 0.2 * 10 / 40 = 0.05; no staff at all gives 0.
float RMorale::TeamMoraleMean() const {
  static RuleHandle team("Team Morale");
  // Job filters of the three staff groups: medical 7, engineers 5, researchers 6.
  const int filters[3] = {7, 5, 6};
  float sum = 0;
  int heads = 0;
  for (int g = 0; g < 3; ++g) {
    const int count = mStats.mStaffCount[g];
    if (count <= 0) continue;
    sum += (team.Apply(1.0f, EmptyQuery(filters[g])) - 1.0f) * static_cast<float>(count);
    heads += count;
  }
  return heads > 0 ? sum / static_cast<float>(heads) : 0.0f;
}

// The lambdas capture this, which holds because a tracker can't be copied. The order of the calls
// is the order of the lines in FactorText.
void RMorale::BuildFactors() {
  auto add = [this](const char* name, bool hide, std::function<float()> compute) {
    auto factor = std::make_unique<MoraleFactor>();
    factor->mName = name;
    factor->mHideWhenZero = hide;
    factor->mCompute = std::move(compute);
    mFactors.push_back(std::move(factor));
  };
  // Enough housing gives a flat 0.5, and a shortage drops at once to -0.25 or lower: 30 crew in 20
  // places give -(0.5 + 0.5) * 0.5 = -0.5.
  add("Quarters", false, [this] {
    const float a = static_cast<float>(mStats.mActiveCrew), h = static_cast<float>(mStats.mHousing);
    return h < a ? -(MoraleOverfill(a, h) + 0.5f) * 0.5f : 0.5f;
  });
  add("Food", false, [this] {
    static RuleHandle diet("Morale from Diet");
    const float a = static_cast<float>(mStats.mActiveCrew), f = static_cast<float>(mStats.mFood);
    if (f < a) return -(2.0f * MoraleOverfill(a, f) + 0.5f) * 0.5f;
    return 0.5f * diet.Apply(1.0f, EmptyQuery(-1));
  });
  add("Health", false, [this] { return mStats.mActiveCrew != 0 ? mStats.mHealthRatio - 0.5f : 0.0f; });
  add("Team Morale", true, [this] {
    static RuleHandle morale("Morale");
    return 2.0f * TeamMoraleMean() + 2.0f * (morale.Apply(1.0f, EmptyQuery(-1)) - 1.0f);
  });
  add("Workplace Crowding", true, [this] {
    float sum = 0;
    for (int g = 0; g < 3; ++g) {
      const float heads = static_cast<float>(mStats.mStaffCount[g]);
      const float capacity = static_cast<float>(mStats.mStaffCapacity[g]);
      if (capacity < heads) sum += -0.25f * MoraleOverfill(heads, capacity);
    }
    return sum;
  });
  add("Ormhold Repair", false, [this] { return (mStats.mModuleCondition - 0.75f) * 2.0f; });
  // Compares progress with elapsed time: at day 1642 f is 0.5, so p = 0.25 gives -0.5. After day
  // 2920 a further penalty grows over 730 days, up to 2 at no progress and 0.5 at full progress.
  add("Campaign Progress", false, [] {
    const float day = static_cast<float>(Today());
    const float p = EncThreatProgress();
    const float f = std::min(day / 3284.0f, 1.0f);
    float r = f <= 0.0f ? 2.0f * 0.25f : 2.0f * (p - f);
    if (day > 2920.0f) r -= (2.0f - 1.5f * p) * std::clamp((day - 2920.0f) / 730.0f, 0.0f, 1.0f);
    return r;
  });
  add("Current Events", true, [this] {
    float s = 0;
    for (const TrackerEvent& event : mEvents) s += event.mAmount * (1.0f - TrackerEventPhase(event));
    return std::atan(s / 3.0f);
  });
}

float RMorale::Target() {
  // The recount comes first because the factors read it. Each result stays in its factor for
  // FactorText to print.
  mStats = mBaseSource ? mBaseSource() : MoraleBaseStats{};
  float target = DifficultyMoraleBase() - 0.5f;
  for (auto& factor : mFactors) {
    factor->mValue = factor->mCompute();
    target += factor->mValue;
  }
  return target;
}

void RMorale::DailyTick() {
  mValue = std::clamp(mValue, -10.0f, 10.0f);
  const float target = Target();
  // Moves the level one thirtieth of the way to the target: from 0 with a target of 3 it goes to
  // 0.1.
  mValue = mValue * 0.96666664f + target * 0.033333335f;
  const float noise = ValueNoiseOctaves(static_cast<float>(Today()) * 0.317f, 7.3f);
  PushSample(std::clamp(ToFraction(mValue) - 0.1f + noise * 0.2f, 0.0f, 1.0f));
}

void RMorale::BeginBattle() {
  static RuleHandle assault("Assault Morale");
  static RuleHandle squad("Squad Morale");
  const RuleQuery query = EmptyQuery(9);
  float m = MoraleFraction();
  m = assault.Apply(m, query);
  mBattleMorale = squad.Apply(m, query);
}

std::string RMorale::FactorText() {
  Target();
  std::string text = "\n";
  for (const auto& factor : mFactors) {
    const int n = static_cast<int>(factor->mValue * 100.0f);
    if (n == 0 && factor->mHideWhenZero) continue;
    text += MarkupHeading(factor->mName + ":\t\t") + "       <r>";
    if (n < 0) text += UIColourTag(9);
    text += SignedIntToString(n);
    if (n < 0) text += "<#>";
    text += "\b\n";
  }
  return text;
}

// ---- RRage

float RRage::ToFraction(float value) const { return std::clamp(value, 0.0f, 1.0f); }
float RRage::FromFraction(float fraction) const { return std::clamp(fraction, 0.0f, 1.0f); }

void RRage::Reset() {
  mEvents.clear();
  FillHistory(0.25f);
  mValue = FromFraction(0.25f);
}

float RRage::Target() const {
  const float day = static_cast<float>(Today());
  if (std::clamp(day / 3650.0f, 0.0f, 1.0f) <= 0.0f) return 0.25f;
  const float d = DifficultyRageFactor();
  const float s = mNemesisDelta ? mNemesisDelta() : 0.0f;
  const float p = EncThreatProgress();
  // Progress weighs most early on: p = 0.5 already gives q = 0.75, with low 0.4125 and high
  // 0.8375. The result lies between them by a, so a = 0.5 gives 0.625.
  const float q = 1.0f - (1.0f - p) * (1.0f - p);
  const float a = d + s * 0.5f / 0.75f + 0.5f;
  const float low = 0.15f * (1.0f - q) + 0.5f * q;
  const float high = 0.35f * (1.0f - q) + q;
  return std::clamp(a * high + (1.0f - a) * low, 0.0f, 1.0f);
}

void RRage::DailyTick() {
  mValue = std::clamp(mValue - 0.01f, 0.0f, 1.0f);
  for (const TrackerEvent& event : mEvents) {
    // An event of duration 0 has run out and adds nothing.
    if (event.mDuration == 0) continue;
    // Nothing is added at age 0; the push peaks around a third of the duration and is 0 again at
    // two thirds. An amount of 0.1 over 30 days adds about 0.0144 at age 10.
    const float x = TrackerEventPhase(event);
    mValue += event.mAmount * (1.0f - x) * (1.0f - std::cos(3.0f * kPi * x)) / 0.308f /
              static_cast<float>(event.mDuration);
  }
  const float target = Target();
  // The step is half the gap, up to 0.05, so the first correction cannot cross the target and set
  // off the second: a gap of 0.04 moves by 0.02.
  const float d = std::clamp(std::fabs(mValue - target) / 0.1f, 0.0f, 1.0f);
  if (mValue < target) mValue += 0.05f * d;
  if (mValue > target) mValue -= 0.05f * d;
  const float noise = ValueNoiseOctaves(static_cast<float>(Today()) / 11.0f, 7.3f);
  PushSample(std::clamp(ToFraction(mValue) + (noise - 0.5f) * 0.25f, 0.0f, 1.0f));
}
