#pragma once
// The battle request: the small record that carries one tactical battle
// from the moment the player deploys against an encounter until its outcome
// has been reported and handed on. Each arena embeds one; while a battle
// runs, the arena's battle pointer names it.
//
// States: -1 none or over, 0 starting, 1 pre-battle sequence, 2 fighting,
// 3 result decided, 4 report shown, 5 after the report. Results: 0 not yet,
// 1 victory, 2 defeat, 3 retreat, 4 mission complete.

#include <cstdint>
#include <string>

class EncImp;
struct GenCtx;

enum BattleResult : int32_t { BR_NONE, BR_VICTORY, BR_DEFEAT, BR_RETREAT, BR_COMPLETE };
enum BattleFlags : uint32_t { BF_RAID = 4, BF_INTERCEPT = 8 };

class RBattle {
 public:
  RBattle() = default;
  virtual ~RBattle() = default;

  // Deploys against what the lander targets: its fixed encounter as a raid
  // on the base, a pending intercept, or the encounter at its target cell.
  static void Prepare();
  // The common part of every deployment: the encounter (its table index, -1
  // none), its world-map cell and origin flags; the assist decision, the
  // recent battles, the arena's request started in state 0.
  static void PrepareEncounter(int encounter, int cell, uint32_t flags);
  // The battle of a story mission's encounter ("M1", "O12"); false when no
  // encounter is hooked to that mission.
  static bool PrepareStoryBattle(const std::string& mission);

  void SetState(int state);
  void LoadEncounter();
  // One step of the running battle (the scheduler's frame step while a
  // battle is active).
  static void Update();
  void CheckEnd(bool retreat);
  // Fills both sides from the encounter (in the open field, after setting
  // each side's main and spawn points), the enemy side from a coded scene's
  // own spawn while one is set (battle/SceneSpawn); deployment places them.
  void Populate();
  // The grade of the running battle's result.
  static std::string GradeText();
  // BattleSideDamageRatio of side 1 or 2, as it was when the battle was
  // completed once it has been.
  float SideDamageRatio(int side) const;
  void Complete();
  void HandOffScavenge();

  int32_t mState = -1;
  int32_t mResult = BR_NONE;
  int32_t mCell = -1;
  int32_t mEncounter = -1;
  uint32_t mFlags = 0;
  int32_t mAssist = 0;
  // The strength offset, added to the morale term of every attack of the
  // battle. A deployed battle keeps 0; the intel page's scan request sets it
  // from a third of the site's threat on the difficulty's threat curve.
  float mStrength = 0.0f;
  // The two sides' damage ratios at Complete (-1 before).
  float mCompletedDamage[2] = {-1.0f, -1.0f};
};

// The intro's phase timers of the live arena's battle (BattleClock::sPhase):
// the frame's dt goes to phase 0 in states 0 and 1, to phase 1 while it
// fights (state 2) and to phase 2 after; nothing without a battle.
void AdvanceBattlePhases(float dt);

// The current arena's running battle, null for none.
RBattle* RunningBattle();
// A battle is active: the current arena's battle pointer is set and its state is >= 0.
bool BattleActive();
int32_t GetBattleResult();
// The engage and intercept prompts' choices: <= 0 fights, 1 withdraws.
void OnEngageChoice(int choice);
// Before a scripted scene: the crew's recovery, the running battle over,
// the big panel closed and the scene's score (cue 4) from its start. No
// scene player calls it yet.
void EndBattleForScene();
void EndBattleTrip();
// The settings the arena returns to after a battle: the open field with the
// leading flag clear, so that the arena's live flag is clear afterwards.
GenCtx& StaticDefaultSetup();
// The open-field city battle of a raid on the base: no map, no wind,
// atmospherics or cloud ball.
GenCtx& RaidSetup();

// The last 24 battles started in this process, by campaign stamp and encounter.
struct RecentBattles {
  static constexpr int kSlots = 24;
  static void Record(int encounter);
  static int32_t Count(int encounter);
  static void Clear();
};
float EncounterPressure(int encounter);
int32_t GroundsiteInsight(int kind);
void RecordBattleResult(EncImp* encounter, int result);
// The pressure at which a battle runs with assist: 2, plus 1 for a story
// entry and 1 for a boss, capped at Casual (2) and Normal (3), raised by 1
// at Tough and by 2 at Extreme.
int32_t AssistThreshold(bool story, bool boss);
