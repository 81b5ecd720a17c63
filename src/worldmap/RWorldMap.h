#pragma once
// The world map's owner: the cell grid with its geometry and derived passes,
// the reach layers and travel stages, the frontier field and the map-mode
// layer through which the map takes its input. One instance per process.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gui/tree/UIMode.h"
#include "worldmap/MapCell.h"

class SArc;

// One record per cell of a reach layer; -1 until the layer reaches the cell.
struct ReachRecord {
  int32_t mRangeLeft = -1, mHops = -1, mParent = -1;
};

// A vertex of the map mesh; this layer fills only the position.
struct MapVertex {
  float u = 0.0f, v = 0.0f;
  float a = 0.0f, b = 0.0f;
  float n[3] = {};
  uint32_t colour = 0;
};

// The seven stage bits of the travel upgrades.
enum TravelUpgradeBits : uint32_t {
  TRAVEL_RANGE0 = 0x1,
  TRAVEL_RANGE1 = 0x2,
  TRAVEL_REFUEL = 0x4,
  TRAVEL_STORM = 0x8,
  TRAVEL_RANGE2 = 0x10,
  TRAVEL_SPIRE = 0x20,
  TRAVEL_EXPERT = 0x40,
};

// The world-map section of a saved game, read whole before anything changes.
struct WorldMapSection {
  int32_t mWidth = 0, mHeight = 0;
  std::vector<uint32_t> mFlags;
  uint32_t mTravelBits = 0;
  int32_t mSelectedCell = -1;
  struct SiteState {
    int32_t mFlags = 0;
    bool mRetired = false;
    bool mHasEncounters = false;
    std::vector<int32_t> mEncounters;
  };
  std::vector<SiteState> mSites;
  int32_t mVersion = 0;

  static WorldMapSection Capture();
  // Loading takes a grid of another size, which Apply allocates blank before
  // the listed flags go in, from the fixed grid's size up to four times each
  // side (smaller grids would leave the fixed sites' cells off the grid);
  // it refuses (rejects the archive) other sizes, a selected cell off the
  // grid, a site count above the live list and an encounter id outside the
  // table.
  void Serialise(SArc& arc, int32_t version);
  void Apply() const;
};

// What the view shares between the globe and the flat map.
struct WorldMapView {
  int32_t mSelectedCell = -1;
  float mCameraDistance = -500.0f;
  float mZoomValue = 0.25f;
  int32_t mZoomLevel = 2;
  float mFlatScale = 1.0f;
  float mKmPerUnit = 14.619883f;
  int32_t mPendingFocusCell = -1;
  int32_t mPendingTravelTarget = -1;
  int32_t mPlacementTool = 188;
  std::string mGridFile = "Map/WorldMap.dat";
  int32_t mHoverX = -1, mHoverY = -1;
  // How long the hovered cell has been under the cursor (the drawing counts it).
  float mHoverSeconds = 0.0f;
  float mRect[4] = {};
  // The mouse position in whole pixels, set by the screen that shows the map.
  int32_t mMouseX = 0, mMouseY = 0;
  bool mRightHeld = false;
  int32_t mLowestThreatCell = -1, mHighestThreatCell = -1;
  // The site-marker box the tutorial asks for, and the one the hover pass recorded.
  int32_t mRequestedBoxSite = -1, mRecordedBoxSite = -1;
  float mBox[4] = {};
  // Raised to have the next render recompute the view's pan and zoom.
  bool mViewChanged = false;

  static WorldMapView& Get();
};

class RWorldMap : public UIMode {
 public:
  static constexpr int32_t kLayerId = 184;  // WORLD_EDITOR
  static RWorldMap& Get();
  RWorldMap();
  ~RWorldMap() override;

