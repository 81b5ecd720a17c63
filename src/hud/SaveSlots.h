#pragma once
// The 13 save slots of the per-user folder: the catalogue the load and save
// lists show (newest first), the quick save and quick load keys on slot 0,
// and the autosave that alternates between slots 2 and 3 after every five
// minutes of active play. Slots 1 and 4..12 are the player's own.

#include <array>
#include <cstdint>
#include <string>

// One catalogue row.
struct SaveSlotInfo {
  std::string name;         // the save's name from the file header, capped (also
                            // of a damaged file whose header reads)
  std::string description;  // kind and file time, marked up
  int64_t time = 0;         // the file's write stamp; 0 for a free or damaged slot
  int slot = -1;
  bool used = false;     // the file holds a game of ours
  bool damaged = false;  // a file is there, but not a game of ours the load would take
};
using SlotCatalogue = std::array<SaveSlotInfo, 13>;

// The longest save name a row keeps.
constexpr size_t kSlotNameLimit = 64;

// Reads every slot file whole, as the load would, then sorts the rows
// newest first; free and damaged rows come last, by slot number.
void ReadSlotCatalogue(SlotCatalogue& rows);

namespace SaveSlots {
// No slot holds a game.
bool AllEmpty();
}  // namespace SaveSlots
// The slot of the newest row, -1 when no slot holds a game.
int NewestSlot();

inline bool IsQuickSaveSlot(int slot) { return slot == 0; }
inline bool IsAutoSaveSlot(int slot) { return slot == 2 || slot == 3; }

// The row's marked-up label: the slot kind, then the file time.
std::string SlotDescription(int slot, const std::string& fileTime);
// The autosave slot to write next: the older of 2 and 3, or a free one.
int NextAutosaveSlot(const SlotCatalogue& rows);

// Slot 0, refused silently during a battle or a cutscene or with a menu up.
void QuickSave();
// Slot 0 back, refused with a menu up.
void QuickLoad();
// One autosave into the older autosave slot.
void Autosave();
// The game's post-update, every frame while no menu is up.
void AutosaveTick(float dt);
// Seconds of active play since the last autosave.
float& AutosaveTimer();
constexpr float kAutosaveSeconds = 300.0f;
