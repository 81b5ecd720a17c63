// The two marked-up texts of a site: the map's tooltip and the map page's
// information text.

#include "gui/text/MarkupStyles.h"
#include "gui/text/Tag.h"
#include "worldmap/RWorldMap.h"
#include "worldmap/SiteBookkeeping.h"
#include "worldmap/Sites.h"
#include "worldmap/WorldLinks.h"
#include "worldmap/WorldMapTexts.h"

namespace {
// Builds both texts from the site's current encounter, which FindEncounter picks afresh on each
// call. SiteOfEncounter then leads from that encounter to the site the encounter table places it
// on, or to null when either index is out of range, so terrain lines can describe a site other
// than the one asked. Special cases such as the home base and claimed groundsites return early,
// and the general lines follow. InfoText also writes the caller's faction and title.
const Site* SiteOfEncounter(int32_t e) {
  if (e < 0) return nullptr;
  const int32_t s = WorldEncounters::Get()->Site(e);
  return s >= 0 && s < static_cast<int32_t>(SiteList().size()) ? &GetSite(s) : nullptr;
}

std::string StoryName(const WorldEncounters& table, int32_t e) {
  const std::string title = table.StoryTitle(e);
  return title.empty() ? table.StoryArcText(e) : title;
}
}  // namespace

std::string Site::TooltipText() const {
  const RWorldMap& map = RWorldMap::Get();
  const MapCell* cell = map.CellAt(mCell);
  if (!cell || !cell->Has(CELL_SHOWN)) return {};
  const WorldEncounters& table = *WorldEncounters::Get();
  const int32_t e = FindEncounter();
  const bool finished = e >= 0 && table.IsFinished(e);
  // The home site shows its fixed text while it has no active encounter or a finished one. With an
  // unfinished encounter it falls through and reads like an ordinary site.
  if ((mFlags & 1) && (e < 0 || finished)) {
    return MarkupTitle("ORMHOLD") + "\n\r" + MarkupHeading("Note:") + "\t" + "Home Base";
  }
  if (e < 0) return {};
  std::string text;
  // The story heading lasts while the encounter is unfinished; afterwards the site goes back to
  // its type name and grid label.
  if (table.HasStoryEntry(e) && !finished) {
    const std::string title = table.StoryTitle(e);
    text = title.empty() ? MarkupTitle("Mission: " + table.StoryArcText(e)) : MarkupTitle(ToUpper(title));
  } else {
    text = MarkupTitle(ToUpper(GetSiteTypeName(e)) + " " + GetSiteGridLabel(e));
  }
  text += "\n\r";
  // A claimed groundsite has a finished encounter, so the text ends at the return just below.
  // Kinds under 2 have no name to print.
  if (IsClaimedGroundsite() && mGroundsite >= 2) {
    text += MarkupHeading("Groundsite: ") + UIColourTag(5) + "<b1>" + GroundsiteName(mGroundsite) + "<b0><#>\n\r";
  }
  if (finished) return text + MarkupHighlight("You control this location\n\r");
  text += MarkupHeading("Faction:") + "\t" + table.FactionName(e) + "\n\r";
  text += MarkupHeading("Threat:") + "\t" + table.ThreatText(e);
  const int32_t low = GetLowestThreatCell(), high = GetHighestThreatCell();
  const Site* own = SiteOfEncounter(e);
  const int32_t ownCell = own ? own->mCell : -1;
  // With one cell both lowest and highest, neither mark would tell the player anything.
  if (low != high) {
    if (ownCell == low) text += "  " + MakeSmallIconTag(321) + " Lowest";
    if (ownCell == high) text += "  " + MakeSmallIconTag(324) + " Highest";
  }
  text += "\n\r";
  const GenCtx& location = own ? own->mLocation : mLocation;
  text += MarkupHeading("Terrain:") + "\t" + location.Config.Name + "\n";
  text += "\t" + DescribeOpenness(location) + "\n";
  if (location.Island && !location.Lava) text += std::string("\t") + (location.SurroundWater ? "Oceanic Island" : "Flying Island") + "\n";
  text += "\r";
  text += MarkupHeading("Visibility:") + "\t" + std::to_string(TerrainFactorPercent(location)) + "%\n";
  text += "\r";
  return text + DistanceText(mCell);
}

std::string Site::InfoText(int32_t* faction, std::string* title) const {
  const WorldEncounters& table = *WorldEncounters::Get();
  const int32_t e = FindEncounter();
  const Site* own = SiteOfEncounter(e);
  // The site is looked up again through its cell. Where two sites share a cell this is the one the
  // cell record names, and it is null when the encounter's site has cell -1.
  const Site* ground = own ? GetSiteOfCell(own->mCell) : nullptr;
  // Unlike the tooltip, a nonzero flag of whatever bit gives the home text here, even with an
  // unfinished encounter.
  if (mFlags != 0) {
    if (faction) *faction = 0;
    if (title) *title = "ORMHOLD";
    return "The Ormhold is your base of operations on this planet.";
  }
  if (ground && ground->IsClaimedGroundsite() && ground->mGroundsite >= 2) {
    if (faction) *faction = 0;
    std::string ignored;
    const WorldLinks* links = WorldLinks::Get();
    return links ? links->SiteStatusText(ground->mGroundsite, ground->mIndex, e, title ? *title : ignored) : std::string();
  }
  // Without an encounter, faction and title stay as the caller left them.
  if (e < 0) return {};
  const bool controlled = ground && table.IsFinished(e) && !ground->mRetired;
  if (title) *title = ToUpper(GetSiteTypeName(e)) + " " + GetSiteGridLabel(e);
  std::string text;
  if (table.HasStoryEntry(e)) text += MarkupItalicNote("Mission:\t") + UIColourTag(4) + ToUpper(StoryName(table, e)) + "<#>\n\r";
  text += MarkupItalicNote("Terrain:\t") + (own ? own->mLocation.Config.Name : std::string()) + "\n\r";
  if (!controlled) text += MarkupItalicNote("Threat:\t") + table.ThreatText(e) + "\n\r";
  if (faction) *faction = controlled ? 0 : table.Faction(e);
  // Mission notes take the place of the splinter, tower, spire and bunker lines below.
  const std::string notes = table.MissionNotes(e);
  if (!notes.empty()) return text + "- " + notes;
  const int32_t f = table.Faction(e);
  if (!controlled && (f == 7 || f == 8)) {
    text += "- This territory is controlled by the " + table.FactionName(e) + ", a splinter faction from the " +
            table.BaseFactionName(e) + ".\n\n";
  }
  const MapCell* cell = own ? RWorldMap::Get().GetSiteCell(own->mCell) : nullptr;
  // The tower is tested first, so a cell with both flags gets the tower text.
  if (cell && cell->Has(CELL_REFUEL_TOWER)) {
    text += controlled ? "- This tower is charged with Arcane energy.\n- Your Lander can refuel here to make longer journeys."
                       : "- This tower is charged with Arcane energy.\n- Once captured, your Lander can refuel here to make longer journeys.";
  } else if (cell && cell->Has(CELL_STORM_SPIRE)) {
    text += "- This Spire rises high into the storm.\n- When active the Spire absorbs power from the storm over a large area, "
            "allowing the Lander to pass unharmed into new areas.";
  } else {
    text += "- This bunker may contain valuable resources.\n- Recommend sending a mission to explore and salvage.\n";
  }
  return text;
}
