#pragma once
// The developer hotkeys: eleven key triggers of the tweak registry and what
// each does.

struct DeveloperHotkey {
  const char* name;  // the trigger's name
  const char* key;   // one letter, or "!" and a letter with the registry's modifier
};

inline constexpr int kDeveloperHotkeyCount = 11;
extern const DeveloperHotkey kDeveloperHotkeys[kDeveloperHotkeyCount];

// Runs the action of the trigger that fired; false for a name not in the table.
bool RunDeveloperHotkey(const char* name);

// The tweak page of the hotkeys: registers the eleven triggers on its first
// call and runs the one the registry reports fired.
void DeveloperHotkeys(int argument);
