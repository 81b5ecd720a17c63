// The list pages' detail widget with its view and sphere buttons, and the
// information and purchase panels of the research pages' right column.

#include <algorithm>
#include <cmath>
#include <string>

#include "app/clock/GameClock.h"
#include "core/math/NumberText.h"
#include "core/math/ScreenCoords.h"
#include "cutscenes/TutorialMgr.h"
#include "gui/panels/GUIRenderer.h"
#include "gui/text/Tag.h"
#include "gui/text/TextDraw.h"
#include "gui/tree/UIColours.h"
#include "gui/widgets/Gauges.h"
#include "gui/widgets/ScrollList.h"
#include "gui/widgets/WidgetDraw.h"
#include "hud/HudAtlas.h"
#include "render/gfx/Gfx.h"
#include "render/gfx/Technique.h"
#include "research/NodeCards.h"
#include "research/RResearch.h"
#include "research/ResearchDraw.h"
#include "research/ResearchSphere.h"
#include "research/ResearchView.h"
#include "research/SphereMap.h"
#include "research/TechItem.h"
#include "screens/ResearchPages.h"
#include "strategy/base/Player.h"
#include "worldmap/scavenging/Loot.h"

namespace {

// Changing this moves more than the buttons: Layout also grows the backdrop's box and centres each
// sphere button by it.
constexpr float kButtonSide = 36;
const int kViewIcons[3] = {977, 1007, 106};

constexpr float kBackdropCap = 32.0f;

// Halves the three colour channels in one shift. The mask drops the bit that each channel would
// push into the one below it, and alpha is forced to opaque: 0xff52ac90 gives 0xff295648.
uint32_t Half(uint32_t argb) { return 0xff000000u | ((argb >> 1) & 0x007f7f7fu); }

// An icon under the icon shader, centred on a point.
void DrawShadedIcon(int icon, const Vec2& centre, const Vec2& size, bool outlined, uint32_t body, uint32_t line,
                    uint32_t colour) {
  SetEffectColour("g_IcoBody", body);
  SetEffectColour("g_IcoLine", line);
  TechniqueScope technique(outlined ? "OutlineGUI" : "IconGUI");
  DrawIconClip(icon, 0);
  Gfx::SetColour(colour);
  DrawHudSprite(icon, Vec2{centre.x - size.x / 2, centre.y - size.y / 2}, size);
}

// The sprite takes the colour as its tint and is centred, so the side can grow without moving the
// glow.
void Halo(const Vec2& centre, float side, uint32_t colour) {
  Gfx::SetColour(colour);
  DrawHudSprite(1, Vec2{centre.x - side / 2, centre.y - side / 2}, Vec2{side, side});
}

}  // namespace

// Reserves two columns on the left for the sphere's own button and puts the odd project in the
// first row. Seven projects in a width of 500 give rows of 4 and 3, six slots, a spacing of 43
// (79.3 capped) and a start of 109. The own button then stands at x 130.5, the first project at
// 195 and the first of the second row at 216.5.
NodeRowLayout LayoutNodeRows(const std::vector<int>& projects, float width) {
  NodeRowLayout rows;
  // The layout holds 20 places and place 0 belongs to the sphere, so projects past the nineteenth
  // get no button.
  const int n = std::min(static_cast<int>(projects.size()), 19);
  // An empty sphere returns every place invisible, and projects[0] below is not read.
  if (n <= 0) return rows;
  rows.mFirstRow = n - n / 2;
  rows.mSecondRow = n / 2;
  const float slots = static_cast<float>(rows.mFirstRow + 2);
  rows.mSpacing = std::min((width - 24) / slots, 43.0f);
  rows.mStart = width / 2 - slots * rows.mSpacing / 2 - 12;
  const float u = rows.mSpacing, s = rows.mStart;
  // The sphere's button borrows the first project as its tech, because ResSphereButton::Draw
  // returns early when its tech is not found.
  rows.mButtons[0] = {true, Vec2{s + u / 2, 70}, projects[0]};
  for (int k = 0; k < n; ++k) {
    const int r = k < rows.mFirstRow ? 0 : 1;
    const int i = r == 0 ? k : k - rows.mFirstRow;
    // The second row is shifted right by half a spacing, so its buttons stand between those of the
    // first.
    const float x = (static_cast<float>(i) + 2 + static_cast<float>(r) / 2) * u + s;
    rows.mButtons[k + 1] = {true, Vec2{x, 62 + 32 * static_cast<float>(r)}, projects[k]};
  }
  return rows;
}

