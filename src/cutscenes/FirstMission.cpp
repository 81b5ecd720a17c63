#include "cutscenes/FirstMission.h"

#include <algorithm>
#include <cmath>

#include "app/clock/GameClock.h"
#include "battle/ActorBrain.h"
#include "battle/RActor.h"
#include "battle/RArena.h"
#include "battle/RBattle.h"
#include "battle/SceneSpawn.h"
#include "battle/Spawning.h"
#include "battle/view/SkyPresets.h"
#include "core/tweaks/Tweaks.h"
#include "cutscenes/CutsceneControl.h"
#include "cutscenes/SceneActors.h"
#include "cutscenes/SceneLinks.h"
#include "cutscenes/SceneTools.h"
#include "devtools/animeditor/SkinnedActor.h"
#include "effects/lights/TransientLights.h"
#include "effects/puffs/PuffBursts.h"
#include "effects/weapons/FXMgr.h"
#include "events/StoryDB.h"
#include "events/StoryEntry.h"
#include "events/builders/EventsGeneric.h"
#include "events/messages/EventStub.h"
#include "events/scheduler/EventLinks.h"
#include "events/story/StoryProgress.h"
#include "hud/ScreenFlash.h"
#include "strategy/base/Player.h"
#include "strategy/crew/CUnit.h"
#include "terrain/view/Foliage.h"
#include "worldmap/Lander.h"
#include "worldmap/MissionBrief.h"
#include "worldmap/RWorldMap.h"

