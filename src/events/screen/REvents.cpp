/*
 * Keeps the cards in play and the current message, each holder with a reference of its own under
 * its tag, so a message can leave the stack and still be the current one. The scheduler adds cards
 * through AddInPlay and has spent ones taken out by RemoveSpent; Show, called by the scheduler or
 * by a click, changes the current message and passes it to the message page through the event
 * links.
 */
#include "events/screen/REvents.h"

#include <algorithm>
#include <utility>

#include "core/dev/StepEcho.h"
#include "events/builders/EventsGeneric.h"
#include "events/messages/EventMessage.h"
#include "events/scheduler/AutoPlayLinks.h"
#include "events/scheduler/EventLinks.h"
#include "events/scheduler/EventScheduler.h"
#include "strategy/links/CutsceneLinks.h"

namespace {
REvents* gScreen = nullptr;
}  // namespace

HeldMessage& LastMessage() {
  static HeldMessage last{nullptr, "gLastMessage"};
  return last;
}

REvents::REvents() {
  gScreen = this;
  SetEventsGeneric(new EventsGeneric);
  // Filled before the first new game, which empties it again.
  mDeck.Fill();
  UIMode::Register(this, -1);
}

REvents::~REvents() {
  delete GetEventsGeneric();
  SetEventsGeneric(nullptr);
  Clear();
  UIMode::Unregister(this);
  // Only if it still names this screen: destroying an older one must not hide a newer one.
  if (gScreen == this) gScreen = nullptr;
}

REvents* REvents::Get() { return gScreen; }

void REvents::AddInPlay(EventMessage* message) {
  if (!message) return;
  EventCancelFastTime();
  message->AddRef("mInPlay");
  mInPlay.push_back(message);
}

void REvents::Show(EventMessage* message) {
  if (!message) return;
  EventCancelFastTime();
  // Showing the current message again takes no second reference but still reopens the page.
  if (message != mCur.message) {
    // The new one first: releasing the old may delete nothing it still needs.
    message->AddRef(mCur.tag);
    if (mCur.message) RefCount::Release(mCur.message, mCur.tag);
    mCur.message = message;
  }
  EchoStep("Message " + message->Title());
  EventShowMessage(message);
}

void REvents::RemoveSpent(bool force) {
  bool emptied = false;
  for (EventMessage*& m : mInPlay) {
    if (force && m->IsResolved()) {
      m->mLeaving = true;
      m->mLeave = EventMessage::kGoneLeave;
    }
    if (m->IsLeaving()) {
      RefCount::Release(m, "REvents::RemoveSpent");
      // Only marked here and erased after the loop, since erasing now would invalidate the
      // iteration.
      m = nullptr;
      emptied = true;
    }
  }
  if (emptied) mInPlay.erase(std::remove(mInPlay.begin(), mInPlay.end(), nullptr), mInPlay.end());
}

EventMessage* REvents::NextInPlay() const {
  if (mInPlay.empty()) return nullptr;
  const auto at = std::find(mInPlay.begin(), mInPlay.end(), mCur.message);
  // Covers a current message that is not in play as well as the last card; testing for the end
  // first keeps at + 1 valid.
  if (at == mInPlay.end() || at + 1 == mInPlay.end()) return mInPlay.front();
  return *(at + 1);
}

EventMessage* REvents::FirstUnseen() const {
  const auto at = std::find_if(mInPlay.begin(), mInPlay.end(), [](const EventMessage* m) { return !m->mSeen; });
  return at == mInPlay.end() ? nullptr : *at;
}

EventMessage* REvents::FindInPlay(const std::string& title) const {
  const auto at = std::find_if(mInPlay.begin(), mInPlay.end(), [&](const EventMessage* m) { return m->Title() == title; });
  return at == mInPlay.end() ? nullptr : *at;
}

void REvents::Clear() {
  mDeck.Reset();
  std::vector<EventMessage*> cards;
  // Swapped out first, so mInPlay is already empty while the cards are released.
  cards.swap(mInPlay);
  for (EventMessage* m : cards) RefCount::Release(m, "mInPlay");
  for (HeldMessage* held : {&mCur, &LastMessage()}) {
    EventMessage* m = std::exchange(held->message, nullptr);
    if (m) RefCount::Release(m, held->tag);
  }
}

bool REvents::OnMouseButton(int, bool released) {
  if (!released) return false;
  EventMessage* card = EventHoveredCard();
  if (!card) return false;
  LinkAutoPlayStop();
  LinkClearCutsceneSkipTimer();
  // The pending lander event still sits in its queue, so it is not opened as a card; the click
  // counts as handled even with no prepareBattle installed.
  if (card == EventScheduler::Get().PendingLanderEvent()) {
    if (const auto prepare = GetEventLinks().prepareBattle) prepare();
    return true;
  }
  Show(card);
  return true;
}

void REvents::Replace(EventDeck&& deck, std::vector<EventMessage*>&& inPlay, EventMessage* current,
                      EventMessage* last) {
  // Must come first: after the moves it would release the loaded messages, for which no reference
  // is added here.
  Clear();
  mDeck = std::move(deck);
  mInPlay = std::move(inPlay);
  mCur.message = current;
  LastMessage().message = last;
}
