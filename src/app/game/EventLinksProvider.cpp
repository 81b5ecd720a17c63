/*
 * Fills one table of functions through which the events reach the clock, keyboard, HUD and music,
 * then installs it whole. The HUD is looked up at each call, so without one these calls do nothing
 * or answer false.
 */
#include "app/game/EventLinksProvider.h"

#include "app/audio/Music.h"
#include "app/clock/GameClock.h"
#include "events/scheduler/EventLinks.h"
#include "hud/BigPanel.h"
#include "hud/EventStack.h"
#include "hud/HUD.h"
#include "hud/MessagePage.h"
#include "platform/framework/Framework.h"
#include "platform/framework/VirtualKeys.h"

namespace {

// The message screen being current is not enough: the panel holding it must be visible too.
bool MessagePageShown() {
  const HUD* hud = HUD::Get();
  return hud && hud->GetBigPanel() && hud->GetBigPanel()->visible && hud->CurrentScreenIndex() == HUD::kMessage;
}

}  // namespace

void InstallEventLinks() {
  EventLinks links;
  links.speedLevel = &GameClock::SpeedLevel;
  links.frameDelta = &GameClock::FrameDelta;
  links.dayDelta = &GameClock::DayDelta;
  links.cancelFastTime = [] { GameClock::CancelFastTime(); };
  links.tabDown = [] { return fw::IsKeyDown(fw::VK_TAB); };
  links.messagePageShown = &MessagePageShown;
  links.hidePanel = [] {
    if (HUD* hud = HUD::Get()) hud->ShowScreen(-1);
  };
  links.queueStinger = [](int cue) { Music::Get().QueueStinger(cue); };
  links.playScore = [](int cue) { Music::Get().PlayScore(cue, false); };
  // Both are checked first, so no message is loaded that cannot be shown.
  links.showMessage = [](EventMessage* message) {
    UIMessage* page = UIMessage::Get();
    HUD* hud = HUD::Get();
    if (!page || !hud) return;
    page->ShowMessage(message);
    hud->ShowScreen(HUD::kMessage);
  };
  links.hoveredCard = &EventStack::HoveredCard;
  SetEventLinks(links);
}

void RemoveEventLinks() {
  // The speedLevel pointer serves as the mark that the installed links are these.
  if (GetEventLinks().speedLevel == &GameClock::SpeedLevel) SetEventLinks({});
}
