/*
 * Supplies the texts of the scrolling information lists, with one shared source object per kind of
 * text. TextSrc::MakeRows takes a source's Text and Width and lays the result out as rows; the
 * derived sources read the current selection each time they are asked, so they hold little state
 * of their own. IntelSrc goes further and swaps its first row for a drawn heading. A source's
 * mRebuild flag is how other code, such as the story page, asks for its rows to be made again.
 */
#include "screens/TextSources.h"

#include "core/math/ScreenCoords.h"
#include "gui/text/MarkupStyles.h"
#include "gui/tree/UIColours.h"
#include "gui/widgets/ScrollList.h"
#include "gui/widgets/TextElements.h"
#include "research/RResearch.h"
#include "research/TechItem.h"
#include "screens/EnemyAnalysis.h"
#include "screens/IntelHeading.h"
#include "screens/UIView.h"
#include "battle/CritterClass.h"
#include "battle/RActor.h"
#include "screens/SelectionInfo.h"
#include "screens/StoryPage.h"
#include "strategy/base/Player.h"
#include "strategy/crew/CUnit.h"
#include "worldmap/RWorldMap.h"
#include "worldmap/Sites.h"
#include "worldmap/WorldLinks.h"
#include "worldmap/WorldMapTexts.h"
#include "worldmap/scavenging/RScav.h"

namespace {

// The role number indexes this table and kRoleAdvice alike, so the two must keep the same order
// and length. The bounds in UnitRoleName and UnitRoleDescription repeat that length.
const char* const kRoleNames[10] = {"Assault", "Scout",  "Sniper",  "Skirmisher", "Heavy",
                                    "Tank",    "Ranged", "Support", "Shaman",     "Priest"};
const char* const kRoleAdvice[10] = {
    "Assault troops are equiped with a balance of armor and firepower.\n\nSome speed is sacrificed for a larger carry "
    "weight.",
    "Scouts focus on speed and stealth, typically with light builds with good agility.\n\nTheir role is to detect and "
    "tag enemy units for other troops to engage.",
    "Snipers use long range weapons and their Marksman skill to score powerful critical hits on their targets.\n\nThey "
    "are weak if caught at close range.",
    "Skirmishers advance quickly to engage the enemy at close quarters.\n\nWith lighter armor and good close range "
    "weapons they can evade and destroy strong long-ranged opponents.",
    "Heavy soldiers carry the largest weapons, the heaviest armor, and will use powered exo-skeletons where "
    "possible.\n\nTheir extra load makes them slow on the battlefield.",
    "Tank styled soldiers focus on strong armor and shields to soak up damage and protect weaker units on the "
    "battlefield.\n\nThey sacrifice firepower and speed for the best defense.",
    "Ranged units are equipped with bulky long range weapons.\n\nThey often work in coordination with Scouts who tag "
    "an enemy for attack, then the Ranged unit can engage from across the map. Their weapons can often be fired even "
    "if the target is out of sight.",
    "Support units use specialized weapons and skills that erode the strength of enemies and boost that of their own "
    "side.",
    "Shamans use psychic powers to fight and enhance their side's soldiers.\n\nThey use light armor to aid agility and "
    "speed.",
    "Priests often carry the Storm Staff to cast powerful Storm Spells.\n\nThey also carry obscure Temporal and Arcane "
    "weapons.\n\nThey use light armor to aid agility and speed.",
};

// These objects last for the whole run, so what they remember, such as the unit last shown,
// outlives the page that used them.
IntelSrc gIntelSrc;
UnitBioSrc gUnitBioSrc;
UnitRoleSrc gUnitRoleSrc;
ResSrc gResSrc;
ScavSrc gScavSrc;
ItemDescSrc gItemDescSrc;

}  // namespace

// An unknown role gives an empty string and not null, because UnitRoleSrc passes the result
// straight into string operations.
const char* UnitRoleName(int role) { return role >= 0 && role < 10 ? kRoleNames[role] : ""; }
const char* UnitRoleDescription(int role) { return role >= 0 && role < 10 ? kRoleAdvice[role] : ""; }

TextSrc::TextSrc() : mTextStyle(0, -1.0f, true), mColour(GetUIColour(kPanelTextColour)) {}

void TextSrc::MakeRows(InterfaceScrollList& list) {
  list.mRowHeight = 0;
  const int w = Width();
  LayoutTextRows(Text(), list, mTextStyle, w, mColour);
  for (UIRect* row : list.children) row->width = static_cast<float>(w + 2);
}

// The first text row serves only as a place holder: its position is copied to the heading and its
// content is thrown away. The analysis text must therefore start with a row that can be lost.
void IntelSrc::MakeRows(InterfaceScrollList& list) {
  TextSrc::MakeRows(list);
  // With no rows there is no position to copy, and front() on an empty list would be undefined.
  if (list.children.empty()) return;
  UIRect* first = list.children.front();
  auto* heading = new IntelSrcHeading;
  heading->SetRect(first->x, first->y, 0, 0);
  // The row is detached before it is deleted, so the list never holds a dead pointer.
  list.RemoveChild(first);
  delete first;
  // AddChild is expected to append, which is what lets pop_back take out this same pointer before
  // it is put in front. The pop removes only the pointer; the heading itself lives on.
  list.AddChild(heading);
  // The heading goes where the first row stood.
  list.children.pop_back();
  list.children.insert(list.children.begin(), heading);
}

