/*
 * Keeps one scene object current and carries it from start through per-frame updates to its end.
 * The table owns the scenes, while the current pointer only borrows from it, so both must be
 * cleared together. Other code reaches these functions through two sets of links and a terrain
 * hook, which creation installs and destruction takes back. The flags and the skip timer, shared
 * by the whole file, decide how far the clock moves in each update and whether a skip may go on.
 */
#include "cutscenes/CutsceneControl.h"

#include <algorithm>
#include <array>
#include <memory>

#include "app/commands/UIEvents.h"
#include "battle/view/CutsceneHooks.h"
#include "cutscenes/PlayScript.h"
#include "cutscenes/Scenes.h"
#include "events/EventCodes.h"
#include "hud/HUD.h"
#include "hud/Menu.h"
#include "hud/TacticalUI.h"
#include "strategy/links/CampaignLinks.h"
#include "strategy/links/CutsceneLinks.h"
#include "terrain/view/RTerrain.h"

namespace {

// Indexed by cutscene id, so the order must match the enum. The name also ends the finish trigger:
// id 0 fires "CUTSCENE FINISHED:INTRO_1", and renaming an entry changes that trigger.
constexpr const char* kNames[kCutsceneCount] = {
    "INTRO_1",  "INTRO_ATTACK",    "O1_INTRO",        "O1_FIGHT",    "O1_RAID",     "O1_OUTRO",
    "O1_ARRIVE", "ORMHOLD_LAUNCH_MISSION", "ORMHOLD_LAUNCH_OUTRO", "ORMHOLD_ARRIVE", "MECHANIST_ORMHOLD",
    "DOMINION_ORMHOLD", "ORDER_ORMHOLD", "FINAL_VOLGAR", "FINAL_MECHANIST", "FINAL_DOMINION", "FINAL_ORDER",
    "OUTRO", "E1", "E2", "E3", "Z1", "Z2", "END", "END_BEST", "UNINITIALISED",
};

std::array<std::unique_ptr<PlayScript>, kCutsceneCount> gTable;
PlayScript* gCurrent = nullptr;
int gFlags = 1;
float gSkipTimer = 0;
bool gSkipping = false;

// A Menu panel is up (one with an index of -1 counts as none).
bool MenuUp(const HUD* hud) { return hud && hud->CurrentMenu() && hud->CurrentMenu()->Index() != -1; }
bool ScreenShown(const HUD* hud) { return hud && hud->CurrentScreenIndex() >= 0; }
bool CombatControlsShown(const HUD* hud) { return hud && hud->Tactical() && hud->Tactical()->visible; }

}  // namespace

void CreateCutscenes() {
  for (int id = 0; id < kCutsceneCount; ++id) {
    gTable[id].reset(MakeCutscene(id));
    // The id lets AdvanceCutscene find the name for the trigger after the scene has stopped being
    // current.
    if (gTable[id]) gTable[id]->mId = id;
  }
  CutsceneLinks links;
  links.start = &StartCutscene;
  links.setFlags = &SetCutsceneFlags;
  links.advance = &AdvanceCutscene;
  links.skip = &SkipCutscene;
  links.skipTick = &CutsceneSkipTick;
  links.clearSkipTimer = &ClearCutsceneSkipTimer;
  links.current = [] { return gCurrent != nullptr; };
  links.playing = &IsCutscenePlaying;
  links.blocking = &IsCutsceneBlocking;
  SetCutsceneLinks(links);
  // The arena's drawing asks the current cutscene through its hooks.
  CutsceneHookLinks hooks;
  hooks.renderScene = [] { return gCurrent && gCurrent->RenderScene(); };
  hooks.preRender = [] {
    if (gCurrent) gCurrent->PreRender();
  };
  hooks.postRender = [] {
    if (gCurrent) gCurrent->PostRender();
  };
  hooks.adjustStructureAngle = [](float& degrees) {
    if (gCurrent) gCurrent->AdjustStructureAngle(degrees);
  };
  // With no cutscene current the lander shows and the trail scale is 1, while the hooks that
  // adjust values leave their arguments as they came.
  hooks.showsLander = [] { return !gCurrent || gCurrent->ShowsLander(); };
  hooks.placeLander = [](Vec3& offset, float (&rotation)[4], float& scale, bool& flag) {
    if (gCurrent) gCurrent->PlaceLander(offset, rotation, scale, flag);
  };
  hooks.adjustDrift = [](Vec3& drift) {
    if (gCurrent) gCurrent->AdjustDrift(drift);
  };
  hooks.trailScale = [] { return gCurrent ? gCurrent->TrailScale() : 1.0f; };
  SetCutsceneHookLinks(hooks);
  // The battle terrain tells the current cutscene that it built a map.
  RTerrain::SetBuiltHook([] {
    if (gCurrent) gCurrent->OnTerrainBuilt();
  });
}

