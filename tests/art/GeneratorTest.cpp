// The art generators from the outside: a run writes the same bytes as the
// build did, and a faulty icon table stops the icon sheet with a message
// that names the fault.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/ScratchFolder.h"
#include "support/TestFiles.h"

namespace fs = std::filesystem;

namespace {

// The command goes through the shell, which the quoting and the 2> redirection below rely on. Only
// zero against non-zero is compared.
int RunTool(const std::string& command) { return std::system(command.c_str()); }

std::string Quote(const fs::path& p) { return "'" + p.string() + "'"; }

// Paths are relative so that one list can be joined to both the new folder and the build's.
// Sorting is needed because directory iteration has no set order.
std::vector<fs::path> FilesBelow(const fs::path& dir) {
  std::vector<fs::path> files;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    if (e.is_regular_file()) files.push_back(fs::relative(e.path(), dir));
  std::sort(files.begin(), files.end());
  return files;
}

// The build ran the generators once; a second run here must write the same
// files with the same bytes.
TEST(ArtGeneratorTest, ASecondRunWritesTheBytesOfTheBuild) {
  testsupport::ScratchFolder out;
  ASSERT_TRUE(out.Make("art"));
  ASSERT_EQ(
      RunTool(std::string(ORMHOLD_ICONGEN) + " --out " + Quote(out.Path()) + " --table " + Quote(ORMHOLD_ICON_TABLE)),
      0);
  ASSERT_EQ(RunTool(std::string(ORMHOLD_TEXGEN) + " --out " + Quote(out.Path())), 0);
  const std::vector<fs::path> files = FilesBelow(out.Path());
  // Guards the loop below, which would pass without comparing anything if the tools had written
  // nothing.
  EXPECT_GT(files.size(), 80u);
  for (const fs::path& f : files) {
    const std::string bytes = testsupport::ReadFile(out.Path() / f);
    // Checked on its own because two empty strings would compare equal.
    EXPECT_FALSE(bytes.empty()) << f;
    EXPECT_EQ(bytes, testsupport::ReadFile(fs::path(ORMHOLD_GENERATED_DATA_DIR) / f))
        << f << " differs from the build's";
  }
}

// Each table is meant to fail for the one reason its message gives. GLOW is cell 1, so 0@2x1,
// which spans cells 0 and 1, collides with it. The table holding only a valid cell 0 fails because
// GLOW has no icon.
TEST(ArtGeneratorTest, FaultyTablesStopTheSheetAndNameTheFault) {
  const struct {
    const char* table;
    const char* message;
  } cases[] = {
      {"0: circle 64 64 20 nosuch\n", "unknown colour \"nosuch\""},
      {"0: circle 64 64 #ff0000\n", "circle takes 3 numbers"},
      {"0: blob 1 2 #ff0000\n", "unknown shape \"blob\""},
      {"NOT_A_CELL: circle 64 64 20 #ff0000\n", "no cell is named \"NOT_A_CELL\""},
      {"0@2x1: circle 64 64 20 #ff0000\nGLOW: circle 64 64 20 #ff0000\n", "GLOW covers cell 1 of 0"},
      {"REPLAY@3x1: circle 64 64 20 #ff0000\n", "REPLAY lies under the portrait heads"},
      {"0: circle 64 64 20 #ff0000\n", "no icon for GLOW (cell 1)"},
      {"  circle 64 64 20 #ff0000\n", "indented line without an icon"},
  };
  for (const auto& c : cases) {
    // A new folder for each case, so an output or message left by an earlier table cannot affect
    // this one.
    testsupport::ScratchFolder dir;
    ASSERT_TRUE(dir.Make("icon-table"));
    testsupport::WriteFile(dir.Path() / "table.txt", c.table);
    const int status = RunTool(std::string(ORMHOLD_ICONGEN) + " --out " + Quote(dir.Path() / "out") + " --table " +
                               Quote(dir.Path() / "table.txt") + " icons 2> " + Quote(dir.Path() / "err.txt"));
    EXPECT_NE(status, 0) << c.table;
    // The message is searched for within the error output, so other text may stand around it.
    EXPECT_NE(testsupport::ReadFile(dir.Path() / "err.txt").find(c.message), std::string::npos)
        << c.table << "said: " << testsupport::ReadFile(dir.Path() / "err.txt");
    // A failing status is not enough: a faulty table must leave no sheet behind that could be
    // taken for a finished one.
    EXPECT_FALSE(fs::exists(dir.Path() / "out" / "GUI" / "Icons.PNG")) << c.table;
  }
}

}  // namespace
