// The world map's generated content: the generator gives the same bytes on
// every run, the build ships those bytes, and their checksums are pinned so
// that a changed or dropped draw shows.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/RunFolder.h"
#include "support/ScratchFolder.h"

namespace {

std::string Read(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

uint64_t Fnv1a(const std::string& bytes) {
  uint64_t h = 14695981039346656037ull;
  for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
  return h;
}

const char* const kFiles[] = {"Map/WorldMap.dat", "Words/CellOrder.csv", "Words/LocGen.csv", "Words/Groundsites.csv",
                              "Words/FactionOrder.csv"};

}  // namespace

TEST(WorldDataTest, TheGeneratorWritesTheShippedBytesOnEveryRun) {
  const std::filesystem::path build = testsupport::RunFolder() / "..";
  const std::filesystem::path tool = build / "tools/worldgen";
  ASSERT_TRUE(std::filesystem::exists(tool)) << tool;
  testsupport::ScratchFolder a, b;
  ASSERT_TRUE(a.Make("worldgen-a"));
  ASSERT_TRUE(b.Make("worldgen-b"));
  for (const testsupport::ScratchFolder* folder : {&a, &b}) {
    const std::string command = tool.string() + " --out " + folder->Path().string();
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }
  for (const char* name : kFiles) {
    const std::string first = Read(a.Path() / name);
    ASSERT_FALSE(first.empty()) << name;
    EXPECT_EQ(first, Read(b.Path() / name)) << name;
    EXPECT_EQ(first, Read(build / "generated-data" / name)) << name;
  }
  EXPECT_EQ(Read(a.Path() / "Map/WorldMap.dat").size(), 17168u);
}

TEST(WorldDataTest, TheShippedContentIsPinned) {
  const std::filesystem::path data = testsupport::RunFolder() / "../generated-data";
  const std::string grid = Read(data / "Map/WorldMap.dat");
  ASSERT_EQ(grid.size(), 17168u);
  // The home cells (36, 13) and (36, 12) are inner cells (32, 11) and
  // (32, 10): no flags and a calm storm base.
  for (int row : {10, 11}) {
    const size_t at = 8 + 8 * (static_cast<size_t>(row) * 65 + 32);
    EXPECT_EQ(grid.substr(at, 8), std::string(8, '\0')) << row;
  }
  const std::string cells = Read(data / "Words/CellOrder.csv");
  EXPECT_EQ(cells.substr(0, 6), "Cell,\n");
  EXPECT_EQ(std::count(cells.begin(), cells.end(), '\n'), 213);
  EXPECT_EQ(Read(data / "Words/Groundsites.csv").substr(0, 24), "Cell,Flags,Site\n912,1,0\n");
  const uint64_t pinned[] = {0x4c95bb05d4932d18ull, 0x14560422a301fd1cull, 0x993a9ac40ad1b5d5ull, 0x36445af97fb2eae6ull,
                             0x148b95bb9a165662ull};
  // The faction order asks for as many encounters of each faction as the
  // encounter table makes, by the factions' codes.
  const std::string order = Read(data / "Words/FactionOrder.csv");
  const std::pair<const char*, int> counts[] = {{"CREATURE", 40}, {"GREEN", 27}, {"GREY", 15},     {"NECRO", 40},
                                                {"WHITE", 40},    {"ARCANE", 12}, {"SPLINTERV", 13}, {"SPLINTERM", 25}};
  int rows = 0;
  for (const auto& [code, count] : counts) {
    const std::string line = std::string("\n") + code + ",\n";
    int seen = 0;
    for (size_t at = order.find(line); at != std::string::npos; at = order.find(line, at + 1)) ++seen;
    EXPECT_EQ(seen, count) << code;
    rows += seen;
  }
  EXPECT_EQ(rows, 212);
  for (size_t i = 0; i < std::size(kFiles); ++i) {
    EXPECT_EQ(Fnv1a(Read(data / kFiles[i])), pinned[i]) << kFiles[i];
  }
}