// Eases out along x and leaves y alone. At time 0 d is 0.5, so the centre starts three quarters of
// the way out, and it arrives after half a second. With middle 200 and target 300 it is at 275 at
// first, at 293.75 after 0.25 seconds and at 300 from 0.5 on.
Vec2 AnimateNodeCentre(const Vec2& target, float middle, float t) {
  if (t >= kNodeFadeTime) return target;
  const float d = std::clamp(t + 0.5f, 0.0f, 1.0f), e = 1 - d;
  return Vec2{middle + (1 - e * e) * (target.x - middle), target.y};
}

// ---- view buttons

ResViewButton::ResViewButton(int index) : UIPanel("ResBk", UIInsets{}), mIndex(index) {
  SetRect(0, 0, kButtonSide, kButtonSide);
  hitTestable = true;
  mColour1 = mColour2 = GetUIColour(2);
  mEvent = {RESVIEW, index};
  mTooltip = {58, index};
}

void ResViewButton::Draw(const Vec2& p) {
  const int mode = IsResearchOverview() ? 0 : 1;
  // The mode is 0 or 1, so the third button never matches it and is lit by the player's flag
  // alone, independently of the other two.
  const bool lit = (mIndex == 2 && CPlayer::Get().IsFlag(kResearchViewFlag)) || mIndex == mode;
  float f = lit ? 0.4663f : 0.333f;
  // f is the growth beyond the button's own size, so the 5 percent for hovering is applied to 1 +
  // f: 0.333 becomes about 0.4, and an icon of 48 pixels becomes one of about 50.
  if (hover) f = (f + 1) * 1.05f - 1;
  const Vec2 centre{p.x + width / 2, p.y + height / 2 - 0.13f * height};
  if (lit || hover) Halo(centre, 2.25f * width, GetUIColour(hover ? 5 : 4));
  const float side = (1 + f) * width;
  DrawShadedIcon(kViewIcons[mIndex], centre, Vec2{side, side}, lit, GetUIColour(lit ? 4 : 3), GetUIColour(2),
                 GetUIColour(5));
}

// ---- sphere and project buttons

ResSphereButton::ResSphereButton() : UIPanel("ResBk", UIInsets{}) {
  SetRect(0, 0, kButtonSide, kButtonSide);
  hitTestable = true;
  // Stays hidden until UINode::Layout finds a place for it.
  visible = false;
  mColour1 = mColour2 = GetUIColour(2);
  mSkinIndex = 13;
  // Code -1 marks the sphere's own button. UINode replaces it in the other nineteen, and Draw
  // tells the two kinds apart by it.
  mEvent = {-1, 0};
}

