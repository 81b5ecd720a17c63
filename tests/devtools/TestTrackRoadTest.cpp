// The test track as the developer command runs it: the real shooters and
// targets of a tech sheet, walking in and firing until the duel ends, the
// report and the bitmap under the data home.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/commands/DeveloperProvider.h"
#include "app/commands/UIEvents.h"
#include "battle/FightFixture.h"
#include "core/files/FileServices.h"
#include "devtools/trials/TestTrack.h"
#include "devtools/trials/TrialCommands.h"
#include "events/EventCodes.h"
#include "research/TechItem.h"

namespace {

using fighttest::FightTest;

// Splits a comma-separated file into rows of fields. An empty field is kept, so a header line
// starting ",Av," gives "" as its first cell, but nothing is added after a trailing comma. A file
// that cannot be opened gives no rows, which the callers' size checks then report.
std::vector<std::vector<std::string>> Cells(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::vector<std::vector<std::string>> rows;
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> row;
    std::stringstream s(line);
    for (std::string cell; std::getline(s, cell, ',');) row.push_back(cell);
    rows.push_back(row);
  }
  return rows;
}

// The developer switch and TrackDistance are globals that outlive a test. The tests here change
// both, through EnableDeveloperCodes, the command or by hand, so each is saved after the base
// set-up and put back before the base tear-down.
class TrackRoad : public FightTest {
 protected:
  void SetUp() override {
    FightTest::SetUp();
    mSwitch = DebugOptValue(DBG_ENABLE_DEBUG_KEYS);
    mDistance = TrackDistance;
  }
  void TearDown() override {
    SetDebugOpt(DBG_ENABLE_DEBUG_KEYS, mSwitch);
    TrackDistance = mDistance;
    FightTest::TearDown();
  }
  int32_t mSwitch = 1;
  float mDistance = 61.0f;
};

// n counts from 0 within one type. With the 12 weapons of this data, 12 is the first number past
// the end and gives -1, as a negative n does.
TEST_F(TrackRoad, NthTechOfTypeCountsInTechListOrder) {
  const struct {
    int type, n;
    const char* name;
  } cases[] = {{TT_WEAPON, 0, "Rifle"}, {TT_WEAPON, 1, "Blaster"}, {TT_WEAPON, 9, "Pistol"},
               {TT_ARMOR, 0, "Plate"},  {TT_WEAPON, 12, nullptr}, {TT_ARMOR, 1, nullptr}, {TT_WEAPON, -1, nullptr}};
  for (const auto& c : cases) {
    const int index = NthTechOfType(c.type, c.n);
    if (!c.name) {
      EXPECT_EQ(index, -1) << c.type << " " << c.n;
      continue;
    }
    ASSERT_GE(index, 0) << c.name;
    EXPECT_EQ(TechAt(index)->mName, c.name);
  }
}

TEST_F(TrackRoad, TheArmourSourceStartsWithNoneAndEndsAfterTheLastArmour) {
  std::string name;
  // Starts at a value that is neither -1 nor a result expected below, so the check for -1 proves
  // that the source wrote it.
  int32_t tech = 7;
  RActor* target = nullptr;
  ASSERT_TRUE(TrackArmourSource(0, name, &target, tech));
  EXPECT_EQ(name, "None");
  EXPECT_EQ(tech, -1);
  ASSERT_NE(target, nullptr);
  EXPECT_TRUE(target->mEnemy);
  EXPECT_FLOAT_EQ(target->mHealth, 100.0f);
  EXPECT_FLOAT_EQ(target->mHealthMax, 100.0f);
  EXPECT_EQ(target->mGroup[1], nullptr) << "the followers are gone";
  // The source hands over a new actor that the caller owns, and nothing else here frees it.
  delete target;
  // A null actor pointer asks for the name and tech index alone. No unit is made, so there is
  // nothing to delete.
  ASSERT_TRUE(TrackArmourSource(1, name, nullptr, tech));
  EXPECT_EQ(name, "Plate");
  EXPECT_EQ(tech, Index("Plate"));
  // Returning false is how a source ends its list: "None" is 0, the one armour is 1, and 2 is past
  // the end.
  EXPECT_FALSE(TrackArmourSource(2, name, nullptr, tech));

  RActor* shooter = nullptr;
  ASSERT_TRUE(TrackWeaponSource(1, name, &shooter, tech));
  EXPECT_EQ(name, "Blaster");
  ASSERT_NE(shooter, nullptr);
  EXPECT_FALSE(shooter->mEnemy);
  ASSERT_NE(shooter->mBrain->mDeeds->BestWeapon(), nullptr);
  EXPECT_EQ(shooter->mBrain->mDeeds->BestWeapon()->ItemIndex(), Index("Blaster"));
  delete shooter;
}

