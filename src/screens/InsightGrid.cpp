/*
 * Draws the insight page as a grid of buttons, one for each insight, with the level pips, the
 * connectors of grouped insights, the point total and the flashes. On each draw the page first
 * moves the hovered index from current to previous, then lays out and, where the insight count has
 * changed, adds or removes buttons. The buttons write the new hover as they draw and take their
 * highlight from the previous one, so it trails the mouse by a frame. The content's position is
 * kept in Draw for DrawOver.
 */
#include "screens/InsightGrid.h"

#include <algorithm>
#include <cmath>

#include "app/clock/GameClock.h"
#include "core/math/NumberText.h"
#include "core/math/ScreenCoords.h"
#include "gui/pages/PageLayout.h"
#include "gui/pages/Tabs.h"
#include "gui/text/MarkupStyles.h"
#include "gui/text/TextDraw.h"
#include "gui/tree/UIColours.h"
#include "gui/widgets/WidgetDraw.h"
#include "render/gfx/Gfx.h"
#include "render/gfx/Technique.h"
#include "research/NodeCards.h"
#include "strategy/base/Player.h"
#include "strategy/insights/Insight.h"

namespace {

InsightHover gHover;

uint32_t WithAlpha(uint32_t argb, uint32_t alpha) { return (argb & 0x00FFFFFFu) | (alpha << 24); }

void Sprite(int n, const Vec2& at, float w, float h) { DrawHudSprite(n, at, Vec2{w, h}); }

}  // namespace

InsightHover& GetInsightHover() { return gHover; }

UIInsightButton::UIInsightButton(int index) : UIPanel("ResBk", UIInsets{}), mIndex(index) {
  // A click posts (TAP_INSIGHT, index); the pages' tap handler, not written
  // yet, is to spend or return the point with the mouse button:
  // InsightCommand (index, button);
  mEvent = {TAP_INSIGHT, index};
  mStyleBits = 0x43;
  mColour1 = mColour2 = GetUIColour(2);
  hitTestable = true;
}

