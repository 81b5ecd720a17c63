#pragma once
// The markers on top of the world map's layers: each shown site's ground
// ring and icon, the raised marker and glow of story sites, flares,
// selection and lander rings, the base's own marker, the lander's arrow
// along its path and the glyphs of storm tunnels in sensor range. The
// drawing members the map is known by (RWorldMap::DrawIcons,
// UpdateSiteLabels, DrawSite, DrawSiteMarker, DrawLanderMarker, DrawTunnels,
// DrawTunnelCell, MapMarker::Place, SiteHover::Update) are the functions of
// namespace sitemarkers. What a marker keeps between frames (its place on
// the globe, its frame, its label motion and flare) is held here by site.
// The label pass moves the raised markers' points apart; it draws no text,
// and the lander's arrow shows the icon of the ship's tier.

#include <cstdint>
#include <vector>

#include "worldmap/view/GlobeOverlays.h"

class RWorldMap;
struct Site;

namespace sitemarkers {

struct MarkerView {
  bool raised = false;
  globe::V3 ground;
  globe::Frame groundFrame;
  globe::HorizonPlacement horizon;
  globe::V3 point;  // the marker point: lifted for raised markers
  globe::Frame frame;
  globe::MarkerLabel label;
  float flare = 0.0f;
};
// One record per site, grown to the site list.
std::vector<MarkerView>& Markers();

struct MarkerRequest {
  int pass = 0;
  int32_t cell = -1;
  int32_t site = -1;
  bool highlighted = false;
  uint32_t ringColour = 0xFFFFFFFFu;
  int32_t ringSize = 22;
  uint32_t groundColour = 0;
  uint32_t iconColour = 0;
  int32_t icon = 10;
  int32_t iconSize = 8;
  bool groundRing = true;
  bool raisedGlow = false;
  float flareScale = 0.0f;
  bool hasFlare = false;
  bool story = false;
};

// The encounter's marker colour at its site and cell (0xAARRGGBB).
uint32_t SiteMarkerColour(const RWorldMap& map, int32_t encounter);
// The site's marker is shown: its encounter exists, is not fought where it
// stands, is active, its cell is shown and the site passes its own test.
bool IsSiteOnMap(const RWorldMap& map, int32_t site);
// The requests a site makes in a pass; empty when it draws nothing.
bool SiteRequest(const RWorldMap& map, int32_t site, int pass, MarkerRequest& out);

void DrawIcons(RWorldMap& map);
void UpdateSiteLabels(RWorldMap& map);
void DrawSite(RWorldMap& map, int32_t site, int pass);
void DrawSiteMarker(RWorldMap& map, const MarkerRequest& r);
void Place(MarkerView& marker, float u, float v, bool raised);
void DrawLanderMarker(const RWorldMap& map);
// The icon of the lander's arrow: 448, 448, 449 or 450 by the ship's tier.
int32_t LanderArrowIcon();
void DrawTunnels(const RWorldMap& map);
void DrawTunnelCell(const RWorldMap& map, int32_t x, int32_t y);

// The hovered site: the site whose shown marker or ground point the ray
// passes within 12 units of, nearest first, with the planet not in the way;
// its cell, or -1.
int32_t PickSite(const RWorldMap& map, globe::V3 origin, globe::V3 direction);
// SiteHover::Update: the screen box of the site the tutorial asked for.
void UpdateHoverBox(const RWorldMap& map);

}  // namespace sitemarkers