  // Grid.
  int32_t Width() const { return mWidth; }
  int32_t Height() const { return mHeight; }
  int32_t CellCount() const { return mWidth * mHeight; }
  bool InGrid(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < mWidth && y < mHeight; }
  int32_t CellIndex(int32_t x, int32_t y) const { return y * mWidth + x; }
  GridPos CellCoords(int32_t index) const { return {index % mWidth, index / mWidth}; }
  MapCell& Cell(int32_t index) { return mCells[static_cast<size_t>(index)]; }
  const MapCell& Cell(int32_t index) const { return mCells[static_cast<size_t>(index)]; }
  // Null for an index off the grid.
  MapCell* CellAt(int32_t index);
  const MapCell* CellAt(int32_t index) const;
  MapPoint CellPlanePos(int32_t index) const;
  static MapPoint GridToPlane(int32_t x, int32_t y);
  static GridPos PlaneToGrid(float u, float v);
  static GridPos Neighbour(int32_t x, int32_t y, int32_t d);
  // The two vertex indices of the edge that cell c shares with cell n.
  static void EdgeCorners(GridPos c, GridPos n, int32_t& first, int32_t& second);
  static const int32_t* CornerOffsetsEven();
  static const int32_t* CornerOffsetsOdd();
  void BuildCorners();
  void UpdateStormLevels();
  void MarkExplored();
  void MarkSensorRange(int32_t cell, int32_t radius);
  void UpdateFogDensity();
  GridPos HomeCell() const;
  int32_t HomeCellIndex() const { GridPos h = HomeCell(); return CellIndex(h.x, h.y); }
  GridPos FirstHome() const { return mHome; }
  GridPos SecondHome() const { return mSecondHome; }
  MapCell* GetHoveredCell();
  void AllocateGrid(int32_t width, int32_t height);
  void FreeGrid();
  void ClearGrid();
  // The grid file; false (and nothing changed) when it does not open, is not
  // 65 x 33, is not exactly 17,168 bytes, gives a cell an unknown flag or a
  // negative storm level, or has no site cell. A file that is there and
  // refused is reported as a game data fault.
  bool SaveGrid(const std::string& path = "Map/WorldMap.dat") const;
  bool LoadGrid(const std::string& path = "Map/WorldMap.dat");
  // The same over bytes in memory, without the report.
  bool LoadGridBytes(const unsigned char* data, size_t size);
  // Why the bytes are no grid file; empty when they are one.
  static std::string GridFault(const unsigned char* data, size_t size);

  // Reach.
  std::vector<ReachRecord>& GetLayer(int32_t index);
  const std::vector<std::vector<ReachRecord>>& Layers() const { return mLayers; }
  int32_t LayersUsed() const { return mLayersUsed; }
  void ComputeReach();
  void FloodLayers(int32_t start, int32_t range);
  void FloodWithSpires(int32_t start, int32_t range);
  void RecordReach(int32_t reason, const std::string& name);
  void CollectSpires();
  void UpdateSensorRange();
  void EditorRebuild();
  // The encounter set-up on the map (EncounterSetup.cpp): the table's steps
  // around the sites' encounters, their kinds, faction order and shown
  // threat, the labels, the links between neighbours and the location kinds.
  void Simulate();
  void SetupEncounters();
  // Draws from the process-wide generator that ComputeReach seeds, so the
  // same map and table give the same links every time.
  void LinkEncounters();
  // Every encounter's unit list from its group definition and size factor.
  void RebuildEncounterUnits();
  void CampaignRebuild();
  void Rebuild(bool useUpgrades);
  void ActivateTravelUpgrade(int32_t stage);
  void StepTravelUpgrades();
  void ToggleLocation(int32_t cell);
  void ExpandForNewGame(int32_t highestStage);
  void ResetStory();
  void LoadWorld();
  // Developer steps that fix each encounter's sequence: with repeat set the
  // steps go on until no tower or spire is left unshown (at most
  // kMaxExpansionSteps steps).
  static constexpr int32_t kMaxExpansionSteps = 4096;
  void StepExpansion(bool repeat);
  void FullExpansion();
  // Over the tower and spire encounters in table order: the first whose
  // cell is not shown, and the last before it whose cell is; -1 for none.
  void FindNextSequenceSite(int32_t& next, int32_t& lastShown) const;
  // Developer operation: the fixed 73 x 37 grid, cleared, then the editor rebuild.
  void NewBlankWorld();
  // Developer operation: "Out/MapGrid.BMP" and "Out/MapHex.BMP".
  void DumpImages();
  // After a loaded section: the frontier shown at once, then both rebuilds.
  void AfterLoad();
  bool HasTravelUpgrade(int32_t bit) const;
  // The order of site cells for sorted lists: negative puts a first. Cells
  // that are no site go last; then by reach reason (none counts as 1000),
  // then by the sort key of the first layer that reached the cell.
  int32_t CompareCellsForOrder(int32_t a, int32_t b) const;
  // Reason x 100000 + layer x 10000 + hops + 1000 for a tower + 2000 for a
  // spire + flood serial x 1000000; -1 for a cell that is no reached site.
  int64_t CellSortKey(int32_t cell) const;
  uint32_t TravelBits() const { return mTravelBits; }
  void SetTravelBits(uint32_t bits) { mTravelBits = bits; }
  // Site bookkeeping.
  int32_t RevealReachableSites();
  void ScanStep();
  int32_t DiscoveredPercent() const;
  int32_t SiteTypeCode(int32_t encounter) const;
  int32_t SiteIconId(int32_t encounter) const;
  const MapCell* GetSiteCell(int32_t cell) const;

