/*
 * Draws the crew pages' stat panel, the swapper between it and a report, and the
 * automatic-equipment and quantity buttons. The bars and the automatic-equipment button fetch the
 * selected crew member at each draw and show nothing without one. Containers fit themselves to
 * their parent inside Draw, so a resized parent is followed from the next draw on. The buttons
 * only carry an event code set in their constructors; the state they show is read back from the
 * crew member or the page selection.
 */
#include "screens/PageWidgets.h"

#include <algorithm>
#include <string>

#include "events/EventCodes.h"
#include "gui/pages/ComboButton.h"
#include "gui/pages/PageSelection.h"
#include "gui/pages/ProtoPage.h"
#include "gui/pages/QuadLayout.h"
#include "gui/panels/GUIRenderer.h"
#include "gui/text/Tag.h"
#include "gui/text/TextDraw.h"
#include "gui/tree/UIColours.h"
#include "hud/HUD.h"
#include "render/gfx/Gfx.h"
#include "render/gfx/Technique.h"
#include "render/textures/Texturehandler.h"
#include "screens/PageSelect.h"
#include "screens/RowDraw.h"
#include "screens/SelectionInfo.h"
#include "screens/UnitPages.h"
#include "strategy/crew/CUnit.h"
#include "strategy/crew/StatBlock.h"

namespace {

constexpr int kMaxLevel = 9;
constexpr int kRecycleScreen = 25;

TextStyle Font3() { return TextStyle(3, -1.0f); }

void Colour(int palette) { Gfx::SetColour(GetUIColour(palette)); }

// The labels' colour: palette 3. Palette 2 is the panels' near-black
// background, on which a label could not be read.
constexpr int kLabel = 3;

// One flat quad in UI pixels.
void FlatQuad(float x, float y, float w, float h, uint32_t colour) {
  const Vec2 p{x, y}, s{w, h};
  DrawGradientBox(p, s, colour, colour, colour);
}

}  // namespace

// Insets are distances from the parent's edges: in a 300 by 200 parent, 20 left, 56 top, 20 right
// and 20 bottom give a 260 by 124 panel at (20, 56). Without a parent the rectangle stays as it
// is.
void FitToParent(UIPanel& panel) {
  if (!panel.parent) return;
  const UIInsets& i = panel.mInsets;
  panel.SetRect(i.left, i.top, panel.parent->width - i.left - i.right, panel.parent->height - i.top - i.bottom);
}

// ---- XPBar and StatBar

void XPBar::Draw(const Vec2& p) {
  const CUnit* unit = GetSelectedUnit();
  if (!unit) return;
  const TextStyle font = Font3();
  Colour(kLabel);
  DrawTextRight("Level:", Vec2{p.x + 58, p.y + 21}, font);
  Colour(5);
  DrawTextRight(MakeSmallIconTag(384 + unit->mLevel), Vec2{p.x + 104, p.y + 21}, font);
  Colour(kLabel);
  DrawTextRight("XP:", Vec2{p.x + 177, p.y + 21}, font);
  Colour(5);
  DrawTextRight(std::to_string(static_cast<int>(unit->mXp)), Vec2{p.x + 247, p.y + 21}, font);
  // The next level's threshold starts at x 247, where the right-aligned XP ends, so both read as
  // one "n/m". At the top level there is no next threshold to ask for.
  if (unit->mLevel < kMaxLevel) {
    Colour(11);
    DrawTextAt("/" + std::to_string(CUnit::XpForLevel(unit->mLevel + 1)), Vec2{p.x + 247, p.y + 21}, font);
  }
}

// Turns a value into a count out of 20 segments. Health 30 of 40 is scaled to the minimum of 50,
// giving 12 filled and a limit of 16. The attributes share one scale, at least 100, so their bars
// can be compared with each other. Adding 0.25 rounds up only from a fraction of 0.75.
StatBarFill StatBarSegments(int stat, float value, float maxHealth, const float (&attributes)[3]) {
  const bool health = stat == ST_HEALTH;
  float scale = 0.0f;
  if (health) scale = std::max(maxHealth, 50.0f);
  else scale = std::max({100.0f, attributes[0], attributes[1], attributes[2]});
  StatBarFill fill;
  fill.filled = static_cast<int>(value / scale * 20.0f + 0.25f);
  fill.limit = health ? static_cast<int>(maxHealth / scale * 20.0f + 0.25f) : fill.filled;
  return fill;
}

