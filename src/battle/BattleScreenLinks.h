#pragma once
// What the battle asks of the screen: a fade of the HUD over the UI or under
// it from one colour to another, the post-process flash of the whole frame,
// and a redraw of the environment map after the scene's look changed. The
// shell installs them at start-up (app/shell/LayerLinks.cpp); until then
// they show nothing.

#include <cstdint>

struct BattleScreenLinks {
  void (*flash)(bool over, uint32_t from, uint32_t to, float duration) = nullptr;
  // The frame's white-out, decaying from this strength.
  void (*postFlash)(float strength) = nullptr;
  // The environment map draws its six faces again.
  void (*redrawEnvironmentMap)() = nullptr;
};
void SetBattleScreenLinks(const BattleScreenLinks& links);
const BattleScreenLinks& GetBattleScreenLinks();

// A fade through the installed link; nothing without one.
void BattleScreenFlash(bool over, uint32_t from, uint32_t to, float duration);
void BattlePostFlash(float strength);
void BattleRedrawEnvironmentMap();
