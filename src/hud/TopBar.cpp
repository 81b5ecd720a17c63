#include "hud/TopBar.h"

#include <cmath>

#include "app/clock/GameClock.h"
#include "battle/RArena.h"
#include "core/math/ScreenCoords.h"
#include "cutscenes/TutorialMgr.h"
#include "effects/puffs/PuffEffect.h"
#include "events/EventCodes.h"
#include "events/scheduler/EventScheduler.h"
#include "events/screen/REvents.h"
#include "gui/pages/Tabs.h"
#include "gui/panels/PanelColours.h"
#include "gui/tree/UIColours.h"
#include "gui/widgets/WidgetDraw.h"
#include "hud/BigPanel.h"
#include "hud/HUD.h"
#include "hud/HudAtlas.h"
#include "hud/NotificationLines.h"
#include "hud/PulseBox.h"
#include "hud/TimeBar.h"
#include "render/gfx/Gfx.h"
#include "strategy/base/Player.h"

namespace {

Vec2 PixelSnapped(const Vec2& p) { return Vec2{std::trunc(p.x) + 0.5f, std::trunc(p.y) + 0.5f}; }

}  // namespace

bool TabVisible(int tab, uint32_t flags, int crewCount) {
  switch (tab) {
    case 0: return (flags & kFlagCryo) != 0;
    case 1: return crewCount > 0;
    case 2:
    case 3: return (flags & kFlagEngineering) != 0;
    case 4: return (flags & kFlagResearch) != 0;
    case 6: return crewCount > 0;
    default: return false;
  }
}

bool TimeBarUnlockStep(uint32_t& flags, int landerState, float pathFraction) {
  if (flags & kFlagTimeBar) return false;
  if (landerState != 2 || pathFraction <= 0.333f) return false;
  flags |= kFlagTimeBar;
  return true;
}

UIShadePanel::UIShadePanel() : UIPanel("TopBar", UIInsets{}) {}

uint32_t UIShadePanel::BlendColour(const Vec2&, const Vec2&, const Vec2&) {
  return LerpColour(mColour1, mColour2, y / 32.0f);
}

void UIShadePanel::FitInside(UIRect& element) const {
  element.SetRect(x + 38, y + 35, width - 102, 11);
}

UITopButton::UITopButton(int icon, int code, int argument) : UIPanel(nullptr, UIInsets{}), mIcon(icon) {
  mEvent = {code, argument};
  width = height = 32;
  mColour1 = mColour2 = GetUIColour(2);
  hitTestable = true;
}

int UITopButton::ColourIndex() const {
  if (hover) return 5;
  const HUD* hud = HUD::Get();
  if (mEvent.code == TAP_MENU_MESSAGE) {
    if (hud && hud->CurrentScreenIndex() == HUD::kMessage) return 5;
    // A pending lander event in colour 9, an unseen card in colour 4 (the
    // icon 361 orbiting the button and the pulse are not drawn yet).
    if (EventScheduler::Get().PendingLanderEvent()) return 9;
    const REvents* screen = REvents::Get();
    return screen && screen->FirstUnseen() ? 4 : 3;
  }
  if (mEvent.code == HIT_TOP) return IsCurrentPage(mEvent.argument) ? 5 : 3;
  return 3;
}

void UITopButton::Draw(const Vec2& position) {
  UIPanel::Draw(position);
  if (mEvent.code == TAP_SHOW_HELP && hover) RequestTooltip(51, -1);
  Gfx::SetColour(GetUIColour(ColourIndex()));
  // Rules: TabRemaining's glow, remaining-time ring and the tab's warning or count badge;
  HudAtlas::Draw(mIcon, PixelSnapped(position), Vec2{width, height});
  // A group with a page the player has not opened yet is marked on its tab.
  if (const TutorialMgr* tutorial = TutorialMgr::Get();
      mEvent.code == HIT_TOP && tutorial && tutorial->PageHasUnseen(mEvent.argument))
    DrawPulseBox(Vec2{position.x + 0.85f * width, position.y + 0.85f * height}, 0.75f * width, 0.75f * height, true);
  if (mEvent.code == HIT_TOP && hover) RequestTooltip(49, mEvent.argument);
}

