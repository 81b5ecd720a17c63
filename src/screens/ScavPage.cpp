/*
 * Runs the page of a scavenging expedition: a bunker map in the centre, the current room and its
 * methods on the right, and a text list with an action button below. The constructor builds the
 * widget tree once; Layout then places it again on every Draw and refreshes the labels from the
 * shared RScav state. The map widget hands a view record to the page's DrawMap, which may shake it
 * before the bunker view draws. The same layout also serves the story page, which mPageId tells
 * apart.
 */
#include "screens/ScavPage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/clock/GameClock.h"
#include "core/math/Noise.h"
#include "core/math/ScreenCoords.h"
#include "events/EventCodes.h"
#include "gui/pages/PageLayout.h"
#include "gui/pages/SimpleScroll.h"
#include "gui/pages/Tabs.h"
#include "gui/text/MarkupStyles.h"
#include "gui/text/Tag.h"
#include "gui/text/TextDraw.h"
#include "gui/tree/UIColours.h"
#include "gui/tree/UIPanel.h"
#include "gui/widgets/ScrollList.h"
#include "gui/widgets/TextElements.h"
#include "gui/widgets/UIButton.h"
#include "gui/widgets/WidgetDraw.h"
#include "hud/Draw2D.h"
#include "hud/HudAtlas.h"
#include "hud/MessageList.h"
#include "render/gfx/Gfx.h"
#include "render/textures/Texturehandler.h"
#include "screens/TextSources.h"
#include "strategy/base/Player.h"
#include "worldmap/scavenging/RScav.h"
#include "worldmap/view/BunkerView.h"