// Paints from back to front: side sprite, halos, ring, box, icon, then the mark for partial data.
// The sphere's own button skips the box and side sprite and shows the sphere's icon at a larger
// size.
void ResSphereButton::Draw(const Vec2& p) {
  const TechItem* q = TechAt(mTech);
  const ResearchSphere* sphere = SphereAt(mSphere);
  if (!q || !sphere) return;
  const bool own = mEvent.code == -1;
  const bool researched = q->mResearched;
  const bool current = ResearchSphere::FindNextProject(mSphere) == mTech;
  const bool selected = GetSelectedTech() == mTech;
  const bool progressed = q->mBlueprint > 0;
  const int c = own ? 3 : current ? 3 : researched ? 4 : 6;
  // k sets the box to 1 + k / 2 times S. For a 36 pixel button S is 18, so a plain project gets a
  // box of 27.9 pixels, the current one 30.9, and the current one under the mouse 33.1.
  float k = current && !own ? 1.43f : 1.1f;
  if (hover) k = (k + 1) * 1.1f - 1;
  // S also fixes the centre Q, so the own button, with S 27 for a side of 36, is centred 9 pixels
  // right of and below the middle of its rectangle.
  const Vec2 S = own ? Vec2{0.75f * width, 0.75f * height} : Vec2{width / 2, height / 2};
  const Vec2 Q{p.x + S.x, p.y + S.y};
  const Vec2 box{S.x * (1 + k / 2), S.y * (1 + k / 2)};
  const Vec2 boxAt{Q.x - box.x / 2, Q.y - 0.13f * S.y - box.y / 2};
  if (!own) {
    Gfx::SetColour(GetUIColour(c));
    DrawHudSprite(4, Vec2{boxAt.x + 0.95f * box.x, boxAt.y + 0.25f * box.y}, Vec2{box.x / 2, box.y / 2});
  }
  if (selected || own) Halo(Vec2{Q.x, Q.y - 0.16f * S.y}, 3 * S.x, GetUIColour(5));
  if (hover) Halo(Vec2{Q.x, Q.y - 0.21f * S.y}, 2.5f * S.x, GetUIColour(5));
  // Being the sphere's next project is not enough for the ring; research must be running there
  // too. Without it the box below is drawn with reduced alpha.
  const bool ringed = current && ResearchSphere::IsResearching(mSphere);
  if (ringed) {
    const ResearchRing ring = PlaceResearchRing(Q, S, k, float(GameClock::RealTime()));
    Gfx::SetColour(GetUIColour(5));
    DrawAtlasSpriteRotated(258, ring.topLeft, ring.angle, ring.scale);
  }
  if (!own) {
    Gfx::SetColour(ringed ? GetUIColour(c) : GetUIColour(c) & 0x88ffffffu);
    DrawHudSprite(352, boxAt, box);
  }
  const Vec2 middle{boxAt.x + box.x / 2, boxAt.y + box.y / 2};
  if (own) {
    // The sphere's icon is bright when the project this button borrowed, the first in the sphere's
    // list, is researched or current.
    const uint32_t colour = GetUIColour(researched || current ? 5 : 6);
    DrawShadedIcon(sphere->mIcon, middle, box, false, GetUIColour(3), GetUIColour(2), colour);
  } else if (researched || current) {
    DrawShadedIcon(q->mIcon, middle, box, false, GetUIColour(3), GetUIColour(2), GetUIColour(5));
  } else {
    // A project that is neither researched nor current shows the icon of its kind instead of its
    // own.
    DrawShadedIcon(q->KindIcon(), middle, box, false, GetUIColour(3), GetUIColour(2), GetUIColour(6));
  }
  // The mark stands for blueprint data already found and disappears once the tech is researched.
  // The purchase panel uses the same sprite for its scavenged data row.
  if (!researched && progressed) {
    Gfx::SetColour(GetUIColour(1));
    DrawHudSprite(46, Vec2{boxAt.x - box.x / 4, boxAt.y - box.y / 4}, Vec2{0.6f * box.x, 0.6f * box.y});
  }
}

// ---- detail widget

UINode::UINode() {
  // The buttons are made once as a fixed pool; Layout afterwards only moves, shows and retargets
  // them.
  for (int i = 0; i < 3; ++i) AddChild(mViewButtons[i] = new ResViewButton(i));
  for (int i = 0; i < 20; ++i) {
    AddChild(mSphereButtons[i] = new ResSphereButton);
    // The tech is filled in by Layout. The code must already differ from -1 here, or the button
    // would be drawn as the sphere's own.
    if (i > 0) mSphereButtons[i]->mEvent = {TAP_RES, -1};
  }
}

