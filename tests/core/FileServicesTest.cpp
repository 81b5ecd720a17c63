/*
 * Checks the file helpers: paths and files in the per-user folder, creation of folders, whole-file
 * reads, file times and UTF-8 decoding. UserFolderTest points XDG_DATA_HOME into the scratch
 * folder before each test, because the per-user path is built from it, and restores it afterwards.
 * Paths may use either slash, and their last element counts as a file name, so just the folders
 * before it are made.
 */
#include "core/files/FileServices.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <ctime>

#include "FilesFixture.h"
#include "core/files/SArc.h"
#include "core/files/Utf8Decode.h"

namespace {

namespace fs = std::filesystem;

// The per-user folder under the scratch folder, for one test.
class UserFolderTest : public FilesFixture {
 protected:
  void SetUp() override {
    // The base set-up comes first because it fills mDir, from which the user folder is formed.
    FilesFixture::SetUp();
    // The value is copied because setenv may invalidate the pointer from getenv. The flag tells a
    // variable that was not set from one set to an empty text.
    if (const char* old = getenv("XDG_DATA_HOME")) mOld = old, mHadOld = true;
    mUserBase = (mDir / "xdg").string();
    setenv("XDG_DATA_HOME", mUserBase.c_str(), 1);
  }
  void TearDown() override {
    if (mHadOld) setenv("XDG_DATA_HOME", mOld.c_str(), 1);
    else unsetenv("XDG_DATA_HOME");
    FilesFixture::TearDown();
  }
  std::string mUserBase, mOld;
  bool mHadOld = false;
};

TEST_F(UserFolderTest, UserDataPathMakesTheFoldersBeforeTheFileName) {
  const std::string path = UserDataPath("Save\\Auto\\Game.sav");
  EXPECT_EQ(path, mUserBase + "/Quilmere/Ormhold/Save/Auto/Game.sav");
  EXPECT_TRUE(fs::is_directory(mUserBase + "/Quilmere/Ormhold/Save/Auto"));
  EXPECT_FALSE(fs::exists(path));

  // A trailing separator leaves no name to stand for the file: "Save" is it.
  fs::remove_all(mUserBase);
  // The tree was removed before this call, so a folder found below can only come from it.
  UserDataPath("Save\\");
  EXPECT_TRUE(fs::is_directory(mUserBase + "/Quilmere/Ormhold"));
  EXPECT_FALSE(fs::exists(mUserBase + "/Quilmere/Ormhold/Save"));
}

TEST_F(UserFolderTest, UserFileOpenFallsBackToTheWorkingFolder) {
  FILE* f = UserFileOpen("settings.ini", "wb");
  ASSERT_NE(f, nullptr);
  fputs("ENABLESOUND 1\n", f);
  fclose(f);
  EXPECT_EQ(ReadFile(mUserBase + "/Quilmere/Ormhold/settings.ini"), "ENABLESOUND 1\n");

  WriteFile("local.txt", "here");
  // The file exists in the working folder alone, so the open in the user folder finds nothing and
  // the second place is tried.
  FILE* g = UserFileOpen("local.txt", "rb");
  ASSERT_NE(g, nullptr);
  char text[8] = {};
  EXPECT_EQ(fread(text, 1, sizeof text, g), 4u);
  EXPECT_STREQ(text, "here");
  fclose(g);
}

TEST_F(UserFolderTest, ArchivesOfTheUserModeLiveInTheUserFolder) {
  {
    SArc save(false, "Save\\Game1.sav", kArcUserFile);
    ASSERT_NE(save.Stream(), nullptr);
    int32_t v = 138;
    save.SerialiseInt(v);
    EXPECT_TRUE(save.Close());
  }
  // Integers are stored as four bytes with the lowest first: 138 is 0x8a, followed by three zeros.
  // The block above closes the archive before its bytes are read here.
  EXPECT_EQ(ReadFile(mUserBase + "/Quilmere/Ormhold/Save/Game1.sav"), std::string("\x8a\0\0\0", 4));
  SArc load(true, "Save\\Game1.sav", kArcUserFile);
  int32_t v = 0;
  load.SerialiseInt(v);
  EXPECT_EQ(v, 138);

  // A file only in the working folder is still found.
  WriteFile("Local.arc", std::string("\x07\0\0\0", 4));
  SArc local(true, "Local.arc", kArcUserFile);
  ASSERT_NE(local.Stream(), nullptr);
  local.SerialiseInt(v);
  EXPECT_EQ(v, 7);
}

TEST_F(FilesFixture, CreatePathFoldersTreatsTheLastElementAsAFile) {
  CreatePathFolders("a/b/c.txt");
  EXPECT_TRUE(fs::is_directory("a/b"));
  EXPECT_FALSE(fs::exists("a/b/c.txt"));
  CreatePathFolders("x\\\\y//z\\w.bin");  // runs of separators count as one
  EXPECT_TRUE(fs::is_directory("x/y/z"));
  const std::string absolute = (mDir / "abs" / "deeper" / "f").string();
  CreatePathFolders(absolute);
  EXPECT_TRUE(fs::is_directory(mDir / "abs" / "deeper"));
  // A bare name has no folder before it, so nothing is made.
  CreatePathFolders("single");
  EXPECT_FALSE(fs::exists("single"));
}

TEST_F(FilesFixture, ReadFileWholeAddsOneZeroByte) {
  WriteFile("mods/data.bin", std::string("ab\0c", 4));
  size_t size = 0;
  auto bytes = ReadFileWhole("Data.bin", &size);
  ASSERT_NE(bytes, nullptr);
  // The size leaves out the added zero. It has to be used for binary data, since the file may
  // contain zeros itself, as this one does.
  EXPECT_EQ(size, 4u);
  EXPECT_EQ(std::string(bytes.get(), 5), std::string("ab\0c\0", 5));

  WriteFile("mods/empty.txt", "");
  bytes = ReadFileWhole("empty.txt", &size);
  // An empty file gives a buffer of one zero, so null is left to mean that the file could not be
  // read.
  ASSERT_NE(bytes, nullptr);
  EXPECT_EQ(size, 0u);
  EXPECT_EQ(bytes[0], '\0');

  EXPECT_EQ(ReadFileWhole("absent.txt", &size), nullptr);
  EXPECT_EQ(size, 0u);
}

TEST_F(FilesFixture, FileTimesAreReadAndShownInLocalTime) {
  FileTime t;
  EXPECT_FALSE(GetFileWriteTime("missing.txt", t));
  WriteFile("f.txt", "x");
  struct tm when {};
  // tm_year counts from 1900 and tm_mon from 0, so month 2 is March. mktime reads the fields as
  // local time, which keeps the expected text independent of the machine's time zone, and -1 in
  // tm_isdst lets it work out daylight saving.
  when.tm_year = 2018 - 1900;
  when.tm_mon = 2;
  when.tm_mday = 5;
  when.tm_hour = 9;
  when.tm_min = 7;
  when.tm_isdst = -1;
  const time_t stamp = mktime(&when);
  fs::last_write_time("f.txt", fs::file_time_type::clock::from_sys(std::chrono::system_clock::from_time_t(stamp)));
  ASSERT_TRUE(GetFileWriteTime("f.txt", t));
  EXPECT_EQ(FileTimeToText(t), "05/03/2018  09:07");
  // Seconds are dropped, not rounded: 23:59:58 stays 23:59.
  EXPECT_EQ(FileTimeToText(FileTime{2031, 12, 31, 23, 59, 58}), "31/12/2031  23:59");
}

TEST(Utf8Decode, DecodesEachSequenceLengthAndStopsAtTheEnd) {
  const struct {
    const char* bytes;
    uint32_t code;
    int advance;
  } cases[] = {
      {"A", 'A', 1},
      {"", 0, 1},
      {"\xc3\xa9", 0xE9, 2},
      {"\xe2\x82\xac", 0x20AC, 3},
      {"\xf0\x9f\x98\x80", 0x1F600, 4},
      {"\x80z", 0, 1},        // a continuation byte alone
      {"\xbfz", 0, 1},
      {"\xe2\x82", 0x2080, 2},  // cut short by the end: the zero is not passed
      {"\xf0", 0, 1},
      {"\xc3Z", (3u << 6) | ('Z' & 0x3F), 2},  // following bytes are not tested
  };
  // Code 0 does not prove the end of the text, as a lone continuation byte gives it too. At the
  // real end the cursor still moves by 1, past the zero, so a caller has to stop there. In the
  // sequence cut short, 2 << 12 plus 2 << 6 gives 0x2080, with the lacking byte taken as zero.
  for (const auto& c : cases) {
    const char* cursor = c.bytes;
    EXPECT_EQ(Utf8Decode(cursor), c.code) << c.bytes;
    EXPECT_EQ(cursor - c.bytes, c.advance) << c.bytes;
  }
}

}  // namespace
