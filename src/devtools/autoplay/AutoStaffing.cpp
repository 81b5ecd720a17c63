/*
 * Shares the working crew out over five jobs, fills the squad from those jobs, and spends medical
 * points on the wounded. AssignJobs turns the staff groups' capacities into head counts through
 * JobTargets, then hands out the jobs in rounds by skill. PickSquad reads the jobs stored on the
 * crew, so it should follow AssignJobs when both are wanted. First aid is separate and works from
 * the current battle's records.
 */
#include "devtools/autoplay/AutoStaffing.h"

#include <algorithm>
#include <string>
#include <utility>

#include "app/commands/UIEvents.h"
#include "battle/BattleStats.h"
#include "battle/RBattlefield.h"
#include "devtools/autoplay/AutoRoutines.h"
#include "events/EventCodes.h"
#include "strategy/base/Player.h"
#include "strategy/crew/CUnit.h"
#include "strategy/crew/CrewStats.h"
#include "worldmap/MissionBrief.h"

namespace {

constexpr int kJobs = 5;
// Crew members at this activity code or above work (awake and not in care).
constexpr int kWorkingDuty = 5;
// The order in which the squad draws on the jobs, repeated after eight picks. Each of the five
// jobs must appear, or the search in PickSquad could go round for ever.
constexpr int kPattern[] = {JOB_SOLDIER, JOB_SCAVENGER, JOB_MEDICAL, JOB_SOLDIER,
                            JOB_SCAVENGER, JOB_MEDICAL, JOB_RESEARCH, JOB_ENGINEER};

// Shares of n by weight, in order, and what is left.
template <size_t N>
int SplitByWeight(const std::array<int, N>& weights, int n, std::array<int, N>& shares) {
  // Each share is taken from what remains, so rounding losses pass on to later groups. Weights 50,
  // 20, 30 and n = 7 give 3, then 20 * 4 / 50 = 1, then 30 * 3 / 30 = 3. Something is left over
  // only when the weights sum to 0, and then it is all of n.
  int total = 0;
  for (int w : weights) total += w;
  shares.fill(0);
  for (size_t g = 0; g < N; ++g) {
    if (total < 1 || n < 1) break;
    shares[g] = weights[g] * n / total;
    total -= weights[g];
    n -= shares[g];
  }
  return n;
}

struct Scored {
  CUnit* crew;
  float score;
};

// Ascending by score, equal scores with the later name first.
void SortAscending(std::vector<Scored>& list) {
  std::stable_sort(list.begin(), list.end(), [](const Scored& a, const Scored& b) {
    if (a.score != b.score) return a.score < b.score;
    // Both users take from the high end, so among equal scores the earlier name is chosen first.
    return a.crew->mName > b.crew->mName;
  });
}

std::vector<Scored> ScoredFor(const std::vector<CUnit*>& crew, int job) {
  std::vector<Scored> list;
  for (CUnit* unit : crew) {
    const float score = CrewSkillForJob(unit->mStats, job);
    unit->mCachedJobSkill = score;
    list.push_back({unit, score});
  }
  SortAscending(list);
  return list;
}

}  // namespace

std::array<int, 5> JobTargets(const std::array<int, 3>& weights, int n) {
  std::array<int, 3> share{};
  // Weights 1, 2, 1 and n = 10 give shares 2, 5, 3; the middle 5 splits into 2 soldiers, 1
  // scavenger and 2 engineers. With all weights 0 the remainder r1 is n, and everyone goes to
  // research. The targets thus add up to n.
  const int r1 = SplitByWeight(weights, n, share);
  std::array<int, 3> engineers{};
  const int r2 = SplitByWeight(std::array<int, 3>{50, 20, 30}, share[1], engineers);
  std::array<int, 5> targets{};
  targets[JOB_SOLDIER] = engineers[0] + r2;
  targets[JOB_SCAVENGER] = engineers[1];
  targets[JOB_ENGINEER] = engineers[2];
  targets[JOB_RESEARCH] = share[2] + r1;
  targets[JOB_MEDICAL] = share[0];
  return targets;
}

