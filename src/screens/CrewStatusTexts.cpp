/*
 * Turns a crew member's state into icons, colours and tooltip texts, and works out what fitting or
 * removing an augmentation or Sign does to the stats. CrewStatusIcon picks by kind and hands
 * crippling over to CrippledText, which names the wounded parts and looks through the tech list
 * for a researched replacement. AugmentImpactText takes the selected member, changes one slot on a
 * temporary copy, recalculates it and lists the marked stats that differ.
 */
#include "screens/CrewStatusTexts.h"

#include <memory>

#include "core/math/NumberText.h"
#include "gui/text/MarkupStyles.h"
#include "gui/tree/UIColours.h"
#include "research/TechItem.h"
#include "screens/TextSources.h"
#include "strategy/base/Player.h"
#include "strategy/base/PlayerSave.h"
#include "strategy/crew/CUnit.h"
#include "strategy/crew/CrewStats.h"
#include "strategy/crew/StatBlock.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu, kGrey = 0xFF888888u;

// Indexed together by the duty code, so both tables must keep the same order and length.
const int kWhereIcons[8] = {832, 804, 815, 874, 1005, 866, 837, 1006};
const char* const kWhereTexts[8] = {"In Stasis",       "In Cryo Sleep",          "Dead, in Morgue",
                                    "On Mission",      "Under Treatment",        "Working in Engineering",
                                    "Working in Research", "Working in Medical"};
const char* const kBodyParts[5] = {"Eye", "Brain", "Arm", "Leg", "Torso"};

std::string LoadText(int32_t code, int32_t overload) {
  if (overload >= 0) return "TOO HEAVY!";
  switch (code) {
    case 1002: return "Light Load";
    case 1003: return "Medium Load";
    case 1004: return "Heavy Load";
    default: return "";
  }
}

int32_t ItemOf(int32_t code) { return code >= 0 && code < 1000 ? code : -1; }

// The first item among the slots' contents, then among their former ones.
const TechItem* FirstItem(const CUnit& unit, std::initializer_list<int> slots) {
  // Present contents of all the slots come before any former one: with slot 0 emptied and slot 1
  // filled, slot 1 wins over what slot 0 used to hold.
  for (int s : slots)
    if (const TechItem* item = TechAt(ItemOf(unit.mSlots[s].mContent))) return item;
  for (int s : slots)
    if (const TechItem* item = TechAt(ItemOf(unit.mSlots[s].mPrevious))) return item;
  return nullptr;
}

bool PartResearched(int slot) {
  for (const TechItem* item : GetTechList())
    if (item->mResearched && item->mSlotClass == slot) return true;
  return false;
}

// The stats an item in a body-part or Sign slot touches.
void MarkStats(const TechItem* item, bool marks[ST_COUNT]) {
  if (!item) return;
  if (item->mSlotClass == 15) marks[ST_VISION] = true;
  if (item->mType == TT_SIGNS && item->mPrimary >= 0 && item->mPrimary < 5)
    for (const auto& pair : SignTable[item->mPrimary].mPairs)
      if (pair[0] >= 0 && pair[0] < ST_COUNT) marks[pair[0]] = true;
}

// A signed whole figure, green for a gain and red for a loss.
std::string SignedFigure(int v) { return UIColourTag(v > 0 ? 10 : 9) + SignedIntToString(v) + "<#>"; }

// Cuts the fraction off, so 12.2 and 12.9 both read 12 and a change that small gives no row in the
// impact text.
int Stat(const CUnit& unit, int n) { return static_cast<int>(unit.mStats[n].Current()); }

}  // namespace

void CrewStatusIcon(const CUnit& unit, int kind, int32_t& icon, uint32_t& colour, int32_t& icon2, uint32_t& colour2,
                    std::string* text) {
  icon = icon2 = -1;
  colour = GetUIColour(3);
  colour2 = GetUIColour(4);
  std::string t;
  switch (kind) {
    case CI_CONDITION:
      colour = GetUIColour(9);
      switch (unit.ConditionClass()) {
        case 0: colour = kGrey, t = "Dead"; break;
        case 1:
          icon = 356, icon2 = 365, colour2 = kWhite;
          if (text) t = CrippledText(unit);
          break;
        case 2: icon = 365, colour = kWhite, t = "Serious Wounds"; break;
        default:
          if (unit.HealthRatio() < 0.99f) icon = 366, colour = kWhite, t = "Light Wounds";
          break;
      }
      break;
    case CI_ROLE:
      if (!unit.mAutoEquip) break;
      icon = 640 + unit.mRole;
      t = "Auto-Equip:\t\t" + UIColourTag(3) + "<b1>" + UnitRoleName(unit.mRole) + "<b0><#>";
      break;
    case CI_LOAD:
      // An auto-equipped member who is not selected shows the load values stored on the unit; the
      // selected one and members without auto-equip have theirs worked out now.
      if (unit.mAutoEquip && &unit != CPlayer::Get().SelectedUnit()) {
        icon = unit.mLoadCode, colour = unit.mLoadColour, icon2 = unit.mLoadIcon;
      } else {
        unit.LoadStatus(icon, colour, icon2, GetUIColour(3));
      }
      // The icon number doubles as the load code here: 1003 gives Medium Load, unless icon2 is
      // set, which means overloaded.
      t = LoadText(icon, icon2);
      break;
    case CI_WEAPON:
    case CI_ARMOUR: {
      const TechItem* item = kind == CI_WEAPON ? FirstItem(unit, {0, 1}) : FirstItem(unit, {kArmourSlot});
      if (!item) break;
      icon = item->mIcon;
      t = item->mName;
      break;
    }
    case CI_WHEREABOUTS: {
      const int c = unit.DutyCode();
      if (c < 0 || c > 7) break;
      icon = kWhereIcons[c];
      t = kWhereTexts[c];
      break;
    }
    default: break;
  }
  if (text) *text = t;
}

