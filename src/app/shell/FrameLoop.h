#pragma once
// The framework's frame and message callbacks: the loading states while the
// program starts, then the game's frame update and render.

#include "platform/framework/Framework.h"

struct FrameState {
  float fadeIn = 1.0f;     // the picture fades in from black while below 1
  int blankFrames = 0;     // while positive a frame is only cleared
  bool firstRender = true;
  bool lightingOn = true;  // the scene lighting vectors are uploaded
  // "GUI.Hide" is the UI tree's interface-hidden switch (IsInterfaceHidden):
  // the tree is neither hovered nor drawn outside menus while it is on.
};

extern FrameState gFrame;

// How long the fade-in lasts, in seconds of real time.
inline constexpr float kFadeSeconds = 2.5f;

fw::LParam OnMsgProc(fw::WindowHandle window, uint32_t msg, fw::WParam w, fw::LParam l, bool* noFurther);
void OnFrameMove(gfx::Device* device, double time, float elapsed);
void OnFrameRender(gfx::Device* device, double time, float elapsed);
// The in-game halves.
void FrameUpdate();
void FrameRender();
// Whether a HUD menu panel is open.
bool HudMenuOpen();
// The pictures the loading frames show under the title, bottom first.
inline constexpr const char* kTitleBackdrops[] = {"GUI/Shady.png", "GUI/titleimage3.png"};
