#include "screens/BuildGrid.h"
#include "screens/PageWidgets.h"

#include <algorithm>
#include <cmath>

#include "app/clock/GameClock.h"
#include "gui/pages/PageLayout.h"
#include "gui/pages/PageSelection.h"
#include "gui/pages/Tabs.h"
#include "gui/text/TextDraw.h"
#include "gui/tree/UIColours.h"
#include "gui/widgets/Gauges.h"
#include "gui/widgets/WidgetDraw.h"
#include "hud/HudAtlas.h"
#include "render/gfx/Gfx.h"
#include "render/gfx/Technique.h"
#include "research/NodeCards.h"
#include "research/RResearch.h"
#include "research/TechItem.h"
#include "screens/GridPlacement.h"
#include "screens/RowDraw.h"
#include "strategy/base/Player.h"
#include "strategy/base/ProductionQueue.h"
#include "strategy/crew/AutoEquip.h"

namespace {

GridHover gHover;

uint32_t WithAlpha(uint32_t argb, uint32_t alpha) { return (argb & 0x00FFFFFFu) | (alpha << 24); }
uint32_t HalfBright(uint32_t argb) {
  return (argb & 0xFF000000u) | ((argb >> 1) & 0x007F7F7Fu);
}

// The row labels beside the first column; the two armour categories share
// theirs.
const char* const kCategoryLabels[kGridCategories] = {"Resource", " Weapon", "   Armor", "", "    Equip.", " Support"};

const float* IngredientAmount(const TechItem& item, int resource) {
  for (const auto& [index, amount] : item.mIngredients)
    if (index == resource) return &amount;
  return nullptr;
}

// One tap's quantity of the item: the multiplier, at most the stock.
int RecycleUnits(const TechItem& item) {
  return std::min(GetPageSelection().mMultiplier, std::max(item.StockCount(), 0));
}

}  // namespace

GridHover& GetGridHover() { return gHover; }

bool IsGridItemKnown(const TechItem& item) {
  if (item.StockCount() > 0) return true;
  if (!item.IsAvailable()) return false;
  if (item.mType != TT_RESOURCE) return true;
  const RResearch* research = RResearch::Get();
  if (!research) return false;
  for (int row = 0; row < FLOW_ROW_COUNT; ++row)
    if (research->Flow(row, item.mIndex) != 0.0f) return true;
  return false;
}

// ---- the build button

UIGridButton::UIGridButton(int column, int row) : UIPanel("ResBkSquare", UIInsets{}), mColumn(column), mRow(row) {
  width = height = 64;
  hitTestable = true;
  mColour1 = mColour2 = GetUIColour(2);
  mStyleBits = 0x43;
  mTooltip = {-1, -1};
}

void UIGridButton::SetItem(int item) {
  mItem = item;
  mEvent = {TapCode(), item};
  mTooltip = {HelpCode(), item};
}

uint32_t UIGridButton::MarkColour() const { return GetUIColour(5); }
uint32_t UIRecycButton::MarkColour() const { return GetUIColour(4); }

int UIGridButton::IngredientState(const TechItem& hovered, const TechItem& resource) const {
  const float* amount = IngredientAmount(hovered, resource.mIndex);
  if (!amount) return 0;
  return resource.mStock >= *amount * hovered.ProdReq() ? 1 : -1;
}

int UIRecycButton::IngredientState(const TechItem& hovered, const TechItem& resource) const {
  return IngredientAmount(hovered, resource.mIndex) ? 1 : 0;
}

int UIGridButton::OrderCount(const TechItem& item) const {
  if (item.mCount < 1) return 0;
  return item.mBuild ? item.mCount : -item.mCount;
}

int UIRecycButton::OrderCount(const TechItem& item) const {
  if (item.mType != TT_RESOURCE) return hover ? -RecycleUnits(item) : 0;
  const TechItem* hovered = TechAt(gHover.marked);
  if (!hovered || hovered == &item) return 0;
  const float* amount = IngredientAmount(*hovered, item.mIndex);
  if (!amount) return 0;
  // What recycling gives back per unit, as the stock's recycling pays it.
  const float back = std::max(*amount * hovered->mCostFactor, 0.00001f);
  return static_cast<int>(static_cast<float>(RecycleUnits(*hovered)) * back);
}

bool UIGridButton::IsHidden(const TechItem& item, bool known) const {
  (void)item;
  return !known;
}

bool UIRecycButton::IsHidden(const TechItem& item, bool known) const { return !known || item.StockCount() < 1; }

void UIGridButton::DrawOverlay(const Vec2& p, bool hovered, bool flagged) {
  (void)hovered, (void)flagged;
  const TechItem* item = TechAt(mItem);
  if (!item) return;
  if (item->mEquipMark) DrawEquippedMark(p, Vec2{width, height});
  if (OrderCount(*item) > 0 && ProjectProgress(*item) < 1.0f) {
    Gfx::SetColour(GetUIColour(3));
    DrawStatBarCurved(Vec2{p.x + width - 32, p.y + 2}, ProjectRemaining(*item), 0.47f);
  } else if (item->mType != TT_RESOURCE && item->mBuiltCount < 1) {
    DrawCornerMark(Vec2{p.x + width, p.y}, Vec2{width, height});
  }
}

