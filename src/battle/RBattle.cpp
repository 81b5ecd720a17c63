#include "battle/RBattle.h"

#include <cmath>

#include "app/clock/GameClock.h"
#include "battle/BattleRequestLinks.h"
#include "battle/BattleScreenLinks.h"
#include "battle/CityRing.h"
#include "battle/CritterClass.h"
#include "battle/CrewWounds.h"
#include "battle/EncounterStart.h"
#include "battle/RActor.h"
#include "battle/RArena.h"
#include "battle/RBattlefield.h"
#include "battle/SceneSpawn.h"
#include "battle/Spawning.h"
#include "battle/TrialStepLinks.h"
#include "battle/encounters/EncTable.h"
#include "core/data/DebugOpts.h"
#include "core/dev/StepEcho.h"
#include "core/math/Random.h"
#include "research/TechItem.h"
#include "strategy/base/Player.h"
#include "strategy/base/RModule.h"
#include "strategy/difficulty/Difficulty.h"
#include "strategy/links/CampaignLinks.h"
#include "strategy/links/CutsceneLinks.h"
#include "strategy/links/TutorialLinks.h"
#include "terrain/GenCtx.h"

namespace {

// The end rules' times, in seconds of battle clock.
constexpr float kTimeLimit = 130.0f;
constexpr float kAssistWin = 30.0f;
// Intercepts, which have no encounter, fight this table entry.
constexpr int kInterceptEncounter = 10;
// The base's defence modules, whose items man the city ring's turrets.
constexpr int kFirstDefenceModule = 50;
constexpr int kLastDefenceModule = 57;

BattleRequestLinks gLinks;

struct RecentEntry {
  int64_t stamp = 0;
  int32_t encounter = -1;
};
RecentEntry gRecent[RecentBattles::kSlots];
int gRecentNext = 0;

bool CombatOn() { return DebugOptValue(DBG_GAMEPLAY_COMBAT) == 1; }

EncImp* EncounterAt(int index) { return EncTable::Get().At(index); }

void CloseBigPanel() {
  if (gLinks.closeBigPanel) gLinks.closeBigPanel();
}
void SetCountdown(float seconds) {
  if (gLinks.setCountdown) gLinks.setCountdown(seconds);
}

int CountSide(int side, int flags) {
  SideIter it;
  it.Begin(flags, side);
  int n = 0;
  while (it.Next()) ++n;
  return n;
}

}  // namespace

void SetBattleRequestLinks(const BattleRequestLinks& links) { gLinks = links; }
const BattleRequestLinks& GetBattleRequestLinks() { return gLinks; }

GenCtx& StaticDefaultSetup() {
  static GenCtx setup = [] {
    GenCtx g;
    g.Live = 0;
    g.Terrain = false;
    return g;
  }();
  return setup;
}

GenCtx& RaidSetup() {
  static GenCtx raid = [] {
    GenCtx g;
    g.City = true;
    g.Terrain = false;
    g.Whistle = g.Atmospherics = g.CloudBall = false;
    return g;
  }();
  return raid;
}

RBattle* RunningBattle() {
  RArena* arena = RArena::Get();
  return arena ? arena->mBattle : nullptr;
}

bool BattleActive() {
  const RBattle* b = RunningBattle();
  return b && b->mState >= 0;
}

int32_t GetBattleResult() {
  const RBattle* b = RunningBattle();
  return b ? b->mResult : BR_NONE;
}

int32_t AssistThreshold(bool story, bool boss) {
  // 2, one more for a story entry and one for a boss, then capped or raised
  // by the difficulty level.
  return DifficultyThreatThreshold(story, boss);
}

void RecentBattles::Record(int encounter) {
  gRecent[gRecentNext] = RecentEntry{CPlayer::Get().mStartTime, encounter};
  gRecentNext = (gRecentNext + 1) % kSlots;
}

int32_t RecentBattles::Count(int encounter) {
  const int64_t stamp = CPlayer::Get().mStartTime;
  int32_t n = 0;
  for (const RecentEntry& e : gRecent)
    if (e.stamp == stamp && e.encounter == encounter) ++n;
  return n;
}

