// Saved games: the file's layout and its version gates, the slots, a round
// trip, hostile files refused with the running game unchanged, and a write
// that fails keeping the old slot.

#include <signal.h>
#include <sys/resource.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>

#include "AppFixture.h"
#include "app/cameras/CameraRig.h"
#include "app/cameras/GameCam.h"
#include "app/cameras/SoftPan.h"
#include "app/commands/UIEvents.h"
#include "app/game/Game.h"
#include "app/saves/DeveloperLoadDialog.h"
#include "app/saves/SaveContents.h"
#include "battle/TacticalInput.h"
#include "core/files/SArc.h"
#include "cutscenes/TutorialMgr.h"
#include "events/EventCodes.h"
#include "events/EventSchedulerSection.h"
#include "events/scheduler/EventScheduler.h"
#include "events/screen/REvents.h"
#include "events/EventScreenSection.h"
#include "events/StoryDB.h"
#include "gui/tree/Notifications.h"
#include "gui/tree/UIRoot.h"
#include "gui/widgets/ScrollList.h"
#include "gui/widgets/UIButton.h"
#include "strategy/base/Player.h"
#include "strategy/base/PlayerSave.h"
#include "strategy/calendar/GameCalendar.h"
#include "strategy/links/ProgressLinks.h"
#include "strategy/names/NameBank.h"
#include "support/ClearPlayer.h"
#include "support/LoadStep.h"
#include "worldmap/Lander.h"