std::string CrippledText(const CUnit& unit) {
  std::string list;
  bool missing = false;
  for (int slot = kFirstLimbSlot; slot < kSignSlot; ++slot) {
    if (!unit.HasWound(slot)) continue;
    if (!list.empty()) list += ", ";
    list += kBodyParts[slot - kFirstLimbSlot];
    if (!PartResearched(slot)) missing = true;
  }
  // A lone eye or brain has its own wording; with more parts the list is spelled out, as in
  // Crippled Eye, Arm.
  std::string text = list == "Eye" ? "Blinded" : list == "Brain" ? "Brain Damaged" : "Crippled " + list;
  text += " - Augmentation Required!";
  if (missing) text += "\n\r<b1>SUITABLE AUG HAS NOT BEEN RESEARCHED<b0>";
  return text;
}

std::string AugmentImpactText(const TechItem& item) {
  const int slot = item.mSlotClass;
  if (slot < kFirstLimbSlot || slot > kSignSlot) return "";
  CUnit* member = CPlayer::Get().SelectedUnit();
  if (!member) return "";
  member->RecalcIfDirty();
  // The comparison is made on a copy through the saved record; the copy's
  // slot is set without the stock and crafting bookkeeping of a real fit,
  // so drawing the text changes nothing of the game.
  std::unique_ptr<CUnit> copy = CopyCrewMember(*member);
  if (!copy) return "";
  const bool installed = member->SlotItem(slot) == item.mIndex;
  // The slot is emptied in both cases, then filled with the item when it is not the installed one.
  // RecalcStats has to follow, or the copy would keep its old figures.
  copy->StoreInSlotPlain(slot, -1);
  if (!installed) copy->StoreInSlotPlain(slot, item.mIndex);
  copy->RecalcStats();

  std::string text = MarkupHeading("Impact:\n\r");
  if (installed) text += "    [Compared to Non-Aug]\r\n";
  bool marks[ST_COUNT] = {};
  marks[ST_MAXHP] = marks[ST_STR] = marks[ST_DEX] = marks[ST_INT] = true;
  // The outgoing item's stats are marked as well, so that a loss from replacing it shows up next
  // to the gains.
  MarkStats(TechAt(member->SlotItem(slot)), marks);
  if (!installed) MarkStats(&item, marks);

  constexpr int kBreak = -1;
  static const int kOrder[] = {ST_STR,  ST_DEX,   ST_INT,    kBreak,    ST_MAXHP,  ST_VISION,        ST_STEALTH,
                               ST_ORGANIC, kBreak, ST_LIGHT, ST_HEAVY,  ST_ENERGY, ST_PSI,           ST_MEDICAL,
                               ST_ENGINEERING, ST_RESEARCH, ST_SCAVENGING};
  bool pendingBreak = false, wrote = false;
  for (int n : kOrder) {
    if (n == kBreak) {
      pendingBreak = true;
      continue;
    }
    const int mine = Stat(*member, n), theirs = Stat(*copy, n);
    if (!marks[n] || mine == theirs) continue;
    // A group break is held back until a later row is written, so groups without changes leave no
    // empty space.
    if (pendingBreak) text += "\r";
    pendingBreak = false;
    // The sign tells what the item itself brings. Installed, with 12 now and 10 on the copy, the
    // row reads 10 and +2; not installed, with 12 now and 14 on the copy, it reads 14 and +2.
    const int difference = installed ? mine - theirs : theirs - mine;
    text += "            <r>" + MarkupHighlight(std::string(StatShortName(n)) + ":") + "\b         <r>" +
            std::to_string(theirs) + "\b         <r>" + SignedFigure(difference) + "\b" + "\n";
    wrote = true;
  }
  if (!installed && !wrote) text += "<i1>Effects reduced on\naugmented humans.<i0>\r";
  return text + "\n";
}
