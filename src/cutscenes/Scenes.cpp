#include "cutscenes/Scenes.h"

#include <algorithm>
#include <cmath>

#include "app/clock/GameClock.h"
#include "battle/EncounterStart.h"
#include "battle/RActor.h"
#include "battle/RBattlefield.h"
#include "battle/RBattle.h"
#include "battle/view/SkyPresets.h"
#include "core/math/ScreenCoords.h"
#include "effects/puffs/PuffBursts.h"
#include "effects/weapons/FXMgr.h"
#include "cutscenes/CutsceneControl.h"
#include "cutscenes/EasyScript.h"
#include "cutscenes/EngineFlame.h"
#include "cutscenes/FirstMission.h"
#include "cutscenes/LaunchDust.h"
#include "cutscenes/SceneLinks.h"
#include "cutscenes/SceneTools.h"
#include "events/StoryDB.h"
#include "events/StoryEntry.h"
#include "events/scheduler/EventScheduler.h"
#include "events/story/CampaignCallbacks.h"
#include "events/story/StoryProgress.h"
#include "gui/text/TextDraw.h"
#include "gui/text/TextStyle.h"
#include "gui/tree/UIColours.h"
#include "hud/HudAtlas.h"
#include "hud/ScreenFlash.h"
#include "render/gfx/Gfx.h"
#include "strategy/calendar/GameCalendar.h"
#include "terrain/view/ArenaShip.h"

namespace {

constexpr float kPi = 3.14159265f;

float Clamp01(float x) { return std::clamp(x, 0.0f, 1.0f); }
float Smooth(float x) { return x * x * (3.0f - 2.0f * x); }

LightningStorm gStorm;

// Where the lander was last drawn.
Vec3 ShipPoint() {
  const xm::Matrix& m = ArenaShip::ShipMatrix();
  return Vec3(m.m[3][0], m.m[3][1], m.m[3][2]);
}

// A bolt (effect type 38) at the ship from a point of the sky the distance away.
void Bolt(const Vec3& ship, float distance) {
  FXMgr* fx = FXMgr::Get();
  if (!fx) return;
  Vec3 d = RandomUnitVector();
  d.z = std::fabs(d.z) * 0.5f + 0.2f;
  d.Normalise();
  const Vec3 from(ship.x + d.x * distance, ship.y + d.y * distance, ship.z + d.z * distance);
  fx->Fire(38, &from, &ship, nullptr, 0);
}

// The camera paths of the scenes (look axis, eye). The arrival's are the
// scene's own numbers; the others frame the arena's centre (64, 64) and the
// sky above it.
const CameraKeys& IntroPathA() {
  static const CameraKeys k = SceneKeys({{0.10f, 0.95f, 0.30f}, {0.20f, 0.96f, 0.18f}, {0.35f, 0.92f, 0.05f}},
                                   {{40.0f, -160.0f, -30.0f}, {48.0f, -120.0f, -12.0f}, {52.0f, -80.0f, 4.0f}});
  return k;
}
const CameraKeys& IntroPathB() {
  static const CameraKeys k = SceneKeys({{0.35f, 0.92f, 0.05f}, {0.25f, 0.95f, -0.12f}, {0.05f, 0.97f, -0.22f}},
                                   {{52.0f, -80.0f, 4.0f}, {58.0f, -30.0f, 12.0f}, {62.0f, 10.0f, 20.0f}});
  return k;
}
const CameraKeys& IntroPathC() {
  static const CameraKeys k = SceneKeys({{0.05f, 0.97f, -0.22f}, {0.02f, 0.90f, 0.43f}, {0.0f, 0.60f, 0.80f}},
                                   {{62.0f, 10.0f, 20.0f}, {63.0f, 30.0f, 26.0f}, {64.0f, 50.0f, 40.0f}});
  return k;
}
const CameraKeys& AttackPath() {
  static const CameraKeys k = SceneKeys({{-0.30f, 0.90f, 0.30f}, {-0.10f, 0.97f, 0.20f}, {0.10f, 0.98f, 0.10f}},
                                   {{90.0f, -60.0f, -10.0f}, {75.0f, -20.0f, 0.0f}, {66.0f, 10.0f, 6.0f}});
  return k;
}
const CameraKeys& LaunchPath() {
  static const CameraKeys k = SceneKeys({{0.30f, 0.90f, -0.30f}, {0.20f, 0.90f, 0.10f}, {0.10f, 0.80f, 0.55f}},
                                   {{55.0f, -5.0f, 25.0f}, {60.0f, 0.0f, 30.0f}, {64.0f, 10.0f, 40.0f}});
  return k;
}
const CameraKeys& ArrivePath() {
  static const CameraKeys k = SceneKeys({{0.0401f, 0.943f, 0.329f}, {0.085f, 0.968f, -0.238f}, {0.038f, 0.984f, -0.171f}},
                                   {{74.3f, -107.0f, -42.6f}, {61.9f, -1.54f, -17.4f}, {63.5f, 29.8f, 10.2f}});
  return k;
}
const CameraKeys& EndPath() {
  static const CameraKeys k = SceneKeys({{0.0f, 0.60f, 0.80f}, {0.10f, 0.85f, 0.50f}, {0.20f, 0.95f, 0.20f}},
                                   {{64.0f, 40.0f, 30.0f}, {60.0f, 0.0f, 10.0f}, {50.0f, -90.0f, -20.0f}});
  return k;
}

}  // namespace