void UIRecycButton::DrawOverlay(const Vec2& p, bool hovered, bool flagged) {
  const TechItem* item = TechAt(mItem);
  if (!item || item->StockCount() < 1) return;
  if (item->mType == TT_RESOURCE && !flagged) return;
  const float s = 0.4f * std::min(width, height);
  const float t = static_cast<float>(GameClock::RealTime());
  const float pulse = hovered || flagged ? 1 + 0.1f * std::sin(5 * t) : 1.0f;
  const Vec2 centre{p.x + width - 0.6f * s, p.y + 0.6f * s};
  const float glow = (2.1f + 0.1f * std::sin(5 * t)) * s;
  Gfx::SetColour(0x4488ff00u);
  HudAtlas::Draw(1, Vec2{centre.x - glow / 2, centre.y - glow / 2}, Vec2{glow, glow});
  Gfx::SetColour(hovered ? 0xffccff00u : 0x55ccff00u);
  const float z = s * pulse;
  HudAtlas::Draw(875, Vec2{centre.x - z / 2, centre.y - z / 2}, Vec2{z, z});
}

void UIGridButton::Draw(const Vec2& p) {
  TechItem* item = TechAt(mItem);
  if (!item) return;

  // The colours, from what the player knows of the item and what the
  // hovered item of the last frame needs.
  const bool known = IsGridItemKnown(*item);
  mHidden = IsHidden(*item, known);
  mMark = 0, mWash = 0, mIconColour = GetUIColour(3);
  const uint32_t dark = GetUIColour(2);
  if (mHidden) {
    mColour1 = WithAlpha(dark, 0), mColour2 = WithAlpha(dark, 0x20);
    mTooltip = {-1, -1};
  } else {
    mColour1 = WithAlpha(dark, 0xcc), mColour2 = dark;
    mTooltip = {HelpCode(), mItem};
    if (hover) gHover.current = mItem;
    const TechItem* marked = TechAt(gHover.marked);
    const int state =
        marked && marked != item && item->mType == TT_RESOURCE ? IngredientState(*marked, *item) : 0;
    if (marked && marked != item && item->mType == TT_RESOURCE) {
      if (state > 0) mMark = GetUIColour(10);
      else if (state < 0) mMark = GetUIColour(9);
    } else if (item->StockCount() < 1) {
      mWash = 0x66888888u;
      mIconColour = GetUIColour(6);
    }
  }

  // The category's label, turned to read upwards beside its rows.
  if (mColumn == 0 && mLabelRows > 0 && !mRowLabel.empty()) {
    TextStyle style(3, 16.0f);
    style.mRotation = -90;
    const float span = height * static_cast<float>(mLabelRows) + 2 * static_cast<float>(mLabelRows - 1);
    Gfx::SetColour(GetUIColour(3));
    FillSolid(Vec2{p.x - 22, p.y + 2}, Vec2{2, span - 4}, GetUIColour(3));
    FillSolid(Vec2{p.x - 22, p.y + 2}, Vec2{8, 2}, GetUIColour(3));
    FillSolid(Vec2{p.x - 22, p.y + span - 4}, Vec2{8, 2}, GetUIColour(3));
    DrawTextAt(mRowLabel, Vec2{p.x - 30, p.y + span - 8}, style);
  }

  const bool equipped = item->mEquipMark;
  if (equipped) mColour1 = HalfBright(mColour1), mColour2 = HalfBright(mColour2);
  UIPanel::Draw(p);
  if (mHidden) return;
  if (mWash) FillSolid(p, Vec2{width, height}, mWash);

  const int count = ShowsResourceCount() && item->mType == TT_RESOURCE ? 0 : OrderCount(*item);
  const bool flagged = mMark != 0;
  DrawOverlay(p, hover, flagged);
  const bool selected = SelectedIfKind(SEL_STORE) == mItem;
  const bool isMarked = gHover.marked == mItem;
  if (flagged || selected || isMarked) {
    if (isMarked) mMark = MarkColour();
    Gfx::SetColour(hover ? GetUIColour(4) : mMark ? mMark : GetUIColour(3));
    DrawRectOutline(p, Vec2{width - 2, height - 2});
  }

  // The icon, then the stock and the order count at the lower right.
  const float s = std::min(width, height);
  const Vec2 at{p.x + 0.1f * s, p.y + 0.05f * s};
  SetEffectColour("g_IcoBody", equipped ? HalfBright(mIconColour) : mIconColour);
  SetEffectColour("g_IcoLine", dark);
  DrawIconClip(item->mIcon, 0.0f);
  {
    TechniqueScope technique("IconGUI");
    Gfx::SetColour(equipped ? HalfBright(GetUIColour(5)) : GetUIColour(5));
    DrawHudSprite(item->mIcon, at, Vec2{0.8f * s, 0.8f * s});
  }
  const uint32_t countColour = ShowsResourceCount() && item->mType == TT_RESOURCE ? GetUIColour(4) : GetUIColour(3);
  DrawItemCountDelta(p, Vec2{width, height}, *item, countColour, count, 0);
  // The cost line of the list rows does not fit a cell: the hover marks on
  // the resources show the ingredients instead.
}

