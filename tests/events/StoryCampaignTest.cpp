// The story campaign over the shipped story files, with the campaign script
// wired as the game wires it: the opening, unlock conditions, stage timing,
// choices, the script's actions, the calendar's events and the vault. The
// world map and the encounter table are not built, so a small fake stands
// in for the world (claimed groundsites, moved encounters) and a test gives
// an entry its encounter where one matters.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/data/CDatum.h"
#include "core/data/CSLibrary.h"
#include "core/data/NamePool.h"
#include "core/files/PakFile.h"
#include "events/StoryDB.h"
#include "events/StorySection.h"
#include "events/TriggerRegistry.h"
#include "events/builders/EventsGeneric.h"
#include "events/messages/EventStub.h"
#include "events/messages/MessageArchive.h"
#include "core/files/SArc.h"
#include "events/scheduler/EventScheduler.h"
#include "events/screen/REvents.h"
#include "events/story/CalendarStory.h"
#include "events/story/CampaignCallbacks.h"
#include "events/story/CampaignWiring.h"
#include "events/story/EventStory.h"
#include "events/story/ScriptActions.h"
#include "events/story/SpeakerPortraits.h"
#include "gui/panels/PortraitCrossFade.h"
#include "events/story/StoryLinks.h"
#include "events/story/StoryProgress.h"
#include "events/story/StoryWorld.h"
#include "research/RResearch.h"
#include "research/ResearchSphere.h"
#include "research/TechItem.h"
#include "strategy/base/Player.h"
#include "strategy/base/RModule.h"
#include "strategy/calendar/GameCalendar.h"
#include "strategy/links/CampaignLinks.h"
#include "strategy/crew/CUnit.h"
#include "support/RunFolder.h"

namespace {

constexpr int kToday = 7;  // a new calendar's day

// The world as far as the story asks: claimed groundsites by kind, and a
// log of the encounters moved, with the moved entry's outcome variant at
// that moment.
class FakeWorld : public StoryWorld {
 public:
  bool EncounterCellExplored(int32_t) const override { return true; }
  uint32_t TravelUpgradeBits() const override { return mBits; }
  void ActivateTravelUpgrade(int upgrade) override { mBits |= 1u << upgrade; }
  int ClaimedGroundsiteEncounters(int kind) const override { return kind >= 0 && kind < 6 ? mClaimed[kind] : 0; }
  int32_t FarthestClaimedGroundsite(int kind) const override { return mClaimed[kind] > 0 ? kind * 10 : -1; }
  void MoveEncounterToSite(int32_t encounter, int32_t site) override {
    const StoryEntry* o12 = StoryDB::Get()->FindEntry("O12");
    mMoves.push_back({encounter, site, o12->mOutcomeVariant});
  }
  void RetireSite(int32_t site) override { mRetired.push_back(site); }

  struct Move {
    int32_t encounter, site, variantThen;
  };
  uint32_t mBits = 0;
  int mClaimed[6] = {};
  std::vector<Move> mMoves;
  std::vector<int32_t> mRetired;
};

std::vector<int> gScreens;
std::vector<std::string> gReported;
bool gTutorialUnseen = false;
bool gEarlyGame = false;

class StoryCampaignTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mOldDir = testsupport::EnterPackedRunFolder();
    ASSERT_FALSE(mOldDir.empty()) << "no packed data in " << testsupport::RunFolder();
    GameCalendar::Get().Init();
    EventScheduler::Get().Clear();
    CPlayer::Get().mFlags = 0;
    CPlayer::Get().mMorale.Reset();
    CPlayer::Get().mRage.Reset();
    SetEventsGeneric(&mBuilders);
    mDB = std::make_unique<StoryDB>();
    mDB->Reset();
    mDB->OpenEntries();
    mRegistry = std::make_unique<TriggerRegistry>();
    WireCampaignScript();
    StoryWorld::Install(&mWorld);
    gScreens.clear();
    gReported.clear();
    gTutorialUnseen = false;
    gEarlyGame = false;
    StoryLinks links;
    links.showScreen = [](int index) { gScreens.push_back(index); };
    links.tutorialUnseen = [](int) { return gTutorialUnseen; };
    links.earlyGame = [] { return gEarlyGame; };
    links.reportMission = [](const std::string& name) { gReported.push_back(name); };
    links.reportEnding = [](int kind) { gReported.push_back("ending " + std::to_string(kind)); };
    SetStoryLinks(links);
  }
  void TearDown() override {
    EventScheduler::Get().Clear();
    SetStoryLinks({});
    StoryWorld::Install(nullptr);
    mRegistry.reset();
    mDB.reset();
    SetEventsGeneric(nullptr);
    CPlayer& player = CPlayer::Get();
    for (CUnit* unit : player.mCrew) delete unit;
    player.mCrew.clear();
    player.mFlags = 0;
    player.mMorale.Reset();
    player.mRage.Reset();
    gEncountersFinished = 0;
    ActiveEncounterCounts = {};
    GameCalendar::Get().Init();
    if (!mOldDir.empty()) std::filesystem::current_path(mOldDir);
    PakManager::Get().LoadDirectories();
  }

  StoryEntry& Entry(const char* name) {
    StoryEntry* entry = mDB->FindEntry(name);
    EXPECT_NE(entry, nullptr) << name;
    return *entry;
  }
  // The queue holding the message of that name, -1 when none does.
  static int QueueOf(const std::string& name) {
    const auto& queues = EventScheduler::Get().Queues();
    for (int q = 0; q < EventScheduler::kQueues; ++q)
      for (const EventMessage* m : queues[static_cast<size_t>(q)])
        if (m->mName == name) return q;
    return -1;
  }
  static const EventMessage* Queued(const std::string& name) {
    for (const auto& queue : EventScheduler::Get().Queues())
      for (const EventMessage* m : queue)
        if (m->mName == name) return m;
    return nullptr;
  }
  static std::vector<std::string> Titles(int queue) {
    std::vector<std::string> titles;
    for (const EventMessage* m : EventScheduler::Get().Queues()[static_cast<size_t>(queue)]) titles.push_back(m->Title());
    return titles;
  }
  // The player reads a queued stage message and answers it (-1: closes it).
  static void Read(const std::string& name, int choice) {
    EventMessage* m = EventScheduler::Get().FindQueued(name);
    ASSERT_NE(m, nullptr) << name;
    m->AddRef("test");
    m->OnShown();
    m->OnChoice(choice);
    RefCount::Release(m, "test");
  }
  void AddCrew(int count, int state) {
    CPlayer& player = CPlayer::Get();
    for (int i = 0; i < count; ++i) {
      auto* unit = new CUnit(static_cast<int>(player.mCrew.size()), -1);
      unit->SetState(state, true);
      player.mCrew.push_back(unit);
    }
  }
  static int CountState(int state) {
    int n = 0;
    for (const CUnit* unit : CPlayer::Get().mCrew) n += unit->mState == state;
    return n;
  }
  void Done(std::initializer_list<const char*> names) {
    for (const char* name : names) Entry(name).mStatus = STORY_DONE;
  }

  std::filesystem::path mOldDir;
  EventsGeneric mBuilders;
  std::unique_ptr<StoryDB> mDB;
  std::unique_ptr<TriggerRegistry> mRegistry;
  FakeWorld mWorld;
};

