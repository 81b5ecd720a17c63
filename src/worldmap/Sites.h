#pragma once
// The sites of the world map: one record per place where encounters happen,
// each on one cell, with its location record and the encounters bound to it.
// Entries 0..n-1 follow the encounter cell list, entry n is the home site.

#include <cstdint>
#include <string>
#include <vector>

#include "terrain/GenCtx.h"
#include "worldmap/MapCell.h"

class SArc;

struct MapMarker {
  float mPlane[2] = {};
  float mGround[3] = {};
  float mRaised[3] = {};
  float mLabelMotion = 0.0f;
  float mFlare = 0.0f;
};

struct Site {
  MapMarker mMarker;
  int32_t mFlags = 0;  // bit 0: the player's home site
  bool mRetired = false;
  int32_t mGroundsite = -1;
  int32_t mIndex = 0;
  int32_t mCell = -1;
  int32_t mSeed = 0;
  float mLabelPos[2] = {};
  int32_t mLabelCol = -1;
  int32_t mLabelRow = -1;
  GenCtx mLocation;
  std::vector<int32_t> mEncounters;  // indices into the encounter table

  // The first active unfinished encounter, else the last active one, else -1.
  int32_t FindEncounter() const;
  bool IsClaimedGroundsite() const;
  bool IsVisible() const;
  void AddEncounter(int32_t e) { mEncounters.push_back(e); }
  void RemoveEncounter(int32_t e);
  void SetSeed(int32_t seed);
  // The hovered cell's tooltip; empty when nothing is to be shown.
  std::string TooltipText() const;
  // The map page's text; faction and title when asked.
  std::string InfoText(int32_t* faction = nullptr, std::string* title = nullptr) const;
};

std::vector<Site>& SiteList();
Site& GetSite(int32_t index);
// Null for a negative cell, a cell off the grid or a cell without a site.
Site* GetSiteOfCell(int32_t cell);
// The encounter at the cell's site (its current one), -1 for none.
int32_t GetEncounterAtCell(int32_t cell);

void RebuildSiteEncounters();
void ResetSites();
void CountClaimedGroundsites();
int32_t GetGroundsiteCount(int32_t staffGroup);
const int32_t* GroundsiteCounts();
int32_t TerrainKind(const GenCtx& location);
int32_t IslandKind(const GenCtx& location);

// "Words/CellOrder.csv": the encounter cells, one a row after the header,
// each stored in 64-wide inner coordinates (row x 64 + column); at most
// kMaxEncounterCells are taken.
constexpr int32_t kMaxEncounterCells = 4096;
constexpr int32_t kCellOrderWidth = 64;
int32_t CellOrderToGrid(int32_t stored);
int32_t GridToCellOrder(int32_t cell);
std::vector<int32_t> ReadCellOrder(const std::string& path = "Words/CellOrder.csv");
void GenerateSites();
void LayoutSiteLabels();
// The label grid's slot of each of the given cells (26 x 16 slots over a
// width x height map), as the map's labels take them: col and row -1 where
// no slot is left within two of the cell's own.
struct LabelSlot {
  float lx = 0.0f, ly = 0.0f;
  int32_t col = -1, row = -1;
};
std::vector<LabelSlot> AssignLabelSlots(const std::vector<GridPos>& cells, int32_t width, int32_t height);
float LabelJitter(int32_t x, int32_t y);
void ReadLocGen(const std::string& path = "Words/LocGen.csv");
void ReadGroundsites(const std::string& path = "Words/Groundsites.csv");
bool WriteLocGen(const std::string& path = "Words/LocGen.csv");
bool WriteGroundsites(const std::string& path = "Words/Groundsites.csv");

// Developer operation: hands the location records out again so that each
// terrain holds its own part of the map. Sites whose terrain is none of the
// four names keep their records.
void RegroupLocations();

// The groundsite name of kinds 2..5, empty for any other kind.
const char* GroundsiteName(int32_t kind);