namespace {

// Without a story holding the first mission, its battle is the site of
// record 29 fought as encounter 1.
constexpr int kFirstMissionSite = 29;
constexpr int kFirstMissionEncounter = 1;
constexpr int kEvacFlag = 22;

// The developer tweaks of the ship's start and of the lander's arrival
// offset, registered at first use.
float gShipStart[4] = {64.22414f, 75.43103f, -3.0172424f, 0};
float gShipStartAngles[4] = {-87.67241f, -10.086212f, 100.08621f, 2.338362f};
float gArrivePos[4] = {0, 0, -51.853447f, 0};
float gArriveAngles[4] = {0, 0, -17.844818f, 0};

void RegisterTweaks() {
  static bool done = false;
  if (done) return;
  done = true;
  const float posMin[4] = {80, 80, 0, 0}, posMax[4] = {120, 120, 40, 0};
  Tweaks::AddParam("arena.PS_Pos", gShipStart, posMin, posMax, "x", "y", "z", nullptr, 3);
  const float angMin[4] = {-180, -180, -180, 0}, angMax[4] = {180, 180, 180, 5};
  Tweaks::AddParam("arena.PS_Ang", gShipStartAngles, angMin, angMax, "RotX", "RotY", "RotZ", "Size");
  const float offMin[4] = {-50, -50, -50, 0}, offMax[4] = {50, 50, 50, 0};
  Tweaks::AddParam("arena.O1_Pos", gArrivePos, offMin, offMax, "x", "y", "z", nullptr, 3);
  Tweaks::AddParam("arena.O1_Ang", gArriveAngles, angMin, angMax, "RotX", "RotY", "RotZ", "Size");
}

// Where the engineers stand and the gas clouds fall, where the raiders
// close in, and the fight's crew and creature points: round the crash site
// (60.5, 67.4), the ship's starting place.
constexpr float kEngineerPoints[6][3] = {{56.0f, 62.0f, 0}, {60.0f, 60.5f, 0}, {64.5f, 62.5f, 0},
                                         {55.0f, 70.0f, 0}, {65.5f, 70.5f, 0}, {60.5f, 73.0f, 0}};
constexpr float kRaiderPoints[4][3] = {{48.0f, 58.0f, 0}, {51.0f, 54.0f, 0}, {70.0f, 53.5f, 0}, {73.0f, 57.0f, 0}};
constexpr float kCrewPoints[6][3] = {{58.0f, 64.0f, 0}, {62.0f, 64.0f, 0}, {60.0f, 62.0f, 0},
                                     {57.0f, 67.0f, 0}, {63.5f, 67.0f, 0}, {60.5f, 60.0f, 0}};
constexpr float kCreaturePoints[4][3] = {{50.0f, 76.0f, 0}, {68.0f, 79.0f, 0}, {45.0f, 66.0f, 0}, {74.0f, 66.0f, 0}};
// The poison launcher's shot, from the raiders' edge to the camp.
constexpr float kShotFrom[3] = {49.5f, 55.0f, 6.0f};
constexpr float kShotTo[3] = {60.0f, 65.0f, 0.5f};

Vec3 At(const float (&p)[3]) { return Vec3(p[0], p[1], p[2]); }

const CameraKeys& JungleLanding() {
  static const CameraKeys k = SceneKeys({{-0.10f, 0.90f, -0.42f}, {-0.05f, 0.93f, -0.36f}, {0.0f, 0.95f, -0.30f}},
                                        {{64.0f, 36.0f, 26.0f}, {62.0f, 40.0f, 22.0f}, {60.5f, 43.0f, 19.0f}});
  return k;
}
const CameraKeys& JungleRaid() {
  static const CameraKeys k = SceneKeys({{0.30f, 0.85f, -0.43f}, {0.15f, 0.92f, -0.36f}, {0.0f, 0.95f, -0.31f}},
                                        {{44.0f, 40.0f, 20.0f}, {50.0f, 42.0f, 18.0f}, {58.0f, 44.0f, 16.0f}});
  return k;
}
const CameraKeys& JungleLiftOff() {
  static const CameraKeys k = SceneKeys({{0.0f, 0.95f, -0.30f}, {0.10f, 0.96f, 0.10f}, {0.40f, 0.80f, 0.45f}},
                                        {{60.5f, 43.0f, 19.0f}, {58.0f, 46.0f, 14.0f}, {54.0f, 40.0f, 10.0f}});
  return k;
}
const CameraKeys& BaseArrival() {
  static const CameraKeys k = SceneKeys({{0.20f, 0.90f, 0.38f}, {0.10f, 0.95f, 0.05f}, {0.04f, 0.97f, -0.22f}},
                                        {{70.0f, -80.0f, -30.0f}, {66.0f, -20.0f, -5.0f}, {63.0f, 25.0f, 12.0f}});
  return k;
}

float Smooth(float x) { return x * x * (3.0f - 2.0f * x); }

// The fight's own creatures: ten groups of the first creature class (the
// battle's placement gives them their loadouts).
constexpr int kFightClass = 0;
void FightGroups() { SpawnActorGroups(10, 2, kFightClass, 0); }
// The raiders: four groups of the raider class, of its last unit row (the
// class has three).
constexpr int kRaiderClass = 5;
void RaidGroups() { SpawnActorGroups(4, 2, kRaiderClass, 2); }
// A living raider of the raid's groups (the won battle's own units on the
// enemy side are left as they lie).
bool IsRaider(const RActor* unit) { return unit && unit->mAlive && unit->mClassIndex == kRaiderClass; }

// The units of a side (1 the player's, 2 the enemy's) on the live battlefield.
const std::vector<RActor*>* Side(int side) {
  RArena* arena = RArena::Get();
  return arena ? &arena->mField.List(side) : nullptr;
}

// The crew members who hold a job walk to the engineers' points in turn.
void WalkCrewToCamp() {
  const std::vector<RActor*>* crew = Side(1);
  if (!crew) return;
  int k = 0;
  for (RActor* unit : *crew)
    if (unit && unit->mAlive && unit->mCrew && unit->mCrew->mJob != JOB_NONE) WalkActorTo(*unit, At(kEngineerPoints[k++ % 6]));
}

// A timed event of the raid: the launcher's shot and three puffs of gas at
// each engineer point (four and no shot for a first event that comes late).
void RaidGas(bool late) {
  if (!late)
    if (FXMgr* fx = FXMgr::Get()) {
      const Vec3 from = At(kShotFrom), to = At(kShotTo);
      fx->Fire(12, &from, &to, nullptr, 0);
    }
  for (const auto& p : kEngineerPoints) PuffBursts::SpawnPoisonCloud(At(p), 2.0f, late ? 4 : 3, 10.0f);
}

}  // namespace