TEST_F(TrackRoad, TheCommandFightsEveryWeaponAgainstEveryArmourAndWritesBothFiles) {
  EnableDeveloperCodes();
  // Each run names its report by its time, so older reports would stay beside the new one and
  // break the count of exactly one below.
  const std::filesystem::path folder = UserDataPath("Out/TestTrack/");
  std::filesystem::remove_all(folder);
  // The run count is static and may not start at 0 here, so only its growth is checked.
  const int before = TestTrack::RunCount();
  // The debug menu's link posts the event; the player's station hands it to
  // the developer links the game installs.
  InstallDeveloperLinks();
  // No frame is stepped between this call and the checks, so the whole matrix has to be fought
  // before the links are removed.
  PostUIEvent(UIEvent{TEST_TRACK, 0}, 1);
  RemoveDeveloperLinks();
  EXPECT_EQ(TestTrack::RunCount(), before + 1);
  // The command sets the distance itself, which is also why the bitmap looked for below is
  // Img35.BMP.
  EXPECT_FLOAT_EQ(TrackDistance, 35.0f);
  EXPECT_FALSE(RArena::Get()->mSimulationFlag);
  EXPECT_EQ(RArena::Get()->mFightFlag, 1) << "the fight flag is given back";

  std::vector<std::filesystem::path> reports;
  bool bitmap = false;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name == "Img35.BMP") bitmap = true;
    // A find from position 0 that returns 0 is a prefix test. The time stamp after the prefix
    // varies, so only the start and the extension are compared.
    if (name.rfind("WeaponsVSArmorsT2K ", 0) == 0 && entry.path().extension() == ".csv") reports.push_back(entry);
  }
  EXPECT_TRUE(bitmap);
  ASSERT_EQ(reports.size(), 1u);
  const auto cells = Cells(reports[0]);
  ASSERT_EQ(cells.size(), 14u) << "two header lines and the 12 weapons";
  ASSERT_EQ(cells[0].size(), 4u);
  // Skips the empty corner and "Av". A set is compared because sorting by result can put the two
  // columns in either order.
  EXPECT_EQ(std::set<std::string>(cells[0].begin() + 2, cells[0].end()), (std::set<std::string>{"None", "Plate"}));
  std::set<std::string> weapons;
  for (size_t i = 2; i < cells.size(); ++i) weapons.insert(cells[i][0]);
  EXPECT_EQ(weapons.size(), 12u);
  EXPECT_TRUE(weapons.count("Rifle") && weapons.count("Spinner") && weapons.count("Pistol"));

  // The shots fly and strike: the rifle takes health off the unarmoured
  // target.
  const size_t none = cells[0][2] == "None" ? 2 : 3;
  // The rifle's row is found by name, as its place depends on the sorted results. The check above
  // that "Rifle" is present keeps this loop from passing without testing anything.
  for (size_t i = 2; i < cells.size(); ++i)
    if (cells[i][0] == "Rifle") EXPECT_GT(std::stod(cells[i][none]), 0.0) << "Rifle against None";
}

TEST_F(TrackRoad, TwoRunsOnTheSameDataGiveTheSameMatrix) {
  TrackDistance = 35.0f;
  // Two weapons keep the run short: the rifle and the blaster.
  const auto twoWeapons = [](int n, std::string& name, RActor** actor, int32_t& tech) {
    // The count is tested first, so the real source is not called, and makes no actor, from n = 2
    // on.
    return n < 2 && TrackWeaponSource(n, name, actor, tech);
  };
  TestTrack first, second;
  first.RunMatrix(UserDataPath("Out/TestTrack/First.csv"), twoWeapons, TrackArmourSource, TrackApproach);
  second.RunMatrix(UserDataPath("Out/TestTrack/Second.csv"), twoWeapons, TrackArmourSource, TrackApproach);
  ASSERT_EQ(first.rows.size(), 2u);
  ASSERT_EQ(first.cols.size(), 2u);
  float total = 0.0f;
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 2; ++c) {
      // Compared exactly, with no tolerance: the same data has to give the same floats, not close
      // ones.
      EXPECT_EQ(first.Result(c, r), second.Result(c, r)) << r << "," << c;
      total += first.Result(c, r);
    }
  // Two matrices of zeros would also be equal, so at least one duel must have done damage.
  EXPECT_GT(total, 0.0f);
  EXPECT_EQ(ReadDisk(UserDataPath("Out/TestTrack/First.csv")), ReadDisk(UserDataPath("Out/TestTrack/Second.csv")));
}

}  // namespace
