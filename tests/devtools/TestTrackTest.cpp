// The weapons test track: its file names, the heat map's colours, the
// matrix it sorts and writes, and a whole run over sources and a stepper
// made here, down to the bytes of the bitmap it saves.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "battle/BattleFixture.h"
#include "core/files/FileServices.h"
#include "devtools/trials/TestTrack.h"
#include "platform/os/CRand.h"

namespace {

using battletest::BattleTest;

// Reads a text file without its line ends. A file that cannot be opened gives an empty list.
std::vector<std::string> Lines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Binary mode keeps the bytes as they are on disk, which the size and offset checks on the bitmap
// depend on.
std::vector<uint8_t> Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Puts the value together from its lowest byte up, so the result depends on neither the host's
// byte order nor alignment. There is no bounds check: at + 3 must lie inside the buffer, which the
// test ensures by asserting the file size first.
uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}
uint32_t U16(const std::vector<uint8_t>& b, size_t at) { return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8; }

TEST(TrackNames, TheReportNameCarriesTheDateAndTimeOfTheRun) {
  const struct {
    int year, month, day, hour, minute, second;
    const char* expected;
  } cases[] = {
      {2018, 4, 18, 13, 5, 59, "TestTrack/WeaponsVSArmorsT2K 04-18-18 13-05-59.csv"},
      {2009, 12, 2, 7, 8, 9, "TestTrack/WeaponsVSArmorsT2K 12-02-09 07-08-09.csv"},
      {2100, 1, 31, 23, 59, 0, "TestTrack/WeaponsVSArmorsT2K 01-31-00 23-59-00.csv"},
  };
  for (const auto& c : cases) {
    std::tm when{};
    // std::tm counts years from 1900 and months from 0, so April 2018 is stored as 118 and 3. The
    // name shows the year as two digits, which makes 2100 "00".
    when.tm_year = c.year - 1900;
    when.tm_mon = c.month - 1;
    when.tm_mday = c.day;
    when.tm_hour = c.hour;
    when.tm_min = c.minute;
    when.tm_sec = c.second;
    EXPECT_EQ(TimeStampedPath("TestTrack/WeaponsVSArmorsT2K", ".csv", when), c.expected);
  }
}

TEST(TrackNames, TheBitmapIsNamedByTheDistanceOnlyInTheDataHome) {
  const float saved = TrackDistance;
  TrackDistance = 35.0f;
  EXPECT_EQ(TestTrack::HeatMapPath(), UserDataPath("Out/TestTrack/Img35.BMP"));
  TrackDistance = 61.0f;
  EXPECT_EQ(TestTrack::HeatMapPath(), UserDataPath("Out/TestTrack/Img61.BMP"));
  // Put back before the ASSERT below, which leaves the test at once on failure and would otherwise
  // leave the distance at 61 for later tests.
  TrackDistance = saved;
  // The test needs XDG_DATA_HOME in its environment and fails without it.
  const char* home = std::getenv("XDG_DATA_HOME");
  ASSERT_NE(home, nullptr);
  EXPECT_EQ(TestTrack::HeatMapPath().rfind(home, 0), 0u) << "under the test's own data home";
}

TEST(TrackHeatColour, RedTwiceTheShareGreenTheShareBlueItsSquare) {
  const struct {
    float result, max;
    uint32_t argb;
  } cases[] = {
      {1.0f, 5.0f, 0xFF66330Au},   // l 0.2: red 0.4, green 0.2, blue 0.04
      {4.0f, 5.0f, 0xFFFFCCA3u},   // l 0.8: red clamped, green 0.8, blue 0.64
      {7.0f, 7.0f, 0xFFFFFFFFu},   // the largest result
      {0.0f, 3.0f, 0xFF000000u},   // nothing taken off
      {0.0f, 0.0f, 0xFF000000u},   // every result 0: black, no division by 0
  };
  // The share l is result / max, and each channel is a fraction of 255. For 1 of 5, red is 0.4 x
  // 255 = 102 (0x66), green 51 (0x33) and blue 10.2, stored as 10 (0x0A).
  for (const auto& c : cases)
    EXPECT_EQ(HeatColour(c.result, c.max), c.argb) << c.result << " of " << c.max;
}