// A new campaign: the intro leads to the true mission, and only once that
// is read does "O1" unlock, so the first mission's card follows the intro's;
// the story opens the research tab (player flag 2) and the cryo tab (flag 1)
// when those missions start.
TEST_F(StoryCampaignTest, TheOpeningRunsByTheScript) {
  RunStoryPass("START");
  EXPECT_EQ(Entry("O1").mStatus, STORY_LOCKED);
  EXPECT_EQ(Entry("O2").mStatus, STORY_LOCKED);
  EXPECT_EQ(Entry("INTRO").mStatus, STORY_LOCKED);  // by script only
  UnlockMissionByName("INTRO");
  ASSERT_EQ(Entry("INTRO").mStatus, STORY_INTRO_QUEUED);
  EXPECT_EQ(QueueOf("INTRO:0"), EventScheduler::kMainQueue);

  Read("INTRO:0", 0);
  EXPECT_EQ(Entry("INTRO").mOutcomeVariant, 0);
  // The intro has no encounter: its outcome follows at once, and with one
  // officer on both stages and no delay it is urgent.
  EXPECT_EQ(Entry("INTRO").mStatus, STORY_OUTCOME_QUEUED);
  EXPECT_EQ(QueueOf("INTRO:1"), EventScheduler::kUrgentQueue);
  EXPECT_EQ(gScreens.back(), -1);
  Read("INTRO:1", 0);
  EXPECT_EQ(Entry("INTRO").mStatus, STORY_DONE);
  EXPECT_EQ(gReported, std::vector<std::string>{"INTRO"});
  // A finished story raises the crew's morale (not the rage tracker), and its
  // experience for the crew raises it by 1 for 180 days.
  ASSERT_EQ(CPlayer::Get().mMorale.mEvents.size(), 2u);
  EXPECT_EQ(CPlayer::Get().mMorale.mEvents[0].mAmount, 0.05f);
  EXPECT_EQ(CPlayer::Get().mMorale.mEvents[0].mDuration, 180);
  EXPECT_EQ(CPlayer::Get().mMorale.mEvents[1].mAmount, 1.0f);
  EXPECT_EQ(CPlayer::Get().mMorale.mEvents[1].mDuration, 180);
  EXPECT_TRUE(CPlayer::Get().mRage.mEvents.empty());
  EXPECT_EQ(Entry("TRUEMISSION").mStatus, STORY_INTRO_QUEUED);

  EXPECT_FALSE(CPlayer::Get().IsFlag(2));
  Read("TRUEMISSION:0", 0);
  EXPECT_TRUE(CPlayer::Get().IsFlag(2));
  EXPECT_EQ(gScreens.back(), 29);
  // A "Script" entry without encounter waits for the script's step.
  EXPECT_EQ(Entry("TRUEMISSION").mStatus, STORY_RUNNING);
  gTutorialUnseen = true;
  CheckTrueMission();
  EXPECT_EQ(Entry("TRUEMISSION").mStatus, STORY_RUNNING);
  gTutorialUnseen = false;
  CheckTrueMission();
  EXPECT_EQ(Entry("TRUEMISSION").mStatus, STORY_OUTCOME_QUEUED);
  EXPECT_EQ(Entry("O1").mStatus, STORY_LOCKED);
  Read("TRUEMISSION:1", 0);
  EXPECT_EQ(Entry("TRUEMISSION").mStatus, STORY_DONE);
  EXPECT_EQ(Entry("O1").mStatus, STORY_INTRO_QUEUED);

  EXPECT_FALSE(CPlayer::Get().IsFlag(1));
  Read("O1:0", 0);
  EXPECT_TRUE(CPlayer::Get().IsFlag(1));
  EXPECT_EQ(gScreens.back(), 15);
}

TEST_F(StoryCampaignTest, AnArcMissionWaitsForTheOneBeforeIt) {
  StoryEntry& o12 = Entry("O12");
  EXPECT_FALSE(o12.CanTrigger());
  // Whatever its own trigger text says.
  o12.mTrigger.clear();
  EXPECT_FALSE(o12.CanTrigger());
  Done({"O11"});
  EXPECT_TRUE(o12.CanTrigger());
  RunStoryPass("FinishStory: O11");
  EXPECT_EQ(o12.mStatus, STORY_INTRO_QUEUED);
  EXPECT_EQ(o12.mNumber, EncounterActivationCounter);
  EXPECT_EQ(EventScheduler::Get().mStatus, "FinishStory: O11");
  // "O1" waits for the true mission.
  EXPECT_EQ(EventScheduler::Get().mDebugList, "Story Trigger: O12 []\n");
  // "O1" needs only its trigger text; the fixed entries never unlock so.
  EXPECT_FALSE(Entry("O1").CanTrigger());
  Done({"TRUEMISSION"});
  EXPECT_TRUE(Entry("O1").CanTrigger());
  EXPECT_FALSE(Entry("OUTRO").CanTrigger());
  // A travel-upgrade requirement (kind 0) needs its bit among the map's.
  o12.mRequirementKind = 0;
  o12.mRequiredUpgrade = 3;
  const struct {
    uint32_t bits;
    bool may;
  } cases[] = {{0x0, false}, {0x4, false}, {0x8, true}, {0x7F, true}};
  for (const auto& c : cases) {
    mWorld.mBits = c.bits;
    EXPECT_EQ(o12.CanTrigger(), c.may) << c.bits;
  }
}


TEST_F(StoryCampaignTest, StoreAndVaultConditions) {
  StoryEntry& o2 = Entry("O2");
  Done({"O1"});
  o2.mTrigger = "Store2;V10";
  mWorld.mClaimed[2] = 1;
  Done({"V10"});
  EXPECT_FALSE(o2.CanTrigger());
  mWorld.mClaimed[2] = 2;
  Entry("V10").mStatus = STORY_RUNNING;
  EXPECT_FALSE(o2.CanTrigger());
  Done({"V10"});
  EXPECT_TRUE(o2.CanTrigger());
  // The four groundsite kinds, the faction counts, and names of no entry.
  mWorld.mClaimed[3] = 1;
  mWorld.mClaimed[5] = 4;
  const struct {
    const char* text;
    bool holds;
  } cases[] = {{"Fact1", true}, {"Fact2", false}, {"Food1", false}, {"Res4", true}, {"Res5", false},
               {"Vx0", true},   {"NOSUCH", false}, {"O1", true},     {"O3", false},
               // Short texts are read only as far as they go.
               {"Store", true}, {"Vn", true},       {"V", false},     {"", false}};
  for (const auto& c : cases) EXPECT_EQ(EvalStoryRequirement(c.text), c.holds) << c.text;
  ActiveEncounterCounts[2] = 2;
  EXPECT_FALSE(EvalStoryRequirement("Vx1"));
  EXPECT_TRUE(EvalStoryRequirement("Vx2"));
  ActiveEncounterCounts[2] = 0;

  // The vault: finishing "O1" unlocks the fragment its comments name.
  ASSERT_FALSE(mDB->Fragments().empty());
  EXPECT_EQ(mDB->CountUnreadFragments(), 0);
  StoryEntry& o1 = Entry("O1");
  o1.mStatus = STORY_OUTCOME_QUEUED;
  o1.Advance();
  EXPECT_EQ(o1.mStatus, STORY_DONE);
  EXPECT_EQ(mDB->CountUnreadFragments(), 1);
  const Fragment& first = *mDB->Fragments()[static_cast<size_t>(MostRecentFragment)];
  EXPECT_EQ(first.mDesignation, "1A-a");
  EXPECT_EQ(first.mGroup->mName, "Survey Log");
  EXPECT_EQ(first.mOrder, 0);
  EXPECT_EQ(VaultItemName(first), "Mission Data");
}

