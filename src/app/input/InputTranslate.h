#pragma once
// Input translation: keeps the mouse and button state of the running game
// (in UI units, for the UI tree) and turns keys, characters and wheel turns
// into input events of the game's own key codes for the one receiver.

#include <cstdint>

#include "app/commands/InputEvent.h"
#include "app/input/InputState.h"
#include "platform/framework/WindowMessages.h"

// Every message while running; uiScale turns client pixels into UI units.
void InputTranslate(uint32_t msg, fw::WParam wParam, fw::LParam lParam);
// The game key code of a virtual key (0 for keys without one).
int TranslateKey(int virtualKey);
// Where the interface sees the mouse: where the pointer rests, or far away
// while a tip card is up. Worked out at every move, press and release and
// each frame, since a card comes and goes while the pointer rests.
void RefreshMousePosition();
fw::WParam GetLastWord();
void SetInputReceiver(InputReceiver receiver);

// The receiver the shell installs.
void InputEvent(const GameInputEvent& event);
void OnMouseWheel(int direction);
void EscapeKey();
// The UI found no element for a button release.
void OnUnhandledClick(int button);
// The UI has routed a press (phase 0), a release (1) or a hover (2).
void OnMouseButton(int phase, int button);
