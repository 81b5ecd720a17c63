/*
 * Runs a square grid of battles between critter subclasses and turns the ratings into a table and
 * a power per subclass. BalanceTrial::Start sizes the table, reads the threats and writes the file
 * headers. For each battle PopulateSide asks GroupCounts how many groups to field, and Report
 * stores the rating in mBalance. When the grid is done, OnGridEnd derives the powers from that
 * table, moves to another encounter and rewinds. The free functions reach the trial through
 * gTrial, which CreateTrial must have filled first.
 */
#include "devtools/trials/BalanceThreat.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "battle/CritterClass.h"
#include "battle/RArena.h"
#include "battle/RBattlefield.h"
#include "battle/Spawning.h"
#include "battle/TrialStepLinks.h"
#include "battle/encounters/EncImp.h"
#include "battle/encounters/EncTable.h"
#include "core/math/NumberText.h"
#include "devtools/trials/AspectTrackers.h"
#include "devtools/trials/CombatTrials.h"
#include "devtools/trials/RankRating.h"
#include "devtools/trials/TrialEncounters.h"
#include "events/story/StoryLinks.h"
#include "platform/os/CRand.h"
#include "strategy/base/OutputFile.h"

namespace BalanceThreat {

namespace {

constexpr float kTimeLimit = 90.0f;
constexpr float kDamageLimit = 0.5f;

std::unique_ptr<BalanceTrial> gTrial;

// A subclass without a row still yields a field, an empty one, so the columns stay aligned with
// the subclass indices.
std::string SubClassName(int i) {
  const CritterUnit* row = CritterUnit::Get(i);
  return CsvField(row ? row->mName : std::string());
}

std::string QuotedLabel(int i) {
  std::string label;
  Label(label, i);
  return CsvField(label);
}

// The class of subclass i and its slot there; false when either is missing.
bool ClassAndSlot(int i, int& classIndex, int& slot) {
  // Both outputs are written even on failure. A missing row passes class -1 on, and the slot
  // lookup alone decides the result.
  const CritterUnit* row = CritterUnit::Get(i);
  classIndex = row ? row->mCritter : -1;
  slot = SubClassSlot(classIndex, i);
  return slot >= 0;
}

}  // namespace

BalanceTrial* Trial() { return gTrial.get(); }
void CreateTrial() {
  // A second call keeps the existing trial together with its balance table and experiment count.
  if (!gTrial) gTrial = std::make_unique<BalanceTrial>();
}
void DeleteTrial() {
  // CurrentTrial is moved to the encounter trial before the reset, or it would be left pointing at
  // a deleted object.
  if (CurrentTrial == gTrial.get()) CurrentTrial = &CombatTrials::Encounters();
  gTrial.reset();
}

void Start() {
  if (!gTrial) return;
  StoryShowScreen(-1);
  TrialMgr::Begin(gTrial.get());
}

void GroupCounts(float ta, float tb, int& g1, int& g2) {
  const int most = EncTable::kMaxGroups;
  // Written as a negated comparison so that NaN is caught too; an infinite threat would turn the
  // divisions below into NaN.
  if (!(ta > 0.0f) || !(tb > 0.0f) || !std::isfinite(ta) || !std::isfinite(tb)) {
    g1 = g2 = 10;
    return;
  }
  // Before rounding, g1 x ta and g2 x tb are the same number and the counts add up to 20. Threats
  // 100 and 300 have the mean 200, which gives 15 and 5 groups, or 1500 threat on each side.
  const double m = (double(ta) + double(tb)) / 2.0;
  // Each count is held at the most groups before it becomes an integer, so
  // a threat a million times another cannot overflow or spawn a horde.
  auto whole = [most](double v) { return static_cast<int>(std::min(v, double(most))); };
  g1 = whole(10.0 * tb / m);
  g2 = whole(10.0 * ta / m);
  // A count this small loses too much to rounding, so it is fixed at 1 and the other is taken from
  // the plain ratio. Threats 3900 and 100 first give 0 and 19; this makes them 1 and 39, before
  // the cap.
  if (g1 <= 1) {
    g1 = 1;
    g2 = whole(double(ta) / tb);
  } else if (g2 <= 1) {
    g1 = whole(double(tb) / ta);
    g2 = 1;
  }
  g1 = std::max(g1, 1);
  g2 = std::max(g2, 1);
}

int SubClassSlot(int classIndex, int subclass) {
  const CritterClass* c = CritterClass::Get(classIndex);
  if (!c) return -1;
  // The slot is the index within mUnits, the form in which UnitPower and SpawnActorGroups are
  // given a subclass here.
  const auto it = std::find(c->mUnits.begin(), c->mUnits.end(), subclass);
  return it == c->mUnits.end() ? -1 : static_cast<int>(it - c->mUnits.begin());
}

void Label(std::string& out, int i) { SubClassLabel(out, i); }

void TimeText(std::string& out, float milliseconds) {
  // Negative times and NaN become 0, and fractions of a second are dropped. 3723000 ms is 3723 s,
  // printed as 1h2m3s without padding.
  const long long s = milliseconds > 0.0f ? static_cast<long long>(milliseconds / 1000.0f) : 0;
  out = std::to_string(s / 3600) + "h" + std::to_string((s / 60) % 60) + "m" + std::to_string(s % 60) + "s";
}

void ProgressText(std::string& text) {
  const RArena* arena = RArena::Get();
  BalanceTrial* trial = gTrial.get();
  if (!arena || !arena->mSimulationFlag || !trial || CurrentTrial != trial) return;
  int row, a, b, repeat;
  TrialMgr::CellOf(row, a, b, repeat);
  const float t = trial->mTimer ? trial->mTimer->ElapsedMs() : 0.0f;
  const std::string n = std::to_string(trial->mCount);
  std::string duration;
  TimeText(duration, t);
  text += "\n\n";
  text += "Experiment: " + std::to_string(trial->mExperiments) + "\n\n";
  text += "Trial Row: " + std::to_string(a) + "/" + n + "\n";
  text += "Trial Col: " + std::to_string(b) + "/" + n + "\n\n";
  text += "Duration: " + duration + "\n";
  // The average and the estimate both divide by a, so they wait until the first row is finished.
  // With 10 of 40 rows done in 60000 ms, a row takes 6000 ms and the 30 left take 0h3m0s.
  if (a >= 1) {
    std::string eta;
    TimeText(eta, float(trial->mCount - a) * t / float(a));
    text += "ms/subrow: " + std::to_string(static_cast<long long>(t / float(a))) + "\n";
    text += "\n\n";
    text += "ETA: " + eta + "\n";
  }
}

// ---- the trial

float BalanceTrial::ThreatOf(int i) const {
  // The 0 for an index outside the list makes GroupCounts fall back to 10 groups each.
  return i >= 0 && i < static_cast<int>(mThreats.size()) ? mThreats[size_t(i)] : 0.0f;
}

float BalanceTrial::PowerOf(int i) const {
  const int n = mCount;
  // The size check covers calls made before Start has built the table.
  if (i < 0 || i >= n || mBalance.size() < size_t(n) * size_t(n)) return 0.0f;
  double sum = 0.0;
  // Row i holds the ratings as side 1, column i those as side 2. With two subclasses, ratings 0.5
  // and 0.8 in row 0 and 0.3 below the 0.5 give (1.0 + 1.5) / 4 = 0.625 for subclass 0.
  for (int j = 0; j < n; ++j) sum += mBalance[size_t(n * i + j)] + (1.0 - mBalance[size_t(n * j + i)]);
  return static_cast<float>(sum / (2.0 * n));
}

void BalanceTrial::Start() {
  mCount = CritterUnit::Count();
  const int n = mCount;
  // The table is kept from run to run; a table of another size is made anew.
  if (mBalance.size() != size_t(n) * size_t(n)) mBalance.assign(size_t(n) * size_t(n), 0.0f);

  // One row of n x n cells with a single battle each; the dimensions are in place before
  // AllocResults is called.
  TrialRows = 1;
  TrialVariantsA = TrialVariantsB = n;
  TrialRepeats = 1;
  TrialMgr::AllocResults();

  // mOutPath serves three files in turn. Balance.csv has to be prepared last, because Report
  // appends to whatever path is left here.
  PrepareOutputFile(mOutPath, "Out\\BalanceThreat\\Threats.csv", false);
  mThreats.assign(size_t(n), 0.0f);
  for (int i = 0; i < n; ++i) {
    int classIndex, slot;
    // A subclass without a class or slot keeps threat 0 but still gets its line and its place in
    // the grid.
    if (ClassAndSlot(i, classIndex, slot)) mThreats[size_t(i)] = UnitPower(classIndex, slot);
    const std::string line = SubClassName(i) + "," + FloatToString(mThreats[size_t(i)], 3) + "\n";
    // The text goes through "%s" so that a percent sign in a name is not read as a format.
    AppendToFile(mOutPath, "%s", line.c_str());
  }

  PrepareOutputFile(mOutPath, "Out\\BalanceThreat\\Battles.csv", false);
  std::string line;
  // Each name follows a comma, which leaves the corner cell above the row names empty.
  for (int i = 0; i < n; ++i) line += "," + SubClassName(i);
  AppendToFile(mOutPath, "%s\n", line.c_str());
  for (int i = 0; i < n; ++i) {
    line = SubClassName(i);
    for (int j = 0; j < n; ++j) {
      int g1, g2;
      GroupCounts(mThreats[size_t(i)], mThreats[size_t(j)], g1, g2);
      // Side 2's total threat per group of side 1, so a well matched pairing comes out near the
      // row's own threat: 300 x 5 / 15 = 100 for threats 100 and 300. GroupCounts returns at least
      // 1, so the division holds.
      line += "," + FloatToString(double(mThreats[size_t(j)]) * g2 / g1, 3);
    }
    AppendToFile(mOutPath, "%s\n", line.c_str());
  }

  PrepareOutputFile(mOutPath, "Out\\BalanceThreat\\Balance.csv", false);
  line = "MOBS";
  for (int i = 0; i < n; ++i) line += "," + QuotedLabel(i);
  AppendToFile(mOutPath, "%s\n", line.c_str());

  PreparePowerFile();

  mCellSum = 0.0f;
  mPasses = 0;
  mEncounter = -1;
  mTimer = std::make_unique<ProfileTimer>();
  mTimer->Start("RankTrial");

  // A reproducible run (a fixed battle seed) picks the same first map.
  os::CSRand(BattleSeedClock() + static_cast<unsigned>(os::CRand()));
  const int encounters = EncTable::Get().Size();
  // Without encounters the battles are fought on the arena's own map.
  if (encounters > 0) {
    mEncounter = os::CRand() % encounters;
    StartEncounterAtSite(mEncounter);
  }
}

void BalanceTrial::PreparePowerFile() {
  PrepareOutputFile(mPowerPath, "Out\\BalanceThreat\\Power.csv", true);
  // Only the first call on this trial writes the three header lines. Later calls, one per start
  // and per further pass, just prepare the file and raise the count that ProgressText shows.
  if (mExperiments == 0) {
    std::string mobs = "MOBS", sid = "SID", subs = "SUBS";
    for (int i = 0; i < mCount; ++i) {
      mobs += "," + QuotedLabel(i);
      sid += "," + std::to_string(i);
      subs += "," + SubClassName(i);
    }
    AppendToFile(mPowerPath, "%s\n%s\n%s\n", mobs.c_str(), sid.c_str(), subs.c_str());
  }
  ++mExperiments;
}

void BalanceTrial::WritePowerRow() {
  // One row per finished pass: the pass number (from 1), then the power of
  // every subclass with three decimals, under the header's columns.
  std::string row = std::to_string(mPasses + 1);
  char value[32];
  for (int i = 0; i < mCount; ++i) {
    std::snprintf(value, sizeof value, ",%.3f", PowerOf(i));
    row += value;
  }
  AppendToFile(mPowerPath, "%s\n", row.c_str());
}

void BalanceTrial::StartPassEncounter() {
  const int encounters = EncTable::Get().Size();
  if (encounters <= 0) return;
  // Steps through the encounters in order and wraps: with 12 of them, 11 is followed by 0.
  mEncounter = (mEncounter + 1) % encounters;
  if (mEncounter < 0) mEncounter += encounters;
  StartEncounterAtSite(mEncounter);
}

void BalanceTrial::PopulateSide(int side, int) {
  int row, a, b, repeat;
  CellOf(row, a, b, repeat);
  int g1, g2;
  // Both sides work out the same pair of counts from the cell, so the two calls agree without
  // sharing state.
  GroupCounts(ThreatOf(a), ThreatOf(b), g1, g2);
  const int subclass = side == 1 ? a : b;
  int classIndex, slot;
  // A subclass that cannot be resolved leaves its side without units from this trial.
  if (!ClassAndSlot(subclass, classIndex, slot)) return;
  SpawnActorGroups(side == 1 ? g1 : g2, side, classIndex, slot);
}

void BalanceTrial::Report() {
  mCellSum += RankBattleRating();
  int row, a, b, repeat;
  CellOf(row, a, b, repeat);
  // The name opens the line at the first b and the line break closes it at the last, so the cells
  // of one a must be fought in order of b.
  if (b == 0) AppendToFile(mOutPath, "%s, ", QuotedLabel(a).c_str());
  const float v = mCellSum / float(std::max(TrialRepeats, 1));
  AppendToFile(mOutPath, "%.2f, ", v);
  const size_t at = size_t(mCount) * size_t(a) + size_t(b);
  if (at < mBalance.size()) mBalance[at] = v;
  if (b == mCount - 1) AppendToFile(mOutPath, "\n");
  mCellSum = 0.0f;
}

bool BalanceTrial::IsBattleOver() {
  return BattleClock::sElapsed > kTimeLimit || BattleSideDamageRatio(1) >= kDamageLimit ||
         BattleSideDamageRatio(2) >= kDamageLimit;
}

// mPasses starts at 0 and the grid is repeated while it is below 256, so a full run fights 257
// grids.
void BalanceTrial::OnGridEnd() {
  // Must come before mPasses is raised, since the row is numbered from it.
  WritePowerRow();
  // An empty grid is not fought again: there is nothing to rewind to.
  if (mPasses < kPasses && TrialTotal > 0) {
    PreparePowerFile();
    // The next encounter is set up before NextBattle, so the new pass opens on its map.
    StartPassEncounter();
    ++mPasses;
    TrialMgr::Rewind();
    TrialMgr::NextBattle();
    return;
  }
  if (RArena* arena = RArena::Get()) arena->mSimulationFlag = 0;
  mTimer = std::make_unique<ProfileTimer>();
  mTimer->Start("RankTrial");
}

}  // namespace BalanceThreat