  // Paths and the frontier.
  void TracePath(int32_t target, TravelPath& path) const;
  static void SubdividePath(TravelPath& path);
  void BuildPath(int32_t target, TravelPath& path) const;
  void BuildFrontierField();
  void TickFrontier(float frameSeconds, bool& justLoaded);
  float Frontier(const MapCell& cell) const { return (1.0f - mFrontierBlend) * cell.mOldFrontier + mFrontierBlend * cell.mNewFrontier; }
  bool IsInsideFrontier(const MapCell& cell) const { return Frontier(cell) > -0.9f; }
  float FrontierBlend() const { return mFrontierBlend; }
  bool IsReady() const { return mReady; }

  // The map mode.
  bool OnMouseButton(int button, bool released) override;
  bool OnWheel(int delta) override;
  void OnUIEvent(const UIEvent& event, int button) override;
  std::string DebugText() override;
  void HandleEvent(int32_t code);
  // Called for every mouse release before any element sees it.
  bool OnMouseUp(int button);
  void FocusCell(int32_t cell, bool keepTarget);
  // The first mission's encounter (or the selected cell's) becomes the lander's target.
  void FocusStoryStart();
  void LookAt(MapPoint point);
  bool IsDragging() const { return mDragging; }
  float FocusProgress() const { return mFocusProgress; }
  MapPoint LookTarget() const { return mLookTarget; }
  void SetFocusProgress(float value) { mFocusProgress = value; }

  const std::vector<std::string>& ReasonList() const { return mReasons; }
  int32_t ReachableCells() const { return mReachableCells; }
  int32_t ReachableSites() const { return mReachableSites; }
  bool UseTravelUpgrades() const { return mUseTravelUpgrades; }
  const std::vector<int32_t>& SpireList() const { return mSpires; }
  std::vector<MapVertex>& Vertices() { return mVertices; }

 private:
  friend struct WorldMapSection;
  void EnsureVertices();

  int32_t mWidth = 0, mHeight = 0;
  std::vector<MapCell> mCells;
  GridPos mHome{kBorderColumns + 32, kBorderRows + 11};
  GridPos mSecondHome{kBorderColumns + 32, kBorderRows + 10};
  std::vector<std::vector<ReachRecord>> mLayers;
  int32_t mLayersUsed = 0;
  uint32_t mTravelBits = 0;
  std::vector<MapVertex> mVertices;
  bool mReady = false;
  float mFrontierBlend = 0.0f;
  // Reach settings, reset by every reach computation.
  int32_t mStormThreshold = 0;
  bool mTunnelsOpen = false;
  bool mRefuelChaining = false;
  bool mSpireMode = false;
  bool mUseTravelUpgrades = false;
  int32_t mFloodCounter = 0;
  int32_t mReachableCells = 0;
  int32_t mReachableSites = 0;
  std::vector<std::string> mReasons;
  std::vector<int32_t> mSpires;
  // The drag and the focus animation.
  bool mDragging = false;
  int32_t mDragX = 0, mDragY = 0;
  float mFocusProgress = 0.0f;
  MapPoint mLookTarget;
};

// The box of a site's marker on screen, when the hover pass recorded it.
bool GetSiteScreenBox(int32_t site, float box[4]);
void RequestMapViewReset();

// The selected cell of the map view; selecting clears the pending focus.
int32_t GetSelectedCell();
// The site index of the selected world-map cell; -1 without a selected cell
// or when that index lies outside the map's width x height.
int GetSelectedCellSite();
void SelectCell(int32_t cell);
