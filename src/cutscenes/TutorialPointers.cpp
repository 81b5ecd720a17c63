/*
 * Draws the running task script over the interface: the boxes of the current step's enclosing
 * tasks, the step's own pointer and label, and the pause box. TutorialSequence::Draw climbs the
 * parent links from mCurrent, gives each node a position, then passes it through MarkShown and
 * DrawNode. MarkShown must come first, because it loads the shared gAppearance that the drawing
 * helpers read for opacity and typing progress. Pointer steps also leave a request in gSpotlight,
 * which DrawSpotlightSurround uses and clears, so the request has to be made again for each pass.
 */
#include "cutscenes/TutorialPointers.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>

#include "app/clock/GameClock.h"
#include "battle/BattlePicking.h"
#include "core/math/ScreenCoords.h"
#include "cutscenes/TutorialMgr.h"
#include "cutscenes/TutorialSequence.h"
#include "cutscenes/TutorialSprites.h"
#include "events/EventCodes.h"
#include "gui/text/Tag.h"
#include "gui/text/TextDraw.h"
#include "gui/text/TextState.h"
#include "gui/tree/UIRouting.h"
#include "gui/widgets/WidgetDraw.h"
#include "hud/HudAtlas.h"
#include "render/gfx/Gfx.h"

namespace TutorialDraw {

namespace {

// Belongs to whichever node was last passed to SetAppearance; a helper called before that draws
// with the previous node's opacity.
Appearance gAppearance;
Spotlight gSpotlight;
bool gNothingDrawn = true;

constexpr float kPi = std::numbers::pi_v<float>;
// Above this the pointer comes from above and its label sits over the target.
constexpr float kFromAbove = 1.6022122979164124f;

// Packs the opacity into the top byte over white. The clamp keeps the value within eight bits, and
// adding 0.5 rounds to nearest: 0.5 gives 127.5 + 0.5 = 128, so 0x80FFFFFF.
uint32_t WhiteAt(float alpha) {
  return (uint32_t(std::clamp(alpha, 0.0f, 1.0f) * 255.0f + 0.5f) << 24) | 0x00FFFFFFu;
}

TextStyle Style() { return TextStyle(9, 20.0f); }

float ScreenW() { return float(UIScreenSize.w); }
float ScreenH() { return float(UIScreenSize.h); }

}  // namespace

const Appearance& CurrentAppearance() { return gAppearance; }

// Alpha stops at 1 while progress runs on, so code that uses progress must set its own limit. At a
// shown time of 0.25 both are 0.5; at 0.5 the node is fully opaque, and at 2 progress is 4 with
// alpha still 1.
void SetAppearance(float shownTime) {
  gAppearance.progress = 2.0f * shownTime;
  gAppearance.alpha = std::clamp(2.0f * shownTime, 0.0f, 1.0f);
  gAppearance.colour = WhiteAt(gAppearance.alpha);
}

Spotlight& GetSpotlight() { return gSpotlight; }

bool NothingDrawn() { return gNothingDrawn; }
void SetNothingDrawn(bool nothing) { gNothingDrawn = nothing; }

// The measured width is in units of half the screen height, hence the last factor: 0.5 on a screen
// 1080 high is 270 pixels. The scale is updated on the local style before it is measured.
float TextPixelWidth(const std::string& text) {
  TextStyle style = Style();
  style.UpdateScale();
  return MeasureTextWidth(text, style) * ScreenH() * 0.5f;
}

// Dims the screen with four bands around the target rectangle. The side bands span only the
// target's height, so no two bands overlap and the translucent black is never laid down twice.
// With a rectangle of zeros the side bands have no height and the lower band alone covers the
// screen from y = 0 down.
void DrawSpotlightSurround() {
  const float step = GameClock::FrameDelta();
  gSpotlight.fade = std::clamp(gSpotlight.fade + (gSpotlight.requested ? step : -4.0f * step), 0.0f, 1.0f);
  if (gSpotlight.fade > 1e-9f) {
    const float x0 = -16, y0 = -16, x1 = ScreenW() + 32, y1 = ScreenH() + 32;
    const float* r = gSpotlight.rect;
    // Black at no more than half opacity, so the interface stays visible underneath: a fade of 1
    // gives an alpha byte of 127.
    const uint32_t colour = uint32_t(0.5f * gSpotlight.fade * 255.0f) << 24;
    FillSolid(Vec2{x0, y0}, Vec2{x1 - x0, r[1] - y0}, colour);                 // above
    FillSolid(Vec2{x0, r[3]}, Vec2{x1 - x0, y1 - r[3]}, colour);               // below
    FillSolid(Vec2{x0, r[1]}, Vec2{r[0] - x0, r[3] - r[1]}, colour);           // left
    FillSolid(Vec2{r[2], r[1]}, Vec2{x1 - r[2], r[3] - r[1]}, colour);         // right
  }
  // Clearing the rectangle along with the request means that the fade-out after the last request
  // dims the whole screen, with no hole left where the old target was.
  gSpotlight.requested = false;
  std::fill(std::begin(gSpotlight.rect), std::end(gSpotlight.rect), 0.0f);
}

// Draws each outline as four separate bars that stop short of the corners. The first pass is the
// wider, fainter one: t = 0.666 grows the box by about 2.7 and gives a bar width of about 9.3. The
// second lies on the rectangle itself with width 8 and the node's full alpha.
void DrawSpotlightOutlines(const float rect[4]) {
  const TutorialSprite& edge = TutorialSpriteOf(TutorialCell::kHighlightEdge);
  for (int k = 1; k <= 2; ++k) {
    const float t = k == 1 ? 0.666f : 1.0f;
    Box2 box{rect[0], rect[1], rect[2], rect[3]};
    box.Grow(24.0f * (1 - t) * (1 - t));
    Gfx::SetColour(WhiteAt(gAppearance.alpha * t));
    const Vec2 corners[4] = {{box.minX, box.minY}, {box.maxX, box.minY}, {box.maxX, box.maxY}, {box.minX, box.maxY}};
    // Fraction of the way from each corner to the middle of the side at which the bar begins. At t
    // = 1 it is 0.25, so a side from 0 to 100, with its middle at 50, gets a bar from 12.5 to
    // 87.5.
    const float pull = 0.5f * (1 - t) + 0.25f;
    const float width = 8 * t + 12 * (1 - t);
    for (int side = 0; side < 4; ++side) {
      const Vec2 a = corners[side], b = corners[(side + 1) % 4];
      const Vec2 mid{(a.x + b.x) / 2, (a.y + b.y) / 2};
      const Vec2 from{a.x + pull * (mid.x - a.x), a.y + pull * (mid.y - a.y)};
      const Vec2 to{b.x + pull * (mid.x - b.x), b.y + pull * (mid.y - b.y)};
      edge.BarAlong(from, to, width);
    }
  }
}

// Each ring's size falls to zero as its fraction rises to 1, then starts again. The two small
// rings run half a cycle apart, so one is at its strongest when the other vanishes. Opacity is
// zero at both ends of the cycle, which hides the jump back to full size. The third ring starts as
// large as the screen is high, runs at half the rate and stays much fainter.
void DrawPulse(const Vec2& p) {
  GameClock::NoteAnimation();
  const double r = GameClock::RealTime();
  // The fraction is taken in double and only then narrowed, because a large clock value held in a
  // float would lose the small steps between frames.
  const auto fraction = [](double x) { return float(x - std::floor(x)); };
  const float f1 = fraction(0.5 * r + 0.5), f2 = fraction(0.5 * r), f3 = fraction(0.25 * r);
  const float alpha = gAppearance.alpha;
  const struct {
    float size, alpha;
  } rings[3] = {{(1 - f1) * 64.0f, alpha * 4 * f1 * (1 - f1)},
                {(1 - f2) * 64.0f, alpha * 4 * f2 * (1 - f2)},
                {(1 - f3) * ScreenH(), alpha * 0.5f * f3 * f3 * (1 - f3)}};
  for (const auto& ring : rings) {
    Gfx::SetColour(WhiteAt(ring.alpha));
    HudAtlas::Draw(TutorialCell::kPopRing, Vec2{p.x - ring.size / 2, p.y - ring.size / 2}, Vec2{ring.size, ring.size});
  }
}

// The last line needs no line feed: a failed search is cut to the text's length, and the next
// start then lies past the end and stops the loop. Two line feeds in a row give no empty line
// between their neighbours.
std::vector<std::string> LabelLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t i = 0;
  while (i <= text.size()) {
    const size_t end = std::min(text.find('\n', i), text.size());
    if (end > i) lines.push_back(text.substr(i, end - i));
    i = end + 1;
  }
  return lines;
}

