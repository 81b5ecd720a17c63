/*
 * Checks that InstalledFonts reads family names out of font files and that a list file takes
 * precedence over the system's fonts. The fonts are built byte by byte in memory and written below
 * a scratch folder, which is also the working directory, so the relative paths in the tests land
 * there. Every test starts and ends with Clear, so no list found by one test can answer for the
 * next.
 */
#include "render/engine/InstalledFonts.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/files/PakFile.h"
#include "support/ScratchFolder.h"
#include "support/TestFiles.h"

namespace fs = std::filesystem;

namespace {

void Put16(std::string& s, unsigned v) {
  s += char(v >> 8);
  s += char(v & 0xFF);
}
void Put32(std::string& s, unsigned v) {
  Put16(s, v >> 16);
  Put16(s, v & 0xFFFF);
}

// A font file holding only its "name" table: optionally a Windows English
// family record (UTF-16 big-endian) and a Macintosh Roman one. `count` may
// claim more records than there are, as a damaged file would.
std::string FontWithNames(const std::string& windows, const std::string& mac, int extraClaimed = 0) {
  std::string strings, records;
  int count = 0;
  auto record = [&](unsigned platform, unsigned encoding, unsigned language, const std::string& bytes) {
    Put16(records, platform);
    Put16(records, encoding);
    Put16(records, language);
    Put16(records, 1);  // family
    Put16(records, unsigned(bytes.size()));
    // The offset is taken before the bytes are appended, so it points at this record's own string.
    // With "Windows Face" and "Mac Face" the Mac name has offset 0 and length 8, the Windows name
    // offset 8 and length 24.
    Put16(records, unsigned(strings.size()));
    strings += bytes;
    ++count;
  };
  if (!mac.empty()) record(1, 0, 0, mac);
  if (!windows.empty()) {
    std::string utf16;
    for (char c : windows) Put16(utf16, unsigned(c));
    record(3, 1, 0x409, utf16);
  }
  std::string name;
  Put16(name, 0);
  Put16(name, unsigned(count + extraClaimed));
  // Strings begin after the 6-byte header and 12 bytes for each real record, 30 with two; records
  // merely claimed do not move this offset.
  Put16(name, unsigned(6 + records.size()));
  name += records + strings;

  std::string file;
  Put32(file, 0x00010000);
  Put16(file, 1);  // one table
  Put16(file, 16);
  Put16(file, 0);
  Put16(file, 0);
  Put32(file, 0x6E616D65);  // "name"
  Put32(file, 0);
  Put32(file, 12 + 16);
  Put32(file, unsigned(name.size()));
  return file + name;
}

class InstalledFontsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(mScratch.MakeAndEnter("fontlist"));
    mDir = mScratch.Path();
    PakManager::sDiskFallback = false;
    PakManager::Get().LoadDirectories();
    InstalledFonts::Clear();
  }
  void TearDown() override {
    InstalledFonts::Clear();
    mScratch.Remove();
    PakManager::Get().LoadDirectories();
  }
  static void Write(const fs::path& path, const std::string& bytes) { testsupport::WriteFile(path, bytes); }
  testsupport::ScratchFolder mScratch;
  fs::path mDir;
};

}  // namespace

TEST_F(InstalledFontsTest, FamilyNamesComeFromEachFontsNameTable) {
  Write("fonts/a.ttf", FontWithNames("Windows Face", "Mac Face"));
  Write("fonts/sub/b.OTF", FontWithNames("", "Only Mac"));
  Write("fonts/c.ttf", FontWithNames("Claims Too Many", "", 40));
  // The cut leaves the 28 bytes before the table and the first 2 of the table itself, so even the
  // record count is missing and no family is expected.
  Write("fonts/short.ttf", FontWithNames("Cut Short", "").substr(0, 30));
  Write("fonts/readme.txt", FontWithNames("Not A Font", ""));
  // The link must not add a second "Windows Face" to the names.
  fs::create_symlink(mDir / "fonts" / "a.ttf", "fonts/link.ttf");

  std::vector<std::string> names = InstalledFonts::FamiliesInFolder((mDir / "fonts").string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Claims Too Many", "Only Mac", "Windows Face"}));
}

TEST_F(InstalledFontsTest, ListFileWinsElseTheSystemListIsWrittenSorted) {
  // Names keep the file's order, the empty line gives no name, and the last name counts without a
  // line end.
  Write("mods/GUIRenderer/FontList.txt", "Beta\r\nAlpha\r\n\nGamma");
  EXPECT_EQ(InstalledFonts::Get(), (std::vector<std::string>{"Beta", "Alpha", "Gamma"}));
  InstalledFonts::Clear();
  fs::remove_all("mods");

  const std::vector<std::string> names = InstalledFonts::Get();
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
  EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
  std::ifstream in("GUIRenderer/FontList.txt", std::ios::binary);
  ASSERT_TRUE(in.good());
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string want;
  for (const std::string& n : names) want += n + "\r\n";
  EXPECT_EQ(text, want);
}