void RecentBattles::Clear() {
  for (RecentEntry& e : gRecent) e = RecentEntry{};
  gRecentNext = 0;
}

float EncounterPressure(int encounter) {
  const EncImp* e = EncounterAt(encounter);
  const float recent = e ? e->mRecentLosses : 0.0f;
  const float count = static_cast<float>(RecentBattles::Count(encounter));
  return count < recent ? recent : count;
}

int32_t GroundsiteInsight(int kind) {
  switch (kind) {
    case 2: return 5;
    case 3: return 7;
    case 4: return 6;
    case 5: return 8;
    default: return -1;
  }
}

void RBattle::Prepare() {
  int forced = -1, cell = -1;
  bool intercept = false;
  if (gLinks.landerTarget) gLinks.landerTarget(forced, intercept, cell);
  if (forced >= 0) {
    PrepareEncounter(forced, cell, BF_RAID);
  } else if (intercept) {
    PrepareEncounter(-1, -1, BF_INTERCEPT);
  } else {
    const int encounter = cell >= 0 && gLinks.encounterAtCell ? gLinks.encounterAtCell(cell) : -1;
    if (encounter >= 0 && gLinks.selectCell) gLinks.selectCell(cell);
    PrepareEncounter(encounter, cell, 0);
  }
}

void RBattle::PrepareEncounter(int encounter, int cell, uint32_t flags) {
  RBattle request;
  request.mFlags = flags;
  if (EncImp* e = EncounterAt(encounter)) {
    request.mCell = cell;
    request.mEncounter = e->mEncID;
    const float threshold = static_cast<float>(AssistThreshold(e->HasStory(), e->mBoss != 0));
    const float repeats = static_cast<float>(RecentBattles::Count(e->mEncID));
    const float pressure = repeats < e->mLosses ? e->mLosses : repeats;
    request.mAssist = pressure >= threshold ? 1 : 0;
    if (!CPlayer::Get().IsFlag12()) request.mAssist = 1;
    RecentBattles::Record(e->mEncID);
  }
  RArena* arena = RArena::Get();
  if (!arena) return;
  arena->mRequest = request;
  arena->mRequest.mState = -1;
  arena->mBattle = &arena->mRequest;
  arena->mRequest.SetState(0);
  BattleScreenFlash(true, 0xFF000000u, ArenaFogArgb(0.0f), 0.5f);
}

bool RBattle::PrepareStoryBattle(const std::string& mission) {
  const EncImp* e = EncTable::Get().ForStory(mission);
  if (!e) return false;
  PrepareEncounter(e->mEncID, e->mCell, 0);
  return true;
}

void RBattle::SetState(int state) {
  mState = state;
  EchoStep("Battle state " + std::to_string(state) + (state == 3 || state == 4 ? " result " + std::to_string(mResult) : ""));
  RArena* arena = RArena::Get();
  switch (state) {
    case -1:
      EndBattleTrip();
      if (arena && arena->mLiveFlag) StartEncounter(StaticDefaultSetup(), -1);
      if (gLinks.resetStrategicShot) gLinks.resetStrategicShot();
      // A scene in the background or dressing the battle stops with it; one
      // that holds the campaign plays on (the launch that a won raid's story
      // starts before its report is closed must reach its end, or the base
      // never lifts off).
      if (!LinkCutsceneBlocking()) LinkStartCutscene(-1);
      CloseBigPanel();
      GameClock::SetSpeedLevel(3);
      break;
    case 0:
      mResult = BR_NONE;
      mCompletedDamage[0] = mCompletedDamage[1] = -1.0f;
      // The lander hands the battle in: its encounter's map and battlefield.
      LoadEncounter();
      CloseBigPanel();
      if (gLinks.setCameraShot) gLinks.setCameraShot(1);
      GameClock::SetSpeedLevel(2);
      SetCountdown(CombatOn() ? -1.0f : 0.1f);
      if (gLinks.queueStinger) gLinks.queueStinger();
      break;
    case 2:
      CloseBigPanel();
      GameClock::SetSpeedLevel(gLinks.startPaused && gLinks.startPaused() ? 1 : 3);
      if (arena) {
        const EncImp* e = EncounterAt(arena->mEncounterIndex);
        if (e && e->mStory.mName == "V1") RaiseTutorialTriggerOnce(5);
      }
      break;
    case 4:
      if (gLinks.showPostBattle) gLinks.showPostBattle();
      break;
    case 5: {
      // After the report the site hands over to scavenging: a new bunker of
      // the arena's encounter (startScavenging), whose departure ends the
      // battle (state -1). A cell that holds no encounter, or one whose story
      // entry forbids scavenging, ends the battle here.
      const EncImp* e = EncTable::Get().AtCell(mCell);
      if (e && !e->mStory.mNoScav && gLinks.startScavenging && gLinks.startScavenging(mCell)) break;
      if (RBattle* running = RunningBattle()) running->SetState(-1);
      break;
    }
    default:
      break;
  }
}