PlayScript* MakeCutscene(int id) {
  switch (id) {
    case kCutIntro1: return new CUTSCENE_INTRO_1;
    case kCutIntroAttack: return new CUTSCENE_INTRO_ATTACK;
    case kCutO1Intro: return new CUTSCENE_O1_INTRO;
    case kCutO1Fight: return new CUTSCENE_O1_FIGHT;
    case kCutO1Raid: return new CUTSCENE_O1_RAID;
    case kCutO1Outro: return new CUTSCENE_O1_OUTRO;
    case kCutO1Arrive: return new CUTSCENE_O1_ARRIVE;
    case kCutLaunchMission:
    case kCutLaunchOutro: return new CUTSCENE_ORMHOLD_LAUNCH;
    case kCutOrmholdArrive: return new CUTSCENE_ORMHOLD_ARRIVE;
    case kCutMechanistOrmhold: return new SiegeDressing(kSiegeMechanist, 128);
    case kCutDominionOrmhold: return new SiegeDressing(kSiegeDominion, 194);
    case kCutOrderOrmhold: return new SiegeDressing(kSiegeOrder, 199);
    case kCutFinalVolgar: return new CUTSCENE_FINAL_VOLGAR;
    case kCutFinalMechanist: return new CUTSCENE_FINAL_MECHANIST;
    case kCutFinalDominion: return new CUTSCENE_FINAL_DOMINION;
    case kCutFinalOrder: return new CUTSCENE_FINAL_ORDER;
    case kCutOutro: return new EasyScript("OUTRO");
    case kCutE1: return new EasyScript("E1");
    case kCutE2: return new EasyScript("E2");
    case kCutE3: return new EasyScript("E3");
    case kCutZ1: return new EasyScript("Z1");
    case kCutZ2: return new EasyScript("Z2");
    case kCutEnd: return new CUTSCENE_END;
    case kCutEndBest: return new CUTSCENE_END_BEST;
    default: return nullptr;
  }
}

// ---- the opening over the planet

void CUTSCENE_INTRO_1::Start() {
  SceneDefaultSetUp();
  SkyPresets::Current() = SkyPresets::kOrbit;
  mDuration = 40.0f;
  mSoundPlayed = false;
  mAccepted = false;
  mTrailResetPending = true;
  mDate = SceneDateText();
}