namespace {

// The room the method buttons describe: the one under the cursor, else the
// one last clicked.
const ScavNode* SelectedRoom(const RScav& scav) {
  if (const ScavNode* hovered = scav.HoveredNode()) return hovered;
  const int32_t i = scav.mInput.clicked;
  // The range check covers both a negative index for no click and one that lies beyond the current
  // room list.
  return i >= 0 && i < static_cast<int32_t>(scav.mNodes.size()) ? scav.mNodes[i].get() : nullptr;
}

// The centre's bunker map: hands its rectangle to the page's map drawing,
// then draws the expedition's log over its top-left corner.
class UINodesScav : public UIRect {
 public:
  // Keeps a plain pointer to the page that creates it; the page must be alive whenever this widget
  // draws.
  explicit UINodesScav(UILayoutScav* page) : mPage(page) {}
  void Draw(const Vec2& position) override {
    ScavViewRecord view;
    view.position = position;
    view.size = {width, height};
    view.origin = {position.x + width * 0.5f, position.y + height * 0.5f};
    // The map fades out over 8 pixels at the edges of its rectangle.
    Vec2 a, b, d0, d1;
    PixelToScreen(a, position);
    PixelToScreen(b, Vec2{position.x + width, position.y + height});
    // Converting two points and subtracting them gives the length of 8 pixels in screen units,
    // free of any offset the conversion adds to a position.
    PixelToScreen(d0, Vec2{0, 0});
    PixelToScreen(d1, Vec2{8, 8});
    SetEffectVector("gSoftMaskX", a.x, b.x, d1.x - d0.x, d1.x - d0.x);
    SetEffectVector("gSoftMaskY", a.y, b.y, d1.y - d0.y, d1.y - d0.y);
    UseSoftMask(true);
    mPage->DrawMap(view);
    // Switched off before the log is drawn, so messages near the edge don't fade with the map.
    UseSoftMask(false);
    RScav& scav = RScav::Get();
    std::vector<MessageListLine> log;
    for (const ScavMessage& line : scav.mLog) log.push_back({line.text, line.timer});
    DrawMessageList(log, {position.x + 12.0f, position.y + 24.0f});
    scav.mViewDrawn = true;
  }
  UILayoutScav* mPage;
};

// One pass of a chance bar: the icon's three-slice between two fractions
// of the bar's length, in one colour.
void DrawBarPass(int icon, const Vec2& at, const Vec2& size, float from, float to, uint32_t colour) {
  // Only u is interpolated across a slice. The icon's full height is used, since slices are cut
  // along the length alone.
  const TexCorner a = HudAtlas::First(icon), b = HudAtlas::Second(icon);
  std::vector<ScavBarSlice> slices;
  ScavBarSlices(size, from, to, slices);
  Gfx::SetColour(colour);
  for (const ScavBarSlice& s : slices)
    Draw2D::IconQuad({at.x + s.x0, at.y}, {s.x1 - s.x0, size.y}, {a.u + (b.u - a.u) * s.u0, a.v},
                     {a.u + (b.u - a.u) * s.u1, b.v});
}

// One of the three method slots of the info box; drawn only, never clicked.
class ScavMethodButton : public UIRect {
 public:
  explicit ScavMethodButton(int32_t slot) : mSlot(slot) {}
  // Reads the room and its option again on each draw, so the slot follows the cursor with no state
  // of its own. With no room, or no option for this slot, it stays blank.
  void Draw(const Vec2& p) override {
    const RScav& scav = RScav::Get();
    const ScavNode* room = SelectedRoom(scav);
    ScavOption o;
    if (!room || !scav.GetOption(mSlot, o, room)) return;
    // A remembered click can supply the room, but the highlight also needs a room under the
    // cursor.
    const bool hovered = scav.mInput.hoveredOption == mSlot && scav.HoveredNode() != nullptr;
    const ScavButtonLook look = ScavMethodLook(scav, o, scav.DefaultMethod(SelectedRoom(scav)) == o.method, hovered);
    const float w = width, h = height;
    // The outline is plain colour, so texturing is turned off before it is drawn.
    if (Texturehandler* th = Texturehandler::Get()) th->Bind(-1, 0);
    Gfx::Disable(Gfx::GFX_TEXTURE_2D);
    Gfx::SetColour(hovered ? 0xff000000u : 0x80000000u);
    DrawRectOutline({p.x + 34, p.y + 6}, {w - 37, h - 28});
    std::string name = ToUpper(o.name);
    if (RScav::UsesTool(o.method) || o.method == SM_HACK) name += ":\t\tx" + std::to_string(scav.Charges(o.method));
    Gfx::SetColour(look.colour);
    DrawTextAt(name, {p.x + 88, p.y + 22}, TextStyle(3, 0.0f));
    // Keeps the alpha of the method's colour and lets any red, green and blue through: 0x22 in the
    // top byte gives 0x22ffffff. The duration of a usable method thus takes palette 3 at the same
    // opacity, while an unusable one keeps the colour of its name.
    const uint32_t mask = look.colour | 0x00ffffffu;
    const bool usable = scav.IsUsable(o);
    if (usable) Gfx::SetColour(GetUIColour(3) & mask);
    DrawTextAt(std::to_string(o.minutes) + " min", {p.x + 88, p.y + 42}, TextStyle(3, 0.0f));
    float size = 48.0f, ox = 32.0f, oy = 0.0f;
    // These two icons are drawn at 60 % of 48 pixels. The offsets grow by 9.6, half of the
    // difference, so they stay centred in the same square.
    if (mSlot == 0 && (o.icon == 97 || o.icon == 99)) size = 28.8f, ox = 41.6f, oy = 9.6f;
    // The offsets must be moved before the size shrinks, because they use the old size: 48 gives a
    // shift of 4.8 and then a size of 38.4.
    if (mSlot == 2) ox += size * 0.1f, oy += size * 0.1f, size *= 0.8f;
    Gfx::SetColour(look.colour);
    DrawHudSprite(o.icon, {p.x + ox, p.y + oy}, {size, size});
    if (!look.chanceBar) return;
    // Percentages are squeezed into 0.025 to 0.975, so 0 still shows a sliver and 100 never fills
    // the bar. A risk of 20 ends at 0.215 from the left; a chance of 70 starts at 0.31 and runs to
    // the right end.
    const float r = static_cast<float>(o.risk) / 100.0f * 0.95f + 0.025f;
    const float s = (1.0f - static_cast<float>(o.chance) / 100.0f) * 0.95f + 0.025f;
    const Vec2 bar{p.x + w - 92, p.y + 28}, barSize{80, 22};
    // Background first, then risk, then chance. Where the two overlap, the chance covers the risk.
    DrawBarPass(256, bar, barSize, 0.0f, 1.0f, GetUIColour(6));
    DrawBarPass(256, bar, barSize, 0.0f, r, GetUIColour(9));
    DrawBarPass(256, bar, barSize, s, 1.0f, GetUIColour(10));
  }
  int32_t mSlot;
};

// The extraction-deadline panel above the map, on its "ResBk" skin.
class UIPanelSP : public UIPanel {
 public:
  UIPanelSP() : UIPanel("ResBk", UIInsets{}) {
    mStyleBits = 67;
    hitTestable = true;
  }
  void Draw(const Vec2& p) override {
    UIPanel::Draw(p);
    const RScav& scav = RScav::Get();
    const float shown = scav.mTimeShown, real = std::max(scav.mTimeLeft, 0.0f);
    std::string text = FormatHoursMinutes(shown) + UIColourTag(3) + " " + MakeIconTag(994) + "<#>";
    // Icon 6 appears while the displayed time is more than half a minute above the real one, for
    // example with 120 shown and 90 left.
    if (real + 0.5f < shown) text = MakeIconTag(6) + " " + text;
    Gfx::SetColour(GetUIColour(5));
    DrawTextRight(text, {p.x + width - 6, p.y + 16}, TextStyle(3, 0.0f));
    Gfx::SetColour(GetUIColour(3));
    DrawTextRight("Extraction Deadline", {p.x + width - 6, p.y + 32}, TextStyle(1, 0.0f));
  }
};

// The plain panel under the prompt and the method buttons.
class UIPanelScavInfo : public UIPanel {
 public:
  UIPanelScavInfo() : UIPanel("ResBk", UIInsets{}) {
    mStyleBits = 67;
    mColour1 = mColour2 = 0xFFFFFFFFu;
    SetRect(24, 59, 268, 205.5f);
  }
};

// Each channel halved, then summed.
uint32_t MeanColour(uint32_t a, uint32_t b) {
  // Halving first keeps a sum within its byte, at the cost of the odd bit: two channels of 255
  // give 254. Alpha is treated the same way.
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) out |= ((((a >> shift) & 0xFF) / 2 + ((b >> shift) & 0xFF) / 2) << shift);
  return out;
}

}  // namespace