void MoveShipLight() { TransientLights::Get().MoveActive(kShipLightTag, kShipLight[0], kShipLight[1], kShipLight[2]); }

void StartFirstMission() {
  // The story's first mission names its encounter in this game's table.
  const StoryDB* db = StoryDB::Get();
  const StoryEntry* entry = db ? db->FindEntry("O1") : nullptr;
  const int encounter = entry ? entry->GetEncounter() : -1;
  if (encounter >= 0) StartEncounterOnce(encounter);
  else StartEncounterAtSite(kFirstMissionSite, kFirstMissionEncounter);
  // The fight starts with the battle its lander brought: that trip and its
  // battle go on (ending the trip here would end the battle with it).
  if (!RunningBattle()) EndBattleTrip();
  MoveShipLight();
  GameClock::SetSpeedLevel(3);
}

void PlayerShipPose(float x, Vec3& position, Vec3& angles) {
  RegisterTweaks();
  const float t = x * x;
  const xm::Vector4 p = ThreeKeyBlend(xm::Vector4{gShipStart[0], gShipStart[1], gShipStart[2], 0},
                                      xm::Vector4{41.594826f, 107.11208f, 15.086208f, 0},
                                      xm::Vector4{154.09483f, 13.146552f, 33.01724f, 0}, t);
  const xm::Vector4 a = ThreeKeyBlend(xm::Vector4{gShipStartAngles[0], gShipStartAngles[1], gShipStartAngles[2], 0},
                                      xm::Vector4{-81.46552f, -27.155182f, 58.18965f, 0},
                                      xm::Vector4{-73.70690f, -14.741378f, -25.603439f, 0}, t);
  position = Vec3(p.x, p.y, p.z);
  angles = Vec3(a.x, a.y, a.z);
  if (x > 0.6f) {
    // The climb away: half the path's rise in y and z, and 44.9 along x.
    const float m = (x - 0.6f) / 0.4f, m2 = m * m;
    position.x += m2 * 44.93535f;
    position.y += m2 * 0.5f * (13.146552f - gShipStart[1]);
    position.z += m2 * 0.5f * (33.01724f - gShipStart[2]);
  }
}

void DrawPlayerShipPath(float x) {
  Vec3 position, angles;
  PlayerShipPose(x, position, angles);
  const float aim[2] = {0, 0};
  const float scale = 2.338362f;
  DrawSkinnedActor(GetShipSceneId(), position, aim, &angles, &scale);
  MoveShipLight();
  const float step = GameClock::EffectDelta();
  PuffBursts::ShiftParticles(Vec3(0, 2.0f * step, 3.0f * step));
  if (x < 0.01f) {
    ExplosionBursts(Vec3(74.53944f, 75.66676f, -1.647091f));
    ExplosionBursts(Vec3(66.53944f, 73.66676f, -5.647091f));
  }
}

void ClearFoliageNearShip() {
  Foliage& foliage = Foliage::Get();
  const Vec3 site(60.536346f, 67.376686f, 0);
  bool sunk = false;
  for (FoliageItem& item : foliage.mPlants)
    if (item.model >= 1 && item.model <= 5 && GroundDistance(item.position, site) <= 8.0f) {
      item.position.z = -100.0f;
      sunk = true;
    }
  if (sunk) foliage.mPlantsBatched = false;
}

bool WaitsForEvac() {
  CPlayer& player = CPlayer::Get();
  if (!player.IsFlag(kEvacFlag) && (IsCutsceneSkipping() || IsCutsceneSkipTimerRunning())) player.SetFlag(kEvacFlag);
  return !player.IsFlag(kEvacFlag);
}

// ---- the landing

void CUTSCENE_O1_INTRO::Start() {
  StartFirstMission();
  ClearBattleScene();
  mDuration = 6.0f;
  mDate = SceneDateText();
}

