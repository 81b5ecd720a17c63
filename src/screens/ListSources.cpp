/*
 * Fills the strategy pages' scroll lists from the game state. Each source's MakeRows picks and
 * orders its entries, reads the open flags from the page selection, and adds title rows and entry
 * rows, either by hand or through the builders in ListGroups. Refresh then does the work that
 * needs no new rows, such as naming the selection in the page header or keeping a crew member
 * selected. The sources are shared single instances reached through the Get functions, and
 * MarkListSourcesDirty asks for their rows to be made again.
 */
#include "screens/ListSources.h"

#include <algorithm>
#include <map>
#include <tuple>
#include <utility>

#include "battle/CritterClass.h"
#include "battle/RActor.h"
#include "battle/RArena.h"
#include "events/EventCodes.h"
#include "gui/pages/PageSelection.h"
#include "gui/pages/PageLayout.h"
#include "gui/pages/ProtoPage.h"
#include "gui/pages/QuadLayout.h"
#include "gui/tree/UIPanel.h"
#include "gui/widgets/ScrollList.h"
#include "hud/MessagePage.h"
#include "research/RResearch.h"
#include "research/ResearchSphere.h"
#include "research/TechItem.h"
#include "screens/IntelRows.h"
#include "screens/ItemSources.h"
#include "screens/ListGroups.h"
#include "screens/ListRows.h"
#include "strategy/base/Player.h"
#include "strategy/base/RModule.h"
#include "strategy/crew/CUnit.h"
#include "strategy/crew/CrewManager.h"
#include "strategy/crew/CrewStats.h"
#include "strategy/crew/PerkList.h"

namespace {

// Must match the group numbers that AbilityGroupOf can return, 0 to 7, and the length of the name
// table in AbilitySrc::MakeRows.
constexpr int kAbilityGroups = 8;

template <class Row>
RowFactory Factory() {
  // Each call makes a new row, which the builders pass to AddListRow and so into the list's tree.
  return [] { return new Row; };
}

// The crew lists' per-frame selection step.
void KeepCrewSelection(int firstKey) {
  // firstKey is -1 when no row was made, for example because every group is closed; the selection
  // then stays.
  if (firstKey < 0 || !CrewSelectionWanted()) return;
  const CUnit* first = CPlayer::Get().Unit(firstKey);
  const CUnit* selected = CPlayer::Get().Unit(SelectedIndex(SEL_UNIT));
  // A listed member that is itself asleep is taken only when none is
  // selected, so that the selection never swaps between sleepers.
  if (!first || (selected && (first->mState == CS_CRYO || first->mState == CS_DEAD))) return;
  // A single call is enough for equipment, flag and page refresh, so the selection index must not
  // be stored directly here.
  SelectCrewRow(firstKey);
}

// The page header of a full-screen page: its middle line emptied, the
// second line naming the selection.
void FillQuadHeader(const std::string& sub) {
  ProtoPage* page = CurrentPage();
  // Pages of other layouts keep their headers, and either label may be absent on a page that does
  // have the layout.
  if (!page || !page->AsQuadLayout()) return;
  if (page->mHeaderTitle) page->mHeaderTitle->mLabel.clear();
  if (page->mHeaderSub) page->mHeaderSub->mLabel = sub;
}

std::string SelectedTechName() {
  const TechItem* item = TechAt(GetSelectedTech());
  return item ? item->DisplayName() : "";
}

}  // namespace

// ---- orders

bool CompareSquadCrew(const CUnit& a, const CUnit& b) {
  // Clamping puts all classes from 2 up on one level, so they do not separate two members.
  const int ca = std::clamp(a.ConditionClass(), 0, 2), cb = std::clamp(b.ConditionClass(), 0, 2);
  // Compares the shown state and the cached skill, not the live values, so the order holds still
  // between calls of SnapshotUnitStates. With equal state, job and condition, a skill of 55 comes
  // before one of 40.
  if (a.mShownState != b.mShownState) return a.mShownState < b.mShownState;
  if (a.mJob != b.mJob) return a.mJob < b.mJob;
  if (ca != cb) return ca > cb;
  if (a.mCachedJobSkill != b.mCachedJobSkill) return a.mCachedJobSkill > b.mCachedJobSkill;
  return a.mName > b.mName;
}

bool CompareScannedEnemies(const RActor& a, const RActor& b) {
  const int ba = EnemyBadgeValue(a), bb = EnemyBadgeValue(b);
  // Higher badge values come first. Equal ones are ordered by rising unit id, where an actor
  // without a critter unit counts as 0.
  if (ba != bb) return ba > bb;
  const CritterUnit* ua = a.GetCritterUnit();
  const CritterUnit* ub = b.GetCritterUnit();
  return (ua ? ua->mId : 0) < (ub ? ub->mId : 0);
}