void CUTSCENE_INTRO_1::Update(float) {
  // The scene waits over the planet until the true mission is done: the
  // story opens ("INTRO" unlocks, its first message shows) and the
  // campaign runs on beneath it meanwhile.
  if (mTime >= 18.0f && StoryStatus("TRUEMISSION") != STORY_DONE) {
    mTime = std::min(mTime, 24.0f);
    if (!mAccepted && GetCutsceneFlags() == 1) {
      mAccepted = true;
      SetCutsceneFlags(0);
      OpenClearedStory();
      EventScheduler::Get().ShowNamed("INTRO:0", true);  // its card comes into play
    }
  } else if (mAccepted && GetCutsceneFlags() == 0) {
    SetCutsceneFlags(1);
  }
  mProgress = ClampRatio(mTime, mDuration);
  // Fades: in from black over the first 6 s, out to white over the last 3.
  if (mTime < 6.0f) ScreenFlash::FlashOver(0x00000000u, 1.0f - mTime / 6.0f);
  else if (mTime > mDuration - 3.0f) ScreenFlash::FlashOver(0x00FFFFFFu, ClampRatio(mTime - (mDuration - 3.0f), 3.0f));
  // While it waits in the background the player has the camera.
  if (mAccepted && GetCutsceneFlags() == 0) return;
  if (mTime < 12.0f) {
    CameraPath(mTime / 12.0f, IntroPathA());
  } else if (mTime < 32.0f) {
    CameraPath(EaseOut(Clamp01((mTime - 12.0f) / 12.0f)), IntroPathB());
    CameraShake();
  } else {
    CameraPath(0.2f + 0.8f * Clamp01((mTime - 32.0f) / 8.0f), IntroPathC());
    CameraRoll(-1.1938052f);
    if (mTrailResetPending) {
      mTrailResetPending = false;
      ResetArenaTrails();
    }
    if (!mSoundPlayed) {
      mSoundPlayed = true;
      ScenePlayCue(71);
    }
  }
}

void CUTSCENE_INTRO_1::PlaceLander(Vec3&, float (&rotation)[4], float& scale, bool& flag) {
  // Between 24 and 32 s the lander shrinks to a quarter and turns away;
  // from 32 s it is drawn in its flight pose.
  const float k = Clamp01((mTime - 24.0f) / 8.0f);
  scale *= 1.0f - 0.75f * k;
  rotation[2] += 90.0f * k;
  if (mTime >= 32.0f) flag = true;
}

void CUTSCENE_INTRO_1::PostRender() {
  // The engine ignites over 8 s from 32 s.
  if (mTime >= 32.0f) EngineFlame::Get().Place(ArenaShip::ShipMatrix(), Clamp01((mTime - 32.0f) / 8.0f));
}

void CUTSCENE_INTRO_1::RenderOverlay() { SceneTitleCard(FadeWindow(mTime - 2.0f, 16.0f, 2.0f), "Planet Vadev", mDate); }

// ---- the storm attack on the lander

void CUTSCENE_INTRO_ATTACK::Start() {
  mDuration = 24.0f;
  mMusicPending = true;
  mSoundPlayed = false;
  mDate = SceneDateText();
  for (float& d : mLastDrift) d = 0;
  gStorm = LightningStorm{};
  gStorm.last = float(GameClock::EffectTime());
  SkyPresets::Current() = SkyPresets::kNight;
  HideBigPanel();
  GameClock::SetSpeedLevel(3);
}

void CUTSCENE_INTRO_ATTACK::Update(float) {
  if (mTime < 2.0f) ScreenFlash::FlashOver(0x00FFFFFFu, 1.0f - mTime / 2.0f);
  else if (mTime > mDuration - 3.0f) ScreenFlash::FlashOver(0x00000000u, ClampRatio(mTime - (mDuration - 3.0f), 3.0f));
  if (mTime < 16.0f) CameraPath(Clamp01(mTime / 24.0f), AttackPath());
  if (mTime < 8.0f) return;
  if (mMusicPending) {
    mMusicPending = false;
    SceneStreamCue(0);
    ScenePlayScore(12);
  }
  const float now = float(GameClock::EffectTime());
  if (!StormSalvoDue(gStorm, mTime, now)) return;
  const Vec3 ship = ShipPoint();
  if (mTime < 16.0f) {
    // Bolts from the far storm towards the ship, now and then a third.
    const int bolts = RandomRange(0.0f, 1.0f) < 0.3f ? 3 : 2;
    for (int k = 0; k < bolts; ++k) Bolt(ship, RandomRange(175.0f, 200.0f));
    ScenePlayCue(57);
    return;
  }
  if (!mSoundPlayed) {
    mSoundPlayed = true;
    ScenePlayCue(19);
  }
  for (int k = 0; k < 4; ++k)
    PuffBursts::SpawnExplosion(Vec3(ship.x + RandomRange(-2.0f, 2.0f), ship.y + RandomRange(-2.0f, 2.0f),
                                    ship.z + RandomRange(-1.0f, 1.0f)),
                               RandomRange(0.5f, 1.5f), 32);
  if (mTime < 17.0f)
    for (int k = 0; k < 4; ++k) Bolt(ship, RandomRange(10.0f, 20.0f));
}