void DestroyCutscenes() {
  // Links and hooks go first and the scenes last, so no hook can reach a scene that is already
  // deleted.
  SetCutsceneLinks(CutsceneLinks{});
  SetCutsceneHookLinks(CutsceneHookLinks{});
  RTerrain::SetBuiltHook(nullptr);
  gCurrent = nullptr;
  for (auto& entry : gTable) entry.reset();
}

PlayScript* CutsceneAt(int id) { return id >= 0 && id < kCutsceneCount ? gTable[id].get() : nullptr; }

const char* CutsceneName(int id) { return id >= 0 && id < kCutsceneCount ? kNames[id] : ""; }

PlayScript* GetCurrentCutscene() { return gCurrent; }
int GetCutsceneFlags() { return gFlags; }
void SetCutsceneFlags(int flags) { gFlags = flags; }
bool IsCutscenePlaying() { return gCurrent && (gFlags & 1); }
// Flags 1 and 3 block, 0 and 2 do not. A frozen scene therefore blocks only if bit 0 is set too.
bool IsCutsceneBlocking() { return gCurrent && gFlags != 0 && gFlags != 2; }

bool CanSkipCutscene() {
  const HUD* hud = HUD::Get();
  return !MenuUp(hud) && !ScreenShown(hud) && IsCutsceneBlocking() && !CombatControlsShown(hud);
}

void StartCutscene(int id) {
  gCurrent = CutsceneAt(id);
  // Set before Start runs, so a scene that picks its own flags there, as FinaleScript does with 2,
  // keeps them.
  gFlags = 1;
  if (!gCurrent) return;
  gCurrent->mTime = 0;
  gCurrent->mProgress = 0;
  gCurrent->mStep = 0;
  gCurrent->Start();
}

void AdvanceCutscene(float gameDelta, float frameDelta) {
  PlayScript* scene = gCurrent;
  if (!scene) return;
  if (scene->IsFinished()) {
    // Cleared before End and the trigger, so a cutscene started by either is not overwritten. The
    // second read of gCurrent picks it up and advances it in this same call.
    gCurrent = nullptr;
    scene->End();
    FireTrigger(std::string("CUTSCENE FINISHED:") + CutsceneName(scene->mId));
  }
  scene = gCurrent;
  if (!scene) return;
  float step;
  // Frozen wins over the skip timer. While the timer runs, the step is 0.5 whatever the game
  // speed.
  if (gFlags & 2) step = 0;
  else if (gSkipTimer > 0) step = 0.5f;
  else step = scene->Speed() * gameDelta;
  scene->mStep = step;
  scene->mTime += step;
  // Time 3 of duration 12 gives 0.25. A duration of 0 or less counts as complete and avoids the
  // division.
  scene->mProgress = scene->mDuration > 0 ? std::clamp(scene->mTime / scene->mDuration, 0.0f, 1.0f) : 1.0f;
  scene->Update(frameDelta);
}

void SkipCutscene() {
  gSkipping = true;
  for (int i = 0; i < 1000; ++i) {
    const HUD* hud = HUD::Get();
    // Checked again before every step, because an update may open a screen, change the flags or
    // finish the scene.
    if (MenuUp(hud) || ScreenShown(hud) || !gCurrent || gFlags == 0 || gFlags == 2 || CombatControlsShown(hud)) break;
    AdvanceCutscene(0.1f, 0.1f);
  }
  gSkipping = false;
}

bool IsCutsceneSkipping() { return gSkipping; }

void SetCutsceneSkipTimer(float seconds) { gSkipTimer = seconds; }
bool IsCutsceneSkipTimerRunning() { return gSkipTimer > 0; }
void ClearCutsceneSkipTimer() { gSkipTimer = 0; }

void CutsceneSkipTick(float frameDelta) {
  // The timer falls before it is tested: with 0.05 left and a frame of 0.1 nothing is skipped.
  gSkipTimer -= frameDelta;
  if (!(gSkipTimer > 0)) return;
  // A message screen would stop SkipCutscene at its first check, so its exit tap is posted
  // beforehand.
  if (const HUD* hud = HUD::Get(); hud && hud->CurrentScreenIndex() == HUD::kMessage) PostUIEvent(UIEvent{TAP_EXIT, 0}, 1);
  SkipCutscene();
}

bool CutsceneShowsPlanet() { return gCurrent && gCurrent->ShowsPlanet(); }
