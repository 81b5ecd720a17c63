// Developer report files: folders along the path, emptying or keeping the
// file, and formatted appends that leave data text alone.

#include <gtest/gtest.h>

#include <string>

#include "strategy/base/OutputFile.h"
#include "support/ScratchFolder.h"
#include "support/TestFiles.h"

namespace {

// Checks how report files are made and filled, with each test inside its own scratch folder so
// that relative paths land there. PrepareOutputFile stores the path in the caller's string, and
// AppendToFile then takes that string, so preparing comes first. The string keeps its backslashes,
// yet the file is found under forward slashes.
class OutputFileTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(mFolder.MakeAndEnter("outfile")); }
  testsupport::ScratchFolder mFolder;
};

TEST_F(OutputFileTest, PreparingMakesTheFoldersAndEmptiesTheFile) {
  testsupport::WriteFile("Out/Deep/Report.csv", "old lines\n");
  std::string file;
  PrepareOutputFile(file, "Out\\Deep\\Report.csv", false);
  EXPECT_EQ(file, "Out\\Deep\\Report.csv");
  EXPECT_TRUE(std::filesystem::exists("Out/Deep/Report.csv"));
  EXPECT_EQ(testsupport::ReadFile("Out/Deep/Report.csv"), "");

  PrepareOutputFile(file, "Out\\New\\Fresh.csv", false);  // folders that do not exist yet
  EXPECT_TRUE(std::filesystem::exists("Out/New/Fresh.csv"));
}

TEST_F(OutputFileTest, KeepLeavesAnExistingFileAsItIs) {
  testsupport::WriteFile("Out/Kept.csv", "first,line\n");
  std::string file;
  PrepareOutputFile(file, "Out\\Kept.csv", true);
  ASSERT_TRUE(AppendToFile(file, "%d,%s\n", 7, "more"));
  EXPECT_EQ(testsupport::ReadFile("Out/Kept.csv"), "first,line\n7,more\n");
}

TEST_F(OutputFileTest, AppendsFormatNumbersAndPassDataThrough) {
  std::string file;
  PrepareOutputFile(file, "Out\\Log.csv", false);
  ASSERT_TRUE(AppendToFile(file, "Name,Count\n"));
  ASSERT_TRUE(AppendToFile(file, "%s,%d,%f,\n", "Ash", -42, 2.5));
  // The text holds percent signs of its own. As an argument it is copied as it stands; as the
  // format, its "%d" would ask for a missing argument.
  ASSERT_TRUE(AppendToFile(file, "%s", "100% sure, %d stays\n"));
  EXPECT_EQ(testsupport::ReadFile("Out/Log.csv"), "Name,Count\nAsh,-42,2.500000,\n100% sure, %d stays\n");
}

TEST_F(OutputFileTest, AnAppendToAFolderThatIsMissingFails) {
  // An append makes no folders; only preparing does.
  EXPECT_FALSE(AppendToFile("Nowhere\\Report.csv", "%s", "line\n"));
  EXPECT_FALSE(std::filesystem::exists("Nowhere"));
}

}  // namespace
