// The world-map section of a saved game: the grid's size, every cell's flags
// word, the travel bits, the selected cell, then the site block. A load is
// read whole into the record and checked before the live map changes.

#include <limits>

#include "core/files/SArc.h"
#include "worldmap/RWorldMap.h"
#include "worldmap/Sites.h"
#include "worldmap/WorldLinks.h"

namespace {
constexpr int32_t kAllCellsVersion = 114;
constexpr int32_t kSiteEncountersVersion = 113;
// The largest saved grid, in multiples of the fixed grid's sides.
constexpr int32_t kMaxGridScale = 4;

bool SavedGridSizeFits(int32_t width, int32_t height) {
  return width >= kGridWidth && height >= kGridHeight && width <= kMaxGridScale * kGridWidth &&
         height <= kMaxGridScale * kGridHeight;
}
}  // namespace

WorldMapSection WorldMapSection::Capture() {
  const RWorldMap& map = RWorldMap::Get();
  WorldMapSection s;
  s.mWidth = map.Width();
  s.mHeight = map.Height();
  s.mFlags.reserve(static_cast<size_t>(map.CellCount()));
  for (int32_t i = 0; i < map.CellCount(); ++i) s.mFlags.push_back(map.Cell(i).mFlags);
  s.mTravelBits = map.TravelBits();
  s.mSelectedCell = GetSelectedCell();
  for (const Site& site : SiteList()) {
    SiteState state;
    state.mFlags = site.mFlags;
    state.mRetired = site.mRetired;
    state.mHasEncounters = true;
    state.mEncounters = site.mEncounters;
    s.mSites.push_back(std::move(state));
  }
  return s;
}

void WorldMapSection::Serialise(SArc& arc, int32_t version) {
  const bool loading = arc.IsLoading();
  arc.SerialiseInt(mWidth);
  arc.SerialiseInt(mHeight);
  if (arc.Failed()) return;
  if (loading && !SavedGridSizeFits(mWidth, mHeight)) return arc.Reject();
  const int32_t sites = static_cast<int32_t>(SiteList().size());
  int32_t listed = mWidth * mHeight;
  if (version < kAllCellsVersion) listed = version == kSiteEncountersVersion ? sites : EncounterCount();
  int32_t stored = static_cast<int32_t>(mFlags.size());
  arc.SerialiseInt(stored);  // read and ignored: the version fixes the count
  if (loading) {
    if (listed < 0 || static_cast<size_t>(listed) > arc.Remaining() / 4) return arc.Reject();
    mFlags.assign(static_cast<size_t>(listed), 0u);
  }
  for (uint32_t& flags : mFlags) arc.SerialiseUInt(flags);
  arc.SerialiseUInt(mTravelBits);
  arc.SerialiseInt(mSelectedCell);
  if (arc.Failed()) return;
  if (loading && (mSelectedCell < -1 || mSelectedCell >= mWidth * mHeight)) return arc.Reject();

  int32_t count = static_cast<int32_t>(mSites.size());
  if (!arc.SerialiseCount(count, sites, 5)) return;
  if (loading) mSites.assign(static_cast<size_t>(count), SiteState{});
  const int32_t encounters = EncounterCount();
  for (SiteState& site : mSites) {
    arc.SerialiseInt(site.mFlags);
    arc.SerialiseBool(site.mRetired);
    if (version < kSiteEncountersVersion) continue;
    site.mHasEncounters = true;
    int32_t k = static_cast<int32_t>(site.mEncounters.size());
    if (!arc.SerialiseCount(k, std::numeric_limits<int32_t>::max(), 4)) return;
    if (loading) site.mEncounters.assign(static_cast<size_t>(k), 0);
    for (int32_t& id : site.mEncounters) {
      arc.SerialiseInt(id);
      if (loading && !arc.Failed() && (id < 0 || id >= encounters)) return arc.Reject();
    }
  }
  mVersion = version;
}

void WorldMapSection::Apply() const {
  RWorldMap& map = RWorldMap::Get();
  map.AllocateGrid(mWidth, mHeight);
  std::vector<Site>& sites = SiteList();
  if (mVersion >= kAllCellsVersion) {
    for (size_t i = 0; i < mFlags.size() && i < static_cast<size_t>(map.CellCount()); ++i) map.Cell(static_cast<int32_t>(i)).mFlags = mFlags[i];
  } else {
    // Older files list the cells of the sites (113) or of the encounters.
    const WorldEncounters* table = WorldEncounters::Get();
    for (size_t i = 0; i < mFlags.size(); ++i) {
      int32_t site = mVersion == kSiteEncountersVersion ? static_cast<int32_t>(i) : table->Site(static_cast<int32_t>(i));
      if (site < 0 || site >= static_cast<int32_t>(sites.size())) continue;
      if (MapCell* cell = map.CellAt(sites[static_cast<size_t>(site)].mCell)) cell->mFlags = mFlags[i];
    }
  }
  map.SetTravelBits(mTravelBits);
  WorldMapView::Get().mSelectedCell = mSelectedCell;
  // The site block follows the rebuilds, as it follows them in the file:
  // the encounter set-up lists each site's encounters anew, and a saved
  // list (an encounter moved to a groundsite) stands over it.
  map.AfterLoad();
  for (size_t i = 0; i < mSites.size() && i < sites.size(); ++i) {
    sites[i].mFlags = mSites[i].mFlags;
    sites[i].mRetired = mSites[i].mRetired;
    if (mSites[i].mHasEncounters) sites[i].mEncounters = mSites[i].mEncounters;
  }
}

void RWorldMap::AfterLoad() {
  mFrontierBlend = 1.0f;
  mLayersUsed = 0;
  BuildFrontierField();
  BuildFrontierField();
  EditorRebuild();
  CampaignRebuild();
}
