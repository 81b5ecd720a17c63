/*
 * Picks auto-play's next move and carries it out. ChooseGameplayAction walks a fixed list of
 * prototypes in priority order; the first whose IsAvailable passes is cloned, and the clone's Act
 * later posts an interface event or calls the game directly. IsAvailable leaves its findings in
 * the prototype's fields and the clone copies them, so Act relies on a successful test just before
 * it. What must outlast one clone, such as the message wait, the balanced month and the repeat
 * count, is kept in file-level variables. The text from Describe also serves as an action's
 * identity when repeats are counted.
 */
#include "devtools/autoplay/GameplayActions.h"

#include <algorithm>
#include <memory>

#include "app/commands/UIEvents.h"
#include "battle/RArena.h"
#include "devtools/autoplay/AutoPlayHost.h"
#include "devtools/autoplay/AutoProduction.h"
#include "devtools/autoplay/AutoRoutines.h"
#include "devtools/autoplay/AutoStaffing.h"
#include "events/EventCodes.h"
#include "events/scheduler/EventScheduler.h"
#include "events/screen/REvents.h"
#include "platform/os/CRand.h"
#include "research/TechItem.h"
#include "strategy/base/Player.h"
#include "strategy/calendar/GameCalendar.h"
#include "strategy/crew/CUnit.h"
#include "strategy/crew/CrewManager.h"
#include "strategy/crew/PerkList.h"
#include "research/RResearch.h"
#include "strategy/insights/Insight.h"
#include "strategy/links/CutsceneLinks.h"
#include "worldmap/Lander.h"
#include "worldmap/Sites.h"
#include "worldmap/WorldLinks.h"
#include "worldmap/scavenging/RScav.h"