LabelLayout LayoutLabel(const Vec2& point, int lines, float widest, float offset, float width) {
  LabelLayout out;
  out.cell = lines == 1 ? TutorialCell::kTip : TutorialCell::kTipDouble;
  out.size = Vec2{widest + 32.0f, 64.0f};
  float y = point.y + offset + 9.9f;
  // A two-line label above its target moves up by one line step, which puts its second baseline
  // where a single line would have had its only one.
  if (lines == 2 && offset < 0) y -= 22.0f;
  // Kept within the screen; a box wider than the screen starts at its left.
  float cx = std::min(point.x, width - out.size.x / 2);
  cx = std::max(cx, out.size.x / 2);
  out.centreX = cx;
  out.corner = Vec2{cx - out.size.x / 2, y - out.size.y / 2};
  out.firstLineY = y - 2.0f;
  return out;
}

void DrawLabel(const Vec2& point, const std::string& text, float offset) {
  if (text.empty()) return;
  const std::vector<std::string> lines = LabelLines(text);
  if (lines.empty()) return;
  float widest = 0.0f;
  for (const std::string& line : lines) widest = std::max(widest, TextPixelWidth(line));
  const LabelLayout box = LayoutLabel(point, int(lines.size()), widest, offset, ScreenW());
  Gfx::SetColour(WhiteAt(gAppearance.alpha));
  TutorialSpriteOf(box.cell).Bar(box.corner, box.size, 32.0f);
  // These switches are shared by other text drawing, so the caller's values are kept and put back
  // after the last line. An early return added between here and the end would leave snapping off.
  TextSwitches& switches = GetTextSwitches();
  const bool snapX = switches.mSnapX, snapY = switches.mSnapY;
  switches.mSnapX = switches.mSnapY = false;
  Gfx::SetColour(uint32_t(0.8f * gAppearance.alpha * 255.0f) << 24);
  for (size_t i = 0; i < lines.size(); ++i)
    DrawTextCentred(lines[i], Vec2{box.centreX, box.firstLineY + 22.0f * float(i)}, Style());
  switches.mSnapX = snapX, switches.mSnapY = snapY;
}