TEST_F(StoryCampaignTest, OpeningTheVaultUnlocksTheArcaneBooksAndLocksTheAncients) {
  mDB->UnlockFragments("INTRO");  // the Ancients' storm record
  const int before = mDB->CountUnreadFragments();
  EXPECT_EQ(before, 1);
  mDB->UnlockFragments("O29");
  EXPECT_TRUE(CPlayer::Get().IsFlag(20));
  int arcane = 0;
  for (const auto& f : mDB->Fragments()) {
    if (f->mGroup->mFaction == 0) {
      EXPECT_TRUE(f->mUnlocked) << f->mDesignation;
      ++arcane;
    }
    if (f->mGroup->mFaction == 5) {
      EXPECT_FALSE(f->mUnlocked) << f->mDesignation;
    }
  }
  // "0A-a" and the second grouping of "1A-c" both stand in "Volithaine".
  EXPECT_EQ(arcane, 2);
  EXPECT_EQ(mDB->CountUnreadFragments(), 2);
}

TEST_F(StoryCampaignTest, StageDelaysShortAndLong) {
  // "O2" has intro delay "S" (2 days): due today, held 2 seconds of play.
  StoryEntry& o2 = Entry("O2");
  o2.Advance();
  const EventMessage* intro = Queued("O2:0");
  ASSERT_NE(intro, nullptr);
  EXPECT_EQ(intro->mDueDay, kToday);
  EXPECT_EQ(intro->mDelay, 2.0f);
  EXPECT_EQ(intro->GetCount(), 1);  // the queue's reference only
  // "O14" has "L" (8 days): after the last message of the main queue.
  EventStub* later = mBuilders.Simple(-1, "Later", "");
  later->mDueDay = 20;
  EventScheduler::Get().Register(EventScheduler::kMainQueue, later);
  Entry("O14").Advance();
  const EventMessage* o14 = Queued("O14:0");
  ASSERT_NE(o14, nullptr);
  EXPECT_EQ(o14->mDueDay, 28);
  EXPECT_EQ(o14->mDelay, 0.0f);
  EXPECT_EQ(Titles(EventScheduler::kMainQueue).back(), o14->Title());
  // Once the base flies, a delayed stage of a mission with an encounter
  // waits for the pacing day: 100 of 200 encounters fought spread it to day
  // 1460 of 2920.
  StoryEntry& o17 = Entry("O17");  // also "L"
  o17.mEncCode.mEncounter = 12;
  CPlayer::Get().SetFlag(12);
  gEncountersFinished = 100;
  EXPECT_EQ(StoryPacingDay(12), 1460);
  o17.mStatus = STORY_LOCKED;
  o17.Advance();
  ASSERT_NE(Queued("O17:0"), nullptr);
  EXPECT_EQ(Queued("O17:0")->mDueDay, 1460);
  gEncountersFinished = 300;
  EXPECT_EQ(StoryPacingDay(12), 2920);
  gEncountersFinished = 0;
}

// A long delay after a message due near the end of the int range (a loaded
// due day, or a delay the sheet gives in days) stays at that end: the stage
// waits behind it, never wrapping round to a day long past.
TEST_F(StoryCampaignTest, ALongDelayAtTheEndOfTheDaysStaysThere) {
  const struct {
    const char* what;
    int32_t lastDue;
    int32_t delay;
    int32_t expected;
  } cases[] = {
      {"a loaded day three short of the end, delay L", std::numeric_limits<int32_t>::max() - 3, 8,
       std::numeric_limits<int32_t>::max()},
      {"day 20, a delay of the whole int range", 20, std::numeric_limits<int32_t>::max(),
       std::numeric_limits<int32_t>::max()},
      {"day 20, delay L", 20, 8, 28},
  };
  for (const auto& c : cases) {
    EventScheduler::Get().Clear();
    EventStub* last = mBuilders.Simple(-1, "Last", "");
    last->mDueDay = c.lastDue;
    EventScheduler::Get().Register(EventScheduler::kMainQueue, last);
    StoryEntry& o14 = Entry("O14");
    o14.mStatus = STORY_LOCKED;
    o14.mIntroDelay = c.delay;
    o14.Advance();
    const EventMessage* intro = Queued("O14:0");
    ASSERT_NE(intro, nullptr) << c.what;
    EXPECT_EQ(intro->mDueDay, c.expected) << c.what;
    EXPECT_EQ(Titles(EventScheduler::kMainQueue).back(), intro->Title()) << c.what;
  }
}

TEST_F(StoryCampaignTest, AnUrgentOutcomeGoesToItsOwnQueue) {
  // "O2": Patch on both stages, no outcome delay.
  StoryEntry& o2 = Entry("O2");
  o2.mStatus = STORY_INTRO_READ;
  o2.OnChoice(0, 0);
  EXPECT_EQ(QueueOf("O2:1"), EventScheduler::kUrgentQueue);
  EXPECT_TRUE(SameSpeakerAtOnce(o2));
  // "O1": Duster on both, but the outcome is tied ("T").
  StoryEntry& o1 = Entry("O1");
  o1.mStatus = STORY_INTRO_READ;
  o1.OnChoice(0, 0);
  EXPECT_EQ(QueueOf("O1:1"), EventScheduler::kMainQueue);
  // "O8": two officers.
  EXPECT_FALSE(SameSpeakerAtOnce(Entry("O8")));
}

TEST_F(StoryCampaignTest, CancelIsAChoiceOfNothing) {
  std::vector<std::string> fired;
  static std::vector<std::string>* log = nullptr;
  log = &fired;
  for (const char* name : {"MISSION CHOICE:O6:1", "MISSION SOFT:O6:1", "MISSION STARTED:O6"})
    RegisterTriggerFn(name, [](const std::string& trigger) { log->push_back(trigger); });
  StoryEntry& o6 = Entry("O6");
  o6.mChoiceB = "Cancel.";
  o6.Advance();
  Read("O6:0", 1);
  EXPECT_EQ(o6.mStatus, STORY_INTRO_READ);
  EXPECT_EQ(o6.mChosenOption, -1);
  EXPECT_TRUE(fired.empty());
  EXPECT_EQ(gScreens, std::vector<int>{-1});
  // A choice on a running entry fires only the soft trigger.
  o6.mChoiceB = "Abandon it.";
  o6.mStatus = STORY_RUNNING;
  o6.OnChoice(0, 1);
  EXPECT_EQ(fired, std::vector<std::string>{"MISSION SOFT:O6:1"});
  EXPECT_EQ(o6.mStatus, STORY_RUNNING);
  log = nullptr;
}

TEST_F(StoryCampaignTest, ScriptEntriesWaitForTheirAction) {
  // A "Script" entry without encounter, as the wiring's row for it expects.
  StoryEntry& o9 = Entry("O9");
  o9.mTrigger = "Script";
  EXPECT_FALSE(o9.CanTrigger());
  FireTrigger("BUILD:Refuel Cells");
  ASSERT_EQ(o9.mStatus, STORY_INTRO_QUEUED);
  FireTrigger("BUILD:Refuel Cells");  // only a locked entry unlocks
  EXPECT_EQ(o9.mNumber, EncounterActivationCounter);
  CompleteMissionByName("O9");  // not running: nothing
  EXPECT_EQ(o9.mStatus, STORY_INTRO_QUEUED);
  Read("O9:0", 0);
  EXPECT_EQ(o9.mStatus, STORY_RUNNING);
  CompleteMissionByName("O9");
  EXPECT_EQ(o9.mStatus, STORY_OUTCOME_QUEUED);
  Read("O9:1", 0);
  EXPECT_EQ(o9.mStatus, STORY_DONE);
  // Its completion grants the lander's second travel upgrade.
  EXPECT_EQ(mWorld.mBits, 1u << 2);
}