void RBattle::LoadEncounter() {
  if (mFlags & BF_RAID) {
    StartEncounter(RaidSetup(), mEncounter);
  } else if (mFlags & BF_INTERCEPT) {
    static GenCtx intercept = [] {
      GenCtx g;
      g.City = false;
      g.Terrain = false;
      g.Whistle = g.Atmospherics = g.CloudBall = false;
      return g;
    }();
    StartEncounter(intercept, -1);
  } else if (EncImp* e = EncounterAt(mEncounter)) {
    // The settings of the site at the request's cell; an encounter on no
    // site (no world map) keeps its own.
    const GenCtx* site = gLinks.siteSettings ? gLinks.siteSettings(mCell) : nullptr;
    StartEncounter(site ? *site : e->SiteGenCtx(), mEncounter);
  }
}

void AdvanceBattlePhases(float dt) {
  const RArena* live = RArena::GetAt(0);
  const RBattle* b = live ? live->mBattle : nullptr;
  if (!b || b->mState < 0 || !(dt > 0)) return;
  BattleClock::sPhase[b->mState <= 1 ? 0 : b->mState == 2 ? 1 : 2] += dt;
}

void RBattle::Update() {
  RBattle* b = RunningBattle();
  if (!b) return;
  switch (b->mState) {
    case 0:
      // A pending lander combat message is the pre-battle sequence: taken
      // from its queue and let go ("UpdateBattleSequence").
      if (gLinks.takeLanderMessage && gLinks.takeLanderMessage()) b->SetState(1);
      b->SetState(2);
      break;
    case 2:
    case 3:
      b->CheckEnd(false);
      break;
    case 4:
      b->SetState(5);
      break;
    default:
      break;
  }
}

void RBattle::CheckEnd(bool retreat) {
  RArena* arena = RArena::Get();
  if (!CombatOn()) mResult = BR_VICTORY;
  if (arena) {
    const EncImp* e = EncounterAt(arena->mEncounterIndex);
    if (e && e->mStory.mName == "M1") mResult = BR_COMPLETE;
  }
  const float clock = BattleClock::sElapsed;
  if (mResult == BR_NONE) {
    int candidate = BR_NONE;
    if (retreat) candidate = BR_RETREAT;
    else if (BattleSideCountActive(1) == 0) candidate = BR_DEFEAT;
    else if (BattleSideCountActive(2) == 0) candidate = BR_VICTORY;
    if (clock > kTimeLimit) candidate = BR_DEFEAT;
    mResult = candidate;
  }
  if (mAssist) {
    const float dt = GameClock::GameDelta();
    SideIter it;
    it.Begin(SIF_LIVING | SIF_ACTIVE, 2);
    while (RActor* unit = it.Next()) unit->ChangeHealth(-(dt * unit->mHealthMax * 2.0f * clock / 900.0f), true);
    if (mResult == BR_NONE && clock > kAssistWin) mResult = BR_VICTORY;
    if (mResult == BR_DEFEAT) mResult = BR_VICTORY;
  }
  // A victory among the first two encounters finished is an achievement.
  if (mResult == BR_VICTORY && gLinks.battleEnd) gLinks.battleEnd(mResult, gEncountersFinished);
  if (mResult == BR_NONE) return;
  if (mState == 2) {
    SetState(3);
    SetCountdown(CombatOn() && mResult != BR_RETREAT ? 2.0f : 0.1f);
  } else if (mState == 3) {
    Complete();
    if (RBattlefield* field = RBattlefield::Get()) field->AwardCrew();
    if (mState != -1) SetState(4);
  }
}

