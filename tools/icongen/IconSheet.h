#pragma once
// The interface's icon sheet "GUI/Icons.PNG": 32 x 32 cells of 128 pixels,
// every named cell drawn from the icon table, the rest left clear.

#include <string>
#include <vector>

#include "icongen/IconTable.h"

namespace icongen {

inline constexpr int kCellPixels = 128;
inline constexpr int kSheetPixels = 32 * kCellPixels;

// The texel the interface samples for plain-coloured shapes (column, row
// from the top): opaque white, with a few white texels around it.
inline constexpr int kSolidTexelX = 448, kSolidTexelY = 4000;

// The portrait heads are pasted over the sheet's top right: no icon may
// reach into a cell that one of them touches. Heads are kHeadPixels square.
inline constexpr int kHeadPixels = 256;
bool CellUnderHeads(int cell);

// Checks that the table draws every named cell once and no other, and that
// no icon lies under the heads; then paints the sheet as RGBA rows from the
// top. False with a message when a check fails.
bool PaintIconSheet(const std::vector<IconDef>& icons, std::vector<unsigned char>& rgba, std::string& error);

// The battle HUD's frames in unnamed cells (HudFrames.cpp).
void PaintHudFrames(std::vector<unsigned char>& rgba);

}  // namespace icongen
