/*
 * Exercises package files, archives whose named byte blocks are found through a directory at the
 * end, from writing and loading to reading, checking and unpacking. Tests put packages and loose
 * files under relative paths, load the directories and then read through calls that work on a
 * FILE*. PakManager::Get() is one shared object with static switches, so a package has to be on
 * disk before LoadDirectories can take in its names. Streams of a package are limited in number,
 * so each one opened must be closed before the next reader can count on getting it.
 */
#include "core/files/PakFile.h"

#include <gmock/gmock.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <cstring>

#include "FilesFixture.h"

namespace {

// Both members carry their own length, so the bytes of an entry may contain zeros.
struct HandEntry {
  std::string name, bytes;
};

// A package laid out by hand: header text, directory offset, entry blocks,
// then the directory (records in the order given, duplicates allowed).
std::string HandPackage(const std::vector<HandEntry>& entries, const std::string& header = "made by hand") {
  std::string p;
  PutPakString(p, header);
  const size_t offsetAt = p.size();
  // Holds the place of the directory offset, which is known only after all blocks are written.
  PutInt(p, 0);
  std::vector<std::pair<int32_t, int32_t>> spans;
  for (const auto& e : entries) {
    PutInt(p, static_cast<int32_t>(kPakEntryMarker));
    PutInt(p, static_cast<int32_t>(e.bytes.size()));
    const int32_t start = static_cast<int32_t>(p.size());
    p += e.bytes;
    // A span runs from the first content byte to one past the last and leaves out the marker and
    // size before it. With header "x" and the entry "hello" the block begins at 10 and the span is
    // 18 to 23.
    spans.push_back({start, static_cast<int32_t>(p.size())});
  }
  // The directory is built apart so that the size of p is still the directory's offset when that
  // offset is filled in below.
  std::string dir;
  PutInt(dir, static_cast<int32_t>(entries.size()));
  for (size_t i = 0; i < entries.size(); ++i) {
    PutPakString(dir, entries[i].name);
    PutInt(dir, spans[i].first);
    PutInt(dir, spans[i].second);
  }
  std::string offset;
  PutInt(offset, static_cast<int32_t>(p.size()));
  // Four bytes replace four bytes, so the spans recorded above stay right.
  p.replace(offsetAt, 4, offset);
  return p + dir;
}

// Reads an entry to its end and closes it, which frees the package's stream for the next call. A
// failed open gives "<null>", so a missing entry can be told from an empty one, which gives "".
std::string ReadEntry(const char* path) {
  FILE* f = PakFOpen(path, "rb");
  if (!f) return "<null>";
  std::string out = Drain(f);
  PakFClose(f);
  return out;
}

using PakFileTest = FilesFixture;

TEST_F(PakFileTest, ReadsAHandMadePackageAndKeepsTheFirstOfTwoRecords) {
  WriteFile("main.pak", HandPackage({{"words/a.txt", "first"}, {"b.bin", std::string("\0\1\2", 3)},
                                     {"words/a.txt", "second"}}));
  PakManager::Get().LoadDirectories();
  const auto& dir = PakManager::Get().Package(0).Directory();
  // Three records make two entries, because the second "words/a.txt" is dropped.
  EXPECT_EQ(dir.size(), 2u);
  EXPECT_EQ(ReadEntry("words/a.txt"), "first");
  EXPECT_EQ(ReadEntry("b.bin"), std::string("\0\1\2", 3));
}

TEST_F(PakFileTest, WriterLaysOutMarkersSizesAndADirectoryAtItsOffset) {
  WritePackage("p.pak", {{"one", "abc"}, {"two/x", ""}});
  const std::string bytes = ReadFile("p.pak");
  auto at = [&](size_t pos) {
    int32_t v;
    // Fields follow strings of any length and so may lie at unaligned positions; memcpy reads them
    // there without trouble.
    memcpy(&v, bytes.data() + pos, 4);
    return v;
  };
  const int32_t headerLength = at(0);
  ASSERT_GT(headerLength, 0);
  EXPECT_EQ(bytes[4 + headerLength - 1], '\0');
  const int32_t dirOffset = at(4 + headerLength);
  // The header string takes 4 + headerLength bytes and the directory offset 4 more, so the first
  // block follows at 8 + headerLength.
  size_t pos = 8 + headerLength;
  EXPECT_EQ(static_cast<uint32_t>(at(pos)), kPakEntryMarker);
  EXPECT_EQ(at(pos + 4), 3);
  EXPECT_EQ(bytes.substr(pos + 8, 3), "abc");
  const int32_t firstStart = static_cast<int32_t>(pos + 8);
  // Steps over the first block: 4 for the marker, 4 for the size, 3 for "abc".
  pos += 11;
  EXPECT_EQ(static_cast<uint32_t>(at(pos)), kPakEntryMarker);
  EXPECT_EQ(at(pos + 4), 0);
  // The second entry is empty, so the directory begins right after its marker and size.
  EXPECT_EQ(dirOffset, static_cast<int32_t>(pos + 8));
  EXPECT_EQ(at(dirOffset), 2);
  EXPECT_EQ(at(dirOffset + 4), 4);  // "one" and its zero
  EXPECT_EQ(bytes.substr(dirOffset + 8, 4), std::string("one\0", 4));
  EXPECT_EQ(at(dirOffset + 12), firstStart);
  EXPECT_EQ(at(dirOffset + 16), firstStart + 3);
  // The count and the first record take 20 bytes (4 + 4 + 4 + 4 + 4). The second record adds 4 for
  // its name length, 6 for "two/x" with its zero, and 8 for start and end, which must reach the
  // end of the file exactly.
  EXPECT_EQ(static_cast<size_t>(dirOffset + 20 + 4 + 6 + 8), bytes.size());
}

TEST_F(PakFileTest, LookupOrderIsModsThenLocThenPackagesInOrder) {
  WritePackage("main.pak", {{"words/names.txt", "main"}, {"only.main", "main"}});
  WritePackage("tex.pak", {{"words/names.txt", "tex"}, {"shared.tex", "tex"}, {"only.main", "tex"}});
  PakManager::Get().LoadDirectories();

  // Requests are lower-cased before any lookup.
  EXPECT_EQ(ReadEntry("Words/Names.TXT"), "main");
  EXPECT_EQ(ReadEntry("only.main"), "main");
  EXPECT_EQ(ReadEntry("shared.tex"), "tex");

  // The directories are not loaded again: loose files are looked for at each open.
  WriteFile("loc/words/names.txt", "loc");
  EXPECT_EQ(ReadEntry("Words/Names.TXT"), "loc");
  PakManager::sLocOverride = false;
  EXPECT_EQ(ReadEntry("Words/Names.TXT"), "main");
  // Switched on again so that the mods copy has to win over the loc copy and not just over the
  // package.
  PakManager::sLocOverride = true;

  WriteFile("mods/words/names.txt", "mods");
  EXPECT_EQ(ReadEntry("Words/Names.TXT"), "mods");
  EXPECT_EQ(ReadEntry("missing.txt"), "<null>");
}

TEST_F(PakFileTest, LooseFilesAreFoundWhateverTheirCaseOnDisk) {
  WriteFile("Mods/Words/FirstNames.txt", "mods");
  WriteFile("Data/Map/Auto.BMP", "disk");
  EXPECT_EQ(ReadEntry("Words\\FirstNames.txt"), "mods");
  // The file under mods was found without this switch; the one under Data is an ordinary disk file
  // and needs it.
  PakManager::sDiskFallback = true;
  EXPECT_EQ(ReadEntry("data/map/auto.bmp"), "disk");
  EXPECT_EQ(ReadEntry("data\\MAP\\auto.bmp"), "disk");
}

// Folder listings are reused while a folder stands untouched; these folders
// are made to look long untouched.
void Settle(const std::vector<std::string>& folders) {
  // utimensat takes the access time first and the modification time second.
  const timespec past[2] = {{1500000000, 0}, {1500000000, 0}};
  // A fatal assertion needs a function returning void, and a failure here leaves only this helper,
  // not the calling test.
  for (const auto& f : folders) ASSERT_EQ(utimensat(AT_FDCWD, f.c_str(), past, 0), 0) << f;
}

TEST_F(PakFileTest, AFileAddedToASettledFolderIsFoundAtOnce) {
  std::filesystem::create_directories("mods/Words");
  // The times are set after the folders are made, because adding something to a folder renews its
  // modification time.
  Settle({".", "mods", "mods/Words"});
  // This miss gives the settled folder's listing a chance to be kept. Writing NEW.txt renews the
  // folder's time, and a kept listing must then no longer answer.
  EXPECT_EQ(ReadEntry("words/new.txt"), "<null>");
  WriteFile("mods/Words/NEW.txt", "added");
  EXPECT_EQ(ReadEntry("words/new.txt"), "added");
  std::filesystem::remove("mods/Words/NEW.txt");
  EXPECT_EQ(ReadEntry("words/new.txt"), "<null>");
}

TEST_F(PakFileTest, AFolderMadeAgainWithTheOldInodeAndTimeIsListedAfresh) {
  WriteFile("mods/Old.txt", "old");
  Settle({".", "mods"});
  EXPECT_EQ(ReadEntry("old.txt"), "old");
  struct stat before;
  ASSERT_EQ(stat("mods", &before), 0);
  std::filesystem::remove_all("mods");
  // File systems hand a freed inode out again soon; without that there is
  // nothing to show.
  bool reused = false;
  // Makes and removes the folder until it comes back with the old inode on the same device, and
  // leaves that one standing. The 200 tries bound the loop on file systems that hand out fresh
  // numbers.
  for (int i = 0; i < 200 && !reused; ++i) {
    std::filesystem::create_directory("mods");
    struct stat now;
    ASSERT_EQ(stat("mods", &now), 0);
    reused = now.st_ino == before.st_ino && now.st_dev == before.st_dev;
    if (!reused) std::filesystem::remove("mods");
  }
  if (!reused) GTEST_SKIP() << "the file system gave the new folder another inode";
  WriteFile("mods/New.txt", "new");
  // Now path, inode, device and modification time all match the first folder. The status change
  // time still differs, since utimensat cannot set it back.
  Settle({"mods"});
  EXPECT_EQ(ReadEntry("new.txt"), "new");
  EXPECT_EQ(ReadEntry("old.txt"), "<null>");
}

TEST_F(PakFileTest, ListingsOfOneFolderDoNotAnswerForAnotherOfTheSameName) {
  WriteFile("a/mods/Only.txt", "A");
  WriteFile("b/mods/ONLY.txt", "B");
  Settle({"a", "a/mods", "b", "b/mods"});
  std::filesystem::current_path("a");
  EXPECT_EQ(ReadEntry("only.txt"), "A");
  // The relative path "mods" now means another folder. A listing kept under that path alone would
  // offer Only.txt, while this folder has ONLY.txt.
  std::filesystem::current_path("../b");
  EXPECT_EQ(ReadEntry("only.txt"), "B");
}

TEST_F(PakFileTest, DiskIsReadOnlyWithTheFallbackAndPackagesOnlyInPackageMode) {
  WriteFile("loose.txt", "disk");
  WritePackage("main.pak", {{"packed.txt", "pak"}});
  PakManager::Get().LoadDirectories();
  EXPECT_EQ(ReadEntry("loose.txt"), "<null>");
  PakManager::sDiskFallback = true;
  EXPECT_EQ(ReadEntry("loose.txt"), "disk");
  EXPECT_EQ(ReadEntry("packed.txt"), "pak");  // packages still come first
  PakManager::sPackageMode = false;
  // The disk fallback is still on, but packed.txt exists only inside the package.
  EXPECT_EQ(ReadEntry("packed.txt"), "<null>");
  // A folder is not a file, whatever fopen thinks of it.
  std::filesystem::create_directories("somedir");
  EXPECT_EQ(ReadEntry("somedir"), "<null>");
}

TEST_F(PakFileTest, WriteAndAppendModesGoStraightToThePathAsGiven) {
  WritePackage("main.pak", {{"out.txt", "packed"}});
  PakManager::Get().LoadDirectories();
  // The capital letter matters: a write keeps the name as given, while the read further down asks
  // for "out.txt" and gets the packed entry.
  FILE* w = PakFOpen("Out.txt", "w");
  ASSERT_NE(w, nullptr);
  fputs("new", w);
  PakFClose(w);
  FILE* a = PakFOpen("Out.txt", "a");
  ASSERT_NE(a, nullptr);
  fputs("+more", a);
  PakFClose(a);
  EXPECT_EQ(ReadFile("Out.txt"), "new+more");
  EXPECT_EQ(ReadEntry("out.txt"), "packed");
  // The folders are made beforehand; the open below only has to turn the backslashes into
  // separators.
  std::filesystem::create_directories("Save/Auto");
  FILE* s = PakFOpen("Save\\Auto\\Game.sav", "wb");
  ASSERT_NE(s, nullptr);
  PakFClose(s);
  EXPECT_TRUE(std::filesystem::exists("Save/Auto/Game.sav"));
}

TEST_F(PakFileTest, ReadsSeeksAndTellsStayInsideTheEntry) {
  std::string body48(48, 'x');
  // Neighbours on both sides make a read across either border visible, since their letters differ
  // from the x of the entry.
  WritePackage("main.pak", {{"before", "BEFORE"}, {"e", body48}, {"after", "AFTER"}});
  PakManager::Get().LoadDirectories();
  FILE* f = PakFOpen("e", "rb");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(PakFTell(f), 0);

  char buffer[128];
  EXPECT_EQ(PakFRead(buffer, 1, 25, f), 25u);
  // 23 bytes left: no whole element of 24, so nothing is read at all.
  EXPECT_EQ(PakFRead(buffer, 24, 1, f), 0u);
  EXPECT_EQ(PakFTell(f), 25);
  EXPECT_EQ(PakFRead(buffer, 10, 3, f), 2u);  // two whole elements of the 23
  // 25 + 2 x 10: the three bytes left over make no whole element and stay unread.
  EXPECT_EQ(PakFTell(f), 45);

  ASSERT_EQ(PakFSeek(f, 0, SEEK_SET), 0);
  EXPECT_EQ(PakFRead(buffer, 1, 100, f), 48u);
  EXPECT_EQ(PakFGetc(f), EOF);

  ASSERT_EQ(PakFSeek(f, 0, SEEK_END), 0);
  EXPECT_EQ(PakFTell(f), 48);
  ASSERT_EQ(PakFSeek(f, -8, SEEK_CUR), 0);
  EXPECT_EQ(PakFTell(f), 40);
  // Neither side of the entry can be reached by seeking.
  PakFSeek(f, -1000, SEEK_CUR);
  // 40 - 1000 would lie before the entry, so the position is held at its first byte.
  EXPECT_EQ(PakFTell(f), 0);
  EXPECT_EQ(PakFGetc(f), 'x');
  PakFSeek(f, 1000, SEEK_SET);
  EXPECT_EQ(PakFTell(f), 48);
  EXPECT_EQ(PakFRead(buffer, 1, 10, f), 0u);
  PakFSeek(f, 0x7fffffffffffffffL, SEEK_CUR);
  // 48 plus the largest long overflows, so the limit has to be applied without first forming that
  // sum.
  EXPECT_EQ(PakFTell(f), 48);
  EXPECT_EQ(PakFSeek(f, 0, 99), 0);  // an unknown origin does nothing
  EXPECT_EQ(PakFTell(f), 48);
  EXPECT_EQ(PakFClose(f), 0);
}

TEST_F(PakFileTest, AnOpenedEntryCanBeReadWithPlainReadsOfTheStream) {
  WritePackage("main.pak", {{"before", "BEFORE"}, {"e", "ENTRY"}, {"after", "AFTER"}});
  PakManager::Get().LoadDirectories();
  char buffer[16] = {};
  // Straight after the directory load, and after another entry was read to
  // its end: the stream itself stands at the entry's first byte.
  for (const char* name : {"after", "before", "e"}) {
    SCOPED_TRACE(name);
    FILE* f = PakFOpen(name, "rb");
    ASSERT_NE(f, nullptr);
    const std::string expected = std::string(name) == "e" ? "ENTRY" : std::string(name) == "after" ? "AFTER" : "BEFORE";
    // Plain fread knows nothing of entries, so this works only if opening has already moved the
    // stream to the first content byte. The exact length is asked for because fread would run on
    // into the next block.
    ASSERT_EQ(fread(buffer, 1, expected.size(), f), expected.size());
    EXPECT_EQ(std::string(buffer, expected.size()), expected);
    EXPECT_EQ(Drain(f), expected);  // the companions keep their own position
    PakFClose(f);
  }
}

TEST_F(PakFileTest, ReloadingTheDirectoriesLeavesAHeldEntryReadable) {
  WritePackage("main.pak", {{"a.txt", "AAAA"}, {"b.txt", "BBBB"}});
  PakManager::Get().LoadDirectories();
  FILE* a = PakFOpen("a.txt", "rb");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(PakFGetc(a), 'A');

  // The package is replaced by a new file while the entry is held.
  WritePackage("next.pak", {{"b.txt", "NEW B"}, {"c.txt", "CCC"}});
  // Renaming puts a new file under the old name, while a stream already open keeps reading the old
  // one. Writing over main.pak in place would have changed the bytes under the held entry.
  std::filesystem::rename("next.pak", "main.pak");
  PakManager::Get().LoadDirectories();
  // The new directory takes effect at once, even though the only stream still belongs to the old
  // file.
  EXPECT_TRUE(PakManager::Get().Package(0).Holds("c.txt"));
  EXPECT_EQ(PakFOpen("c.txt", "rb"), nullptr);  // the one handle is still held
  EXPECT_EQ(Drain(a), "AAA");                   // from the file it was opened in
  EXPECT_EQ(PakFClose(a), 0);

  // Closed, the handle reads the new package (its old stream is gone).
  EXPECT_EQ(ReadEntry("c.txt"), "CCC");
  EXPECT_EQ(ReadEntry("b.txt"), "NEW B");
}

TEST_F(PakFileTest, GetsStopsAtLineFeedsLengthAndTheEntryEnd) {
  WritePackage("main.pak", {{"t.txt", "one\r\ntwo\nlast"}, {"z", "ZZZZ"}});
  PakManager::Get().LoadDirectories();
  FILE* f = PakFOpen("t.txt", "r");
  ASSERT_NE(f, nullptr);
  char line[64];
  ASSERT_NE(PakFGets(line, sizeof line, f), nullptr);
  EXPECT_STREQ(line, "one\r\n");  // carriage returns reach the reader
  // A size of 3 leaves room for two characters and the closing zero; the rest of the line comes
  // with the next call.
  ASSERT_NE(PakFGets(line, 3, f), nullptr);
  EXPECT_STREQ(line, "tw");
  ASSERT_NE(PakFGets(line, sizeof line, f), nullptr);
  EXPECT_STREQ(line, "o\n");
  ASSERT_NE(PakFGets(line, sizeof line, f), nullptr);
  // The last line has no line feed, so it is the entry's end that stops it before the following
  // block.
  EXPECT_STREQ(line, "last");
  EXPECT_EQ(PakFGets(line, sizeof line, f), nullptr);
  PakFClose(f);
}

TEST_F(PakFileTest, BusyHandlesGiveNullAndTwoMusicStreamsCanBeOpen) {
  WritePackage("main.pak", {{"a.txt", "AAAA"}, {"b.txt", "BBBB"}});
  WritePackage("mus.pak", {{"m1.ogg", "one"}, {"m2.ogg", "two"}, {"m3.ogg", "three"}});
  PakManager::Get().LoadDirectories();

  FILE* a = PakFOpen("a.txt", "rb");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(PakFGetc(a), 'A');
  EXPECT_EQ(PakFOpen("b.txt", "rb"), nullptr);  // never the busy handle
  EXPECT_EQ(Drain(a), "AAA");                   // and the open entry is undisturbed
  PakFClose(a);
  EXPECT_EQ(ReadEntry("b.txt"), "BBBB");

  FILE* m1 = PakFOpen("m1.ogg", "rb");
  FILE* m2 = PakFOpen("m2.ogg", "rb");
  ASSERT_NE(m1, nullptr);
  ASSERT_NE(m2, nullptr);
  EXPECT_NE(m1, m2);
  // Both streams of the music package are in use, so a third open gives null.
  EXPECT_EQ(PakFOpen("m3.ogg", "rb"), nullptr);
  // Draining the second stream first shows that each keeps its own position.
  EXPECT_EQ(Drain(m2), "two");
  EXPECT_EQ(Drain(m1), "one");
  PakFClose(m1);
  PakFClose(m2);
  // A second close of a package stream must not close the package itself.
  EXPECT_EQ(PakFClose(m1), EOF);
  EXPECT_EQ(ReadEntry("m3.ogg"), "three");
}

TEST_F(PakFileTest, AMissingPackageIsEmptyAndTheOthersAreStillAsked) {
  WritePackage("map.pak", {{"map/auto.bmp", "BM"}});
  PakManager::Get().LoadDirectories();
  EXPECT_TRUE(PakManager::Get().Package(0).Directory().empty());
  // A package that cannot be loaded has an empty directory and an error text, and does not keep
  // the others from loading.
  EXPECT_FALSE(PakManager::Get().Package(0).Error().empty());
  EXPECT_EQ(ReadEntry("Map/Auto.BMP"), "BM");
}

TEST_F(PakFileTest, EveryTruncationOfAPackageLoadsNothing) {
  const std::string whole = HandPackage({{"a", "hello"}, {"dir/b", "world!"}});
  PakFile pak("cut.pak", {}, 1);
  // Covers each cut from the empty file to one byte short. The same object is loaded again each
  // time, so a failed load must leave no names behind.
  for (size_t n = 0; n < whole.size(); ++n) {
    WriteFile("cut.pak", whole.substr(0, n));
    EXPECT_FALSE(pak.LoadDirectory()) << "cut at " << n;
    EXPECT_TRUE(pak.Directory().empty());
    EXPECT_EQ(pak.Open("a"), nullptr);
  }
  WriteFile("cut.pak", whole);
  // Earlier failures do not stick: the same object loads the whole file.
  EXPECT_TRUE(pak.LoadDirectory()) << pak.Error();
  EXPECT_EQ(pak.Directory().size(), 2u);
}

TEST_F(PakFileTest, CorruptFieldsMakeTheWholeDirectoryEmpty) {
  // Offsets of the fields in this layout: header string "x" (4 + 2 bytes),
  // directory offset, entry block (8 + 5), then count, name, start, end.
  const std::string base = HandPackage({{"a", "hello"}}, "x");
  // This puts the count at 23, the name length at 27, the start at 33 and the end at 37. A name
  // length takes 4 bytes and "a" with its zero 2, hence the step of 6.
  const size_t dirOffsetAt = 6, countAt = 10 + 13, nameLengthAt = countAt + 4, startAt = nameLengthAt + 6,
               endAt = startAt + 4;
  // The sound record runs from 18 to 23, so an end of 12 comes before its start, and a start of 4
  // lies in the header.
  struct Case {
    const char* what;
    size_t at;
    int32_t value;
  } cases[] = {
      {"header length zero", 0, 0},
      {"header length over 512", 0, 513},
      {"header length negative", 0, -5},
      {"directory offset negative", dirOffsetAt, -1},
      {"directory offset past the end", dirOffsetAt, 1 << 30},
      {"count negative", countAt, -1},
      {"count larger than the file could hold", countAt, 0x7fffffff},
      {"name length zero", nameLengthAt, 0},
      {"name length over 512", nameLengthAt, 100000},
      {"start before any entry block", startAt, 4},
      {"end before start", endAt, 12},
      {"end past the file", endAt, 1 << 20},
  };
  PakFile pak("bad.pak", {}, 1);
  WriteFile("bad.pak", base);
  // The unchanged package must load first; otherwise the refusals below could have another cause
  // than the changed field.
  ASSERT_TRUE(pak.LoadDirectory()) << pak.Error();
  for (const Case& c : cases) {
    // Each case starts from a fresh copy, so just one field is wrong at a time.
    std::string bytes = base;
    std::string v;
    PutInt(v, c.value);
    bytes.replace(c.at, 4, v);
    WriteFile("bad.pak", bytes);
    EXPECT_FALSE(pak.LoadDirectory()) << c.what;
    EXPECT_TRUE(pak.Directory().empty()) << c.what;
    EXPECT_FALSE(pak.Error().empty()) << c.what;
  }
}

// Records whose blocks reach into the header, the directory or each other,
// or whose marker or size word do not match, refuse the whole package. A
// directory whose records all span the whole file once handed every reader
// the whole package.
TEST_F(PakFileTest, RecordsOverlappingTheHeaderTheDirectoryOrEachOtherAreRefused) {
  // Header "x" (4 + 2 bytes) and the directory offset end at 10; block "a"
  // (marker 10, size 14, bytes 18..23), block "b" (23..26, bytes 31..34);
  // directory at 34: count, then "a" (name 38, start 44, end 48), then "b"
  // (name 52, start 58, end 62).
  const std::string base = HandPackage({{"a", "hello"}, {"b", "abc"}}, "x");
  const size_t aStart = 44, aEnd = 48, bStart = 58, bEnd = 62, aMarker = 10, aSize = 14;
  // A block begins 8 bytes before its record's start. A start of 8 therefore claims a block from
  // 0, and a start of 26 one from 18, inside the bytes of "a". The directory begins at 34 and the
  // file is 66 bytes long. With "a" at 18 to 23 the size word must be 5, so 4, 6 or an end of 22
  // breaks the match.
  struct Case {
    const char* what;
    std::vector<std::pair<size_t, int32_t>> edits;
  } cases[] = {
      {"start on the header", {{aStart, 8}}},
      {"start on the directory offset", {{aStart, 12}}},
      {"end inside the directory", {{aEnd, 40}}},
      {"both spanning the whole file", {{aStart, 8}, {aEnd, 66}, {bStart, 8}, {bEnd, 66}}},
      {"two records on one block", {{bStart, 18}, {bEnd, 23}}},
      {"second block starting inside the first", {{bStart, 26}, {bEnd, 34}}},
      {"marker changed", {{aMarker, 0x11AAEEFF}}},
      {"size word larger than the record", {{aSize, 6}}},
      {"size word smaller than the record", {{aSize, 4}}},
      {"record shorter than its block", {{aEnd, 22}}},
  };
  PakFile pak("overlap.pak", {}, 1);
  WriteFile("overlap.pak", base);
  ASSERT_TRUE(pak.LoadDirectory()) << pak.Error();
  EXPECT_EQ(pak.Directory().size(), 2u);
  for (const Case& c : cases) {
    std::string bytes = base;
    // Some faults need several fields changed together, so all edits of a case go into one copy.
    for (const auto& [at, value] : c.edits) {
      std::string v;
      PutInt(v, value);
      bytes.replace(at, 4, v);
    }
    WriteFile("overlap.pak", bytes);
    EXPECT_FALSE(pak.LoadDirectory()) << c.what;
    EXPECT_TRUE(pak.Directory().empty()) << c.what;
    EXPECT_FALSE(pak.Error().empty()) << c.what;
  }
  // An empty entry between two blocks is sound.
  WriteFile("overlap.pak", HandPackage({{"a", "hello"}, {"empty", ""}, {"b", "abc"}}, "x"));
  // The empty entry's block is only its marker and size, 23 to 31, and its record has start and
  // end both at 31.
  EXPECT_TRUE(pak.LoadDirectory()) << pak.Error();
  EXPECT_EQ(pak.Directory().size(), 3u);
}

// The report the game stops with names each package that did not load.
TEST_F(PakFileTest, TheFaultReportNamesEveryMissingOrDamagedPackage) {
  // Each package holds a file of its own kind (main.pak those of no other).
  const char* const kOwnFile[PakManager::kPackageCount] = {"Words/x.csv", "x.tex", "x.png", "x.wav", "x.ogg", "x.bmp"};
  // Each package also gets a file of another kind, which is no fault as long as it holds one of
  // its own. The third package owns .png files, so it takes a .wav instead.
  for (int i = 0; i < PakManager::kPackageCount; ++i)
    WritePackage(PakManager::PackageFileName(i), {{kOwnFile[i], "y"}, {i == 2 ? "y.wav" : "x.png", "z"}});
  PakManager::Get().LoadDirectories();
  EXPECT_EQ(PakManager::Get().FaultReport(), "");

  std::string damaged = ReadFile("art.pak");
  // On a little-endian machine the last byte is the highest of that end, so the flipped bit adds 1
  // << 30 and puts the end far past the file.
  damaged[damaged.size() - 1] ^= 0x40;  // the last record's end
  WriteFile("art.pak", damaged);
  std::filesystem::remove("snd.pak");
  // The directories must be loaded again, as the changes on disk came after the first load.
  PakManager::Get().LoadDirectories();
  const std::string report = PakManager::Get().FaultReport();
  EXPECT_THAT(report, ::testing::HasSubstr("Package art.pak is missing or damaged: "));
  EXPECT_THAT(report, ::testing::HasSubstr("Package snd.pak is missing or damaged: "));
  for (const char* loaded : {"main.pak", "tex.pak", "mus.pak", "map.pak"})
    EXPECT_THAT(report, ::testing::Not(::testing::HasSubstr(loaded)));
}

// A package that loads but holds another package's files (one copied over
// another) is named too: the game would run without any of its own files.
TEST_F(PakFileTest, TheFaultReportNamesAPackageHoldingOnlyAnotherPackagesFiles) {
  struct Case {
    const char* what;
    const char* package;
    std::vector<std::pair<std::string, std::string>> files;
    const char* report;  // empty: no fault
  };
  // One file of its own is enough to clear a package, and an empty package is no fault either.
  const Case cases[] = {
      {"art.pak's bytes as main.pak", "main.pak", {{"GUI/a.png", "p"}, {"Models/b.mdl", "m"}},
       "Package main.pak is missing or damaged: it holds only files of art.pak (GUI/a.png)"},
      {"main.pak's bytes as mus.pak", "mus.pak", {{"Units.csv", "u"}, {"Words/c.txt", "t"}},
       "Package mus.pak is missing or damaged: it holds only files of main.pak (Units.csv)"},
      {"one file of its own among others", "main.pak", {{"GUI/a.png", "p"}, {"Units.csv", "u"}}, ""},
      {"an empty package", "snd.pak", {}, ""},
  };
  for (const Case& c : cases) {
    // All packages are first written empty, since a missing one would add its own line to the
    // report. The package under test is then written over its empty one.
    for (int i = 0; i < PakManager::kPackageCount; ++i) WritePackage(PakManager::PackageFileName(i), {});
    WritePackage(c.package, c.files);
    PakManager::Get().LoadDirectories();
    const std::string report = PakManager::Get().FaultReport();
    if (*c.report) {
      // The whole report is compared, so no other package may be named.
      EXPECT_EQ(report, std::string(c.report) + "\n") << c.what;
    } else {
      EXPECT_EQ(report, "") << c.what;
    }
  }
}

TEST_F(PakFileTest, StringsOfUpTo512BytesAreAccepted) {
  // The stored length counts the closing zero: 511 letters make 512, which is the limit, and 512
  // letters make 513.
  const std::string longest(511, 'n'), tooLong(512, 'n');
  PakFile pak("s.pak", {}, 1);
  WriteFile("s.pak", HandPackage({{longest, "ok"}}));
  ASSERT_TRUE(pak.LoadDirectory()) << pak.Error();
  EXPECT_TRUE(pak.Holds(longest));
  WriteFile("s.pak", HandPackage({{tooLong, "no"}}));
  EXPECT_FALSE(pak.LoadDirectory());

  PakWriter writer("w.pak");
  EXPECT_FALSE(writer.AddBytes(tooLong, "x", 1));
  // A refused entry spoils the whole package, so finishing fails too.
  EXPECT_FALSE(writer.Finish());
}

TEST_F(PakFileTest, WriterRefusesTwoEntriesOfOneName) {
  PakWriter writer("dup.pak");
  ASSERT_TRUE(writer.AddBytes("a", "1", 1));
  ASSERT_TRUE(writer.AddBytes("a", "2", 1));
  // Adding the second "a" still succeeds; the clash is reported only here.
  EXPECT_FALSE(writer.Finish());
  EXPECT_THAT(writer.Error(), ::testing::HasSubstr("a"));
}

TEST_F(PakFileTest, WriterPacksSourceFilesAndAMissingSourceAsEmpty) {
  std::string big(200000, '\0');
  // The low byte of i * 7 runs through all 256 values, zero and line feed among them, so a copy
  // that treats the content as text would show.
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7);
  WriteFile("src/big.bin", big);
  PakWriter writer("main.pak");
  ASSERT_TRUE(writer.AddFile("big.bin", "src/big.bin"));
  ASSERT_TRUE(writer.AddFile("gone.bin", "src/gone.bin"));
  ASSERT_TRUE(writer.Finish()) << writer.Error();
  PakManager::Get().LoadDirectories();
  EXPECT_EQ(ReadEntry("big.bin"), big);
  // Adding a source that does not exist succeeds and leaves an entry of no bytes, hence "" and not
  // "<null>".
  EXPECT_EQ(ReadEntry("gone.bin"), "");
}

