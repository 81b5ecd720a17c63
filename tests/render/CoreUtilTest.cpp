/*
 * Tests three helpers that append text to a file, read a whole file and delete a folder tree, on
 * real files in a scratch folder made anew for each test. Relative paths in the tests lie inside
 * that folder. The package manager is reloaded on entry and again after removal, because it is one
 * instance shared by all tests.
 */
#include "render/engine/CoreUtil.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "core/files/PakFile.h"
#include "support/ScratchFolder.h"
#include "support/TestFiles.h"

namespace fs = std::filesystem;

namespace {

class CoreUtilTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here makes the test framework skip the test body, so nothing is written or
    // deleted outside the scratch folder.
    ASSERT_TRUE(mScratch.MakeAndEnter("util"));
    mDir = mScratch.Path();
    PakManager::sDiskFallback = false;
    PakManager::Get().LoadDirectories();
  }
  void TearDown() override {
    mScratch.Remove();
    PakManager::Get().LoadDirectories();
  }
  static void Write(const fs::path& path, const std::string& bytes) { testsupport::WriteFile(path, bytes); }
  static std::string Read(const fs::path& path) { return testsupport::ReadFile(path); }
  testsupport::ScratchFolder mScratch;
  fs::path mDir;
};

}  // namespace

TEST_F(CoreUtilTest, StrFormatAppendsFormattedTextToTheNamedFile) {
  fs::create_directories("Out");
  const std::string path = "Out\\Report.csv";  // the game's own separator
  Write("Out/Report.csv", "head\n");
  // The existing head line must survive, and 0.5 under %.2f is written as 0.50.
  StrFormat(path, "%s,%d,%.2f\n", "a", 7, 0.5);
  StrFormat(path, "%05d\n", 42);
  EXPECT_EQ(Read("Out/Report.csv"), "head\na,7,0.50\n00042\n");

  // A name that a package or "mods\\" also holds is still written on the disk.
  Write("mods/Out/Report.csv", "mod copy\n");
  StrFormat(path, "z\n");
  EXPECT_EQ(Read("Out/Report.csv"), "head\na,7,0.50\n00042\nz\n");
  EXPECT_EQ(Read("mods/Out/Report.csv"), "mod copy\n");

  // No path held, or a folder that does not exist: nothing is written.
  StrFormat("", "lost\n");
  StrFormat("Missing\\Report.csv", "lost\n");
  EXPECT_FALSE(fs::exists("Missing"));
}

TEST_F(CoreUtilTest, ReadWholeFileGivesTheTextUpToItsFirstNul) {
  // The length is given because a string built from the literal alone would end at the first NUL.
  Write("mods/Data/Text.txt", std::string("abc\0def", 7));
  // A non-null start value shows that the call itself sets the pointer, here and in the missing
  // file case below.
  char* buffer = reinterpret_cast<char*>(1);
  size_t length = 99;
  EXPECT_EQ(ReadWholeFile("Data\\Text.txt", buffer, length), 3u);
  ASSERT_NE(buffer, nullptr);
  // The buffer comes from new[] and belongs to the caller.
  std::unique_ptr<char[]> owned(buffer);
  EXPECT_EQ(length, 3u);
  // The reported length is 3, yet all seven bytes of the file are in the buffer.
  EXPECT_EQ(std::string(buffer, 7), std::string("abc\0def", 7));
  EXPECT_EQ(buffer[7], '\0');  // the terminator after the whole file

  Write("mods/Empty.txt", "");
  char* empty = nullptr;
  EXPECT_EQ(ReadWholeFile("Empty.txt", empty, length), 0u);
  // An empty file still yields a buffer to free, while a missing one yields null; the returned 0
  // alone does not tell them apart.
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty[0], '\0');
  delete[] empty;

  char* missing = reinterpret_cast<char*>(1);
  length = 99;
  EXPECT_EQ(ReadWholeFile("Nothing.txt", missing, length), 0u);
  EXPECT_EQ(missing, nullptr);
  EXPECT_EQ(length, 99u);  // not written
}

TEST_F(CoreUtilTest, DeleteFolderTreeRemovesWhatItMayAndNeverFollowsLinks) {
  // Built from the scratch path, since a relative link target would be resolved from the link's
  // own folder.
  fs::path outside = mDir / "outside";
  Write(outside / "keep.txt", "keep");

  struct Case {
    const char* name;
    bool recurse;
    bool subFolder;
    bool dotFolder;
    int result;  // 0, or -1 for "some error"
    bool gone;
  };
  const Case cases[] = {
      {"files only", false, false, false, 0, true},
      {"sub-folder with recurse", true, true, false, 0, true},
      {"sub-folder left without recurse", false, true, false, 0, false},
      {"dot folder is skipped and blocks removal", true, false, true, -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A row that leaves its tree standing must not affect the next one.
    fs::remove_all("Tree");
    Write("Tree/a.txt", "a");
    Write("Tree/.hidden", "h");
    if (c.subFolder) Write("Tree/Sub/b.txt", "b");
    if (c.dotFolder) Write("Tree/.git/c.txt", "c");
    fs::create_directory_symlink(outside, "Tree/LinkToOutside");
    fs::create_symlink(outside / "keep.txt", "Tree/link.txt");

    int rc = DeleteFolderTree("Tree", c.recurse);
    if (c.result == 0)
      EXPECT_EQ(rc, 0);
    else
      EXPECT_NE(rc, 0);
    // A result of 0 does not mean the folder is gone: without recurse, the sub-folder row returns
    // 0 and Tree remains.
    EXPECT_EQ(fs::exists("Tree"), !c.gone);
    EXPECT_FALSE(fs::exists("Tree/a.txt"));
    EXPECT_FALSE(fs::exists("Tree/.hidden"));
    EXPECT_FALSE(fs::is_symlink("Tree/LinkToOutside"));  // the link goes, as a file
    EXPECT_EQ(fs::exists("Tree/Sub/b.txt"), c.subFolder && !c.recurse);
    EXPECT_EQ(Read(outside / "keep.txt"), "keep");
  }
  fs::remove_all("Tree");

  // Never the root, never a link given as the folder itself.
  EXPECT_NE(DeleteFolderTree("", true), 0);
  EXPECT_NE(DeleteFolderTree("/", true), 0);
  fs::create_directory_symlink(outside, "Alias");
  EXPECT_NE(DeleteFolderTree("Alias", true), 0);
  EXPECT_TRUE(fs::exists(outside / "keep.txt"));
  EXPECT_NE(DeleteFolderTree("NoSuchFolder", true), 0);
}
