/*
 * Shows the globe inside a rectangle of the screen. The rectangle and pointer are held in
 * WorldMapView until Draw turns the rectangle into a device viewport, applies the drag and renders
 * there. Draw raises a flag that EndFrame hands to the map and lowers, so Draw has to run before
 * EndFrame in the same frame.
 */
#include "worldmap/view/WorldMapScreen.h"

#include <algorithm>
#include <cmath>

#include "render/gfx/D3DDevice.h"

#include "worldmap/RWorldMap.h"
#include "worldmap/Sites.h"
#include "worldmap/view/GlobeView.h"
#include "worldmap/view/WorldMapDraw.h"

namespace worldmapscreen {

namespace {

bool gDrawn = false;
int32_t gLastX = 0, gLastY = 0;
bool gWasDragging = false;

// The drag: 4 x the pointer's movement over the screen height, per axis.
void DragGlobe(const RWorldMap& map, int32_t screenHeight) {
  const WorldMapView& view = WorldMapView::Get();
  if (map.IsDragging()) {
    // The first frame of a drag only records the pointer, so the globe does not jump from where
    // the last drag ended. At height 720, moving 90 pixels spins by 4 x 90 / 720 = 0.5.
    if (gWasDragging && screenHeight > 0) {
      const float h = float(screenHeight);
      globe::GlobeState::Get().AddSpin(4.0f * float(view.mMouseX - gLastX) / h, 4.0f * float(view.mMouseY - gLastY) / h);
    }
    gLastX = view.mMouseX, gLastY = view.mMouseY;
  }
  gWasDragging = map.IsDragging();
}

}  // namespace

void SetViewRect(float x, float y, float width, float height) {
  // A NaN or infinite value leaves the previous rectangle in place.
  if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(width) || !std::isfinite(height)) return;
  float* r = WorldMapView::Get().mRect;
  r[0] = x, r[1] = y, r[2] = width, r[3] = height;
}

void SetMouse(int32_t x, int32_t y) {
  WorldMapView& view = WorldMapView::Get();
  view.mMouseX = x, view.mMouseY = y;
}

void Draw(int32_t screenWidth, int32_t screenHeight) {
  RWorldMap& map = RWorldMap::Get();
  worldmapdraw::DrawState& s = worldmapdraw::State();
  const float* r = WorldMapView::Get().mRect;
  if (screenWidth <= 0 || screenHeight <= 0 || !D3DDevice || !(r[2] >= 1.0f) || !(r[3] >= 1.0f)) return;
  // The globe is drawn in a viewport over the map's rectangle, which the
  // device takes in its own pixels: the UI's scaled to the current one.
  const gfx::Viewport old = D3DDevice->GetViewport();
  // With a 1920 wide viewport and a 1280 wide UI, sx is 1.5 and a left edge of 100 lands at old.x
  // + 150.
  const float sx = float(old.width) / float(screenWidth), sy = float(old.height) / float(screenHeight);
  gfx::Viewport vp = old;
  vp.x = old.x + int(std::lround(r[0] * sx)), vp.y = old.y + int(std::lround(r[1] * sy));
  // Cut at the old viewport's right edge; a rectangle starting beyond it gets no positive width
  // and is not drawn.
  vp.width = std::min(int(std::lround(r[2] * sx)), old.x + old.width - vp.x);
  vp.height = std::min(int(std::lround(r[3] * sy)), old.y + old.height - vp.y);
  if (vp.width <= 0 || vp.height <= 0) return;
  D3DDevice->SetViewport(vp);
  D3DDevice->Clear(gfx::CLEAR_TARGET | gfx::CLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
  // These stay in UI pixels, the units of the mouse, unlike vp.
  s.viewX = r[0], s.viewY = r[1];
  s.screenWidth = std::max(1, int32_t(r[2])), s.screenHeight = std::max(1, int32_t(r[3]));
  DragGlobe(map, screenHeight);
  worldmapdraw::Render(map, 0);
  D3DDevice->SetViewport(old);
  gDrawn = true;
}

int32_t HoveredSite() {
  RWorldMap& map = RWorldMap::Get();
  const WorldMapView& view = WorldMapView::Get();
  if (!map.InGrid(view.mHoverX, view.mHoverY)) return -1;
  const Site* site = GetSiteOfCell(map.CellIndex(view.mHoverX, view.mHoverY));
  return site ? site->mIndex : -1;
}

void EndFrame() {
  RWorldMap::Get().mActive = gDrawn;
  gDrawn = false;
}

}  // namespace worldmapscreen