void CUTSCENE_INTRO_ATTACK::AdjustDrift(Vec3& drift) {
  // The sky rushes past, slowing from 30 times to 5 times over 16 s.
  const float f = 30.0f + (5.0f - 30.0f) * Smooth(Clamp01(mTime / 16.0f));
  drift = Vec3(drift.x * f, drift.y * f, drift.z * f);
  mLastDrift[0] = drift.x, mLastDrift[1] = drift.y, mLastDrift[2] = drift.z;
}

void CUTSCENE_INTRO_ATTACK::PlaceLander(Vec3& offset, float (&rotation)[4], float&, bool&) {
  // Down 20 over the first 16 s; from 17 s, hit, down another 20 as it tilts.
  const float e = Clamp01((mTime - 17.0f) / 7.0f);
  offset.z -= 20.0f * Clamp01(mTime / 16.0f) + 20.0f * e;
  rotation[2] += 45.0f * std::pow(e, 1.5f);
  rotation[1] += 25.0f * e;
}

void CUTSCENE_INTRO_ATTACK::PostRender() {
  // The engine dies over the first 4 s.
  if (mTime < 4.0f) EngineFlame::Get().Place(ArenaShip::ShipMatrix(), 1.0f - mTime / 4.0f);
}

void CUTSCENE_INTRO_ATTACK::RenderOverlay() { SceneTitleCard(FadeWindow(mTime - 2.0f, 6.0f, 2.0f), "Vadev Cloudscape", mDate); }

// ---- the launch of the Ormhold

void CUTSCENE_ORMHOLD_LAUNCH::Start() {
  StartEncounterOnce(3);
  // The launch outro takes every unit of the won battle off the field.
  if (mId == kCutLaunchOutro)
    if (const RBattlefield* field = RBattlefield::Get())
      for (RActor* unit : field->List(0))
        if (unit) unit->mInactive = true;
  ArmLaunchExplosions(mArmed);
  LaunchDust::Get().Reset();
  for (int i = 0; i < 32; ++i) {
    const float a = static_cast<float>(i) * 2.0f * kPi / 32.0f;
    mRing[i][0] = std::sin(a);
    mRing[i][1] = std::cos(a);
    mRing[i][2] = 0;
  }
  mDuration = 24.0f;
  HideBigPanel();
  GameClock::SetSpeedLevel(3);
}

bool CUTSCENE_ORMHOLD_LAUNCH::RenderScene() {
  CameraPath(mProgress, LaunchPath());
  LaunchScene(mProgress, GameClock::EffectDelta(), mArmed);
  return true;
}

void CUTSCENE_ORMHOLD_LAUNCH::Update(float) {
  if (mTime > mDuration - 2.0f) ScreenFlash::FlashOver(0x00000000u, ClampRatio(mTime - (mDuration - 2.0f), 2.0f));
}

void CUTSCENE_ORMHOLD_LAUNCH::End() {
  // The interface is not left faded out after the base has gone.
  SetUIFader(1.0f);
  LaunchOrmhold();
  StartCutscene(kCutOrmholdArrive);
}

// ---- the arrival of the Ormhold

void CUTSCENE_ORMHOLD_ARRIVE::Start() {
  const SceneLinks& links = GetSceneLinks();
  xm::Matrix world;
  const bool haveWorld = links.cameraWorld && links.cameraWorld(world);
  const int shot = SceneRigShot();
  StartEncounter(StaticDefaultSetup(), -1);
  // The camera does not jump: the shot and the camera come back as they were.
  SceneSetRigShot(shot);
  if (shot != -1) SceneSetRigShot(-2);
  if (haveWorld && links.setCameraWorld) links.setCameraWorld(world);
  mDuration = 12.0f;
  // The lander's trip ends, or, when an intercept is pending, the intercept
  // is resolved and the trip goes on (the battle's end-trip link).
  EndBattleTrip();
  HideBigPanel();
  GameClock::SetSpeedLevel(3);
}