TEST_F(PakFileTest, ReadAllGivesTheWholeEntryOrNullWhenEmpty) {
  WritePackage("main.pak", {{"full", "0123456789"}, {"empty", ""}});
  PakManager::Get().LoadDirectories();
  FILE* f = PakFOpen("full", "rb");
  ASSERT_NE(f, nullptr);
  // Moves the position off the start; reading all must still give ten bytes and not nine.
  PakFGetc(f);
  size_t size = 99;
  auto bytes = PakReadAll(f, size);
  ASSERT_NE(bytes, nullptr);
  EXPECT_EQ(std::string(bytes.get(), size), "0123456789");
  PakFClose(f);

  FILE* e = PakFOpen("empty", "rb");
  ASSERT_NE(e, nullptr);
  // An empty entry can be opened, but reading all of it gives null and sets the size to 0.
  EXPECT_EQ(PakReadAll(e, size), nullptr);
  EXPECT_EQ(size, 0u);
  PakFClose(e);

  WriteFile("plain.txt", "plain file");
  // A stream from plain fopen is accepted as well, and is closed with fclose because no package
  // owns it.
  FILE* p = fopen("plain.txt", "rb");
  ASSERT_NE(p, nullptr);
  bytes = PakReadAll(p, size);
  EXPECT_EQ(std::string(bytes.get(), size), "plain file");
  fclose(p);
}