// A matrix of 3 weapons by 2 columns, filled by hand.
TestTrack HandMatrix() {
  TestTrack track;
  // The tech indices 10 to 12 differ from the row numbers, so a test can tell whether an entry
  // kept its own index when the rows were sorted.
  for (int i = 0; i < 3; ++i) track.rows.push_back(TrackEntry{"W" + std::to_string(i), i, 10 + i, 0, 0});
  track.cols.push_back(TrackEntry{"None", 0, -1, 0, 0});
  track.cols.push_back(TrackEntry{"Plate", 1, 20, 0, 0});
  track.results.Resize(2, 3);
  // W0 strong, W1 weak, W2 middling; Plate stops more than None.
  const float values[3][2] = {{9.0f, 3.0f}, {1.0f, 0.5f}, {4.0f, 2.0f}};
  // The data lies row by row, two columns to a row, while Resize takes the columns first. W2
  // against Plate is at 2 x 2 + 1 = 5.
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 2; ++c) track.results.Data()[r * 2 + c] = values[r][c];
  return track;
}

TEST(TrackMatrix, SummariseSortsRowsAndColumnsWeakestFirstAndTheResultsFollow) {
  const bool saved = TrackSortResults;
  TrackSortResults = true;
  TestTrack track = HandMatrix();
  // Sorts by sum, smallest first. The rows add up to 12, 1.5 and 6, giving W1, W2, W0. The columns
  // add up to 14 for None and 5.5 for Plate, so these two change places.
  track.Summarise();
  TrackSortResults = saved;
  EXPECT_FLOAT_EQ(track.maxResult, 9.0f);
  ASSERT_EQ(track.rows.size(), 3u);
  const char* rowNames[3] = {"W1", "W2", "W0"};
  const float rowSums[3] = {1.5f, 6.0f, 12.0f};
  const float rowMax[3] = {1.0f, 4.0f, 9.0f};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(track.rows[i].name, rowNames[i]);
    EXPECT_FLOAT_EQ(track.rows[i].sum, rowSums[i]);
    EXPECT_FLOAT_EQ(track.rows[i].max, rowMax[i]);
  }
  EXPECT_EQ(track.rows[0].techIndex, 11) << "an entry moves whole";
  ASSERT_EQ(track.cols.size(), 2u);
  EXPECT_EQ(track.cols[0].name, "Plate");
  EXPECT_FLOAT_EQ(track.cols[0].sum, 5.5f);
  EXPECT_FLOAT_EQ(track.cols[0].max, 3.0f);
  EXPECT_EQ(track.cols[1].name, "None");
  EXPECT_FLOAT_EQ(track.cols[1].sum, 14.0f);
  // Rows W1, W2, W0 by columns Plate, None.
  const float sorted[3][2] = {{0.5f, 1.0f}, {2.0f, 4.0f}, {3.0f, 9.0f}};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 2; ++c) EXPECT_FLOAT_EQ(track.Result(c, r), sorted[r][c]) << r << "," << c;
}

TEST(TrackMatrix, UnsortedTheMatrixKeepsTheSourceOrder) {
  const bool saved = TrackSortResults;
  TrackSortResults = false;
  TestTrack track = HandMatrix();
  track.Summarise();
  TrackSortResults = saved;
  EXPECT_EQ(track.rows[0].name, "W0");
  EXPECT_EQ(track.cols[0].name, "None");
  // Result takes the column first: (1, 0) is Plate against W0, and (0, 2) is None against W2.
  EXPECT_FLOAT_EQ(track.Result(1, 0), 3.0f);
  EXPECT_FLOAT_EQ(track.Result(0, 2), 4.0f);
}

TEST(TrackMatrix, TheFileHasTheColumnNamesTheAveragesAndEachRow) {
  const bool saved = TrackSortResults;
  TrackSortResults = true;
  TestTrack track = HandMatrix();
  track.Summarise();
  TrackSortResults = saved;
  const std::string path = UserDataPath("Out/TestTrack/Matrix.csv");
  track.WriteMatrix(path);
  // The second line averages each column over the rows: Plate 5.5 / 3 = 1.833. The second field
  // averages each row over the columns: W0 12 / 2 = 6. Trailing zeros are dropped but the point
  // stays, so 6 is written "6.".
  const std::vector<std::string> expected = {
      ",Av,Plate,None",
      "Av,,1.833,4.667",
      "W1,0.75,0.5,1.",
      "W2,3.,2.,4.",
      "W0,6.,3.,9.",
  };
  EXPECT_EQ(Lines(path), expected);
}

TEST(TrackMatrix, NoWeaponsGiveAnEmptyMatrixAndNoHeatMap) {
  TestTrack track;
  track.cols.push_back(TrackEntry{"None", 0, -1, 0, 0});
  track.cols.push_back(TrackEntry{"Plate", 1, 20, 0, 0});
  track.results.Resize(2, 0);
  track.Summarise();
  EXPECT_FLOAT_EQ(track.maxResult, 0.0f);
  const std::string path = UserDataPath("Out/TestTrack/Empty.csv");
  // Both header lines are written even with no rows beneath them.
  track.WriteMatrix(path);
  const std::vector<std::string> expected = {",Av,None,Plate", "Av,,0.,0."};
  EXPECT_EQ(Lines(path), expected) << "a column over no rows averages 0";
  CImageRGB image;
  track.HeatMap(image);
  EXPECT_FALSE(image.HasPixels());
}

