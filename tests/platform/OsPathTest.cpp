/*
 * Checks path resolving, folder listing, creation and deletion against real temporary folders.
 * Trees are built under their exact native names, then reached through paths with backslashes and
 * different letter case, as the game spells them. Several cases need a file system that tells case
 * apart, such as the pair dup.txt and DUP.txt.
 */
#include "platform/os/OsPath.h"

#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "OsTestSupport.h"

using ostest::Exists;
using ostest::ScopedEnv;
using ostest::TempDir;

// This step changes text alone: a trailing separator is kept and nothing is looked up on disk.
TEST(OsPath, BackslashesBecomeSlashes) {
  struct Case {
    const char* game;
    const char* native;
  } cases[] = {
      {"Save\\Auto\\Game.sav", "Save/Auto/Game.sav"},
      {"mods\\", "mods/"},
      {"a/b\\c", "a/b/c"},
      {"", ""},
      {"plain.txt", "plain.txt"},
  };
  for (const Case& c : cases) EXPECT_EQ(os::ToNativePath(c.game), c.native) << c.game;
}

// A small tree with mixed-case names, built anew for each test that uses it.
class OsPathTree : public ::testing::Test {
 protected:
  void SetUp() override {
    t.Folder("Data");
    t.Folder("Data/Tables");
    t.File("Data/Tables/Units.csv", "x");
    t.Folder("Save");
    // Two files whose names differ only in case, to test which one an inexact name picks.
    t.File("dup.txt");
    t.File("DUP.txt");
  }
  // Joins with a backslash onto a native path, so the resolver is given both separators in one
  // string.
  std::string Game(const std::string& rel) const { return t.Path() + "\\" + rel; }
  TempDir t;
};

TEST_F(OsPathTree, ResolvesCaseInsensitivelyElementByElement) {
  struct Case {
    const char* game;
    const char* native;  // relative to the temp folder
  } cases[] = {
      {"Data\\Tables\\Units.csv", "Data/Tables/Units.csv"},
      {"data\\TABLES\\units.CSV", "Data/Tables/Units.csv"},
      {"data\\tables\\", "Data/Tables/"},
      // The existing part is found; the missing rest is kept for creation.
      {"DATA\\Missing\\new.txt", "Data/Missing/new.txt"},
      {"nothing\\at\\all.txt", "nothing/at/all.txt"},
      {"save\\Profile.prf", "Save/Profile.prf"},
      {"Data\\..\\SAVE", "Data/../Save"},
      // Two names that differ only in case: always the same one.
      {"Dup.txt", "DUP.txt"},
      {"dup.txt", "dup.txt"},
  };
  // An exact name wins, so dup.txt finds itself; Dup.txt matches neither exactly and must settle
  // on DUP.txt. Once an element is missing, the rest keeps the caller's spelling.
  for (const Case& c : cases) EXPECT_EQ(os::ResolvePath(Game(c.game)), t / c.native) << c.game;
}

TEST_F(OsPathTree, ResolvesRelativeToTheWorkingFolder) {
  char old[4096];
  ASSERT_NE(getcwd(old, sizeof old), nullptr);
  ASSERT_EQ(chdir(t.Path().c_str()), 0);
  std::string found = os::ResolvePath("DATA\\tables\\UNITS.csv");
  std::string missing = os::ResolvePath("Out\\Report.csv");
  // The working folder belongs to the whole process, so it is put back before the results are
  // checked.
  ASSERT_EQ(chdir(old), 0);
  EXPECT_EQ(found, "Data/Tables/Units.csv");
  EXPECT_EQ(missing, "Out/Report.csv");
}

TEST(OsListFolder, SortsAsWindowsListsNames) {
  TempDir t;
  for (const char* f : {"b.txt", "A.txt", "a_b", "aab", "Ab", "x", "X"}) t.File(f, "12345");
  t.Folder("C");
  // Must not show up below: a listing covers one level.
  t.Folder("C/inner");

  std::vector<std::string> names;
  for (const os::DirEntry& e : os::ListFolder(t.Path())) names.push_back(e.name);
  // Upper-case order puts '_' after the letters; exact case breaks ties.
  EXPECT_EQ(names, (std::vector<std::string>{"A.txt", "aab", "Ab", "a_b", "b.txt", "C", "X", "x"}));

  for (const os::DirEntry& e : os::ListFolder(t.Path())) {
    EXPECT_EQ(e.isFolder, e.name == "C") << e.name;
    EXPECT_EQ(e.size, e.isFolder ? 0u : 5u) << e.name;
  }
  EXPECT_TRUE(os::ListFolder(t / "missing").empty());
}

