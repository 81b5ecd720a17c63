// The facts themselves. Each one the table knows is a "bool Name(...)" line
// with *_STRING arguments, so the registration list below can be rebuilt
// from this file (the fact "FunctionTableInit").

#include <cstdlib>

#include "app/clock/GameClock.h"
#include "battle/RArena.h"
#include "battle/RBattle.h"
#include "battle/RBattlefield.h"
#include "core/dev/GameCodeNames.h"
#include "cutscenes/CutsceneControl.h"
#include "cutscenes/TutorialFacts.h"
#include "cutscenes/TutorialMgr.h"
#include "events/StoryDB.h"
#include "events/StoryEntry.h"
#include "events/messages/EventMessage.h"
#include "events/scheduler/EventScheduler.h"
#include "events/screen/REvents.h"
#include "gui/pages/ProtoPage.h"
#include "hud/BigPanel.h"
#include "hud/Fireteams.h"
#include "hud/HUD.h"
#include "research/TechItem.h"
#include "strategy/base/Player.h"
#include "strategy/crew/CUnit.h"
#include "worldmap/Lander.h"
#include "worldmap/RWorldMap.h"
#include "worldmap/Sites.h"
#include "worldmap/WorldLinks.h"

// The fact argument type, written without a scope so that the list builder
// reads the declaration lines as they are.
using Text = const std::string&;

namespace {

// A number argument: its leading sign and digits, 0 without any.
int Number(const std::string& text) { return std::atoi(text.c_str()); }

// Goes from name to table index to item. The facts test the result for null before using it, so a
// name that gives no item makes them false.
TechItem* Tech(const std::string& name) { return TechAt(FindTechIndex(name)); }

HUD* Hud() { return HUD::Get(); }
// Without a HUD this gives -1, which InProto and CurrentPageId turn down; LazyResearch takes a
// negative screen as the case where its wait may run.
int Screen() { return Hud() ? Hud()->CurrentScreenIndex() : -1; }

// The page object of that name among the big panel's pages.
ProtoPage* PageNamed(const std::string& name) {
  HUD* hud = Hud();
  BigPanel* panel = hud ? hud->GetBigPanel() : nullptr;
  if (!panel) return nullptr;
  // The fixed slots are searched before the extra pages, so a name found in both gives the slot's
  // page. Empty slots are skipped.
  for (int id = 0; id < BigPanel::kPageSlots; ++id)
    if (ProtoPage* page = panel->Page(id); page && page->mName == name) return page;
  for (ProtoPage* page : panel->ExtraPages())
    if (page && page->mName == name) return page;
  return nullptr;
}

CUnit* Selected() { return CPlayer::Get().SelectedUnit(); }

const StoryEntry* Entry(const std::string& name) {
  const StoryDB* story = StoryDB::Get();
  return story ? story->FindEntry(name) : nullptr;
}

// The world-map cell of the site of the entry's encounter, -1 when the entry,
// its encounter or the site is missing.
int32_t EntrySiteCell(const std::string& name) {
  const StoryEntry* entry = Entry(name);
  const int32_t e = entry ? entry->GetEncounter() : -1;
  const WorldEncounters* table = WorldEncounters::Get();
  // A missing entry arrives here as e = -1 and leaves as s = -1. Each index is checked against its
  // own table before it is used, so a failed step falls through to the final -1.
  const int32_t s = e >= 0 && e < table->Count() ? table->Site(e) : -1;
  return s >= 0 && s < static_cast<int32_t>(SiteList().size()) ? GetSite(s).mCell : -1;
}

// Module slot ids 21 to 70 holding the item and meeting the test.
template <class Test>
bool AnyModule(const TechItem* item, const Test& test) {
  if (!item) return false;
  // The search ends at the first module that passes. A module of the same item that fails the test
  // doesn't end it, so one finished module is enough for BuiltModule while others are still
  // queued.
  for (int id = 21; id <= 70; ++id)
    if (RModule* m = CPlayer::Get().ModuleById(id); m && m->mTarget == item->mIndex && test(*m)) return true;
  return false;
}

// The id goes unchecked to IsNudged and TriggerSeen, which both answer false for a negative id.
int TriggerId(const std::string& name) { return CustomEventCodeNames().IndexOf(name.c_str()); }

}  // namespace