int AbilityGroupOf(const TechItem& item) {
  // The first matching flag decides, so the order of the tests matters: an ability with both the
  // temporal and the kinetic flag lands in group 2, not 3. The numbers are positions in the name
  // table of AbilitySrc::MakeRows.
  if (item.HasFlag(TF_TEMPORAL)) return 2;  // Time
  if (item.HasFlag(TF_TRANCE)) return 0;
  if (item.HasFlag(TF_BUFF)) return 1;
  if (item.HasFlag(TF_KINETIC)) return 3;
  if (item.HasFlag(TF_ENERGY)) return 4;
  if (item.HasFlag(TF_BIO)) return 5;
  if (item.HasFlag(TF_PSI)) return 6;
  return 7;
}

// Copies the live state and job skill into the fields that CompareSquadCrew reads. Until it runs
// again, a changed state or skill does not move anyone in the squad order.
void SnapshotUnitStates() {
  for (CUnit* crew : CPlayer::Get().mCrew) {
    if (!crew) continue;
    crew->mShownState = crew->mState;
    crew->mCachedJobSkill = CrewSkillForJob(crew->mStats, crew->mJob);
  }
}

// ---- crew

UnitSrc::UnitSrc() { mSortOrders = GetUnitSortOrders(false); }

// Decides who gets a row; MakeRows asks it for every crew slot that is filled.
bool UnitSrc::Lists(const CUnit& crew) const { return crew.ConditionClass() > 0 && crew.mState == CS_AWAKE; }

void UnitSrc::MakeRows(InterfaceScrollList& list) {
  GroupedRowsBuilder rows(Factory<UIListUnit>(), *this, list, GetPageSelection().mGroups.mCrew, TAP_CATS_UNIT, TAP_UNIT,
                          HelpCode());
  const std::vector<CUnit*> crew = CPlayer::Get().mCrew;
  // The position in the full crew list is the row key, so empty slots are skipped without
  // renumbering the others.
  for (size_t i = 0; i < crew.size(); ++i)
    if (crew[i] && Lists(*crew[i])) rows.Add(int(i));
  // Kept for Refresh, which repeats the selection step without making rows.
  mFirstKey = rows.Finish();
  KeepCrewSelection(mFirstKey);
}

// A rebuild still to come makes the rows again and chooses from them: the
// first key of an older build may name someone no longer listed.
void UnitSrc::Refresh() {
  if (!mRebuild) KeepCrewSelection(mFirstKey);
}

CryoSrc::CryoSrc() { mSortOrders = GetUnitSortOrders(true); }

bool CryoSrc::Lists(const CUnit& crew) const {
  // Reserve and departed members are left out whatever the sort order.
  if (crew.mState == CS_RESERVE || crew.mState == CS_GONE) return false;
  // Members of condition class 0 appear only under the cryo sort order or once the morgue
  // reanimator is done. Under other orders a class of at least 1 is needed.
  return mSortIndex == kCryoSortIndex || IsMorgueReanimatorDone() || crew.ConditionClass() > 0;
}

void SquadSrc::MakeRows(InterfaceScrollList& list) {
  CPlayer& player = CPlayer::Get();
  // Gathered separately because FilteredRowsBuilder keeps the order it is given: sorting first
  // puts each job group in order.
  std::vector<CUnit*> crew;
  for (CUnit* unit : player.mCrew)
    if (unit && unit->ConditionClass() >= 2 && unit->DutyCode() != 1) crew.push_back(unit);
  std::stable_sort(crew.begin(), crew.end(), [](const CUnit* a, const CUnit* b) { return CompareSquadCrew(*a, *b); });
  // The filtered vector's positions are not crew indices, so the key is looked up with IndexOf.
  // The job filter then drops members who are not awake or are changing state, even though they
  // passed the loop above.
  mFirstKey = FilteredRowsBuilder<CUnit>(list, crew, Factory<UIListSquad>(), GetJobsFilter(), 66,
                                         [&player](const CUnit& unit) { return player.IndexOf(&unit); });
  KeepCrewSelection(mFirstKey);
}

void SquadSrc::Refresh() {
  // Waits for a pending rebuild for the same reason as UnitSrc::Refresh.
  if (!mRebuild) KeepCrewSelection(mFirstKey);
}

void MultiSrc::MakeRows(InterfaceScrollList& list) {
  // Both sources add to the same list, so the second one's rows follow the first one's. Either
  // pointer may be null.
  if (mFirst) mFirst->MakeRows(list);
  if (mSecond) mSecond->MakeRows(list);
}

