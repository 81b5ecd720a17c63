/*
 * Draws the world map page and decides where its globe looks. The page's Draw only re-places the
 * child areas through Layout, and each child then draws its own part: UIMap hands its rectangle
 * and the pointer to the world map and draws the globe under a soft mask, while the two small
 * panels read the live lander and the player's fate record. TripTargeted is the shared test for a
 * trip with a destination; the click handler, the lander panel and OnOpen depend on it. OnOpen
 * must step the world map before it reads the focus progress.
 */
#include "screens/UILayoutMap.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/cameras/Easing.h"
#include "app/clock/GameClock.h"
#include "app/input/InputState.h"
#include "core/math/ScreenCoords.h"
#include "gui/pages/PageLayout.h"
#include "gui/pages/Tabs.h"
#include "gui/text/MarkupStyles.h"
#include "gui/text/Tag.h"
#include "gui/text/TextDraw.h"
#include "gui/tree/UIColours.h"
#include "gui/widgets/Gauges.h"
#include "gui/widgets/ScrollList.h"
#include "gui/widgets/WidgetDraw.h"
#include "hud/HUD.h"
#include "hud/HudAtlas.h"
#include "render/gfx/Gfx.h"
#include "research/TechItem.h"
#include "worldmap/view/WorldMapScreen.h"
#include "screens/MapPanelTexts.h"
#include "strategy/base/Player.h"
#include "strategy/crew/CUnit.h"
#include "worldmap/Lander.h"
#include "worldmap/MissionBrief.h"
#include "worldmap/RWorldMap.h"
#include "worldmap/Sites.h"
#include "worldmap/SiteBookkeeping.h"
#include "worldmap/WorldLinks.h"

namespace {

// Set by the constructor to the newest page. The destructor clears it only if it still names the
// page being destroyed, so a replacement built earlier stays registered.
UILayoutMap* gMapPage = nullptr;

constexpr int32_t kPanelStyle = 67;
// The squad page's screen, shown instead of the map while no one is fit.
constexpr int32_t kSquadScreen = 37;

// Both tests are needed: a target cell left in the record while the lander is home does not count
// as a trip.
bool TripTargeted() {
  const Lander& lander = Lander::Live();
  return lander.mState != LANDER_HOME && lander.mTargetCell >= 0;
}

// Divides red, green and blue by four, rounding down, and keeps alpha: 0xFF80C040 becomes
// 0xFF203010. The lander panel uses it for an icon's shadow.
uint32_t Quarter(uint32_t argb) {
  uint32_t out = argb & 0xFF000000u;
  for (int shift = 0; shift < 24; shift += 8) out |= (((argb >> shift) & 255u) / 4u) << shift;
  return out;
}

}  // namespace

void FocusLanderOrHome() {
  RWorldMap& map = RWorldMap::Get();
  if (TripTargeted()) {
    SelectCell(Lander::Live().mTargetCell);
    map.FocusCell(Lander::Live().mTargetCell, false);
  } else {
    // Unlike the trip branch, this one leaves the selected cell as it was.
    map.FocusCell(map.HomeCellIndex(), false);
  }
}

void UIMap::Draw(const Vec2& p) {
  WorldMapView& view = WorldMapView::Get();
  // The viewport's centre and rectangle are the world map's for the frame.
  view.mRect[0] = p.x, view.mRect[1] = p.y, view.mRect[2] = width, view.mRect[3] = height;
  // A hard-edged soft mask: the viewport less 7 pixels left, right and below.
  Vec2 a, b, d0, d1;
  PixelToScreen(a, Vec2{p.x + 7, p.y});
  PixelToScreen(b, Vec2{p.x + width - 7, p.y + height - 7});
  // Converting two points 0.1 pixel apart and subtracting them gives that length in screen units,
  // whatever the resolution. It is the mask's edge width, small enough to look hard.
  PixelToScreen(d0, Vec2{0, 0});
  PixelToScreen(d1, Vec2{0.1f, 0.1f});
  const float fx = d1.x - d0.x, fy = d1.y - d0.y;
  const float aspect = UIScreenSize.w > 0 ? static_cast<float>(UIScreenSize.h) / static_cast<float>(UIScreenSize.w) : 1.0f;
  SetEffectVector("gSoftMaskX", a.x, b.x, fx, fx);
  SetEffectVector("gSoftMaskY", a.y, b.y, fy, fy);
  // The map mask takes x scaled by screen height over width, so at 1920 x 1080 both x edges are
  // multiplied by 0.5625. The plain soft mask above keeps x unscaled.
  SetEffectVector("gMapMaskX", a.x * aspect, b.x * aspect, fx, fx);
  SetEffectVector("gMapMaskY", a.y, b.y, fy, fy);
  UseSoftMask(true);
  // The globe in the viewport, with the pointer for its drag and hover.
  worldmapscreen::SetViewRect(p.x, p.y, width, height);
  const InputState& input = GetInputState();
  worldmapscreen::SetMouse(input.mouseX, input.mouseY);
  worldmapscreen::Draw(UIScreenSize.w, UIScreenSize.h);
  // The mask must go off again here, or whatever draws next would be clipped to the globe's
  // viewport.
  UseSoftMask(false);
}