void CUTSCENE_ORMHOLD_ARRIVE::Update(float) {
  if (SceneRigShot() != -1) SceneSetRigShot(-2);
  ScreenFlash::FlashOver(0x00000000u, 1.0f - Clamp01(mTime / 2.0f));
  CameraPath(EaseOut(mProgress), ArrivePath());
}

void CUTSCENE_ORMHOLD_ARRIVE::AdjustStructureAngle(float& degrees) {
  const float u = (1.0f - mProgress) * (1.0f - mProgress);
  degrees -= 360.0f * u;
  Gfx::Translate(-5.0f * u, -5.0f * u, -80.0f * u);
}

void CUTSCENE_ORMHOLD_ARRIVE::End() {
  StartEncounterOnce(-1);
  GameClock::SetSpeedLevel(3);
  const SceneLinks& links = GetSceneLinks();
  if (links.overviewShot) SceneSetRigShot(links.overviewShot());
  if (links.aimBasePan) links.aimBasePan(xm::Vector3{0.0410156f, 0.34375f, 0}, xm::Vector3{-0.0351562f, 0.4401042f, 0.5f});
}

// ---- the sieges

void SiegeDressing::Start() {
  StartEncounterOnce(mEncounter);
  SetCutsceneFlags(2);
}

bool SiegeDressing::RenderScene() {
  mProgress = 0;
  return SiegeScene(mKind, false);
}

// ---- the closing scenes

void CUTSCENE_END::Start() {
  SceneDefaultSetUp();
  SkyPresets::Current() = SkyPresets::kOrbit;
  mDuration = 64.0f;
}

void CUTSCENE_END::Update(float) {
  if (mTime < 6.0f) ScreenFlash::FlashOver(0x00000000u, 1.0f - mTime / 6.0f);
  CameraPath(Clamp01(mTime / 32.0f), EndPath());
}

void CUTSCENE_END::RenderOverlay() {
  const float alpha = Clamp01((mTime - 4.0f) / 4.0f);
  if (!(alpha > 0)) return;
  // The card grows by up to a fifth at the middle of its fade.
  const float grow = 1.0f + 0.2f * std::sin(alpha * kPi);
  const float size = 192.0f * grow;
  const Vec2 centre{UIScreenSize.w * 0.5f, UIScreenSize.h * 0.5f};
  const EndCard card = EndCardLayout(size, EndingIcon());
  Gfx::SetColourVec4(Vec4{1, 1, 1, alpha});
  for (const EndCard::Icon& icon : card.icons)
    if (icon.sprite >= 0)
      HudAtlas::Draw(icon.sprite, Vec2{centre.x + icon.offset.x, centre.y + icon.offset.y}, Vec2{icon.size, icon.size});
  DrawTextCentred("The End", Vec2{centre.x, centre.y + card.textY}, TextStyle(12, size / 3.0f));
}

EndCard EndCardLayout(float size, int endingIcon) {
  EndCard card;
  // The dock fills the card; the ending's own icon sits in it, two thirds
  // of its size; the text stands under the card.
  card.icons[0] = {228, Vec2{-size * 0.5f, -size * 0.5f}, size};
  const float inner = size * 2.0f / 3.0f;
  card.icons[1] = {endingIcon, Vec2{-inner * 0.5f, -size * 0.5f}, inner};
  card.textY = size * 0.5f + size / 6.0f;
  return card;
}

bool StormSalvoDue(LightningStorm& storm, float sceneTime, float effectTime) {
  const float s = Clamp01((sceneTime - 16.0f) / 8.0f);
  const float b = 0.05f + 0.15f * (1.0f - s) * (1.0f - s);
  if (storm.fraction < 0) storm.fraction = RandomRange(0.0f, 1.0f);
  if (!(effectTime - storm.last > b + storm.fraction * b)) return false;
  storm.last = effectTime;
  storm.fraction = -1;
  return true;
}
