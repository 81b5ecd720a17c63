#pragma once
// Short messages ("Game Saved") released to the screen one after another at
// a pace that follows the game speed, aged each frame and removed after 25
// seconds on screen. The renderer's root owns the queue and steps it; the
// shown entries, with their fade, are what the HUD's drawer is to show.

#include <list>
#include <memory>
#include <string>

#include "render/screen/GfxRoot.h"

struct NotificationEntry {
  std::string mText;
  float mAge = 0;
  float mScreenX = 0, mScreenY = 0;  // written by the HUD's drawer
  float mUnused = 0;
  float mTypingDelay = 0;  // dots instead of the text while above the age
};

class Notifications : public GfxRootPart {
 public:
  Notifications();
  ~Notifications() override;
  static Notifications* Get();

  void Add(const std::string& text);
  // The root's frame step: the clock's whole wall-clock step, at the game's
  // effective speed level.
  void Update(float) override;
  void Update(float seconds, int speedLevel);
  // Opacity: full until 23 s of age, gone at 25 s.
  static float GetFade(const NotificationEntry& entry);
  // A saved game starting to load empties the screen, not the queue.
  void ClearShown() { mShown.clear(); }

  const std::list<NotificationEntry>& Pending() const { return mPending; }
  const std::list<NotificationEntry>& Shown() const { return mShown; }

 private:
  std::list<NotificationEntry> mPending;
  std::list<NotificationEntry> mShown;
  float mTimer = 0;
};

void Notify(const char* text);
// The renderer root's maker of its queue.
std::unique_ptr<GfxRootPart> MakeNotifications();