// ---- the page

UIBuildGrid::UIBuildGrid(bool recycle) {
  mPageId = kPageId;
  mHeaderArea = new UIRect;
  AddChild(mHeaderArea);
  AddChild(mBackdropArea = new UIRect);
  AddBlurBackdrop(*mBackdropArea);
  mTabs = new UITabs;
  AddChild(mTabs);
  AddChild(mStores = new UIRect);
  UIPanel* frame = MakeSkinPanel("CentreBright", UIInsets{15, 53, 15, 21 - 3});
  frame->mColour1 = 0xFFCCCCCCu;
  mStores->AddChild(frame);
  AddDarkTitleFrame(*mStores, "Stores");
  mStores->AddChild(mGrid = new UIRect);
  BuildHeader();

  // Every cell of the grid, then the items in the cells of their category.
  const GridPlacement placement = PlaceGridItems();
  mRows = std::max(8, placement.rowCount);
  for (int r = 0; r < mRows; ++r)
    for (int c = 0; c < kColumns; ++c) {
      UIGridButton* b = recycle ? new UIRecycButton(c, r) : new UIGridButton(c, r);
      b->mEvent = {b->TapCode(), -1};
      mGrid->AddChild(b);
      mButtons.push_back(b);
    }
  for (const GridCell& cell : placement.cells)
    mButtons[static_cast<size_t>(cell.row * kColumns + cell.column)]->SetItem(cell.item);
  for (int k = 0; k < kGridCategories; ++k) {
    if (!*kCategoryLabels[k]) continue;
    // The armour label spans the support armour's rows too.
    const int rows = placement.rows[k] + (k == 2 ? placement.rows[3] : 0);
    UIGridButton* first = mButtons[static_cast<size_t>(placement.firstRow[k] * kColumns)];
    first->mRowLabel = kCategoryLabels[k];
    first->mLabelRows = rows;
  }
  // The first cells of the rows keep the rounded skin, the first rows of the
  // weapons and the support armour excepted.
  for (int r = 0; r < mRows; ++r)
    if (r != placement.firstRow[1] && r != placement.firstRow[3]) mButtons[static_cast<size_t>(r * kColumns)]->mSkinName = "ResBk";

  // The quantity strip: the caption, then x1, x5, x10 and x100. The page
  // widgets' quantity button is to draw the caption's mouse hints and the
  // current multiplier's outline.
  for (int m : {0, 1, 5, 10, 100}) {
    auto* b = new UIQuantButton(m);
    mGrid->AddChild(b);
    mQuantity.push_back(b);
  }
}

void UIBuildGrid::OnOpen() {
  // The crew on automatic equipment choose again from what is in stock now.
  AutoEquip::Get().Run(true, true);
}

void UIBuildGrid::Draw(const Vec2& position) {
  CPlayer::Get().PreviewOps();
  gHover.marked = gHover.current;
  gHover.current = -1;

  const PageColumns g = GetPageColumns(width, height, false);
  const int right = g.x[3], bottom = g.y[4];
  mHeaderArea->SetFromCorners(0, 0, right, 91);
  mTabs->SetFromCorners(0, 91, right, 126);
  mBackdropArea->SetFromCorners(0, 126, right, bottom);
  mStores->SetFromCorners(3, 127, right - 3, bottom - 2);
  ArrangeTabGroups(*mTabs);
  // The grid keeps the frame's lower band for the quantity strip.
  // Below the title plate, which ends 78 pixels down.
  mGrid->SetFromCorners(42, 82, static_cast<int>(mStores->width) - 24, static_cast<int>(mStores->height) - 23 - 36);

  const float cw = mGrid->width / kColumns, ch = mGrid->height / static_cast<float>(mRows);
  for (UIGridButton* b : mButtons) {
    b->SetRect(cw * static_cast<float>(b->mColumn) + 2, ch * static_cast<float>(b->mRow) + 2, cw - 2, ch - 2);
    b->hitBox[0] = -2, b->hitBox[1] = -2, b->hitBox[2] = cw + 2, b->hitBox[3] = ch + 2;
    b->visible = b->mItem >= 0;
  }
  const float qx = mGrid->width - 344 + 2, qy = mGrid->height + 4 + 2;
  static const float kOffsets[5] = {0, 120, 176, 232, 288};
  for (size_t k = 0; k < mQuantity.size(); ++k)
    mQuantity[k]->SetRect(qx + kOffsets[k], qy, k == 0 ? 116 : 52, 28);
  (void)position;
}
