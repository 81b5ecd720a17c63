#include "gui/tree/Notifications.h"

#include <algorithm>

#include "app/clock/GameClock.h"
#include "core/dev/StepEcho.h"

namespace {
Notifications* gNotifications = nullptr;
constexpr float kLifetime = 25.0f;
}  // namespace

Notifications::Notifications() { gNotifications = this; }

Notifications::~Notifications() {
  if (gNotifications == this) gNotifications = nullptr;
}

Notifications* Notifications::Get() { return gNotifications; }

std::unique_ptr<GfxRootPart> MakeNotifications() { return std::make_unique<Notifications>(); }

void Notify(const char* text) {
  if (gNotifications && text) gNotifications->Add(text);
}

void Notifications::Add(const std::string& text) {
  EchoStep("Notice " + text);
  NotificationEntry entry;
  entry.mText = text;
  mPending.push_back(std::move(entry));
}

// The notices count the wall clock, not the capped frame step: on a slow
// frame (under ten a second) they still leave after their seconds.
void Notifications::Update(float) { Update(GameClock::WallFrameDelta(), GameClock::SpeedLevel()); }

void Notifications::Update(float dt, int speed) {
  // Notices on screen or waiting count the wall clock: they keep frames coming.
  if (!mPending.empty() || !mShown.empty()) GameClock::NoteAnimation();
  mTimer += dt;
  const float interval = 1.0f - 0.25f * float(std::max(speed - 1, 0));
  if (!mPending.empty() && (mShown.empty() || mTimer > interval)) {
    NotificationEntry entry = std::move(mPending.front());
    mPending.pop_front();
    auto same = [&](const NotificationEntry& e) { return e.mText == entry.mText; };
    mPending.remove_if(same);
    mShown.remove_if(same);
    mShown.push_back(std::move(entry));
    mTimer = 0;
  }
  int i = 0;
  for (auto it = mShown.rbegin(); it != mShown.rend(); ++it, ++i)
    it->mAge += i < 10 ? dt * (0.75f + 0.025f * float(i)) : dt;
  mShown.remove_if([](const NotificationEntry& e) { return e.mAge > kLifetime; });
}

float Notifications::GetFade(const NotificationEntry& entry) {
  return std::clamp((kLifetime - entry.mAge) * 0.5f, 0.0f, 1.0f);
}