// A pattern has to match the whole name, so *.csv leaves out dusk.csv.bak. As on Windows, *.* also
// matches README, which has no dot.
TEST(OsListFolder, MatchesPatternsIgnoringCase) {
  TempDir t;
  t.Folder("Rigs");
  for (const char* f : {"Dawn.csv", "night.CSV", "dusk.csv.bak", "README", "a.b.c"}) t.File(std::string("Rigs/") + f);
  struct Case {
    const char* pattern;
    std::vector<std::string> names;
  } cases[] = {
      {"*.csv", {"Dawn.csv", "night.CSV"}},
      {"*.*", {"a.b.c", "Dawn.csv", "dusk.csv.bak", "night.CSV", "README"}},
      {"*", {"a.b.c", "Dawn.csv", "dusk.csv.bak", "night.CSV", "README"}},
      {"d???.csv", {"Dawn.csv"}},
      {"*.csv*", {"Dawn.csv", "dusk.csv.bak", "night.CSV"}},
      {"readme", {"README"}},
      {"*.png", {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> names;
    for (const os::DirEntry& e : os::ListFolder(t.Path() + "\\rigs\\", c.pattern)) names.push_back(e.name);
    EXPECT_EQ(names, c.names) << c.pattern;
  }
}

// Asking for a folder that already exists succeeds in both functions. A missing parent stops
// MakeFolder, and a file in the way stops either one.
TEST(OsFolders, MakeFolderIsOneLevelAndMakeFoldersAll) {
  TempDir t;
  t.File("file");
  EXPECT_TRUE(os::MakeFolder(t / "one"));
  EXPECT_TRUE(os::MakeFolder(t / "one"));  // already there
  EXPECT_FALSE(os::MakeFolder(t / "two/three"));
  // The failed call must not leave the first level behind.
  EXPECT_FALSE(Exists(t / "two"));
  EXPECT_FALSE(os::MakeFolder(t / "file"));

  EXPECT_TRUE(os::MakeFolders(t.Path() + "\\two\\three\\four"));
  EXPECT_TRUE(os::FolderExists(t / "two/three/four"));
  EXPECT_TRUE(os::MakeFolders(t / "two/three/four/"));
  EXPECT_FALSE(os::MakeFolders(t / "file/below"));

  // An existing folder in another case is used, not made a second time.
  EXPECT_TRUE(os::MakeFolders(t.Path() + "\\ONE\\New"));
  EXPECT_TRUE(Exists(t / "one/New"));
  EXPECT_FALSE(Exists(t / "ONE"));
}

TEST(OsFolders, ExistenceTellsFilesFromFolders) {
  TempDir t;
  t.Folder("Save");
  t.File("Save/Game.sav");
  struct Case {
    const char* rel;
    bool file, folder;
  } cases[] = {
      {"Save", false, true},
      {"save\\game.SAV", true, false},
      {"SAVE", false, true},
      {"Save\\Other.sav", false, false},
      {"Gone\\Game.sav", false, false},
  };
  for (const Case& c : cases) {
    std::string p = t.Path() + "\\" + c.rel;
    EXPECT_EQ(os::FileExists(p), c.file) << c.rel;
    EXPECT_EQ(os::FolderExists(p), c.folder) << c.rel;
  }
}

// Following dirlink would delete files outside the tree. The dangling link matters as well: a
// check that follows links would call it missing, and the folder holding it could then not be
// removed.
TEST(OsFolders, DeleteFolderTreeRemovesLinksNotTheirTargets) {
  TempDir t;
  t.Folder("outside");
  t.File("outside/keep.txt", "precious");
  t.File("outside.txt", "precious");
  t.Folder("tree");
  t.Folder("tree/sub");
  t.Folder("tree/sub/.hidden");
  t.File("tree/a.txt");
  t.File("tree/sub/b.txt");
  t.File("tree/sub/.hidden/c");
  ASSERT_EQ(symlink((t / "outside").c_str(), (t / "tree/sub/dirlink").c_str()), 0);
  ASSERT_EQ(symlink((t / "outside.txt").c_str(), (t / "tree/filelink").c_str()), 0);
  ASSERT_EQ(symlink((t / "nowhere").c_str(), (t / "tree/dangling").c_str()), 0);

  EXPECT_TRUE(os::DeleteFolderTree(t.Path() + "\\TREE\\"));
  EXPECT_FALSE(Exists(t / "tree"));
  EXPECT_TRUE(Exists(t / "outside/keep.txt"));
  EXPECT_TRUE(Exists(t / "outside.txt"));

  // A link given as the tree itself goes as a link.
  ASSERT_EQ(symlink((t / "outside").c_str(), (t / "top").c_str()), 0);
  EXPECT_TRUE(os::DeleteFolderTree(t / "top"));
  EXPECT_FALSE(Exists(t / "top"));
  EXPECT_TRUE(Exists(t / "outside/keep.txt"));
}

// An empty path, a missing one and a plain file are all refused, and the file must survive.
TEST(OsFolders, DeleteFolderTreeRefusesBadTargets) {
  TempDir t;
  t.File("file.txt");
  EXPECT_FALSE(os::DeleteFolderTree(""));
  EXPECT_FALSE(os::DeleteFolderTree(t / "missing"));
  EXPECT_FALSE(os::DeleteFolderTree(t / "file.txt"));
  EXPECT_TRUE(Exists(t / "file.txt"));
}

// Asking for the root must leave it alone. Were that ever broken, the test
// must not wipe the machine, so it runs in a child confined to a temp folder.
TEST(OsFolders, DeleteFolderTreeRefusesTheRoot) {
  TempDir t;
  t.Folder("sub");
  t.File("sub/marker");
  pid_t child = fork();
  ASSERT_GE(child, 0);
  // The child leaves through _exit, so it runs neither the rest of the test nor the parent's
  // clean-up.
  if (child == 0) {
    // Code 77 tells the parent that the confinement failed, before anything is deleted. Starting
    // in /sub makes ".." another name for the new root.
    if (chroot(t.Path().c_str()) != 0 || chdir("/sub") != 0) _exit(77);
    int refused = 0;
    for (const char* p : {"/", "//", "\\", "/.", "/sub/..", ".."}) refused += !os::DeleteFolderTree(p);
    // The marker is checked too, since a call could delete files and still return false. Six is
    // the number of paths above and must change with them.
    _exit(refused == 6 && Exists("/sub/marker") ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // The exit code has meaning only if the child ended normally, not by a signal.
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "needs the right to chroot";
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(Exists(t / "sub/marker"));
}

// An unset, empty or relative XDG_DATA_HOME falls back to HOME. The result ends in a slash, with
// or without one in the variable.
TEST(OsUserFolder, FollowsXdgDataHomeElseHome) {
  TempDir t;
  struct Case {
    std::optional<std::string> xdg;
    const char* expected;  // relative to the temp folder
  } cases[] = {
      {t / "xdg", "xdg/Quilmere/Ormhold/"},
      {t / "xdg/", "xdg/Quilmere/Ormhold/"},
      {std::nullopt, "home/.local/share/Quilmere/Ormhold/"},
      {"", "home/.local/share/Quilmere/Ormhold/"},
      {"relative/data", "home/.local/share/Quilmere/Ormhold/"},
  };
  // Only the home folder exists beforehand, so UserFolder has to create the levels below it, and
  // the whole xdg branch.
  t.Folder("home");
  ScopedEnv home("HOME", t / "home");
  for (const Case& c : cases) {
    ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
    std::string folder = os::UserFolder();
    EXPECT_EQ(folder, t / c.expected) << c.xdg.value_or("(unset)");
    EXPECT_TRUE(os::FolderExists(folder)) << folder;
  }
  // The relative value must not have created a folder in the working folder either.
  EXPECT_FALSE(Exists("relative"));
}
