#pragma once
// What the player has picked on the strategy pages: one selection kind with
// one stored index per kind, the selection-changed flag, the quantity
// multiplier of the build and recycle events, the two detail flags, and the
// open flags of the grouped lists' groups. One of each lives for the whole
// run; none of it is saved. The page tap handler (screens/PageTaps.h) and
// the crew selection (SelectEntry, screens/PageSelect.h) change it; the
// pages, list sources and the unit view read it every frame.

#include <cstddef>
#include <cstdint>
#include <vector>

enum SelectionKind : int {
  SEL_NONE = -1,
  SEL_UNIT = 0,        // index in the player's crew list
  SEL_SLOT = 1,        // slot id
  SEL_ITEM = 2,        // tech-list index
  SEL_MODULE = 3,      // module slot of the player state
  SEL_PLAN = 4,        // tech-list index
  SEL_STORE = 5,       // tech-list index
  SEL_INSIGHT = 6,     // tech-list index
  SEL_BUILD = 7,       // tech-list index
  SEL_INTEL_UNIT = 8,  // entry of the intelligence arena's enemy list
  SEL_PERK = 9,        // perk index
};
// The selected loadout (index in the player's loadout list) has no name of
// its own in the kind list.
inline constexpr int kSelLoadout = 10;
inline constexpr int kSelectionKinds = 11;

// One open flag per group of a grouped list (1 open, 0 closed). A group
// outside the table reads as closed and does not flip.
class GroupFlags {
 public:
  GroupFlags(int count, int initiallyOpen);
  bool IsOpen(int group) const;
  void Flip(int group);
  void SetAll(bool open);
  // A list whose groups come from the data (the perk categories) adds the
  // flags it lacks, open or closed; the table never shrinks.
  void Grow(int count, bool open);
  int Count() const { return static_cast<int>(mOpen.size()); }

 private:
  std::vector<uint8_t> mOpen;
};

// One 64-bit word per sort order of a list; a set bit g closes group g under
// that order. Title rows carry group + 64 x sort order (GroupBitArgument), so
// every group below 64 has a bit of its own and a flip touches bit
// (argument mod 64) of word (argument / 64). Arguments outside the words do
// nothing; groups from 64 on stay open.
inline constexpr int kGroupBitsPerWord = 64;
// The title row's argument of a group under a sort order; -1 outside.
int GroupBitArgument(int sortOrder, int group);
class GroupBits {
 public:
  explicit GroupBits(int sortOrders) : mWords(static_cast<size_t>(sortOrders), 0) {}
  int Words() const { return static_cast<int>(mWords.size()); }
  bool IsOpen(int group, int sortOrder) const;
  void Flip(int argument);
  uint64_t Word(int sortOrder) const;

 private:
  std::vector<uint64_t> mWords;
};

struct PageGroups {
  GroupFlags mCrewJobs{5, 5};          // TAP_GROUP: crew by job
  GroupFlags mModules{3, 3};           // TAP_MODULEGROUP: core, ring, defences
  GroupFlags mCryo{3, 2};              // TAP_CRYOGROUP: "Cryo", "Morgue", "Active"
  GroupFlags mIntel{39, 0};            // TAP_INTELGROUP: the critter classes
  GroupFlags mPerks{20, 20};           // TAP_PERKGROUP
  GroupFlags mLoadouts{1, 1};          // TAP_LOADOUTSGROUP: "Loadouts"
  GroupFlags mAbilities{8, 8};         // TAP_ABILITYGROUP
  GroupFlags mResearchProjects{64, 4}; // TAP_RESPROJGROUP
  GroupFlags mSpheres{3, 1};           // TAP_RESSPHERESGROUP: "Current", "Future", "Complete"
  GroupFlags mItemTypes{17, 0};        // TAP_CAT: item, plan and store lists
  GroupFlags mRecycleTypes{17, 0};     // TAP_CAT_A: recycling lists
  GroupBits mVault{2};                 // TAP_VAULTGROUP: "Recent", "Book"
  GroupBits mArchive{4};               // TAP_RESARCGROUP: the research sort orders
  GroupBits mCrew{15};                 // TAP_CATS_UNIT: the crew sort orders, shared by crew and cryo lists
};

struct PageSelection {
  PageSelection();
  int32_t mKind = SEL_NONE;
  int32_t mIndex[kSelectionKinds];
  bool mChanged = true;
  int32_t mMultiplier = 1;
  bool mIntelDetail = false;
  bool mUnitDetail = false;
  PageGroups mGroups;
};

PageSelection& GetPageSelection();
// The stored index of the kind when it is the current kind, else -1.
int SelectedIfKind(int kind);
// The index stored for the kind, whatever the current kind (-1 outside).
int SelectedIndex(int kind);
// The plain store behind every selection: with index -1 the kind becomes
// none and -1 is stored, else the kind becomes current with the index; the
// changed flag rises. SelectEntry adds the crew member's re-equipment.
void StoreSelection(int kind, int index);
