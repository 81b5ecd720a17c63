#include "screens/PageTaps.h"

#include "app/commands/UIEvents.h"
#include "app/input/CursorRequest.h"
#include "battle/RActor.h"
#include "battle/RBattlefield.h"
#include "cutscenes/TutorialMgr.h"
#include "events/EventCodes.h"
#include "gui/pages/PageSelection.h"
#include "gui/pages/ProtoPage.h"
#include "hud/BigPanel.h"
#include "hud/HUD.h"
#include "hud/RenameField.h"
#include "research/ResearchSphere.h"
#include "research/TechItem.h"
#include "screens/PageSelect.h"
#include "screens/QuickAdvance.h"
#include "screens/VaultPage.h"
#include "strategy/base/ItemRef.h"
#include "strategy/base/Player.h"
#include "strategy/base/ProductionQueue.h"
#include "strategy/crew/AutoEquip.h"
#include "strategy/crew/CUnit.h"
#include "strategy/insights/Insight.h"

namespace {

int ShownScreen() {
  const HUD* hud = HUD::Get();
  return hud ? hud->CurrentScreenIndex() : -1;
}

GroupFlags* GroupTable(int code) {
  PageGroups& g = GetPageSelection().mGroups;
  switch (code) {
    case TAP_GROUP: return &g.mCrewJobs;
    case TAP_MODULEGROUP: return &g.mModules;
    case TAP_CRYOGROUP: return &g.mCryo;
    case TAP_INTELGROUP: return &g.mIntel;
    case TAP_PERKGROUP: return &g.mPerks;
    case TAP_LOADOUTSGROUP: return &g.mLoadouts;
    case TAP_ABILITYGROUP: return &g.mAbilities;
    case TAP_RESPROJGROUP: return &g.mResearchProjects;
    case TAP_RESSPHERESGROUP: return &g.mSpheres;
    case TAP_CAT: return &g.mItemTypes;
    case TAP_CAT_A: return &g.mRecycleTypes;
    default: return nullptr;
  }
}

GroupBits* GroupBitTable(int code) {
  PageGroups& g = GetPageSelection().mGroups;
  switch (code) {
    case TAP_VAULTGROUP: return &g.mVault;
    case TAP_RESARCGROUP: return &g.mArchive;
    case TAP_CATS_UNIT: return &g.mCrew;
    default: return nullptr;
  }
}

// No units (the middle button) is no order: the queue would take a zero
// count on a queued project as its cancellation.
void OrderUnits(Project* project, int count, bool craft) {
  ProductionQueue* queue = ProductionQueue::Get();
  if (queue && project && count != 0) queue->Toggle(project, count, craft);
}

RActor* BattleUnitBySerial(int serial) {
  RBattlefield* field = RBattlefield::Get();
  if (!field) return nullptr;
  for (RActor* unit : field->List(0))
    if (unit && unit->mSerial == serial) return unit;
  return nullptr;
}

// The right button on a crew row: the cryo page's action, or on the squad
// and decoy pages a member leaves the squad and anyone else goes into its
// first open slot.
void CrewRowAction(int screen, int crew) {
  CPlayer& player = CPlayer::Get();
  if (screen == kCryoPageScreen) player.CryoAction(crew, nullptr);
  else if (screen == kSquadPageScreen) player.SquadButton(crew, nullptr);
  else if (screen == kDecoyPageScreen) player.DecoySquadButton(crew, nullptr);
}

void TapUnit(int crew, int32_t button) {
  const int previous = SelectedIfKind(SEL_UNIT);
  SelectEntry(SEL_UNIT, crew);
  if (CUnit* unit = GetSelectedUnit()) {
    unit->RecalcStats();
    // The training page's job texts are fixed tables: nothing to rebuild.
  }
  SetPageDirty();
  if (button != 4) return;
  const int screen = ShownScreen();
  CrewRowAction(screen, crew);
  // The cryo page's right click leaves the earlier choice selected.
  if (screen == kCryoPageScreen) SelectEntry(SEL_UNIT, previous);
}

void TapGrid(int itemIndex, int32_t button) {
  TechItem* item = TechAt(itemIndex);
  if (!item) return;
  if (item->mIngredients.empty()) {
    RequestCursor(CURSOR_REFUSE);
    return;
  }
  if (item->mType != TT_RESOURCE && !item->IsAvailable()) return;
  // The right button (mode 2) or Shift marks the item for equipping instead.
  if (item->ToggleEquip(button == 4 ? 2 : 0)) return;
  OrderUnits(item, ButtonDirection(button) * GetPageSelection().mMultiplier, true);
  if (item->mBuiltCount < 1) item->mBuiltCount = 1;
}

void TapIntelUnit(int entry) {
  PageSelection& s = GetPageSelection();
  if (entry == SelectedIfKind(SEL_INTEL_UNIT)) {
    s.mIntelDetail = !s.mIntelDetail;
  } else {
    s.mIntelDetail = false;
    SetPageDirty();
  }
  SelectEntry(SEL_INTEL_UNIT, entry);
}

void TapBattleUnit(int serial, bool header) {
  RActor* unit = BattleUnitBySerial(serial);
  PageSelection& s = GetPageSelection();
  if (header) s.mUnitDetail = false;
  else if (unit && unit == RActor::GetFocused()) s.mUnitDetail = !s.mUnitDetail;
  else s.mUnitDetail = true;
  if (unit) RActor::SetFocused(unit, false);
}

}  // namespace

