/*
 * Maps each selection kind to the integer that stores it, so the setter and both getters share one
 * lookup and one range check.
 */
#include "hud/PageSelection.h"

#include "gui/pages/ProtoPage.h"
#include "strategy/crew/AutoEquip.h"

namespace {
// The kinds without a field of their own in SelectionState.
int gOtherKinds[kSelectionKinds] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

int* Field(int kind) {
  SelectionState& state = GetSelectionState();
  switch (kind) {
    case kSelectCrew: return &state.mUnit;
    case 1: return &state.mSlot;
    case kSelectItem: return &state.mItem;
    case kSelectLoadout: return &state.mLoadout;
    default: return kind >= 0 && kind < kSelectionKinds ? &gOtherKinds[kind] : nullptr;
  }
}
}  // namespace

void SetPageSelection(int kind, int value) {
  int* field = Field(kind);
  if (!field) return;
  SelectionState& state = GetSelectionState();
  // Storing -1 for one kind clears the last kind even if that was another: GetPageSelection then
  // gives -1 for all, while PageSelectionValue still returns the others' values.
  state.mKind = value == -1 ? -1 : kind;
  *field = value;
  if (kind == kSelectCrew) AutoEquip::Get().Run(true, true);
  state.mChanged = true;
}

int GetPageSelection(int kind) {
  const int* field = Field(kind);
  return field && GetSelectionState().mKind == kind ? *field : -1;
}

int PageSelectionValue(int kind) {
  const int* field = Field(kind);
  return field ? *field : -1;
}
