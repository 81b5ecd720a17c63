/*
 * Looks colours up in a fixed palette with a bounds check, and holds one pending sound number that
 * only rises until ClearUISound resets it.
 */
#include "gui/tree/UIColours.h"

const uint32_t UIColourTable[14] = {
    0xFFFF00FF, 0xFFFFFFFF, 0xFF18130F, 0xFF51AB92, 0xFFFC9A37, 0xFFEAF5BB, 0xFF27382E,
    0xFF2E5143, 0xFF382E27, 0xFFE32728, 0xFF80FE07, 0xFF52AC93, 0xFF861112, 0xFF1285C4,
};

namespace {
int gUISound = -1;
}

uint32_t GetUIColour(int n) { return n >= 0 && n < 14 ? UIColourTable[n] : UIColourTable[0]; }

void RequestUISound(int n) {
  if (n > gUISound) gUISound = n;
}
void ClearUISound() { gUISound = -1; }
int GetUISoundRequest() { return gUISound; }
