// The developer menu's view of the running game, and its drawing.

#include <algorithm>
#include <vector>

#include "battle/BattlePicking.h"
#include "battle/RArena.h"
#include "battle/RBattlefield.h"
#include "core/math/ScreenCoords.h"
#include "cutscenes/CutsceneControl.h"
#include "devtools/devmenu/DevMenu.h"
#include "devtools/devmenu/DevMenuLinks.h"
#include "effects/puffs/PuffEffect.h"
#include "gui/pages/DevMenuMode.h"
#include "gui/text/TextDraw.h"
#include "gui/text/TextPasses.h"
#include "gui/tree/UIMode.h"
#include "gui/tree/UIRect.h"
#include "gui/tree/UIRouting.h"
#include "hud/HUD.h"
#include "render/engine/Font.h"
#include "render/gfx/Gfx.h"
#include "render/textures/Texturehandler.h"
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
// The backdrop: translucent black, reaching this many pixels past the text.
constexpr uint32_t kBackdrop = 0xCC000000u;
constexpr float kBackdropPad = 8.0f;

// Laid out as DrawDebugText lays it out (font 8 at its own size, unwrapped,
// from the corner), except that a line whose foot would fall below the
// screen starts a new column right of the widest line so far, level with
// the first body line: the Misc tab is taller than a 720-pixel screen.
struct PlacedLine {
  std::string text;
  Vec2 at;  // screen units
};
struct Column {
  float left = 0, right = 0, top = 0, foot = 0;  // screen units, y up
};

void LayOut(const std::string& text, const TextStyle& style, std::vector<PlacedLine>& lines,
            std::vector<Column>& columns) {
  const float h = static_cast<float>(UIScreenSize.h);
  Vec2 start, top, bottom;
  PixelToScreen(start, Vec2{kCornerX, kCornerY});
  PixelToScreen(top, Vec2{kCornerX, kColumnTop});
  PixelToScreen(bottom, Vec2{0.0f, h - 4.0f});
  const float gap = kColumnGap * 2.0f / h;
  float shiftX = 0.0f, shiftY = 0.0f, widest = 0.0f;
  columns.assign(1, Column{});
  DrawWrappedText(text, start, style, 100000.0f * 2.0f / h,
                  [&](const std::string& line, Vec2& position, const TextStyle& lineStyle) {
                    Vec2 at{position.x + shiftX, position.y + shiftY};
                    if (at.y < bottom.y && widest > 0.0f) {
                      shiftX += widest + gap;
                      shiftY = top.y - position.y;
                      widest = 0.0f;
                      at = Vec2{position.x + shiftX, top.y};
                      columns.push_back(Column{});
                    }
                    if (line.empty()) return 1;
                    const Vec2 origin{0.0f, 0.0f};
                    TextBlockWidth measure(line, origin, lineStyle);
                    measure.Run();
                    const float width = measure.mPenX;
                    widest = std::max(widest, width);
                    Column& c = columns.back();
                    if (c.right <= c.left) c = Column{at.x, at.x, at.y + measure.mH, at.y};
                    c.right = std::max(c.right, at.x + width);
                    c.foot = std::min(c.foot, at.y);
                    lines.push_back(PlacedLine{line, at});
                    return 1;
                  });
}

// The menu over a dark backdrop per column, so that it reads over any scene.
void DrawInColumns(const std::string& text) {
  const float h = static_cast<float>(UIScreenSize.h);
  // Nothing to draw or measure with before the fonts are in.
  if (h <= 0 || Font::getfont() == -1) return;
  TextStyle style(8, 0);
  style.UpdateScale();
  std::vector<PlacedLine> lines;
  std::vector<Column> columns;
  LayOut(text, style, lines, columns);
  const float pad = kBackdropPad * 2.0f / h;
  if (Texturehandler* textures = Texturehandler::Get()) textures->Bind(-1, 0);
  Gfx::Disable(Gfx::GFX_TEXTURE_2D);
  Gfx::SetColour(kBackdrop);
  for (const Column& c : columns) {
    if (c.right <= c.left) continue;
    Vec2 a, b;
    ScreenToPixel(a, Vec2{c.left - pad, c.top + pad});
    ScreenToPixel(b, Vec2{c.right + pad, c.foot - pad});
    FillRect(a, Vec2{b.x - a.x, b.y - a.y});
  }
  Gfx::Enable(Gfx::GFX_TEXTURE_2D);
  Gfx::SetColour(kWhite);
  for (PlacedLine& line : lines) DrawWrappedLine(line.text, line.at, style);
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
  // The arena keeps no scene flag of its own in this build: a playing
  // cutscene stands for it (a scene left current in the background after it
  // was skipped, or under a battle, does not).
  view.sceneFlag = IsCutscenePlaying();
  // AppendDebugMenus: an active mode without a menu of its own (the world
  // map's view, the event screen) appends nothing and leaves the trial links.
  UIModes::DebugText(view.modeMenus);
  view.anyModeMenu = !view.modeMenus.empty();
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
