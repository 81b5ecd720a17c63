#pragma once
// The saved-games folder of the per-user folder, opened for the player in
// the desktop's file browser.

#include <string>

// The folder's native path once it exists and is a folder; empty when it
// is not (no per-user folder, or a file in its place).
std::string CheckedSaveFolder();
// Hands the checked folder to the desktop's opener as one argument, with no
// shell between; false when there is no folder or the opener did not start.
bool OpenSaveFolder();
