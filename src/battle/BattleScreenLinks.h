#pragma once
// What the battle asks of the HUD's screen fades: a fade over the UI or
// under it from one colour to another. The shell installs it at start-up
// (app/shell/LayerLinks.cpp); until then a flash shows nothing.

#include <cstdint>

struct BattleScreenLinks {
  void (*flash)(bool over, uint32_t from, uint32_t to, float duration) = nullptr;
};
void SetBattleScreenLinks(const BattleScreenLinks& links);
const BattleScreenLinks& GetBattleScreenLinks();

// A fade through the installed link; nothing without one.
void BattleScreenFlash(bool over, uint32_t from, uint32_t to, float duration);