// Runs at the start of each Draw. It hides all sphere buttons, then shows those the selected
// sphere needs and collects their extent in mBox for DrawBackdrop.
void UINode::Layout() {
  mTimer = std::min(mTimer + GameClock::FrameDelta(), kNodeFadeTime);
  mAppearance = 0;
  const float W = parent ? parent->width : width;
  const float bottom = (parent ? parent->height : height) - 54;
  mViewButtons[0]->SetRect(W - 108, bottom, kButtonSide, kButtonSide);
  mViewButtons[1]->SetRect(W - 54, bottom, kButtonSide, kButtonSide);
  mViewButtons[2]->SetRect(W - 162, bottom, kButtonSide, kButtonSide);
  mViewButtons[2]->visible = IsResearchOverview();
  // An inside-out box lets the first grow call set all four edges. If no button is placed it stays
  // inverted, which DrawBackdrop takes as nothing to draw.
  mBox[0] = mBox[1] = 1e30f, mBox[2] = mBox[3] = -1e30f;
  for (ResSphereButton* b : mSphereButtons) b->visible = false;

  const TechItem* selected = TechAt(GetSelectedTech());
  const ResearchSphere* sphere = selected ? SphereAt(selected->mSphere) : nullptr;
  if (!sphere) {
    // Forgetting the sphere makes the animation play again when a tech is next selected, even one
    // of the same sphere.
    mShownSphere = -1;
    return;
  }
  // This comes after the timer was advanced, so the first frame of a new sphere is laid out at
  // exactly 0.
  if (selected->mSphere != mShownSphere) mTimer = 0;
  const NodeRowLayout rows = LayoutNodeRows(sphere->mProjects, W);
  // Grows by the final places, not the animated ones, so the backdrop keeps its size while the
  // buttons slide.
  auto grow = [&](float x, float y) {
    mBox[0] = std::min(mBox[0], x), mBox[1] = std::min(mBox[1], y);
    mBox[2] = std::max(mBox[2], x + kButtonSide), mBox[3] = std::max(mBox[3], y + kButtonSide);
  };
  int hidden = 0;
  for (size_t n = 0; n < rows.mButtons.size(); ++n) {
    const NodeButtonPlace& place = rows.mButtons[n];
    if (!place.mVisible) continue;
    ResSphereButton* b = mSphereButtons[n];
    const TechItem* tech = TechAt(place.mTech);
    b->visible = true;
    b->mTech = place.mTech;
    b->mSphere = selected->mSphere;
    if (n == 0) b->mTooltip = {47, selected->mSphere};
    else b->mEvent = {TAP_RES, place.mTech}, b->mTooltip = {24, place.mTech};
    grow(place.mTarget.x, place.mTarget.y);
    // Counts the second row even when it is empty, so a sphere with one project gets a backdrop as
    // tall as one with many: y runs from 62 to 130.
    if (n == 1) grow(place.mTarget.x, place.mTarget.y + 32);
    const bool researched = n == 0 || (tech && tech->mResearched);
    const Vec2 centre = AnimateNodeCentre(Vec2{place.mTarget.x + kButtonSide / 2, place.mTarget.y}, W / 2, mTimer);
    b->SetRect(centre.x - kButtonSide / 2, place.mTarget.y, kButtonSide, kButtonSide);
    if (mTimer < kNodeFadeTime && !researched) {
      // Reveals the unresearched projects one after another, a twelfth of a second apart. The
      // first appears after about 0.18 seconds and the tenth after about 0.93; researched ones and
      // the sphere's own button show at once.
      if (static_cast<float>(hidden + 1) / 12 > mTimer - 0.1f) b->visible = false;
      // Counts projects already revealed as well, so each one keeps its turn from frame to frame.
      ++hidden;
    }
  }
  mShownSphere = selected->mSphere;
}

ResearchRing PlaceResearchRing(const Vec2& Q, const Vec2& S, float k, float time) {
  const float grow = 0.5f + 0.375f * k;
  return ResearchRing{Vec2{Q.x - grow * S.x, Q.y - grow * S.y - 0.13f * S.y}, (1 + 0.75f * k) * S.x / 64.0f, time};
}

