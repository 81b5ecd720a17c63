#pragma once
// The strategic world map drawn: the planet with its zoom and focus
// animation, the layers on its surface (clouds over the storm-coloured map
// mesh, the unreachable stripes, the fog, the cell marks and the reach
// frontier), the hover path, and the site and lander markers; and the pick
// of the hovered site under the mouse ray. The world map's state is the
// simulation's RWorldMap; what is drawn of it lives here, so the members the
// map's drawing is known by (RWorldMap::Render, DrawPlanet, PickHover,
// BuildMapMesh, RelaxVertices, DrawUnreachable, DrawFlatCells,
// DrawFrontierEdges, UpdateHover, DrawHoverPath) are the functions of
// namespace worldmapdraw, each taking the map.
//
// The sky and the planet are balls of quads made here (the sky at radius
// 700 round the eye, the planet at the globe's radius of 200, so that the
// layers at their heights lie just above it), not the renderer's built-in
// ball models.

#include <cstdint>
#include <vector>

#include "platform/xmath/XMath.h"
#include "worldmap/MapCell.h"
#include "worldmap/view/GlobeView.h"

class RWorldMap;

namespace worldmapdraw {

// Per-frame and lasting values of the drawing.
struct DrawState {
  float landerGlow = 0.0f;
  bool landerHasTarget = false;
  float zoom = 0.0f;  // the smoothed zoom z
  int32_t hoverCell = -1;
  bool meshBuilt = false;
  bool justLoaded = false;
  std::vector<uint32_t> triangles;  // the map triangle list
  globe::FlatMapTransform flat;
  float lastRect[2] = {-1, -1};
  // Set by the screen that shows the map: the projection's shift in screen
  // units (x is divided by the aspect ratio).
  float projectionOffset[2] = {0, 0};
  bool viewMask = false;
  // The camera of this frame, for picking and markers.
  xm::Matrix view, projection;
  globe::V3 rayOrigin, rayDirection;
  bool rayValid = false;
  float pickedPlane[2] = {0, 0};
  // The focus animation's last target and progress.
  MapPoint focusTarget{-1e9f, -1e9f};
  float focusProgress = 0.0f;
  // Real and frame time of this frame.
  double realSeconds = 0.0;
  float frameSeconds = 0.0f;
  // The viewport the globe is drawn in, in pixels: its top-left corner and size.
  float viewX = 0, viewY = 0;
  int32_t screenWidth = 1280, screenHeight = 720;
};
DrawState& State();

// ---- the maths of the frame, without drawing
float ZoomValue(int32_t level);
// z moves towards the zoom value at rate 2 per second.
float SmoothZoom(float z, float value, float frameSeconds);
float CameraDistance(float z);
float FieldOfView(float z);
// The projection of the map's camera: left-handed, x mirrored, shifted.
xm::Matrix MapProjection(float z, float aspect, float offsetX, float offsetY);
xm::Matrix MapView(float z);
// The storm palette's colour before the contour bands.
uint32_t MeshBaseColour(int32_t level, float y);
// The vertex colour of the map mesh at a plane point for a storm level,
// with the contour bands of a grid of the given size.
uint32_t MeshColour(int32_t level, float x, float y, int32_t width, int32_t height);
// Storm-level offset of a cell's mesh vertices.
void StormOffset(int32_t level, float& dx, float& dy);
// The focus animation's blend weight at progress p.
float FocusWeight(float p);
// One frame of the focus animation: p, the selection at p > 0.333 and the
// lander's trip at p > 0.666.
void StepFocus(RWorldMap& map, float frameSeconds);

// ---- the frame
// RWorldMap::Render: the frame on the screen's map rectangle (pixels).
void Render(RWorldMap& map, int gameFlag);
void DrawPlanet(RWorldMap& map);
void PickHover(RWorldMap& map);
void BuildMapMesh(RWorldMap& map);
void RelaxVertices(RWorldMap& map);
void DrawUnreachable(RWorldMap& map);
void DrawFlatCells(RWorldMap& map);
void DrawFrontierEdges(RWorldMap& map, int32_t x, int32_t y);
void UpdateHover(RWorldMap& map);
void DrawHoverPath(RWorldMap& map, int32_t cell, float alpha);

// The map-plane point under a screen pixel (the last frame's camera); false
// when the ray misses everything.
bool ScreenRay(float px, float py, globe::V3& origin, globe::V3& direction);
// A globe point on the screen in pixels; false behind the camera.
bool ProjectToPixels(globe::V3 p, float& x, float& y);

}  // namespace worldmapdraw
