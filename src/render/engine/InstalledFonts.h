#pragma once
// The names of the font families installed on the system, for the panel
// editor's font list (a developer tool). Kept in "GUIRenderer/FontList.txt"
// once gathered.

#include <string>
#include <vector>

namespace InstalledFonts {

inline constexpr char kListFile[] = "GUIRenderer/FontList.txt";

// The list file's lines when it can be read; otherwise the system's families,
// sorted without duplicates, written to the list file one a line ("\r\n").
const std::vector<std::string>& Get();
void Clear();

// The families found on the system: each TrueType or OpenType file's family
// name, in the order found.
std::vector<std::string> EnumerateSystemFamilies();
// The same for the font files below one folder (symbolic links are passed by).
std::vector<std::string> FamiliesInFolder(const std::string& folder);

}  // namespace InstalledFonts