void CUTSCENE_O1_INTRO::Update(float) {
  if (mTime < 2.0f) ScreenFlash::FlashOver(0x00000000u, 1.0f - mTime / 2.0f);
  if (mTime >= 3.0f && StoryStatus("O1") == STORY_LOCKED) {
    UnlockMissionByName("O1");
    SetCutsceneFlags(0);
  }
  if (mTime >= 6.0f) {
    // The landing stays, frozen, as the background of the first mission.
    mTime = 6.0f;
    mProgress = 1.0f;
    SetCutsceneFlags(2);
  }
}

bool CUTSCENE_O1_INTRO::RenderScene() {
  DrawPlayerShipPath(0);
  CameraPath(mProgress, JungleLanding());
  return true;
}

void CUTSCENE_O1_INTRO::RenderOverlay() { SceneTitleCard(FadeWindow(mTime, 4.0f, 2.0f), "UNKNOWN JUNGLE", mDate); }

// ---- the fight and the lift-off

void CUTSCENE_O1_OUTRO::Start() {
  StartFirstMission();
  ClearBattleScene();
  mDuration = 6.0f;
  mSoundPlayed = false;
}

void CUTSCENE_O1_OUTRO::Update(float) {
  if (WaitsForEvac()) {
    mTime = 0;
    mProgress = 0;
    return;
  }
  if (!mSoundPlayed) {
    mSoundPlayed = true;
    ScenePlayCue(70);
  }
}

bool CUTSCENE_O1_OUTRO::RenderScene() {
  DrawPlayerShipPath(ClampRatio(mTime, 6.0f));
  CameraPath(mProgress, JungleLiftOff());
  WalkCrewToCamp();
  return true;
}

void CUTSCENE_O1_FIGHT::Start() {
  mSoundPlayed = false;
  {
    // The fight's own creatures take the place of the encounter's groups in
    // a battle the mission's start builds. In the campaign the fight starts
    // as the mission's battle is built (its "INIT ENC:"): the start finds
    // the arena there and that battle, the encounter's tutorial fight, is
    // left as it was built.
    const ScopedSceneSpawn spawn(&FightGroups);
    StartFirstMission();
  }
  mDuration = 6.0f;
  if (const std::vector<RActor*>* crew = Side(1)) {
    int k = 0;
    for (RActor* unit : *crew) {
      if (!unit || !unit->mBrain) continue;
      PlaceActorAt(*unit, At(kCrewPoints[k % 6]));
      // The first four stand; the fifth and sixth set off soon, later ones at once.
      if (k >= 4) unit->mBrain->mStateTimer[unit->mBrain->mState] = k < 6 ? 5.0f : 10.0f;
      ++k;
    }
  }
  if (const std::vector<RActor*>* enemies = Side(2)) {
    int k = 0;
    for (RActor* unit : *enemies)
      if (unit && unit->mClassIndex == kFightClass) PlaceActorAt(*unit, At(kCreaturePoints[k++ % 4]));
  }
}

// ---- the raid

void CUTSCENE_O1_RAID::Start() {
  StartFirstMission();
  mDuration = 12.0f;
  for (bool& fired : mEventFired) fired = false;
  mMessageShown = false;
  // The raiders join the won battle rather than begin it again: the raid
  // starts as the battle is won, before the crew's awards and the report
  // have read its units and tallies, which a new beginning would replace.
  const std::vector<RActor*> raiders = JoinSceneGroups(&RaidGroups);
  int k = 0;
  for (RActor* unit : raiders) {
    PlaceActorAt(*unit, At(kRaiderPoints[k++ % 4]));
    unit->mInactive = true;  // off the field until the raid comes on
    // Ready to walk once on (the walk waits while the timer is 10 or more).
    unit->mBrain->mStateTimer[unit->mBrain->mState] = 0.0f;
  }
  if (const std::vector<RActor*>* crew = Side(1)) {
    k = 0;
    for (RActor* unit : *crew)
      if (unit) PlaceActorAt(*unit, At(kEngineerPoints[k++ % 6]));
  }
}