std::string FormatHoursMinutes(float minutes) {
  // The clamp comes before the cast because converting an infinite or oversized value to an
  // integer is undefined. Infinite and NaN input reads as 0.
  const double m = std::isfinite(minutes) ? std::clamp(static_cast<double>(minutes), 0.0, 1.0e6) : 0.0;
  const int32_t whole = static_cast<int32_t>(m);
  // Fractions of a minute are dropped, so 125.9 reads "2 hours : 05 min". Hours stop at 9, which
  // keeps them to one digit.
  const int32_t hours = std::min(whole / 60, 9);
  char text[64];
  std::snprintf(text, sizeof text, "%01d hour%s : %02d min", hours, hours == 1 ? "" : "s", whole % 60);
  return text;
}

// The tests run in order of precedence: a requested exit outranks everything, and rooms still open
// to action come before the return. Only the return, when nothing is left to do, is highlighted.
ScavActionState ScavActionButton(const RScav& scav, bool autoAllowed) {
  if (scav.mExitRequested) return {"Skip", SCAV_EXIT, false};
  if (scav.mActionableNodes > 0) {
    if (!scav.mAuto && autoAllowed) return {"Auto-Complete", SCAV_AUTO, false};
    return {"Abandon Site", SCAV_EXIT, false};
  }
  return {MakeIconTag(364) + " Return to Base", SCAV_EXIT, true};
}

float ScavShakeStrength(float minutesShown) {
  const float t = std::isfinite(minutesShown) ? std::max(minutesShown, 0.0f) : 0.0f;
  // Grows with the square of the lost time inside the last hour: 0 at 60 minutes or more, 2 pixels
  // at 30 and 8 at 0.
  const float b = std::max(0.0f, 1.0f - t / 60.0f);
  const float d = b * b;
  return d > 1e-9f ? 8.0f * d : 0.0f;
}

ScavButtonLook ScavMethodLook(const RScav& scav, const ScavOption& o, bool chosen, bool hovered) {
  const bool usable = scav.IsUsable(o);
  int colour = 3;
  // A disabled option stays at palette 3. An enabled one takes 9 when it can't be used, 5 when it
  // is the chosen method and 4 otherwise.
  if (o.enabled) colour = usable ? (chosen ? 5 : 4) : 9;
  // Opacity has three steps. An invalid option is faint until hovered, a valid but disabled one is
  // about half opaque until hovered, and the rest are solid.
  uint32_t mask = 0x22ffffffu;
  if (o.valid && !o.enabled && !hovered) mask = 0x88ffffffu;
  else if (hovered || o.valid) mask = 0xffffffffu;
  ScavButtonLook look;
  look.colour = GetUIColour(colour) & mask;
  look.chanceBar = o.valid && o.enabled && usable && (o.chance > 0 || o.risk > 0);
  return look;
}

