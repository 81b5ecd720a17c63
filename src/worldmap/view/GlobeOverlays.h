#pragma once
// The pieces the world map's layers are drawn from: the fog over the cells,
// the three drifting cloud layers, hexagons and quads on the globe, the
// marker animations (pop-in, pulse rings, bobbing and raised icons, the
// altitude glow, beams and flares), the labels' push and lift, and the
// ribbon of the lander's path. Cell-wide passes hand map-plane points (u, v,
// layer height) to the drawing layer, which the world-map techniques wrap
// onto the globe; the marker pieces work on globe points and frames.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "worldmap/view/GlobeView.h"

class RWorldMap;
class Lander;
struct MapVertex;

namespace globe {

// An icon's texture corners and native size in pixels.
struct IconRect {
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
  float w = 0, h = 0;
};
// The icon sheet's rectangles belong to the HUD; the shell installs the
// source at start-up. Without one every icon reads as an empty rectangle.
using IconRectSource = bool (*)(int icon, IconRect& out);
void SetIconRectSource(IconRectSource source);
IconRect GetIconRect(int icon);

// The shared 0..1 draw of the process-wide generator.
float Rand01();

// ---- fog
// The fog's alphas of one cell: the centre from its own density F, corner k
// from the mean of F and the densities of neighbours (k + 5) mod 6 and k.
void FogAlphas(float density, const float neighbours[6], uint8_t& centre, uint8_t corners[6]);
void DrawFogOverlay(const RWorldMap& map);

// ---- clouds
struct CloudSchedule {
  int order[3];
  int newest;
  float age[3];   // by layer
  float fade[3];  // by layer
};
// The layers' order, ages and fades at real time t seconds.
CloudSchedule CloudScheduleAt(double realSeconds);
// The map triangle list is recorded once into a vertex list (colours, storm
// offsets as texture coordinates, plane points) that every layer replays.
void DrawCloudLayers(const std::vector<MapVertex>& vertices, const std::vector<uint32_t>& triangles, double realSeconds);
// The mesh is recorded again at the next draw.
void MarkCloudMeshDirty();

// ---- hexagons and quads (the caller has begun the primitive)
// The cell's hexagon from the map's corner vertices.
void DrawCellFromCorners(const std::vector<MapVertex>& vertices, int x, int y, float layerHeight);
void DrawHexQuads(float u, float v, float scale, float layerHeight);
void DrawBillboard(V3 c, const Frame& f, float a, float b, float s0, float t0, float s1, float t1, bool darken);
void DrawBillboardSquare(V3 c, const Frame& f, float half, float s0, float t0, float s1, float t1, bool darken);
void DrawIconBillboard(int icon, V3 c, const Frame& f, float half);
void DrawRotatedIcon(int icon, V3 c, const Frame& f, float angle, float scale);
void DrawPlaneArrow(const GlobeState& g, float u, float v, float du, float dv, const IconRect& r);
void DrawQuad3D(V3 c, V3 a, V3 b, float s0, float t0, float s1, float t1);
// The camera-facing frame: the camera's right and backward axes, which span
// the screen (the camera looks along its up axis), and the normal towards
// the eye.
Frame CameraFrame(const GlobeState& g);

// ---- markers
void DrawBobbingIcon(int icon, V3 p, const Frame& f, double realSeconds);
void DrawRaisedIcon(int icon, V3 p, const Frame& f);
// The pop-in scale at progress t: 1 at t = 1.
float PopScale(float t);
void DrawPopMarker(float t, V3 p, const Frame& f, float size, double realSeconds);
struct PulseRing {
  float size;   // half-size of the outer billboard
  int alpha;    // of each of the two billboards
};
PulseRing PulseRingAt(double realSeconds, int ring, float scale);
void DrawPulseRings(V3 p, const Frame& f, float scale, double realSeconds);
void WobblePoint(float& u, float& v, double realSeconds);
void DrawAltitudeGlow(const GlobeState& g, V3 p);
void DrawBeam(const GlobeState& g, V3 from, V3 to, float width, uint32_t colourA, uint32_t colourB);
// Moves level towards target at one unit a second and draws the flare.
void DrawSiteFlare(const GlobeState& g, float u, float v, float target, float& level, uint32_t colourA,
                   uint32_t colourB, float scale, float frameSeconds, double realSeconds);

// ---- labels
struct MarkerLabel {
  V3 anchor;     // the marker point before the lift
  V3 base;       // the horizon placement's point
  float blend = 1.0f;
  float push = 0.0f, lift = 0.0f;
  V3 drawn;      // where the label is drawn
  V3 axisA, axisB;
};
void LabelPush(const GlobeState& g, const MarkerLabel& a, MarkerLabel& b);
void LabelMotion(const GlobeState& g, MarkerLabel& label, float frameSeconds);

// ---- the lander's path and the end of the globe
// The ribbon's two vertices at path point i: (u - 3 dv, v + 3 du) and (u + 3 dv, v - 3 du).
void RibbonSides(const std::vector<float>& us, const std::vector<float>& vs, size_t i, float width, float out[4]);
// A ribbon of the given half-width along the points, in the travel-path
// texture, each point's pair of vertices in the colour the function gives.
using RibbonColour = uint32_t (*)(size_t point, size_t count, const void* context);
void DrawRibbon(const std::vector<float>& us, const std::vector<float>& vs, float width, float layerHeight,
                RibbonColour colour, const void* context);
void DrawLanderPath(const Lander& lander, float layerHeight);
void EndGlobeRender(bool viewMask);

}  // namespace globe