UIPanelLander::UIPanelLander() : UIPanel("ResBkBorder", UIInsets{}) {
  mStyleBits = kPanelStyle;
  hitTestable = true;
  SetRect(0, 0, 196, 116);
}

void UIPanelLander::OnClick(int button) {
  (void)button;
  FocusLanderOrHome();
}

void UIPanelLander::Draw(const Vec2& p) {
  UIPanel::Draw(p);
  const Lander& lander = Lander::Live();
  const float step = GameClock::FrameDelta();
  // A NaN or infinite frame step counts as zero, so the launch level holds still for that frame
  // instead of jumping to an end.
  const float dt = std::isfinite(step) ? std::clamp(step, 0.0f, 1.0f) : 0.0f;
  // The level climbs by the frame step while travelling and falls by it in other states, within 0
  // to 1, so the icon tilts and rights itself gradually. At home it is cut to 0 at once.
  mLaunchLevel = lander.mState == LANDER_TRAVELLING ? std::min(1.0f, mLaunchLevel + dt) : std::max(0.0f, mLaunchLevel - dt);
  if (lander.mState == LANDER_HOME) mLaunchLevel = 0.0f;
  const double t = GameClock::RealTime();
  // The sine makes the factor swing between 0.75 and 1.25. At full level the tilt therefore sways
  // around pi/8, from about 0.295 to 0.491.
  const float angle =
      SmoothStep(mLaunchLevel) * (static_cast<float>(std::sin(2.0 * t)) * 0.25f + 1.0f) * 0.3926991f;
  int icon = 864;
  float scale = 0.5f, ox = 0, oy = 12;
  if (lander.mState == LANDER_LAUNCHING || lander.mState == LANDER_ARRIVED) icon = GetShipIconId(), scale = 0.7f, ox = oy = 0;
  else if (lander.mState == LANDER_TRAVELLING) icon = GetShipIconIdC(), scale = 0.4f, ox = -4, oy = 12;
  Gfx::SetColour(GetUIColour(5));
  DrawAtlasSpriteRotated(icon, Vec2{p.x + 14 + ox, p.y - 3 + oy}, angle, scale);

  const bool targeted = TripTargeted();
  // Without a targeted trip the index is -1, which skips the encounter's frame and icon below.
  const int32_t e = targeted ? GetEncounterAtCell(lander.mTargetCell) : -1;
  if (e >= 0) {
    const uint32_t colour = EncounterMapColour(e);
    Gfx::SetColour(colour);
    HudAtlas::Draw(1, Vec2{p.x + 3, p.y + 21}, HudAtlas::Size(1));
    const int type = RWorldMap::Get().SiteIconId(e);
    // The quarter-bright copy goes first, one pixel right and down, so the full-colour icon drawn
    // over it gets a drop shadow.
    Gfx::SetColour(Quarter(colour));
    HudAtlas::Draw(type, Vec2{p.x + 23, p.y + 41}, Vec2{28, 28});
    Gfx::SetColour(colour);
    HudAtlas::Draw(type, Vec2{p.x + 22, p.y + 40}, Vec2{28, 28});
  }
  const float right = p.x + width - 6;
  const TechItem* hull = CPlayer::Get().ShipItem();
  Gfx::SetColour(0xFFFFFFFFu);
  DrawTextRight(UIColourTag(5) + ToUpper(hull ? hull->mName : "") + "  <#>", Vec2{right, p.y + 20}, TextStyle(3, -1.0f));
  Gfx::SetColour(GetUIColour(3));
  DrawTextRight(LanderStatusLine(), Vec2{right, p.y + 36}, TextStyle(1, -1.0f));
  Gfx::SetColour(0xFFFFFFFFu);
  DrawTextRight(LanderThreatLine(), Vec2{right, p.y + 56}, TextStyle(3, -1.0f));
  Gfx::SetColour(GetUIColour(3));
  DrawTextRight("Terran Threat", Vec2{right, p.y + 72}, TextStyle(1, -1.0f));
  // Highlighting needs a target as well as the pointer, although a click without a target still
  // works and focuses home.
  const bool lit = hover && targeted;
  Gfx::SetColour(GetUIColour(lit ? 4 : 5));
  DrawTextRight(LanderTargetLine(), Vec2{right, p.y + 92}, TextStyle(3, -1.0f));
  Gfx::SetColour(GetUIColour(lit ? 4 : 3));
  DrawTextRight((targeted ? MakeSymbolTag(43) + " " : std::string()) + "Mission Target", Vec2{right, p.y + 108},
                TextStyle(1, -1.0f));
}