void StatBar::Draw(const Vec2& p) {
  const CUnit* unit = GetSelectedUnit();
  if (!unit) return;
  const StatBlock& stats = unit->mStats;
  const bool health = mStat == ST_HEALTH;
  const float value = stats.Value(mStat), maxHealth = stats.Value(ST_MAXHP);
  const TextStyle font = Font3();
  const std::string label = std::string(StatTable[mStat].mName) + ":";
  const std::string shown = std::to_string(static_cast<int>(value));
  Colour(kLabel);
  if (health) {
    DrawTextRight(label, Vec2{p.x + 58, p.y + 21}, font);
    DrawTextRight(shown, Vec2{p.x + 104, p.y + 21}, font);
    Colour(11);
    DrawTextAt("/" + std::to_string(static_cast<int>(maxHealth)), Vec2{p.x + 104, p.y + 21}, font);
  } else {
    DrawTextRight(label, Vec2{p.x + 106, p.y + 21}, font);
    DrawTextRight(shown, Vec2{p.x + 136, p.y + 21}, font);
  }

  // The length comes from the parent, since StatusStats makes the row itself just 32 wide; the
  // casts cut it to whole pixels.
  const float w = static_cast<float>(static_cast<int>((parent ? parent->width : width) - 16));
  const float attributes[3] = {stats.Value(ST_STR), stats.Value(ST_DEX), stats.Value(ST_INT)};
  const StatBarFill fill = StatBarSegments(mStat, value, maxHealth, attributes);
  const uint32_t c = GetUIColour(health && unit->mWounds ? 9 : 4);
  // Quarters each channel at once: the mask drops the bits shifted in from the neighbouring
  // channel, and alpha is set back to full.
  const uint32_t dim = 0xFF000000u | ((c >> 2) & 0x3F3F3Fu);
  TechniqueScope technique("UITexMaskedFlat");
  if (Texturehandler* th = Texturehandler::Get()) th->Bind(-1, 0);
  Gfx::Begin(Gfx::GFX_QUADS);
  // The second quad is one pixel smaller on every side, which leaves the first visible as a thin
  // frame.
  FlatQuad(p.x + 149.5f, p.y + 8.5f, w - 150, 13, GetUIColour(11));
  FlatQuad(p.x + 150.5f, p.y + 9.5f, w - 152, 11, GetUIColour(2));
  // With w at 314 a step is 8: a segment 6 wide and a gap of 2.
  const float step = (w - 154) / 20;
  for (int i = 0; i < 20; ++i) {
    uint32_t colour = 0xFF305242u;
    // Segments from the limit on keep the fixed colour. For an attribute the limit equals the
    // filled count, so the dim colour appears only on the health bar.
    if (i < fill.limit) colour = i <= fill.filled ? c : dim;
    FlatQuad(p.x + 152.5f + static_cast<float>(i) * step, p.y + 11.5f, step - 2, 7, colour);
  }
  Gfx::End();
}

// ---- StatusStats and CrewStats

StatusStats::StatusStats(const UIInsets& insets) : UIPanel(nullptr, insets) {
  auto* job = new ComboButtonJob;
  job->SetRect(8, 0, 240, 24);
  AddChild(job);
  static const int kRowY[5] = {27, 52, 73, 90, 107};
  static const int kStats[4] = {ST_HEALTH, ST_STR, ST_DEX, ST_INT};
  // Row 0 is the XP bar, so stat k - 1 belongs to row k; kRowY needs one entry more than kStats.
  for (int k = 0; k < 5; ++k) {
    UIRect* row = k == 0 ? static_cast<UIRect*>(new XPBar) : new StatBar(kStats[k - 1]);
    row->SetRect(8, static_cast<float>(kRowY[k]), 32, 17);
    AddChild(row);
  }
}

// Only does the layout; the visible content is in the children.
void StatusStats::Draw(const Vec2&) { FitToParent(*this); }

CrewStats::CrewStats() : UIPanel(nullptr, UIInsets{20, 56, 20, 20}) {}

void CrewStats::Draw(const Vec2&) { FitToParent(*this); }

// ---- UISwapper

UISwapper::UISwapper(UIRect* stats, UIRect* report, std::function<int()> chooser)
    : UIPanel(nullptr, UIInsets{}), mChooser(std::move(chooser)) {
  // The order matters: the chooser's 0 means the stats and 1 the report.
  AddChild(stats);
  AddChild(report);
}