namespace {

// Header (magic, version, name, description), the Game's fields, the camera
// section (two pans of 100 bytes and the view index), the calendar, the
// player section, the world map, the location camera, the name pool's
// counter, the tactical input, the story database, the event screen and the
// event scheduler.
constexpr size_t kNameBytes = 4 + 15;         // "Saved Game\t\t\t0%"
constexpr size_t kDescriptionBytes = 4 + 11;  // "08.JAN.2072"
constexpr size_t kFieldBytes = 4 + 8 + 4 + 1 + 8 + 4;
constexpr size_t kCalendarAt = 4 + 4 + kNameBytes + kDescriptionBytes + kFieldBytes + 204;
constexpr size_t kPlayerAt = kCalendarAt + 20;
// The player section of a new game without crew, tech items or face atlas,
// item by item: the clock, sequence, flags and the ints and floats to the
// reserved float; the crew count; 50 module records of 36 bytes; selection
// and the three reserved words; the pick and counter lists; the battle's 9,
// 40 and 4 words; difficulty; morale (365 samples) and rage (3650); nemesis;
// forecast; the lander; the progress log; 22 slots of 12 bytes; the queue;
// the research (no items, flags, counters, mask, 31 levels) and spheres; the
// atlas count; the tutorial; the start time; the seven loadout slots.
constexpr size_t kCrewAt = 8 + 4 + 8 + 4 + 4 + 4 + 4 + 4 + 5 * 4 + 4 + 4;
constexpr size_t kModulesAt = kCrewAt + 4;
constexpr size_t kSelectedAt = kModulesAt + 4 + 50 * 36;
constexpr size_t kPicksAt = kSelectedAt + 4 + 12;
constexpr size_t kDifficultyAt = kPicksAt + 3 * 4 + (4 + 9 * 4) + (4 + 40 * 4) + (4 + 4 * 4);
constexpr size_t kMoraleAt = kDifficultyAt + 4;
constexpr size_t kRageAt = kMoraleAt + 12 + 365 * 4 + 4;
constexpr size_t kLanderAt = kRageAt + 12 + 3650 * 4 + 4 + 12 + 16;
// Lengths, path count, state, target, three flags, intercept point and
// forced encounter; one turn without counters.
constexpr size_t kProgressLogAt = kLanderAt + 4 + 4 + 4 + 4 + 4 + 3 + 4 + 8 + 4;
constexpr size_t kSlotsAt = kProgressLogAt + 4 + 4 + 8 + 4 + 4;
constexpr size_t kQueueAt = kSlotsAt + 4 + 22 * 12;
constexpr size_t kResearchAt = kQueueAt + 4;
constexpr size_t kAtlasAt = kResearchAt + 4 + 4 + 8 + 8 + 4 + 31 * 4 + 4;
// The tutorial: its switch and reserved flag, three reserved bytes, 29 page
// and 20 trigger flags, and a task script of the root alone (no script file
// here): its three latches and its new mark.
constexpr size_t kTutorialAt = kAtlasAt + 4;
constexpr size_t kTutorialBytes = 1 + 1 + (4 + 3) + (4 + 29) + (4 + 20) + (4 + 4);
constexpr size_t kLoadoutsAt = kTutorialAt + kTutorialBytes + 8;
// The count, then per slot its name, index, 16 summary entries and four empty sections.
constexpr size_t kLoadoutSlotBytes = 4 + 4 + 4 + 16 * 4 + 4 + 4 * 4;
constexpr size_t kPlayerBytes = kLoadoutsAt + 4 + 7 * kLoadoutSlotBytes + 6 * 1 + 6;
// Ten slot words and three points; three piles and two held messages; seven queues.
constexpr size_t kTacticalBytes = 4 + 10 * 4 + 9 * 4;
// The encounters' section: the count, then 212 records of the index, the
// saved int, three flags and four floats, the site and the flags.
constexpr size_t kEncounterBytes = 4 + 212 * (4 + 4 + 3 + 4 * 4 + 4 + 4);
// The story database of a game without story sheets: its three fixed
// entries ("INTRO", "TRUEMISSION", "OUTRO") of name, four ints and a flag,
// the activation counter and no fragments.
constexpr size_t kStoryBytes = 4 + 3 * (4 + 4 * 4 + 1) + 5 + 11 + 5 + 4 + 4;
constexpr size_t kEventScreenBytes = 3 * 4 + 2 * 5;
constexpr size_t kSchedulerBytes = 7 * 4;
// The world map: its size, the count and flags of its 2701 cells, the
// travel bits, the selected cell, then the site block of the home site alone
// (no site files here): flags, retired byte, no encounters.
constexpr size_t kWorldBytes = 8 + 4 + 2701 * 4 + 4 + 4 + 4 + (4 + 1 + 4);
constexpr size_t kSavedGameBytes =
    kPlayerAt + kPlayerBytes + kWorldBytes + 448 + 4 + kTacticalBytes + kEncounterBytes + kStoryBytes + kEventScreenBytes + kSchedulerBytes;
static_assert(kStoryBytes == 96);
static_assert(kPlayerBytes == 19517);

// Reads little-endian values from a saved file, position by position.
struct Reader {
  const std::string& bytes;
  size_t at;
  template <class T> T Next() {
    T v{};
    if (at + sizeof v <= bytes.size()) std::memcpy(&v, bytes.data() + at, sizeof v);
    at += sizeof v;
    return v;
  }
  int32_t Int() { return Next<int32_t>(); }
  float Float() { return Next<float>(); }
  bool Bool() { return Next<uint8_t>() != 0; }
};

class SaveGameTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    // The player outlives a Game: a campaign an earlier test of the process
    // began leaves its crew and modules behind. The saves here start with
    // neither.
    testsupport::ClearPlayer();
    mNotices = std::make_unique<Notifications>();
  }
  void TearDown() override {
    mNotices.reset();
    SaveVersion = kCurrentSaveVersion;
    GameCalendar::Get().Init();
    AppTest::TearDown();
  }
  // A game in a state of its own, apart from every default.
  static void Distinctive(Game& game) {
    game.mReserved = 11;
    game.mSceneClock = 2.5;
    game.mPhase = 2;
    game.mCampaignComplete = true;
    game.mPlaySeconds = 123456789012ll;
    game.mIdleTime = 4.25f;
    SoftPan::ForMode(SHOT_PAN_ORMHOLD).mTarget = {1.75f, 0.25f, 0.5f};
    SoftPan::ForMode(SHOT_MANUAL).mCurrent = {-3.0f, 0.125f, 0.875f};
    SoftPan::ForMode(SHOT_MANUAL).mMatrix.m[2][1] = 9.5f;
    GetCameraShared().arenaView = 3;
    CLocCam::Get().mOverview.m[3][2] = 42.0f;
    GameCalendar::Get().mDay = 40.5f;  // 10 February 2072
    GameCalendar::Get().mRunStartDay = 33.0f;
    GameCalendar::Get().mMonthIndex = 1;
    NameBank::Get()->mCounter = 301;
    CPlayer& player = CPlayer::Get();
    player.mFlags = 0x800020;
    player.mBasePower = 31;
    player.mInsightPoints = 6.5f;
    player.ModuleById(39)->mCondition = 0.375f;
    player.ModuleById(39)->mLevel = 2;
    player.mCounters = {0, 3, 100};
    player.mDatumPicks = {-1, 7, 2};
    player.mDifficulty = 2;
    player.mMorale.mValue = 1.5f;
    player.mMorale.mEvents = {{0.25f, 40, 3}};
    player.mRage.mHistory[17] = 0.875f;
    player.mFate.Reset();
    player.mFate.Change(-12.0f, -1);
    player.mSlots[3].mRef = {1, 42};
    player.mSlots[20].mSpare = 9;
    player.mStartTime = 1700000000;
    GameClock::SetTotalRealTime(321.25);
    TacticalInputRecord& tactical = TacticalInput::Get().mSaved;
    tactical.mSlotWords[3] = 17;
    tactical.mCursorPoint = {4.5f, -2.25f, 1.0f};
    tactical.mSavedPoints[1] = {0.5f, 7.0f, -3.5f};
    StoryEntry& story = *StoryDB::Get()->FindEntry("TRUEMISSION");
    story.mNumber = 2, story.mChosenOption = 0, story.mOutcomeVariant = 1, story.mStatus = STORY_RUNNING;
    story.mEncSuppressed = true;
    EncounterActivationCounter = 5;
  }
  static void ExpectDistinctive(const Game& game) {
    EXPECT_EQ(game.mReserved, 11);
    EXPECT_EQ(game.mSceneClock, 2.5);
    EXPECT_EQ(game.mPhase, 2);
    EXPECT_TRUE(game.mCampaignComplete);
    EXPECT_EQ(game.mPlaySeconds, 123456789012ll);
    EXPECT_EQ(game.mIdleTime, 4.25f);
    EXPECT_EQ(SoftPan::ForMode(SHOT_PAN_ORMHOLD).mTarget.x, 1.75f);
    EXPECT_EQ(SoftPan::ForMode(SHOT_MANUAL).mCurrent.z, 0.875f);
    EXPECT_EQ(SoftPan::ForMode(SHOT_MANUAL).mMatrix.m[2][1], 9.5f);
    EXPECT_EQ(GetCameraShared().arenaView, 3);
    EXPECT_EQ(CLocCam::Get().mOverview.m[3][2], 42.0f);
    // The day saved, and the smallest step of time the load takes.
    EXPECT_EQ(GameCalendar::Get().mDay, testsupport::DayAfterLoad(40.5f));
    EXPECT_GT(GameCalendar::Get().mDay, 40.5f);
    EXPECT_EQ(GameCalendar::Get().mRunStartDay, 33.0f);
    EXPECT_EQ(GameCalendar::Get().mMonthIndex, 1);
    EXPECT_EQ(NameBank::Get()->mCounter, 301);
    const CPlayer& player = CPlayer::Get();
    EXPECT_EQ(player.mFlags, 0x800020u);
    EXPECT_EQ(player.mBasePower, 31);
    EXPECT_EQ(player.mInsightPoints, 6.5f);
    EXPECT_EQ(player.mModules[39 - kFirstModuleId].mCondition, 0.375f);
    EXPECT_EQ(player.mModules[39 - kFirstModuleId].mLevel, 2);
    EXPECT_EQ(player.mCounters, (std::vector<int32_t>{0, 3, 100}));
    EXPECT_EQ(player.mDatumPicks, (std::vector<int32_t>{-1, 7, 2}));
    EXPECT_EQ(player.mDifficulty, 2);
    EXPECT_EQ(player.mMorale.mValue, 1.5f);
    ASSERT_EQ(player.mMorale.mEvents.size(), 1u);
    EXPECT_EQ(player.mMorale.mEvents[0].mDuration, 40);
    EXPECT_EQ(player.mRage.mHistory[17], 0.875f);
    EXPECT_EQ(player.mFate.mFate, 38.0f);
    EXPECT_EQ(player.mSlots[3].mRef.Code(), 1042);
    EXPECT_EQ(player.mSlots[20].mSpare, 9);
    EXPECT_EQ(player.mStartTime, 1700000000);
    EXPECT_EQ(GameClock::TotalRealTime(), 321.25);
    const TacticalInputRecord& tactical = TacticalInput::Get().mSaved;
    EXPECT_EQ(tactical.mSlotWords[2], -1);
    EXPECT_EQ(tactical.mSlotWords[3], 17);
    EXPECT_EQ(tactical.mCursorPoint.y, -2.25f);
    EXPECT_EQ(tactical.mSavedPoints[0].x, 0.0f);
    EXPECT_EQ(tactical.mSavedPoints[1].z, -3.5f);
    const StoryEntry& story = *StoryDB::Get()->FindEntry("TRUEMISSION");
    EXPECT_EQ(story.mNumber, 2);
    EXPECT_EQ(story.mChosenOption, 0);
    EXPECT_EQ(story.mOutcomeVariant, 1);
    EXPECT_EQ(story.mStatus, STORY_RUNNING);
    EXPECT_TRUE(story.mEncSuppressed);
    EXPECT_EQ(StoryDB::Get()->FindEntry("INTRO")->mStatus, STORY_LOCKED);  // as saved, not as the new game left it
    EXPECT_EQ(EncounterActivationCounter, 5);
  }
  static std::string Pending() {
    std::string all;
    for (const NotificationEntry& e : Notifications::Get()->Pending()) all += e.mText + ";";
    return all;
  }
  std::string Slot(int n) const { return UserPath("Save/Game" + std::to_string(n) + ".sav"); }
  // A distinctive game saved to slot 4 as "Good", its lists at a new game's
  // sizes so that the player section's offsets are those above.
  std::string SaveGood(Game& game) const {
    // The base as a process starts it: a test that ran a new game leaves
    // its crew and modules.
    testsupport::ClearPlayer();
    Distinctive(game);
    CPlayer::Get().mCounters.clear();
    CPlayer::Get().mDatumPicks.clear();
    CPlayer::Get().mMorale.mEvents.clear();
    CPlayer::Get().mFate.mLog.clear();
    // The progress log as a new campaign holds it: a load in an earlier test
    // leaves the counters it read.
    if (ProgressRecords* progress = CPlayer::Get().Progress()) progress->Reset();
    REvents::Get()->Deck().Reset();  // the deck a new game empties
    if (!game.SaveSlot(4, "Good")) return {};
    return testsupport::ReadFile(Slot(4));
  }

  std::unique_ptr<Notifications> mNotices;
};

std::string Hex(const std::string& bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (unsigned char b : bytes) hex += {kDigits[b >> 4], kDigits[b & 15]};
  return hex;
}

