/*
 * Gives the auto-play driver a table of functions to read the screen and work the message page.
 * The queries build on ShownMessage, which answers only while the message screen is up, so choices
 * and page steps are refused on other screens.
 */
#include "app/game/AutoPlayHostProvider.h"

#include "app/game/Game.h"
#include "battle/RBattle.h"
#include "cutscenes/CutsceneControl.h"
#include "devtools/autoplay/AutoPlayHost.h"
#include "events/messages/EventMessage.h"
#include "events/screen/REvents.h"
#include "hud/HUD.h"
#include "hud/MessagePage.h"
#include "hud/TacticalUI.h"
#include "platform/framework/Framework.h"
#include "screens/MessageForm.h"
#include "screens/QuickAdvance.h"

namespace {

EventMessage* ShownMessage() {
  const HUD* hud = HUD::Get();
  // Both the message screen and its page must exist; the last message alone could be one no longer
  // on screen.
  if (!hud || hud->CurrentScreenIndex() != HUD::kMessage || !UIMessage::Get()) return nullptr;
  return LastMessage().message;
}

int CurrentScreen() {
  const HUD* hud = HUD::Get();
  return hud ? hud->CurrentScreenIndex() : -1;
}

bool HasChoices() {
  const EventMessage* m = ShownMessage();
  return m && m->ChoiceCount() > 0;
}

// The first choice row of the visible form shows (its label set, faded in).
bool FirstChoiceReady() {
  if (!HasChoices()) return false;
  // HasChoices has already made sure that the page exists, so it is used here without a test.
  const UIMessageForm* form = UIMessage::Get()->VisibleForm();
  return form && form->RowShown(0);
}

// EVENT_NEXT_PAGE's step; false when the page, the reveal and the screen stay as they were.
bool NextPage() {
  EventMessage* m = ShownMessage();
  UIMessage* page = UIMessage::Get();
  if (!m || !page) return false;
  const UIMessageForm* form = page->VisibleForm();
  // The page number and reveal state are read before the step, as StepForms may change both. A
  // step that only reveals the rest of page 0 leaves mPage at 0 but turns mRevealed, and so still
  // counts as progress.
  const int before = m->mPage;
  const bool revealed = form && form->mRevealed;
  page->StepForms(1);
  const UIMessageForm* after = page->VisibleForm();
  return m->mPage != before || (after && after->mRevealed != revealed) || CurrentScreen() != HUD::kMessage;
}

bool TakeCreditsRolled() {
  Game* game = Game::Get();
  if (!game || !game->mCreditsRolled) return false;
  // The flag is cleared as it is read, so one roll of the credits is reported once.
  game->mCreditsRolled = false;
  return true;
}

}  // namespace

void InstallAutoPlayHost() {
  AutoPlayHost host;
  host.currentScreen = &CurrentScreen;
  host.messageHasChoices = &HasChoices;
  host.firstChoiceReady = &FirstChoiceReady;
  host.chooseOption = &ChooseEventOption;
  host.nextPage = &NextPage;
  host.canAdvanceToEvent = &CanAdvanceToEvent;
  host.quickAdvance = &QuickAdvance;
  host.takeCreditsRolled = &TakeCreditsRolled;
  host.setCutsceneSkipTimer = &SetCutsceneSkipTimer;
  host.evacOffered = [] { return DummyCombatControls::IsShown() && !RunningBattle(); };
  host.keepAwake = [](bool on) {
    if (fw::Framework* framework = fw::Current()) framework->KeepAwake(on);
  };
  SetAutoPlayHost(host);
}

void RemoveAutoPlayHost() { SetAutoPlayHost({}); }