bool CUTSCENE_O1_RAID::RenderScene() {
  DrawPlayerShipPath(0);
  CameraPath(mProgress, JungleRaid());
  if (mTime > 0 && !mMessageShown) {
    mMessageShown = true;
    EventStub* message = EventsGeneric().Simple(
        SpeakerPortrait(0, 2), "MISSION UPDATE",
        "A new wave of hostiles has been detected captain, not creatures... humanoids, with advanced equipment.\n"
        "They are launching a barrage of some kind of sleep gas - our engineers don't stand a chance!");
    EventShowMessage(message);
  }
  // The engineers are taken off the field; the raiders come on and walk in
  // to them, then back out.
  if (const std::vector<RActor*>* crew = Side(1))
    for (RActor* unit : *crew)
      if (unit) unit->mInactive = true;
  if (const std::vector<RActor*>* enemies = Side(2)) {
    int k = 0;
    for (RActor* unit : *enemies) {
      if (!IsRaider(unit)) continue;
      unit->mInactive = false;
      if (mTime < 7.0f) WalkActorTo(*unit, At(kEngineerPoints[k % 6]));
      else if (mTime < 9.0f) WalkActorTo(*unit, At(kRaiderPoints[k % 4]));
      ++k;
    }
  }
  for (int i = 0; i < 5; ++i) {
    if (mEventFired[i] || mTime < float(i)) continue;
    mEventFired[i] = true;
    RaidGas(i == 0 && mTime > 2.0f);
  }
  return true;
}

// ---- the lander's arrival over the base

void CUTSCENE_O1_ARRIVE::Start() {
  SceneDefaultSetUp();
  SkyPresets::Current() = SkyPresets::kDawn;
  mDuration = 12.0f;
  SetCutsceneFlags(0);
}

void CUTSCENE_O1_ARRIVE::Update(float) {
  CameraPath(EaseOut(ClampRatio(mTime, 12.0f)), BaseArrival());
}

void CUTSCENE_O1_ARRIVE::PlaceLander(Vec3& offset, float (&rotation)[4], float& scale, bool&) {
  RegisterTweaks();
  const float away = 1.0f - EaseOut(ClampRatio(mTime, 12.0f));
  offset = Vec3(offset.x + gArrivePos[0] * away, offset.y + gArrivePos[1] * away, offset.z + gArrivePos[2] * away);
  for (int k = 0; k < 3; ++k) rotation[k] += gArriveAngles[k] * away;
  scale += gArriveAngles[3] * away * 4.5f;
}

void CUTSCENE_O1_ARRIVE::AdjustDrift(Vec3& drift) {
  const float f = 6.0f + (2.0f - 6.0f) * Smooth(ClampRatio(mTime, 12.0f));
  drift = Vec3(drift.x * f, drift.y * f, drift.z * f);
}

float CUTSCENE_O1_ARRIVE::TrailScale() {
  const float c = ClampRatio(mTime, 12.0f);
  return c * c;
}

void CUTSCENE_O1_ARRIVE::End() {
  // The arrival plays in the background: when the player has already sent
  // the lander into the next battle, its end leaves that battle, its map
  // and the lander's target alone; so too when the story or the player has
  // turned the map to the next mission's site meanwhile (its focus or trip
  // still to come, or the lander already launched to it).
  if (const RBattle* battle = RunningBattle(); battle && battle->mState >= 0) return;
  const WorldMapView& view = WorldMapView::Get();
  if (view.mPendingFocusCell >= 0 || view.mPendingTravelTarget >= 0) return;
  const int32_t lander = Lander::Live().mState;
  if (lander == LANDER_LAUNCHING || lander == LANDER_TRAVELLING) return;
  StartEncounterOnce(-1);
  GameClock::SetSpeedLevel(3);
  const SceneLinks& links = GetSceneLinks();
  if (links.overviewShot) SceneSetRigShot(links.overviewShot());
  Lander::Live().SetTargetCell(-1);
  EndBattleTrip();
  SelectCell(-1);
}