// A new game's saved bytes: the header (magic, version 140, the name "Saved
// Game", three tabs and the share discovered, the description
// "08.JAN.2072"), then each section.
constexpr const char* kGoldenBeforePlayer =
    // header
    "0100b1fa8c0000000f00000053617665642047616d650909093025"
    "0b00000030382e4a414e2e32303732"
    // the Game's fields
    "0000000000000000000000000000000000000000000000000000000000"
    // the camera section: the new game's encounter start put both pans at
    // their starts (the base pan without a base at (0.32552084, 0.40364575,
    // 0), the manual pan at (0, 0.05, 0.5), 20 s into their easing) and the
    // arena view at 6
    "abaaa63ea8aace3e00000000abaaa63ea8aace3e00000000000000000000a0410000000000000000"
    "00000000000000000000000000000000000000000000000000000000000000000000000000000000"
    "000000000000000000000000000000000000803f00000000cdcc4c3d0000003f00000000cdcc4c3d"
    "0000003f000000000000a04100000000000000000000000000000000000000000000000000000000"
    "0000000000000000000000000000000000000000000000000000000000000000000000000000803f"
    "06000000"
    // the calendar
    "0000e040000000004023dcbf0000000000000000";

// The location camera and the name pool's counter after the world map.
constexpr const char* kGoldenBeforeEncounters =
    // the location camera, given the shot-reset view by the encounter start
    "a4707d3f99bb963bc364aa3b0000008017b7d1bbd95f163fdb8a4d3f0000008000000000db8a4d3f"
    "d95f16bf00000080d280f5c10e2d90c1d200d041f3ff7f3f8149813fc1fce5bb88eb2aba00000080"
    "a6717b3b3def173fffae4f3f0000008081d8ab3bc6ac4f3f35f117bf00000080376ff741bac929c1"
    "8642f0410600803fa4707d3f99bb963bc364aa3b0000008017b7d1bbd95f163fdb8a4d3f00000080"
    "00000000db8a4d3fd95f16bf00000080d280f5c10e2d90c1d200d041f3ff7f3f8149813fc1fce5bb"
    "88eb2aba00000080a6717b3b3def173fffae4f3f0000008081d8ab3bc6ac4f3f35f117bf00000080"
    "376ff741bac929c18642f0410600803fa4707d3f99bb963bc364aa3b0000008017b7d1bbd95f163f"
    "db8a4d3f0000008000000000db8a4d3fd95f16bf00000080d280f5c10e2d90c1d200d041f3ff7f3f"
    "8149813fc1fce5bb88eb2aba00000080a6717b3b3def173fffae4f3f0000008081d8ab3bc6ac4f3f"
    "35f117bf00000080376ff741bac929c18642f0410600803fffffff3ed8b35d3f0000000000000000"
    "4eba0a3e6130a0bd24d97c3f0000000015f95a3f23d9fcbe623020be00000000bccec8c13aef8142"
    "6e7168410000803f"
    // the name pool's counter
    "a5010000"
    // the tactical input: ten slot words -1, the cursor point and two saved points at the origin
    "0a000000ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff"
    "ffffffffffffffff000000000000000000000000000000000000000000000000000000000000000000000000";
// After the encounters' section.
constexpr const char* kGoldenAfterEncounters =
    // the story database: three entries locked by the new game's world
    // (number, choice and variant -1, status 0, not suppressed), the counter
    // at 0, no fragments
    "03000000"
    "05000000494e54524fffffffffffffffffffffffff0000000000"
    "0b000000545255454d495353494f4effffffffffffffffffffffff0000000000"
    "050000004f5554524fffffffffffffffffffffffff0000000000"
    "0000000000000000"
    // the event screen: empty deck, discards and cards in play; no current or last message
    "000000000000000000000000"
    "0100000000"
    "0100000000"
    // the event scheduler: seven empty queues
    "00000000000000000000000000000000000000000000000000000000";

// The encounters of a game without "Encounters.txt": 212 empty records,
// each its index, the saved int -1, no flags, no losses or damage, no site;
// the vault's last nine (203 to 211) carry the special flag.
std::string GoldenEncounters() {
  std::string hex = "d4000000";
  for (int i = 0; i < 212; ++i) {
    char index[9];
    std::snprintf(index, sizeof index, "%02x%02x0000", i & 255, i >> 8);
    hex += index;
    hex += "ffffffff" "000000" "00000000" "00000000" "00000000" "00000000" "ffffffff";
    hex += i >= 203 ? "01000000" : "00000000";
  }
  return hex;
}

std::string GoldenAfterPlayer() { return kGoldenBeforeEncounters + GoldenEncounters() + kGoldenAfterEncounters; }

TEST_F(SaveGameTest, TheSlotFilesAreNumberedZeroToTwelve) {
  EXPECT_EQ(SaveSlotName(0), "Save\\Game0.sav");
  EXPECT_EQ(SaveSlotName(12), "Save\\Game12.sav");
  EXPECT_EQ(SaveSlotName(13), "");
  EXPECT_EQ(SaveSlotName(-1), "");
  Game game;
  EXPECT_FALSE(game.SaveSlot(13, "x"));
  EXPECT_EQ(game.SaveName(), "Saved Game\t\t\t0%");
}

TEST_F(SaveGameTest, ANewGameSavesTheSameBytesEveryTime) {
  Game game;
  game.NewGame(0, -1);
  CPlayer::Get().mStartTime = 1;  // the wall clock's second
  ASSERT_TRUE(game.SaveSlot(1, game.SaveName()));
  const std::string first = testsupport::ReadFile(Slot(1));
  ASSERT_EQ(first.size(), kSavedGameBytes);
  const unsigned char header[] = {0x01, 0x00, 0xB1, 0xFA, 140, 0, 0, 0, 15, 0, 0, 0};
  EXPECT_EQ(std::memcmp(first.data(), header, sizeof header), 0);
  EXPECT_EQ(first.substr(12, 15), "Saved Game\t\t\t0%");
  EXPECT_EQ(first.substr(27, 15), std::string("\x0b\0\0\0", 4) + "08.JAN.2072");
  EXPECT_FALSE(std::filesystem::exists(Slot(1) + ".tmp"));
  game.NewGame(0, -1);
  CPlayer::Get().mStartTime = 1;
  ASSERT_TRUE(game.SaveSlot(2, game.SaveName()));
  EXPECT_EQ(testsupport::ReadFile(Slot(2)), first);
  // The profile is written with every save.
  EXPECT_TRUE(std::filesystem::exists(UserPath("Save/Profile.prf")));
}

