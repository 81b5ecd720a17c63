#pragma once
// The files of the saved games and the notices of the save commands: fixed
// names that the save slots of the menus use as well as the shell's saves.

#include <string>

// The slot files "Save\Game0.sav" to "Save\Game12.sav"; empty for any other slot.
constexpr int kSaveSlots = 13;
std::string SaveSlotName(int slot);
constexpr const char* kAutosavePath = "Save\\Auto\\Game.sav";

// The notices of the save commands.
constexpr const char* kGameSavedText = "Game Saved";
constexpr const char* kSaveFailedText = "Save Failed";
// A save asked for while a battle or its site's expedition runs.
constexpr const char* kCantSaveText = "Can't Save During Combat";
constexpr const char* kLoadRefusedText = "Saved game not loaded";
