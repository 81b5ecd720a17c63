// worldgen --out DIR: the world map's content, the same bytes on every run.
//
// The grid: a storm base from two octaves of lattice noise that thickens
// away from the base, so the first travel stages reach a calm region and
// the storm opens only to later stages; the home cells and their ring are
// calm. Refuel towers stand in the calm and lighter storm, storm spires in
// the heavy storm, and chains of storm tunnels cut through it. The 212
// encounter cells are the towers, the spires and ordinary sites spread over
// the map at a minimum spacing, all on cells some travel stage reaches, in
// the order of the first stage to reach them, each keeping a slot of the
// map's label grid; the location seeds, a few groundsites with
// the home site, and the factions of the encounters (in the encounter
// table's numbers per faction) follow.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/files/FileServices.h"
#include "battle/FactionTable.h"
#include "battle/encounters/EncTable.h"
#include "worldmap/RWorldMap.h"
#include "worldmap/Sites.h"
#include "worldmap/WorldLinks.h"

namespace {

constexpr int32_t kEncounters = 212;
constexpr int32_t kTowers = 14;
constexpr int32_t kSpires = 8;
constexpr int32_t kTunnelChains = 6;
constexpr int32_t kTunnelLength = 5;
// The reach reason of the storm stage: home 0, then one a travel stage.
constexpr int32_t kStormStageReason = 4;

// A small generator of our own, so nothing else moves the stream.
struct Stream {
  uint32_t state;
  uint32_t Next() {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
  }
  int32_t Below(int32_t n) { return static_cast<int32_t>(Next() % static_cast<uint32_t>(n)); }
};

float Lattice(int32_t x, int32_t y, uint32_t salt) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + salt * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return static_cast<float>(h & 0xFFFFu) / 65535.0f;
}

float Smooth(float t) { return t * t * (3.0f - 2.0f * t); }

float ValueNoise(float x, float y, uint32_t salt) {
  const int32_t x0 = static_cast<int32_t>(std::floor(x)), y0 = static_cast<int32_t>(std::floor(y));
  const float fx = Smooth(x - static_cast<float>(x0)), fy = Smooth(y - static_cast<float>(y0));
  const float a = Lattice(x0, y0, salt), b = Lattice(x0 + 1, y0, salt);
  const float c = Lattice(x0, y0 + 1, salt), d = Lattice(x0 + 1, y0 + 1, salt);
  return (a + (b - a) * fx) * (1.0f - fy) + (c + (d - c) * fx) * fy;
}

float CellDistance(const RWorldMap& map, int32_t a, int32_t b) {
  const MapPoint p = map.CellPlanePos(a), q = map.CellPlanePos(b);
  return std::sqrt((p.u - q.u) * (p.u - q.u) + (p.v - q.v) * (p.v - q.v));
}

bool Inner(int32_t x, int32_t y) {
  // Inner column 64 has no place in the 64-wide cell order.
  return x >= kBorderColumns && x < kBorderColumns + kInnerWidth - 1 && y >= kBorderRows && y < kBorderRows + kInnerHeight;
}

// The world map's links for the tool: no player but whether the base has
// launched (which moves its home cell), nothing queued or shown.
struct ToolLinks : WorldLinks {
  bool mLaunched = false;
  bool PlayerFlag(int bit) const override { return bit == 12 && mLaunched; }
  void MarkPlayerChanged() override {}
  bool AutoFastLander() const override { return false; }
  void Notify(const std::string&) override {}
  bool LanderQueueBusy() const override { return false; }
  void ClearLanderQueue() override {}
  void QueueArrival(int32_t) override {}
  void QueueIntercept() override {}
  void QueueEngage() override {}
  void ClearMissionCrew() override {}
  void ShowScreen(int32_t, int32_t) override {}
  void SetStatusText(const std::string&) override {}
  void OnTravelUpgrade(int32_t) override {}
  void ResetStoryEntries() override {}
} gToolLinks;

bool WriteText(const std::string& path, const std::string& text) {
  CreatePathFolders(path);
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  return std::fclose(f) == 0 && ok;
}