namespace NormalGameplayActions {

namespace {

constexpr int kPlayerCryoFlag = 1;
constexpr int kMaxInsightLevel = 4;
// A perk with this job, or with a negative one, is open to crew of all jobs (see AdvancePerk).
constexpr int kNoJob = 255;
// Added to a perk's index when it is written to a crew slot: perk 12 is stored as 2012.
constexpr int kPerkKind = 2000;
// Steps a message's choices may take to fade in before the page is closed
// without an answer (a choice that never becomes enabled).
constexpr int kChoiceWaitSteps = 240;

// The host's hooks may be unset, so each use in this file tests a hook before calling it.
const AutoPlayHost& Host() { return GetAutoPlayHost(); }

int CurrentScreen() { return Host().currentScreen ? Host().currentScreen() : -1; }

bool CanAdvance() { return Host().canAdvanceToEvent && Host().canAdvanceToEvent(); }

void Quick() {
  if (Host().quickAdvance) Host().quickAdvance();
}

bool BattleRecord() {
  const RArena* arena = RArena::Get();
  return arena && arena->mBattle;
}

void Tap(int code, int argument) { PostUIEvent(UIEvent{code, argument}, 1); }

CUnit* Crew(int i) { return CPlayer::Get().Unit(i); }

// The index of the first crew member, in the player's order, that passes the test, or -1 when none
// does.
int FirstCrew(bool (*test)(const CUnit&)) {
  const CPlayer& player = CPlayer::Get();
  for (int i = 0; i < player.CrewCount(); ++i)
    if (test(*player.Unit(i))) return i;
  return -1;
}

// Shared by DeployMission and AdvanceSquad, so that the launch holds back exactly while a free
// slot and somebody to fill it both exist.
bool IdleOutOfSquad(const CUnit& crew) {
  return IsIdleFit(crew) && !crew.mDeployed && !CPlayer::Get().InDecoySquad(crew);
}

// Fisher-Yates in the C library generator's manner: position k swapped with r mod (k + 1).
void Shuffle(std::vector<int>& list) {
  // Starts at 1, so a list of none or one draws no random number. With three entries, position 1
  // is swapped with r mod 2, then position 2 with r mod 3.
  for (size_t k = 1; k < list.size(); ++k) {
    uint64_t r = static_cast<uint64_t>(os::CRand());
    // One draw is enough while its span covers k + 1; for a longer list each further draw is
    // appended as 15 more low bits until the span is wide enough.
    for (uint64_t span = os::CRAND_MAX + 1; span < k + 1; span <<= 15) r = (r << 15) | static_cast<uint64_t>(os::CRand());
    std::swap(list[k], list[static_cast<size_t>(r % (k + 1))]);
  }
}

// Steps spent on a last page whose choice has not come up. Kept here because each step acts
// through a new clone, which would lose a count held in a field.
int MessageWait = 0;
// The month last balanced and the month still to be balanced; -1 stands for none.
int LastBalancedMonth = -1;
int OwedMonth = -1;

}  // namespace

// ---- 0: the lift-off that waits for the player's Evac, pressed as the
// player presses it (its button posts the combat action 15).
constexpr int kEvacAction = 15;
bool PressEvac::IsAvailable() {
  const auto offered = GetAutoPlayHost().evacOffered;
  return offered && offered();
}
void PressEvac::Act() { Tap(COMBAT_ACTION, kEvacAction); }
std::string PressEvac::Describe() const { return "Press Evac"; }

// ---- 1
bool AdvanceVault::IsAvailable() { return CurrentScreen() == kVaultScreen; }
void AdvanceVault::Act() { Tap(TAP_EXIT, 0); }
std::string AdvanceVault::Describe() const { return "Close the vault"; }

// ---- 2
bool AdvanceScav::IsAvailable() {
  if (CurrentScreen() != kScavScreen) return false;
  // The pair is method, then node. Both are stored so that the clone performs the very action that
  // was tested here.
  const std::pair<int32_t, int32_t> best = RScav::Get().BestAction();
  mMethod = best.first;
  mNode = best.second;
  // With no usable method left on any node the expedition is over.
  mLeave = mMethod < 0;
  return true;
}
void AdvanceScav::Act() {
  if (mLeave) PostUIEvent(UIEvent{SCAV_EXIT, -1}, 1);
  else RScav::Get().UseAction({mMethod, mNode});
}
std::string AdvanceScav::Describe() const {
  return mLeave ? "Leave the bunker" : "Scavenge node " + std::to_string(mNode) + " by " + std::to_string(mMethod);
}

// ---- 3
bool AdvanceBattleReport::IsAvailable() {
  // A message page without choices while a battle record exists is taken for the report. This has
  // to come before AdvanceMessage in the list, which accepts any message screen and would close
  // the report without the first aid.
  return BattleRecord() && CurrentScreen() == kMessageScreen && !(Host().messageHasChoices && Host().messageHasChoices());
}
void AdvanceBattleReport::Act() {
  AutoFirstAid();
  Tap(TAP_EXIT, 0);
}
std::string AdvanceBattleReport::Describe() const { return "Close the battle report"; }

// ---- 4
bool AdvanceMessage::IsAvailable() {
  if (CurrentScreen() != kMessageScreen) return false;
  // Only the first choice is ever picked, and only once the host says it is ready; until then the
  // option stays -1 and Act turns pages instead.
  mChoose = Host().firstChoiceReady && Host().firstChoiceReady();
  mOption = mChoose ? 0 : -1;
  return true;
}
void AdvanceMessage::Act() {
  if (mChoose) {
    MessageWait = 0;
    if (Host().chooseOption) Host().chooseOption(mOption);
    return;
  }
  // Turning a page restarts the wait, so the count covers only steps in which nothing moved.
  const bool stepped = Host().nextPage && Host().nextPage();
  if (stepped) {
    MessageWait = 0;
    return;
  }
  // At the last page: a message without choices is closed; one whose first
  // choice does not come up is closed after a wait, unanswered.
  const bool choices = Host().messageHasChoices && Host().messageHasChoices();
  // Without choices the page closes at once. With choices the count goes up by one a step and the
  // 241st step closes it, which is still well below the kStuckRepeats limit of 600 at which the
  // chooser would pass this action over.
  if (!choices || ++MessageWait > kChoiceWaitSteps) {
    MessageWait = 0;
    Tap(TAP_EXIT, 0);
  }
}
std::string AdvanceMessage::Describe() const { return mChoose ? "Answer the message" : "Page the message"; }

// ---- 5
bool OpenBattleMessage::IsAvailable() {
  // The same lander test as in OpenMessage, placed higher in the list so that a pending combat
  // message is opened before launches, rebalancing and crew work are considered.
  return AutoPlayQuiet() && CanAdvance() && EventScheduler::Get().PendingLanderEvent();
}
void OpenBattleMessage::Act() { Quick(); }
std::string OpenBattleMessage::Describe() const { return "Open the lander's combat message"; }

// ---- 6
bool DeployMission::IsAvailable() {
  if (!AutoPlayQuiet() || Lander::Live().mState != LANDER_LAUNCHING) return false;
  // Every unlocked squad slot filled, or nobody left to fill one.
  return FreeSquadSlot() < 0 || FirstCrew(&IdleOutOfSquad) < 0;
}
// The mission panel's launch, as the player gives it: the lander takes off
// and flies to its target at the campaign's speed, rather than arriving at
// once.
void DeployMission::Act() { Tap(LAUNCHER_LAUNCH, 0); }
std::string DeployMission::Describe() const { return "Launch the lander"; }

// ---- 7
bool AdvanceBattle::IsAvailable() { return BattleRecord() && EventScheduler::Get().mCountdown == -1.0f; }
void AdvanceBattle::Act() {
  EventScheduler& scheduler = EventScheduler::Get();
  // Tested again because the scheduler may have moved between the choice and the act; a countdown
  // already running must not be cut to zero.
  if (scheduler.mCountdown == -1.0f) scheduler.mCountdown = 0.0f;
}
std::string AdvanceBattle::Describe() const { return "Let the battle go on"; }

// ---- 8
bool BalanceMonthly::IsAvailable() {
  // The calendar raises its flag for the one advance that enters a month; a
  // month entered while a message or a battle came first is still owed, and
  // each month is balanced once.
  const GameCalendar& calendar = GameCalendar::Get();
  const int month = calendar.MonthIndex();
  // Noted before the quiet test below, so a month seen to change during a battle is not lost. If
  // month 5 begins in a battle, OwedMonth becomes 5 and the result is false; once things are quiet
  // the flag may be down, but 5 is still owed and the result is true.
  if (calendar.mMonthChanged && month != LastBalancedMonth) OwedMonth = month;
  // A new campaign or an earlier save starts the count again.
  if (month < OwedMonth) OwedMonth = -1;
  // After month 7 was balanced, loading a save from month 3 clears the mark; otherwise month 7
  // would be skipped when it comes round again.
  if (month < LastBalancedMonth) LastBalancedMonth = -1;
  return AutoPlayQuiet() && OwedMonth >= 0 && OwedMonth != LastBalancedMonth;
}
void BalanceMonthly::Act() {
  // Marked as done before the work, so the same month is not offered again.
  LastBalancedMonth = OwedMonth;
  OwedMonth = -1;
  AssignJobs();
  PickSquad();
}
std::string BalanceMonthly::Describe() const { return "Rebalance jobs and squad"; }

// ---- 9
bool AdvanceInsight::IsAvailable() {
  // A point is spent whole: a fraction of one buys nothing.
  if (CPlayer::Get().mInsightPoints < 1.0f) return false;
  std::vector<Insight>& insights = GetInsights();
  // One above the highest level, so the first insight that can be raised always becomes the lowest
  // so far.
  int lowest = kMaxInsightLevel + 1;
  std::vector<int> candidates;
  for (size_t i = 0; i < insights.size(); ++i) {
    const Insight& insight = insights[i];
    if (!insight.IsAcquired() || insight.Level() >= insight.mMaxLevel) continue;
    const int level = insight.Level();
    // A lower level empties the list and starts it anew. For levels 2, 1, 1 the list holds index
    // 0, is cleared, and ends with indices 1 and 2.
    if (level < lowest) {
      lowest = level;
      candidates.clear();
    }
    if (level == lowest) candidates.push_back(static_cast<int>(i));
  }
  if (candidates.empty()) return false;
  // Ties at the lowest level are settled at random, which spreads points evenly over the acquired
  // insights.
  mInsight = candidates[static_cast<size_t>(AutoRandomIndex(static_cast<int>(candidates.size())))];
  return true;
}
void AdvanceInsight::Act() {
  InsightCommand(mInsight, 1);
  CPlayer::Get().SetDirty();
}
std::string AdvanceInsight::Describe() const { return "Raise insight " + std::to_string(mInsight); }

// ---- 10
bool AdvancePerk::IsAvailable() {
  const CrewManager* manager = CrewManager::Get();
  if (!manager) return false;
  const RResearch* research = RResearch::Get();
  // Without research data the requirements are tested against no insights and no completions.
  const uint64_t insights = research ? research->mInsightMask : 0;
  const int completions = research ? research->mResearchCompletions : 0;
  const CPlayer& player = CPlayer::Get();
  for (int i = 0; i < player.CrewCount(); ++i) {
    const CUnit& crew = *player.Unit(i);
    if (crew.mState != CS_AWAKE) continue;
    int slot = -1;
    // Finds the first empty perk slot; a negative content means empty. The search stops as soon as
    // a slot is found.
    for (int s = kFirstPerkSlot; s < kFirstPerkSlot + crew.PerkSlotCount() && slot < 0; ++s)
      if (crew.mSlots[s].mContent < 0) slot = s;
    if (slot < 0) continue;
    std::vector<int> eligible;
    // Traits come first in the manager's numbering, so starting at TraitCount leaves them out.
    for (int p = manager->TraitCount(); p < manager->PerkCount(); ++p) {
      const Perk* perk = manager->PerkAt(p);
      if (!perk || (perk->mJob != kNoJob && perk->mJob >= 0 && perk->mJob != crew.mJob)) continue;
      // A perk the member already has is not offered a second time.
      if (!PerkRequirementMet(*perk, crew, insights, completions) || crew.PerkCount(p) != 0) continue;
      eligible.push_back(p);
    }
    // A member with a free slot but nothing to put in it does not end the search; the next one is
    // tried.
    if (eligible.empty()) continue;
    mCrew = i;
    mSlot = slot;
    mPerk = eligible[static_cast<size_t>(AutoRandomIndex(static_cast<int>(eligible.size())))];
    return true;
  }
  return false;
}
void AdvancePerk::Act() {
  if (CUnit* crew = Crew(mCrew)) {
    crew->PutInSlot(mSlot, kPerkKind + mPerk);
    // The stored text was made before this perk was added, so it is emptied.
    crew->mDescription.clear();
    crew->mDirty = true;
  }
  CPlayer::Get().SetDirty();
}
std::string AdvancePerk::Describe() const {
  return "Perk " + std::to_string(mPerk) + " for crew " + std::to_string(mCrew) + " in slot " + std::to_string(mSlot);
}

// ---- 11
bool AdvanceSquad::IsAvailable() { return FreeSquadSlot() >= 0 && FirstCrew(&IdleOutOfSquad) >= 0; }
void AdvanceSquad::Act() {
  // Slot and crew member are looked up afresh instead of being taken from the test, and nothing is
  // written if either has gone in the meantime.
  const int slot = FreeSquadSlot();
  const int crew = FirstCrew(&IdleOutOfSquad);
  // A squad slot holds a crew member as 1000 plus the index, so crew 3 is stored as 1003.
  // AdvanceAux writes a plain item index through the same call.
  if (slot >= 0 && crew >= 0) CPlayer::Get().SetSquadSlot(slot, 1000 + crew);
}
std::string AdvanceSquad::Describe() const { return "Fill a squad slot"; }

// ---- 12
bool AdvanceAux::IsAvailable() { return FreeAuxSlot() >= 0 && PickAuxItem() >= 0; }
void AdvanceAux::Act() {
  const int slot = FreeAuxSlot();
  const int item = PickAuxItem();
  if (slot >= 0 && item >= 0) CPlayer::Get().SetSquadSlot(slot, item);
}
std::string AdvanceAux::Describe() const { return "Fill an auxiliary slot"; }

// ---- 13
bool AdvanceCryo::IsAvailable() {
  if (!CPlayer::Get().IsFlag(kPlayerCryoFlag)) return false;
  // Both the state and the target state must be cryo, so somebody already on the way to another
  // state is passed over. AdvanceMorgue applies the same rule to the dead.
  mCrew = FirstCrew([](const CUnit& c) { return c.mState == CS_CRYO && c.mTargetState == CS_CRYO; });
  return mCrew >= 0;
}
void AdvanceCryo::Act() { CPlayer::Get().CryoAction(mCrew, nullptr); }
std::string AdvanceCryo::Describe() const { return "Wake crew " + std::to_string(mCrew); }

// ---- 14
bool AdvanceMorgue::IsAvailable() {
  if (!IsMorgueReanimatorDone()) return false;
  mCrew = FirstCrew([](const CUnit& c) { return c.mState == CS_DEAD && c.mTargetState == CS_DEAD; });
  return mCrew >= 0;
}
void AdvanceMorgue::Act() { CPlayer::Get().CryoAction(mCrew, nullptr); }
std::string AdvanceMorgue::Describe() const { return "Revive crew " + std::to_string(mCrew); }

// ---- 15
bool AdvanceProduction::IsAvailable() {
  if (!AutoPlayQuiet()) return false;
  for (TechItem* item : GetTechList()) {
    // Takes the first item in list order that is researched, available and unmarked and for which
    // a positive quantity is wanted; later items wait for a later choice.
    if (!item->mResearched || !item->IsAvailable() || item->mEquipMark) continue;
    const int n = ProductionQuantity(*item);
    if (n <= 0) continue;
    mItem = item->mIndex;
    mQuantity = n;
    return true;
  }
  return false;
}
void AdvanceProduction::Act() {
  TechItem* item = TechAt(mItem);
  // Units are made one at a time, and an index that no longer yields an item makes none.
  for (int i = 0; item && i < mQuantity; ++i) ProduceOne(*item);
}
std::string AdvanceProduction::Describe() const {
  const TechItem* item = TechAt(mItem);
  return "Produce " + std::to_string(mQuantity) + " " + (item ? item->mName : std::string("?"));
}

// ---- 16
bool AdvanceUpgrades::IsAvailable() {
  CPlayer& player = CPlayer::Get();
  for (int id = kFirstModuleId; id < kFirstModuleId + kWearingModules; ++id) {
    RModule* module = player.ModuleById(id);
    TechItem* item = module ? module->Tech() : nullptr;
    // A step progress below 1 means the last step is still being worked on, and level 3 is the
    // highest an upgrade leads to. The lowest module id that passes is taken.
    if (!item || module->mStepProgress < 1.0f || module->mLevel >= 3) continue;
    if (!item->CanCraft(module->mLevel, RModule::LevelFraction(module->mLevel))) continue;
    mModule = id;
    return true;
  }
  return false;
}
// The module page's upgrade button: the next level's step starts (its
// parts are used) and completes with the engineers' work.
void AdvanceUpgrades::Act() {
  if (RModule* module = CPlayer::Get().ModuleById(mModule)) module->StartUpgradeStep();
}
std::string AdvanceUpgrades::Describe() const { return "Upgrade module " + std::to_string(mModule); }

// ---- 17
namespace {

// Item indices of the robotics and synthetics types, gathered at the first use and kept. Returned
// by reference because Find shuffles the list in place.
std::vector<int>& AugList() {
  static std::vector<int> list;
  if (list.empty())
    for (const TechItem* item : GetTechList())
      if (item->mType == TT_ROBOTICS || item->mType == TT_SYNTHETICS) list.push_back(item->mIndex);
  return list;
}

std::vector<int>& SignList() {
  static std::vector<int> list;
  if (list.empty()) {
    const CPlayer& player = CPlayer::Get();
    int counted = 0;
    for (const CUnit* crew : player.mCrew)
      if (crew->mState >= 0) ++counted;
    for (const TechItem* item : GetTechList()) {
      if (item->mType != TT_SIGNS) continue;
      int carriers = 0;
      for (const CUnit* crew : player.mCrew)
        if (crew->mState >= 0 && crew->mSlots[kSignSlot].mContent == item->mIndex) ++carriers;
      // Whole-number division: with 12 counted crew the limit is 2, so a sign worn by none or one
      // qualifies. With fewer than five crew the limit is 0 and no sign does; an empty list is
      // built again at the next call.
      if (carriers < counted / 5) list.push_back(item->mIndex);
    }
  }
  return list;
}

int ItemStock(const char* name) {
  static const int index = SearchTechIndex(name);
  const TechItem* item = TechAt(index);
  return item ? item->StockCount() : 0;
}

// Returns a random fitting item for this member, or -1. Shuffling first and taking the first match
// gives the random pick without collecting the matches. An item fits when it is researched, its
// slot class is a valid crew slot, that slot is empty and the caller's test passes.
template <class Test>
int Find(std::vector<int>& list, const CUnit& crew, Test test) {
  Shuffle(list);
  for (const int index : list) {
    TechItem* item = TechAt(index);
    if (!item || !item->mResearched) continue;
    const int slot = item->mSlotClass;
    if (slot < 0 || slot >= kCrewSlotCount || crew.mSlots[slot].mContent >= 0) continue;
    if (test(*item, crew)) return index;
  }
  return -1;
}

}  // namespace

bool AdvanceAugs::IsAvailable() {
  const CPlayer& player = CPlayer::Get();
  using Finder = int (*)(const CUnit&);
  // In order of need: replacing a wounded limb, then a sign, then an augmentation for an unhurt
  // body. The lambdas capture nothing, which lets them convert to plain function pointers.
  static const Finder kFinders[3] = {
      [](const CUnit& crew) {
        return Find(AugList(), crew, [](TechItem& item, const CUnit& c) {
          // The slot class doubles as the wound's index, so the item must belong to the very limb
          // that is hurt.
          return item.mSlotClass >= kFirstLimbSlot && item.mSlotClass < kSignSlot && c.HasWound(item.mSlotClass) &&
                 item.MaxCraftable() >= 1;
        });
      },
      [](const CUnit& crew) {
        return Find(SignList(), crew, [](TechItem& item, const CUnit&) { return item.MaxCraftable() >= 1; });
      },
      [](const CUnit& crew) {
        return Find(AugList(), crew, [](TechItem& item, const CUnit& c) {
          const bool squad = c.mDeployed;
          // Squad members are served from smaller reserves than the rest. With 30 Cybernetics in
          // stock a deployed member can be fitted, while one at home has to wait until there are
          // more than 50 and ten of the item could be made.
          return item.MaxCraftable() >= (squad ? 1 : 10) && ItemStock("Cybernetics") > (squad ? 20 : 50);
        });
      },
  };
  // The finders form the outer loop, so all awake crew are checked for a wounded limb before
  // anybody is given a sign.
  for (const Finder finder : kFinders)
    for (int i = 0; i < player.CrewCount(); ++i) {
      const CUnit& crew = *player.Unit(i);
      if (crew.mState != CS_AWAKE) continue;
      const int item = finder(crew);
      if (item < 0) continue;
      mCrew = i;
      mItem = item;
      return true;
    }
  return false;
}
void AdvanceAugs::Act() {
  const TechItem* item = TechAt(mItem);
  if (CUnit* crew = Crew(mCrew); crew && item) crew->PutInSlot(item->mSlotClass, mItem);
}
std::string AdvanceAugs::Describe() const {
  return "Fit item " + std::to_string(mItem) + " to crew " + std::to_string(mCrew);
}

// ---- 18
bool Pacing::IsAvailable() { return CampaignAheadOfSchedule(); }
void Pacing::Act() {}
std::string Pacing::Describe() const { return "Wait for the calendar"; }

// ---- 19
bool PickEnc::IsAvailable() {
  if (!AutoPlayQuiet() || Lander::Live().mState != LANDER_HOME) return false;
  mEncounter = FirstReadyEncounter();
  return mEncounter >= 0;
}
void PickEnc::Act() {
  const WorldEncounters* table = WorldEncounters::Get();
  const int32_t site = table ? table->Site(mEncounter) : -1;
  // Without the table, or with a site outside the list, no order is posted and the lander stays
  // where it is.
  if (site < 0 || site >= static_cast<int32_t>(SiteList().size())) return;
  // The event carries the site's map cell, not the site's index.
  Tap(LAUNCHER_GOTO, GetSite(site).mCell);
}
std::string PickEnc::Describe() const { return "Send the lander to encounter " + std::to_string(mEncounter); }

// ---- 20
bool OpenMessage::IsAvailable() {
  if (!AutoPlayQuiet() || !CanAdvance()) return false;
  // A pending lander event is reason enough; otherwise the event screen must have both something
  // in play and an unseen entry.
  if (EventScheduler::Get().PendingLanderEvent()) return true;
  const REvents* screen = REvents::Get();
  return screen && screen->NextInPlay() && screen->FirstUnseen();
}
void OpenMessage::Act() { Quick(); }
std::string OpenMessage::Describe() const { return "Open the next message"; }

}  // namespace NormalGameplayActions

