/*
 * Joins the battle code and the event code to each other and to the lander, sites, HUD, music and
 * cameras through two tables of functions. With BattleRequestLinks a battle reads the lander's
 * target and asks for screens, shots and cues; with EventLinks the events step and steer the
 * running battle. Outcome messages start from RunningOutcome, which copies the battle's state into
 * a plain value that a builder turns into a message. Story entries are matched to the encounter
 * table by a separate call.
 */
#include "app/game/BattleRequestProvider.h"

#include "app/audio/Music.h"
#include "app/cameras/CameraRig.h"
#include "app/settings/Settings.h"
#include "app/stats/StatsAndAchievements.h"
#include "battle/RArena.h"
#include "battle/BattleRequestLinks.h"
#include "battle/BattleStats.h"
#include "battle/RBattle.h"
#include "devtools/trials/TrialMgr.h"
#include "worldmap/scavenging/RScav.h"
#include "battle/RBattlefield.h"
#include "battle/encounters/EncTable.h"
#include "core/memory/RefCount.h"
#include "events/StoryDB.h"
#include "events/StoryEntry.h"
#include "events/builders/BattleOutcome.h"
#include "events/builders/EventsGeneric.h"
#include "events/messages/EventMessage.h"
#include "events/messages/EventStub.h"
#include "events/scheduler/EventLinks.h"
#include "events/scheduler/EventScheduler.h"
#include "events/screen/REvents.h"
#include "hud/BattleCasualties.h"
#include "hud/HUD.h"
#include "hud/MessagePage.h"
#include "strategy/links/TutorialLinks.h"
#include "worldmap/Lander.h"
#include "worldmap/RWorldMap.h"
#include "worldmap/Sites.h"
#include "worldmap/WorldMapTexts.h"