struct World {
  std::vector<int32_t> encounterCells;  // grid indices, encounter order
  std::vector<int32_t> factions;        // faction row per encounter
};

World Generate(RWorldMap& map) {
  map.AllocateGrid(kGridWidth, kGridHeight);
  Stream rng{0x5EED0038u};
  const GridPos home = map.FirstHome(), second = map.SecondHome();
  const int32_t homeCell = map.CellIndex(home.x, home.y), secondCell = map.CellIndex(second.x, second.y);
  std::vector<int32_t> calm{homeCell, secondCell};
  for (GridPos h : {home, second}) {
    for (int32_t d = 0; d < 6; ++d) {
      const GridPos n = RWorldMap::Neighbour(h.x, h.y, d);
      calm.push_back(map.CellIndex(n.x, n.y));
    }
  }
  // Storm base: noise plus distance from the base.
  for (int32_t y = kBorderRows; y < kBorderRows + kInnerHeight; ++y) {
    for (int32_t x = kBorderColumns; x < kBorderColumns + kInnerWidth; ++x) {
      const int32_t i = map.CellIndex(x, y);
      const float n = 0.65f * ValueNoise(x / 7.0f, y / 5.0f, 1) + 0.35f * ValueNoise(x / 3.0f, y / 2.5f, 2);
      const float d = CellDistance(map, i, homeCell) / 23.0f;
      const float score = 0.45f * n + 0.55f * d / 20.0f;
      MapCell& cell = map.Cell(i);
      cell.mFlags = 0;
      cell.mStormBase = score < 0.45f ? 0 : score < 0.85f ? 1 : 2;
    }
  }
  for (int32_t c : calm) map.Cell(c).mStormBase = 0;

  auto pick = [&](auto&& accept) {
    for (int32_t tries = 0; tries < 100000; ++tries) {
      const int32_t x = kBorderColumns + rng.Below(kInnerWidth - 1);
      const int32_t y = kBorderRows + rng.Below(kInnerHeight);
      const int32_t i = map.CellIndex(x, y);
      if (Inner(x, y) && std::find(calm.begin(), calm.end(), i) == calm.end() && map.Cell(i).mFlags == 0 && accept(i)) return i;
    }
    return -1;
  };
  auto farFrom = [&](const std::vector<int32_t>& others, int32_t i, float spacing) {
    for (int32_t o : others)
      if (CellDistance(map, o, i) < spacing) return false;
    return true;
  };

  World world;
  std::vector<int32_t> towers, spires, sites;
  // The reach of every travel stage, every tower and spire counted (the
  // editor's reach); each cell's reason names the first stage that takes
  // the lander there.
  // The base moves to its second home cell once it has launched, so a cell
  // counts as reached by a stage only if that stage reaches it from both.
  std::vector<int32_t> reachOf(static_cast<size_t>(map.CellCount()), -1);
  auto computeReach = [&map, &reachOf] {
    for (const bool launched : {false, true}) {
      gToolLinks.mLaunched = launched;
      map.CollectSpires();
      map.UpdateStormLevels();
      map.ComputeReach();
      for (int32_t c = 0; c < map.CellCount(); ++c) {
        const int32_t r = map.Cell(c).mReachReason;
        int32_t& both = reachOf[static_cast<size_t>(c)];
        both = !launched ? r : (r < 0 || both < 0 ? -1 : std::max(both, r));
      }
    }
    gToolLinks.mLaunched = false;
  };
  auto reached = [&reachOf](int32_t c) { return reachOf[static_cast<size_t>(c)] >= 0; };
  computeReach();
  // Each tower stands where the reach so far takes the lander without the
  // longest range, so the towers chain out from the base and every one of
  // them carries the reach on from the storm stage.
  while (static_cast<int32_t>(towers.size()) < kTowers) {
    const int32_t i = pick([&](int32_t c) {
      return map.Cell(c).mStormBase <= 1 && reached(c) && reachOf[static_cast<size_t>(c)] <= kStormStageReason && farFrom(towers, c, 150.0f);
    });
    if (i < 0) break;
    map.Cell(i).mFlags = CELL_REFUEL_TOWER;
    towers.push_back(i);
    computeReach();
  }
  // A spire stands on a calm cell far from the base, where its storm
  // thickens the storm around it: the lander reaches it once the storm is
  // weathered, and the storm thins once its spire is taken. One the reach
  // never meets is tried elsewhere.
  for (int32_t tries = 0; tries < 400 && static_cast<int32_t>(spires.size()) < kSpires; ++tries) {
    const int32_t i = pick([&](int32_t c) { return map.Cell(c).mStormBase == 0 && CellDistance(map, c, homeCell) > 250.0f && farFrom(spires, c, 200.0f); });
    if (i < 0) break;
    map.Cell(i).mFlags = CELL_STORM_SPIRE;
    computeReach();
    if (reached(i)) {
      spires.push_back(i);
    } else {
      map.Cell(i).mFlags = 0;
      computeReach();
    }
  }
  // Tunnels lead from the edge of the reach into the heavy storm.
  for (int32_t chain = 0; chain < kTunnelChains; ++chain) {
    int32_t c = pick([&](int32_t i) {
      if (map.Cell(i).mStormBase != 2) return false;
      const GridPos p = map.CellCoords(i);
      for (int32_t d = 0; d < 6; ++d) {
        const GridPos n = RWorldMap::Neighbour(p.x, p.y, d);
        if (Inner(n.x, n.y) && reached(map.CellIndex(n.x, n.y))) return true;
      }
      return false;
    });
    for (int32_t step = 0; step < kTunnelLength && c >= 0; ++step) {
      map.Cell(c).mFlags |= CELL_STORM_TUNNEL;
      const GridPos p = map.CellCoords(c);
      const GridPos n = RWorldMap::Neighbour(p.x, p.y, rng.Below(6));
      c = Inner(n.x, n.y) && map.Cell(map.CellIndex(n.x, n.y)).mFlags == 0 ? map.CellIndex(n.x, n.y) : -1;
    }
  }
  computeReach();
  auto reason = [&](int32_t c) {
    const int32_t r = reachOf[static_cast<size_t>(c)];
    return r < 0 ? 1000 : r;
  };
  std::vector<int32_t> taken = towers;
  taken.insert(taken.end(), spires.begin(), spires.end());
  // Every site keeps a slot of the map's label grid: a cell is taken only
  // if the labels of all sites so far, the home site's among them, still
  // find one each with it.
  std::vector<GridPos> labelled{second};
  for (int32_t c : taken) labelled.push_back(map.CellCoords(c));
  auto labelsFit = [&](int32_t c) {
    labelled.push_back(map.CellCoords(c));
    const std::vector<LabelSlot> slots = AssignLabelSlots(labelled, map.Width(), map.Height());
    labelled.pop_back();
    return std::all_of(slots.begin(), slots.end(), [](const LabelSlot& s) { return s.col >= 0; });
  };
  const int32_t ordinary = kEncounters - static_cast<int32_t>(taken.size());
  for (float spacing = 46.0f; static_cast<int32_t>(sites.size()) < ordinary && spacing > 0.0f; spacing -= 4.0f) {
    for (int32_t tries = 0; tries < 4000 && static_cast<int32_t>(sites.size()) < ordinary; ++tries) {
      const int32_t i = pick([&](int32_t c) {
        return reached(c) && (map.Cell(c).mStormBase <= 1 || tries % 5 == 0) && farFrom(sites, c, spacing) &&
               farFrom(taken, c, spacing) && labelsFit(c);
      });
      if (i < 0) break;
      map.Cell(i).mFlags = CELL_SITE;
      sites.push_back(i);
      labelled.push_back(map.CellCoords(i));
    }
  }
  // The first stage to reach a cell first, then the nearest the base, so
  // the encounter order (and with it the story's missions, which take the
  // first encounters of their factions) follows the reach.
  std::vector<int32_t> all = sites;
  all.insert(all.end(), taken.begin(), taken.end());
  std::stable_sort(all.begin(), all.end(), [&](int32_t a, int32_t b) {
    if (reason(a) != reason(b)) return reason(a) < reason(b);
    return CellDistance(map, a, homeCell) < CellDistance(map, b, homeCell);
  });
  world.encounterCells = all;


  // Factions: the encounter table decides how many encounters each faction
  // has and at which threat, so each index keeps the table's faction mix
  // and only the order inside a band of neighbouring indices follows the
  // map: creatures around the base, the four powers by the quarter of the
  // map, the two splinter factions on the outlying sites. Every row then
  // finds an encounter of its faction when the game reads the file.
  std::vector<EncSlot> slots;
  EncTable::Layout(slots);
  const MapPoint centre = map.CellPlanePos(homeCell);
  auto preferred = [&](int32_t cell) {
    const MapPoint p = map.CellPlanePos(cell);
    const float d = CellDistance(map, cell, homeCell);
    const bool east = p.u >= centre.u, north = p.v < centre.v;
    if (d < 120.0f) return 1;
    if (d > 300.0f) return east ? 7 : 8;
    return east ? (north ? 2 : 3) : (north ? 4 : 5);
  };
  constexpr size_t kBand = 20;
  world.factions.assign(all.size(), -1);
  for (size_t begin = 0; begin < all.size(); begin += kBand) {
    const size_t end = std::min(all.size(), begin + kBand);
    std::vector<int32_t> left;
    for (size_t i = begin; i < end; ++i) left.push_back(i < slots.size() ? slots[i].mFaction : 1);
    for (size_t i = begin; i < end; ++i) {
      auto it = std::find(left.begin(), left.end(), preferred(all[i]));
      if (it == left.end()) it = left.begin();
      world.factions[i] = *it;
      left.erase(it);
    }
  }
  return world;
}

}  // namespace