// The facts keep to a namespace of their own; the two the rest of the game
// calls by name stand outside it.
namespace TutorialFacts {

bool VaultReportScrolled() {
  // Strategy screens: the vault page's report list scrolled to at least 2.0;
  return false;
}

}  // namespace TutorialFacts

bool ShowingBattleReport() {
  const EventMessage* shown = LastMessage().message;
  const HUD* hud = HUD::Get();
  // A last message alone is not enough: the message screen must also be the current one, and the
  // message must have the long form.
  return shown && hud && hud->CurrentScreenIndex() == HUD::kMessage && shown->Form() == kFormLong;
}

namespace TutorialFacts {

bool InBattle() {
  const RArena* arena = RArena::Get();
  return arena && arena->mBattle;
}
bool InMenu() {
  // A current menu whose index is -1 counts as no menu.
  return Hud() && Hud()->CurrentMenu() && Hud()->CurrentMenu()->Index() != -1;
}
bool InProto() {
  return Screen() - HUD::kFirstPage >= 0 && Screen() - HUD::kFirstPage <= 29;
}
bool InCutscene() {
  return IsCutscenePlaying();
}
bool CrewAwake() {
  int n = 0;
  for (int i = 0; i < CPlayer::Get().CrewCount(); ++i)
    if (const CUnit* u = CPlayer::Get().Unit(i); u && u->mState != CS_DEAD && u->mTargetState == CS_AWAKE) ++n;
  return n > 5;
}
bool CrewSquad() {
  std::vector<CUnit*> squad;
  CPlayer::Get().CollectSquad(squad, false);
  int n = 0;
  for (const CUnit* u : squad)
    if (u && u->ConditionClass() > 1) ++n;
  return n >= 6;
}
bool SelectedLocation(Text STORY_STRING) {
  const int32_t cell = EntrySiteCell(STORY_STRING);
  // The cell is tested first because a missing site gives -1, which would otherwise equal a
  // selection of -1.
  return cell >= 0 && GetSelectedCell() == cell;
}
bool SelectedMissionTarget(Text STORY_STRING) {
  const int32_t cell = EntrySiteCell(STORY_STRING);
  const Lander& lander = Lander::Live();
  // The target cell counts only while the lander is away from home, so a target left from an
  // earlier trip doesn't pass.
  return cell >= 0 && lander.mState != LANDER_HOME && lander.mTargetCell == cell;
}
bool LaunchedTo(Text STORY_STRING) {
  (void)STORY_STRING;
  const int32_t state = Lander::Live().mState;
  return state == LANDER_TRAVELLING || state == LANDER_ARRIVED;
}
bool Dragging() {
  return FireteamDrag::Get().IsDragging();
}
bool ResearchAvailable(Text TECH_STRING) {
  const TechItem* t = Tech(TECH_STRING);
  return t && t->IsAvailable() && Screen() != HUD::kMessage;
}
bool Researched(Text TECH_STRING) {
  const TechItem* t = Tech(TECH_STRING);
  return t && t->mResearched;
}
bool Researching(Text TECH_STRING) {
  const TechItem* t = Tech(TECH_STRING);
  // Stays true once the research is done, so a condition met by starting a project is not lost
  // when it finishes. Building treats built and queued items the same way.
  return t && (t->mResearched || t->IsCurrentProject());
}
bool Built(Text TECH_STRING) {
  const TechItem* t = Tech(TECH_STRING);
  return t && t->mBuiltCount > 0;
}
bool Building(Text TECH_STRING) {
  const TechItem* t = Tech(TECH_STRING);
  return t && (t->mBuiltCount > 0 || t->mQueued);
}
bool BuildingModule(Text TECH_STRING) {
  return AnyModule(Tech(TECH_STRING), [](const RModule& m) { return m.mDone || m.mQueued; });
}
bool BuiltModule(Text TECH_STRING) {
  return AnyModule(Tech(TECH_STRING), [](const RModule& m) { return m.mDone; });
}
bool CanBuild(Text TECH_STRING) {
  TechItem* t = Tech(TECH_STRING);
  return t && t->MaxCraftable() > 0;
}
bool MessageOpen() {
  return Screen() == HUD::kMessage;
}
bool MessagePageNotOne() {
  const EventMessage* shown = LastMessage().message;
  return MessageOpen() && shown && shown->mPage > 0;
}
bool StoryPending(Text STORY_STRING) {
  const StoryEntry* entry = Entry(STORY_STRING);
  // The story facts compare with "greater than", not equality, so they stay true at each later
  // status.
  return entry && entry->mStatus > STORY_LOCKED;
}
bool StoryStarted(Text STORY_STRING) {
  const StoryEntry* entry = Entry(STORY_STRING);
  return entry && entry->mStatus > STORY_INTRO_READ;
}
bool StoryPendingOutro(Text STORY_STRING) {
  const StoryEntry* entry = Entry(STORY_STRING);
  return entry && entry->mStatus > STORY_RUNNING;
}
bool StoryMessageReady(Text STORY_STRING) {
  const StoryDB* story = StoryDB::Get();
  const StoryEntry* entry = story ? story->FindEntry(STORY_STRING) : nullptr;
  const REvents* screen = REvents::Get();
  // The match is by title on the front message in play, so two entries sharing a title can't be
  // told apart. The list is tested for empty before its front is read.
  return entry && screen && !screen->InPlay().empty() && screen->InPlay().front()->Title() == entry->Title();
}
bool StoryReady(Text STORY_STRING) {
  return StoryStarted(STORY_STRING) || StoryMessageReady(STORY_STRING);
}
bool Panel(Text PAGE_STRING) {
  const ProtoPage* page = PageNamed(PAGE_STRING);
  return page && page->mPageId == CurrentPageId();
}
bool PanelAvailable(Text PAGE_STRING) {
  ProtoPage* page = PageNamed(PAGE_STRING);
  return page && page->IsAvailable();
}
bool PendingBattle() {
  return EventScheduler::Get().PendingLanderEvent() != nullptr;
}
bool BattleStarted() {
  return InBattle();
}
bool BattleActive() {
  return InBattle() && BattleClock::sPhase[1] > 0.01f;
}
bool BattleOver() {
  const RArena* arena = RArena::Get();
  return arena && arena->mBattle && arena->mBattle->mState > 2;
}
bool CombatAction(Text NUMBER_STRING) {
  const int n = Number(NUMBER_STRING);
  const int s = ActionSlotOfCommand(n);
  // Slots 1 to 3 are read from the squad settings and need no battlefield; the other slots are
  // read from the live one and give false without it. A negative slot is false too.
  if (s >= 1 && s <= 3) return RBattlefield::SquadSetting(s, 0) == n;
  RBattlefield* field = RBattlefield::Get();
  return s >= 0 && field && *field->GetActionSlot(s) == n;
}
bool SetFormation() {
  return RBattlefield::SquadRow(0)[3] != 6;
}
bool FastTime() {
  // Level 3 is neither fast nor paused: this fact needs more than 3 and GamePaused less than 3.
  return GameClock::SpeedLevel() > 3;
}
bool GamePaused() {
  return GameClock::SpeedLevel() < 3;
}
bool UnitAuto() {
  return Selected() && Selected()->mAutoEquip;
}
bool UnitUnequipped() {
  return Selected() && Selected()->mSlots[0].mContent < 0;
}
bool UnitEquipped(Text TECH_STRING) {
  const CUnit* u = Selected();
  const int index = FindTechIndex(TECH_STRING);
  // An empty slot holds a negative content, so without the index test an unknown name with index
  // -1 could match an empty slot.
  return u && index >= 0 && (u->mSlots[0].mContent == index || u->mSlots[1].mContent == index);
}
bool LazyResearch(Text SECONDS_STRING) {
  if (Panel("Research")) return true;
  bool available = false;
  // Availability is looked up only with no screen current. On another screen it stays false, and
  // the wait is cleared below.
  if (Screen() < 0)
    if (ProtoPage* page = PageNamed("Research")) available = page->IsAvailable();
  TutorialMgr* mgr = TutorialMgr::Get();
  if (!mgr) return false;
  // Evaluating this fact changes state: the wait restarts whenever Research can't be opened from
  // here. Delay reads the same wait time, so it is set back too.
  if (!available) mgr->ClearWaitTime();
  return mgr->WaitTime() > static_cast<float>(Number(SECONDS_STRING));
}
bool PlayerHasEvac() {
  return (CPlayer::Get().mFlags & 0x400000u) != 0;
}
bool Delay(Text SECONDS_STRING) {
  const TutorialMgr* mgr = TutorialMgr::Get();
  return mgr && mgr->WaitTime() > static_cast<float>(Number(SECONDS_STRING));
}
bool TipActiveTime(Text SECONDS_STRING) {
  const TutorialMgr* mgr = TutorialMgr::Get();
  // Without a current step the time is 0, so a count of 0 or more gives false.
  return mgr && mgr->CurrentStepTime() > static_cast<float>(Number(SECONDS_STRING));
}
bool SelectedUnitHasStar() {
  return Selected() && Selected()->FreePerkSlots() > 0;
}
bool SelectedUnitHasPerk() {
  const CUnit* u = Selected();
  if (!u) return false;
  for (int slot = 11; slot <= 14; ++slot)
    if (u->mSlots[slot].mContent >= 0) return true;
  return false;
}
bool Nudged(Text TRIGGER_STRING) {
  const TutorialMgr* mgr = TutorialMgr::Get();
  // A nudge fades, unlike a seen trigger: one zoom adds 1.0, and the overlay update takes off 0.1
  // per unit of frame time, so the fact holds for about 9 units before falling below 0.1.
  return mgr && mgr->IsNudged(TriggerId(TRIGGER_STRING));
}
bool Custom(Text TRIGGER_STRING) {
  const TutorialMgr* mgr = TutorialMgr::Get();
  return mgr && mgr->TriggerSeen(TriggerId(TRIGGER_STRING));
}
bool FunctionTableInit() {
  // Init registers the list compiled into the program, then Update rewrites the list from the
  // source. The rewritten list takes effect only after the next build.
  Tutorial::Facts().Init();
  return Tutorial::Facts().Update();
}

}  // namespace TutorialFacts