TEST_F(StoryCampaignTest, WiringRunsItsRowsInOrder) {
  // "O12" with an encounter (the table that binds it is not built).
  StoryEntry& o12 = Entry("O12");
  o12.mEncCode.mEncounter = 41;
  // No claimed groundsite of the kind: the encounter stays.
  FireTrigger("MISSION CHOICE:O12:0");
  EXPECT_TRUE(mWorld.mMoves.empty());
  mWorld.mClaimed[4] = mWorld.mClaimed[5] = 1;
  FireTrigger("MISSION CHOICE:O12:0");
  FireTrigger("MISSION CHOICE:O12:1");
  ASSERT_EQ(mWorld.mMoves.size(), 2u);
  // The variant is recorded before the encounter moves.
  EXPECT_EQ(mWorld.mMoves[0].site, 40);
  EXPECT_EQ(mWorld.mMoves[0].variantThen, 0);
  EXPECT_EQ(mWorld.mMoves[1].site, 50);
  EXPECT_EQ(mWorld.mMoves[1].variantThen, 1);
  EXPECT_EQ(mWorld.mMoves[1].encounter, 41);
  // "M1" records the variant inverted.
  FireTrigger("MISSION CHOICE:M1:0");
  EXPECT_EQ(Entry("M1").mOutcomeVariant, 1);
  FireTrigger("MISSION CHOICE:M1:1");
  EXPECT_EQ(Entry("M1").mOutcomeVariant, 0);
  // Two flags from one start; nothing for a completion without a row.
  FireTrigger("MISSION STARTED:V1");
  EXPECT_EQ(CPlayer::Get().mFlags, (uint64_t{1} << 7) | (uint64_t{1} << 11));
  FireTrigger("MISSION COMPLETE:O2");
  EXPECT_EQ(CPlayer::Get().mFlags, (uint64_t{1} << 7) | (uint64_t{1} << 11));
  for (const auto& queue : EventScheduler::Get().Queues()) EXPECT_TRUE(queue.empty());
  // "O12" done loses the groundsite its choice named: option 1 kind 4.
  o12.mChosenOption = 1;
  FireTrigger("MISSION COMPLETE:O12");
  o12.mChosenOption = 0;
  FireTrigger("MISSION COMPLETE:O12");
  EXPECT_EQ(mWorld.mRetired, (std::vector<int32_t>{40, 50}));
}

// The script's actions that reach the event screen: a forced message opens,
// the launch message shows at once, an urgent outcome first clears resolved
// cards, and a cryo announcement already on the screen counts as waiting.
TEST_F(StoryCampaignTest, ActionsThatReachTheEventScreen) {
  {
    REvents screen;  // with its own message builders while it stands
    screen.Clear();
    StoryEntry& o1 = Entry("O1");
    o1.mStatus = STORY_INTRO_READ;
    o1.OnChoice(0, 0);  // tied: its outcome waits in the main queue
    ASSERT_EQ(QueueOf("O1:1"), EventScheduler::kMainQueue);
    FireTrigger("CUTSCENE FINISHED:O1_RAID");
    EXPECT_EQ(QueueOf("O1:1"), -1);
    ASSERT_EQ(screen.InPlay().size(), 1u);
    EXPECT_EQ(screen.Current(), screen.InPlay()[0]);

    FireTrigger("ONSCAV:O3");
    ASSERT_NE(screen.Current(), nullptr);
    EXPECT_EQ(screen.Current()->Title(), "Buried Ormhold");

    auto* read = new EventStub(0, "Storm Report", "", "Continue");
    read->Unref("test builder");
    screen.AddInPlay(read);
    read->mResolved = true;
    StoryEntry& o2 = Entry("O2");  // the same officer on both stages: urgent
    o2.mStatus = STORY_INTRO_READ;
    o2.OnChoice(0, 0);
    EXPECT_EQ(QueueOf("O2:1"), EventScheduler::kUrgentQueue);
    EXPECT_EQ(screen.FindInPlay("Storm Report"), nullptr);

    AddCrew(10, CS_RESERVE);
    auto* cryo = new EventStub(0, "New Cryo Cluster Online", "", "Continue");
    cryo->Unref("test builder");
    screen.AddInPlay(cryo);
    FireTrigger("MISSION COMPLETE:O5");
    EXPECT_EQ(CountState(CS_CRYO), 6);
    EXPECT_TRUE(Titles(EventScheduler::kMainQueue).empty());  // the one on screen stands for it
    EventScheduler::Get().Clear();
  }
  SetEventsGeneric(&mBuilders);
}

TEST_F(StoryCampaignTest, CryoBatchesAnnounceOnce) {
  AddCrew(10, CS_RESERVE);
  AddCrew(2, CS_AWAKE);
  FireTrigger("MISSION COMPLETE:O5");  // a batch of 6
  EXPECT_EQ(CountState(CS_CRYO), 6);
  EXPECT_EQ(Titles(EventScheduler::kMainQueue), std::vector<std::string>{"New Cryo Cluster Online"});
  FireTrigger("MISSION COMPLETE:O8");  // 6 more asked, 4 left
  EXPECT_EQ(CountState(CS_CRYO), 10);
  EXPECT_EQ(CountState(CS_AWAKE), 2);
  EXPECT_EQ(Titles(EventScheduler::kMainQueue).size(), 1u);
  // Nobody left in deep cryo: no message even with the queue empty. The
  // queue held the only reference of each message it lets go.
  const int32_t live = LiveMessageCount;
  EventScheduler::Get().Clear();
  EXPECT_EQ(LiveMessageCount, live - 1);
  FireTrigger("MISSION COMPLETE:O26");
  EXPECT_TRUE(Titles(EventScheduler::kMainQueue).empty());
}

TEST_F(StoryCampaignTest, TheEndingTable) {
  const struct {
    std::vector<const char*> done;
    bool early;
    int fail;
    int kind;
  } cases[] = {
      {{"V10", "M10", "D10"}, false, -1, 1}, {{"V10", "M10", "D10"}, true, -1, 2},
      {{"V10", "M10", "D10"}, true, 40, 1},  {{"V10", "D10"}, false, -1, 0},
      {{"V10", "M10"}, true, -1, 0},
  };
  for (const auto& c : cases) {
    for (const char* name : {"V10", "M10", "D10"}) Entry(name).mStatus = STORY_RUNNING;
    for (const char* name : c.done) Entry(name).mStatus = STORY_DONE;
    gEarlyGame = c.early;
    CPlayer::Get().mFate.mFailDay = c.fail;
    EXPECT_EQ(EndingKind(), c.kind) << c.done.size() << " " << c.early << " " << c.fail;
  }
  FireTrigger("CUTSCENE FINISHED:OUTRO");  // with the last case: none of the two
  EXPECT_EQ(gReported, std::vector<std::string>{"ending 0"});
  CPlayer::Get().mFate.mFailDay = -1;
}

