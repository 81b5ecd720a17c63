/*
 * Forecasts a mission by fighting the selected site's encounter over and over in the second arena.
 * Run makes that arena current, reloads it, begins the trial and switches back; Finish and
 * KeepRunning bracket their work the same way, because ReloadEncounter and OnGridEnd act on
 * whichever arena is current. After each battle Report feeds AddSample and rebuilds the result
 * text, while AddDamage gathers the damage that UnitDamageShare reads.
 */
#include "devtools/trials/SimulationTrial.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "app/clock/GameClock.h"
#include "battle/RArena.h"
#include "battle/RBattle.h"
#include "devtools/deploy/BattleDeployment.h"
#include "devtools/trials/BattleScore.h"
#include "platform/os/CRand.h"
#include "strategy/links/ScreenLinks.h"
#include "worldmap/RWorldMap.h"

namespace {

constexpr int kSimulationArena = 1;
std::unique_ptr<SimulationTrial> gTrial;

void ReloadEncounter() {
  if (RArena* arena = RArena::Get()) arena->mRequest.LoadEncounter();
}

// One of the C library's draws, 0 .. 32767.
float CDraw() { return static_cast<float>(os::CRand()); }

}  // namespace

namespace SimulationTrials {
SimulationTrial* Get() { return gTrial.get(); }
void Create() { gTrial = std::make_unique<SimulationTrial>(); }
void Destroy() { gTrial.reset(); }
}  // namespace SimulationTrials

void SimulationTrial::Run() {
  // The squad loadouts stay as the player left them: a forecast fights with
  // the squad the player would send and never erases a loadout.
  if (!gTrial || GetSelectedCellSite() < 0) return;
  RArena::SetCurrent(kSimulationArena);
  ReloadEncounter();
  TrialMgr::Begin(gTrial.get());
  // Arena 0 is made current again so that the caller goes on with the live game.
  RArena::SetCurrent(0);
}

void SimulationTrial::Finish() {
  if (!gTrial) return;
  RArena::SetCurrent(kSimulationArena);
  gTrial->OnGridEnd();
  TrialMgr::Stop();
  RArena::SetCurrent(0);
}

const float* SimulationTrial::Histogram() {
  // Static, so the pointer handed out without a trial stays valid and still covers 21 zeros.
  static const float kEmpty[kBuckets] = {};
  return gTrial ? gTrial->mHistogram : kEmpty;
}

std::vector<float> SimulationTrial::HistogramCopy() {
  const float* h = Histogram();
  return std::vector<float>(h, h + kBuckets);
}

std::string SimulationTrial::ResultText() { return gTrial ? gTrial->mResultText : std::string(); }

void SimulationTrial::Clear() {
  if (RArena* arena = RArena::Get()) arena->mSimulationFlag = 0;
  if (gTrial) gTrial->mResultText.clear();
}

float SimulationTrial::UnitDamageShare(int serial) {
  // The last test, written as a negation, keeps out a zero maximum and with it a division by zero.
  if (!gTrial || gTrial->mResultText.empty() || serial < 0 || size_t(serial) >= gTrial->mUnitDamage.size() ||
      !(gTrial->mMaxUnitDamage > 0.0f))
    return 0.0f;
  return gTrial->mUnitDamage[size_t(serial)] / gTrial->mMaxUnitDamage;
}

void SimulationTrial::AddDamage(int serial, float amount) {
  const RArena* arena = RArena::Get();
  if (!gTrial || !arena || !arena->mSimulationFlag || serial < 0 || !std::isfinite(amount)) return;
  // Serials count the units of one battle from 0; a bound keeps a stray
  // one from sizing the list.
  constexpr int kMaxSerial = 1 << 16;
  if (serial >= kMaxSerial) return;
  std::vector<float>& damage = gTrial->mUnitDamage;
  // Growing fills the gap with zeros: serial 5 on an empty list makes six entries. The list is
  // cleared only in Start, so a serial's total runs on from battle to battle.
  if (damage.size() < size_t(serial) + 1) damage.resize(size_t(serial) + 1, 0.0f);
  float& entry = damage[size_t(serial)];
  entry += amount;
  gTrial->mMaxUnitDamage = std::max(gTrial->mMaxUnitDamage, entry);
}

void SimulationTrial::AddSample(float balance, float weight) {
  if (!gTrial) return;
  // A balance of 1.5 scales to 16.5 and lands in bucket 16; 2.0 scales to 22 and is held at 20,
  // the last index. A balance that is not finite goes to bucket 0, since it has no valid integer
  // conversion.
  const float scaled = std::isfinite(balance) ? std::clamp(balance * 0.5f * 22.0f, 0.0f, 20.0f) : 0.0f;
  gTrial->mHistogram[static_cast<int>(scaled)] += weight;
  if (balance >= 1.0f) gTrial->mWinWeight += weight;
  gTrial->mTotalWeight += weight;
}

std::string SimulationTrial::ResultFor(float winWeight, float totalWeight, int floor) {
  std::string text = "SIM RESULTS\n\r";
  if (!(totalWeight > 0.0f)) return text;
  int chance = 0;
  if (winWeight > 0.0f) {
    // 75 won of a weight of 150 gives 50; 1 of 150 gives 0 after truncation, so the floor is shown
    // instead.
    const int p = static_cast<int>(winWeight / totalWeight * 100.0f);
    chance = p >= floor ? std::min(p, 100) : floor;
  }
  return text + std::to_string(chance) + "% Chance of Victory\n\r";
}

void SimulationTrial::Start() {
  TrialRows = TrialVariantsA = TrialVariantsB = 1;
  TrialRepeats = kBattles;
  TrialMgr::AllocResults();
  // The battles are filled as a mission's: the player's squad and the
  // encounter.
  PopulateHook() = nullptr;
  mWinWeight = mTotalWeight = mMaxUnitDamage = 0.0f;
  std::fill(std::begin(mHistogram), std::end(mHistogram), 0.0f);
  mUnitDamage.clear();
}

void SimulationTrial::Report() {
  const float b = BattleScore::Balance();
  AddSample(b, 1.0f);
  // A pessimistic echo, somewhere at or below the battle's balance.
  const float lo = std::max(b - 1.5f, 0.0f);
  // The first draw lands between lo and b and the second between that point and b, so the echo
  // leans towards the real balance. For b = 1.8, lo is 0.3; two half-way draws give 1.05 and then
  // 1.425.
  const float e1 = lo + CDraw() * (b - lo) / 32767.0f;
  float e2 = e1 + CDraw() * (b - e1) / 32767.0f;
  e2 = std::clamp(e2, 0.0f, 2.0f);
  AddSample(e2, 0.5f);
  // The remainder 0 to 5 plus 2 gives a floor of 2 to 7, drawn anew for each battle's text.
  const int floor = os::CRand() % 6 + 2;
  mResultText = ResultFor(mWinWeight, mTotalWeight, floor);
}

bool SimulationTrial::KeepRunning() {
  if (ScreenLinks::ShownScreen() == kIntelScreen) return true;
  const RArena* scan = RArena::GetAt(kSimulationArena);
  // A cleared flag means the second arena has already been wound up, so it is not reloaded again.
  if (scan && scan->mSimulationFlag) {
    RArena::SetCurrent(kSimulationArena);
    OnGridEnd();
    RArena::SetCurrent(0);
  }
  GameClock::Unpause();
  return false;
}

void SimulationTrial::OnGridEnd() {
  // Clearing the flag makes AddDamage ignore hits in this arena from here on.
  if (RArena* arena = RArena::Get()) arena->mSimulationFlag = 0;
  ReloadEncounter();
}