void UIInsightButton::Draw(const Vec2& p) {
  const Insight* insight = InsightAt(mIndex);
  if (!insight) return;
  const bool acquired = insight->IsAcquired();
  const int level = insight->Level();
  const uint32_t dark = GetUIColour(2);
  uint32_t levelColour = GetUIColour(3), halo = 0xFFFFFFFFu;
  if (acquired) {
    mColour1 = WithAlpha(dark, 0xcc), mColour2 = dark;
    mTooltip = {32, mIndex};
    if (hover) gHover.current = mIndex;
    if (level == 0) levelColour = GetUIColour(6), halo = 0x66888888u;
  } else {
    mColour2 = WithAlpha(dark, 0), mColour1 = WithAlpha(dark, 0x20);
    mTooltip = {-1, -1};
  }

  if (insight->mLink) {
    // The group's connector runs down the left of its buttons.
    const float top = p.y, bottom = p.y + std::floor(insight->mLinkHeight) * height;
    TechniqueScope technique("UITexMaskedFlat");
    const uint32_t upper = acquired ? dark : WithAlpha(dark, 0x20);
    const uint32_t lower = acquired ? WithAlpha(dark, 0x80) : WithAlpha(dark, 0);
    DrawColourQuad(p.x - 25, top, p.x - 5, bottom, upper, upper, lower, lower);
    if (acquired) {
      // Turned to read downwards along the connector.
      TextStyle style(3, 16.0f);
      style.mRotation = 90;
      Gfx::SetColour(GetUIColour(4));
      DrawTextAt(insight->mSection, Vec2{p.x - 10, p.y + 2}, style);
    }
  }

  UIPanel::Draw(p);
  // An insight not yet acquired shows no more than its panel and connector, so its name and icon
  // stay hidden.
  if (!acquired) return;

  const float w = width, h = height, s = std::min(w, h);
  const bool wasHovered = gHover.previous == mIndex;
  if (wasHovered) {
    Gfx::SetColour(hover ? GetUIColour(4) : levelColour);
    DrawRectOutline(p, Vec2{w - 2, h - 2});
    levelColour = GetUIColour(4);
  } else {
    // Replaces the halo chosen above, which is therefore kept by the highlighted button alone;
    // level 0 gets a fully transparent one.
    halo = level >= 1 ? GetUIColour(3) : 0u;
  }

  const float a = 0.8f * s;
  const Vec2 q{p.x + 0.1f * s, p.y + 0.1f * s};
  const Vec2 i{q.x + 0.1f * a - 7, q.y - 6};
  Gfx::SetColour(halo);
  Sprite(1, Vec2{i.x + 0.1f * a, i.y + 0.8f * a}, 0.8f * a, 0.4f * a);
  Sprite(1, Vec2{i.x - 0.3f * a, i.y - 0.3f * a}, 1.6f * a, 1.6f * a);
  if (insight->mIcon >= 0) {
    SetEffectColour("g_IcoBody", levelColour);
    SetEffectColour("g_IcoLine", GetUIColour(2));
    TechniqueScope technique(level >= 1 ? "OutlineGUI" : "IconGUI");
    DrawIconClip(insight->mIcon, 0);
    Gfx::SetColour(GetUIColour(5));
    Sprite(insight->mIcon, i, a, a);
  }

  const Vec2 centre{p.x + 0.4f * w + 0.6f * s, p.y + 18};
  Gfx::SetColour(GetUIColour(5));
  DrawTextCentred(ToUpper(insight->mPrettyName.empty() ? insight->mName : insight->mPrettyName), centre,
                  TextStyle(11, 18.0f));

  // The level pips, centred under the name.
  const float pip = s / 2, step = 0.8f * pip;
  const int pips = std::max(insight->mMaxLevel, 0);
  // Pips are 0.8 of their size apart and so overlap. With s at 50 a pip is 25 and a step 20; three
  // of them sit at -22.5, -2.5 and 17.5 from the centre.
  const float left = centre.x - step * static_cast<float>(pips) / 2 - 0.1f * pip;
  const float t = static_cast<float>(GameClock::RealTime());
  bool pointSet = false;
  for (int k = 0; k < pips; ++k) {
    const Vec2 c{left + step * (static_cast<float>(k) + 0.5f), p.y + 24 + pip / 2};
    const Vec2 at{c.x - pip / 2, c.y - pip / 2};
    Gfx::SetColour(GetUIColour(6));
    Sprite(13, at, pip, pip);
    if (k < level) {
      Gfx::SetColour(levelColour);
      Sprite(1008, at, pip, pip);
      // The button's and the pip's index shift the phase, so the lights do not pulse together. The
      // glow g swings between 0.2 and 0.6 of a pip while f goes the other way, from 0.3 to 0.1.
      const float sn = std::sin(t + static_cast<float>(mIndex) - 77.77f * static_cast<float>(k));
      Gfx::SetColour(GetUIColour(5));
      const float g = (0.4f + 0.2f * sn) * pip, f = (0.2f - 0.1f * sn) * pip;
      Sprite(1, Vec2{c.x - g / 2, c.y - g / 2}, g, g);
      Sprite(1010, Vec2{c.x - f / 2, c.y - f / 2}, f, f);
    } else {
      Gfx::SetColour(GetUIColour(2));
      const float small = 0.4f * pip;
      Sprite(1008, Vec2{c.x - small / 2, c.y - small / 2}, small, small);
      // The first empty pip of the highlighted button becomes the next-level point; at full level
      // none is set here.
      if (wasHovered && !pointSet) {
        SetInsightNextLevelPoint(c.x, c.y);
        pointSet = true;
      }
    }
  }
}

UIInsightGrid::UIInsightGrid() {
  mPageId = kSlot;
  mHeaderArea = new UIRect;
  AddChild(mHeaderArea);
  AddChild(mBackdropArea = new UIRect);
  AddBlurBackdrop(*mBackdropArea);
  mTabs = new UITabs;
  AddChild(mTabs);
  AddChild(mContent = new UIRect);
  UIPanel* frame = MakeSkinPanel("CentreBright", UIInsets{12, 53, 18, 21});
  frame->mColour1 = 0xFFCCCCCCu;
  mContent->AddChild(frame);
  AddDarkTitleFrame(*mContent, "INSIGHT");
  mContent->AddChild(mHolder = new UIRect);
  BuildHeader();
  MatchButtons();
}

bool UIInsightGrid::IsAvailable() {
  const CPlayer& player = CPlayer::Get();
  return player.IsFlag(12) && player.IsFlag(19);
}

void UIInsightGrid::OnOpen() { InsightFlashClear(); }

