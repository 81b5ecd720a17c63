/*
 * Draws the event cards each frame and decides whether the event screen takes clicks. Both need a
 * HUD with no menu open; clicks also need the message page not to be up in a visible big panel.
 */
#include "hud/UIEventList.h"

#include "app/clock/GameClock.h"
#include "events/screen/REvents.h"
#include "hud/BigPanel.h"
#include "hud/EventStack.h"
#include "hud/HUD.h"

namespace {

bool ListShows() {
  const HUD* hud = HUD::Get();
  return hud && !hud->IsMenuOpen();
}

bool TakesClicks() {
  if (!ListShows()) return false;
  // The pointer needs no test here, since ListShows has already turned away a null HUD.
  const HUD* hud = HUD::Get();
  const bool panel = hud->GetBigPanel() && hud->GetBigPanel()->visible;
  return !(panel && hud->CurrentScreenIndex() == HUD::kMessage);
}

}  // namespace

UIEvents::UIEvents() {
  hitTestable = false;
  descend = false;
}

void UIEvents::UpdateActive() {
  if (REvents* screen = REvents::Get()) screen->mActive = TakesClicks();
}

void UIEvents::Draw(const Vec2&) {
  UpdateActive();
  // The cards stay in sight, dimmed, behind the message page; they take no
  // click there.
  REvents* screen = REvents::Get();
  if (screen && ListShows()) EventStack::Render(*screen, GameClock::FrameDelta());
}