int ButtonDirection(int32_t button) { return button == 1 ? 1 : button == 4 ? -1 : 0; }

void AddProductionOrder(int code, int count) { OrderUnits(ProductionItemByCode(code), count, true); }
void AddRecycleOrder(int code, int count) { OrderUnits(ProductionItemByCode(code), count, false); }

bool ToggleListGroup(int code, int argument) {
  if (GroupFlags* flags = GroupTable(code)) flags->Flip(argument);
  else if (GroupBits* bits = GroupBitTable(code)) bits->Flip(argument);
  else return false;
  SetPageDirty();
  return true;
}

void HandleTapEvent(const UIEvent& event, int32_t button) {
  const int b = event.parameter;
  if (ToggleListGroup(event.code, b)) return;
  CPlayer& player = CPlayer::Get();
  switch (event.code) {
    case TAP_VAULT:
      SelectVaultFragment(b);
      break;
    case TAP_ITEM:
      SelectEntry(SEL_ITEM, b);
      if (button == 4) BuildQuickSetText(ItemRef::Encode(IK_ITEM, b), nullptr);
      break;
    case TAP_PLAN: SelectEntry(SEL_PLAN, b); break;
    case TAP_STORE: SelectEntry(SEL_STORE, b); break;
    case TAP_BUILD: SelectEntry(SEL_BUILD, b); break;
    case TAP_UNIT: TapUnit(b, button); break;
    case TAP_INTEL_UNIT: TapIntelUnit(b); break;
    case TAP_MODULE:
      SelectEntry(SEL_MODULE, b);
      SetPageDirty();
      break;
    case TAP_AUTO:
      if (CUnit* unit = GetSelectedUnit()) {
        unit->mAutoEquip = !unit->mAutoEquip;
        if (unit->mAutoEquip) AutoEquip::Get().Run(true, true);
        SetPageDirty();
      }
      break;
    case TAP_PERK:
      SelectEntry(SEL_PERK, b);
      if (button == 4) BuildQuickSetText(ItemRef::Encode(IK_PERK, b), nullptr);
      break;
    case TAP_LOADOUTS:
      SelectEntry(kSelLoadout, b);
      // Loadouts: with the right button, Loadout::Apply of loadout b of the player's loadout list;
      break;
    case TAP_EXIT: ClosePage(button); break;
    case TAP_CHANGENAME: StartRename(); break;
    case TAP_MENU_MESSAGE: QuickAdvance(); break;
    case TAP_SHOW_HELP:
      if (TutorialMgr* tutorial = TutorialMgr::Get()) tutorial->OnHelpKey();
      break;
    case TAP_UPGRADE_MODULE:
      if (RModule* module = player.ModuleById(b)) module->StartUpgradeStep();
      SelectEntry(SEL_MODULE, b);
      SetPageDirty();
      break;
    case TAP_RES:
      player.BumpCounter(1);
      SelectTech(b);
      break;
    case HUD_TAP_UNIT: TapBattleUnit(b, false); break;
    case HUD_TAP_UNIT_HEADER: TapBattleUnit(b, true); break;
    case HIT_TOP: ShowPageGroup(b, button); break;
    case ADD_SOME: AddProductionOrder(b, ButtonDirection(button)); break;
    case ADD_SOME5: AddProductionOrder(b, ButtonDirection(button) * 5); break;
    case ADD_SOME10: AddProductionOrder(b, ButtonDirection(button) * 10); break;
    case SUB_SOME: AddRecycleOrder(b, ButtonDirection(button)); break;
    case SUB_SOME5: AddRecycleOrder(b, ButtonDirection(button) * 5); break;
    case SUB_SOME10: AddRecycleOrder(b, ButtonDirection(button) * 10); break;
    case TAP_GRID: TapGrid(b, button); break;
    case TAP_RECYC:
      if (b >= 0) RecycleFromStock(b, ButtonDirection(button) * GetPageSelection().mMultiplier);
      break;
    case TAP_INSIGHT: InsightCommand(b, button); break;
    case SET_MULT: GetPageSelection().mMultiplier = b; break;
    case SAVE_LOADOUT:
      // Loadouts: Loadout::Apply of the player's current loadout, then, with a loadout selected
      // (SelectedIfKind(kSelLoadout) >= 0), Loadout::Capture into it;
      break;
    case RESTORE_LOADOUT:
      // Loadouts: with a loadout selected that is not empty (Loadout::IsEmpty), Loadout::Apply of it,
      // which makes it the player's current loadout;
      break;
    default:  // DRAGITEM, SLOTSET, DRAGSLOT go to the page's OnMessage; other codes are not taps
      break;
  }
}
