#pragma once
// What the shell tells the options screen: the device's resets, every
// window message and every frame, and the options command that opens and
// closes it. The screen's controls draw through the shared 2D batch and
// hold no device objects, so device creation, loss and destruction need no
// step of their own.

#include <cstdint>

#include "platform/framework/WindowMessages.h"

namespace OptionsHost {

// Makes the screen's dialogs from the loaded settings (after LoadSettings).
void Init();
// Places the layout in the centre of a UI screen of width x height.
void OnResetDevice(int width, int height);
// False when the message was taken: always while the screen is open.
bool MsgProc(uint32_t msg, fw::WParam w, fw::LParam l);
// False when the screen drew the frame (the game's frame is not drawn).
bool Render();
// Sets the tutorial tick again and opens or closes the screen.
void Toggle();
bool IsActive();

}  // namespace OptionsHost