void MultiSrc::Refresh() {
  if (mFirst) mFirst->Refresh();
  if (mSecond) mSecond->Refresh();
}

// ---- modules

void ModuleSrc::MakeRows(InterfaceScrollList& list) {
  struct Group {
    const char* label;
    int first, last, index;
  };
  // Each entry is a label, the first and last module id, both included, and the group's number.
  // That number is both the open flag's index and the argument of the title's tap command, so it
  // must stay the same in both uses.
  static const Group kCore{"Core Modules", 39, 49, 0}, kRing{"Ring Modules", 21, 38, 1},
      kDefences{"Defenses", 50, 57, 2};
  std::vector<Group> groups;
  if (mDefences) groups = {kDefences};
  else groups = {kCore, kRing};
  list.mRowHeight = 0;
  CPlayer& player = CPlayer::Get();
  const PageGroups& state = GetPageSelection().mGroups;
  for (const Group& g : groups) {
    const bool open = state.mModules.IsOpen(g.index);
    // Added before the modules are looked up, so a group without modules still shows its title.
    list.AddChild(MakeTitleRow(float(int(list.width)), open, g.label, UIRect::Command{TAP_MODULEGROUP, g.index}));
    if (!open) continue;
    std::vector<int> ids;
    // Ids without a module or without a tech are dropped here; the sort below relies on this, as
    // it uses Tech() without a check.
    for (int id = g.first; id <= g.last; ++id)
      if (const RModule* m = player.ModuleById(id); m && m->Tech()) ids.push_back(id);
    // Core modules stay in id order. The others run by falling tech index, then falling level:
    // (12,1), (9,5), (12,3) becomes (12,3), (12,1), (9,5).
    if (g.index != 0)
      std::stable_sort(ids.begin(), ids.end(), [&player](int a, int b) {
        const RModule* ma = player.ModuleById(a);
        const RModule* mb = player.ModuleById(b);
        return std::make_pair(ma->Tech()->mIndex, ma->mLevel) > std::make_pair(mb->Tech()->mIndex, mb->mLevel);
      });
    for (int id : ids) {
      auto* row = new UIListModule;
      row->mKey = id;
      row->mEvent = UIRect::Command{TAP_MODULE, id};
      row->mTooltip = UIRect::Command{38, id};
      // Only the argument is filled in, so the button keeps the event code it was made with.
      row->mUpgrade->mEvent.argument = id;
      row->mUpgrade->mTooltip = UIRect::Command{37, id};
      AddListRow(list, row);
    }
  }
}

void ModuleSrc::Refresh() {
  const RModule* module = CPlayer::Get().ModuleById(SelectedIndex(SEL_MODULE));
  FillQuadHeader(module && module->Tech() ? module->Tech()->DisplayName() : "");
}

// ---- perks and abilities

void PerkSrc::MakeRows(InterfaceScrollList& list) {
  list.mRowHeight = 0;
  CrewManager* manager = CrewManager::Get();
  const CUnit* crew = CPlayer::Get().Unit(SelectedIndex(SEL_UNIT));
  // Perk requirements are tested against the selected crew member, so without one the list stays
  // empty.
  if (!manager || !crew) return;
  const RResearch* research = RResearch::Get();
  // Without research state the mask and the count are 0, and perks are tested as if nothing had
  // been gained.
  const uint64_t insights = research ? research->mInsightMask : 0;
  const int completions = research ? research->mResearchCompletions : 0;
  PageGroups& state = GetPageSelection().mGroups;
  int group = -1;
  bool open = true;
  // Points at the category of the last perk that passed, and is null before the first one.
  const std::string* category = nullptr;
  // Starts behind the traits, which hold the lower indices of the same table.
  for (int i = manager->TraitCount(); i < manager->PerkCount(); ++i) {
    const Perk* perk = manager->PerkAt(i);
    if (!perk || !PerkRequirementMet(*perk, *crew, insights, completions)) continue;
    // A title is made whenever the category changes, so perks of one category must stand together
    // in the table: A, A, B, A gives three titles, numbered 0, 1 and 2. A category with no passing
    // perk takes no number.
    if (!category || *category != perk->mCategory) {
      category = &perk->mCategory;
      ++group;
      // The categories come from the perk table: past the flags there are,
      // new ones are added open.
      state.mPerks.Grow(group + 1, true);
      open = state.mPerks.IsOpen(group);
      list.AddChild(MakeTitleRow(float(int(list.width)), open, perk->mCategory, UIRect::Command{TAP_PERKGROUP, group}));
    }
    if (!open) continue;
    auto* row = new UIListPerk;
    row->mKey = i;
    row->mEvent = UIRect::Command{TAP_PERK, i};
    row->mTooltip = UIRect::Command{70, i};
    AddListRow(list, row);
  }
}

