/*
 * Stores what the pages select and carries a crew choice over to the player state.
 */
#include "screens/PageSelect.h"

#include "gui/pages/PageSelection.h"
#include "strategy/base/Player.h"
#include "strategy/crew/AutoEquip.h"

void SelectEntry(int kind, int index) {
  StoreSelection(kind, index);
  if (kind != SEL_UNIT) return;
  CPlayer& player = CPlayer::Get();
  // Set before the automatic equipment runs.
  player.mSelected = player.Unit(index) ? index : -1;
  AutoEquip::Get().Run(true, true);
}

CUnit* GetSelectedUnit(int* index) {
  const int i = SelectedIndex(SEL_UNIT);
  if (index) *index = i;
  return CPlayer::Get().Unit(i);
}