TEST(PakRouting, PackageForUsesTheLastThreeCharactersOfTheName) {
  // Letter case does not matter, and the last ending decides: "Stone.bmp.tex" goes by "tex" and
  // not by "bmp". Names with another ending or fewer than three characters go to package 0.
  const struct {
    const char* name;
    int package;
  } cases[] = {
      {"Cache/tex/Stone.bmp.tex", 1}, {"models/hull.mdl", 2}, {"models/ball.OBJ", 2},
      {"gui/panel.png", 2},           {"sfx/click.wav", 3},   {"music/theme.ogg", 4},
      {"map/auto.BMP", 5},            {"cache/map/a.mch", 5}, {"units.csv", 0},
      {"shaders.bc", 0},              {"ab", 0},              {"", 0},
      {"xpng", 2},  // no dot is needed: only the three characters count
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PakManager::PackageIndexFor(c.name), c.package) << c.name;
    // Comparing addresses shows that the manager hands out its own package object and not a copy.
    EXPECT_EQ(&PakManager::Get().PackageFor(c.name), &PakManager::Get().Package(c.package)) << c.name;
  }
}

TEST(PakUnpack, SafeNamesStayInsideTheirFolder) {
  // Two dots are refused only as a whole step between separators, and both kinds of slash
  // separate. "..hidden" therefore passes, while "a\\..\\x" does not. A leading slash, a drive
  // letter and an empty name are refused too.
  const struct {
    const char* name;
    bool safe;
  } cases[] = {
      {"words/names.txt", true}, {"a\\b\\c.txt", true}, {"file..name.txt", true}, {"..hidden", true},
      {"../x.txt", false},       {"a/../../x", false},  {"a\\..\\x", false},      {"..", false},
      {"/etc/passwd", false},    {"\\root", false},     {"c:/windows", false},    {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsSafeEntryName(c.name), c.safe) << c.name;
}

TEST_F(PakFileTest, UnpackWritesSafeEntriesAndRefusesTheRest) {
  WriteFile("evil.pak", HandPackage({{"ok/a.txt", "A"}, {"../escaped.txt", "E"}, {"/tmp/abs-ormhold.txt", "X"},
                                     {"ok/../../up.txt", "U"}, {"ok\\b.txt", "B"}}));
  PakFile pak("evil.pak", {}, 1);
  // Loading does not judge names; that happens on unpacking.
  ASSERT_TRUE(pak.LoadDirectory());
  std::string error;
  // One refused name makes the result false but does not stop the work: "ok\\b.txt" comes last and
  // is still written.
  EXPECT_FALSE(PakUnpackTo(pak, "out/deep", false, &error));
  EXPECT_THAT(error, ::testing::HasSubstr("refused"));
  EXPECT_EQ(ReadFile("out/deep/ok/a.txt"), "A");
  EXPECT_EQ(ReadFile("out/deep/ok/b.txt"), "B");
  // Seen from out/deep, "../escaped.txt" leads to out/escaped.txt, and "ok/../../up.txt" leads to
  // out/up.txt.
  EXPECT_FALSE(std::filesystem::exists("out/escaped.txt"));
  EXPECT_FALSE(std::filesystem::exists("out/up.txt"));
  EXPECT_FALSE(std::filesystem::exists("up.txt"));
  EXPECT_FALSE(std::filesystem::exists("/tmp/abs-ormhold.txt"));
}

TEST_F(PakFileTest, DeveloperUnpackSkipsEffectsMusicSourcesAndTitleImages) {
  // "fxnot.txt" has the letters but not the ending, so it must be kept.
  WritePackage("main.pak", {{"shaders/a.fx", "1"}, {"art/layers.xcf", "2"}, {"gui/quilmere.bmp", "3"},
                            {"gui/titleimage2.png", "4"}, {"words/keep.txt", "5"}, {"fxnot.txt", "6"}});
  WritePackage("mus.pak", {{"music/a.ogg", "7"}, {"music/music.csv", "8"}});
  PakManager::Get().LoadDirectories();
  PakUnpackAll();
  std::vector<std::string> written;
  for (const auto& e : std::filesystem::recursive_directory_iterator("unpack"))
    if (e.is_regular_file()) written.push_back(std::filesystem::relative(e.path(), "unpack").string());
  // The order is left open because a directory iterator promises none.
  EXPECT_THAT(written, ::testing::UnorderedElementsAre("words/keep.txt", "fxnot.txt", "music/music.csv"));
}

TEST_F(PakFileTest, ListsNameEveryEntryWithItsSizeInNameOrder) {
  WritePackage("main.pak", {{"zeta", "12345"}, {"alpha", ""}, {"mid/x", "ab"}});
  PakWriteLists();
  // Lines follow the names and not the order of writing: "zeta" went in first and comes out last.
  EXPECT_EQ(ReadFile("main.pak.csv"), "alpha,0\nmid/x,2\nzeta,5\n");
  // A package that is not on disk gets an empty list.
  EXPECT_EQ(ReadFile("snd.pak.csv"), "");
  EXPECT_TRUE(std::filesystem::exists("map.pak.csv"));
}

}  // namespace