void AbilitySrc::MakeRows(InterfaceScrollList& list) {
  list.mRowHeight = 0;
  // A copy, because the sort reorders it and the shared tech list is indexed by position
  // elsewhere.
  std::vector<TechItem*> techs = GetTechList();
  std::stable_sort(techs.begin(), techs.end(), [](const TechItem* a, const TechItem* b) { return a->mIndex > b->mIndex; });
  static const char* const kNames[kAbilityGroups] = {"Trance", "Buff", "Time", "Kinetic", "Energy", "Bio", "Psychic", "Misc"};
  const PageGroups& state = GetPageSelection().mGroups;
  for (int g = 0; g < kAbilityGroups; ++g) {
    bool titled = false;
    for (const TechItem* item : techs) {
      if (!item || item->mType != TT_ABILITY || !item->mResearched || AbilityGroupOf(*item) != g) continue;
      // The title waits for the first matching item, so an empty group shows nothing. That item
      // also decides whether to go on: in a closed group the loop stops right after the title.
      if (!titled) {
        titled = true;
        list.AddChild(MakeTitleRow(float(int(list.width)), state.mAbilities.IsOpen(g), kNames[g],
                                   UIRect::Command{TAP_ABILITYGROUP, g}));
        if (!state.mAbilities.IsOpen(g)) break;
      }
      auto* row = new UIListItem;
      row->mKey = item->mIndex;
      row->mEvent = UIRect::Command{TAP_ITEM, item->mIndex};
      row->mTooltip = UIRect::Command{69, item->mIndex};
      AddListRow(list, row);
    }
  }
}

// ---- research

void ResearchSpheresSrc::MakeRows(InterfaceScrollList& list) {
  list.mRowHeight = 0;
  CPlayer::Get().SetDirty();
  static const char* const kNames[3] = {"Current", "Future", "Complete"};
  std::vector<int> groups[3];
  for (int n = 0; n < SphereCount(); ++n) {
    // The state is also the group number, the name's position and the open flag's index. States
    // outside 0 to 2 get no row.
    const int s = ResearchSphere::GetState(n);
    if (s >= 0 && s < 3) groups[s].push_back(n);
  }
  const PageGroups& state = GetPageSelection().mGroups;
  for (int g = 0; g < 3; ++g) {
    if (groups[g].empty()) continue;
    const bool open = state.mSpheres.IsOpen(g);
    list.AddChild(MakeTitleRow(float(int(list.width)), open, kNames[g], UIRect::Command{TAP_RESSPHERESGROUP, g}));
    if (!open) continue;
    for (int n : groups[g]) {
      auto* row = new UIListResSphere;
      row->mKey = n;
      // Tells the row that its sphere is not available yet.
      row->mFuture = g == ResearchSphere::kUnavailable ? 1 : 0;
      row->mTooltip = UIRect::Command{68, n};
      AddListRow(list, row);
    }
  }
}

void ResearchSpheresSrc::Refresh() { FillQuadHeader(SelectedTechName()); }

ResearchArchiveSrc::ResearchArchiveSrc() {
  mSortOrders = GetTechSortOrders();
  // The builder limits this index to the orders there are, so a shorter table would fall back to
  // its last order.
  mSortIndex = 3;
}

void ResearchArchiveSrc::MakeRows(InterfaceScrollList& list) {
  // The two -1 codes leave the rows' mEvent and mTooltip untouched; only the titles get commands.
  GroupedRowsBuilder rows(Factory<UIListResArc>(), *this, list, GetPageSelection().mGroups.mArchive, TAP_RESARCGROUP, -1, -1);
  const std::vector<TechItem*>& techs = GetTechList();
  // Starts at 1, so tech entry 0 is never listed. The position in the list is the row key.
  for (size_t i = 1; i < techs.size(); ++i)
    if (techs[i] && techs[i]->mResearched) rows.Add(int(i));
  rows.Finish();
}

void ResearchArchiveSrc::Refresh() { FillQuadHeader(SelectedTechName()); }

// ---- scanned enemies

