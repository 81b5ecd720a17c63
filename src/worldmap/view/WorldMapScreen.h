#pragma once
// What a screen that shows the world map calls: set the map's rectangle and
// the mouse, draw one frame of the globe there (its overlays, markers, the
// drag, and the hovered site with its tooltip request), read the hovered
// site, and end the frame (the map's input layer is active only in frames
// that drew it).

#include <cstdint>

namespace worldmapscreen {

// The map's rectangle in UI pixels; the globe is centred in it.
void SetViewRect(float x, float y, float width, float height);
// The pointer in UI pixels.
void SetMouse(int32_t x, int32_t y);
// One frame of the map in the current rectangle; the screen size in pixels.
void Draw(int32_t screenWidth, int32_t screenHeight);
// The site under the pointer in the last drawn frame, -1 for none.
int32_t HoveredSite();
// Once a frame after everything is drawn.
void EndFrame();

}  // namespace worldmapscreen