TEST_F(StoryCampaignTest, TwoMonthBoundariesInOneStep) {
  GameCalendar& calendar = GameCalendar::Get();
  calendar.Advance(340.0f);  // to December 2072, before the base flies
  EXPECT_TRUE(Titles(EventScheduler::kMainQueue).empty());
  ASSERT_EQ(calendar.MonthIndex(), 11);
  CPlayer::Get().SetFlag(12);
  // One step through January (the first storm) and July (the warning).
  calendar.Advance(220.0f);
  EXPECT_EQ(Titles(EventScheduler::kMainQueue), (std::vector<std::string>{"High Winds", "Ormhold Defense"}));
  EXPECT_TRUE(CPlayer::Get().IsFlag(24));
}

TEST_F(StoryCampaignTest, TheJulyWarningAndThenTheRaid) {
  MidYearAttack(2);
  YearlyStormEvent(1);
  EXPECT_FALSE(CPlayer::Get().IsFlag(24));
  for (const auto& queue : EventScheduler::Get().Queues()) EXPECT_TRUE(queue.empty());
  CPlayer::Get().SetFlag(12);
  MidYearAttack(3);
  EXPECT_TRUE(CPlayer::Get().IsFlag(24));
  EXPECT_EQ(Titles(EventScheduler::kMainQueue), std::vector<std::string>{"Ormhold Defense"});
  EXPECT_TRUE(Titles(EventScheduler::kLanderQueue).empty());
  MidYearAttack(4);
  EXPECT_EQ(Titles(EventScheduler::kLanderQueue), std::vector<std::string>{"Ormhold Under Attack!"});
  MidYearAttack(10);
  EXPECT_EQ(Titles(EventScheduler::kLanderQueue).size(), 1u);
  YearlyStormEvent(11);
  YearlyStormEvent(10);
  EXPECT_EQ(Titles(EventScheduler::kMainQueue), (std::vector<std::string>{"Ormhold Defense", "End of an Era"}));
  EXPECT_EQ(AerialThreatName(0), "Noctilla Shoal");
  EXPECT_EQ(AerialThreatName(8), "Archhost of the Sky");
  EXPECT_EQ(AerialThreatName(9), "");
  EXPECT_EQ(PlanetDateLine(0), "Year 1 on Planet Vadev");
}

// The storm reports and the raiders' warning are posted in their own words.
TEST_F(StoryCampaignTest, TheStormReportsAndTheRaidersWarningInTheirOwnWords) {
  CPlayer::Get().SetFlag(12);
  const struct {
    int year;
    const char* title;
    const char* body;
  } storms[] = {
      {1, "High Winds",
       "Captain, We were shaken by a high velocity weather pattern in the night, several systems were damaged - but "
       "nothing we can't repair."},
      {3, "Stung by Hail",
       "Work was halted today during a severe hail storm - rocks of ice the size of your head crashed into the "
       "base.\n\nSadly several crew members were struck as the hail shot through the base's armor, they are being "
       "given medical support but may not be able to work again."},
      {4, "Black Fog",
       "The Ormhold was passed by vast black stormcloud today. As we passed through, not only did it cut out the "
       "light from the sun - it muffled noise and all but blinded the crew even inside the modules.\n\nAs it moved "
       "on everything returned to normal."},
      {7, "Triple Moons",
       "The sunrise here is so similar to that on Earth, if not for the triple moons in the sky I could imagine I "
       "was home again...\n\nBut now I think that I am home and that Earth is the alien place."},
  };
  for (const auto& storm : storms) {
    EventScheduler::Get().Clear();
    YearlyStormEvent(storm.year);
    const EventMessage* m = EventScheduler::Get().FindByTitle(EventScheduler::kMainQueue, storm.title);
    ASSERT_NE(m, nullptr) << storm.year;
    EXPECT_EQ(m->Body(), storm.body) << storm.year;
  }
  EventScheduler::Get().Clear();
  MidYearAttack(1);
  const EventMessage* warning = EventScheduler::Get().FindByTitle(EventScheduler::kMainQueue, "Ormhold Defense");
  ASSERT_NE(warning, nullptr);
  EXPECT_EQ(warning->Body(),
            "At this altitude we are safe from ground hugging enemies, but we aren't alone up here.\n\nI've tracked "
            "several small aerial units on the horizon and if we can see them, they sure as hell can see us.\n\nThe "
            "Ormhold has fairly strong armor to hold off attackers, but we need to be able to fight back.\n\nAthena "
            "had some ideas for Turrets that could mount around the Ormhold and Flight Packs to get our guys in the "
            "air. It will take some work, but it could make all the difference.");
}

// A story card reads its entry as it stands.
TEST_F(StoryCampaignTest, StoryCardsReadTheirEntry) {
  StoryEntry& intro = Entry("INTRO");
  EventStory outcome(&intro, 1);
  EXPECT_EQ(outcome.mName, "INTRO:1");
  EXPECT_EQ(outcome.Kind(), kMessageStory);
  intro.mOutcomeVariant = 1;
  EXPECT_EQ(outcome.Body(), intro.mOutcomeB);
  ASSERT_NE(intro.mOutcomeA, intro.mOutcomeB);
  // A variant no choice gives reads variant 0's text, the int range whole.
  for (int32_t variant : {0, 2, 0x40000001, std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min()}) {
    intro.mOutcomeVariant = variant;
    EXPECT_EQ(outcome.Body(), intro.mOutcomeA) << variant;
  }
  intro.mOutcomeVariant = 1;
  intro.mOutcomeB.clear();
  EXPECT_EQ(outcome.Body(), intro.mOutcomeA);
  intro.mOutcomeA.clear();
  EXPECT_EQ(outcome.Body(), "I don't know what to say.");
  EXPECT_EQ(outcome.ChoiceCount(), 1);
  EXPECT_EQ(outcome.ChoiceLabel(0), "Continue...");
  EXPECT_EQ(outcome.Icon(0), 227);

  StoryEntry& o5 = Entry("O5");  // one choice label
  EventStory five(&o5, 0);
  EXPECT_EQ(five.ChoiceCount(), 1);
  EXPECT_EQ(five.ChoiceLabel(1), "Continue...");
  StoryEntry& o6 = Entry("O6");
  EventStory six(&o6, 0);
  EXPECT_EQ(six.ChoiceCount(), 2);
  EXPECT_EQ(six.ChoiceLabel(1), "Abandon it.");
  o6.mStatus = STORY_RUNNING;
  o6.mChosenOption = 1;
  EXPECT_EQ(six.ChoiceCount(), 1);
  EXPECT_EQ(six.ChoiceLabel(0), "Abandon it.");
  EXPECT_EQ(six.Title(), o6.mTitle);
  EXPECT_EQ(six.Extra(), o6.mReminder);
  EXPECT_EQ(six.SpeakerName(), "MILITARY");  // Duster

  // Shown again in status 2, the intro does not advance.
  o6.mStatus = STORY_INTRO_READ;
  six.OnShown();
  EXPECT_EQ(o6.mStatus, STORY_INTRO_READ);
  EXPECT_FALSE(six.IsResolved());
  const struct {
    const char* name;
    int32_t icon;
  } icons[] = {{"O1", 101}, {"TRUEMISSION", 98}, {"O12", 105}, {"O16", 995}, {"O7", -1}};
  for (const auto& c : icons) EXPECT_EQ(EventStory(&Entry(c.name), 0).Icon(0), c.icon) << c.name;
}

