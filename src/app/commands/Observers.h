#pragma once
// The observer registries: code -> ordered list of observers for UI events,
// input event type -> ordered list for input events, for the parts of the
// game that watch commands and input (the tutorial, the auto-play driver). A
// registry owns its observers and deletes them at exit.

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "app/commands/UIEvents.h"

struct GameInputEvent;

class UIEventObserver {
 public:
  virtual ~UIEventObserver() = default;
  virtual void Notify(const UIEvent& event, int32_t button) = 0;
};

class UIEventObserverFn : public UIEventObserver {
 public:
  using Fn = void (*)();
  explicit UIEventObserverFn(Fn fn) : mFn(fn) {}
  void Notify(const UIEvent&, int32_t) override { mFn(); }

 private:
  Fn mFn;
};

class UIEventObserverFnEvent : public UIEventObserver {
 public:
  using Fn = void (*)(const UIEvent&);
  explicit UIEventObserverFnEvent(Fn fn) : mFn(fn) {}
  void Notify(const UIEvent& event, int32_t) override { mFn(event); }

 private:
  Fn mFn;
};

class UIEventObserverFnEventButton : public UIEventObserver {
 public:
  using Fn = void (*)(const UIEvent&, int32_t);
  explicit UIEventObserverFnEventButton(Fn fn) : mFn(fn) {}
  void Notify(const UIEvent& event, int32_t button) override { mFn(event, button); }

 private:
  Fn mFn;
};

// A member function, no arguments, on its object.
template <class T>
class MemberFnObserver : public UIEventObserver {
 public:
  using Fn = void (T::*)();
  MemberFnObserver(T* object, Fn fn) : mObject(object), mFn(fn) {}
  void Notify(const UIEvent&, int32_t) override { (mObject->*mFn)(); }

 private:
  T* mObject;
  Fn mFn;
};

// Observers of input events get the event itself.
class InputObserver {
 public:
  virtual ~InputObserver() = default;
  virtual void Notify(const GameInputEvent& event) = 0;
};

class InputObserverFn : public InputObserver {
 public:
  using Fn = void (*)(const GameInputEvent&);
  explicit InputObserverFn(Fn fn) : mFn(fn) {}
  void Notify(const GameInputEvent& event) override { mFn(event); }

 private:
  Fn mFn;
};

// Owns its observers: DeleteAll deletes them and empties the list.
template <class O>
class ObserverList {
 public:
  ObserverList() = default;
  ObserverList(const ObserverList&) = delete;
  ObserverList& operator=(const ObserverList&) = delete;
  ~ObserverList() { DeleteAll(); }
  void Add(O* observer) { mItems.push_back(observer); }
  void DeleteAll() {
    for (O* o : mItems) delete o;
    mItems.clear();
  }
  // Observers added while the list is being notified wait for the next post.
  template <class... A>
  void NotifyAll(const A&... args) {
    const size_t n = mItems.size();
    for (size_t i = 0; i < n && i < mItems.size(); ++i) mItems[i]->Notify(args...);
  }
  size_t Size() const { return mItems.size(); }

 private:
  std::vector<O*> mItems;
};

class UIEventObservers {
 public:
  static UIEventObservers& Get();
  static void AddFn(int32_t code, UIEventObserverFn::Fn fn);
  static void AddFnEvent(int32_t code, UIEventObserverFnEvent::Fn fn);
  static void AddFnEventButton(int32_t code, UIEventObserverFnEventButton::Fn fn);
  // Takes ownership.
  static void Add(int32_t code, UIEventObserver* observer);
  static void Notify(const UIEvent& event, int32_t button);
  // Every list deletes its observers (at exit, and between tests).
  static void Clear();

  ObserverList<UIEventObserver>& ListFor(int32_t code) { return mLists[code]; }

 private:
  std::map<int32_t, ObserverList<UIEventObserver>> mLists;
};

class InputObservers {
 public:
  static InputObservers& Get();
  // Takes ownership.
  static void Add(int32_t type, InputObserver* observer);
  static void AddFn(int32_t type, InputObserverFn::Fn fn);
  static void Notify(const GameInputEvent& event);
  static void Clear();

  ObserverList<InputObserver>& ListFor(int32_t type) { return mLists[type]; }

 private:
  std::map<int32_t, ObserverList<InputObserver>> mLists;
};