void AssignJobs() {
  CPlayer& player = CPlayer::Get();
  std::array<int, 3> weights{};
  for (int g = 0; g < 3; ++g) weights[static_cast<size_t>(g)] = player.mStaff[g] ? player.mStaff[g]->Capacity() : 0;
  std::vector<CUnit*> workers;
  for (CUnit* crew : player.mCrew)
    if (crew->DutyCode() >= kWorkingDuty) workers.push_back(crew);
  const std::array<int, 5> targets = JobTargets(weights, static_cast<int>(workers.size()));
  // JOB_NONE marks a worker as not yet taken in the rounds below, so it must be set before them.
  // Crew who are not working keep their job.
  for (CUnit* crew : workers) crew->mJob = JOB_NONE;
  struct Candidates {
    std::vector<Scored> list;
    size_t cursor = 0;
    int count = 0;
  };
  std::array<Candidates, kJobs> jobs;
  for (int k = 0; k < kJobs; ++k) {
    jobs[static_cast<size_t>(k)].list = ScoredFor(workers, k);
    std::reverse(jobs[static_cast<size_t>(k)].list.begin(), jobs[static_cast<size_t>(k)].list.end());
  }
  int k = 0;
  for (size_t turn = 0; turn < workers.size(); ++turn) {
    // A job that has reached its target gives its turn to the next one with room. With targets 1,
    // 0, 2, 0, 0 the turns go to jobs 0, 2, 2.
    if (jobs[static_cast<size_t>(k)].count >= targets[static_cast<size_t>(k)]) {
      for (int step = 1; step <= kJobs; ++step) {
        const int next = (k + step) % kJobs;
        if (jobs[static_cast<size_t>(next)].count < targets[static_cast<size_t>(next)]) {
          k = next;
          break;
        }
      }
    }
    // Each list holds all the workers, best first, so the cursor has to step over those another
    // job has already taken.
    Candidates& job = jobs[static_cast<size_t>(k)];
    while (job.cursor < job.list.size() && job.list[job.cursor].crew->mJob != JOB_NONE) ++job.cursor;
    if (job.cursor < job.list.size()) {
      job.list[job.cursor].crew->mJob = k;
      job.list[job.cursor].crew->mDirty = true;
      ++job.count;
    }
    k = (k + 1) % kJobs;
  }
  player.SetDirty();
}

void PickSquad() {
  CPlayer& player = CPlayer::Get();
  // Slots are emptied first so that FreeSquadSlot below can hand them out again from the lowest.
  ClearSquad();
  std::array<std::vector<Scored>, kJobs> lists;
  int candidates = 0;
  for (CUnit* crew : player.mCrew) {
    if (!IsIdleFit(*crew) || crew->mJob < 0 || crew->mJob >= kJobs) continue;
    lists[static_cast<size_t>(crew->mJob)].push_back({crew, CrewSkillForJob(crew->mStats, crew->mJob)});
    ++candidates;
  }
  for (auto& list : lists) SortAscending(list);
  const int n = std::min(candidates, SquadSizeForTier(GetShipTier()));
  std::vector<CUnit*> picked;
  size_t at = 0;
  // n never exceeds the number of candidates, so some list still has a member at each pick and the
  // inner search ends.
  for (int i = 0; i < n; ++i) {
    while (lists[static_cast<size_t>(kPattern[at])].empty()) at = (at + 1) % std::size(kPattern);
    auto& list = lists[static_cast<size_t>(kPattern[at])];
    picked.push_back(list.back().crew);
    list.pop_back();
    at = (at + 1) % std::size(kPattern);
  }
  // Picking order is dropped here: slots are filled by job number, then by place in the crew list.
  std::stable_sort(picked.begin(), picked.end(), [&](const CUnit* a, const CUnit* b) {
    if (a->mJob != b->mJob) return a->mJob < b->mJob;
    return player.IndexOf(a) < player.IndexOf(b);
  });
  for (CUnit* crew : picked) {
    // A squad slot holds a crew member as 1000 plus the crew index, so index 7 is stored as 1007.
    player.SetSquadSlot(FreeSquadSlot(), 1000 + player.IndexOf(crew));
    crew->mDeployed = true;
  }
}

void AutoFirstAid() {
  const RBattlefield* field = RBattlefield::Get();
  while (field && field->mMedicalPoints > 0) {
    const int i = NextInjuredCombatant();
    if (i < 0) return;
    // The loop counts on the tap being handled before PostUIEvent returns; if the points have not
    // dropped by then, first aid ends.
    const int before = field->mMedicalPoints;
    PostUIEvent(UIEvent{TAP_MEDICAL, i}, 1);
    // A treatment that uses no charge would be offered again for ever.
    if (field->mMedicalPoints >= before) return;
  }
}

// Lower wound grades go first, and within a grade the earliest record. Enemies, the dead, grades
// above 2 and crew whose final grade differs from their wound grade are passed over. The result is
// an index into the battle records.
int NextInjuredCombatant() {
  const std::vector<BattleUnitRecord>& records = CurrentBattleStats().mRecords;
  for (int grade = 0; grade <= 2; ++grade)
    for (size_t i = 0; i < records.size(); ++i) {
      const BattleUnitRecord& r = records[i];
      if (r.mEnemy || !r.mCrew || r.mCrew->mState == CS_DEAD) continue;
      if (r.mCrew->mWoundGrade == grade && r.mCrew->mFinalGrade == r.mCrew->mWoundGrade) return static_cast<int>(i);
    }
  return -1;
}