// The link icon of an intro's first option stays with that option: once the
// second option is chosen, the row that reads its label shows no icon.
TEST_F(StoryCampaignTest, IntroIconFollowsTheChosenOption) {
  const struct {
    const char* name;
    int32_t status, chosen, row;
    int32_t icon;
  } cases[] = {
      {"TRUEMISSION", STORY_INTRO_READ, -1, 0, 98},  {"TRUEMISSION", STORY_INTRO_READ, -1, 1, -1},
      {"TRUEMISSION", STORY_RUNNING, 1, 0, -1},      {"TRUEMISSION", STORY_RUNNING, 0, 0, 98},
      {"TRUEMISSION", STORY_DONE, 1, 0, -1},         {"O1", STORY_RUNNING, 1, 0, -1},
      {"O1", STORY_RUNNING, -1, 0, 101},             {"O16", STORY_OUTCOME_QUEUED, 0, 1, 995},
  };
  for (const auto& c : cases) {
    StoryEntry& entry = Entry(c.name);
    entry.mStatus = c.status;
    entry.mChosenOption = c.chosen;
    EventStory intro(&entry, 0);
    EXPECT_EQ(intro.Icon(c.row), c.icon) << c.name << " status " << c.status << " chosen " << c.chosen;
  }
  // The outcome's mark does not change with the choice.
  StoryEntry& truth = Entry("TRUEMISSION");
  truth.mStatus = STORY_RUNNING;
  truth.mChosenOption = 1;
  EXPECT_EQ(EventStory(&truth, 1).Icon(0), 227);
}

TEST_F(StoryCampaignTest, SpeakerPortraitsFollowTheStory) {
  EXPECT_EQ(PortraitIndex(4, 1), 20);
  EXPECT_EQ(PortraitIndex(3, 3), -1);
  EXPECT_EQ(PortraitIndex(2, 3), 9);
  EXPECT_EQ(PortraitIndex(12, 1), -1);
  EXPECT_EQ(PortraitIndex(13, 0), 55);
  EXPECT_EQ(RHead::Get().PairOf(18), (std::pair<int, int>{3, 6}));
  EXPECT_EQ(gAnimatedPortraitCell, 3);  // the portrait panels' animated cells 3 to 5
  EXPECT_EQ(ParseOfficer("Duster+", false), 13);
  EXPECT_EQ(SpeakerTitle(7), "VOLGAR");
  EXPECT_EQ(PortraitSpeakerName(39), "Ladybug");
  EXPECT_EQ(PortraitSpeakerName(54), " ");
  // The icon sheet mirrors the heads of speaker rows 2 and up, row 3 apart.
  const struct {
    int32_t portrait;
    bool mirrored;
  } heads[] = {{0, false}, {5, false}, {6, true}, {9, true}, {13, false}, {18, false},
               {19, true}, {32, true}, {39, true}, {55, true}, {-1, false}, {56, false}};
  for (const auto& h : heads) EXPECT_EQ(PortraitHeadMirrored(h.portrait), h.mirrored) << h.portrait;
  // Any card names its speaker's row: a research stub, and one whose portrait is no one's.
  EventStub research(PortraitIndex(5, 1), "Lab", "Results.", "Continue");
  EventStub nobody(-1, "Lab", "Results.", "Continue");
  EXPECT_EQ(research.SpeakerName(), "RESEARCH");
  EXPECT_EQ(nobody.SpeakerName(), " ");
  // Ladybug's face changes once the Volgar arc has passed its sixth mission.
  EXPECT_EQ(Entry("V2").Portrait(0), 39);
  Done({"O21"});
  EXPECT_EQ(PortraitIndex(4, 1), 1);
  EXPECT_EQ(PortraitIndex(2, 3), 9);
  Done({"O23", "V6"});
  EXPECT_EQ(PortraitIndex(4, 1), 24);
  EXPECT_EQ(PortraitRowInForce(4), 4);
  EXPECT_EQ(PortraitRowInForce(6), 0);
  EXPECT_EQ(Entry("V2").Portrait(0), 40);
}

TEST_F(StoryCampaignTest, BuildRemindersCarryTheirWholeText) {
  FireTrigger("RESEARCH:Refuel Cells");
  const auto& main = EventScheduler::Get().Queues()[EventScheduler::kMainQueue];
  ASSERT_EQ(main.size(), 1u);
  const auto* stub = dynamic_cast<const EventStub*>(main[0]);
  ASSERT_NE(stub, nullptr);
  EXPECT_EQ(stub->Title(), "Build: Refuel Cells");
  EXPECT_EQ(stub->Body(),
            "The refuel cells can be fitted to the lander.\nTest them on a long flight before we trust our lives "
            "to them.");
  EXPECT_EQ(stub->ChoiceLabel(1), "Continue");
  EXPECT_EQ(stub->mSpeaker, PortraitIndex(4, 1));
  ASSERT_NE(stub->mListener, nullptr);
  // The factory hands the message over: the queue holds the one reference.
  EXPECT_EQ(stub->GetCount(), 1);
  FireTrigger("RESEARCH AVAIL:Refuel Cells");
  ASSERT_EQ(main.size(), 2u);
  EXPECT_EQ(main[1]->Title(), "Research: Refuel Cells");
  EXPECT_EQ(main[1]->Speaker(), PortraitIndex(5, 1));
}

TEST_F(StoryCampaignTest, TechEventsPostTheirRecord) {
  FireTrigger("TECH OPTION:Volgar Signs");
  const std::vector<std::string> titles = Titles(EventScheduler::kMainQueue);
  ASSERT_EQ(titles.size(), 1u);
  EXPECT_EQ(titles[0], "Tech Update: Volgar Signs");
  mDB->ShowTechEvent("t9");
  EXPECT_EQ(Titles(EventScheduler::kMainQueue).size(), 1u);
  EXPECT_EQ(mDB->TechEvents().front().mPortrait, ParseOfficer("Patch", false));
}

TEST_F(StoryCampaignTest, SavedFragmentFlagsFindTheirFragmentByDesignation) {
  StorySection section;
  // Written when the sheet listed the books in another order.
  section.fragments = {{"4D-b", true, false, 30.0f}, {"1A-a", true, true, 12.0f}, {"GONE", true, true, 1.0f}};
  section.Apply(mDB.get());
  for (const auto& f : mDB->Fragments()) {
    if (f->mDesignation == "4D-b") {
      EXPECT_TRUE(f->mUnlocked);
      EXPECT_FALSE(f->mUnread);
      EXPECT_EQ(f->mUnlockDay, 30.0f);
    } else if (f->mDesignation == "1A-a") {
      EXPECT_TRUE(f->mUnlocked);
      EXPECT_EQ(f->mUnlockDay, 12.0f);
    } else {
      EXPECT_FALSE(f->mUnlocked) << f->mDesignation;
    }
  }
  const StorySection captured = StorySection::Capture(mDB.get());
  ASSERT_EQ(captured.fragments.size(), mDB->Fragments().size());
  EXPECT_EQ(captured.fragments[0].designation, mDB->Fragments()[0]->mDesignation);
}

TEST_F(StoryCampaignTest, TheMuteOfASetUpEndsWithItsScope) {
  auto setUp = [](bool leaveEarly) {
    const TriggerMute mute;
    if (leaveEarly) return;
    FireTrigger("MISSION STARTED:V1");
  };
  setUp(true);
  EXPECT_FALSE(mRegistry->mMuted);
  setUp(false);
  EXPECT_FALSE(mRegistry->mMuted);
  EXPECT_FALSE(CPlayer::Get().IsFlag(7));
  FireTrigger("MISSION STARTED:V1");
  EXPECT_TRUE(CPlayer::Get().IsFlag(7));
}

