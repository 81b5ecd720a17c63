#pragma once
// The two daily trackers of the campaign: the crew's morale, which drifts
// toward a target made of eight factors of the base's condition plus its
// timed events, and the enemy's rage, which drifts toward a target set by
// difficulty, the nemesis level and campaign progress. Each keeps a ring of
// one sample per day for the graphs.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

class SArc;

struct TrackerEvent {
  float mAmount = 0;     // in the tracker's units
  int32_t mDuration = 0; // days
  int32_t mAge = 0;      // days since it was added
};

class RTracker {
 public:
  // A history of length 0 is refused: the ring keeps at least one sample.
  RTracker(int historyLength, int graphSpan);
  virtual ~RTracker() = default;
  RTracker(const RTracker&) = delete;
  RTracker& operator=(const RTracker&) = delete;

  virtual const char* Name() const = 0;
  virtual float DisplayScale() const { return 100.0f; }
  // A new game: the level and the ring start afresh and the timed events
  // of an earlier game are dropped.
  virtual void Reset() = 0;
  virtual void DailyTick() = 0;
  virtual float ToFraction(float value) const = 0;
  virtual float FromFraction(float fraction) const = 0;

  // Adds a timed event; with a reason, posts "<Name> Boost|Drop:\t\t<reason> +n".
  void Change(float amount, int duration, const char* reason);
  void Add(float amount, int duration);
  void AgeEvents();
  // The sample k days after the oldest.
  float HistoryAt(int k) const;
  float MoraleFraction() const { return ToFraction(mValue); }
  // Rejects the archive for an empty or oversized ring, an index outside it,
  // a level that is not a number or a sample outside 0..1.
  void Serialise(SArc& arc);
  // What Serialise moves (level, ring and events), from another tracker.
  void CopySaved(const RTracker& from);

  float mValue = 0;
  uint32_t mHistoryIndex = 0;
  int32_t mGraphSpan = 0;
  std::vector<float> mHistory;
  std::vector<TrackerEvent> mEvents;

 protected:
  void PushSample(float sample);
  void FillHistory(float sample);
};

// Loaded levels, amounts and scores are stepped, summed and cast: a value
// that is not finite or lies beyond +-1e6 rejects the archive (false).
bool CheckLoadedNumbers(SArc& arc, std::initializer_list<float> values);

// How far an event has run through its duration, age / duration; an event
// of duration 0 counts as run out (1) rather than dividing by zero.
float TrackerEventPhase(const TrackerEvent& event);

// What the morale factors read of the base, recounted before each target.
// Staff groups: 0 medical staff, 1 engineers, 2 researchers.
struct MoraleBaseStats {
  int mActiveCrew = 0;
  int mHousing = 0;
  int mFood = 0;
  float mHealthRatio = 0;      // the crew's average health ratio
  float mModuleCondition = 1;  // the base's average module condition
  int mStaffCount[3] = {};
  int mStaffCapacity[3] = {};
};

// clamp((demand - supply) / max(supply, 8), 0, 1).
float MoraleOverfill(float demand, float supply);

struct MoraleFactor {
  std::string mName;
  float mValue = 0;
  std::function<float()> mCompute;
  bool mHideWhenZero = false;
};

class RMorale : public RTracker {
 public:
  RMorale();
  ~RMorale() override = default;

  const char* Name() const override { return "Morale"; }
  float DisplayScale() const override { return 10.0f; }
  void Reset() override;
  void DailyTick() override;
  float ToFraction(float value) const override;
  float FromFraction(float fraction) const override;

  // The player's recount of its base statistics; none reads an empty base.
  void SetBaseSource(std::function<MoraleBaseStats()> source) { mBaseSource = std::move(source); }
  float Target();
  std::string FactorText();
  void BeginBattle();
  // The staff-weighted mean of "Team Morale" - 1 for the three staff groups.
  float TeamMoraleMean() const;

  float mBattleMorale = 0;
  std::vector<std::unique_ptr<MoraleFactor>> mFactors;

 private:
  void BuildFactors();
  MoraleBaseStats mStats;
  std::function<MoraleBaseStats()> mBaseSource;
};

class RRage : public RTracker {
 public:
  RRage() : RTracker(3650, 3650) {}

  const char* Name() const override { return "Rage"; }
  void Reset() override;
  void DailyTick() override;
  float ToFraction(float value) const override;
  float FromFraction(float fraction) const override;

  // The nemesis level's last delta; none reads 0.
  void SetNemesisDelta(std::function<float()> delta) { mNemesisDelta = std::move(delta); }
  float Target() const;

 private:
  std::function<float()> mNemesisDelta;
};

// Finished encounters / 200 clamped to 0..1, from the battle links (0 without).
float EncThreatProgress();