UILayoutScav::UILayoutScav() {
  mPageId = kSlot;
  mHeaderArea = new UIRect;
  AddChild(mHeaderArea);
  AddChild(mBackdropArea = new UIRect);
  AddChild(mColumnTop = new UIRect);
  AddChild(mInfoBox = new UIRect);
  AddChild(mDescriptionBox = new UIRect);
  AddChild(mCentreArea = new UIRect);
  mTabs = new UITabs;
  AddChild(mTabs);
  AddBlurBackdrop(*mBackdropArea);
  // Fills the column, info and description boxes, so those have to exist by now.
  BuildInfoPanels();
  mCentreTitle = AddDarkTitleFrame(*mCentreArea, "SCAVENGE LOCATION");
  AddChild(mDeadline = new UIPanelSP);
  // Width and height set here are kept for good; Layout reads them back and changes only the
  // position.
  mDeadline->SetRect(0, 0, 200.1f, 40);
  mCentreArea->AddChild(mMap = new UINodesScav(this));
  mPrompt = new InterfaceLeftAlignedText;
  mPrompt->mStyle = TextStyle(3, 0.0f, true);
  mPrompt->mColour = GetUIColour(5);
  mPrompt->SetRect(48, 87, 284, 24);
  mInfoBox->AddChild(mPrompt);
  for (int32_t slot = 0; slot < 3; ++slot) {
    auto* button = new ScavMethodButton(slot);
    // The slots stack without a gap, at 118, 166 and 214 pixels from the top of the info box.
    button->SetRect(24, 118 + 48.0f * static_cast<float>(slot), 268, 48);
    mInfoBox->AddChild(button);
  }
  // The location and the loot found, listed from the scavenging text source.
  mDescription = new UISimpleScroll;
  mDescription->mInsets = UIInsets{24, 8, 22, 27};
  mDescription->mSource = &GetScavSrc();
  mDescriptionBox->AddChild(mDescription);
  MarkScavTextDirty();
  BuildHeader();
  // Label and event are only starting values, which Layout replaces whenever the page isn't
  // showing the story.
  mAction = new UIButton("Abandon Site", SCAV_EXIT, -1);
  mDescriptionBox->AddChild(mAction);
}

void UILayoutScav::BuildInfoPanels() {
  mColumnTop->AddChild(MakeSkinPanel("CentreMid", UIInsets{6, 8, 6, 10}));
  UIPanel* info = MakeSkinPanel("CentreBright", UIInsets{15, 53, 15, 8});
  // The mean has to be taken before mColour2 is overwritten. It becomes the second colour of the
  // upper panel and the first of the lower one, so the two stacked boxes share a colour.
  const uint32_t mean = MeanColour(info->mColour1, info->mColour2);
  info->mColour2 = mean;
  info->AddChild(new UIPanelScavInfo);
  mInfoBox->AddChild(info);
  UIPanel* description = MakeSkinPanel("CentreBright", UIInsets{15, 0, 15, 21});
  description->mColour1 = mean;
  mDescriptionBox->AddChild(description);
  mInfoTitle = AddTitlePanel(*mColumnTop, "ITEM", false);
}

void UILayoutScav::Draw(const Vec2& position) {
  (void)position;
  // Placing everything on each draw means that a new window size, level or page kind shows up
  // without a separate notification.
  Layout();
}

