// The player's save section at the versions that change it, a crew of 100
// members through it, staged loads that leave the live player alone, and the
// roles Psi and the Storm Staff open.

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "core/files/SArc.h"
#include "strategy/base/Player.h"
#include "support/ClearPlayer.h"
#include "strategy/base/PlayerSave.h"
#include "strategy/crew/AutoEquip.h"
#include "strategy/crew/CUnit.h"

namespace {

class PlayerSaveTest : public ::testing::Test {
 protected:
  void TearDown() override {
    SaveVersion = kCurrentSaveVersion;
    testsupport::ClearPlayer();
  }
  // The record written at a version and read back at the same version.
  static std::unique_ptr<PlayerSave> RoundTrip(PlayerSave& out, int version) {
    SaveVersion = version;
    std::vector<unsigned char> bytes(1 << 20);
    SArc save(false, bytes.data(), bytes.size());
    out.Serialise(save);
    EXPECT_FALSE(save.Failed());
    auto in = std::make_unique<PlayerSave>();
    SArc load(true, bytes.data(), save.Cursor());
    in->Serialise(load);
    EXPECT_FALSE(load.Failed()) << version;
    EXPECT_EQ(load.Remaining(), 0u) << version;
    return in;
  }
};

TEST_F(PlayerSaveTest, EachVersionGateReadsItsOwnLayout) {
  PlayerSave out;
  out.mFlags = 0x21;
  out.mCounters = {4, 0, 9};
  for (SlotEntry& slot : out.mSlots) slot.mRef = {1, 3};
  const struct {
    int version;
    bool flag23, counters, decoys;
  } cases[] = {{127, true, false, false}, {128, true, true, false}, {129, false, true, false},
               {130, false, true, false}, {131, false, true, true},  {138, false, true, true}};
  for (const auto& c : cases) {
    std::unique_ptr<PlayerSave> in = RoundTrip(out, c.version);
    EXPECT_EQ(in->mFlags, c.flag23 ? 0x800021u : 0x21u) << c.version;
    EXPECT_EQ(in->mCounters, c.counters ? out.mCounters : std::vector<int32_t>{}) << c.version;
    // Sixteen entries from every version; the six decoy slots only from 131.
    EXPECT_EQ(in->mSlots[15].mRef.Code(), 1003) << c.version;
    for (int i = 16; i < kSlotTableSize; ++i) EXPECT_EQ(in->mSlots[i].mRef.Code(), c.decoys ? 1003 : -1) << i;
  }
  // Saving keeps the counters in memory whatever the file was.
  EXPECT_EQ(out.mCounters, (std::vector<int32_t>{4, 0, 9}));

  // The battle's words and difficulty from their versions; start time from 126.
  out.mDifficulty = 3;
  out.mStartTime = 77;
  EXPECT_EQ(RoundTrip(out, 119)->mDifficulty, 1);
  EXPECT_EQ(RoundTrip(out, 120)->mDifficulty, 3);
  EXPECT_EQ(RoundTrip(out, 125)->mStartTime, 0);
  EXPECT_EQ(RoundTrip(out, 126)->mStartTime, 77);
  out.mBattleOptions = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  out.mSquadSettings.assign(40, 6);
  out.mCombatants = {7, 7, 7, 7};
  EXPECT_EQ(RoundTrip(out, 114)->mBattleOptions, std::vector<int32_t>(9));
  EXPECT_EQ(RoundTrip(out, 115)->mBattleOptions, out.mBattleOptions);
  EXPECT_EQ(RoundTrip(out, 118)->mCombatants, std::vector<int32_t>(4));
  EXPECT_EQ(RoundTrip(out, 119)->mCombatants, out.mCombatants);
  EXPECT_EQ(RoundTrip(out, 133)->mSquadSettings, std::vector<int32_t>(40));
  EXPECT_EQ(RoundTrip(out, 134)->mSquadSettings, out.mSquadSettings);
}

TEST_F(PlayerSaveTest, AHundredCrewMembersComeBackInOrderWithTheSelection) {
  CPlayer& player = CPlayer::Get();
  for (int i = 0; i < 100; ++i) {
    auto* unit = new CUnit(i, -1);
    unit->mName = "Member " + std::to_string(i);
    unit->mState = i % 5;
    unit->mJob = (i * 3) % 5;
    unit->mXp = 100.0f * float(i);
    player.mCrew.push_back(unit);
  }
  player.mSelected = 63;
  PlayerSave out = PlayerSave::Capture(player);
  std::unique_ptr<PlayerSave> in = RoundTrip(out, kCurrentSaveVersion);
  ASSERT_EQ(in->mCrew.size(), 100u);
  for (int i = 0; i < 100; ++i) {
    EXPECT_EQ(in->mCrew[size_t(i)]->mName, "Member " + std::to_string(i));
    EXPECT_EQ(in->mCrew[size_t(i)]->mId, i);
    EXPECT_EQ(in->mCrew[size_t(i)]->mState, i % 5);
    EXPECT_EQ(in->mCrew[size_t(i)]->mJob, (i * 3) % 5);
    EXPECT_EQ(in->mCrew[size_t(i)]->mXp, 100.0f * float(i));
  }
  EXPECT_EQ(in->mSelected, 63);

  // Read and staged, nothing of the player changes until the record is applied.
  player.mCrew[0]->mName = "Still here";
  player.mSelected = 2;
  EXPECT_EQ(player.mCrew[0]->mName, "Still here");
  in->Apply(player);
  ASSERT_EQ(player.CrewCount(), 100);
  EXPECT_EQ(player.mCrew[0]->mName, "Member 0");
  EXPECT_EQ(player.mCrew[99]->mName, "Member 99");
  EXPECT_EQ(player.mSelected, 63);
  EXPECT_EQ(CUnit::sNextId, 100);
  EXPECT_TRUE(in->mCrew.empty());  // the crew moved into the player
}

TEST_F(PlayerSaveTest, PsiAndTheStormStaffReChooseTheRolesOfTheCrewNotOnDuty) {
  CPlayer& player = CPlayer::Get();
  // Psi 90 with strength and intelligence 0: Shaman and Priest score 90,
  // Assault (light 60 + energy 40 / 2) 80.
  for (int state : {CS_AWAKE, CS_CRYO, CS_RESERVE}) {
    auto* unit = new CUnit(state, -1);
    unit->mState = state;
    for (int s = 0; s < ST_COUNT; ++s) unit->mStats[s].Current() = 0;
    unit->mStats[ST_LIGHT].Current() = 60, unit->mStats[ST_ENERGY].Current() = 40, unit->mStats[ST_PSI].Current() = 90;
    unit->mRole = 3;
    player.mCrew.push_back(unit);
  }
  player.SetFlag(9);
  EXPECT_EQ(player.mCrew[0]->mRole, 3);  // on duty: kept
  EXPECT_EQ(player.mCrew[1]->mRole, 8);
  EXPECT_EQ(player.mCrew[2]->mRole, 8);
  // A second setting of the bit chooses nothing again.
  player.mCrew[1]->mRole = 5;
  player.SetFlag(9);
  EXPECT_EQ(player.mCrew[1]->mRole, 5);
  // With the Storm Staff the tie of Shaman and Priest keeps the Shaman.
  player.SetFlag(10);
  EXPECT_EQ(player.mCrew[1]->mRole, 8);
  EXPECT_EQ(player.mCrew[0]->mRole, 3);
  // Without Psi, the best of the first eight.
  player.mFlags = 0;
  player.mCrew[2]->mStats[ST_PSI].Current() = 0;
  player.SetFlag(10);
  EXPECT_EQ(player.mCrew[2]->mRole, 0);
}

// Numbers that pass the section's shape but that the game never writes: a
// crew level outside the experience table's 1..9 (the hit points are
// computed from it), negative insight points (the upgrades available are
// cast from them) and a highest finished encounter that is no regular
// encounter (-1..202). Each is refused; level 9, a point count of 0 and the
// encounters 202 and -1 load.
TEST_F(PlayerSaveTest, NumbersTheGameNeverWritesAreRefused) {
  const struct {
    const char* what;
    int32_t level;
    float points, total;
    bool loads;
    int32_t lastEncounter = 17;
  } kCases[] = {
      {"crew level INT_MIN", INT32_MIN, 2.0f, 2.0f, false},
      {"crew level 0", 0, 2.0f, 2.0f, false},
      {"crew level 10", 10, 2.0f, 2.0f, false},
      {"insight points -1e30", 4, -1e30f, 2.0f, false},
      {"insight points -1", 4, -1.0f, 2.0f, false},
      {"insight total -3", 4, 2.0f, -3.0f, false},
      {"level 9, no points", 9, 0.0f, 0.0f, true},
      {"level 1, points to spend", 1, 3.5f, 7.0f, true},
      {"highest encounter 203, a raid's", 4, 2.0f, 2.0f, false, 203},
      {"highest encounter INT_MAX", 4, 2.0f, 2.0f, false, INT32_MAX},
      {"highest encounter -2", 4, 2.0f, 2.0f, false, -2},
      {"highest encounter 202", 4, 2.0f, 2.0f, true, 202},
      {"highest encounter -1", 4, 2.0f, 2.0f, true, -1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    PlayerSave out;
    auto unit = std::make_unique<CUnit>(0, -1);
    unit->mLevel = c.level;
    unit->mName = "Levelled";
    out.mCrew.push_back(std::move(unit));
    out.mInsightPoints = c.points;
    out.mInsightTotal = c.total;
    out.mLastEncounter = c.lastEncounter;
    std::vector<unsigned char> bytes(1 << 20);
    SArc save(false, bytes.data(), bytes.size());
    out.Serialise(save);
    ASSERT_FALSE(save.Failed());
    PlayerSave in;
    SArc load(true, bytes.data(), save.Cursor());
    in.Serialise(load);
    EXPECT_EQ(!load.Failed(), c.loads);
    if (!c.loads) continue;
    ASSERT_EQ(in.mCrew.size(), 1u);
    EXPECT_EQ(in.mCrew[0]->mLevel, c.level);
    EXPECT_EQ(in.mInsightPoints, c.points);
    EXPECT_EQ(in.mLastEncounter, c.lastEncounter);
  }
}

}  // namespace