// The label sits at the middle of the line from the anchor to the cursor sprite's tip, shifted by
// 54 up or down depending on the angle. The band starts 6 pixels above that shifted point.
ClickPointer LayoutClickPointer(const Vec2& anchor, float angle) {
  ClickPointer out;
  out.offset = std::fabs(angle) > kFromAbove ? -54.0f : 54.0f;
  const Vec2 tip = TutorialSpriteOf(TutorialCell::kCursor).TipPoint(anchor, angle);
  out.label = Vec2{(anchor.x + tip.x) / 2, (anchor.y + tip.y) / 2};
  out.attach = Vec2{out.label.x, out.label.y + out.offset - 6.0f};
  // Screen y grows downwards, so the angle is zero when the attach point is straight below the
  // anchor. For an anchor at (100, 100), attaching at (100, 148) gives 0, and attaching straight
  // above gives half a turn.
  out.pointerAngle = -std::atan2(out.attach.x - anchor.x, out.attach.y - anchor.y);
  return out;
}

}  // namespace TutorialDraw

namespace {

using namespace TutorialDraw;
using namespace TutorialCell;

struct StepSprites {
  int icon;
  bool circle;
};

StepSprites SpritesOf(int32_t type) {
  switch (type) {
    case TutorialStep::kLeft: return {kLeftButton, false};
    case TutorialStep::kRight: return {kRightButton, false};
    case TutorialStep::kWheel: return {kWheel, true};
    case TutorialStep::kRotate: return {kRightButton, true};
    case TutorialStep::kZoom: return {kWheel, true};
    case TutorialStep::kMove: return {kKeyBlank, true};
    default: return {-1, false};
  }
}

// The band is drawn before the pointer sprite, so the sprite covers the band's end at the anchor.
void DrawClickPointer(const TutorialStep& step, const Vec2& anchor) {
  const ClickPointer g = LayoutClickPointer(anchor, step.target.angle);
  const TutorialSprite& drag = TutorialSpriteOf(kDragPointer);
  Gfx::SetColour(CurrentAppearance().colour);
  drag.Band(g.attach, anchor, 32.0f);
  drag.Draw(anchor, g.pointerAngle);
  DrawLabel(g.label, "<#fff>" + MakeTipIconTag(SpritesOf(step.type).icon) + "<#> " + step.text, g.offset);
}

// Used for wheel and on-screen display steps, where the label always goes below the anchor. The
// case labels are step types, while the bare kZoom and kKeyBlank are sprite cells from
// TutorialCell; the two sets of names overlap.
void DrawCirclePointer(const TutorialStep& step, const Vec2& anchor) {
  const float offset = 72.0f;
  Gfx::SetColour(CurrentAppearance().colour);
  TutorialSpriteOf(kCircle).Draw(anchor, 0.0f);
  const TutorialSprite& arrow = TutorialSpriteOf(kArrow);
  constexpr float kPi = std::numbers::pi_v<float>;
  switch (step.type) {
    case TutorialStep::kWheel:
      for (float a : {0.0f, kPi}) arrow.Draw(anchor, a);
      break;
    case TutorialStep::kRotate:
      for (float a : {-kPi / 2, kPi / 2, 0.0f, kPi}) arrow.Draw(anchor, a);
      break;
    case TutorialStep::kZoom: TutorialSpriteOf(kZoom).Draw(anchor, 0.0f); break;
    case TutorialStep::kMove: TutorialSpriteOf(kKeyBlank).Draw(anchor, 0.0f); break;
    default: break;
  }
  TutorialSpriteOf(SpritesOf(step.type).icon).Draw(anchor, 0.0f);
  DrawLabel(anchor, step.text, offset);
}

// The box is sized from the part of the text typed so far, so it widens as the letters appear and
// the exit mark moves along with its right end.
void DrawTaskBox(TutorialStep& node, const Vec2& anchor, int depth) {
  if (TutorialMgr* mgr = TutorialMgr::Get()) mgr->mTaskShown = true;
  const size_t length = node.text.size();
  // With 40 characters and a shown time of 0.25, progress is 0.5 and 20 characters show. Progress
  // passes 1 later, so the count is limited to the text's length.
  const float typed = std::floor(CurrentAppearance().progress * float(length));
  const size_t shown = typed <= 0.0f ? 0 : std::min(length, size_t(typed));
  const std::string text = node.text.substr(0, shown);
  const float width = TextPixelWidth(text) + 96.0f;
  Gfx::SetColour(CurrentAppearance().colour);
  TutorialSpriteOf(kTask).Bar(anchor, Vec2{width, 32.0f}, 48.0f);
  DrawTextAt(text, Vec2{anchor.x + 56.0f, anchor.y + 22.0f}, TextStyle(9, 20.0f));
  // Only a task directly under the root can be closed by hand. The link carries the node's id, the
  // number that TutorialSequence::CloseTask compares.
  if (depth == 1) {
    const TutorialSprite& exit = TutorialSpriteOf(kTaskExit);
    const Vec2 at{anchor.x + width - 4.0f, anchor.y + 16.0f};
    const bool hovered = exit.HitTest(at, 0.0f, GetUIMousePosition());
    const float alpha = CurrentAppearance().alpha * (hovered ? 1.0f : 0.5f);
    Gfx::SetColour((uint32_t(alpha * 255.0f) << 24) | 0x00FFFFFFu);
    exit.Draw(at, 0.0f);
    if (hovered) SetHoveredLink(HELPEXIT, node.id);
  }
  // The splash card named after the task is asked for once. The mark is saved with the script's
  // state, so loading does not bring the card up again, while a reset does.
  if (node.isNew) {
    if (TutorialMgr* mgr = TutorialMgr::Get()) mgr->ShowTip(node.text);
    node.isNew = false;
  }
}

void DrawNote(const TutorialStep& node, const Vec2& anchor) {
  Gfx::SetColour(CurrentAppearance().colour);
  TutorialSpriteOf(kNotes).Bar(anchor, Vec2{TextPixelWidth(node.text) + 128.0f, 32.0f}, 16.0f);
  DrawTextAt(node.text, Vec2{anchor.x + 56.0f, anchor.y + 22.0f}, TextStyle(9, 20.0f));
}

void DrawPauseBox(const std::string& text) {
  const float W = float(UIScreenSize.w);
  const float width = TextPixelWidth(text) + 96.0f;
  Gfx::SetColour(CurrentAppearance().colour);
  TutorialSpriteOf(kNotes).Bar(Vec2{W / 2 - width / 2, 32.0f}, Vec2{width, 32.0f}, 16.0f);
  DrawTextCentred(text, Vec2{W / 2, 54.0f}, TextStyle(9, 20.0f));
}

bool IsBoxType(int32_t type) { return type == TutorialStep::kTask || type == TutorialStep::kNote; }

}  // namespace

