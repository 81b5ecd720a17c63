#pragma once
// The icon name table of the interface's icon sheet "GUI/Icons.PNG": cell i
// lies in column i mod 32 and row i div 32, counted from the top.

inline constexpr int kIconColumns = 32;
inline constexpr int kIconCellCount = 1024;
inline constexpr int kNamedIconCount = 528;

// The cell's name; "" for a cell without icon or outside the sheet.
const char* GetIconName(int cell);
// The cell of a name (exact match), or -1.
int FindIconCell(const char* name);
