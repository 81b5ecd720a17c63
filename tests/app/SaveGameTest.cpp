// Saved games: the file's layout and its version gates, the slots, a round
// trip, hostile files refused with the running game unchanged, and a write
// that fails keeping the old slot.

#include <signal.h>
#include <sys/resource.h>

#include <cmath>
#include <cstring>
#include <filesystem>

#include "AppFixture.h"
#include "app/cameras/CameraRig.h"
#include "app/cameras/GameCam.h"
#include "app/cameras/SoftPan.h"
#include "app/commands/UIEvents.h"
#include "app/game/Game.h"
#include "app/saves/SaveContents.h"
#include "core/files/SArc.h"
#include "events/EventCodes.h"
#include "gui/tree/Notifications.h"

namespace {

// Header (magic, version, name, description), the Game's fields, the camera
// section (two pans of 100 bytes and the view index) and the location camera.
constexpr size_t kNameBytes = 4 + 13;  // "Saved Game\t\t\t"
constexpr size_t kFieldBytes = 4 + 8 + 4 + 1 + 8 + 4;
constexpr size_t kSavedGameBytes = 4 + 4 + kNameBytes + 4 + kFieldBytes + 204 + 448;

class SaveGameTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    mNotices = std::make_unique<Notifications>();
  }
  void TearDown() override {
    mNotices.reset();
    SaveVersion = kCurrentSaveVersion;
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
  }
  static std::string Pending() {
    std::string all;
    for (const NotificationEntry& e : Notifications::Get()->Pending()) all += e.mText + ";";
    return all;
  }
  std::string Slot(int n) const { return UserPath("Save/Game" + std::to_string(n) + ".sav"); }

  std::unique_ptr<Notifications> mNotices;
};

TEST_F(SaveGameTest, TheSlotFilesAreNumberedZeroToTwelve) {
  EXPECT_EQ(SlotPath(0), "Save\\Game0.sav");
  EXPECT_EQ(SlotPath(12), "Save\\Game12.sav");
  EXPECT_EQ(SlotPath(13), "");
  EXPECT_EQ(SlotPath(-1), "");
  Game game;
  EXPECT_FALSE(game.SaveSlot(13, "x"));
  EXPECT_EQ(game.SaveName(), "Saved Game\t\t\t");
}

TEST_F(SaveGameTest, ANewGameSavesTheSameBytesEveryTime) {
  Game game;
  game.NewGame(0, -1);
  ASSERT_TRUE(game.SaveSlot(1, game.SaveName()));
  const std::string first = testsupport::ReadFile(Slot(1));
  ASSERT_EQ(first.size(), kSavedGameBytes);
  const unsigned char header[] = {0x01, 0x00, 0xB1, 0xFA, 138, 0, 0, 0, 13, 0, 0, 0};
  EXPECT_EQ(std::memcmp(first.data(), header, sizeof header), 0);
  EXPECT_EQ(first.substr(12, 13), "Saved Game\t\t\t");
  EXPECT_FALSE(std::filesystem::exists(Slot(1) + ".tmp"));
  game.NewGame(0, -1);
  ASSERT_TRUE(game.SaveSlot(2, game.SaveName()));
  EXPECT_EQ(testsupport::ReadFile(Slot(2)), first);
  // The profile is written with every save.
  EXPECT_TRUE(std::filesystem::exists(UserPath("Save/Profile.prf")));
}

TEST_F(SaveGameTest, ASavedGameLoadsBackEqual) {
  Game game;
  Distinctive(game);
  ASSERT_TRUE(game.SaveSlot(1, "Round trip"));
  game.NewGame(0, -1);
  SoftPan::ForMode(SHOT_PAN_ORMHOLD).mTarget = {0, 0, 0};
  SoftPan::ForMode(SHOT_MANUAL) = SoftPanManual();
  GetCameraShared().arenaView = 0;
  GameClock::SetSpeedLevel(4);
  ASSERT_TRUE(game.LoadSlot(1));
  ExpectDistinctive(game);
  EXPECT_EQ(game.mPlayCarry, 0.0f);  // not saved
  EXPECT_LE(GameClock::SpeedLevel(), 3);
  EXPECT_EQ(Pending(), "");
}

TEST_F(SaveGameTest, EachVersionGateReadsItsOwnLayout) {
  Game game;
  struct Case {
    int version;
    bool legacy, complete;
  };
  const Case cases[] = {{116, true, false}, {119, true, true}, {120, false, true}, {138, false, true}};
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
    unsigned char tail[652];
    SArc section(false, tail, sizeof tail);
    CameraRig::SerialiseSection(section, saved.basePan, saved.manualPan, saved.arenaView);
    saved.locCam.Serialise(section);
    ASSERT_EQ(section.Cursor(), sizeof tail);
    std::memcpy(bytes + size, tail, sizeof tail);
    size += sizeof tail;
    testsupport::WriteFile(Slot(3), std::string(reinterpret_cast<char*>(bytes), size));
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
  Distinctive(game);
  ASSERT_TRUE(game.SaveSlot(4, "Good"));
  const std::string good = testsupport::ReadFile(Slot(4));
  ASSERT_EQ(good.size(), kSavedGameBytes - 9);  // "Good" for the 13-character save name

  std::vector<std::pair<std::string, std::string>> hostile;
  for (size_t cut = 0; cut < good.size(); ++cut) hostile.emplace_back("cut at " + std::to_string(cut), good.substr(0, cut));
  hostile.emplace_back("one byte more", good + "x");
  std::string magic = good;
  magic[3] = 0x7F;
  hostile.emplace_back("foreign magic", magic);
  std::string newer = good;
  newer[4] = static_cast<char>(139);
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
  std::memcpy(notFinite.data() + notFinite.size() - 4, &nan, 4);  // the overview's last element
  hostile.emplace_back("camera not finite", notFinite);
  std::string negative = good;
  negative[8 + 4 + 4 + 4 + 4 + 8 + 4 + 1 + 7] = static_cast<char>(0x80);  // play seconds' top byte
  hostile.emplace_back("negative play time", negative);

  // The running game has moved on from the good file; no refusal may touch it.
  game.mPlaySeconds = 5;
  GetCameraShared().arenaView = 2;
  SaveVersion = 130;
  for (const auto& [what, bytes] : hostile) {
    testsupport::WriteFile(Slot(5), bytes);
    EXPECT_FALSE(game.LoadSlot(5)) << what;
    EXPECT_EQ(game.mPlaySeconds, 5) << what;
    EXPECT_EQ(game.mPhase, 2) << what;
    EXPECT_EQ(GetCameraShared().arenaView, 2) << what;
    EXPECT_EQ(SoftPan::ForMode(SHOT_MANUAL).mMatrix.m[2][1], 9.5f) << what;
    EXPECT_EQ(SaveVersion, 130) << what;
  }
  EXPECT_FALSE(game.LoadSlot(6));  // missing
  EXPECT_EQ(game.mPlaySeconds, 5);
  const std::string notices = Pending();
  EXPECT_EQ(notices.substr(0, std::strlen(kLoadRefusedText)), kLoadRefusedText);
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
