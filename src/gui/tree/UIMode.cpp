/*
 * Offers input to the registered modes in the order they were registered. Clicks, keys, characters
 * and the wheel stop at the first active mode that takes them, while commands, frames and debug
 * text go on to every active mode.
 */
#include "gui/tree/UIMode.h"

#include <algorithm>
#include <vector>

#include "app/commands/UIEvents.h"

namespace {
// Not owning: every mode outlives the frames that use the list.
std::vector<UIMode*>& Modes() {
  // Built on first use, so a mode registered during static initialisation still finds a
  // constructed list.
  static std::vector<UIMode*> modes;
  return modes;
}

// The handlers run inside a loop over the vector, so they must not register or unregister a mode:
// growing or erasing would invalidate the loop's iterators.
template <class F> bool FirstTaker(F take) {
  for (UIMode* mode : Modes())
    if (mode->mActive && take(*mode)) return true;
  return false;
}
}  // namespace

void UIMode::Register(UIMode* mode, int32_t toggleCode) {
  auto& modes = Modes();
  if (std::find(modes.begin(), modes.end(), mode) != modes.end()) return;
  mode->mToggleCode = toggleCode;
  modes.push_back(mode);
}

void UIMode::Unregister(UIMode* mode) {
  auto& modes = Modes();
  modes.erase(std::remove(modes.begin(), modes.end(), mode), modes.end());
}

namespace UIModes {

bool OnClickThrough(int button) {
  return FirstTaker([&](UIMode& m) { return m.OnClickThrough(button); });
}
bool OnMouseButton(int button, bool released) {
  return FirstTaker([&](UIMode& m) { return m.OnMouseButton(button, released); });
}
bool OnKeyDown(int key) {
  return FirstTaker([&](UIMode& m) { return m.OnKeyDown(key); });
}
bool OnKeyUp(int key) {
  return FirstTaker([&](UIMode& m) { return m.OnKeyUp(key); });
}
bool OnChar(int character) {
  return FirstTaker([&](UIMode& m) { return m.OnChar(character); });
}
bool OnWheel(int delta) {
  return FirstTaker([&](UIMode& m) { return m.OnWheel(delta); });
}

void OnUIEvent(const UIEvent& event, int button) {
  for (UIMode* mode : Modes()) {
    // The test for 0 or above keeps an event with code -1 from flipping every mode that has no
    // toggle code. A mode switched on here also receives the command that opened it.
    if (event.code >= 0 && event.code == mode->mToggleCode) mode->mActive = !mode->mActive;
    if (mode->mActive) mode->OnUIEvent(event, button);
  }
}

void Frame() {
  for (UIMode* mode : Modes())
    if (mode->mActive) mode->Frame();
}

bool DebugText(std::string& text) {
  bool any = false;
  for (UIMode* mode : Modes())
    if (mode->mActive) {
      text += mode->DebugText();
      any = true;
    }
  return any;
}

int Count() { return int(Modes().size()); }

}  // namespace UIModes
