/*
 * Draws the site markers, storm tunnels and lander arrow of the globe in numbered passes.
 * DrawIcons first runs pass 0 through UpdateSiteLabels, which places the markers and spreads the
 * raised ones, then opens one quad batch for each of passes 1 to 3. Within a pass, SiteRequest
 * turns a site's game state into a MarkerRequest and DrawSiteMarker draws from it. Placement lives
 * in Markers(), indexed by site, so the drawing passes depend on pass 0 having run. PickSite and
 * UpdateHoverBox read the same records; picking comes before DrawIcons in a frame, so they see the
 * previous frame's placement.
 */
#include "worldmap/view/SiteMarkers.h"

#include <algorithm>
#include <cmath>

#include "battle/FactionTable.h"
#include "core/math/Colour.h"
#include "gui/tree/UIColours.h"
#include "platform/gfx/Effect.h"
#include "render/gfx/Gfx.h"
#include "render/gfx/Technique.h"
#include "render/textures/Texturehandler.h"
#include "worldmap/Lander.h"
#include "worldmap/MissionBrief.h"
#include "worldmap/RWorldMap.h"
#include "worldmap/SiteBookkeeping.h"
#include "worldmap/Sites.h"
#include "worldmap/WorldLinks.h"
#include "worldmap/view/WorldMapDraw.h"

