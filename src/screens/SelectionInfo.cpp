/*
 * Turns the player's last selection into a title and a body of marked-up text. SelectionInfoText
 * first resolves a selected slot to the kind and index of its content. It then either writes the
 * texts directly (enemies, perks, crew jobs) or reduces items, modules and orders to one tech
 * index, whose name and ItemBody supply them. On the intel screen the location replaces the result
 * unless an enemy is selected. RefreshPageInfoTitle takes the same path for the title alone.
 */
#include "gui/pages/PageSelection.h"
#include "screens/SelectionInfo.h"

#include "battle/CritterClass.h"
#include "battle/RActor.h"
#include "battle/RArena.h"
#include "gui/pages/ProtoPage.h"
#include "gui/pages/QuadLayout.h"
#include "gui/pages/Slots.h"
#include "gui/text/MarkupStyles.h"
#include "gui/tree/UIPanel.h"
#include "hud/HUD.h"
#include "research/TechItem.h"
#include "screens/MapPanelTexts.h"
#include "strategy/base/ItemRef.h"
#include "strategy/base/Player.h"
#include "strategy/base/ProductionQueue.h"
#include "strategy/crew/CUnit.h"
#include "strategy/crew/CrewManager.h"
#include "strategy/crew/CrewStats.h"
#include "strategy/crew/PerkList.h"
#include "worldmap/Sites.h"
#include "worldmap/WorldMapTexts.h"

namespace {

constexpr int kIntelScreen = 36, kSquadScreen = 37, kDecoyScreen = 43;

// Without a HUD the result is -1, which matches none of the screen constants, so the
// screen-dependent cases are skipped.
int CurrentScreenCode() {
  const HUD* hud = HUD::Get();
  return hud ? hud->CurrentScreenIndex() : -1;
}

// A labelled number: the label in italics, a tab stop, the value.
std::string StatLine(const std::string& label, const std::string& value) {
  return UIColourTag(6) + "<i1>" + label + "<i0><#>\t" + UIColourTag(5) + value + "<#>\n";
}

// The shots one firing of the weapon's effect makes at once.
int ShotsPerFiring(const TechItem& item) {
  // A failed lookup counts as one shot, so ItemBody adds no multiplier.
  WeaponFxValues values;
  return GetWeaponFxValues(item.mFX, values) ? static_cast<int>(values.mMulti) : 1;
}

// The slot class decides the first lines; weight and note follow for any class. Damage, charges
// and ammo are left out at zero or below, while class 2 prints its armour value even at 0.
std::string ItemBody(const TechItem& item) {
  std::string text;
  switch (item.mSlotClass) {
    case 3:
      if (item.mPrimary > 0) text += StatLine("Dmg:", std::to_string(item.mPrimary));
      if (item.mSecondary > 0) text += StatLine("Charges:", std::to_string(item.GetMedicalCharges(false)));
      break;
    case 0:
      if (item.mPrimary > 0) {
        std::string value = std::to_string(item.mPrimary);
        // A damage of 12 with three shots reads "12 [x3]".
        if (const int n = ShotsPerFiring(item); n > 1) value += " [x" + std::to_string(n) + "]";
        text += StatLine("Dmg:", value);
      }
      if (item.mSecondary > 0) text += StatLine("Ammo:", std::to_string(item.GetMedicalCharges(false)));
      break;
    case 2: text += StatLine("Armor:", std::to_string(item.mPrimary)); break;
    default: break;
  }
  // The test is on the float but the output is truncated, so a weight of 0.5 still gets a line,
  // reading 0.
  if (const float weight = item.GetArmourWeight(); weight > 0.0f)
    text += StatLine("Weight:", std::to_string(static_cast<int>(weight)));
  if (!item.mDesc.empty()) {
    std::string note = item.mDesc;
    for (char& c : note)
      if (c == '\n') c = ' ';
    // Breaks inside the description are already spaces here, so the ones left are this one and
    // those the tooltip brings. The loop below resumes at + 2, past the tab it has just inserted.
    note += "\n" + item.Tooltip();
    // Continuation lines start at the tab stop.
    for (size_t at = note.find('\n'); at != std::string::npos; at = note.find('\n', at + 2)) note.insert(at + 1, "\t");
    text += "\r" + UIColourTag(6) + "<i1>Note:<i0><#>\t" + UIColourTag(5) + note + "<#>" + "\n";
  }
  return text + "\r" + "\n";
}

}  // namespace