UIPanelFate::UIPanelFate() : UIPanel("ResFateBorder", UIInsets{}) {
  mStyleBits = kPanelStyle;
  hitTestable = true;
  mTooltip = Command{45, -1};
  SetRect(0, 0, 147.9f, 40);
}

void UIPanelFate::Draw(const Vec2& p) {
  UIPanel::Draw(p);
  const FateRecord& fate = CPlayer::Get().mFate;
  Gfx::SetColour(GetUIColour(5));
  DrawTextAt(FateText(fate.mFate, fate.mFailDay, GameClock::RealTime()), Vec2{p.x + 8, p.y + 30}, TextStyle(3, 32.0f));
}

UILayoutMap::UILayoutMap() {
  gMapPage = this;
  mHeaderArea = new UIRect;
  AddChild(mHeaderArea);
  AddChild(mBackdropArea = new UIRect);
  AddChild(mCentreArea = new UIRect);
  mTabs = new UITabs;
  AddChild(mTabs);
  BuildMissionPanels(mPanels, *this);
  AddBlurBackdrop(*mBackdropArea);
  mCentreTitle = AddDarkTitleFrame(*mCentreArea, "World Map");
  mMap = new UIMap;
  mCentreArea->AddChild(mMap);
  BuildHeader();
  AddChild(mLander = new UIPanelLander);
  AddChild(mFate = new UIPanelFate);
}

UILayoutMap::~UILayoutMap() {
  if (gMapPage == this) gMapPage = nullptr;
}

UILayoutMap* UILayoutMap::Get() { return gMapPage; }

bool UILayoutMap::IsAvailable() { return CPlayer::Get().IsFlag(7); }

// Placing the children on every draw makes the page follow a change of its size without a separate
// resize step.
void UILayoutMap::Draw(const Vec2& position) {
  (void)position;
  Layout();
}

void UILayoutMap::Layout() {
  const int W = static_cast<int>(width), H = static_cast<int>(height);
  mHeaderArea->SetFromCorners(0, 0, W, 91);
  mTabs->SetFromCorners(0, 91, W, 126);
  mBackdropArea->SetFromCorners(0, 126, W, H);
  mCentreArea->SetFromCorners(3, 127, W - 315, H - 2);
  // The map's rectangle is relative to the centre area, whose corners must be set first because
  // its size is read here. On a 1920 x 1080 page the centre is 1602 x 951 and the map 1573 x 875.
  mMap->SetRect(15, 56, mCentreArea->width - 29, mCentreArea->height - 76);
  ArrangeTabGroups(*mTabs);
  LayoutMissionPanels(mPanels, static_cast<float>(W), static_cast<float>(H));
  // The lander panel ends 16 pixels short of the centre area's right edge: at a width of 1920 it
  // spans x 1393 to 1589, and the area ends at 1605.
  mLander->SetRect(static_cast<float>(W - 315) - mLander->width - 16, 182, mLander->width, mLander->height);
  mFate->SetRect(24, 182, mFate->width, mFate->height);
}

void UILayoutMap::OnOpen() {
  // The world map's state is brought up to date through its layer's step;
  // the map leaves that step at the layer's default, which changes nothing.
  RWorldMap& map = RWorldMap::Get();
  map.Frame();
  const float progress = map.FocusProgress();
  // A progress between these bounds means a focus move is under way, and it is left to finish.
  // Otherwise the globe turns to the trip's target, else the selected cell, else home.
  if (progress < 1e-9f || progress >= 1.0f) {
    if (TripTargeted()) FocusLanderOrHome();
    else if (GetSelectedCell() >= 0) map.FocusCell(GetSelectedCell(), false);
    else map.FocusCell(map.HomeCellIndex(), false);
  }
  std::vector<CUnit*> squad;
  CPlayer& player = CPlayer::Get();
  player.CollectSquad(squad, false);
  int fit = 0;
  CPlayer::SquadHealth(squad, &fit);
  // This check comes last, so the globe is already aimed even when the squad screen takes over.
  if (fit == 0 && !player.IsFlag(12))
    if (HUD* hud = HUD::Get()) hud->ShowScreen(kSquadScreen);
}