void RBattle::Populate() {
  RArena* arena = RArena::Get();
  const EncTable& table = EncTable::Get();
  const int n = table.Size();
  if (!arena) return;
  const int which = mEncounter >= 0 ? mEncounter : kInterceptEncounter;
  const EncImp* encounter = n > 0 ? table.At(which % n) : nullptr;
  if (arena->mTerrainFlag) {
    SpawnEnemySide(encounter);
    SpawnPlayerSide();
  } else {
    const float w = 128.0f;
    Vec3 centre;
    CityRing::GetCentre(centre);
    const float z = centre.z;
    arena->mPlayerMain = Vec3(15.0f, 15.0f, z);
    arena->mEnemyMain = Vec3(w - 16.0f, w - 16.0f, z);
    for (int side : {1, 2}) {
      std::vector<Vec3>& points = side == 1 ? arena->mPlayerSpawns : arena->mEnemySpawns;
      const Vec3 main = arena->MainPoint(side);
      points.assign(5, main);
      for (int i = 1; i < 5; ++i) {
        const Vec3 r = RandGameVec3();
        points[i] = Vec3(main.x + 30.0f * r.x, main.y + 30.0f * r.y, main.z + 30.0f * r.z);
      }
    }
    // On a city map, one turret for each of the base's defence modules that
    // holds an item, its unit row the item's Primary value.
    if (arena->mGenCtx.City)
      for (int id = kFirstDefenceModule; id <= kLastDefenceModule; ++id) {
        const RModule* module = CPlayer::Get().ModuleById(id);
        const TechItem* item = module ? module->Tech() : nullptr;
        if (!item) continue;
        SpawnActorGroups(1, 1, CritterClass::kCityTurret, item->mPrimary);
        if (RBattlefield* field = RBattlefield::Get(); field && !field->List(0).empty())
          field->List(0).back()->mStructureSlot = id - kFirstDefenceModule;
      }
    SpawnPlayerSide();
    SpawnEnemySide(encounter);
  }
}

float RBattle::SideDamageRatio(int side) const {
  const float kept = mCompletedDamage[side == 1 ? 0 : 1];
  return kept >= 0.0f ? kept : BattleSideDamageRatio(side);
}

std::string RBattle::GradeText() {
  const RBattle* b = RunningBattle();
  if (!b) return std::string();
  switch (b->mResult) {
    case BR_VICTORY: {
      static const char* const kGrades[5] = {"Overwhelming Victory", "Decisive Victory", "Challenging Victory",
                                             "Narrow Victory", "Pyrrhic Victory"};
      const float ratio = b->SideDamageRatio(1);
      const int k = std::isfinite(ratio) ? static_cast<int>(5.0f * ratio) : 5;
      if (b->mAssist && k < 1) return kGrades[1];
      if (k >= 5) return kGrades[4];
      if (k <= 0) {
        // An overwhelming victory asks whether one unit of ours won it alone.
        if (gLinks.battleGraded) gLinks.battleGraded(CountSide(1, SIF_GROUP_HEAD), CountSide(2, 0));
        return kGrades[0];
      }
      return kGrades[k];
    }
    case BR_DEFEAT: {
      static const char* const kGrades[5] = {"Total Massacre", "Devastating Defeat", "Crushing Defeat", "Close Defeat",
                                             "Unlucky Defeat"};
      const float ratio = b->SideDamageRatio(2);
      const int k = std::isfinite(ratio) ? static_cast<int>(5.0f * ratio) : 0;
      if (k < 0) return kGrades[0];
      return kGrades[k < 4 ? k : 4];
    }
    case BR_RETREAT: return "Tactical Retreat";
    case BR_COMPLETE: return "Mission Complete";
    default: return std::string();
  }
}