// Sources of 7 weapons and of "None" and 4 armours whose duels take off
// (row + 1) x (5 - column) health a second, and the C generator's next draw
// of each duel.
int gDraws[2][20];
// Counts the duels whose draw was recorded. It outlives a test, so each test that uses RateStepper
// sets it to 0 first.
int gDuels = 0;

// Makes a unit at full health, 100 of 100, and passes its ownership to the caller.
RActor* MadeUnit(bool enemy) {
  auto* unit = new RActor(33, nullptr);
  unit->mEnemy = enemy;
  unit->CreateMotor(AMK_TURRET);
  unit->mHealth = unit->mHealthMax = 100.0f;
  return unit;
}

// Follows the source contract: false from n = 7 on ends the list, and a null actor pointer means
// that only the name and index are wanted.
bool SevenWeapons(int n, std::string& name, RActor** actor, int32_t& tech) {
  if (n >= 7) return false;
  name = "W" + std::to_string(n);
  tech = 100 + n;
  if (actor) *actor = MadeUnit(false);
  return true;
}

// Five columns in all: "None" with tech index -1 comes first, then the armours A1 to A4.
bool FourArmours(int n, std::string& name, RActor** actor, int32_t& tech) {
  if (n >= 5) return false;
  name = n == 0 ? "None" : "A" + std::to_string(n);
  tech = n == 0 ? -1 : 200 + n;
  if (actor) *actor = MadeUnit(true);
  return true;
}

// Stands in for the fight. It ends a duel at once with a known loss of health, so every figure in
// the report can be worked out by hand.
void RateStepper(TrackDuel& duel) {
  // Draws are recorded for two cells only, the first one and row 3, column 2. Any other cell gives
  // -1.
  const int cell = duel.row == 0 && duel.column == 0 ? 0 : (duel.row == 3 && duel.column == 2 ? 1 : -1);
  // The first cell's twenty duels fill counts 0 to 19 and the second's 20 to 39, which the
  // remainder maps back to slots 0 to 19. The draw is stored before the count goes up.
  if (cell >= 0 && gDuels < 40) gDraws[cell][gDuels % 20] = os::CRand(), ++gDuels;
  EXPECT_FALSE(duel.shooter->mEnemy);
  EXPECT_TRUE(duel.target->mEnemy);
  // The target stands at the origin and the shooter TrackDistance away along negative x. The
  // fixture sets that distance to 35.
  EXPECT_FLOAT_EQ(duel.shooter->Position().x, -35.0f);
  EXPECT_FLOAT_EQ(duel.target->Position().x, 0.0f);
  // Two seconds at the cell's rate. The strongest pair, row 6 against column 0, takes 2 x 35 = 70
  // off, so the target keeps 30 of its 100 health and the result comes out as 35 a second.
  duel.elapsed = 2.0f;
  duel.target->mHealth -= 2.0f * float((duel.row + 1) * (5 - duel.column));
}

class TrackRun : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    mDistance = TrackDistance;
    TrackDistance = 35.0f;
  }
  void TearDown() override {
    TrackDistance = mDistance;
    BattleTest::TearDown();
  }
  float mDistance = 61.0f;
};

