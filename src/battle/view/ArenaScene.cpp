#include "battle/view/ArenaScene.h"

#include "app/clock/GameClock.h"
#include "battle/BattleCameraLinks.h"
#include "battle/CityRing.h"
#include "battle/BattleRequestLinks.h"
#include "battle/RArena.h"
#include "battle/view/ArenaScenery.h"
#include "battle/view/BattleOverlays.h"
#include "battle/view/CloudPuffs.h"
#include "battle/view/CutsceneHooks.h"
#include "battle/view/FloatingBase.h"
#include "battle/view/SkyPresets.h"
#include "battle/view/StructureDraw.h"
#include "battle/view/AnimEditorLinks.h"
#include "battle/view/UnitPass.h"
#include "battle/view/UnitRenderOps.h"
#include "battle/view/Weather.h"
#include "core/data/DebugOpts.h"
#include "effects/labels/WorldLabels.h"
#include "effects/lights/TransientLights.h"
#include "effects/particles/ParticleSystem.h"
#include "effects/queue/FXQueue.h"
#include "models/StaticModel.h"
#include "models/table/RModels.h"
#include "platform/gfx/Effect.h"
#include "render/engine/RenderItem.h"
#include "render/engine/RenderQueue.h"
#include "render/gfx/D3DDevice.h"
#include "render/gfx/Gfx.h"
#include "render/gfx/GfxCodes.h"
#include "render/gfx/Technique.h"
#include "render/sky/Sky.h"
#include "render/textures/Texturehandler.h"
#include "research/TechItem.h"
#include "strategy/base/Player.h"
#include "strategy/base/RModule.h"
#include "terrain/view/EnvPresets.h"
#include "terrain/view/RTerrain.h"
#include "terrain/view/RockSet.h"
#include "terrain/view/TerrainDraw.h"