UIExitButton::UIExitButton(bool other) : UIPanel(nullptr, UIInsets{}) {
  width = height = 64;
  mEvent = {TAP_EXIT, 0};
  hitTestable = true;
  if (other) {
    mIcon = 109;
  } else {
    hitBox[0] = 0, hitBox[1] = 32, hitBox[2] = 64, hitBox[3] = 64;
  }
}

void UIExitButton::Draw(const Vec2& position) {
  UIPanel::Draw(position);
  Gfx::SetColour(GetUIColour(hover ? 5 : 4));
  HudAtlas::Draw(mIcon, PixelSnapped(position), Vec2{width, height});
}

TopBar::TopBar() {
  const float w = float(UIScreenSize.w);
  mCursor = w - 48;
  mButtons = new UIRect;
  AddChild(mButtons);
  mTimeBar = new TimeBar(false);
  AddChild(mTimeBar);

  mShadePanel = new UIShadePanel;
  mShadePanel->mStyleBits = 65;
  mShadePanel->SetRect(100, -12, 250, 42);
  mShadePanel->hitTestable = false;
  mShadePanel->mColour1 = GetUIColour(7);
  mShadePanel->mColour2 = GetUIColour(6);
  mButtons->AddChild(mShadePanel);

  mExitButton = new UIExitButton;
  AddChild(mExitButton);

  auto place = [this](UITopButton* button) {
    button->x = mCursor;
    button->y = -1;
    mButtons->AddChild(button);
    mCursor -= kStep;
  };
  place(new UITopButton(39, TAP_MENU_MESSAGE, 0));
  auto* help = new UITopButton(360, TAP_SHOW_HELP, 0);
  help->mTooltip = {51, -1};
  place(help);
  mCursor -= kGap;
  BigPanel* panel = HUD::Get() ? HUD::Get()->GetBigPanel() : nullptr;
  for (int g = kTabs - 1; g >= 0; --g) {
    mGroupButtons[g] = new UITopButton(panel ? panel->Group(g).icon : -1, HIT_TOP, g);
    place(mGroupButtons[g]);
  }
}

bool LiveBattleShown() {
  const RArena* live = RArena::GetAt(0);
  return live && live->mBattle;
}

void TopBar::Layout() {
  // The strategic strip gives way to the battle's own time bar, balance arc
  // and buttons while the live arena holds a battle.
  visible = CanAdvanceToEvent() && !LiveBattleShown();
  const CPlayer& player = CPlayer::Get();
  const uint32_t flags = static_cast<uint32_t>(player.mFlags);
  const int crewCount = player.CrewCount();
  float x = float(UIScreenSize.w) - 48 - 2 * kStep - kGap;
  for (int g = kTabs - 1; g >= 0; --g) {
    UITopButton* button = mGroupButtons[g];
    button->visible = TabVisible(g, flags, crewCount);
    if (!button->visible) continue;
    button->x = x;
    x -= kStep;
  }
  mShadePanel->x = x;
  mShadePanel->width = 600;
}

void TopBar::Draw(const Vec2& position) {
  // The smoke-puff generator's editor frame (nothing unless _EDIT_FLUID is off).
  PuffEffect::Get().Update();
  const HUD* hud = HUD::Get();
  const int screen = hud ? hud->CurrentScreenIndex() : -1;
  const bool panelShown = hud && hud->GetBigPanel() && hud->GetBigPanel()->visible;
  const bool open = panelShown && screen != HUD::kScavenge && screen != HUD::kMessage;
  mButtons->visible = true;
  mExitButton->visible = open;
  mExitButton->x = std::trunc(width - kExitButtonInset);
  mExitButton->y = 58;
  const bool shown = screen < 0 || open;
  // Rules: while bit 0 of the player's flag word is clear the time bar hides, and
  // TimeBarUnlockStep with the lander's state and path fraction sets it
  // (RaiseTutorialTrigger(0) when it does); with no player the bar is never locked.
  mTimeBar->visible = shown;
  float& timer = mTimeBar->FastForwardTimer();
  if (!shown || timer > 5)
    timer = 5;
  else
    timer += GameClock::FrameDelta();
  if (screen != HUD::kMessage) DrawNotificationLines(position, true, panelShown);
}
