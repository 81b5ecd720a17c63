#include "devtools/progress/ProgressLog.h"

#include <algorithm>
#include <limits>
#include <string>
#include <utility>

#include "app/clock/GameClock.h"
#include "core/files/SArc.h"
#include "devtools/progress/PlayerProgress.h"
#include "devtools/progress/ProgressStats.h"
#include "research/TechItem.h"
#include "strategy/base/OutputFile.h"
#include "strategy/base/Player.h"
#include "strategy/calendar/GameCalendar.h"
#include "strategy/links/ProgressLinks.h"

namespace {

// A turn without counters: its counter count, time stamp, month and insight.
constexpr size_t kMinTurnBytes = 4 + 8 + 4 + 4;
// A counter: its type, item, sub and count. A turn's counters are bounded
// only by the bytes the file still holds.
constexpr size_t kCounterBytes = 4 * 4;

const char* const kActionNames[kProgressActionCount] = {"RES", "RESU", "BUILD", "MODU", "CRYO", "RESUS"};

// The whole part of a value, held inside the type's range (0 for NaN).
template <class T>
T Truncated(double value) {
  if (!(value == value)) return 0;
  constexpr double lowest = static_cast<double>(std::numeric_limits<T>::min());
  constexpr double highest = static_cast<double>(std::numeric_limits<T>::max());
  if (value <= lowest) return std::numeric_limits<T>::min();
  if (value >= highest) return std::numeric_limits<T>::max();
  return static_cast<T>(value);
}

ProgressTurn StampedTurn(float insight) {
  ProgressTurn turn;
  turn.mTimeStamp = Truncated<int64_t>(GameClock::TotalRealTime());
  turn.mMonth = GameCalendar::Get().mMonthIndex;
  turn.mInsight = Truncated<int32_t>(insight);
  return turn;
}

// The player's insight: the total that follows the unspent points.
ProgressTurn StampedTurn() { return StampedTurn(CPlayer::Get().mInsightTotal); }

std::string ItemName(int32_t item) {
  const TechItem* tech = item >= 0 ? TechAt(item) : nullptr;
  return tech ? tech->mName : std::string();
}

}  // namespace

ProgressLog::ProgressLog() { mTurns.push_back(StampedTurn(0.0f)); }

ProgressLog& ProgressLog::Get() { return PlayerProgress::OfPlayer().mLog; }

void ProgressLog::Reset() {
  mTurns.clear();
  StartTurn(0);
}

void ProgressLog::StartTurn() { StartTurn(ProgressStats::EncounterCount()); }

void ProgressLog::StartTurn(int32_t n) {
  if (n >= kMaxProgressTurns) n = kMaxProgressTurns - 1;
  if (TurnCount() > n) return;
  // Every turn added now carries the same stamp.
  const ProgressTurn turn = StampedTurn();
  while (TurnCount() <= n) mTurns.push_back(turn);
}

void ProgressLog::Count(int32_t type, int32_t count, int32_t item, int32_t sub) {
  if (mTurns.empty()) StartTurn(0);
  std::vector<ProgressCounter>& counters = mTurns.back().mCounters;
  for (ProgressCounter& counter : counters) {
    if (counter.mType == type && counter.mItem == item && counter.mSub == sub) {
      // A loaded count may already be near the end of its range: it stops there.
      const int64_t sum = int64_t{counter.mCount} + count;
      counter.mCount = static_cast<int32_t>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                                                std::numeric_limits<int32_t>::max()));
      return;
    }
  }
  counters.push_back(ProgressCounter{type, item, sub, count});
}

const char* ProgressLog::ActionName(int32_t type) {
  return type >= 0 && type < kProgressActionCount ? kActionNames[type] : "";
}

void ProgressLog::Dump() const {
  std::string file;
  PrepareOutputFile(file, "Out\\ProgressScriptEnc.csv", false);
  AppendToFile(file, "Enc,PAction,Type,Count,Sub\n");
  for (size_t i = 0; i < mTurns.size(); ++i) {
    for (const ProgressCounter& counter : mTurns[i].mCounters) {
      const std::string sub = counter.mSub < 0 ? std::string() : std::to_string(counter.mSub);
      AppendToFile(file, "%d,%s,%s,%d,%s\n", static_cast<int>(i), ActionName(counter.mType),
                   ItemName(counter.mItem).c_str(), counter.mCount, sub.c_str());
    }
  }

  PrepareOutputFile(file, "Out\\ProgressScriptTurn.csv", false);
  AppendToFile(file, "Enc,Month,TimeStamp,Insight\n");
  for (size_t i = 0; i < mTurns.size(); ++i) {
    const ProgressTurn& turn = mTurns[i];
    const int32_t lowStamp = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(turn.mTimeStamp)));
    AppendToFile(file, "%d,%d,%d,%d\n", static_cast<int>(i), turn.mMonth, lowStamp, turn.mInsight);
  }
}

void ProgressLog::Serialise(SArc& arc) {
  const bool loading = arc.IsLoading();
  // Each count is checked against the bytes left before anything is made,
  // and a load replaces the turns only once the whole log has read.
  int32_t turns = TurnCount();
  if (!arc.SerialiseCount(turns, kMaxProgressTurns, kMinTurnBytes)) return;
  std::vector<ProgressTurn> loaded;
  if (loading) loaded.assign(static_cast<size_t>(turns), ProgressTurn{});
  for (ProgressTurn& turn : loading ? loaded : mTurns) {
    int32_t counters = static_cast<int32_t>(turn.mCounters.size());
    if (!arc.SerialiseCount(counters, std::numeric_limits<int32_t>::max(), kCounterBytes)) return;
    if (loading) turn.mCounters.assign(static_cast<size_t>(counters), ProgressCounter{});
    for (ProgressCounter& counter : turn.mCounters) {
      arc.SerialiseInt(counter.mType);
      arc.SerialiseInt(counter.mItem);
      arc.SerialiseInt(counter.mSub);
      arc.SerialiseInt(counter.mCount);
    }
    arc.SerialiseInt64(turn.mTimeStamp);
    arc.SerialiseInt(turn.mMonth);
    arc.SerialiseInt(turn.mInsight);
    if (arc.Failed()) return;
  }
  if (loading) mTurns = std::move(loaded);
}
