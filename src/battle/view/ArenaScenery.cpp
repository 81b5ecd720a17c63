/*
 * Draws a row of structures and the lander with its trails, and registers a tweak page for the
 * arena. Each drawing call gathers the clock, city centre, cutscene and camera values it needs
 * afresh and hands them to the structure or ship drawing. Tweak switches, the editor and the
 * cutscene decide what shows, while a tweak trigger moves the shared aim target.
 */
#include "battle/view/ArenaScenery.h"

#include <cmath>

#include "app/clock/GameClock.h"
#include "battle/BattleCameraLinks.h"
#include "battle/CityRing.h"
#include "battle/RArena.h"
#include "battle/view/AnimEditorLinks.h"
#include "battle/view/ArenaScene.h"
#include "battle/view/CutsceneHooks.h"
#include "battle/view/FloatingBase.h"
#include "battle/view/SkyPresets.h"
#include "battle/view/StructureDraw.h"
#include "core/math/Random.h"
#include "core/tweaks/TweakVal.h"
#include "core/tweaks/Tweaks.h"
#include "terrain/view/ArenaShip.h"
#include "worldmap/MissionBrief.h"

namespace {

TweakToggleRec& ShipSwitch() {
  static TweakToggleRec ship("arena.Ship", -1, 1);
  return ship;
}

TweakToggleRec& StructuresSwitch() {
  static TweakToggleRec structures("arena.Structures", -1, 0);
  return structures;
}

// The battle camera's eye.
Vec3 Eye() {
  const auto eye = GetBattleCameraLinks().locationEye;
  return eye ? Vec3(eye()) : Vec3(0.0f, 0.0f, 0.0f);
}

}  // namespace

ArenaScenery& ArenaScenery::Get() {
  static ArenaScenery scenery;
  return scenery;
}

void ArenaScenery::RegisterTweaks() {
  // Again after the registry was emptied for a new game object.
  static int generation = -1;
  // Comparing generation numbers lets this be called repeatedly: the page and the render hook are
  // added once per generation.
  if (generation == Tweaks::Generation()) return;
  generation = Tweaks::Generation();
  Tweaks::Get().AddPage(&ArenaScenery::TargetTrigger);
  const AnimEditorLinks& editor = GetAnimEditorLinks();
  if (editor.registerRenderHook) editor.registerRenderHook();
  // The editor's detail mode joins the UI modes at the scenery's first use.
  static bool detailRegistered = false;
  // Unlike the page above, this happens once per run. If the link is still null here, the next try
  // waits for a new registry generation, because of the early return.
  if (!detailRegistered && editor.registerDetailMode) {
    editor.registerDetailMode();
    detailRegistered = true;
  }
}

void ArenaScenery::TargetTrigger(int) {
  static TweakKey pick("arena.PickRandomTarget", "");
  pick.Renew();
  if (Tweaks::Get().LastTrigger() != pick.identifier) return;
  ArenaScenery& s = Get();
  const Vec3 r = RandGameVec3();
  // The absolute value keeps the target from dropping below the base: r.z = -0.5 raises it by 3.
  s.mAimTarget = Vec3(s.mAimBase.x + r.x * 6.0f, s.mAimBase.y + r.y * 6.0f, s.mAimBase.z + std::fabs(r.z * 6.0f));
}

Vec3 ArenaScenery::RowPosition(const Vec3& centre, int i) {
  return Vec3(centre.x + 10.0f * float(i), centre.y + 15.0f, centre.z);
}

bool ArenaScenery::StructuresShown() { return StructuresSwitch().IsOn(); }

void ArenaScenery::RenderStructureRow() {
  if (!StructuresShown()) return;
  const Vec3 centre = CityRing::Centre();
  // A quarter turn per unit of effect time: at 1.5 the angle is 135 + 180 = 315 degrees. The
  // remainder is taken in double before narrowing, so a large clock value does not make the
  // turning coarse.
  const float angle = float(std::fmod(GameClock::EffectTime() * 90.0, 360.0)) + 180.0f;
  for (int i = 0; i < kRowLength; ++i)
    DrawStructureModel(kFirstRowKind + i, RowPosition(centre, i), 4.0f, angle, 0.0f, 2.0f, false);
}

void ArenaScenery::RenderLander() {
  const RArena* arena = RArena::Get();
  // The live flag, the switch and an active editor each hide the lander before the cutscene is
  // asked.
  if (!arena || arena->mLiveFlag || !ShipSwitch().IsOn() || AnimEditorActive()) return;
  if (!CutsceneShowsLander()) return;
  ShipInputs in;
  in.place = &CutscenePlaceLander;
  in.draw = GetAnimEditorLinks().drawActor;
  in.centre = CityRing::Centre();
  in.parked = !FloatingBase::Shown();
  in.effectDelta = GameClock::EffectDelta();
  in.effectTime = GameClock::EffectTime();
  in.frameDelta = GameClock::FrameDelta();
  in.speedLevel = GameClock::SpeedLevel();
  in.shipSlot = GetShipSceneId();
  ArenaShip::Render(in);
}

float ArenaScenery::TrailWidth() { return ArenaScene::TrailWidth(ArenaScene::HangarHoldsCedar(), GetShipTier()); }

void ArenaScenery::RenderTrails() {
  ArenaShip::TrailLook look;
  look.eye = Eye();
  look.width = TrailWidth();
  look.brightness = CutsceneTrailScale();
  const SkyRecord& sky = SkyPresets::CurrentRecord();
  for (int i = 0; i < 4; ++i) look.base[i] = sky.bcol[i], look.highlight[i] = sky.hcol[i];
  ArenaShip::DrawTrails(look);
}