TEST_F(TrackRun, SevenWeaponsByFourArmoursMakeAFiveByEightMatrixAndAnEightByEightBitmap) {
  gDuels = 0;
  TestTrack track;
  const std::string path = UserDataPath("Out/TestTrack/Run.csv");
  // A bitmap left by an earlier run would otherwise be read below if this run wrote none.
  std::remove(TestTrack::HeatMapPath().c_str());
  track.RunMatrix(path, SevenWeapons, FourArmours, RateStepper);
  EXPECT_FALSE(RArena::Get()->mSimulationFlag) << "the trial flag is cleared at the end";
  EXPECT_TRUE(Field().List(0).empty()) << "every duel's units are gone";

  // Every cell's twenty duels start from the same seeds: the generator is
  // seeded with 123 x 173, its draw is the next seed (3990, then 25945), and
  // the stepper's draw follows it.
  ASSERT_EQ(gDuels, 40);
  EXPECT_EQ(gDraws[0][0], 2419);
  EXPECT_EQ(gDraws[0][1], 12404);
  // The second cell is reached after many other duels, so equal draws show that the seeds start
  // afresh in each cell.
  for (int d = 0; d < 20; ++d) EXPECT_EQ(gDraws[1][d], gDraws[0][d]) << "duel " << d;

  ASSERT_EQ(track.rows.size(), 7u);
  ASSERT_EQ(track.cols.size(), 5u);
  const std::vector<std::string> lines = Lines(path);
  ASSERT_EQ(lines.size(), 9u);
  // Column c scores (row + 1) x (5 - c), so A4 is weakest and the source order comes out reversed.
  // The row factors 1 to 7 average 4, giving 4 for A4 and 20 for None. W0 averages (1 + 2 + 3 + 4
  // + 5) / 5 = 3.
  EXPECT_EQ(lines[0], ",Av,A4,A3,A2,A1,None");
  EXPECT_EQ(lines[1], "Av,,4.,8.,12.,16.,20.");
  EXPECT_EQ(lines[2], "W0,3.,1.,2.,3.,4.,5.");
  EXPECT_EQ(lines[8], "W6,21.,7.,14.,21.,28.,35.");

  const std::vector<uint8_t> bmp = Bytes(TestTrack::HeatMapPath());
  // 54 bytes of headers and 8 x 8 pixels of 3 bytes make 246. A row is 24 bytes, already a
  // multiple of 4, so it has no padding.
  ASSERT_EQ(bmp.size(), 246u);
  EXPECT_EQ(bmp[0], 'B');
  EXPECT_EQ(bmp[1], 'M');
  const struct {
    size_t offset, size;
    uint32_t value;
    const char* field;
  } header[] = {
      {2, 4, 246, "file size"},     {6, 2, 0, "reserved"},       {8, 2, 0, "reserved"},
      {10, 4, 54, "pixel offset"},  {14, 4, 40, "info size"},    {18, 4, 8, "width"},
      {22, 4, 8, "height"},         {26, 2, 1, "planes"},        {28, 2, 24, "bits"},
      {30, 4, 0, "compression"},    {34, 4, 192, "image size"},  {38, 4, 3780, "x pixels per metre"},
      {42, 4, 3780, "y pixels per metre"}, {46, 4, 0, "colours"}, {50, 4, 0, "important colours"},
  };
  for (const auto& f : header)
    EXPECT_EQ(f.size == 4 ? U32(bmp, f.offset) : U16(bmp, f.offset), f.value) << f.field;
  // Pixels blue, green, red, matrix row 0 first: the strongest pair white,
  // W3 against "None" (20 of 35) red 1, green 0.571, blue 0.327, the margin
  // dark green.
  const auto pixel = [&](int x, int y) { return &bmp[54 + size_t(y) * 24 + size_t(x) * 3]; };
  EXPECT_EQ(std::vector<uint8_t>(pixel(4, 6), pixel(4, 6) + 3), (std::vector<uint8_t>{255, 255, 255}));
  // Channel values are cut, not rounded: green is 20 / 35 x 255 = 145.7, stored as 145.
  EXPECT_EQ(std::vector<uint8_t>(pixel(4, 3), pixel(4, 3) + 3), (std::vector<uint8_t>{83, 145, 255}));
  EXPECT_EQ(std::vector<uint8_t>(pixel(0, 0), pixel(0, 0) + 3), (std::vector<uint8_t>{0, 7, 14}))
      << "W0 against A4, 1 of 35";
  // The results fill columns 0 to 4 and rows 0 to 6. These points lie just right of them, in the
  // far corner and just past the last row.
  for (const auto& p : {std::pair{5, 0}, std::pair{7, 7}, std::pair{0, 7}})
    EXPECT_EQ(std::vector<uint8_t>(pixel(p.first, p.second), pixel(p.first, p.second) + 3),
              (std::vector<uint8_t>{0, 64, 0}))
        << p.first << "," << p.second;
}

TEST_F(TrackRun, TheDuelsLeaveTheBattlefieldsOwnUnitsAsTheyWere) {
  RActor* own = Add(1, Vec3(3, 4, 0));
  RActor* enemy = Add(2, Vec3(9, 4, 0));
  gDuels = 0;
  TestTrack track;
  track.RunMatrix(UserDataPath("Out/TestTrack/Kept.csv"), SevenWeapons, FourArmours, RateStepper);
  // List 0 holds the units of both sides, lists 1 and 2 those of one side each. Asserting the size
  // first keeps the two index reads below in range, and their order must be as added.
  ASSERT_EQ(Field().List(0).size(), 2u);
  EXPECT_EQ(Field().List(0)[0], own);
  EXPECT_EQ(Field().List(0)[1], enemy);
  EXPECT_EQ(Field().List(1).size(), 1u);
  EXPECT_EQ(Field().List(2).size(), 1u);
}

}  // namespace
