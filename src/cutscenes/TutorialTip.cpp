// The tip card and the progress label: the tutorial's last layer of the frame.

#include <algorithm>
#include <cmath>

#include "app/clock/GameClock.h"
#include "core/math/ScreenCoords.h"
#include "cutscenes/TutorialMgr.h"
#include "cutscenes/TutorialPointers.h"
#include "cutscenes/TutorialSequence.h"
#include "cutscenes/TutorialSprites.h"
#include "events/EventCodes.h"
#include "events/StoryDB.h"
#include "events/StoryEntry.h"
#include "gui/text/Tag.h"
#include "gui/text/TextDraw.h"
#include "gui/text/TextState.h"
#include "gui/tree/UIRouting.h"
#include "gui/widgets/WidgetDraw.h"
#include "hud/HUD.h"
#include "hud/HudAtlas.h"
#include "render/gfx/Gfx.h"
#include "render/screen/ScreenDraw.h"
#include "render/textures/Texturehandler.h"

namespace {

constexpr int kCatalystIcon = 229;
constexpr float kRuleWidth = 96.0f;
constexpr int kHelpKeyIcon = 527;
constexpr int kLeftButtonIcon = 524;
constexpr int kLibraryIcon = 838;
constexpr int kProgressTip = 59;
constexpr float kVisible = 1e-9f;

uint32_t Grey(int level, int alpha) {
  return (uint32_t(alpha) << 24) | (uint32_t(level) << 16) | (uint32_t(level) << 8) | uint32_t(level);
}

// The card's rules: bands of the drag pointer's middle row along the line y.
void DrawRule(float x0, float x1, float y, float width) {
  TutorialSpriteOf(TutorialCell::kDragPointer).Band(Vec2{x0, y}, Vec2{x1, y}, width);
}

float PixelWidth(const std::string& text, const TextStyle& style) {
  return MeasureTextWidth(text, style) * static_cast<float>(UIScreenSize.h) * 0.5f;
}

}  // namespace

void TutorialMgr::DrawTipAndProgress() {
  const HUD* hud = HUD::Get();
  if (!IsEnabled() || (hud && hud->IsMenuOpen())) return;
  TutorialStep& root = mSequence->Root();
  if (root.isNew) {
    // The opening card, once, of a campaign whose first mission has not
    // begun (story entry "O1" still locked).
    const StoryDB* story = StoryDB::Get();
    const StoryEntry* first = story ? story->FindEntry("O1") : nullptr;
    if (first && first->mStatus == STORY_LOCKED) ShowTip("Root");
    root.isNew = false;
  }
  const float step = 4.0f * GameClock::FrameDelta();
  mTip.fade = std::clamp(mTip.fade + (mTip.shown ? step : -step), 0.0f, 1.0f);
  if (mTip.fade > 0.0f && mTip.fade < 1.0f) GameClock::NoteAnimation();
  if (mTip.fade > kVisible) DrawTip();
  const float opacity = TutorialDraw::NothingDrawn() ? mTip.fade : 1.0f;
  if (opacity > kVisible) DrawProgressLabel(opacity);
}

void TutorialMgr::DrawProgressLabel(float opacity) {
  const std::string text = MakeTipTag(kProgressTip) + MakeSmallIconTag(kLibraryIcon) + " " +
                           std::to_string(ProgressPercent()) + "%<?>";
  Gfx::SetColour((uint32_t(std::clamp(opacity, 0.0f, 1.0f) * 255.0f) << 24) | 0x00FFFFFFu);
  DrawTextAt(text, Vec2{16, 18}, TextStyle(4, 0.0f));
}

void TutorialMgr::DrawTip() {
  const float W = static_cast<float>(UIScreenSize.w), H = static_cast<float>(UIScreenSize.h);
  const int cx = UIScreenSize.w / 2, cy = UIScreenSize.h / 2;
  const int a = std::clamp(static_cast<int>(256.0f * mTip.fade), 0, 255);
  if (mTip.icon == kCatalystIcon) DrawBackdrop("GUI/Shady.png", 6, Grey(a, a));
  // HUD: BlurScreenCopy(0.3, 1, 1, 1), then DrawScreenCopy tinted 0x666666 at alpha a;
  // Until then the screen behind is darkened as that tinted copy would darken it.
  FillSolid(Vec2{0, 0}, Vec2{W, H}, uint32_t(a * 0x99 / 255) << 24);

  const uint32_t white = (uint32_t(a) << 24) | 0x00FFFFFFu;
  TextStyle titleStyle(12, 60.0f);
  titleStyle.UpdateScale();
  const Vec2 titleAt{float(cx - 400), float(cy - 200 + 18)};
  const float titleEnd = titleAt.x + PixelWidth(mTip.title, titleStyle);
  // The darkened page shows its own header sharp where the card's title
  // stands (the blur would smear it): the title gets a dark band of its own
  // between the rules, so that the two titles never read as one.
  FillSolid(Vec2{titleAt.x - 12, float(cy - 200 - 36)}, Vec2{titleEnd - titleAt.x + 24, 72},
            uint32_t(a * 0xE0 / 255) << 24);
  Gfx::SetColour(white);
  DrawTextAt(mTip.title, titleAt, titleStyle);
  DrawRule(-100.0f, titleAt.x, float(cy - 200), kRuleWidth);
  DrawRule(titleEnd, W + 100.0f, float(cy - 200), kRuleWidth);
  DrawRule(-100.0f, W + 100.0f, float(cy + 200), kRuleWidth);
  Gfx::SetColour(white);
  if (mTip.icon >= 0)
    HudAtlas::Draw(mTip.icon, Vec2{float(cx - 200 - 24 - 164), float(cy - 40 - 82)}, Vec2{164, 164});

  const TextStyle body(9, 20.0f);
  TextSwitches& switches = GetTextSwitches();
  switches.mLineSpacing = 1.2f;
  DrawTextWrapped(mTip.text, Vec2{float(cx - 200), float(cy - 40)}, body, 600);
  switches.mLineSpacing = 0.75f;
  Gfx::SetColour(white);
  if (mTip.topic >= 0)
    DrawTextCentred(MakeIconTag(kHelpKeyIcon) + "<i1> Press <b1>i<b0> for Full Help<i0>",
                    Vec2{W * 0.25f, float(cy + 242)}, body);
  // Any click closes the card.
  SetHoveredLink(HELP_EXIT_SPLASH, 0);
  DrawTextCentred(MakeIconTag(kLeftButtonIcon) + "<i1> Click to Continue<i0>", Vec2{W * 0.75f, float(cy + 242)},
                  body);
}
