#pragma once
// The interface's fixed palette of 14 colours and the per-frame UI sound
// request (the highest cue asked for in a frame is the one played).

#include <cstdint>

extern const uint32_t UIColourTable[14];

// Numbers outside 0..13 (marked-up text can carry any) read as entry 0, the
// magenta that marks a wrong colour.
uint32_t GetUIColour(int n);

// Plain text and notes on the skin's panels. The panels are dark, where the
// near-black entry 2 (ink meant for light panels) would not read, so they
// take the teal accent.
constexpr int kPanelTextColour = 3;

// Sound cues 1 "CursorOver", 2 "Duh", 3 "Click", 4 "Discard", 5 "ChangeView",
// 6 "SpeedDown", 7 "SpeedUp"; -1 is none.
void RequestUISound(int n);
void ClearUISound();
int GetUISoundRequest();