// A node missing from the last pass starts again at zero, so its first frame is fully transparent
// and it fades in anew whenever it comes back.
void TutorialSequence::MarkShown(TutorialStep& node, std::set<const TutorialStep*>& shown) {
  shown.insert(&node);
  if (mShownLastFrame.count(&node)) node.shownTime += GameClock::FrameDelta();
  else node.shownTime = 0.0f;
  SetAppearance(node.shownTime);
}

// Notes and tasks return before the spotlight is touched; only pointer steps dim the screen.
void TutorialSequence::DrawNode(TutorialStep& node, int depth) {
  if (node.type < 0 || !node.target.found) return;
  const Vec2 anchor{node.target.anchor[0], node.target.anchor[1]};
  if (node.type == TutorialStep::kNote) return DrawNote(node, anchor);
  if (node.type == TutorialStep::kTask) return DrawTaskBox(node, anchor, depth);
  // Pointing at the fastest speed is moot once the game runs at it.
  if (node.target.arg == "SET_GAME_SPEED:4" && GameClock::SpeedLevel() > 3) return;
  Spotlight& spot = GetSpotlight();
  spot.requested = true;
  std::fill(std::begin(spot.rect), std::end(spot.rect), 0.0f);
  // These range tests rely on the order of the step types in the enum. On-screen display steps
  // have no target rectangle, so theirs stays zero and the whole screen dims.
  const bool onScreenDisplay = node.type >= TutorialStep::kRotate && node.type <= TutorialStep::kMove;
  if (!onScreenDisplay) {
    std::copy(std::begin(node.target.rect), std::end(node.target.rect), spot.rect);
    DrawSpotlightOutlines(node.target.rect);
  }
  DrawPulse(anchor);
  if (node.type == TutorialStep::kLeft || node.type == TutorialStep::kRight) DrawClickPointer(node, anchor);
  else if (node.type >= TutorialStep::kWheel && node.type <= TutorialStep::kMove) DrawCirclePointer(node, anchor);
}