using namespace NormalGameplayActions;

bool AutoPlayQuiet() {
  const RArena* arena = RArena::Get();
  return !(arena && arena->mBattle) && !LinkCutsceneBlocking();
}

bool CampaignAheadOfSchedule() {
  float completion = 0.0f, time = 0.0f;
  ProgressMeter(completion, time, kCampaignDays);
  // Completion 0.5 against time 0.4 counts as ahead. Equal values do not, so a campaign exactly on
  // schedule goes on.
  return time < completion;
}

const std::vector<NormalActionBase*>& GameplayActions() {
  // The order of these insertions is the priority order; moving a line changes how auto-play
  // behaves. This list owns the prototypes, and the one below only points at them.
  static const std::vector<std::unique_ptr<NormalActionBase>> owned = [] {
    std::vector<std::unique_ptr<NormalActionBase>> v;
    v.emplace_back(new PressEvac);
    v.emplace_back(new AdvanceVault);
    v.emplace_back(new AdvanceScav);
    v.emplace_back(new AdvanceBattleReport);
    v.emplace_back(new AdvanceMessage);
    v.emplace_back(new OpenBattleMessage);
    v.emplace_back(new DeployMission);
    v.emplace_back(new AdvanceBattle);
    v.emplace_back(new BalanceMonthly);
    v.emplace_back(new AdvanceInsight);
    v.emplace_back(new AdvancePerk);
    v.emplace_back(new AdvanceSquad);
    v.emplace_back(new AdvanceAux);
    v.emplace_back(new AdvanceCryo);
    v.emplace_back(new AdvanceMorgue);
    v.emplace_back(new AdvanceProduction);
    v.emplace_back(new AdvanceUpgrades);
    v.emplace_back(new AdvanceAugs);
    v.emplace_back(new Pacing);
    v.emplace_back(new PickEnc);
    v.emplace_back(new OpenMessage);
    return v;
  }();
  static const std::vector<NormalActionBase*> list = [] {
    std::vector<NormalActionBase*> v;
    for (const auto& a : owned) v.push_back(a.get());
    return v;
  }();
  return list;
}

