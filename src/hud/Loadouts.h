#pragma once
// The squad loadouts: snapshots of the squad design kept with the player
// record. A slot holds four sections of (code, value) pairs: 0 the items
// excluded from automatic equipment, 1 the squad slots 78..93, 2 every crew
// member's job, role, fireteam, auto-equip flag and equipment, 3 the orders
// of the ten fireteams. Six slots "A" to "F" are the player's; the seventh,
// "REVERT", holds the squad as it was when the loadouts page opened.
//
// Crew members are named by their crew id, never by their place in the crew
// list, so a death or a recruit between capture and apply never hands one
// member's loadout to another. Every stored index is checked before use.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CUnit;
class SArc;

struct LoadoutPair {
  int32_t code = 0;
  int32_t value = 0;
};

inline constexpr int kLoadoutSections = 4;
inline constexpr int kLoadoutSummary = 16;
inline constexpr int kLoadoutSlots = 7;  // "A" .. "F", "REVERT"
inline constexpr int kLoadoutFireteams = 10;
inline constexpr int kLoadoutFireteamWords = 4;
// Pair codes.
inline constexpr int32_t kLoadoutSelect = 4097;  // selects the slot, crew member or fireteam
inline constexpr int32_t kLoadoutContent = 4098;
inline constexpr int32_t kLoadoutJob = 4099;
inline constexpr int32_t kLoadoutRole = 4100;
inline constexpr int32_t kLoadoutFireteam = 4101;
inline constexpr int32_t kLoadoutAutoEquip = 4102;
inline constexpr int32_t kLoadoutExcluded = 4103;
// Summary entries.
inline constexpr int32_t kSummaryEmpty = -1;
inline constexpr int32_t kSummaryLocked = -3;

class LoadoutCollection;

class LoadoutSlot {
 public:
  LoadoutSlot() { Clear(); }

  // Records the present squad design; the slot becomes the active one.
  void Capture(LoadoutCollection& owner);
  // Writes the snapshot back into the crew and squad, then re-equips.
  void Apply() const;
  void RefreshSummary();
  void Clear();
  bool IsEmpty() const { return sections[2].empty(); }
  bool HasContent() const { return !IsEmpty(); }
  std::string Label() const { return "Loadout " + name; }
  // Pair i of a section; a zero pair outside.
  LoadoutPair PairAt(int section, int i) const;
  void Serialise(SArc& arc);

  std::vector<LoadoutPair> sections[kLoadoutSections];
  std::string name;
  int32_t index = 0;
  int32_t summary[kLoadoutSummary];
};

class LoadoutCollection {
 public:
  LoadoutCollection();
  LoadoutCollection(const LoadoutCollection& other);
  LoadoutCollection& operator=(const LoadoutCollection& other);
  LoadoutCollection(LoadoutCollection&&) noexcept = default;
  LoadoutCollection& operator=(LoadoutCollection&&) noexcept = default;

  void ClearAll();
  // The start of a visit to the loadouts page: re-equips, records the squad
  // in "REVERT" (which becomes active), picks slot "A" when no loadout slot
  // is selected, and previews the selected slot.
  void BeginPreview();
  // Applies the active slot and ends the visit.
  void ApplyActive();
  // True from BeginPreview to the ApplyActive that ends the visit; a loaded
  // or new collection is in no visit.
  bool InPreview() const { return mPreviewing; }
  // Saving writes every slot; loading replaces the slots with those of the
  // file, refusing counts beyond what the game makes.
  void Serialise(SArc& arc);

  int SlotCount() const { return static_cast<int>(mSlots.size()); }
  // Null outside the slots.
  LoadoutSlot* Slot(int i);
  const LoadoutSlot* Slot(int i) const;
  LoadoutSlot* ActiveSlot() { return Slot(mActive); }
  int Active() const { return mActive; }
  // Outside the slots the active index stays as it was.
  void SetActive(int i);
  // The last slot, "REVERT"; -1 when there is none.
  int RevertIndex() const { return SlotCount() - 1; }

 private:
  std::vector<std::unique_ptr<LoadoutSlot>> mSlots;
  int32_t mActive = 0;
  bool mPreviewing = false;
};

// The player record's collection.
LoadoutCollection& PlayerLoadouts();

// A count, then that many ints; loading refuses a count over the limit and
// keeps the array's entries beyond the stored count.
void SerialiseIntVector(SArc& arc, int32_t* values, int32_t n, int32_t limit);
// One equipment pair of the crew section: a stock-limited item with less
// than one in stock is skipped for slots below 7; slots 0..10 take the item.
void ApplyEquipPair(CUnit& crew, int32_t n, int32_t item);

// The perks of the crew: per crew member its id and its perk slots 11..14.
struct PerkRecord {
  int32_t crewId = -1;
  int32_t perks[4] = {-1, -1, -1, -1};
};
void CapturePerks(std::vector<PerkRecord>& records);
// Fills the empty perk slots of each recorded crew member with its recorded
// perk, unless the member already holds that perk in another slot.
void RestorePerks(const std::vector<PerkRecord>& records);
// Appends the crew member of every squad slot 78..89 that holds one, in slot order.
void CollectSquadCrew(std::vector<CUnit*>& out);
