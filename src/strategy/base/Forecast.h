#pragma once
// How the campaign is going: the forecast ("F. A. T. E."), a running score
// of success from -100 to 100 that battles and vault fragments move and
// whose first fall to 0 fails the campaign, and the nemesis level, the
// enemy's adaptive strength that follows a weighted mean of recent battle
// balance scores against a target set by difficulty and progress.

#include <cstdint>
#include <string>
#include <vector>

class SArc;

// What the two records read of the rest of the game; the owners of the
// clock, the world map, the event scheduler and the battle install it once
// they exist. Without it: time 0, 0 % discovered, no card, no score, no grade.
class ForecastLinks {
 public:
  virtual ~ForecastLinks() = default;
  static ForecastLinks* Get();
  static void Install(ForecastLinks* links);  // null removes it

  virtual double RealTime() const = 0;
  virtual int DiscoveredPercent() const = 0;
  // An information card in the event scheduler's queue 6 with the picture
  // of a region.
  virtual void QueueCard(const std::string& title, const std::string& body, int region) = 0;
  // The finished battle's balance score and grade text.
  virtual float BalanceScore() const = 0;
  virtual std::string GradeText() const = 0;
};

struct FateLogEntry {
  int32_t mDay = 0;
  int32_t mReason = 0;  // battle result kind 1..4, -1 vault fragments
  float mDelta = 0;
  float mFate = 0;
};

class FateRecord {
 public:
  void Reset();
  void Change(float delta, int reason);
  // At the end of every battle: kind 1 victory, 2 defeat, 3 retreat, 4 mission complete.
  void BattleResult(int kind, float penalty);
  void AddVaultFragments(int count);
  std::string ReportText() const;
  bool Failed() const { return mFailDay > 0; }
  void Serialise(SArc& arc);
  // "Out/Balance/FateSim.csv"; false when the file cannot be written.
  bool WriteSimCsv() const;

  float mFate = 50;
  float mLowestFate = 50;
  int32_t mFailDay = -1;
  std::vector<FateLogEntry> mLog;
};

// The forecast's victory gain by the player side's damage ratio: 4, 2, 1, -2, -5.
float FateVictoryDelta(float damageRatio);
// clamp(int(n / 100 x 9), 0, 8), 9 at exactly 100.
int FateBand(int n);
const char* FateRankName(int n);
// UI entry 9 pulsing between 40 % and 100 % opacity with the real time.
uint32_t FateColour();
uint32_t FateColourFor(int n);
std::string FateDeltaText(int n);

struct NemesisEntry {
  float mScore = 0;
  float mResult = 0;
  int32_t mEncounter = 0;
  int32_t mFinished = 0;
  float mDelta = 0;
  float mLevel = 0;
};

class NemesisRecord {
 public:
  // The battles the record keeps, the newest: one a day over the ten years
  // of a campaign. The level reads the last 24 of them.
  static constexpr int32_t kMaxBattles = 3650;

  void Reset();
  // The battle joins the history, the oldest leaving a full one.
  void RecordBattle(int kind, int encounter);
  // 10^(level - 1) while "ENABLE_NEMESIS" is on, else 1.37.
  float Multiplier() const;
  // Loading refuses more than kMaxBattles battles.
  void Serialise(SArc& arc);
  // "Out/Balance/Nemesis.csv"; false when the file cannot be written.
  bool WriteCsv() const;

  float mLevel = 1.0f;
  float mDelta = 0;
  std::vector<NemesisEntry> mBattles;

 private:
  void Update();
};