namespace sitemarkers {

using globe::Frame;
using globe::GlobeState;
using globe::V3;

namespace {

// Holds site indices rather than pointers, so growing Markers() cannot leave it dangling.
std::vector<int32_t> gLabels;  // the raised markers placed this frame

// The alpha is clamped before the shift, so a value such as 300 gives 255 instead of losing its
// top bits.
uint32_t WithAlpha(uint32_t colour, int alpha) {
  return (colour & 0x00FFFFFFu) | uint32_t(std::clamp(alpha, 0, 255)) << 24;
}

// Also tests that the encounter table exists, so after a true result callers may use
// WorldEncounters::Get() without a null check.
bool ValidEncounter(int32_t e) { return e >= 0 && e < EncounterCount() && WorldEncounters::Get(); }

}  // namespace

int32_t LanderArrowIcon() { return GetShipIconIdC(); }

std::vector<MarkerView>& Markers() {
  static std::vector<MarkerView> markers;
  return markers;
}

uint32_t SiteMarkerColour(const RWorldMap& map, int32_t e) {
  if (!ValidEncounter(e)) return 0;
  const WorldEncounters* table = WorldEncounters::Get();
  const int32_t siteIndex = table->Site(e);
  // A site index outside the list leaves site null, and then cell null too; every use below allows
  // for that.
  const Site* site = siteIndex >= 0 && siteIndex < int32_t(SiteList().size()) ? &GetSite(siteIndex) : nullptr;
  const MapCell* cell = site ? map.CellAt(site->mCell) : nullptr;
  const bool done = table->IsFinished(e);
  uint32_t colour;
  // A retired site returns at once, so the frontier mask at the end does not apply to it.
  if (site && site->mRetired) {
    return 0x88FF0000u;
  } else if (done && ((cell && cell->Has(CELL_REFUEL_TOWER | CELL_STORM_SPIRE)) || (site && site->mGroundsite >= 0))) {
    colour = GetUIColour(5);
  } else if (done) {
    colour = 0x663E321Cu;
  } else {
    const FactionRow* row = FactionTable::Row(table->Faction(e));
    colour = LerpARGB(0xFF000000u | (row ? row->mColour : 0x888888u), 0xFF888888u, 128);
  }
  // The mask works on the alpha bits and does not scale them: 0xFF becomes 0x88, while 0x66 shares
  // no bit with 0x88 and becomes 0.
  if (cell && map.Frontier(*cell) <= -0.9f) colour &= 0x88FFFFFFu;
  return colour;
}

// Stricter than SiteRequest: a base marker without a valid encounter is drawn by SiteRequest but
// rejected here, so it can be neither picked nor boxed.
bool IsSiteOnMap(const RWorldMap& map, int32_t s) {
  if (s < 0 || s >= int32_t(SiteList().size())) return false;
  const Site& site = GetSite(s);
  const int32_t e = site.FindEncounter();
  if (!ValidEncounter(e)) return false;
  const WorldEncounters* table = WorldEncounters::Get();
  if ((table->Flags(e) & 1) || !table->IsActive(e)) return false;
  const MapCell* cell = map.CellAt(site.mCell);
  return cell && cell->Has(CELL_SHOWN) && site.IsVisible();
}

void Place(MarkerView& m, float u, float v, bool raised) {
  const GlobeState& g = GlobeState::Get();
  m.raised = raised;
  // A raised marker gets its anchor here but not its point or frame; those are set in
  // UpdateSiteLabels after the push and motion steps. The push restarts from zero so that it does
  // not add up over frames.
  if (raised) {
    m.ground = g.PlaneToGlobe(u, v, &m.groundFrame, &m.horizon);
    m.label.push = 0.0f;
    m.label.anchor = m.horizon.point;
    m.label.base = m.horizon.point;
  } else {
    m.ground = g.PlaneToGlobe(u, v, &m.groundFrame);
    // With a fade of 0, the camera-facing highlight ring of pass 1 gets alpha 0 for a marker that
    // is not raised.
    m.horizon = {m.ground, 0.0f};
    m.label.lift = 0.0f;
    m.point = m.ground;
    m.frame = m.groundFrame;
  }
}

// Fills r for one site and pass. On false, r may be untouched or partly filled, so it must not be
// used.
bool SiteRequest(const RWorldMap& map, int32_t s, int pass, MarkerRequest& r) {
  if (s < 0 || s >= int32_t(SiteList().size())) return false;
  const Site& site = GetSite(s);
  const int32_t e = site.FindEncounter();
  const WorldEncounters* table = WorldEncounters::Get();
  const bool valid = ValidEncounter(e);
  // table may be null here; testing valid first keeps it from being dereferenced, and the later
  // conditions rely on the same order.
  if (valid && (table->Flags(e) & 1)) return false;
  if (!site.IsVisible()) return false;
  const worldmapdraw::DrawState& state = worldmapdraw::State();
  r = MarkerRequest{};
  r.pass = pass, r.cell = site.mCell, r.site = s;
  const MapCell* cell = map.CellAt(site.mCell);
  const WorldMapView& view = WorldMapView::Get();
  // The InGrid test comes first because the hover coordinates are -1 when nothing is hovered,
  // which must not reach CellIndex.
  r.highlighted = cell && map.InGrid(view.mHoverX, view.mHoverY) && map.CellIndex(view.mHoverX, view.mHoverY) == site.mCell;
  // The base marker: it is handled before the CELL_SHOWN test and so appears even on a cell that
  // is not shown. Icon 292 doubles as its tag, by which DrawSite and DrawSiteMarker recognise it.
  if ((!valid || table->IsFinished(e)) && (site.mFlags & 1)) {
    r.ringColour = r.groundColour = state.landerHasTarget ? 0xFFFF0000u : 0xFFFFFFFFu;
    r.ringSize = 24;
    r.iconColour = GetUIColour(5);
    r.icon = 292, r.iconSize = 12;
    r.groundRing = true, r.raisedGlow = true;
    return true;
  }
  if (!valid || !cell || !cell->Has(CELL_SHOWN)) return false;
  const bool done = table->IsFinished(e);
  const bool story = table->HasStoryEntry(e);
  r.groundColour = story ? 0x80884400u : 0x80004488u;
  if (done && site.mGroundsite != -1) r.groundColour = 0x80FFFFFFu;
  // The colour is looked up just for the passes that read it: pass 1 takes its alpha for the dark
  // glow, pass 3 tints the icon with it.
  r.iconColour = (pass == 1 || pass == 3) ? SiteMarkerColour(map, e) : 0u;
  // A scale of 0 marks a finished site, and DrawSiteMarker also reads it to keep finished story
  // sites at normal size.
  r.flareScale = done ? 0.0f : (r.highlighted ? 1.5f : 1.0f);
  r.groundRing = !done || site.mGroundsite != -1;
  r.raisedGlow = !done;
  r.story = story;
  r.hasFlare = true;
  r.ringColour = 0xFFFFFFFFu, r.ringSize = 22;
  r.icon = map.SiteIconId(e), r.iconSize = 8;
  return true;
}

void DrawSite(RWorldMap& map, int32_t s, int pass) {
  MarkerRequest r;
  if (!SiteRequest(map, s, pass, r)) return;
  if (pass == 1 && r.icon != 292) {
    const MapCell* cell = map.CellAt(r.cell);
    std::vector<MarkerView>& markers = Markers();
    if (cell && map.IsInsideFrontier(*cell) && size_t(s) < markers.size()) {
      const MarkerView& m = markers[size_t(s)];
      // Black, with the icon's alpha scaled by 170/256: an opaque icon gives 255 * 170 / 256 =
      // 169. The glow is drawn before DrawSiteMarker so that the ring blends over it.
      Gfx::SetColour(uint32_t((r.iconColour >> 24) * 170 / 256) << 24);
      const globe::IconRect glow = globe::GetIconRect(1);
      globe::DrawBillboard(m.ground + m.groundFrame.n * (0.2f * 24.0f), m.groundFrame, 18, 9, glow.u0, glow.v0,
                           glow.u1, glow.v1, false);
    }
  }
  DrawSiteMarker(map, r);
}

// Pass 0 stores the placement and draws nothing; the other passes read it and must run inside the
// quad batch DrawIcons opens. The records are grown before the reference m is taken, since a
// resize afterwards would invalidate it.
void DrawSiteMarker(RWorldMap& map, const MarkerRequest& r) {
  std::vector<MarkerView>& markers = Markers();
  if (markers.size() < SiteList().size()) markers.resize(SiteList().size());
  if (r.site < 0 || size_t(r.site) >= markers.size() || !map.CellAt(r.cell)) return;
  MarkerView& m = markers[size_t(r.site)];
  const GlobeState& g = GlobeState::Get();
  const worldmapdraw::DrawState& state = worldmapdraw::State();
  const WorldMapView& view = WorldMapView::Get();
  float k = 1.0f;
  int32_t ringSize = r.ringSize, iconSize = r.iconSize;
  // An unfinished story site is drawn at double size: ring 22 becomes 44 and icon 8 becomes 16.
  if (r.story && r.flareScale != 0.0f) k = 2.0f, ringSize *= 2, iconSize *= 2;
  const MapPoint position = map.CellPlanePos(r.cell);
  const double T = state.realSeconds;
  const globe::IconRect ring = globe::GetIconRect(1);
  switch (r.pass) {
    case 0:
      Place(m, position.u, position.v, r.story);
      if (r.story) gLabels.push_back(r.site);
      return;
    case 1:
      if (r.groundRing) {
        Gfx::SetColour(r.groundColour);
        globe::DrawBillboardSquare(m.ground, m.groundFrame, float(ringSize), ring.u0, ring.v0, ring.u1, ring.v1, false);
      }
      if (r.raisedGlow && m.raised) {
        Gfx::SetColour(r.story ? 0xFFFFCC33u : 0xFF3399FFu);
        globe::DrawAltitudeGlow(g, m.point);
      }
      if (r.highlighted) {
        Gfx::SetColour(r.ringColour);
        globe::DrawBillboardSquare(m.ground, m.groundFrame, 0.8f * float(ringSize), ring.u0, ring.v0, ring.u1, ring.v1, false);
        // This second ring faces the camera at the marker point and takes its alpha from the
        // horizon fade, so it appears as a raised marker passes beyond the horizon.
        Gfx::SetColour(WithAlpha(0xFFFFFFFFu, int(m.horizon.fade * 255.0f)));
        globe::DrawBillboardSquare(m.point, globe::CameraFrame(g), 0.8f * float(ringSize), ring.u0, ring.v0, ring.u1,
                                   ring.v1, false);
      }
      if (r.cell == view.mSelectedCell) globe::DrawPulseRings(m.point, m.frame, k, T);
      return;
    case 2:
      if (r.hasFlare) {
        // m.flare is the marker's own flare state, kept between frames, which is why it is handed
        // over from the record.
        globe::DrawSiteFlare(g, position.u, position.v, r.flareScale, m.flare, r.story ? 0xFFFFCC99u : 0xFF3399FFu,
                             r.story ? 0xFFFFCC33u : 0xFF6699FFu, k, state.frameSeconds, T);
      } else if (r.icon == 292 && state.landerHasTarget) {
        globe::DrawSiteFlare(g, position.u, position.v, 1.0f, m.flare, 0xFFFF3319u, 0xFFFF4C33u, 2.0f,
                             state.frameSeconds, T);
      }
      return;
    default: break;
  }
  // Pass 3.
  const Lander& lander = Lander::Live();
  // Set once a bobbing icon stands over the marker, so that the threat icons are not drawn on top
  // of it.
  bool bobbing = false;
  // The range test relies on the enum order: the states from LANDER_LAUNCHING to LANDER_ARRIVED
  // must stay contiguous.
  if (r.cell == lander.mTargetCell && lander.mState >= LANDER_LAUNCHING && lander.mState <= LANDER_ARRIVED) {
    const bool arrived = lander.mState == LANDER_ARRIVED;
    Gfx::SetColour(GetUIColour(arrived ? 9 : 4));
    globe::DrawPopMarker(state.landerGlow, m.point, m.frame, 1.0f, T);
    if (arrived) globe::DrawBobbingIcon(359, m.point, m.frame, T), bobbing = true;
  } else if (r.icon == 292 && state.landerHasTarget) {
    Gfx::SetColour(0xFFFF0000u);
    globe::DrawPopMarker(1.0f, m.point, m.frame, 1.0f, T);
    globe::DrawBobbingIcon(359, m.point, m.frame, T);
    bobbing = true;
  }
  if (!bobbing) {
    Gfx::SetColour(GetUIColour(5));
    if (r.cell == view.mLowestThreatCell) globe::DrawRaisedIcon(321, m.point, m.frame);
    if (r.cell == view.mHighestThreatCell) globe::DrawRaisedIcon(324, m.point, m.frame);
  }
  Gfx::SetColour(r.iconColour);
  // Truncated to a whole size: icon 8 gives 6, and highlighted (8 + 2) * 0.75 = 7.5 gives 7.
  const float size = std::trunc(0.75f * float(iconSize + (r.highlighted ? 2 : 0)));
  globe::DrawIconBillboard(r.icon, m.ground, m.groundFrame, size);
  if (r.raisedGlow && m.raised) globe::DrawIconBillboard(r.icon, m.point, m.frame, size);
}

// Runs in three steps whose order matters: pass 0 resets each raised marker's push, the pair loop
// builds the pushes up, and LabelMotion turns them into the drawn position. A site that makes no
// request keeps its old record.
void UpdateSiteLabels(RWorldMap& map) {
  gLabels.clear();
  std::vector<MarkerView>& markers = Markers();
  if (markers.size() < SiteList().size()) markers.resize(SiteList().size());
  for (int32_t s = 0; s < int32_t(SiteList().size()); ++s) DrawSite(map, s, 0);
  const GlobeState& g = GlobeState::Get();
  // Visits each unordered pair once, so five raised markers make ten calls.
  for (size_t a = 0; a < gLabels.size(); ++a)
    for (size_t b = a + 1; b < gLabels.size(); ++b)
      globe::LabelPush(g, markers[size_t(gLabels[a])].label, markers[size_t(gLabels[b])].label);
  for (int32_t s : gLabels) {
    MarkerView& m = markers[size_t(s)];
    globe::LabelMotion(g, m.label, worldmapdraw::State().frameSeconds);
    m.point = m.label.drawn;
    // The globe is centred on the origin, so the normalised point serves as the outward normal.
    m.frame = Frame{m.label.axisA, m.label.axisB, globe::Normalise(m.point)};
  }
}

void DrawLanderMarker(const RWorldMap& map) {
  const Lander& lander = Lander::Live();
  const GlobeState& g = GlobeState::Get();
  const double T = worldmapdraw::State().realSeconds;
  MapPoint position, direction;
  if (lander.mState == LANDER_TRAVELLING) {
    position = lander.PositionAt(0.0f);
    // The heading is the difference between a point ahead on the path and one behind, which gives
    // a direction at the current position without needing a stored one.
    const MapPoint ahead = lander.PositionAt(17.0f), behind = lander.PositionAt(-17.0f);
    direction = {ahead.u - behind.u, ahead.v - behind.v};
    if (lander.mInterceptArmed && !lander.mInterceptResolved) {
      Gfx::SetColour(GetUIColour(9));
      if (lander.mInterceptTriggered) {
        Frame f;
        const V3 p = g.PlaneToGlobe(lander.mInterceptPos[0], lander.mInterceptPos[1], &f);
        globe::DrawPopMarker(1.0f, p, f, 1.0f, T);
        globe::DrawBobbingIcon(359, p, f, T);
      }
    }
  } else if (!WorldPlayerFlag(12) && lander.mState != LANDER_ARRIVED) {
    position = map.CellPlanePos(map.HomeCellIndex());
    direction = {0.5f, -0.5f};
  } else {
    return;
  }
  const float l = std::hypot(direction.u, direction.v);
  // The negated test also catches NaN. The fixed diagonal replaces an unusable direction, so the
  // division by length below cannot be by zero.
  if (!(l > 0.0f) || !std::isfinite(l)) direction = {0.5f, -0.5f};
  const float length = std::hypot(direction.u, direction.v);
  Gfx::SetColour(GetUIColour(5));
  globe::DrawPlaneArrow(g, position.u, position.v, direction.u / length * 16.0f, direction.v / length * 16.0f,
                        globe::GetIconRect(LanderArrowIcon()));
}

void DrawTunnelCell(const RWorldMap& map, int32_t x, int32_t y) {
  auto isTunnel = [&](int32_t cx, int32_t cy) {
    if (!map.InGrid(cx, cy)) return false;
    const MapCell& c = map.Cell(map.CellIndex(cx, cy));
    return c.Has(CELL_STORM_TUNNEL) && c.Has(CELL_IN_SENSOR_RANGE);
  };
  if (!isTunnel(x, y)) return;
  // The cell counts as inside if it or an adjoining tunnel cell is within the frontier, so the
  // colour changes one cell beyond the border.
  bool inside = map.IsInsideFrontier(map.Cell(map.CellIndex(x, y)));
  int n = 0;
  for (int32_t d = 0; d < 6; ++d) {
    const GridPos p = RWorldMap::Neighbour(x, y, d);
    if (!isTunnel(p.x, p.y)) continue;
    ++n;
    if (map.IsInsideFrontier(map.Cell(map.CellIndex(p.x, p.y)))) inside = true;
  }
  uint32_t colour = GetUIColour(inside ? 5 : 3);
  float size = 0.25f;
  // A tunnel end or lone cell gets a larger glyph, 0.25 * 1.25 = 0.3125, at full colour; a cell
  // with two or more tunnel neighbours is dimmed through its alpha bits.
  if (n < 2) size *= 1.25f;
  else colour &= 0x44FFFFFFu;
  const GlobeState& g = GlobeState::Get();
  const double T = worldmapdraw::State().realSeconds;
  const MapPoint c = RWorldMap::GridToPlane(x, y);
  auto glyph = [&](float u, float v, float turn, float scale) {
    // The angle is taken before WobblePoint moves u and v, so the wobble does not disturb the
    // spin.
    const float angle = (v * 1.3f + u) / 13.0f - 3.0f * float(T) * turn;
    globe::WobblePoint(u, v, T);
    Frame f;
    const V3 p = g.PlaneToGlobe(u, v, &f);
    globe::DrawRotatedIcon(14, p, f, angle, scale);
  };
  Gfx::SetColour(colour);
  glyph(c.u, c.v, 1.0f, size);
  Gfx::SetColour(colour & 0x80FFFFFFu);
  // Half of the six directions are walked, so a link is drawn from one end and not both, provided
  // directions d and d + 3 are opposite.
  for (int32_t d = 0; d < 3; ++d) {
    const GridPos p = RWorldMap::Neighbour(x, y, d);
    if (!isTunnel(p.x, p.y)) continue;
    const MapPoint e = RWorldMap::GridToPlane(p.x, p.y);
    for (int i = 1; i <= 7; ++i) {
      // t runs from 1/7 to 1, leaving out the centre glyph drawn above. u runs from about -0.71 to
      // 1, so the first glyphs turn the other way, and the scale dips to about 0.13 midway and
      // ends at 0.25 on the neighbour.
      const float t = float(i) / 7.0f, u = 2.0f * t - 1.0f;
      glyph(c.u + (e.u - c.u) * t, c.v + (e.v - c.v) * t, u + 0.5f, (u * u / 2.0f + 0.5f) / 4.0f);
    }
  }
}

void DrawTunnels(const RWorldMap& map) {
  if (map.UseTravelUpgrades() && !(map.TravelBits() & TRAVEL_EXPERT)) return;
  for (int32_t y = 0; y < map.Height(); ++y)
    for (int32_t x = 0; x < map.Width(); ++x) DrawTunnelCell(map, x, y);
}

// Labels are updated before any pass because the passes read the points and frames it leaves in
// Markers().
void DrawIcons(RWorldMap& map) {
  UpdateSiteLabels(map);
  FindThreatExtremes();
  const Texturehandler* textures = Texturehandler::Get();
  const int icons = textures ? textures->gettextureid(TEX_ICONS) : -1;
  const int32_t count = int32_t(SiteList().size());
  for (int pass = 1; pass <= 3; ++pass) {
    TechniqueScope technique(pass == 2 ? "RenderWorldDirectCT" : "RenderWorldIco");
    if (gfx::Effect* fx = Gfx::GetEffect()) {
      fx->SetMatrix("g_mWVP", &Gfx::GetWorldViewProj().m[0][0]);
    }
    Gfx::Enable(Gfx::GFX_BLEND);
    Gfx::BlendFunc(Gfx::GFX_SRC_ALPHA, pass == 2 ? Gfx::GFX_ONE : Gfx::GFX_ONE_MINUS_SRC_ALPHA);
    // One texture is bound for the whole batch, so whatever is drawn before End must take its
    // coordinates from the icon sheet. Tunnels come first in pass 1 and the lander's arrow last in
    // pass 3, to lie under and over the markers.
    Gfx::BindTexture(0, icons);
    Gfx::Begin(Gfx::GFX_QUADS);
    if (pass == 1) DrawTunnels(map);
    for (int32_t s = 0; s < count; ++s) DrawSite(map, s, pass);
    if (pass == 3) DrawLanderMarker(map);
    Gfx::End();
  }
  Gfx::BlendFunc(Gfx::GFX_SRC_ALPHA, Gfx::GFX_ONE_MINUS_SRC_ALPHA);
}

int32_t PickSite(const RWorldMap& map, V3 origin, V3 direction) {
  const std::vector<MarkerView>& markers = Markers();
  float best = 12.0f;
  int32_t hovered = -1;
  for (int32_t s = 0; s < int32_t(SiteList().size()) && size_t(s) < markers.size(); ++s) {
    // Skips sites whose records may be stale because they no longer place a marker.
    if (!IsSiteOnMap(map, s)) continue;
    const MarkerView& m = markers[size_t(s)];
    for (const V3& p : {m.point, m.ground}) {
      if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) continue;
      const float d = globe::RayPointDistance(origin, direction, p);
      // The blocking sphere is 4 units smaller than the globe, so a ground point on the surface is
      // not hidden by the globe beneath it. A record not yet placed has its points at the origin
      // and is rejected here.
      if (d < best && !globe::SegmentNearOrigin(origin, p, 196.0f)) {
        best = d;
        hovered = GetSite(s).mCell;
      }
    }
  }
  return hovered;
}

