#pragma once
// SDL keys to the virtual-key codes the game's tables are written in.

#include <SDL_keycode.h>

namespace fw {

// The virtual key of an SDL key, or 0 when the game has no code for it. The
// key code decides first, so letters follow the keyboard layout as virtual
// keys do; a key whose symbol is not one of the US board's falls back to the
// code of the US key in the same place. The keypad digits give the cursor
// keys while Num Lock is off.
int VirtualKeyFromSdl(SDL_Keycode key, SDL_Scancode scancode, bool numLock);

// Key messages name Shift, Ctrl and Alt without their side; only the key
// state tells left from right.
int SharedVirtualKey(int vk);

}  // namespace fw