TEST(StoryMarkup, TypographyAndNames) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"the order; it said", "the <b1>Order<b0>, it said"},
      {"the Natural Order stands", "the Natural Order stands"},
      {"an Orderian vow", "an <b1>Orderian<b0> vow"},
      {"\xE2\x80\x9Cyes\xE2\x80\x9D", "\"yes\""},
      {"Volgari and Volgar", "<b1>Volgari<b0> and <b1>Volgar<b0>"},
      {"Kingdom", "Kingdom"},
  };
  for (const auto& c : cases) EXPECT_EQ(MarkupStoryText(c.in), c.out) << c.in;
  EXPECT_EQ(MissionCodeOfComment("Unlocked by O7, after O12"), "O7");
  EXPECT_EQ(MissionCodeOfComment("INTRO, then O3"), "INTRO");
  EXPECT_EQ(MissionCodeOfComment("found on day 24"), "O24");
  EXPECT_EQ(MissionCodeOfComment("no digits"), "");
  EXPECT_EQ(MissionCodeOfComment("7 at the start"), "");
  EXPECT_EQ(TriggerField("MISSION CHOICE:O12:1"), "O12");
  std::string rest;
  EXPECT_EQ(TriggerField("MISSION CHOICE:O12:1", &rest), "O12");
  EXPECT_EQ(rest, "1");
  EXPECT_EQ(TriggerField("BATTLE WON:V10", &rest), "V10");
  EXPECT_EQ(rest, "");
  EXPECT_EQ(TriggerField("NOCOLON"), "");
}

}  // namespace

namespace {

TEST_F(StoryCampaignTest, FragmentsStandOnTheVaultChart) {
  const Fragment* foundry = nullptr;
  const Fragment* survey = nullptr;
  for (const auto& f : mDB->Fragments()) {
    if (f->mDesignation == "3M-b") foundry = f.get();
    if (f->mDesignation == "1A-b") survey = f.get();
  }
  ASSERT_NE(foundry, nullptr);
  ASSERT_NE(survey, nullptr);
  // The Mechanist books: a two-column grid from (0.82, 0.06), step 0.108,
  // pushed right by a quarter of the spread.
  EXPECT_NEAR(foundry->ChartPosition(0.0f).x, 0.928f, 1e-5f);
  EXPECT_NEAR(foundry->ChartPosition(0.0f).y, 0.06f, 1e-5f);
  EXPECT_NEAR(foundry->ChartPosition(2.0f).x, 1.428f, 1e-5f);
  // The Terran mission data: a circle of three around (0.12, 0.12), pushed left.
  const ChartPoint s = survey->ChartPosition(1.0f);
  const ChartPoint c = CirclePoint(1.0f, 3.0f, {0.12f, 0.12f}, 0.06f);
  EXPECT_NEAR(s.x, c.x - 0.25f, 1e-5f);
  EXPECT_NEAR(s.y, c.y, 1e-5f);
  EXPECT_EQ(survey->Icon(), 232);
  EXPECT_EQ(foundry->Icon(), 235);
  EXPECT_TRUE(survey->DisplayText().empty());  // locked
}

TEST(VaultChart, CircleGridCurveAndZigZag) {
  const ChartPoint first = CirclePoint(0.0f, 3.0f, {0.12f, 0.12f}, 0.06f);
  EXPECT_NEAR(first.x, 0.0680385f, 1e-6f);
  EXPECT_NEAR(first.y, 0.09f, 1e-6f);
  const ChartPoint grid = GridPoint(3, {0.82f, 0.24f}, 0.108f);
  EXPECT_NEAR(grid.x, 0.928f, 1e-6f);
  EXPECT_NEAR(grid.y, 0.348f, 1e-6f);
  EXPECT_NEAR(GridPoint(-1, {0.0f, 0.0f}, 1.0f).x, -1.0f, 1e-6f);  // the remainder keeps a's sign
  const ChartPoint start = CurvePoint(0, {0.5f, 0.4f}, 0.24f);
  EXPECT_NEAR(start.x, 0.273004f, 1e-5f);
  EXPECT_NEAR(start.y, 0.283108f, 1e-5f);
  const ChartPoint end = CurvePoint(17, {0.5f, 0.4f}, 0.24f);
  EXPECT_NEAR(end.x, 0.726996f, 1e-4f);
  EXPECT_NEAR(end.y, 0.516892f, 1e-4f);
  // The points between go along the curve, each after the one before.
  const ChartPoint mid = CurvePoint(8, {0.5f, 0.4f}, 0.24f);
  EXPECT_FALSE(mid.x == start.x && mid.y == start.y);
  const ChartPoint zig = ZigZagPoint(2, {1.0f, 1.0f}, 2.0f);
  EXPECT_NEAR(zig.x, 0.25f, 1e-6f);
  EXPECT_NEAR(zig.y, 4.5f, 1e-6f);
}

}  // namespace