void RecordBattleResult(EncImp* encounter, int result) {
  if (!encounter) return;
  encounter->mDamage = BattleSideDamageRatio(1);
  float c = 0.0f;
  if (result != BR_VICTORY && result != BR_COMPLETE) {
    c = result == BR_DEFEAT ? 1.0f : result == BR_RETREAT ? 0.5f : 0.0f;
    encounter->mLosses += c;
    encounter->mRecentLosses += c;
  }
  // The player's battle history takes the battle (its balance, the result,
  // the running request's encounter and the encounters finished so far),
  // then the outcome: the grade's notification and the forecast's change.
  const RBattle* running = RunningBattle();
  CPlayer& player = CPlayer::Get();
  player.mNemesis.RecordBattle(result, running ? running->mEncounter : -1);
  player.mFate.BattleResult(result, -c);
}

void RBattle::Complete() {
  // The grade keeps the sides as the battle ended: the scenes its triggers
  // start may take units off the field while the report is still read.
  mCompletedDamage[0] = BattleSideDamageRatio(1);
  mCompletedDamage[1] = BattleSideDamageRatio(2);
  EncImp* e = EncounterAt(mEncounter);
  if (!e) return;
  // The balance trackers sample an encounter never lost to.
  if (e->mLosses <= 0.0f)
    if (const auto record = GetTrialStepLinks().recordAspects) record(e);
  if (e->HasStory()) FireTrigger("BATTLE COMPLETE:" + e->mStory.mName);
  RecordBattleResult(e, mResult);
  if (mResult == BR_VICTORY || mResult == BR_COMPLETE) {
    // The campaign finishes the encounter: done, the groundsite's insight,
    // the cell revealed and "BATTLE WON:" for its story entry. Without the
    // campaign (a battle on its own) the encounter is only marked done.
    if (gLinks.finishEncounter) {
      gLinks.finishEncounter(e->mEncID);
    } else {
      e->mBytes[2] = 1;
      ++gEncountersFinished;
    }
  }
}

void RBattle::HandOffScavenge() {
  if (mFlags & (BF_RAID | BF_INTERCEPT)) {
    if (RBattle* running = RunningBattle()) running->SetState(-1);
    if (gLinks.showScreen) gLinks.showScreen(35);
    return;
  }
  const EncImp* e = EncTable::Get().AtCell(mCell);
  if (e && e->HasStory()) FireTrigger("ONSCAV:" + e->mStory.mName);
  if (e && e->mStory.mNoScav) return;
  // Nothing more while a cutscene plays over the won battle (the launch,
  // a finale); one waiting in the background or dressing the battle lets
  // the hand-off go on.
  if (LinkCutsceneBlocking()) return;
  // A site of groundsite kind 2 or more shows the claim prompt instead.
  if (e && gLinks.claimSite && gLinks.claimSite(e->mEncID, mCell)) return;
  if (RBattle* running = RunningBattle()) running->SetState(5);
}

void OnEngageChoice(int choice) {
  RBattle* b = RunningBattle();
  if (!b) return;
  if (choice <= 0) b->SetState(2);
  else if (choice == 1) b->SetState(-1);
}

void EndBattleTrip() {
  if (gLinks.endTrip) gLinks.endTrip();
  if (RBattle* b = RunningBattle()) b->mState = -1;
}

void EndBattleForScene() {
  if (RBattlefield* field = RBattlefield::Get()) field->ApplyCrewRecovery();
  if (RBattle* b = RunningBattle()) b->SetState(-1);
  if (gLinks.showScreen) gLinks.showScreen(-1);
  if (gLinks.playSceneScore) gLinks.playSceneScore();
}