void IntelUnitSrc::MakeRows(InterfaceScrollList& list) {
  list.mRowHeight = 0;
  RArena* arena = RArena::GetAt(kScanArena);
  if (!arena) return;
  // The scan arena's lists are read directly: the current arena stays.
  const std::vector<RActor*>& all = arena->mField.List(0);
  // Maps each actor to its position in list 0, which serves as the row key and is turned back into
  // an actor by ScannedEnemyAt.
  std::map<const RActor*, int> indexOf;
  for (size_t i = 0; i < all.size(); ++i) indexOf[all[i]] = int(i);
  std::vector<RActor*> listed;
  std::map<const RActor*, int> counts;
  for (RActor* enemy : arena->mField.List(2)) {
    // An enemy missing from list 0 has no key and is skipped. The key lambda below depends on
    // this, since operator[] would otherwise insert a 0.
    if (!enemy || !SideIter::Passes(*enemy, SIF_ACTIVE) || !indexOf.count(enemy)) continue;
    // Enemies of the same kind share one row, which the first one found stands for: three alike
    // give one listed actor with a count of 3.
    auto same = std::find_if(listed.begin(), listed.end(), [enemy](const RActor* e) { return SameEnemyKind(*e, *enemy); });
    if (same != listed.end()) {
      ++counts[*same];
      continue;
    }
    listed.push_back(enemy);
    counts[enemy] = 1;
  }
  std::stable_sort(listed.begin(), listed.end(),
                   [](const RActor* a, const RActor* b) { return CompareScannedEnemies(*a, *b); });
  // A help code of 0 means no tooltip, as the builder sets one only for codes above 0.
  FilteredRowsBuilder<RActor>(list, listed, Factory<UIListIntel>(), GetIntelFilter(), 0,
                              [&indexOf](const RActor& e) { return indexOf[&e]; });
  // The counts are filled in afterwards because the builder knows nothing of them. Rows sit one
  // level down, inside their holders, and the cast passes over children that are not enemy rows.
  for (UIRect* holder : list.children)
    for (UIRect* child : holder->children)
      if (auto* row = dynamic_cast<UIListIntel*>(child))
        if (const RActor* enemy = ScannedEnemyAt(row->mKey)) row->mCount = counts[enemy];
}

// ---- the message text

MessageSrc::MessageSrc() {
  mWidth = 436;
  mTextStyle = TextStyle(9, 20.0f, false);
}

std::string MessageSrc::Text() {
  // The message page's own text comes with that page; until then the shown
  // message's whole body, page after page.
  std::string text;
  // Without a current message the text is empty. Every line ends with a line break, the last one
  // included, and the pages follow each other without a gap.
  if (const UIMessage* page = UIMessage::Get())
    for (const auto& lines : page->Pages())
      for (const std::string& line : lines) text += line + "\n";
  return text;
}

// ---- the shared sources

UnitSrc& GetCrewList() {
  // A function-local static is made on the first call and lasts until the program ends, so callers
  // may keep the reference. The other Get functions work alike.
  static UnitSrc source;
  return source;
}
CryoSrc& GetCryoList() {
  static CryoSrc source;
  return source;
}
SquadSrc& GetSquadSource() {
  static SquadSrc source;
  return source;
}
MultiSrc& GetSquadList() {
  // Holds pointers to two other shared sources, whose Get functions make them first if needed.
  static MultiSrc source(&GetSquadSource(), &GetSquadItemList());
  return source;
}
ModuleSrc& GetModuleList() {
  // Modules and defences share one class; the flag picks the groups, so each list has its own
  // instance.
  static ModuleSrc source(false);
  return source;
}
ModuleSrc& GetDefenceList() {
  static ModuleSrc source(true);
  return source;
}
PerkSrc& GetPerkList() {
  static PerkSrc source;
  return source;
}
AbilitySrc& GetAbilityList() {
  static AbilitySrc source;
  return source;
}
ResearchSpheresSrc& GetSphereList() {
  static ResearchSpheresSrc source;
  return source;
}
ResearchArchiveSrc& GetArchiveList() {
  static ResearchArchiveSrc source;
  return source;
}
IntelUnitSrc& GetHostilesList() {
  static IntelUnitSrc source;
  return source;
}
MessageSrc& GetMessageText() {
  static MessageSrc source;
  return source;
}

void MarkListSourcesDirty() {
  // Only sets flags and makes no rows. While its flag is set, the crew and squad Refresh leave the
  // selection alone. A new shared source must be added here to be rebuilt with the rest.
  for (ScrollSrc* s : std::initializer_list<ScrollSrc*>{
           &GetCrewList(), &GetCryoList(), &GetSquadSource(), &GetSquadList(), &GetModuleList(), &GetDefenceList(),
           &GetPerkList(), &GetAbilityList(), &GetSphereList(), &GetArchiveList(), &GetHostilesList(),
           &GetMessageText()})
    s->mRebuild = 1;
}
