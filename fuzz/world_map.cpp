// The grid file and the world-map section of a saved game from arbitrary
// bytes. The first byte picks the reader: the grid file either is refused
// and leaves the grid as it was, or gives the fixed 73 x 37 grid that saves
// back to the same bytes; the section (and after it a lander block) either
// fails or applies, saves and reads back to the same bytes.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "FuzzTempFile.h"
#include "core/files/SArc.h"
#include "worldmap/Lander.h"
#include "worldmap/RWorldMap.h"
#include "worldmap/Sites.h"

namespace {
void FreshWorld() {
  RWorldMap& map = RWorldMap::Get();
  map.FreeGrid();
  map.AllocateGrid(kGridWidth, kGridHeight);
  SiteList().assign(3, Site{});
  for (int32_t i = 0; i < 3; ++i) SiteList()[static_cast<size_t>(i)].mIndex = i, SiteList()[static_cast<size_t>(i)].mCell = 100 + i;
}

void Grid(const uint8_t* data, size_t size) {
  RWorldMap& map = RWorldMap::Get();
  map.Cell(5).mFlags = 0x8;
  if (!map.LoadGridBytes(data, size)) {
    FUZZ_CHECK(map.Width() == kGridWidth && map.Cell(5).mFlags == 0x8);
    return;
  }
  FUZZ_CHECK(map.Width() == kGridWidth && map.Height() == kGridHeight);
  // What loads saves back to the same bytes, before the campaign's passes
  // change the cells' flags.
  const std::string path = FuzzScratchFile(".worldmap.dat");
  FUZZ_CHECK(map.SaveGrid(path));
  std::vector<unsigned char> out(size + 1);
  FILE* f = std::fopen(path.c_str(), "rb");
  FUZZ_CHECK(f);
  const size_t n = std::fread(out.data(), 1, out.size(), f);
  std::fclose(f);
  FUZZ_CHECK(n == size && std::memcmp(out.data(), data, size) == 0);
  // The passes over a loaded grid keep it a grid that saves and loads.
  map.UpdateStormLevels();
  map.CampaignRebuild();
  FUZZ_CHECK(map.SaveGrid(path));
  f = std::fopen(path.c_str(), "rb");
  FUZZ_CHECK(f);
  const size_t again = std::fread(out.data(), 1, out.size(), f);
  std::fclose(f);
  FUZZ_CHECK(again == size && map.LoadGridBytes(out.data(), again));
}

void Section(const uint8_t* data, size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  SArc in(true, bytes.data(), bytes.size());
  WorldMapSection section;
  section.Serialise(in, kCurrentSaveVersion);
  Lander lander;
  if (!in.Failed()) lander.Serialise(in);
  if (in.Failed()) return;
  section.Apply();
  // What loads saves to bytes that load and save to the same bytes again.
  auto save = [](WorldMapSection& world, Lander& l) {
    std::vector<unsigned char> out(64 * 1024);
    SArc arc(false, out.data(), out.size());
    world.Serialise(arc, kCurrentSaveVersion);
    l.Serialise(arc);
    FUZZ_CHECK(!arc.Failed());
    out.resize(arc.Cursor());
    return out;
  };
  WorldMapSection first = section;
  std::vector<unsigned char> once = save(first, lander);
  SArc back(true, once.data(), once.size());
  WorldMapSection reread;
  Lander relander;
  reread.Serialise(back, kCurrentSaveVersion);
  relander.Serialise(back);
  FUZZ_CHECK(!back.Failed() && back.Remaining() == 0);
  FUZZ_CHECK(save(reread, relander) == once);
  // Moving the loaded lander must stay on its path.
  Lander::Live() = lander;
  Lander::Live().Travel(0.25f);
  Lander::Live() = Lander{};
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FreshWorld();
  if (size == 0) return 0;
  if (data[0] & 1) Grid(data + 1, size - 1);
  else Section(data + 1, size - 1);
  return 0;
}
