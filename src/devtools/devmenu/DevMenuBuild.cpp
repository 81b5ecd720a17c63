// The developer menu's view of the running game, and its drawing.

#include "battle/BattlePicking.h"
#include "battle/RArena.h"
#include "battle/RBattlefield.h"
#include "cutscenes/CutsceneControl.h"
#include "devtools/devmenu/DevMenu.h"
#include "devtools/devmenu/DevMenuLinks.h"
#include "effects/puffs/PuffEffect.h"
#include "gui/pages/DevMenuMode.h"
#include "gui/text/TextDraw.h"
#include "gui/tree/UIMode.h"
#include "gui/tree/UIRouting.h"
#include "hud/HUD.h"
#include "terrain/MapGen.h"
#include "terrain/view/EnvPresets.h"

DevMenuLinks& GetDevMenuLinks() {
  static DevMenuLinks links;
  return links;
}

namespace DevMenu {

namespace {
// The Story page's screen.
constexpr int kStoryScreen = 41;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
}  // namespace

View Gather(float x, float y) {
  View view;
  view.mode = Mode();
  view.tab = Category();
  view.mouseX = x, view.mouseY = y;
  view.testEncounter = RArena::CyclePosition();
  view.batch = MapGen::sBatchFlag;
  const RArena* arena = RArena::Get();
  view.environmentLabel = Env::EnvironmentLabel(arena ? arena->mRockKind : 1);
  const HUD* hud = HUD::Get();
  view.storyPageShown = hud && hud->CurrentScreenIndex() == kStoryScreen;
  view.previewEntries = DevMenuPreviewEntries();
  const DevMenuLinks& links = GetDevMenuLinks();
  for (int cue = 0; cue <= 12; ++cue)
    if (links.scorePath) view.scorePaths[cue] = links.scorePath(cue);
  view.battleText = BattleDebugText();
  // The arena keeps no scene flag of its own in this build: a current
  // cutscene stands for it.
  view.sceneFlag = GetCurrentCutscene() != nullptr;
  view.anyModeMenu = UIModes::DebugText(view.modeMenus);
  view.cameraShot = links.currentShot ? links.currentShot() : -1;
  view.cameraShotName = links.shotName ? links.shotName(view.cameraShot) : std::string();
  if (links.cameraEye) view.cameraEye = links.cameraEye();
  if (links.cameraLook) view.cameraLook = links.cameraLook();
  view.puffEditorOn = IsFluidEditorOn();
  return view;
}

std::string Build() {
  const Vec2 mouse = GetUIMousePosition();
  const std::string text = Text(Gather(mouse.x, mouse.y));
  if (!text.empty()) DrawDebugText(Vec2{176.0f, 16.0f}, kWhite, text.c_str());
  return text;
}

}  // namespace DevMenu