void UpdateHoverBox(const RWorldMap& map) {
  WorldMapView& view = WorldMapView::Get();
  const int32_t s = view.mRequestedBoxSite;
  // The request is consumed whether or not a box results, so it has to be made again for each
  // frame; a recorded site of -1 means there is no current box.
  view.mRequestedBoxSite = view.mRecordedBoxSite = -1;
  if (s < 0 || !IsSiteOnMap(map, s) || size_t(s) >= Markers().size()) return;
  const V3 c = Markers()[size_t(s)].point;
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (int i = 0; i < 8; ++i) {
    // Bits 0, 1 and 2 of i choose the sign on x, y and z: i = 5 is (+13, -13, +13). If one corner
    // cannot be projected, the box is dropped.
    const V3 p = c + V3{(i & 1) ? 13.0f : -13.0f, (i & 2) ? 13.0f : -13.0f, (i & 4) ? 13.0f : -13.0f};
    float x, y;
    if (!worldmapdraw::ProjectToPixels(p, x, y)) return;
    x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
  }
  // The margin on each side is a quarter of the mean of width and height: 100 by 60 gives 20,
  // making the box 140 by 100.
  const float grow = 0.25f * 0.5f * ((x1 - x0) + (y1 - y0));
  const float box[4] = {x0 - grow, y0 - grow, x1 - x0 + 2 * grow, y1 - y0 + 2 * grow};
  const float cx = box[0] + box[2] / 2, cy = box[1] + box[3] / 2;
  if (cx < view.mRect[0] || cy < view.mRect[1] || cx > view.mRect[0] + view.mRect[2] || cy > view.mRect[1] + view.mRect[3])
    return;
  for (int k = 0; k < 4; ++k) view.mBox[k] = box[k];
  view.mRecordedBoxSite = s;
}

}  // namespace sitemarkers
