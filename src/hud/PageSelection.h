#pragma once
// The selection record the strategy pages share: the selected entry of each
// selection kind, the kind selected last and the changed flag. Kind 0 is the
// selected crew member, 1 the selected slot, 2 the selected tech item and 10
// the selected loadout slot; they are the fields of the pages' SelectionState.

inline constexpr int kSelectCrew = 0;
inline constexpr int kSelectLoadout = 10;
inline constexpr int kSelectionKinds = 16;

// Value -1 selects no kind; any other value makes the kind the last one.
// Kind 0 also re-equips the crew. Kinds outside 0..15 are ignored.
void SetPageSelection(int kind, int value);
// The kind's selection while it is the kind selected last, else -1.
int GetPageSelection(int kind);
// The kind's selection whichever kind was selected last (-1 outside).
int PageSelectionValue(int kind);