namespace {

// With the tech table loaded before the script is wired, as the Game makes
// them, the research rows find their items.
class StoryResearchTest : public StoryCampaignTest {
 protected:
  void SetUp() override {
    const std::filesystem::path old = testsupport::EnterPackedRunFolder();
    ASSERT_FALSE(old.empty());
    mNames = std::make_unique<NamePool>();
    mLibrary = std::make_unique<CSLibrary>();
    mResearch = std::make_unique<RResearch>();
    std::filesystem::current_path(old);
    StoryCampaignTest::SetUp();
  }
  void TearDown() override {
    StoryCampaignTest::TearDown();
    mResearch.reset();
    mLibrary.reset();
    CDatumRegistry::Get().Clear();
    mNames.reset();
  }
  std::unique_ptr<NamePool> mNames;
  std::unique_ptr<CSLibrary> mLibrary;
  std::unique_ptr<RResearch> mResearch;
};

// The lander choice of "O13": 1 keeps the "Lander" sphere at Normal (2),
// 0 makes it URGENT (4).
TEST_F(StoryResearchTest, TheLanderChoiceSetsTheLanderSpheresPriority) {
  ResearchSphere* lander = SphereAt(FindSphereByName("Lander"));
  ASSERT_NE(lander, nullptr);
  const struct {
    const char* trigger;
    int priority;
  } cases[] = {{"MISSION CHOICE:O13:0", 4}, {"MISSION CHOICE:O13:1", 2}, {"MISSION CHOICE:O13:0", 4}};
  for (const auto& c : cases) {
    LanderResearchPriority(c.trigger);
    EXPECT_EQ(lander->mPriority, c.priority) << c.trigger;
  }
}

TEST_F(StoryResearchTest, ACompletionRunsItsRowsInRegistrationOrder) {
  TechItem* turbo = TechAt(FindTechIndex("Turbo Jet"));
  ASSERT_NE(turbo, nullptr);
  ASSERT_FALSE(turbo->IsAvailable());
  AddCrew(3, CS_RESERVE);
  FireTrigger("MISSION COMPLETE:O5");
  // The cryo batch's message first, then the research the same completion opens.
  const std::vector<std::string> titles = Titles(EventScheduler::kMainQueue);
  ASSERT_GE(titles.size(), 2u);
  EXPECT_EQ(titles.front(), "New Cryo Cluster Online");
  EXPECT_EQ(titles[1], "Research: Turbo Jet");  // its ancestors' reminders after it
  EXPECT_TRUE(turbo->IsAvailable());
  EXPECT_EQ(turbo->mBlueprint, 1.0f);  // raised
  // Already available: a second unlock changes nothing and posts nothing.
  const size_t count = titles.size();
  turbo->mBlueprint = 0.0f;
  FireTrigger("MISSION COMPLETE:O5");
  EXPECT_EQ(turbo->mBlueprint, 0.0f);
  EXPECT_EQ(Titles(EventScheduler::kMainQueue).size(), count);
}

// A build reminder names where to go and keeps the icon of the place: the
// base ring or core for a module, the lander for its upgrades.
TEST_F(StoryResearchTest, BuildRemindersShowTheirPlace) {
  const TechItem* module = nullptr;
  const TechItem* upgrade = nullptr;
  for (int i = 0; i < TechCount(); ++i) {
    const TechItem* item = TechAt(i);
    if (!module && item->mType == TT_MODULE) module = item;
    if (!upgrade && item->mType == TT_VEHICLE_UPGRADES) upgrade = item;
  }
  ASSERT_NE(module, nullptr);
  ASSERT_NE(upgrade, nullptr);
  const struct {
    const TechItem* item;
    int32_t icon;
    const char* label;
  } cases[] = {{module, 292, module->mSlotClass > 38 ? "Goto Ormhold Core: " : "Goto Ormhold Ring: "},
               {upgrade, 448, "Deploy Lander Upgrades: "}};
  for (const auto& c : cases) {
    EventScheduler::Get().Clear();
    ReminderEvent reminder(1, c.item->mName, "Remember it.");
    reminder.Invoke("");
    const auto& queue = EventScheduler::Get().Queues()[EventScheduler::kMainQueue];
    ASSERT_EQ(queue.size(), 1u) << c.label;
    EXPECT_EQ(reminder.mIcon, c.icon) << c.label;  // for the lander: its first hull, no ship yet
    EXPECT_EQ(queue[0]->ChoiceLabel(0), c.label + c.item->mName);
    EventScheduler::Get().Clear();
  }
}

TEST_F(StoryResearchTest, TheLaunchFliesTheBaseOnTheRaven) {
  TechItem* raven = TechAt(FindTechIndex("Raven"));
  ASSERT_NE(raven, nullptr);
  const int32_t built = raven->mBuiltCount;
  LaunchOrmhold();
  CPlayer& player = CPlayer::Get();
  EXPECT_TRUE(player.IsFlag(12));
  EXPECT_TRUE(player.IsFlag(5));
  EXPECT_EQ(player.ModuleById(58)->mTarget, raven->mIndex);
  EXPECT_TRUE(player.ModuleById(58)->mDone);
  EXPECT_EQ(raven->mBuiltCount, built + 1);
  // From now on January brings the storms.
  YearlyStormEvent(1);
  EXPECT_EQ(Titles(EventScheduler::kMainQueue), std::vector<std::string>{"High Winds"});
  player.ModuleById(58)->Reset();
}

}  // namespace

namespace {

// The shipped vault and tech updates hold what the script names: a record
// for every tech-update key, and books of every faction numbered "(n of m)".
TEST_F(StoryCampaignTest, TheShippedVaultAndTechUpdatesHoldWhatTheScriptNames) {
  for (const char* key : {"t1", "t2", "t3", "t4", "t5", "t6", "t7", "b1", "b2", "b3", "b4", "b6"}) {
    bool found = false;
    for (const TechEventRecord& r : mDB->TechEvents())
      if (r.mKey == key) {
        found = true;
        EXPECT_FALSE(r.mMessage.empty()) << key;
        EXPECT_GE(r.mPortrait, 0) << key << ": " << r.mOfficer;
      }
    EXPECT_TRUE(found) << key;
  }
  bool faction[6] = {};
  for (const auto& f : mDB->Fragments()) {
    ASSERT_NE(f->mGroup, nullptr);
    const int g = f->mGroup->mFaction;
    ASSERT_GE(g, 0) << f->mDesignation;
    faction[g] = true;
    EXPECT_GE(f->mOrder, 0) << f->mDesignation << ": " << f->mGrouping;
    EXPECT_NE(f->mGrouping.find(" of "), std::string::npos) << f->mDesignation;
    EXPECT_FALSE(f->mText.empty()) << f->mDesignation;
    // Every first-grouping fragment is unlocked by a mission that exists.
    if (!f->mCode.empty()) {
      EXPECT_NE(mDB->FindEntry(f->mCode), nullptr) << f->mDesignation << ": " << f->mCode;
    }
  }
  for (int g = 0; g < 6; ++g) EXPECT_TRUE(faction[g]) << g;
}

}  // namespace

namespace {

// A story message in a save: its entry by name, its stage; a stage other
// than 0 or 1 and an entry gone from the story are handled.
TEST_F(StoryCampaignTest, StoryMessagesRoundTripThroughTheMessageArchive) {
  auto* card = new EventStory(&Entry("O6"), 1);
  card->mDueDay = 19;
  card->AddRef("mRegister");
  card->Unref("new");
  std::vector<unsigned char> bytes(1 << 12);
  std::vector<EventMessage*> held = {card};
  {
    SArc arc(false, bytes.data(), bytes.size());
    SerialiseMessageVector(arc, held, nullptr);
    ASSERT_FALSE(arc.Failed());
    bytes.resize(arc.Cursor());
  }
  const auto load = [](std::vector<unsigned char> b, std::vector<EventMessage*>& out, MessageLoad& messages) {
    SArc arc(true, b.data(), b.size());
    SerialiseMessageVector(arc, out, &messages);
    return !arc.Failed() && arc.Remaining() == 0;
  };
  {
    MessageLoad messages;
    std::vector<EventMessage*> out;
    ASSERT_TRUE(load(bytes, out, messages));
    ASSERT_EQ(out.size(), 1u);
    auto* loaded = dynamic_cast<EventStory*>(out[0]);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->mEntry, &Entry("O6"));
    EXPECT_EQ(loaded->mStage, 1);
    EXPECT_EQ(loaded->mName, "O6:1");
    EXPECT_EQ(loaded->mDueDay, 19);
  }
  {
    // The stage is the body's last int.
    std::vector<unsigned char> bad = bytes;
    const int32_t two = 2;
    std::memcpy(bad.data() + bad.size() - 4, &two, 4);
    MessageLoad messages;
    std::vector<EventMessage*> out;
    EXPECT_FALSE(load(bad, out, messages));
  }
  {
    // An entry that is no longer in the story (its name, just before the
    // stage, made "Z9"): the card reads as an empty, resolved message with
    // one "Continue...".
    std::vector<unsigned char> gone = bytes;
    gone[gone.size() - 6] = 'Z';
    gone[gone.size() - 5] = '9';
    MessageLoad messages;
    std::vector<EventMessage*> out;
    ASSERT_TRUE(load(gone, out, messages));
    const EventMessage& orphan = *out[0];
    EXPECT_TRUE(orphan.IsResolved());
    EXPECT_EQ(orphan.ChoiceCount(), 1);
    EXPECT_EQ(orphan.ChoiceLabel(0), "Continue...");
    EXPECT_EQ(orphan.Body(), "");
    EXPECT_EQ(orphan.Speaker(), -1);
  }
  RefCount::Release(card, "mRegister");
}

}  // namespace