std::string IntelSrc::Text() {
  mTextStyle = TextStyle(0, -1.0f, true);
  return EnemyAnalysisText();
}

// A selected scanned enemy takes precedence over the encounter passed in, giving a label of the
// form class, colon, unit name. Otherwise the site type is joined with its grid label, except for
// an Ormhold, which stands without one.
std::string IntelSrcHeading::Label(int32_t encounter) {
  // The selected scanned enemy: its class, and its unit record's name.
  if (const RActor* enemy = UIView::SelectedScanUnit()) {
    const CritterClass* critter = enemy->GetClass();
    std::string label = critter ? critter->mName : "";
    if (const CritterUnit* unit = enemy->GetCritterUnit()) label += ": " + unit->mName;
    return label;
  }
  if (encounter < 0) return "";
  const std::string type = GetSiteTypeName(encounter);
  return type == "Ormhold" ? type : type + " " + GetSiteGridLabel(encounter);
}

void IntelSrcHeading::Draw(const Vec2& position) {
  const int32_t e = GetEncounterAtCell(GetSelectedCell());
  // Without an encounter at the selected cell nothing is drawn, even when a scanned enemy is
  // selected, since the faction comes from the encounter.
  if (e < 0) return;
  DrawIntelHeading(position, WorldEncounters::Get()->Faction(e), Label(e));
}

std::string UnitBioSrc::Text() {
  CUnit* unit = CPlayer::Get().SelectedUnit();
  if (!unit) return "";
  // mShown is only compared here, never followed. It is not reset when the selection becomes
  // empty, so going from a unit to none and back to the same unit does not clear its text again.
  if (unit != mShown) {
    // A crew member newly selected has the biography built afresh.
    unit->mDescription.clear();
    mShown = unit;
  }
  return unit->Description();
}

int UnitBioSrc::Width() { return 2 * UIScreenSize.w + 1024; }

// The role part depends on a selected unit, while the notes on automatic equipping are added in
// every case, so this text is never empty.
std::string UnitRoleSrc::Text() {
  mTextStyle = TextStyle(10, 20.0f, false);
  std::string text;
  if (const CUnit* unit = CPlayer::Get().SelectedUnit())
    text += "\n<|5>" + MarkupTitle(ToUpper(UnitRoleName(unit->mRole))) + "\r\n" + UnitRoleDescription(unit->mRole);
  return text + "\n\n\n\n<|5>" + MarkupTitle("AUTO-EQUIP") +
         "\r\nThe <b1>Auto-Equip<b0> system takes a <b1>Role<b0> as a <b1>Hint<b0> to what items and abilities should "
         "be equipped.\n\n" +
         "Due to lack of items, or a low <b1>Carry Capacity<b0> units may use less equipment than you would want.\n\n" +
         "In that case it is best to switch to <b1>Manual Equip<b0> and choose the right equipment.";
}

std::string ResSrc::Text() {
  mTextStyle = TextStyle(10, 20.0f, false);
  const int tech = GetSelectedTech();
  const TechItem* item = TechAt(tech);
  // TechAt may find nothing for the selected number, and the list is then blank.
  return item ? item->InfoText() : "";
}

// The story page borrows this source instead of having its own, which is why its opening and its
// clicks set mRebuild here. The page pointer is tested first because there may be no current page.
std::string ScavSrc::Text() {
  // While the story page is the current page, the list is its pick.
  if (const ProtoPage* page = CurrentPage(); page && page->mPageId == UILayoutStory::kSlot)
    return UILayoutStory::PickText();
  const RScav& scav = RScav::Get();
  return scav.mHeaderText + "\n\n" + scav.mCollectedText;
}

// The style is set once here because Text does not change it, unlike the sources that set theirs
// on each call.
ItemDescSrc::ItemDescSrc() { mTextStyle = TextStyle(3, -1.0f, true); }

std::string ItemDescSrc::Text() {
  std::string body;
  SelectionInfoText(nullptr, &body);
  return body;
}

IntelSrc& GetIntelSrc() { return gIntelSrc; }
ItemDescSrc& GetItemDescSrc() { return gItemDescSrc; }
UnitBioSrc& GetUnitBioSrc() { return gUnitBioSrc; }
UnitRoleSrc& GetUnitRoleSrc() { return gUnitRoleSrc; }
ResSrc& GetResSrc() { return gResSrc; }
ScavSrc& GetScavSrc() { return gScavSrc; }
// Only raises the flag; the rows stay as they are until the list is next rebuilt, so repeated
// calls cost nothing more.
void MarkScavTextDirty() { gScavSrc.mRebuild = 1; }
