#pragma once
// The page selection accessors that reach the crew: SelectEntry, the one way
// the pages, the HUD and the tutorial select something, and the selected crew
// member. The state itself is gui/pages/PageSelection.h.

class CUnit;

// With index -1 the kind becomes none and -1 is stored; otherwise the kind
// becomes current with the index. Selecting a crew member also makes it the
// player state's current crew member (the base screen, the cryo thaw and the
// rename act on that one) and re-runs the crew's automatic equipment. The
// selection-changed flag always rises.
void SelectEntry(int kind, int index);

// The crew member at the stored SEL_UNIT index, whatever the current kind;
// null when the index is outside the crew list. The index is written to
// `index` when given.
CUnit* GetSelectedUnit(int* index = nullptr);
