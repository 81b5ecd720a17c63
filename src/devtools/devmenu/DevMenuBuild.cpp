// The developer menu's view of the running game, and its drawing.

#include <algorithm>

#include "battle/BattlePicking.h"
#include "battle/RArena.h"
#include "battle/RBattlefield.h"
#include "cutscenes/CutsceneControl.h"
#include "devtools/devmenu/DevMenu.h"
#include "devtools/devmenu/DevMenuLinks.h"
#include "effects/puffs/PuffEffect.h"
#include "gui/pages/DevMenuMode.h"
#include "core/math/ScreenCoords.h"
#include "gui/text/TextDraw.h"
#include "gui/text/TextPasses.h"
#include "gui/tree/UIMode.h"
#include "gui/tree/UIRouting.h"
#include "render/gfx/Gfx.h"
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
constexpr float kCornerX = 176.0f, kCornerY = 16.0f;
// Between a column's widest line and the next column, and the foot of a
// further column's first line (below the header's band), in pixels.
constexpr float kColumnGap = 24.0f, kColumnTop = 64.0f;

// Draws the text as DrawDebugText does (white, font 8 at its own size,
// unwrapped, from the corner), except that a line whose foot would fall
// below the screen starts a new column right of the widest line so far,
// level with the first body line: the Misc tab is taller than a 720-pixel
// screen.
void DrawInColumns(const std::string& text) {
  const float h = static_cast<float>(UIScreenSize.h);
  if (h <= 0) return;
  Gfx::SetColour(kWhite);
  TextStyle style(8, 0);
  style.UpdateScale();
  Vec2 start, top, bottom;
  PixelToScreen(start, Vec2{kCornerX, kCornerY});
  PixelToScreen(top, Vec2{kCornerX, kColumnTop});
  PixelToScreen(bottom, Vec2{0.0f, h - 4.0f});
  const float gap = kColumnGap * 2.0f / h;
  float shiftX = 0.0f, shiftY = 0.0f, widest = 0.0f;
  DrawWrappedText(text, start, style, 100000.0f * 2.0f / h,
                  [&](const std::string& line, Vec2& position, const TextStyle& lineStyle) {
                    Vec2 at{position.x + shiftX, position.y + shiftY};
                    if (at.y < bottom.y && widest > 0.0f) {
                      shiftX += widest + gap;
                      shiftY = top.y - position.y;
                      widest = 0.0f;
                      at = Vec2{position.x + shiftX, top.y};
                    }
                    widest = std::max(widest, MeasureTextWidth(line, lineStyle));
                    return DrawWrappedLine(line, at, lineStyle);
                  });
}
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
  if (!text.empty()) DrawInColumns(text);
  return text;
}

}  // namespace DevMenu