// Needs the box from this frame's Layout. The bar's colour follows the state of the selected
// tech's sphere, at half brightness.
void UINode::DrawBackdrop(const Vec2& p) {
  const TechItem* selected = TechAt(GetSelectedTech());
  if (!selected || mBox[2] < mBox[0]) return;
  const int state = ResearchSphere::GetState(selected->mSphere);
  const uint32_t colour = Half(GetUIColour(state == 0 ? 3 : state == 1 ? 7 : 4));
  const float x0 = p.x + mBox[0], y0 = p.y + mBox[1], w = mBox[2] - mBox[0], h = mBox[3] - mBox[1];
  // The shadow and the bar, each with 32 pixel end caps.
  Gfx::SetColour(0xff000000u);
  HudAtlas::DrawCapped(1, Vec2{x0 - 8, y0 + 7}, Vec2{w + 16, h + 28}, kBackdropCap);
  Gfx::SetColour(colour);
  // For the usual box from 62 to 130 the bar runs from 53 to 133, leaving 9 pixels above the
  // buttons and 3 below.
  const float barTop = y0 - 9, barHeight = h + 12;
  HudAtlas::DrawCapped(325, Vec2{x0, barTop}, Vec2{w, barHeight}, kBackdropCap);
  if (TutorialMgr::IsEnabled()) {
    const std::string hint = MakeSmallIconTag(434) + " Click to preview Research Projects " + MakeSmallIconTag(434);
    Gfx::SetColour(FadeAlphaByCounter(GetUIColour(3), 1));
    // Centred on the whole screen rather than on this widget; the height puts it half a bar below
    // the bar's lower edge.
    DrawTextCentred(hint, Vec2{static_cast<float>(UIScreenSize.w) / 2, barTop + 1.5f * barHeight},
                    TextStyle(0, 0.0f));
  }
}

void UINode::Draw(const Vec2& p) {
  Layout();
  const Vec2 viewAt{p.x, p.y + 48}, viewSize{width, height - 48};
  DrawBackdrop(p);
  // SetSoftMaskRect grows the rectangle by 12 again, so the mask ends 4 pixels inside the view.
  SetSoftMaskRect(Vec2{viewAt.x + 16, viewAt.y + 16}, Vec2{viewSize.x - 32, viewSize.y - 32});
  if (!IsResearchOverview()) {
    // The preview takes over the shared scale and pan; the trees keep theirs.
    ResearchViewState& state = GetResearchViewState();
    const float scale = state.mScale;
    const Vec2 pan = state.mPan, centre = state.mCentre;
    DrawResearchPreview(GetSelectedTech(), viewAt, viewSize);
    state.mScale = scale, state.mPan = pan, state.mCentre = centre;
  } else {
    GetResearchViewState().mDrawnThisFrame = true;
    DrawSphereMap(viewAt, viewSize);
  }
  // Later widgets would be faded out by the same mask if it stayed on.
  UseSoftMask(false);
}

// ---- right column panels

UIPanelInfo::UIPanelInfo() : UIPanel("ResBk", UIInsets{}) {
  mStyleBits = 67;
  SetRect(24, 59, 268, 205.5f);
}

void UIPanelInfo::Draw(const Vec2& p) {
  UIPanel::Draw(p);
  const TechItem* item = TechAt(GetSelectedTech());
  if (!item) return;
  // The atlas icons are 64 pixels square.
  const Vec2 at{std::floor(p.x + 3) + 0.5f, std::floor(p.y) + 0.5f};
  DrawShadedIcon(item->mIcon, Vec2{at.x + 32, at.y + 32}, Vec2{64, 64}, true, GetUIColour(3), 0xff000000u,
                 GetUIColour(6));
}

UIPanelPurchase::UIPanelPurchase() : UIPanel("ResBk", UIInsets{}) {
  mStyleBits = 67;
  SetRect(24, 8, 268, 80);
}

std::string PurchaseRowValue(int row, const int32_t breakdown[5]) {
  const int complexity = breakdown[0];
  if (row == 0 || row == 4) return IntToStringGrouped(breakdown[row]) + " " + MakeSmallIconTag(104);
  // Widened to 64 bits because a row above about 21 million would overflow when multiplied by 100.
  // The division truncates: 90 of 400 reads 22 %. A complexity of 0 is caught first, as it would
  // divide by zero.
  const int percent = complexity == 0 ? 0 : static_cast<int>(static_cast<int64_t>(breakdown[row]) * 100 / complexity);
  return std::to_string(percent) + " %";
}