namespace {

// The score cue the stinger of a battle's start plays.
constexpr int kBattleStinger = 1;
// The score cue a scripted scene starts with.
constexpr int kSceneScore = 4;

// The player's lander as the battle request reads it.
void LanderTarget(int& forcedEncounter, bool& intercept, int& cell) {
  const Lander& lander = Lander::Live();
  forcedEncounter = lander.mForcedEnc;
  intercept = lander.IsIntercepted();
  // A lander at home has no target, so the cell is -1 whatever mTargetCell still holds.
  cell = lander.mState != LANDER_HOME ? lander.mTargetCell : -1;
}

// Takes a map cell, not an index into the site list; a cell without a site gives null. The pointer
// leads to the site's own settings, not to a copy.
const GenCtx* SiteSettings(int cell) {
  const Site* site = GetSiteOfCell(cell);
  return site ? &site->mLocation : nullptr;
}

void EndTrip() {
  Lander& lander = Lander::Live();
  // An intercepted lander has its interception resolved instead of its trip ended; just one of the
  // two runs.
  if (lander.IsIntercepted()) lander.ResolveIntercept();
  else lander.EndTrip();
}

// What the outcome messages tell of the running battle.
BattleOutcome RunningOutcome() {
  BattleOutcome outcome;
  const RBattle* battle = RunningBattle();
  // With no battle running the default outcome goes back, so callers can hand the result to a
  // builder without a test.
  if (!battle) return outcome;
  outcome.result = battle->mResult;
  outcome.cell = battle->mCell;
  outcome.encounter = battle->mEncounter;
  outcome.flags = static_cast<int32_t>(battle->mFlags);
  FillBattleCasualties(outcome);
  outcome.gradeText = RBattle::GradeText();
  outcome.reportText = BattleReportText();
  // The names and the no-scavenging mark come from the encounter's table row and its bound story,
  // so they keep their defaults when the battle's encounter has no row. The story part is what
  // BindStoryEncounters wrote there.
  if (const EncImp* e = EncTable::Get().At(battle->mEncounter)) {
    outcome.siteName = GetSiteTypeName(battle->mEncounter);
    outcome.gridLabel = GetSiteGridLabel(battle->mEncounter);
    outcome.storyName = e->mStory.mName;
    outcome.noScav = e->mStory.mNoScav;
  }
  return outcome;
}

void ShowMessage(EventMessage* message) {
  REvents* screen = REvents::Get();
  // Takes a null message too, so callers can pass a builder's result straight in. The message is
  // put in play before it is shown.
  if (!screen || !message) return;
  screen->AddInPlay(message);
  screen->Show(message);
}

void ShowPostBattle() {
  if (const EventsGeneric* builders = GetEventsGeneric()) ShowMessage(builders->PostBattleEvent(RunningOutcome()));
}

void ShowBattleReport() {
  const EventsGeneric* builders = GetEventsGeneric();
  if (!builders) return;
  const Lander& lander = Lander::Live();
  // The second argument is the lander's target cell, or -1 while it is at home, the same rule as
  // in LanderTarget.
  ShowMessage(builders->PostBattleReport(RunningOutcome(), lander.mState != LANDER_HOME ? lander.mTargetCell : -1));
  RaiseTutorialTriggerOnce(2);
}

// After a first-aid step the report is made again and its body shown on the
// message page; the made message is released at once.
void RefreshBattleReport() {
  const EventsGeneric* builders = GetEventsGeneric();
  UIMessage* page = UIMessage::Get();
  if (!builders || !page) return;
  const Lander& lander = Lander::Live();
  EventStub* report =
      builders->PostBattleReport(RunningOutcome(), lander.mState != LANDER_HOME ? lander.mTargetCell : -1);
  if (!report) return;
  // The text is copied out before the release, so the page does not depend on the message still
  // existing.
  const std::string body = report->Body();
  // A reference is taken and given back under the same name, which lets go of a message that was
  // made only for its text.
  report->AddRef("Fake");
  RefCount::Release(report, "Fake");
  page->ReplaceBody(body);
}

// A site that is a groundsite of kind 2 or more offers to claim it.
bool ClaimSite(int encounter, int cell) {
  const Site* site = GetSiteOfCell(cell);
  const EventsGeneric* builders = GetEventsGeneric();
  // Kinds 0 and 1, a cell without a site and a negative encounter all return false, which tells
  // the caller that no claim was offered. The site is tested first because its kind is read next.
  if (!site || site->mGroundsite < 2 || !builders || encounter < 0) return false;
  ShowMessage(builders->ClaimSite(site->mGroundsite, cell));
  return true;
}

void SetBattleState(int state) {
  // A battle with a negative state is left alone, as it is in AfterBattle.
  if (RBattle* battle = RunningBattle(); battle && battle->mState >= 0) battle->SetState(state);
}

void ResumeBattle() {
  // Only states 0 and 1 move on to 2. A battle already at 2 or beyond is not set again, so a
  // repeated call does not restart or turn back its course.
  if (RBattle* battle = RunningBattle(); battle && (battle->mState == 0 || battle->mState == 1)) battle->SetState(2);
}

void AfterBattle(int) {
  // The crew's recovery is applied before the battle hands over to scavenging, and needs only the
  // battlefield; the hand-off also needs a battle whose state is not negative.
  if (RBattlefield* field = RBattlefield::Get()) field->ApplyCrewRecovery();
  if (RBattle* battle = RunningBattle(); battle && battle->mState >= 0) battle->HandOffScavenge();
}

bool TakeLanderMessage() {
  EventScheduler& scheduler = EventScheduler::Get();
  const auto& queue = scheduler.Queues()[EventScheduler::kLanderQueue];
  if (queue.empty()) return false;
  // The pointer is read before the pop takes it off the queue, and released after it. One call
  // takes at most one message; false means that the queue was empty.
  EventMessage* message = queue.front();
  scheduler.PopFront(EventScheduler::kLanderQueue);
  RefCount::Release(message, "UpdateBattleSequence");
  return true;
}

void ShowScreen(int screen) {
  if (HUD* hud = HUD::Get()) hud->ShowScreen(screen);
}

}  // namespace

