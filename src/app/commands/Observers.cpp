/*
 * Keeps one registry for UI events and one for input events, each made at first use and reached
 * through static functions. Adding files an observer under its code or type, and notifying runs
 * that one list in the order of adding.
 */
#include "app/commands/Observers.h"

#include "app/commands/InputEvent.h"

UIEventObservers& UIEventObservers::Get() {
  static UIEventObservers registry;
  return registry;
}

// The plain function is wrapped in a new observer object, which the list then owns and deletes.
void UIEventObservers::AddFn(int32_t code, UIEventObserverFn::Fn fn) { Add(code, new UIEventObserverFn(fn)); }
void UIEventObservers::AddFnEvent(int32_t code, UIEventObserverFnEvent::Fn fn) {
  Add(code, new UIEventObserverFnEvent(fn));
}
void UIEventObservers::AddFnEventButton(int32_t code, UIEventObserverFnEventButton::Fn fn) {
  Add(code, new UIEventObserverFnEventButton(fn));
}
void UIEventObservers::Add(int32_t code, UIEventObserver* observer) { Get().ListFor(code).Add(observer); }

void UIEventObservers::Notify(const UIEvent& event, int32_t button) {
  auto& lists = Get().mLists;
  // Looked up with find rather than ListFor, which would add an empty list for each code nobody
  // watches.
  const auto it = lists.find(event.code);
  if (it != lists.end()) it->second.NotifyAll(event, button);
}

void UIEventObservers::Clear() {
  // The lists are emptied but stay in the map, so observers can be added again afterwards.
  for (auto& [code, list] : Get().mLists) list.DeleteAll();
}

InputObservers& InputObservers::Get() {
  static InputObservers registry;
  return registry;
}

void InputObservers::Add(int32_t type, InputObserver* observer) { Get().ListFor(type).Add(observer); }
void InputObservers::AddFn(int32_t type, InputObserverFn::Fn fn) { Add(type, new InputObserverFn(fn)); }

void InputObservers::Notify(const GameInputEvent& event) {
  auto& lists = Get().mLists;
  const auto it = lists.find(event.type);
  if (it != lists.end()) it->second.NotifyAll(event);
}

void InputObservers::Clear() {
  for (auto& [type, list] : Get().mLists) list.DeleteAll();
}