void UILayoutScav::Layout() {
  RScav& scav = RScav::Get();
  const PageColumns g = GetPageColumns(width, height, false);
  const int h = g.y[4];
  // The right column is 315 pixels wide, measured back from the third column edge.
  const int x3 = g.x[3], x2 = g.x[3] - 315;
  // The story page shares this frame with titles of its own: no deadline,
  // and a right column holding only the list of its pick.
  const bool story = mPageId == kStorySlot;
  mHeaderArea->SetFromCorners(0, 0, x3, 91);
  mTabs->SetFromCorners(0, 91, x3, 126);
  mBackdropArea->SetFromCorners(0, 126, x3, h);
  mDeadline->visible = !story;
  // Puts the panel's right edge 16 pixels left of the right column, whatever its width.
  mDeadline->SetRect(static_cast<float>(x2) - mDeadline->width - 16.0f, 182, mDeadline->width, mDeadline->height);
  mColumnTop->SetFromCorners(x2, 127, x3, h + 1);
  mCentreArea->SetFromCorners(3, 127, x2, h - 2);
  // Uses the centre area's new size, so it must follow the line above. It leaves 15 pixels on the
  // left, 14 on the right, 56 at the top and 20 at the bottom.
  mMap->SetRect(15, 56, mCentreArea->width - 29, mCentreArea->height - 76);
  ArrangeTabGroups(*mTabs);
  mInfoBox->visible = !story;
  mInfoBox->SetFromCorners(x2, 127, x3, 406);
  // With the info box hidden, the story page starts this box at 180 instead of 406, filling the
  // space that box would take.
  mDescriptionBox->SetFromCorners(x2, story ? 127 + 53 : 406, x3, h + 1);

  mCentreTitle->mLabel = story ? "STORY" : "SCAVENGE LOCATION";
  mDescription->visible = true;
  // Marks the text dirty once per change of level, not on every frame.
  if (scav.mLevel != mShownLevel) {
    mShownLevel = scav.mLevel;
    MarkScavTextDirty();
  }
  mInfoTitle->mLabel = "INFO";
  mAction->visible = !story;
  // The rest concerns the action button and the room prompt, which the story page doesn't show.
  // Its title therefore stays "INFO".
  if (story) return;

  const ScavActionState action = ScavActionButton(scav, IsScavengingResearched());
  // Anchored to the bottom of the description box, so that box must be placed first. At 28 pixels
  // high, the button leaves 28 below it.
  mAction->SetRect(24, mDescriptionBox->height - 56, mDescriptionBox->width - 60, 28);
  mAction->mLabel = action.label;
  mAction->mEvent = {action.code, -1};
  mAction->mGlow = action.highlighted ? 1.0f : 0.0f;

  std::string text, title;
  scav.RoomPrompt(text, title);
  mPrompt->mText = text;
  // Replaces the "INFO" set earlier with the title that RoomPrompt gives for the room.
  mInfoTitle->mLabel = title;
}

void UILayoutScav::DrawMap(ScavViewRecord& view) {
  RScav& scav = RScav::Get();
  // The story page's click handler is the story page's alone.
  scav.mInput.clickHook = nullptr;
  const float strength = ScavShakeStrength(scav.mTimeShown);
  const Vec2 origin = view.origin;
  if (strength > 0.0f) {
    const float t = static_cast<float>(GameClock::EffectTime());
    // The axes sample the noise at different places, so the map wanders instead of sliding along a
    // diagonal.
    view.origin.x += strength * ValueNoise2D(5.0f * t, 0.2f, true);
    view.origin.y += strength * ValueNoise2D(5.0f * t + 0.3f, 0.6f, true);
  }
  DrawBunkerView(scav, view, GameClock::FrameDelta());
  // The record belongs to the caller, so the shake is undone once the view is drawn.
  view.origin = origin;
}

void ScavBarSlices(const Vec2& size, float from, float to, std::vector<ScavBarSlice>& out) {
  out.clear();
  // The negated comparisons also catch NaN sizes, which a plain test for 0 or less would let
  // through.
  if (!(size.x > 0.0f) || !(size.y > 0.0f) || !std::isfinite(from) || !std::isfinite(to)) return;
  from = std::clamp(from, 0.0f, 1.0f), to = std::clamp(to, 0.0f, 1.0f);
  // Capping the ends at half the length keeps them from overlapping on a short bar, where the
  // middle piece shrinks to nothing.
  const float end = std::min(size.y * 0.4f, size.x * 0.5f);
  // Bar x and icon u of the three pieces' edges: the ends take the icon's
  // outer 40 % each, the middle is stretched.
  const float xs[4] = {0.0f, end, size.x - end, size.x};
  const float us[4] = {0.0f, 0.4f, 0.6f, 1.0f};
  const float a = from * size.x, b = to * size.x;
  for (int k = 0; k < 3; ++k) {
    const float x0 = std::max(xs[k], a), x1 = std::min(xs[k + 1], b);
    // Skips pieces outside the range, and everything when from isn't below to. It also keeps a
    // piece of zero width from reaching the division by span.
    if (!(x1 > x0)) continue;
    const float span = xs[k + 1] - xs[k];
    const auto u = [&](float x) { return us[k] + (us[k + 1] - us[k]) * (x - xs[k]) / span; };
    out.push_back({x0, x1, u(x0), u(x1)});
  }
}