int CurrentPageId() {
  const int page = Screen() - HUD::kFirstPage;
  // With the first page at 15, screen 26 gives page 11, and screens past 44 give -1.
  return Screen() >= 0 && page >= 0 && page <= 29 ? page : -1;
}

namespace Tutorial {

FunctionTable& Facts() {
  // Built on the first call and empty until Init runs; before that each lookup fails and its fact
  // is false.
  static FunctionTable table("src/cutscenes/TutorialFactList.cpp", "cutscenes/TutorialFactList.inl");
  return table;
}

void FunctionTable::Init() {
  using namespace TutorialFacts;
  // The battle's own BattleActive (battle/RBattle.h) shares the fact's name.
  using TutorialFacts::BattleActive;
#include "cutscenes/TutorialFactList.inl"
}

}  // namespace Tutorial

bool EvalCondition(Text CONDITION_STRING) {
  // "!Panel(Research)" parses to the name "!Panel" with one argument, so the mark is taken off
  // before the lookup. Text without both parentheses leaves the name empty, so its '!' is not seen
  // and nothing is negated.
  Tutorial::ParsedCondition parsed = Tutorial::ParseCondition(CONDITION_STRING);
  bool negate = false;
  if (!parsed.name.empty() && parsed.name[0] == '!') {
    negate = true;
    parsed.name.erase(0, 1);
  }
  const bool result = Tutorial::Facts().Evaluate(parsed.name, parsed.args);
  // An unregistered name evaluates to false, so its negated form is true: a misspelt fact after
  // '!' holds all the time.
  return negate ? !result : result;
}
