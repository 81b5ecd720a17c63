/*
 * Builds a row of page tabs in two versions, a rear one and a raised front one, and shows one of
 * the two for each page. Build creates both groups and the records that pair them, then SetActive
 * picks the visible versions. ArrangeTabGroups needs the built groups and moves both by the same
 * amount. On each Draw the records are brought in line with their pages' availability, while the
 * badges look up their own counts.
 */
#include "gui/pages/Tabs.h"

#include <algorithm>

#include "core/math/ScreenCoords.h"
#include "cutscenes/TutorialMgr.h"
#include "gui/pages/PageLayout.h"
#include "gui/pages/ProtoPage.h"
#include "gui/tree/UIColours.h"
#include "gui/tree/UIPanel.h"
#include "gui/widgets/Gauges.h"
#include "gui/widgets/ScrollList.h"
#include "gui/widgets/WidgetDraw.h"
#include "hud/PulseBox.h"
#include "render/gfx/Gfx.h"
#include "strategy/base/Player.h"

// Widths exceed steps, so neighbouring tabs overlap. Six tabs end at 5 * 126 + 174 = 804 and five
// at 4 * 152.5 + 193 = 803, nearly the same row length.
TabMetrics TabMetricsFor(int n) {
  if (n == 6) return {126, 174, 88};
  if (n == 5) return {152.5f, 193, 98.5f};
  return {179, 212, 109};
}

// The active page is the one whose mTabs is this bar; it must be set beforehand. If none matches,
// active stays -1 and SetActive shows just rear tabs.
void UITabs::Build(const std::vector<ProtoPage*>& pages) {
  const int n = int(pages.size());
  int active = -1;
  for (int j = 0; j < n; ++j)
    if (pages[size_t(j)] && pages[size_t(j)]->mTabs == this) active = j;
  mRecords.assign(size_t(n), Record{});
  const TabMetrics m = TabMetricsFor(n);
  // Pass 0 makes the rear group and pass 1 the front group, with the "BlackThin" panel added
  // between them.
  for (int pass = 0; pass < 2; ++pass) {
    UIRect* group;
    if (pass == 1) AddChild(MakeSkinPanel1("BlackThin", UIInsets{-4, 28, -4, 0}));
    if (pass == 0)
      group = mRear = new RearGroup;
    else
      group = mFront = new UIRect;
    AddChild(group);
    for (int j = n - 1; j >= 0; --j) {
      ProtoPage* page = pages[size_t(j)];
      const float x = m.step * float(j);
      auto* tab = new UIPanel(pass ? "TabActive" : "Tab", UIInsets{});
      tab->mStyleBits |= 0x41;
      tab->hitTestable = true;
      tab->mEvent = {2, (page ? page->mPageId : 0) + 15};
      tab->SetRect(x, 0, m.width, 0);
      tab->hitBox[0] = 34, tab->hitBox[1] = 0, tab->hitBox[2] = m.width - 38, tab->hitBox[3] = 29;
      auto* label = new UIPanel(pass ? "TabNameActive" : "TabName", UIInsets{x + m.labelInset, 23, 0, 0});
      if (pass) label->mStyleBits |= 0x600;
      label->mLabel = PageShortName(page ? page->mPageId : -1);
      auto* badge = new UIStar;
      badge->mPageId = page ? page->mPageId : 0;
      badge->SetRect(x + m.width - 44, 0, 24, 24);
      group->AddChild(tab);
      group->AddChild(label);
      group->AddChild(badge);
      Record& r = mRecords[size_t(j)];
      r.mPage = page;
      (pass ? r.mFrontTab : r.mRearTab) = tab;
      (pass ? r.mFrontLabel : r.mRearLabel) = label;
      // Pass 1 writes last, so the record holds the front group's badge, the one UpdateTab
      // switches.
      r.mBadge = badge;
    }
  }
  AddChild(MakeSkinPanel1("BlueThin", UIInsets{-4, 29, -4, 0}));
  SetActive(active);
}

void UITabs::SetActive(int index) {
  for (int j = 0; j < int(mRecords.size()); ++j) {
    Record& r = mRecords[size_t(j)];
    r.mRearTab->visible = r.mRearLabel->visible = j != index;
    r.mFrontTab->visible = r.mFrontLabel->visible = j == index;
  }
  mActive = index;
}

void UITabs::Draw(const Vec2& position) {
  (void)position;
  for (Record& r : mRecords) UpdateTab(r);
}

// Touches the rear tab and the badge only. An unavailable page's tab drops 20 pixels and takes no
// hits.
void UITabs::UpdateTab(Record& r) {
  const bool available = r.mPage && r.mPage->IsAvailable();
  r.mRearTab->y = r.mRearLabel->y = available ? 0.0f : 20.0f;
  r.mRearTab->hitTestable = available;
  // Derived from the tab's own flag, which still holds SetActive's choice, so the label returns
  // once the page is available again.
  r.mRearLabel->visible = available && r.mRearTab->visible;
  r.mBadge->mShown = available;
}

// Finds the right end of the rear children and shifts both groups alike, keeping each pair
// aligned. If that end is 804 on a screen 1920 wide, x becomes 1920 - 804 - 61 - 4 = 1051.
void ArrangeTabGroups(UITabs& bar) {
  if (bar.mRecords.empty() || !bar.mRear) return;
  float c = -1e9f;
  for (UIRect* child : bar.mRear->children) c = std::max({c, child->x + child->width, child->x + child->hitBox[0]});
  // The tabs end where the page's exit (the top bar's red X, 61 pixels from
  // the right edge) begins, with a small gap, so that the X covers no tab.
  const float x = float(UIScreenSize.w) - c - kExitButtonInset - 4;
  bar.mRear->x = bar.mFront->x = x;
}

void UITabs::RearGroup::Draw(const Vec2& p) {
  Vec2 a, b, d0, d1;
  PixelToScreen(a, Vec2{0, p.y - 14});
  PixelToScreen(b, Vec2{0, p.y + 32});
  PixelToScreen(d0, Vec2{0, 0});
  PixelToScreen(d1, Vec2{0, 0.1f});
  // The difference of two converted points leaves the scale alone: the screen length of a tenth of
  // a pixel.
  const float d = d1.y - d0.y;
  SetEffectVector("gSoftMaskY", a.y, b.y, d, d);
  UseSoftMask(true);
}

// Undoes the mask switched on in Draw; otherwise later drawing would be masked too.
void UITabs::RearGroup::DrawOver() { UseSoftMask(false); }

void UIStar::Draw(const Vec2& p) {
  if (!mShown) return;
  // A page the player has not opened yet pulses instead of counting.
  if (const TutorialMgr* tutorial = TutorialMgr::Get(); tutorial && tutorial->IsUnseen(mPageId)) {
    DrawPulseBox(p, width, height, true);
    return;
  }
  const int k = CPlayer::Get().StatusValue(mPageId);
  if (k == 0) return;
  ProtoPage* current = CurrentPage();
  Gfx::SetColour(current && current->mPageId == mPageId ? GetUIColour(5) : GetUIColour(3));
  // Shifted by half its size, so the digit is centred on p: 12 pixels up and left for a 24 pixel
  // badge.
  DrawHudSprite(DigitIconId(k), Vec2{p.x - width / 2, p.y - height / 2}, Vec2{width, height});
}
