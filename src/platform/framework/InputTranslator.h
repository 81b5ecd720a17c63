#pragma once
// Turns SDL's keyboard, text and mouse events into the window messages the
// game reads, and keeps the key state that IsKeyDown answers from.

#include <SDL_events.h>

#include <array>
#include <cstdint>
#include <functional>

#include "platform/framework/WindowMessages.h"

namespace fw {

class InputTranslator {
 public:
  using Sink = std::function<void(uint32_t msg, WParam wParam, LParam lParam)>;

  explicit InputTranslator(Sink sink) : mSink(std::move(sink)) {}

  // False for an event that is not keyboard, text or mouse input.
  bool Translate(const SDL_Event& event);

  // The window lost the focus: keys released elsewhere never report, so every
  // key and button counts as up from here on.
  void ReleaseAll();

  // Wheel messages carry the cursor in screen coordinates.
  void SetWindowOrigin(int x, int y) {
    mOriginX = x;
    mOriginY = y;
  }

  bool IsKeyDown(int vk) const { return vk >= 0 && vk < 256 && mKeys[vk]; }

 private:
  void KeyDown(const SDL_KeyboardEvent& e);
  void KeyUp(const SDL_KeyboardEvent& e);
  void Text(const char* utf8);
  void Button(const SDL_MouseButtonEvent& e, bool down);
  void Wheel(const SDL_MouseWheelEvent& e);
  void MoveTo(int x, int y);
  void SetKey(int vk, bool down);
  WParam MouseFlags() const;
  void Send(uint32_t msg, WParam w, LParam l) { mSink(msg, w, l); }

  Sink mSink;
  std::array<bool, 256> mKeys{};
  int mMouseX = 0, mMouseY = 0;
  bool mMouseKnown = false;
  int mOriginX = 0, mOriginY = 0;
};

}  // namespace fw