// Works on what the last Update left in mCurrent and mPauseStep. The first pass places boxes and
// the second places pointers, so a pointer is drawn over the boxes.
void TutorialSequence::Draw(bool& nothingDrawn) {
  std::set<const TutorialStep*> shown;
  std::vector<std::pair<TutorialStep*, int>> chain;
  for (TutorialStep* n = mCurrent; n && n != mRoot.get(); n = n->parent) {
    if (n->type == TutorialStep::kPause) continue;
    // Counts the parents up to the root, which sets the box's row: depth 1 is at y = 24 and depth
    // 2 at y = 56.
    int depth = 0;
    for (const TutorialStep* p = n; p->parent; p = p->parent) ++depth;
    chain.emplace_back(n, depth);
  }
  for (int pass = 0; pass < 2; ++pass) {
    for (auto [node, depth] : chain) {
      if (IsBoxType(node->type) != (pass == 0)) continue;
      if (pass == 0) {
        node->target.anchor[0] = 25.0f;
        node->target.anchor[1] = 32.0f * float(depth) - 8.0f;
        node->target.found = true;
      } else {
        node->target.Layout(node->type);
      }
      // A step whose target is not found stays out of the shown set, so it fades in from the start
      // once its target appears.
      if (!node->target.found) continue;
      MarkShown(*node, shown);
      DrawNode(*node, depth);
    }
  }
  if (mPauseStep) {
    MarkShown(*mPauseStep, shown);
    DrawPauseBox(mPauseStep->text);
  }
  // Replaced only after all nodes are drawn, because MarkShown compares against the previous pass
  // throughout.
  mShownLastFrame = std::move(shown);
  nothingDrawn = mShownLastFrame.empty();
}