void UIInsightGrid::MatchButtons() {
  const size_t n = GetInsights().size();
  // Buttons are added and taken away at the end, so that button k keeps showing insight k. Each is
  // detached from the holder before it is deleted, so the tree holds no dangling pointer.
  while (mButtons.size() > n) {
    mHolder->RemoveChild(mButtons.back());
    delete mButtons.back();
    mButtons.pop_back();
  }
  while (mButtons.size() < n) {
    auto* button = new UIInsightButton(static_cast<int>(mButtons.size()));
    mHolder->AddChild(button);
    mButtons.push_back(button);
  }
}

void UIInsightGrid::Layout() {
  const PageColumns g = GetPageColumns(width, height, false);
  const int right = g.x[3], bottom = g.y[4];
  mHeaderArea->SetFromCorners(0, 0, right, 91);
  mTabs->SetFromCorners(0, 91, right, 126);
  mBackdropArea->SetFromCorners(0, 126, right, bottom);
  mContent->SetFromCorners(3, 127, right - 3, bottom - 2);
  ArrangeTabGroups(*mTabs);

  // The holder keeps the grid's proportions inside the content, about its
  // own centre.
  mHolder->SetFromCorners(48, 70, static_cast<int>(mContent->width - 32), static_cast<int>(mContent->height - 50));
  float w = std::max(mHolder->width, 0.0f), h = std::max(mHolder->height, 0.0f);
  const Vec2 middle{mHolder->x + w / 2, mHolder->y + h / 2};
  // Keeps the ratio between 1.9 and 2.17 by shrinking one side: 900 by 600 becomes about 900 by
  // 474, and 1000 by 400 becomes 868 by 400. The tests on h avoid a division by zero.
  if (h > 0 && w / h < 1.9f) h = w / 1.9f;
  if (h > 0 && w / h > 2.17f) w = h * 2.17f;
  mHolder->SetRect(middle.x - w / 2, middle.y - h / 2, w, h);

  MatchButtons();
  const float cw = w / kColumns, ch = h / kRows;
  for (UIInsightButton* button : mButtons) {
    const Insight* insight = InsightAt(button->mIndex);
    if (!insight) continue;
    button->SetRect(cw * insight->mGridX, ch * insight->mGridY, cw - 2, ch - 2);
    button->hitBox[0] = -2, button->hitBox[1] = -2, button->hitBox[2] = cw + 2, button->hitBox[3] = ch + 2;
  }
  // The flashes age here, once for each layout, so a second Layout call in a frame would make them
  // run faster.
  InsightFlashTick(GameClock::FrameDelta());
}

void UIInsightGrid::Draw(const Vec2& position) {
  // This must happen before the buttons draw. The reset to -1 lets the highlight go out when no
  // button reports a hover.
  gHover.previous = gHover.current;
  gHover.current = -1;
  Layout();
  mContentAt = Vec2{position.x + mContent->x, position.y + mContent->y};
}

void UIInsightGrid::DrawOver() {
  const Vec2 p{mContentAt.x + mContent->width - 60.7759f, mContentAt.y + 43.3276f};
  Gfx::SetColour(GetUIColour(5));
  DrawHudSprite(1008, Vec2{p.x - 21.43965f, p.y - 32.159473f}, Vec2{42.8793f, 42.8793f});
  // Clamped first, because converting a float outside the range of int is undefined behaviour.
  const int points = static_cast<int>(std::clamp(CPlayer::Get().mInsightPoints, -1.0e9f, 1.0e9f));
  DrawTextRight(IntToStringGrouped(points) + "  ", p, TextStyle(11, 30.7069f));
  const int k = UIScreenSize.h > 0 ? 49152 / UIScreenSize.h : 0;
  for (const InsightFlash& burst : GetInsightFlashes()) {
    // A flash grows and fades with age: at height 1080 k is 45, so the side goes from 9 at age 0
    // to about 52 at age 1, and at age 0.5 the alpha is a quarter, 63.
    const float grow = 1 - 0.8f * burst.mAge;
    const float side = static_cast<float>(k) * (1.2f - grow * grow);
    const float fade = (1 - burst.mAge) * (1 - burst.mAge);
    Gfx::SetColour(WithAlpha(GetUIColour(5), static_cast<uint32_t>(std::clamp(fade, 0.0f, 1.0f) * 255.0f)));
    DrawHudSprite(976, Vec2{burst.mX - side / 2, burst.mY - side / 2}, Vec2{side, side});
  }
  ProtoPage::DrawOver();
}