namespace {
// The text of the last counted choice, how often it came in a row, and the text of the action now
// passed over (empty for none).
std::string gLastChoice;
int gRepeats = 0;
std::string gStuck;
}  // namespace

void ResetGameplayRepeats() {
  gLastChoice.clear();
  gStuck.clear();
  gRepeats = 0;
}

AutoAction* ChooseGameplayAction() {
  for (NormalActionBase* prototype : GameplayActions()) {
    // Testing stops at the first action taken, so prototypes further down keep the fields of an
    // earlier test.
    if (!prototype->IsAvailable()) continue;
    // The text includes the chosen indices, so the same action with another target counts as a
    // different choice.
    const std::string text = prototype->Describe();
    if (!gStuck.empty() && text == gStuck) continue;
    // A waiting action leaves the count and the stuck mark alone. If Pacing is all that is left,
    // the stuck action therefore stays passed over.
    if (!prototype->Waits()) {
      gRepeats = text == gLastChoice ? gRepeats + 1 : 1;
      gLastChoice = text;
      // The same text is returned 600 times; the 601st time it is marked as stuck and the walk
      // goes on to lower priorities.
      if (gRepeats > kStuckRepeats) {
        // The game has refused this action as often: pass it over until
        // something else is done.
        gStuck = text;
        gRepeats = 0;
        continue;
      }
      // Another action is about to be taken, which may change what the game allows, so the stuck
      // one may be tried again at the next choice.
      if (text != gStuck) gStuck.clear();
    }
    // The caller gets a new object with the fields as just tested; the prototype stays in the
    // list.
    return prototype->Clone();
  }
  return nullptr;
}