int main(int argc, char** argv) {
  std::string out = ".";
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::string(argv[i]) == "--out") out = argv[i + 1];
  }
  WorldLinks::Install(&gToolLinks);
  RWorldMap& map = RWorldMap::Get();
  const World world = Generate(map);
  WorldLinks::Install(nullptr);
  if (static_cast<int32_t>(world.encounterCells.size()) < kEncounters) {
    std::fprintf(stderr, "worldgen: only %zu encounter cells\n", world.encounterCells.size());
    return 1;
  }
  if (!map.SaveGrid(out + "/Map/WorldMap.dat")) {
    std::fprintf(stderr, "worldgen: cannot write the grid\n");
    return 1;
  }
  std::string cells = "Cell,\n", factions = "Faction,\n", locgen = "Enc,Gen\n";
  for (size_t e = 0; e < world.encounterCells.size(); ++e) {
    cells += std::to_string(GridToCellOrder(world.encounterCells[e])) + ",\n";
    factions += std::string(FactionKey(world.factions[e])) + ",\n";
    // Seeds 0 and 200 swap as the sites take them; the rest spread.
    locgen += std::to_string(e) + "," + std::to_string(static_cast<int32_t>((e * 37 + 11) % 500)) + "\n";
  }
  locgen += std::to_string(world.encounterCells.size()) + ",30\n";
  // The home site, then two groundsites of each producing kind on every
  // third ordinary site after the first ten, so the first of each kind
  // stands within the lander's early range.
  const GridPos second = map.SecondHome();
  std::string ground = "Cell,Flags,Site\n" + std::to_string(map.CellIndex(second.x, second.y)) + ",1,0\n";
  int32_t placed = 0;
  for (size_t e = 10; e < world.encounterCells.size() && placed < 8; e += 3) {
    const int32_t cell = world.encounterCells[e];
    if (!map.Cell(cell).Has(CELL_SITE)) continue;
    ground += std::to_string(cell) + ",0," + std::to_string(2 + placed / 2) + "\n";
    ++placed;
  }
  const bool ok = WriteText(out + "/Words/CellOrder.csv", cells) && WriteText(out + "/Words/FactionOrder.csv", factions) &&
                  WriteText(out + "/Words/LocGen.csv", locgen) && WriteText(out + "/Words/Groundsites.csv", ground);
  if (!ok) std::fprintf(stderr, "worldgen: cannot write the site files\n");
  return ok ? 0 : 1;
}