namespace ArenaScene {

namespace {

constexpr float kWaterLevel = 1.75f;

RockLook LookOf(const RArena& arena) {
  RockLook look;
  look.rockKind = arena.mRockKind;
  look.surroundWater = arena.mGenCtx.SurroundWater;
  look.island = arena.mGenCtx.Island;
  look.waterLevel = kWaterLevel;
  return look;
}

void UploadEye() {
  gfx::Effect* effect = Gfx::GetEffect();
  if (!effect) return;
  const auto eyeLink = GetBattleCameraLinks().locationEye;
  const xm::Vector3 e = eyeLink ? eyeLink() : xm::Vector3{0, 0, 0};
  const float eye[4] = {e.x, e.y, e.z, 1.0f};
  const float source[4] = {1.0f, 1.0f, 1.0f, 0.2f};
  effect->SetVector("g_vEye", eye);
  effect->SetVector("g_SourceCol", source);
}

float ArenaGroundHeight(float x, float y) {
  const RArena* arena = RArena::Get();
  return arena ? arena->GroundHeightAt(Vec3(x, y, 0.0f)) : 0.0f;
}

}  // namespace

void UploadLights() {
  gfx::Effect* effect = Gfx::GetEffect();
  const RArena* arena = RArena::Get();
  if (!effect || !arena) return;
  LightFrame frame;
  frame.mTime = float(GameClock::EffectTime());
  frame.mFrameDelta = GameClock::EffectDelta();
  frame.mModeFlag = arena->mLiveFlag != 0;
  frame.mPlayerFlag12 = CPlayer::Get().IsFlag12();
  const SkyRecord& sky = SkyPresets::CurrentRecord();
  frame.mStars = sky.param1[3];
  frame.mStorm = sky.param2[0];
  frame.mCentre = CityRing::Centre();
  frame.mGroundHeight = arena->mTerrainFlag ? &ArenaGroundHeight : nullptr;
  float positions[TransientLights::kSlots][4], colours[TransientLights::kSlots][4];
  TransientLights::Get().Compute(frame, positions, colours);
  effect->SetVectorArray("gFreeLightPos", &positions[0][0], TransientLights::kSlots);
  effect->SetVectorArray("gFreeLightCol", &colours[0][0], TransientLights::kSlots);
}

namespace {


}  // namespace

BandSwitches SceneSwitches(const GenCtx& ctx, bool openField, float storm) {
  BandSwitches s;
  s.seaBand = ctx.Island && !ctx.SurroundWater;
  s.bandOn = ctx.Island || ctx.SurroundWater;
  s.cloudBall = ctx.CloudBall;
  if (openField && storm > 0.001f) {
    s.bandOn = true;
    s.cloudBall = true;
    s.seaBand = false;
    s.strength = storm;
  }
  return s;
}

int EnemyBaseSlot(const GenCtx& ctx) { return ctx.Structure + 41; }

float TrailWidth(bool cedar, int shipTier) {
  if (cedar) return 3.0f;
  return shipTier - 1 >= 1 ? float(shipTier - 1) : 1.0f;
}

bool HangarHoldsCedar() {
  static int cedar = -1;
  const TechItem* item = TechAt(cedar);
  if (!item || item->mName != "Cedar") cedar = FindTechIndex("Cedar");
  const RModule* module = CPlayer::Get().ModuleById(58);
  return cedar >= 0 && module && module->mTarget == cedar;
}

bool SkyShown(int hudScreen, int arenaIndex) { return hudScreen != 35 && !(hudScreen == 36 && arenaIndex == 0); }

bool SkyShownNow() {
  const auto screen = GetBattleRequestLinks().currentScreen;
  return SkyShown(screen ? screen() : -1, RArena::CurrentIndex());
}

void RenderMapScene() {
  RArena* arena = RArena::Get();
  if (!arena || !arena->mTerrainFlag) return;
  RTerrain& terrain = arena->mMap;
  const float t = float(GameClock::EffectTime());
  const bool water = IsDebugOpt(DBG_WATER);
  const GenCtx& ctx = arena->mGenCtx;
  if (water) {
    TerrainDraw::Water(terrain, true, t);
    // Foam where the rocks meet the open sea round an island.
    if (ctx.Island && ctx.SurroundWater && !ctx.Lava) RockSet::Get().RenderFoam(LookOf(*arena));
  }
  Gfx::CullFace(Gfx::GFX_CW);
  TerrainDraw::Ground(terrain);
  if (IsDebugOpt(DBG_CLIFFS)) RockSet::Get().Render(LookOf(*arena));
  if (water) {
    TerrainDraw::Water(terrain, false, t);
    // The dark marks along a lava sea's shore.
    if (ctx.Lava && ctx.SurroundWater) terrain.DrawShoreShadows();
  }
  TerrainDraw::Plants(t);
}

void RenderEnemyBase() {
  const RArena* arena = RArena::Get();
  if (!arena || !arena->mTerrainFlag) return;
  // A cutscene may draw its own structures in the site's place.
  if (CutsceneRendersScene()) return;
  DrawEnemyBase();
}

void Render() {
  RArena* arena = RArena::Get();
  if (!arena || !D3DDevice) return;
  // The interface leaves depth off and blending on; the scene is drawn
  // opaque and depth-tested.
  Gfx::Enable(Gfx::GFX_DEPTH_TEST);
  Gfx::DepthMask(true);
  Gfx::DepthFunc(Gfx::GFX_LEQUAL);
  Gfx::Disable(Gfx::GFX_BLEND);
  Gfx::Enable(Gfx::GFX_CULL_FACE);
  D3DDevice->SetAlphaTest(false, 1);
  // The current cutscene's flashes, camera path and effects come first.
  CutscenePreRender();
  // 1. The preset's constants and the eye.
  if (DataRow* row = Env::Row()) EnvPresets::BindShaderConstants(*row);
  UploadEye();
  UploadLights();
  SetEyeConstant();
  // In the open field the current sky record's storm may force the band.
  const BandSwitches band = SceneSwitches(arena->mGenCtx, !arena->mTerrainFlag, SkyPresets::CurrentRecord().param2[0]);
  // 2. The sky band before the scene.
  Texturehandler* textures = Texturehandler::Get();
  const std::string cloud = Env::CloudTexture();
  const int bandTexture = textures && !cloud.empty() && EnvPresets::SafeTexturePath(cloud) ? LoadTexture(cloud.c_str()) : -1;
  const bool sky = SkyShownNow();
  if (band.cloudBall && band.bandOn) {
    TechniqueScope technique("RenderSkyBand");
    Sky::RenderSkyBand(bandTexture, band.seaBand, band.strength);
  }
  // 3. The battle map, or in the open field the sky scene.
  if (arena->mTerrainFlag) RenderMapScene();
  else if (sky) CloudPuffs::Get().Render();
  // 4. The late sky: the band after the scene, and the lightning.
  if (band.cloudBall && !band.bandOn) {
    TechniqueScope technique("RenderSkyBand");
    Sky::RenderSkyBand(bandTexture, band.seaBand, band.strength);
  }
  if (arena->mGenCtx.Lightning) Weather::UpdateLightning();
  // 5. The enemy base.
  RenderEnemyBase();
  // The map's structure points carry no building of their own: they are
  // where the structure lights stand (RArena::PlaceStructures), the first
  // beside the enemy base.
  // 6. The order preview.
  BattleOverlays::RenderOrderPreview();
  // 7. The units, between the two desaturation tints; the weapons in their
  // hands wait in the render queue.
  // While the animation editor is on, its axes and actors stand in for
  // the battle's units.
  const bool editor = AnimEditorActive();
  SetDesatTint(DesatTintNormal);
  if (editor) {
    const AnimEditorLinks& links = GetAnimEditorLinks();
    if (links.drawOverlay) links.drawOverlay();
    if (links.renderActor) links.renderActor();
  } else {
    DrawBattleUnits();
  }
  SetDesatTint(DesatTintAfterUnits);
  if (RenderQueue* queue = RenderQueue::Current()) queue->Render();
  // 8. The floating city's glass in the open field (hidden for the editor).
  if (!arena->mTerrainFlag && sky && !editor && FloatingBase::Shown()) {
    FloatingBase::Render(1, CloudPuffs::Get().mCity);
    CloudPuffs::Get().RenderFront();
  }
  // 9. Smoke and particles, the weather's clouds, the markers, the closing pass.
  ParticleSystem::DrawSmoky();
  ParticleSystem::DrawPuffs();
  AtmosphericClouds::Get().Render();
  BattleOverlays::RenderUnitMarkers();
  BattleOverlays::RenderViewHighlights();
  BattleOverlays::RenderMapDebug();
  // What the markers queued since the unit pass's flush.
  RenderWeaponFX();
  BattleOverlays::RenderClosing();
  // The lander's vapour trails (none while it is not drawn).
  ArenaScenery::RenderTrails();
  if (const WorldLabels* labels = WorldLabels::Get()) labels->Draw();
  // The current cutscene's own drawing closes the scene.
  CutscenePostRender();
  Gfx::CullFace(Gfx::GFX_CW);
}

}  // namespace ArenaScene
