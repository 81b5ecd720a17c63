/*
 * Checks a table whose columns each have a kind (four floats, a string or an integer) and whose
 * rows each come from a text file of their own, with one column per line. The fixture declares the
 * columns before a test adds rows; the tests then cover line parsing, loading by a list of names
 * or by folder, and saving. Static switches of PakManager decide where files are found and whether
 * saving is allowed, so they have to be set before the call they affect.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "DataFixture.h"
#include "core/data/DataTable.h"

class DataTableTest : public DataFixture {
 protected:
  void SetUp() override {
    DataFixture::SetUp();
    // The order of these calls gives the indices used throughout: Fog is 0, Sky is 1 and Rain is
    // 2.
    mTable.AddVec4Column("Fog");
    mTable.AddStringColumn("Sky");
    mTable.AddIntColumn("Rain");
  }
  void TearDown() override {
    // Some tests turn package mode off. The switch is static, so it is put back here, which also
    // happens when a failed assertion ends a test early.
    PakManager::sPackageMode = true;
    DataFixture::TearDown();
  }
  DataTable mTable;
};

TEST_F(DataTableTest, NewRowsHoldTheDefaults) {
  DataRow& row = mTable.AddRow("Plain");
  EXPECT_EQ(row.Vec4At(0), (std::array<float, 4>{1, 1, 1, 1}));
  EXPECT_EQ(row.StringAt(1), "");
  EXPECT_EQ(row.IntAt(2), 0);
  EXPECT_EQ(mTable.FindRow("Plain"), &row);
  EXPECT_EQ(mTable.FindRow("plain"), nullptr);
  EXPECT_EQ(mTable.FindColumn("Rain"), 2);
  EXPECT_EQ(mTable.FindColumn("Snow"), -1);
  EXPECT_EQ(mTable.ColumnName(1), "Sky");
}

TEST_F(DataTableTest, RowLinesFillTheirColumnsByKind) {
  DataRow& row = mTable.AddRow("r");
  // All lines go into the same row one after the other. The last one would set Fog to zeros if
  // names were matched without case.
  for (const char* line : {
           "Fog, 0.5 ,0.25",              // two components; the rest stay 1
           "Sky, \"Tex/Clouds, dusk.png\"",  // a quoted comma stays in the value
           "Rain,3,5",                    // the last value wins
           "Snow,9",                      // unknown column: ignored
           "fog,0,0,0,0",                 // names match exactly
       })
    mTable.ReadRowLine(row, line);
  EXPECT_EQ(row.Vec4At(0), (std::array<float, 4>{0.5f, 0.25f, 1, 1}));
  EXPECT_EQ(row.StringAt(1), "Tex/Clouds, dusk.png");
  EXPECT_EQ(row.IntAt(2), 5);
  // Fog takes the first four numbers and drops 5 and 6, whereas an integer column takes the last
  // value given.
  mTable.ReadRowLine(row, "Fog,1,2,3,4,5,6");
  EXPECT_EQ(row.Vec4At(0), (std::array<float, 4>{1, 2, 3, 4}));
  // A value that is not a number sets 0; it does not keep the earlier 5.
  mTable.ReadRowLine(row, "Rain,wet");
  EXPECT_EQ(row.IntAt(2), 0);
  mTable.ReadRowLine(row, "Sky,  a b  ");
  EXPECT_EQ(row.StringAt(1), "a b");
}

TEST_F(DataTableTest, LoadsNamedRowsFromTheirFiles) {
  WriteData("Rigs/Od/Dawn.csv", "# a preset\n  Fog,0.2,0.3,0.4,1\r\nSky,\"Tex/Dawn.png\"\r\nRain,2 # light\r\n");
  WriteData("Rigs/Od/Dusk.csv", "Rain,7\n");
  // This row must be gone after the load, which replaces the rows instead of adding to them.
  mTable.AddRow("stale");
  const std::vector<std::string> names = {"Dawn", "Dusk", "Missing"};
  mTable.Load("Rigs/Od/", &names);
  // A name without a file still gets its row, so row indices match the positions in the list.
  ASSERT_EQ(mTable.RowCount(), 3);
  const DataRow& dawn = mTable.Row(0);
  EXPECT_EQ(dawn.mName, "Dawn");
  EXPECT_FLOAT_EQ(const_cast<DataRow&>(dawn).Vec4At(0)[2], 0.4f);
  EXPECT_EQ(mTable.FindRow("Dawn")->StringAt(1), "Tex/Dawn.png");
  EXPECT_EQ(mTable.FindRow("Dawn")->IntAt(2), 2);
  EXPECT_EQ(mTable.FindRow("Dusk")->IntAt(2), 7);
  EXPECT_EQ(mTable.FindRow("Missing")->IntAt(2), 0);  // defaults stand
  EXPECT_EQ(mTable.FindRow("stale"), nullptr);
}

TEST_F(DataTableTest, ListsRowFilesOfAFolderSortedWithoutCase) {
  PakManager::sPackageMode = false;
  PakManager::sDiskFallback = true;
  WriteDisk("presets/beta.csv", "Rain,2\n");
  WriteDisk("presets/Alpha.CSV", "Rain,1\n");
  WriteDisk("presets/gamma.csv", "Rain,3\n");
  WriteDisk("presets/notes.txt", "Rain,9\n");
  // A folder is not a row file, even when its name ends in .csv.
  std::filesystem::create_directories("presets/sub.csv");
  EXPECT_EQ(ListRowFiles("presets/"), (std::vector<std::string>{"Alpha", "beta", "gamma"}));
  mTable.Load("presets/");
  ASSERT_EQ(mTable.RowCount(), 3);
  EXPECT_EQ(mTable.Row(1).mName, "beta");
  EXPECT_EQ(mTable.FindRow("gamma")->IntAt(2), 3);
  EXPECT_TRUE(ListRowFiles("nowhere/").empty());
  PakManager::sDiskFallback = false;
}

TEST_F(DataTableTest, SavedRowsLoadBackRoundedToThreeDigits) {
  DataRow& row = mTable.AddRow("night");
  row.Vec4At(0) = {0.123456f, 2.0f, 1234.5f, -0.5f};
  row.StringAt(1) = "Tex/Night sky.png";
  row.IntAt(2) = -12;
  // Numbers keep three significant digits, not three decimals: 0.123456 becomes 0.123 and 1234.5
  // becomes 1.23e+003. The lines follow the order of the columns.
  EXPECT_EQ(mTable.RowText(row), "Fog,0.123,2.,1.23e+003,-0.5\r\nSky,\"Tex/Night sky.png\"\r\nRain,-12\r\n");

  PakManager::sPackageMode = false;
  std::filesystem::create_directories("out");
  ASSERT_TRUE(mTable.Save("out/"));
  // Save writes a plain file on disk; its bytes are passed to WriteData so that Load can find
  // them.
  WriteData("out/night.csv", ReadDisk("out/night.csv"));
  DataTable loaded;
  loaded.AddVec4Column("Fog");
  loaded.AddStringColumn("Sky");
  loaded.AddIntColumn("Rain");
  const std::vector<std::string> names = {"night"};
  loaded.Load("out/", &names);
  DataRow& back = loaded.Row(0);
  // Saving loses precision: 1234.5 comes back as 1230.
  EXPECT_EQ(back.Vec4At(0), (std::array<float, 4>{0.123f, 2.0f, 1230.0f, -0.5f}));
  EXPECT_EQ(back.StringAt(1), "Tex/Night sky.png");
  EXPECT_EQ(back.IntAt(2), -12);
}

TEST_F(DataTableTest, SavingWritesNothingInPackageMode) {
  mTable.AddRow("kept");
  PakManager::sPackageMode = true;
  std::filesystem::create_directories("pkg");
  EXPECT_FALSE(mTable.Save("pkg/"));
  EXPECT_FALSE(std::filesystem::exists("pkg/kept.csv"));
}

TEST_F(DataTableTest, WrongColumnsGiveScratchValues) {
  DataRow& row = mTable.AddRow("r");
  // A wrong index or kind still gives a reference that can be written, but the write does not
  // reach the row. The read at column -1 below gives 0, not this 5.
  row.IntAt(0) = 5;  // column 0 holds four floats
  row.StringAt(9) = "nowhere";
  EXPECT_EQ(row.Vec4At(0), (std::array<float, 4>{1, 1, 1, 1}));
  EXPECT_EQ(row.IntAt(-1), 0);
  EXPECT_EQ(row.StringAt(1), "");
}

// A row file that is there but names no column of the table is named once,
// however often the table is loaded; a missing row file says nothing.
TEST_F(DataTableTest, ARowFileThatNamesNoColumnIsNamedOnce) {
  WriteData("presets/Dusk.csv", "Fog,0.5,0.5,0.5,1\n");
  // The length is explicit because the bytes contain zeros, at which a plain character pointer
  // would end the string.
  WriteData("presets/Noise.csv", std::string("\x1f\x8b\x08\0binary\n\0", 13));
  const std::vector<std::string> names = {"Dusk", "Noise", "Gone"};
  testing::internal::CaptureStderr();
  mTable.Load("presets/", &names);
  mTable.Load("presets/", &names);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "ormhold: cannot read presets/Noise.csv: no line names a column of the table\n");
  ASSERT_EQ(mTable.RowCount(), 3);
  EXPECT_EQ(mTable.Row(0).Vec4At(0)[0], 0.5f);
  // The unreadable file still gives a row, which holds the defaults.
  EXPECT_EQ(mTable.Row(1).Vec4At(0)[0], 1.0f);
}