// The bytes of a new game with the name bank's counter and the start time
// fixed (both come from the clock). The player section is read item by item
// against a new campaign's values; when the sections still to come take
// their places in the body, this layout changes and the golden bytes must be
// written anew with it.
TEST_F(SaveGameTest, ANewGameSavesTheGoldenBytes) {
  Game game;
  TutorialMgr::SetEnabled(true);  // the training shown
  SoftPan::ForMode(SHOT_PAN_ORMHOLD) = SoftPanOrmhold();
  SoftPan::ForMode(SHOT_MANUAL) = SoftPanManual();
  GetCameraShared().arenaView = 0;
  game.NewGame(0, -1);
  NameBank::Get()->mCounter = 0x1A5;
  CPlayer::Get().mStartTime = 0x6000000012345678ll;
  ASSERT_TRUE(game.SaveSlot(1, game.SaveName()));
  const std::string file = testsupport::ReadFile(Slot(1));
  ASSERT_EQ(file.size(), kSavedGameBytes);
  EXPECT_EQ(Hex(file.substr(0, kPlayerAt)), std::string(kGoldenBeforePlayer));
  EXPECT_EQ(Hex(file.substr(kPlayerAt + kPlayerBytes + kWorldBytes)), GoldenAfterPlayer());

  Reader r{file, kPlayerAt};
  EXPECT_EQ(r.Next<double>(), 0.0);  // the clock's total real time
  EXPECT_EQ(r.Int(), 0);              // sequence
  EXPECT_EQ(r.Next<uint64_t>(), uint64_t{1} << 23);
  for (int32_t expected : {0, 0, 0, 25, 25}) EXPECT_EQ(r.Int(), expected);  // reserved, encounters, power, utility
  for (int i = 0; i < 5; ++i) EXPECT_EQ(r.Float(), 0.0f);  // research, archive days, insight
  EXPECT_EQ(r.Int(), 0);                                   // scavenging
  EXPECT_EQ(r.Float(), 0.0f);                              // reserved
  EXPECT_EQ(r.Int(), 0);                                   // no crew without the crew tables
  ASSERT_EQ(r.Int(), 50);
  for (int i = 0; i < 50; ++i) {
    EXPECT_EQ(r.Int(), 1000 + i) << i;  // production code
    EXPECT_EQ(r.Int(), -1) << i;        // no tech item without the tech table
    EXPECT_EQ(r.Float(), 0.0f) << i;
    const bool queued = r.Bool(), build = r.Bool(), done = r.Bool(), batch = r.Bool();
    EXPECT_TRUE(!queued && build && !done && !batch) << i;
    EXPECT_EQ(r.Int(), 0) << i;      // count
    EXPECT_EQ(r.Int(), 1) << i;      // level
    EXPECT_EQ(r.Float(), 1.0f) << i; // step progress
    EXPECT_EQ(r.Float(), 1.0f) << i; // condition
    EXPECT_EQ(r.Int(), -1) << i;     // upgrade sequence
  }
  EXPECT_EQ(r.at, kPlayerAt + kSelectedAt);
  EXPECT_EQ(r.Int(), -1);  // selected crew
  EXPECT_EQ(r.Int(), 0);
  EXPECT_EQ(r.Float(), 0.0f);
  EXPECT_EQ(r.Int(), 1);
  for (int32_t words : {0, 0, 0, 9, 40, 4}) {  // picks, counters, the battle's words
    ASSERT_EQ(r.Int(), words);
    for (int32_t i = 0; i < words; ++i) EXPECT_EQ(r.Int(), 0);
  }
  EXPECT_EQ(r.Int(), 1);  // difficulty
  EXPECT_EQ(r.at, kPlayerAt + kMoraleAt);
  const struct {
    float level;
    int32_t samples;
    float sample;
  } trackers[2] = {{0.0f, 365, 0.5f}, {0.25f, 3650, 0.25f}};
  for (const auto& t : trackers) {
    EXPECT_EQ(r.Float(), t.level);
    EXPECT_EQ(r.Int(), 0);  // ring index
    ASSERT_EQ(r.Int(), t.samples);
    int off = 0;
    for (int32_t i = 0; i < t.samples; ++i) off += r.Float() != t.sample;
    EXPECT_EQ(off, 0);
    EXPECT_EQ(r.Int(), 0);  // no events
  }
  EXPECT_EQ(r.Float(), 1.0f);  // nemesis level, delta, no battles
  EXPECT_EQ(r.Float(), 0.0f);
  EXPECT_EQ(r.Int(), 0);
  EXPECT_EQ(r.Float(), 50.0f);  // forecast, lowest, no fail day, no log
  EXPECT_EQ(r.Float(), 50.0f);
  EXPECT_EQ(r.Int(), -1);
  EXPECT_EQ(r.Int(), 0);
  EXPECT_EQ(r.at, kPlayerAt + kLanderAt);
  EXPECT_EQ(r.Float(), 0.0f);  // a new lander: no path length or progress, no points
  EXPECT_EQ(r.Float(), 0.0f);
  EXPECT_EQ(r.Int(), 0);
  EXPECT_EQ(r.Int(), 0);   // at home
  EXPECT_EQ(r.Int(), -1);  // no target cell
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(r.Bool());  // no intercept
  for (int i = 0; i < 3; ++i) EXPECT_EQ(r.Float(), 0.0f);
  EXPECT_EQ(r.Int(), -1);  // no forced encounter
  EXPECT_EQ(r.at, kPlayerAt + kProgressLogAt);
  EXPECT_EQ(r.Int(), 1);  // turn 0 alone
  EXPECT_EQ(r.Int(), 0);  // without counters
  EXPECT_EQ(r.Next<int64_t>(), 0);
  EXPECT_EQ(r.Int(), 0);  // the first month
  EXPECT_EQ(r.Int(), 0);  // no insight
  EXPECT_EQ(r.at, kPlayerAt + kSlotsAt);
  ASSERT_EQ(r.Int(), 22);
  for (int i = 0; i < 22; ++i) {
    EXPECT_EQ(r.Int(), -1) << i;
    EXPECT_EQ(r.Int(), -1) << i;
    EXPECT_EQ(r.Int(), 0) << i;
  }
  EXPECT_EQ(r.Int(), 0);  // queue
  EXPECT_EQ(r.Int(), 0);  // research items
  EXPECT_EQ(r.Int(), 0);  // the four page flags
  EXPECT_EQ(r.Int(), 0);
  EXPECT_EQ(r.Int(), 0);
  EXPECT_EQ(r.Next<uint64_t>(), 0u);
  ASSERT_EQ(r.Int(), 31);
  for (int i = 0; i < 31; ++i) EXPECT_EQ(r.Int(), 0);
  EXPECT_EQ(r.Int(), 0);  // spheres
  EXPECT_EQ(r.Int(), 0);  // no face atlas here
  EXPECT_EQ(r.at, kPlayerAt + kTutorialAt);
  EXPECT_TRUE(r.Bool());   // the tutorial on
  EXPECT_FALSE(r.Bool());  // its reserved flag
  ASSERT_EQ(r.Int(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(r.Bool());
  for (int32_t flags : {29, 20}) {  // no page opened, no trigger raised
    ASSERT_EQ(r.Int(), flags);
    for (int32_t i = 0; i < flags; ++i) EXPECT_FALSE(r.Bool()) << i;
  }
  ASSERT_EQ(r.Int(), 1);  // the root alone, nothing latched, not yet shown
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(r.Bool());
  EXPECT_TRUE(r.Bool());
  EXPECT_EQ(r.Next<int64_t>(), 0x6000000012345678ll);
  EXPECT_EQ(r.at, kPlayerAt + kLoadoutsAt);
  ASSERT_EQ(r.Int(), 7);
  int32_t index = 0;
  for (const char* name : {"A", "B", "C", "D", "E", "F", "REVERT"}) {
    const int32_t length = r.Int();
    ASSERT_EQ(length, static_cast<int32_t>(std::strlen(name))) << name;
    EXPECT_EQ(file.substr(r.at, length), name);
    r.at += length;
    EXPECT_EQ(r.Int(), index++) << name;
    ASSERT_EQ(r.Int(), 16) << name;
    int unlocked = 0;
    for (int i = 0; i < 16; ++i) unlocked += r.Int() != -3;  // every squad slot not unlocked
    EXPECT_EQ(unlocked, 0) << name;
    ASSERT_EQ(r.Int(), 4) << name;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(r.Int(), 0) << name;  // no pairs
  }
  EXPECT_EQ(r.at, kPlayerAt + kPlayerBytes);

  // The world map of a game without its data files: the blank 73 x 37 grid
  // and its 2701 cells, the first travel stage, no selection, the home site.
  EXPECT_EQ(r.Int(), 73);
  EXPECT_EQ(r.Int(), 37);
  EXPECT_EQ(r.Int(), 2701);
  r.at += 2701 * 4;
  EXPECT_EQ(r.Int(), 1);   // travel bits: Range 0
  EXPECT_EQ(r.Int(), -1);  // no selected cell
  EXPECT_EQ(r.Int(), 1);   // one site
  EXPECT_EQ(r.Int(), 0);
  EXPECT_EQ(file[r.at++], 0);
  EXPECT_EQ(r.Int(), 0);
  EXPECT_EQ(r.at, kPlayerAt + kPlayerBytes + kWorldBytes);

  // The fuzz seed of the save reader is this file.
  EXPECT_EQ(testsupport::ReadFile(std::string(ORMHOLD_SOURCE_DIR) + "/fuzz/seeds/save_reader/new_game.sav"), file);
}

// Files of version 138 hold no world-map or encounter section; the body
// moves those sections only from the version that brings them, so a new
// game's file of version 138 (a fuzz seed of the save reader) loads as it
// is, and saves today's golden bytes where the file has them: its own with
// the encounters' section.
TEST_F(SaveGameTest, AVersion138SaveLoadsUnderTheWorldSectionsRule) {
  EXPECT_FALSE(HasWorldSections(138));
  EXPECT_TRUE(HasWorldSections(139));
  EXPECT_TRUE(HasWorldSections(kCurrentSaveVersion));
  const std::string seeds = std::string(ORMHOLD_SOURCE_DIR) + "/fuzz/seeds/save_reader/";
  const std::string old = testsupport::ReadFile(seeds + "new_game_138.sav");
  const std::string golden = testsupport::ReadFile(seeds + "new_game.sav");
  ASSERT_EQ(old.size(), kSavedGameBytes - kEncounterBytes - kWorldBytes - 2);  // and the share discovered in the name
  ASSERT_EQ(static_cast<unsigned char>(old[4]), 138);
  ASSERT_EQ(golden.size(), kSavedGameBytes);
  Game game;
  TutorialMgr::SetEnabled(false);
  testsupport::WriteFile(Slot(3), old);
  ASSERT_TRUE(game.LoadSlot(3));
  EXPECT_EQ(SaveVersion, 138);
  EXPECT_EQ(NameBank::Get()->mCounter, 0x1A5);
  EXPECT_EQ(CPlayer::Get().mStartTime, 0x6000000012345678ll);
  EXPECT_TRUE(TutorialMgr::IsEnabled());
  ASSERT_TRUE(game.SaveSlot(1, game.SaveName()));
  const std::string saved = testsupport::ReadFile(Slot(1));
  ASSERT_EQ(saved.size(), kSavedGameBytes);
  EXPECT_EQ(static_cast<unsigned char>(saved[4]), 140);
  // The player section, then the name pool, tactical input and the
  // encounters after the world map, as a new game of today saves them; the
  // location camera is the file's own (a new game of today gives it the
  // shot-reset view of its encounter start); the world map and the story
  // keep what the game held before the load.
  EXPECT_EQ(Hex(saved.substr(kPlayerAt, kPlayerBytes)), Hex(golden.substr(kPlayerAt, kPlayerBytes)));
  const size_t afterWorld = kPlayerAt + kPlayerBytes + kWorldBytes;
  // (In the old file it follows the player section, 2 bytes earlier: the
  // name there lacks the share discovered.)
  EXPECT_EQ(Hex(saved.substr(afterWorld, 448)), Hex(old.substr(kPlayerAt - 2 + kPlayerBytes, 448)));
  const size_t toStory = 4 + kTacticalBytes + kEncounterBytes;
  EXPECT_EQ(Hex(saved.substr(afterWorld + 448, toStory)), Hex(golden.substr(afterWorld + 448, toStory)));
}

// A new game run for ten days at normal speed, frame by frame as the game
// steps its clock and calendar, saved to slot 1 and loaded over a game that
// has moved on: the loaded state saves the same bytes as the saved game does
// once it has taken the load's step of time.
TEST_F(SaveGameTest, TenDaysAtNormalSpeedLoadBackEqual) {
  Game game;
  game.NewGame(0, -1);
  GameClock::SetSpeedLevel(3);
  uint32_t now = 0;
  while (GameCalendar::Get().GetDay() < 17) {
    now += 100;
    GameClock::Step(now, false, false);
    game.Update(GameClock::FrameDelta());
    game.ClearIdle();
    GameCalendar::Get().Advance(GameClock::DayDelta());
  }
  ASSERT_EQ(GameCalendar::Get().DateText(GameCalendar::Get().GetDay()), "18.JAN.2072");
  const float day = GameCalendar::Get().mDay;
  const int64_t played = game.mPlaySeconds;
  EXPECT_GE(played, 600);  // ten days at 0.0166 days a second
  ASSERT_TRUE(game.SaveSlot(1, game.SaveName()));
  const std::string saved = testsupport::ReadFile(Slot(1));
  testsupport::StepAsALoadDoes();
  ASSERT_TRUE(game.SaveSlot(3, game.SaveName()));
  const std::string stepped = testsupport::ReadFile(Slot(3));
  ASSERT_NE(stepped, saved);

  game.NewGame(0, -1);
  NameBank::Get()->mCounter ^= 1;
  ASSERT_TRUE(game.LoadSlot(1));
  EXPECT_EQ(GameCalendar::Get().mDay, testsupport::DayAfterLoad(day));
  EXPECT_EQ(game.mPlaySeconds, played);
  ASSERT_TRUE(game.SaveSlot(2, game.SaveName()));
  EXPECT_EQ(testsupport::ReadFile(Slot(2)), stepped);
}

TEST_F(SaveGameTest, ASavedGameLoadsBackEqual) {
  Game game;
  Distinctive(game);
  ASSERT_TRUE(game.SaveSlot(1, "Round trip"));
  game.NewGame(0, -1);
  NameBank::Get()->mCounter = 0;
  TacticalInput::Get().mSaved = TacticalInputRecord();
  SoftPan::ForMode(SHOT_PAN_ORMHOLD).mTarget = {0, 0, 0};
  SoftPan::ForMode(SHOT_MANUAL) = SoftPanManual();
  GetCameraShared().arenaView = 0;
  GameClock::SetSpeedLevel(4);
  ASSERT_TRUE(game.LoadSlot(1));
  ExpectDistinctive(game);
  EXPECT_EQ(game.mPlayCarry, 0.0f);  // not saved
  EXPECT_LE(GameClock::SpeedLevel(), 3);
  EXPECT_EQ(Pending(), "");
  // The description is the date of the day saved.
  EXPECT_EQ(testsupport::ReadFile(Slot(1)).substr(4 + 4 + 4 + 10, 15), std::string("\x0b\0\0\0", 4) + "10.FEB.2072");
}

// A lander held at its intercept waits for the intercept's card in the
// lander's queue: saved with it the game loads; saved without it (nothing
// would ever let the lander go on) the file is refused and says so.
TEST_F(SaveGameTest, ALanderHeldAtItsInterceptLoadsOnlyWithItsCardWaiting) {
  Game game;
  game.NewGame(0, -1);
  Lander& lander = Lander::Live();
  PathPoint home, target;
  home.mCell = 1000, target.mCell = 912, target.mX = 400.0f;
  lander.mPath = {home, target};
  lander.mLength = 400.0f;
  lander.mTargetCell = 912;
  lander.mState = LANDER_TRAVELLING;
  lander.ArmIntercept();
  lander.mProgress = 200.0f;
  lander.TriggerIntercept();
  ASSERT_NE(EventScheduler::Get().PendingLanderEvent(), nullptr);
  ASSERT_TRUE(game.SaveSlot(5, "Intercepted"));
  EventScheduler::Get().ClearFirstQueue();
  ASSERT_TRUE(game.SaveSlot(6, "Held for ever"));
  EXPECT_FALSE(game.LoadSlot(6));
  EXPECT_EQ(Pending(), std::string(kLoadRefusedText) + ";");
  ASSERT_TRUE(game.LoadSlot(5));
  EXPECT_TRUE(Lander::Live().IsIntercepted());
  EXPECT_EQ(Lander::Live().mProgress, 200.0f);
  EXPECT_NE(EventScheduler::Get().PendingLanderEvent(), nullptr);
  Lander::Live() = Lander{};
}

// The play-time counter stops at 2^53 seconds instead of running past the
// end of its int64; a game saved there loads back.
TEST_F(SaveGameTest, PlayTimeStopsAtItsCapAndLoadsBack) {
  Game game;
  game.NewGame(0, -1);
  constexpr int64_t kCap = int64_t{1} << 53;
  game.mPlaySeconds = kCap - 1;
  game.Update(2.5f);
  EXPECT_EQ(game.mPlaySeconds, kCap);
  game.ClearIdle();
  game.Update(1.0f);
  EXPECT_EQ(game.mPlaySeconds, kCap);
  ASSERT_TRUE(game.SaveSlot(1, "Long"));
  game.mPlaySeconds = 3;
  ASSERT_TRUE(game.LoadSlot(1));
  EXPECT_EQ(game.mPlaySeconds, kCap);
}

// A campaign runs on past any number of days, and a game saved there loads
// through the game's own loader: past day 100000, into later millennia, up to
// the last float day below 2^31 (the whole day is an int). Only what no step
// of the calendar writes is refused: a month index two months behind its day
// or ahead of it, and a day of 2^31.
TEST_F(SaveGameTest, ASaveLateInALongCampaignLoadsAndOnlyADamagedCalendarIsRefused) {
  Game game;
  game.NewGame(0, -1);
  const struct {
    float day;
    int monthOffset;  // from the day's own month index
    bool loads;
    const char* date;  // the saved description, or "" where not checked
    int month;
  } kCases[] = {
      {100000.5f, 0, true, "17.OCT.2345", 3285},
      {250000.0f, 0, true, "24.JUN.2756", 8213},
      {2000000.0f, 0, true, "26.OCT.7547", 65709},
      {2000000.0f, -1, true, "26.OCT.7547", 65708},
      {2147483520.0f, 0, true, "", -1},
      {250000.0f, -2, false, "", -1},
      {7.0f, -1, false, "", -1},  // one month behind January is no month
      {250000.0f, 1, false, "", -1},
      {2147483648.0f, 0, false, "", -1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.day);
    GameCalendar& calendar = GameCalendar::Get();
    calendar.Init();
    const bool countable = c.day < 2147483648.0f;
    // A day past the int is no day the game reaches or saves: the file of day
    // 1000 gets it written into its calendar, month index 0.
    calendar.mDay = countable ? c.day : 1000.0f;
    const int dayMonth = countable ? calendar.MonthIndex() : 0;
    calendar.mMonthIndex = countable ? dayMonth + c.monthOffset : calendar.MonthIndex();
    if (c.month >= 0) {
      EXPECT_EQ(dayMonth + c.monthOffset, c.month);
    }
    ASSERT_TRUE(game.SaveSlot(1, "Late"));
    if (*c.date) {
      EXPECT_EQ(testsupport::ReadFile(Slot(1)).substr(4 + 4 + 8 + 4, 11), c.date);
    }
    if (!countable) {
      std::string bytes = testsupport::ReadFile(Slot(1));
      const size_t calendarAt = kCalendarAt - 11;  // "Late" for the 13-character name
      float saved = 0.0f;
      std::memcpy(&saved, bytes.data() + calendarAt, 4);
      ASSERT_EQ(saved, 1000.0f);
      const int32_t month = 0;
      std::memcpy(bytes.data() + calendarAt, &c.day, 4);
      std::memcpy(bytes.data() + calendarAt + 16, &month, 4);
      testsupport::WriteFile(Slot(1), bytes);
    }
    calendar.Init();
    EXPECT_EQ(game.LoadSlot(1), c.loads);
    // The load's step of time is below a float's precision at these days; a
    // month index one behind its day catches up with the day's month.
    EXPECT_EQ(calendar.mDay, c.loads ? c.day : 7.0f);
    EXPECT_EQ(calendar.mMonthIndex, c.loads ? dayMonth : 0);
  }
}

TEST_F(SaveGameTest, EachVersionGateReadsItsOwnLayout) {
  Game game;
  struct Case {
    int version;
    bool legacy, complete;
  };
  // 116 and 117 are the two sides of the campaign-complete gate.
  const Case cases[] = {{116, true, false}, {117, true, true}, {119, true, true}, {120, false, true}, {138, false, true}};
  for (const Case& c : cases) {
    unsigned char bytes[1024] = {};
    SArc arc(false, bytes, sizeof bytes);
    uint32_t magic = 0xFAB10001u;
    int32_t version = c.version, reserved = 21, phase = 1;
    std::string name = "v", description = "d";
    double clock = 7.5;
    int64_t seconds = 99;
    float idle = 1.5f;
    arc.SerialiseUInt(magic);
    arc.SerialiseInt(version);
    arc.SerialiseString(name);
    arc.SerialiseString(description);
    if (c.legacy) arc.WriteInt(-77);
    arc.SerialiseInt(reserved);
    arc.SerialiseDouble(clock);
    arc.SerialiseInt(phase);
    bool complete = true;
    if (c.complete) arc.SerialiseBool(complete);
    arc.SerialiseInt64(seconds);
    arc.SerialiseFloat(idle);
    ASSERT_FALSE(arc.Failed());
    size_t size = arc.Cursor();
    SaveContents saved = SaveContents::Capture(game);
    std::vector<unsigned char> tail(1 << 16);
    SArc section(false, tail.data(), tail.size());
    CameraRig::SerialiseSection(section, saved.basePan, saved.manualPan, saved.arenaView);
    saved.calendar.Serialise(section);
    SaveVersion = c.version;  // the player section at the file's own version
    saved.player.Serialise(section);
    SaveVersion = kCurrentSaveVersion;
    saved.locCam.Serialise(section);
    NameBank::SerialiseCounter(section, saved.nameCounter);
    saved.tacticalInput.Serialise(section);
    // Before version 132 the tactical input carries three more pairs of an int and a float.
    if (c.version < 132)
      for (int i = 0; i < 6; ++i) section.WriteInt(0x3F800000);
    saved.story.Serialise(section);
    saved.screen.Serialise(section, nullptr);
    saved.scheduler.Serialise(section, nullptr);
    ASSERT_FALSE(section.Failed());
    testsupport::WriteFile(Slot(3), std::string(reinterpret_cast<char*>(bytes), size) +
                                        std::string(reinterpret_cast<char*>(tail.data()), section.Cursor()));
    game.mCampaignComplete = false;
    ASSERT_TRUE(game.LoadSlot(3)) << c.version;
    EXPECT_EQ(game.mReserved, 21) << c.version;
    EXPECT_EQ(game.mSceneClock, 7.5) << c.version;
    EXPECT_EQ(game.mPhase, 1) << c.version;
    EXPECT_EQ(game.mCampaignComplete, c.complete) << c.version;
    EXPECT_EQ(game.mPlaySeconds, 99) << c.version;
    EXPECT_EQ(game.mIdleTime, 1.5f) << c.version;
    EXPECT_EQ(SaveVersion, c.version);
  }
}

TEST_F(SaveGameTest, HostileFilesAreRefusedAndTheGameGoesOn) {
  Game game;
  const std::string good = SaveGood(game);
  ASSERT_EQ(good.size(), kSavedGameBytes - 11);  // "Good" for the 15-character save name
  const size_t calendarAt = kCalendarAt - 11;

  std::vector<std::pair<std::string, std::string>> hostile;
  // Cut at every byte but inside the trackers' rings of samples and the
  // world map's cell flags, where one byte in 61 stands for the rest.
  const auto inRing = [&](size_t at) {
    const size_t morale = kPlayerAt - 11 + kMoraleAt + 12, rage = kPlayerAt - 11 + kRageAt + 12;
    const size_t cells = kPlayerAt - 11 + kPlayerBytes + 12;
    return (at > morale && at < morale + 365 * 4) || (at > rage && at < rage + 3650 * 4) ||
           (at > cells && at < cells + 2701 * 4);
  };
  for (size_t cut = 0; cut < good.size(); ++cut)
    if (!inRing(cut) || cut % 61 == 0) hostile.emplace_back("cut at " + std::to_string(cut), good.substr(0, cut));
  hostile.emplace_back("one byte more", good + "x");
  std::string magic = good;
  magic[3] = 0x7F;
  hostile.emplace_back("foreign magic", magic);
  std::string newer = good;
  newer[4] = static_cast<char>(kCurrentSaveVersion + 1);
  hostile.emplace_back("newer version", newer);
  std::string inflated = good;
  inflated[8] = 0x7F;  // the name's length
  hostile.emplace_back("inflated name", inflated);
  std::string swallowing = good;
  swallowing[8] = 0;
  swallowing[9] = 2;  // a name of 525 bytes: the body no longer fits
  hostile.emplace_back("name swallows the body", swallowing);
  std::string notFinite = good;
  const float nan = std::nanf("");
  std::memcpy(notFinite.data() + notFinite.size() - 8, &nan, 4);  // the overview's last element
  hostile.emplace_back("camera not finite", notFinite);
  std::string negative = good;
  negative[8 + 4 + 4 + 4 + 11 + 4 + 8 + 4 + 1 + 7] = static_cast<char>(0x80);  // play seconds' top byte
  hostile.emplace_back("negative play time", negative);
  std::string endless = good;
  const int64_t nearMax = std::numeric_limits<int64_t>::max() - 5;
  std::memcpy(endless.data() + 8 + 4 + 4 + 4 + 11 + 4 + 8 + 4 + 1, &nearMax, 8);
  hostile.emplace_back("play seconds near the counter's end", endless);
  std::string pastCap = good;
  const int64_t justPast = (int64_t{1} << 53) + 1;
  std::memcpy(pastCap.data() + 8 + 4 + 4 + 4 + 11 + 4 + 8 + 4 + 1, &justPast, 8);
  hostile.emplace_back("play seconds past the counter's cap", pastCap);
  // The calendar refuses a day that is no number and a month ahead of its day.
  std::string noDay = good;
  std::memcpy(noDay.data() + calendarAt, &nan, 4);
  hostile.emplace_back("calendar day not finite", noDay);
  std::string monthAhead = good;
  monthAhead[calendarAt + 16] = 5;
  hostile.emplace_back("calendar month ahead of its day", monthAhead);
  // The player section: counts over their limits or over the bytes left,
  // and values no player of ours holds.
  const size_t playerAt = kPlayerAt - 11;
  const auto put = [&](const char* what, size_t at, auto value) {
    std::string bytes = good;
    std::memcpy(bytes.data() + playerAt + at, &value, sizeof value);
    hostile.emplace_back(what, bytes);
  };
  put("real time not finite", 0, std::nan(""));
  put("real time negative", 0, -1.0);
  put("stored research not finite", kCrewAt - 28, nan);
  put("crew over its limit", kCrewAt, int32_t{1001});
  put("crew the file cannot hold", kCrewAt, int32_t{400});
  put("a crew member that is no record", kCrewAt, int32_t{1});
  put("modules over fifty", kModulesAt, int32_t{51});
  put("module naming another slot", kModulesAt + 4, int32_t{1001});
  put("module of no tech item", kModulesAt + 8, int32_t{5});
  put("module level 4", kModulesAt + 4 + 20, int32_t{4});
  put("module condition above 1", kModulesAt + 4 + 28, 1.5f);
  put("selection outside the crew", kSelectedAt, int32_t{0});
  put("pick list over its limit", kPicksAt, int32_t{10001});
  put("counters the file cannot hold", kPicksAt + 8, int32_t{5000});
  put("battle options over nine", kPicksAt + 12, int32_t{10});
  put("difficulty 4", kDifficultyAt, int32_t{4});
  put("morale ring over its limit", kMoraleAt + 8, int32_t{3651});
  put("rage ring of none", kRageAt + 8, int32_t{0});
  put("slots over 22", kSlotsAt, int32_t{23});
  put("queue the file cannot hold", kQueueAt, int32_t{100000});
  put("research of another tech list", kResearchAt, int32_t{1});
  put("atlas of one pixel", kAtlasAt, int32_t{1});
  put("atlas the file cannot hold", kAtlasAt, int32_t{1024 * 1024});
  put("lander path the file cannot hold", kLanderAt + 8, int32_t{100000});
  put("progress turns the file cannot hold", kProgressLogAt, int32_t{100000});
  put("a turn's counters the file cannot hold", kProgressLogAt + 4, int32_t{100000});
  put("tutorial reserved bytes the file cannot hold", kTutorialAt + 2, int32_t{4000});
  put("tutorial page flags the file cannot hold", kTutorialAt + 2 + 7, int32_t{4000});
  put("tutorial page flags over their limit", kTutorialAt + 2 + 7, int32_t{5000});
  put("tutorial trigger flags the file cannot hold", kTutorialAt + 2 + 7 + 33, int32_t{4000});
  put("tutorial script nodes the file cannot hold", kTutorialAt + 2 + 7 + 33 + 24, int32_t{2000});
  put("tutorial script nodes over their limit", kTutorialAt + 2 + 7 + 33 + 24, int32_t{200000});
  put("loadout slots the file cannot hold", kLoadoutsAt, int32_t{100});
  put("loadout name over its limit", kLoadoutsAt + 4, int32_t{6000});
  put("loadout summary the file cannot hold", kLoadoutsAt + 4 + 5 + 4, int32_t{1000});
  put("loadout pairs the file cannot hold", kLoadoutsAt + 4 + 5 + 4 + 4 + 16 * 4 + 4, int32_t{1000});
  // The sections after the name pool, counted from the file's end.
  const size_t tacticalAt =
      good.size() - kTacticalBytes - kEncounterBytes - kStoryBytes - kEventScreenBytes - kSchedulerBytes;
  const auto putTail = [&](const char* what, size_t at, auto value) {
    std::string bytes = good;
    std::memcpy(bytes.data() + tacticalAt + at, &value, sizeof value);
    hostile.emplace_back(what, bytes);
  };
  putTail("tactical slot words the file cannot hold", 0, int32_t{1000});
  putTail("a tactical saved point that is not a number", 4 + 40 + 12 + 4, std::numeric_limits<float>::quiet_NaN());
  // The story database: INTRO's record first, TRUEMISSION's after it.
  putTail("story entries the file cannot hold", kTacticalBytes + kEncounterBytes, int32_t{7});
  putTail("a story entry's status past done", kTacticalBytes + kEncounterBytes + 4 + 4 + 5 + 12, int32_t{6});
  putTail("a story name longer than the file", kTacticalBytes + kEncounterBytes + 4 + 26, int32_t{200});
  putTail("story fragments the file cannot hold", kTacticalBytes + kEncounterBytes + kStoryBytes - 4, int32_t{100});
  putTail("an event message of a kind unknown here", kTacticalBytes + kEncounterBytes + kStoryBytes + 12 + 1, int32_t{3});
  putTail("a scheduler queue the file cannot hold", kTacticalBytes + kEncounterBytes + kStoryBytes + kEventScreenBytes + 24,
          int32_t{1000});

  // The running game has moved on from the good file; no refusal may touch it.
  game.mPlaySeconds = 5;
  GetCameraShared().arenaView = 2;
  GameCalendar::Get().mDay = 12.0f;
  NameBank::Get()->mCounter = 7;
  CPlayer& player = CPlayer::Get();
  player.mBasePower = 44;
  player.mModules[0].mLevel = 3;
  player.mMorale.mValue = -2.0f;
  player.mCounters = {5};
  GameClock::SetTotalRealTime(9.0);
  TacticalInput::Get().mSaved.mSlotWords[0] = 55;
  SaveVersion = 130;
  for (const auto& [what, bytes] : hostile) {
    testsupport::WriteFile(Slot(5), bytes);
    EXPECT_FALSE(game.LoadSlot(5)) << what;
    EXPECT_EQ(game.mPlaySeconds, 5) << what;
    EXPECT_EQ(game.mPhase, 2) << what;
    EXPECT_EQ(GetCameraShared().arenaView, 2) << what;
    EXPECT_EQ(SoftPan::ForMode(SHOT_MANUAL).mMatrix.m[2][1], 9.5f) << what;
    EXPECT_EQ(SaveVersion, 130) << what;
    EXPECT_EQ(GameCalendar::Get().mDay, 12.0f) << what;
    EXPECT_EQ(GameCalendar::Get().mMonthIndex, 1) << what;
    EXPECT_EQ(NameBank::Get()->mCounter, 7) << what;
    EXPECT_EQ(player.mBasePower, 44) << what;
    EXPECT_EQ(player.mModules[0].mLevel, 3) << what;
    EXPECT_EQ(player.mMorale.mValue, -2.0f) << what;
    EXPECT_EQ(player.mCounters, std::vector<int32_t>{5}) << what;
    EXPECT_EQ(GameClock::TotalRealTime(), 9.0) << what;
    EXPECT_EQ(TacticalInput::Get().mSaved.mSlotWords[0], 55) << what;
  }
  EXPECT_FALSE(game.LoadSlot(6));  // missing
  EXPECT_EQ(game.mPlaySeconds, 5);
  const std::string notices = Pending();
  EXPECT_EQ(notices.substr(0, std::strlen(kLoadRefusedText)), kLoadRefusedText);
}

// Sections whose owners keep nothing yet are read through in full and their
// contents dropped: a file whose tactical input has two slot words past its
// ten and whose event screen section holds a reference without a message
// loads, and saves the same bytes as the file without them does once loaded
// (that is, the saved game after the load's step of time). The progress log
// keeps what it reads: the file's counter in turn 0 is saved again. (The
// scheduler's queues hold messages: an empty place in one is refused.)
TEST_F(SaveGameTest, SectionsKeptByNoOwnerYetAreReadAndDropped) {
  Game game;
  const std::string good = SaveGood(game);
  ASSERT_EQ(good.size(), kSavedGameBytes - 11);
  testsupport::StepAsALoadDoes();
  ASSERT_TRUE(game.SaveSlot(6, "Good"));
  const std::string loadedGood = testsupport::ReadFile(Slot(6));
  ASSERT_NE(loadedGood, good);
  const size_t playerAt = kPlayerAt - 11;
  const size_t tacticalAt =
      good.size() - kTacticalBytes - kEncounterBytes - kStoryBytes - kEventScreenBytes - kSchedulerBytes;
  const auto word = [](int32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
  std::string other = good;
  // From the end backwards, so that each offset still holds. (The event
  // screen's section now keeps what it reads: a back reference to a message
  // it never read is refused there.)
  other.replace(tacticalAt, 4, word(12));
  other.insert(tacticalAt + 4 + 40, word(7) + word(8));
  // One counter in turn 0.
  const std::string counter = word(1) + word(2) + word(5) + word(-1) + word(3);
  other.replace(playerAt + kProgressLogAt + 4, 4, counter);
  ASSERT_EQ(other.size(), good.size() + 8 + 16);
  std::string expected = loadedGood;
  expected.replace(playerAt + kProgressLogAt + 4, 4, counter);
  testsupport::WriteFile(Slot(5), other);

  game.NewGame(0, -1);
  ASSERT_TRUE(game.LoadSlot(5));
  EXPECT_EQ(CPlayer::Get().mSlots[20].mSpare, 9);  // after the log
  EXPECT_EQ(NameBank::Get()->mCounter, 301);        // before the tactical input
  ASSERT_TRUE(game.SaveSlot(4, "Good"));
  EXPECT_EQ(Hex(testsupport::ReadFile(Slot(4))), Hex(expected));
}

TEST_F(SaveGameTest, ASaveThatCannotBeWrittenKeepsTheOldSlotAndSaysSo) {
  Game game;
  Distinctive(game);
  ASSERT_TRUE(game.SaveSlot(1, "Old"));
  const std::string old = testsupport::ReadFile(Slot(1));
  game.mPlaySeconds = 1;

  // The disk refuses every byte past the 100th, as a full disk would.
  struct rlimit before;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
  struct sigaction ignore = {}, previous = {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGXFSZ, &ignore, &previous);
  struct rlimit small = before;
  small.rlim_cur = 100;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  game.OnUIEvent(UIEvent{SAVE_GAME, 1}, -1);
  const bool direct = game.SaveSlot(1, "New");
  setrlimit(RLIMIT_FSIZE, &before);
  sigaction(SIGXFSZ, &previous, nullptr);

  EXPECT_FALSE(direct);
  EXPECT_EQ(testsupport::ReadFile(Slot(1)), old);
  EXPECT_FALSE(std::filesystem::exists(Slot(1) + ".tmp"));
  EXPECT_EQ(Pending(), std::string(kSaveFailedText) + ";");
  // Written again with room, the same command says it saved.
  game.OnUIEvent(UIEvent{SAVE_GAME, 1}, -1);
  EXPECT_EQ(Pending(), std::string(kSaveFailedText) + ";" + kGameSavedText + ";");
  EXPECT_NE(testsupport::ReadFile(Slot(1)), old);
}

}  // namespace

namespace {

// The developer load dialog lists the playtest folder's files in name order
// as file buttons of its scroll list; a row's command loads its file, and a
// refused file leaves the dialog open and the game as it was.
TEST_F(SaveGameTest, TheDeveloperLoadDialogListsAndLoadsThePlaytestFiles) {
  UIRoot root;
  Game game;
  Distinctive(game);
  ASSERT_TRUE(game.SaveLoad("Save\\Playtest\\late.sav", false));
  testsupport::WriteFile(UserPath("Save/Playtest/early.txt"), "not a saved game");
  testsupport::WriteFile(UserPath("Save/Playtest/up\\..\\..\\Game1.sav"), "x");
  std::filesystem::create_directories(UserPath("Save/Playtest/folder"));
  game.NewGame(0, -1);

  game.OnUIEvent(UIEvent{LOAD_ANY, 0}, -1);
  DeveloperLoadDialog* dialog = DeveloperLoadDialog::Get();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(root.Root()->HasChild(dialog));
  EXPECT_EQ(dialog->mFiles, (std::vector<std::string>{"early.txt", "late.sav"}));
  ASSERT_EQ(dialog->mList->children.size(), 2u);
  auto* late = dynamic_cast<UIFileButton*>(dialog->mList->children[1]);
  ASSERT_NE(late, nullptr);
  EXPECT_EQ(late->mLabel, "late.sav");
  auto* early = dynamic_cast<UIFileButton*>(dialog->mList->children[0]);
  ASSERT_NE(early, nullptr);

  game.OnUIEvent(UIEvent{early->mEvent.code, early->mEvent.argument}, 1);
  EXPECT_EQ(DeveloperLoadDialog::Get(), dialog);
  EXPECT_EQ(game.mPlaySeconds, 0);
  game.OnUIEvent(UIEvent{LOAD_ANY, 3}, 1);  // no such row
  EXPECT_EQ(DeveloperLoadDialog::Get(), dialog);

  // The close cross closes it; opened again, it lists the folder anew.
  UICloseButton* close = nullptr;
  for (UIRect* child : dialog->children)
    if (auto* c = dynamic_cast<UICloseButton*>(child)) close = c;
  ASSERT_NE(close, nullptr);
  game.OnUIEvent(UIEvent{close->mEvent.code, close->mEvent.argument}, 1);
  EXPECT_EQ(DeveloperLoadDialog::Get(), nullptr);
  EXPECT_TRUE(root.Root()->children.empty());
  std::filesystem::remove(UserPath("Save/Playtest/early.txt"));
  game.OnUIEvent(UIEvent{LOAD_ANY, 0}, -1);
  dialog = DeveloperLoadDialog::Get();
  ASSERT_NE(dialog, nullptr);
  ASSERT_EQ(dialog->mFiles, std::vector<std::string>{"late.sav"});
  late = dynamic_cast<UIFileButton*>(dialog->mList->children[0]);
  ASSERT_NE(late, nullptr);

  game.OnUIEvent(UIEvent{late->mEvent.code, late->mEvent.argument}, 1);
  EXPECT_EQ(DeveloperLoadDialog::Get(), nullptr);
  EXPECT_TRUE(root.Root()->children.empty());
  ExpectDistinctive(game);
}

}  // namespace