// The defaults are set first and a case overwrites them only when its lookup succeeds, so a
// selection that resolves to nothing keeps them.
void SelectionInfoText(std::string* title, std::string* body) {
  std::string t = "INFO...", b = "\n\t<i1>Nothing Selected<i0>";
  int kind = GetPageSelection().mKind;
  int sel = SelectedIndex(kind);
  int item = -1, intel = -1;
  const int screen = CurrentScreenCode();

  if (kind == SEL_SLOT) {
    const ProtoPage* page = CurrentPage();
    const ItemRef ref = ItemRef::Decode(page ? SlotContentOf(page->mSlots, sel) : -1);
    // Slot content of another kind becomes -1, which falls through to the switch's default case.
    kind = ref.mKind == IK_ITEM ? SEL_ITEM : ref.mKind == IK_CREW ? SEL_UNIT : ref.mKind == IK_PERK ? SEL_PERK : -1;
    sel = ref.mIndex;
  }
  switch (kind) {
    case SEL_INTEL_UNIT: {
      // Set before the lookup, so a non-negative index without an actor still keeps the location
      // from replacing the texts below.
      intel = sel;
      const RArena* arena = RArena::GetAt(1);
      const std::vector<RActor*>* actors = arena ? &arena->mField.List(0) : nullptr;
      if (actors && sel >= 0 && sel < static_cast<int>(actors->size()))
        if (const CritterClass* critter = (*actors)[static_cast<size_t>(sel)]->GetClass())
          t = critter->mName, b = critter->mDescription;
      break;
    }
    case SEL_PERK:
      if (const CrewManager* crew = CrewManager::Get(); crew && sel >= 0)
        if (const Perk* perk = crew->PerkAt(sel)) t = perk->mName, b = perk->mDescription;
      break;
    case SEL_ITEM:
    case SEL_PLAN:
    case SEL_STORE: item = sel; break;
    case SEL_UNIT:
      // Crew are described by job on the squad and decoy screens only. The range check limits the
      // table index to 0..4.
      if (const CUnit* unit = CPlayer::Get().Unit(sel);
          unit && (screen == kSquadScreen || screen == kDecoyScreen) && unit->mJob >= 0 && unit->mJob < 5)
        t = JobNames[unit->mJob], b = JobDescriptions[unit->mJob];
      break;
    case SEL_MODULE:
      if (const RModule* module = CPlayer::Get().ModuleById(sel)) item = module->mTarget;
      break;
    case SEL_BUILD:
      // An item's order is the item itself; a module's names what it builds.
      if (const Project* project = ProductionItemByCode(sel)) {
        const auto* tech = dynamic_cast<const TechItem*>(project);
        item = tech ? tech->mIndex : project->mTarget;
      }
      break;
    default: break;
  }
  // When no tech is found for the index, the texts from the switch stand.
  if (const TechItem* tech = TechAt(item)) {
    t = tech->mName;
    // Building the body is skipped when the caller wants only the title.
    if (body) b = ItemBody(*tech);
  }
  if (intel < 0 && screen == kIntelScreen) {
    const RArena* arena = RArena::Get();
    // The arena's generation seed serves as the map cell number for both the text and the
    // encounter lookup.
    const int number = arena ? arena->mGenCtx.Seed : -1;
    b = LocationTextIfValid(number);
    t = "Location";
    if (const int e = GetEncounterAtCell(number); e >= 0) t = GetSiteTypeName(e) + " " + GetSiteGridLabel(e);
  }
  if (title) *title = t;
  if (body) *body = b;
}

void RefreshPageInfoTitle() {
  const HUD* hud = HUD::Get();
  ProtoPage* page = hud ? hud->CurrentScreen() : nullptr;
  UILayoutFullscreenQuad* layout = page ? page->AsQuadLayout() : nullptr;
  if (!layout) return;
  SelectionInfoText(&layout->mInfoTitle->mLabel, nullptr);
  layout->mNameButton->visible = false;
}