void InstallBattleRequestLinks() {
  BattleRequestLinks links;
  links.setCountdown = [](float seconds) { EventScheduler::Get().mCountdown = seconds; };
  links.takeLanderMessage = &TakeLanderMessage;
  links.closeBigPanel = [] { ShowScreen(-1); };
  links.showScreen = &ShowScreen;
  links.currentScreen = [] {
    const HUD* hud = HUD::Get();
    return hud ? hud->CurrentScreenIndex() : -1;
  };
  links.setCameraShot = [](int shot) {
    // SetCurrent changes which shot is active, while resetStrategicShot below works on the base
    // pan shot itself.
    if (CameraRig* rig = CameraRig::Get()) rig->SetCurrent(shot);
  };
  // A battle's end puts the base pan back at its start (view 8).
  links.resetStrategicShot = [] {
    if (CameraRig* rig = CameraRig::Get())
      if (RCamera* basePan = rig->Shot(CameraRig::kBasePan)) basePan->Reset(8, CameraRig::CurrentScene());
  };
  links.resetCameraRig = [] {
    if (CameraRig* rig = CameraRig::Get()) rig->Reset();
  };
  links.queueStinger = [] { Music::Get().QueueStinger(kBattleStinger); };
  links.playSceneScore = [] { Music::Get().PlayScore(kSceneScore, false); };
  // The option is read at each call, so a change in the settings counts from the next battle that
  // asks.
  links.startPaused = [] { return OptionGet(OPT_STARTBATTLEPAUSED) != 0; };
  links.landerTarget = &LanderTarget;
  links.encounterAtCell = &GetEncounterAtCell;
  links.selectCell = &SelectCell;
  links.siteSettings = &SiteSettings;
  links.endTrip = &EndTrip;
  links.finishEncounter = [](int encounter) { EventScheduler::Get().FinishEncounter(encounter); };
  links.showPostBattle = &ShowPostBattle;
  links.claimSite = &ClaimSite;
  // The expedition of a new bunker at the won site.
  links.startScavenging = [](int) {
    RScav::Get().NewBunker();
    return true;
  };
  links.refreshBattleReport = &RefreshBattleReport;
  links.battleEnd = [](int result, int finished) { CStatsAndAchievements::Get().OnBattleEnd(result, finished); };
  links.battleGraded = [](int player, int enemy) { CStatsAndAchievements::Get().OnBattleGraded(player, enemy); };
  SetBattleRequestLinks(links);

  // The present table is read, changed and written back, because EventLinks may hold links set
  // elsewhere that a fresh table would wipe. Each link set here has its matching null in
  // RemoveBattleRequestLinks; a new one needs both.
  EventLinks events = GetEventLinks();
  events.battleActive = &BattleActive;
  events.battleStep = &RBattle::Update;
  events.locationLive = [] {
    const RArena* arena = RArena::Get();
    return arena && arena->mLiveFlag != 0;
  };
  events.trialRunning = &TrialMgr::Running;
  events.groundsiteInsight = &GroundsiteInsight;
  events.prepareBattle = &RBattle::Prepare;
  events.engageChoice = &OnEngageChoice;
  events.setBattleState = &SetBattleState;
  events.resumeBattle = &ResumeBattle;
  events.afterBattle = &AfterBattle;
  events.showBattleReport = &ShowBattleReport;
  events.battleResult = &GetBattleResult;
  events.setBattleResult = [](int result) {
    // Without a running battle the result is dropped.
    if (RBattle* battle = RunningBattle()) battle->mResult = result;
  };
  SetEventLinks(events);
}

void RemoveBattleRequestLinks() {
  SetBattleRequestLinks({});
  // Only the links that InstallBattleRequestLinks set are cleared, one by one, so the others in
  // the shared table stay. The battle request table is replaced whole.
  EventLinks events = GetEventLinks();
  events.battleActive = nullptr;
  events.locationLive = nullptr;
  events.battleStep = nullptr;
  events.trialRunning = nullptr;
  events.groundsiteInsight = nullptr;
  events.prepareBattle = nullptr;
  events.engageChoice = nullptr;
  events.setBattleState = nullptr;
  events.resumeBattle = nullptr;
  events.afterBattle = nullptr;
  events.showBattleReport = nullptr;
  events.battleResult = nullptr;
  events.setBattleResult = nullptr;
  SetEventLinks(events);
}

void BindStoryEncounters() {
  StoryDB* story = StoryDB::Get();
  EncTable& table = EncTable::Get();
  // Old stories are wiped before the test for a story database, so a repeated call, or one without
  // a database, leaves no earlier binding behind.
  for (int i = 0; i < table.Size(); ++i) table.At(i)->mStory = EncStory{};
  if (!story) return;
  // The code's ordinal names the n-th encounter of its faction in table order.
  auto bind = [&table](EncCode& code) {
    // Set to -1 first, so a code that finds no match does not keep an index from an earlier call.
    // Ordinals count from 1; 0 or a negative faction matches nothing.
    code.mEncounter = -1;
    if (code.mFaction < 0 || code.mOrdinal < 1) return;
    // With factions 2, 1, 2, 2 in the table, faction 2 and ordinal 2 give index 2: row 0 makes
    // seen 1, row 1 is not counted because the faction test fails before the increment, and row 2
    // makes it 2. Ordinal 4 runs off the end and stays -1. Reordering the table therefore changes
    // which encounter a code names.
    int seen = 0;
    for (int i = 0; i < table.Size(); ++i)
      if (table.At(i)->mFaction == code.mFaction && ++seen == code.mOrdinal) {
        code.mEncounter = i;
        return;
      }
  };
  for (const auto& entry : story->Entries()) {
    bind(entry->mEncCode);
    // A code that found no match is looked up with -1, so the row is tested before use.
    EncImp* e = table.At(entry->mEncCode.mEncounter);
    // The first entry to name an encounter keeps it; a later entry with the same code does not
    // replace the story.
    if (e && !e->HasStory()) e->mStory = EncStory{entry->mName, entry->mNoScav};
    // Queued codes only get their index; they do not give the encounter this entry's story.
    for (EncCode& queued : entry->mQueueEncs) bind(queued);
  }
}