// Asks the chooser at each draw and shows only the child with that index; without a chooser the
// stats show. The page title follows the same choice. A value other than 0 or 1 would hide both
// children.
void UISwapper::Draw(const Vec2&) {
  FitToParent(*this);
  const int choice = mChooser ? mChooser() : 0;
  for (size_t i = 0; i < children.size(); ++i) children[i]->visible = static_cast<int>(i) == choice;
  if (choice == 0) ShowCrewInfoTitle();
  else RefreshPageInfoTitle();
}

// ---- UIAutoButton

UIAutoButton::UIAutoButton() : UIPanel(nullptr, UIInsets{}) {
  width = 80;
  height = 28;
  mStyleBits = STYLE_GRADIENT;
  mColour1 = mColour2 = GetUIColour(2);
  mEvent = Command{TAP_AUTO, -1};
  hitTestable = true;
}

void UIAutoButton::Draw(const Vec2& p) {
  const CUnit* unit = GetSelectedUnit();
  if (!unit) return;
  mColour1 = mColour2 = GetUIColour(2);
  UIPanel::Draw(p);
  const uint32_t c = GetUIColour(hover ? 5 : 3);
  Gfx::SetColour(c);
  DrawTextWrapped(MakeColourTag(c) + "AUTO:<#>", Vec2{p.x + 4, p.y + 18}, Font3(), static_cast<int>(width));
  // Symbol 25 is the base; the on or off symbol goes over it at the same place, so it must be
  // drawn second.
  DrawSymbolAt(25, Vec2{p.x + 45, p.y + 30});
  Colour(unit->mAutoEquip ? 10 : 3);
  DrawSymbolAt(unit->mAutoEquip ? 28 : 29, Vec2{p.x + 45, p.y + 30});
}

// ---- UIQuantButton

UIQuantButton::UIQuantButton(int multiplier) : UIPanel(nullptr, UIInsets{2, 2, 2, 2}), mMultiplier(multiplier) {
  mStyleBits = STYLE_GRADIENT;
  mColour1 = mColour2 = GetUIColour(2);
  mStyle = TextStyle(3, -1.0f);
  // A positive multiplier makes a button that posts SET_MULT. Zero makes the "Quantity:" caption,
  // which gets no event and also draws the mouse hints.
  if (multiplier > 0) {
    mEvent = Command{SET_MULT, multiplier};
    hitTestable = true;
    mLabel = "x" + std::to_string(multiplier);
  } else {
    mLabel = "<#fff>" + MakeSymbolTag(32) + "<#> Quantity:";
  }
}

void UIQuantButton::Draw(const Vec2& p) {
  mColour1 = mColour2 = GetUIColour(2);
  UIPanel::Draw(p);
  const bool current = mMultiplier == GetPageSelection().mMultiplier;
  if (current || hover) {
    // The scope ends with this block, before the label is drawn.
    TechniqueScope technique("UITexMaskedFlat");
    if (Texturehandler* th = Texturehandler::Get()) th->Bind(-1, 0);
    Colour(3);
    DrawRectOutline(p, Vec2{width, height});
  }
  Colour(hover || current ? 5 : 3);
  DrawTextCentred(mLabel, Vec2{p.x + width / 2, p.y + height - 8}, mStyle);
  if (mMultiplier == 0) {
    const HUD* hud = HUD::Get();
    DrawMouseHints(p, hud && hud->CurrentScreenIndex() == kRecycleScreen);
  }
}

// The hints start 8 above the panel's top edge, outside its rectangle. The recycle screen has a
// single hint; elsewhere the order, cancel and mothball hints appear.
void UIQuantButton::DrawMouseHints(const Vec2& p, bool recycle) {
  const TextStyle font = Font3();
  const Vec2 at{p.x + 16, p.y - 8};
  Colour(3);
  if (recycle) {
    DrawTextAt("<i1><#FFF>" + MakeIconTag(11) + "<#>Recycle<i0>", at, font);
    return;
  }
  DrawTextAt("<i1><#FFF>" + MakeIconTag(11) + "<#>Order More     <#FFF>" + MakeIconTag(12) + "<#>Cancel Order<i0>", at,
             font);
  DrawTextAt("<i1><#FFF>" + MakeIconTag(689) + "<#>Mothball<i0>     ", Vec2{at.x - 164, at.y}, font);
  DrawTextAt("[Or SHIFT +<#FFF>" + MakeIconTag(11) + "<#>]     ", Vec2{at.x - 164, at.y + 32}, font);
}

// ---- UIDummy

void UIDummy::Draw(const Vec2& p) {
  // Passes the grandparent, or null without a parent, so the callback must be ready for null.
  if (mDraw) mDraw(parent ? parent->parent : nullptr, p);
}