void UIPanelPurchase::Draw(const Vec2& p) {
  const TechItem* item = TechAt(GetSelectedTech());
  // With nothing selected the panel counts as unavailable and is still drawn, in the dark colours
  // but without text.
  const bool available = item && item->IsAvailable();
  mColour1 = available ? 0xffccccccu : 0xaa666666u;
  mColour2 = available ? 0x88aaaaaau : 0x88444444u;
  UIPanel::Draw(p);
  if (!item) return;
  Gfx::SetColour(0xffffffffu);
  DrawSymbolAt(33, Vec2{p.x + 12, p.y + 26});
  int32_t cost[5] = {};
  // The call returns the figure for the headline and fills the five parts for the rows below.
  const int net = item->GetResearchCost(cost);
  const bool current = item->IsCurrentProject();
  std::string text = "\n\n";
  if (current || item->mResearched) {
    text += current ? "<i1>Research in Progress...<i0>" : "<i1>Research Paused.<i0>";
    // The factor 99.9 with truncation keeps a full progress of 1.0 at 99%; 0.5 reads 49%.
    text += "\n\r\t\t" + std::to_string(static_cast<int>(item->GetProgress() * 99.9f)) + "%";
  } else {
    text += "Complexity:   " + IntToStringGrouped(net) + " " + MakeSmallIconTag(104) + "\n\r";
  }
  Gfx::SetColour(GetUIColour(3));
  DrawTextWrapped(text, Vec2{p.x + 28, p.y + 22}, TextStyle(3, 0.0f), static_cast<int>(width));
  if (!item->mResearched) {
    // The blueprint share picks the name of the loot: above 0.9 the highest tier, above 0.3 the
    // middle one, so 0.5 gives tier 1. The plain label stands in when no scavenged data lowers the
    // cost.
    const float tier = item->mBlueprint;
    const std::string scavenged =
        cost[1] > 0 ? LootTierName(item->mIndex, tier > 0.9f ? 2 : tier > 0.3f ? 1 : 0) : "Scavenged Data";
    const std::string labels[5] = {"Complexity", scavenged,
                                   std::string(ResearchCategoryName(item->mCategory)) + " Bonus", "Research Bonus",
                                   "Net Complexity"};
    const int icons[5] = {-1, 46, item->GetCategoryIcon(), 104, -1};
    // The rows start 122 pixels down, below the panel's own 80 pixel box, so its height does not
    // limit them.
    for (int k = 0; k < 5; ++k) {
      const Vec2 at{p.x + 60, p.y + 122 + 48 * static_cast<float>(k)};
      // Rows too near the lower screen edge are left out from the bottom up, so the net complexity
      // goes first. On a screen 768 high the last baseline allowed is 748.
      if (at.y > static_cast<float>(UIScreenSize.h) - 20) break;
      const bool zero = cost[k] == 0;
      // Palette 2 is the dark fill of the buttons here; the rows take the
      // panel's text colour so that they read on the dark column.
      uint32_t colour = GetUIColour(k == 4 ? 5 : 3);
      // Masking the alpha dims a row that contributes nothing and keeps its hue.
      if (zero) colour &= 0x60ffffffu;
      Gfx::SetColour(colour);
      DrawTextWrapped(labels[k] + "\t\t          <r>" + PurchaseRowValue(k, cost), at, TextStyle(3, 0.0f),
                      static_cast<int>(width));
      // -1 means no icon, as in the first and last rows.
      if (icons[k] >= 0) {
        Gfx::SetColour(zero ? 0x60ffffffu : 0xffffffffu);
        DrawHudSprite(icons[k], Vec2{at.x - 56, at.y - 32}, Vec2{48, 48});
      }
    }
  }
  // The gauge of remaining days has a meaning only while this tech is the project being worked on.
  if (current && !item->mResearched) {
    Gfx::SetColour(GetUIColour(3));
    DrawStatBarCurved(Vec2{p.x + width - 48, p.y + 34}, item->RemainingDays(), 0.65f);
  }
}
