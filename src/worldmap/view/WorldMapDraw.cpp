/*
 * Draws one frame of the world map. Render reads the clock, advances the lander glow, frontier and
 * fog, and calls DrawPlanet, which settles zoom, orientation and matrices, picks the hovered site
 * and paints sky, ring, halo and planet. Outside a masked view, Render then stacks the layers,
 * hover path, markers and tooltip on top. DrawState and GlobeState carry the shared values, above
 * all mStart, the orientation the frame is drawn and picked with, and mLayerHeight, which sets how
 * far above the surface things are placed. The matrices and technique DrawPlanet pushes stay in
 * force until EndGlobeRender.
 */
#include "worldmap/view/WorldMapDraw.h"

#include <algorithm>
#include <cmath>

#include "app/cameras/Easing.h"
#include "app/clock/GameClock.h"
#include "core/math/Colour.h"
#include "core/math/Quat.h"
#include "core/tweaks/TweakVal.h"
#include "core/tweaks/Tweaks.h"
#include "gui/text/TextServices.h"
#include "gui/tree/UIColours.h"
#include "platform/gfx/Effect.h"
#include "render/gfx/Gfx.h"
#include "render/gfx/Technique.h"
#include "render/sky/Sky.h"
#include "render/textures/Texturehandler.h"
#include "worldmap/Lander.h"
#include "worldmap/RWorldMap.h"
#include "worldmap/SiteBookkeeping.h"
#include "worldmap/view/GlobeOverlays.h"
#include "worldmap/view/SiteMarkers.h"

namespace worldmapdraw {

using globe::GlobeState;
using globe::V3;

namespace {

constexpr float kZoomTable[5] = {-0.5f, -0.1f, 0.3f, 0.75f, 1.2f};

// Sends the product of the matrices as they are at the call, so it has to be repeated after a
// matrix load or a change of technique.
void SetWVP() {
  if (gfx::Effect* fx = Gfx::GetEffect()) {
    fx->SetMatrix("g_mWVP", &Gfx::GetWorldViewProj().m[0][0]);
    fx->CommitChanges();
  }
}

// The developer switches of the layers, registered on first use with no
// key and on.
enum LayerToggle { kCloudLayers, kUnreachable, kGridGlow, kCells };
// The records are indexed by LayerToggle, so the table must stay in the enum's order.
bool Toggle(LayerToggle which) {
  static TweakToggleRec toggles[4] = {{"3d.SpitLayers", -1, 1},
                                      {"3d.SpitUnreachable", -1, 1},
                                      {"3d.GridGlow", -1, 1},
                                      {"3d.SpitCells", -1, 1}};
  return toggles[which].IsOn();
}

// A lat-long ball of the given radius round the origin, texture u round the
// pole and v from pole to pole, each vertex lit by the colour function.
template <typename Light>
void DrawBall(float radius, int rings, int segments, Light light) {
  Gfx::Begin(Gfx::GFX_QUADS);
  for (int r = 0; r < rings; ++r) {
    for (int s = 0; s < segments; ++s) {
      // The last segment uses s + 1 == segments, which gives texture u = 1 rather than 0, so the
      // texture does not run backwards across the seam.
      const int corners[4][2] = {{r, s}, {r, s + 1}, {r + 1, s + 1}, {r + 1, s}};
      for (const auto& c : corners) {
        const float theta = globe::kPi * float(c[0]) / float(rings);
        const float phi = 2.0f * globe::kPi * float(c[1]) / float(segments);
        const V3 n{std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi), std::cos(theta)};
        // The colour function receives the unit normal, before the radius is applied.
        Gfx::SetColour(light(n));
        Gfx::SetTexCoord(float(c[1]) / float(segments), float(c[0]) / float(rings));
        Gfx::Vertex3(n.x * radius, n.y * radius, n.z * radius);
      }
    }
  }
  Gfx::End();
}

uint32_t Grey(float f, uint32_t alpha) {
  const uint32_t g = uint32_t(std::clamp(f, 0.0f, 1.0f) * 255.0f);
  return alpha << 24 | g << 16 | g << 8 | g;
}

// The orientation that turns the plane point towards the camera, its pole
// up on the screen, built as the upright pull builds its target (up = the
// view axis, side = up x pole, forward = side x up), so that the pull keeps
// it. Minus row 1 of its inverse is the direction towards the eye.
xm::Matrix FacingOrientation(MapPoint p) {
  const V3 up = globe::PlaneNormal(p.u, p.v) * -1.0f;
  // Needs up not to be parallel to the z axis, or the cross product is zero and gives no side.
  const V3 side = globe::Normalise(globe::Cross(up, {0, 0, 1}));
  const V3 forward = globe::Normalise(globe::Cross(side, up));
  xm::Matrix inv = xm::Identity();
  const V3 rows[3] = {side, up, forward};
  for (int r = 0; r < 3; ++r) inv.m[r][0] = rows[r].x, inv.m[r][1] = rows[r].y, inv.m[r][2] = rows[r].z;
  // The three rows are perpendicular unit vectors, so the transpose is the inverse.
  return xm::Transpose(inv);
}

// The tweaks that place the planet in a masked view, registered on first use.
struct MaskedPlanet {
  // The angles are in degrees and turned to radians in DrawPlanet; the fourth entry is not an
  // angle but the planet's scale.
  float position[4] = {96.98279f, -148.70688f, -75.43106f, 0.0f};
  float angles[4] = {-70.60345f, -154.39655f, -112.5f, 1.0f};
};
const MaskedPlanet& MaskedPlanetPlace() {
  // Static because AddParam is given the addresses of its arrays, which must outlive this call.
  static MaskedPlanet planet;
  static TweakOnce registered;
  if (registered.Due()) {
    static const float lo[4] = {-500, -500, -500, 0}, hi[4] = {500, 500, 500, 0};
    Tweaks::AddParam("arena.PlanetPos", planet.position, lo, hi, "X", "Y", "Z", nullptr, 3);
    static const float alo[4] = {-180, -180, -180, 0}, ahi[4] = {180, 180, 180, 5};
    Tweaks::AddParam("arena.PlanetAng", planet.angles, alo, ahi, "RotX", "RotY", "RotZ", "Size", 4);
  }
  return planet;
}

}  // namespace

DrawState& State() {
  static DrawState state;
  return state;
}

// Levels outside the table take its nearest end.
float ZoomValue(int32_t level) { return kZoomTable[std::clamp(level, 0, 4)]; }

float SmoothZoom(float z, float value, float frameSeconds) {
  const float dt = std::clamp(std::isfinite(frameSeconds) ? frameSeconds : 0.0f, 0.0f, 0.5f);
  return z * (1.0f - 2.0f * dt) + value * 2.0f * dt;
}

// Negative because the eye sits on the -y side: -800 at z = 0 and -600 at z = 1.
float CameraDistance(float z) { return -600.0f * z - 800.0f * (1.0f - z); }
float FieldOfView(float z) { return 0.2f * globe::kPi * z + 0.3f * globe::kPi * (1.0f - z); }

xm::Matrix MapProjection(float z, float aspect, float offsetX, float offsetY) {
  const float a = aspect > 0.0f && std::isfinite(aspect) ? aspect : 16.0f / 9.0f;
  // The far plane lies 600 units beyond the globe's centre: at z = 0 it is 1400 from the eye.
  xm::Matrix p = xm::PerspectiveFovLH(FieldOfView(z), a, 50.0f, 600.0f - CameraDistance(z));
  for (int c = 0; c < 3; ++c) p.m[0][c] = -p.m[0][c];
  // Applied after the projection, the translation is multiplied by w and becomes a constant screen
  // shift once divided. Dividing x by the aspect makes equal offsets move the picture by equal
  // pixels both ways.
  return p * xm::Translation(offsetX / a, offsetY, 0.0f);
}

// The eye sits on the y axis at the camera distance (which is negative),
// looking along +y at the centre with z up on the screen; the globe's up
// axis (row 1 of its inverse) is therefore the view axis, and its forward
// axis the screen's up. The projection's mirrored x keeps +x to the right.
xm::Matrix MapView(float z) { return xm::LookAtLH({0, CameraDistance(z), 0}, {0, 0, 0}, {0, 0, 1}); }

// The offset a storm level contributes to the mesh; BuildMapMesh sums it into the x and y of the
// vertices' n.
void StormOffset(int32_t level, float& dx, float& dy) {
  static constexpr float kOffsets[5][2] = {{0.2f, 0.2f}, {0, 1}, {-1, 1}, {-2, 0}, {-2, -2}};
  const int32_t l = std::clamp(level, 0, 4);
  dx = kOffsets[l][0], dy = kOffsets[l][1];
}

uint32_t MeshBaseColour(int32_t level, float y) {
  static constexpr uint32_t kPalette[6] = {0xFFEE5E, 0xB08900, 0x805400, 0x3F2A00, 0x3F0000, 0x1F0000};
  const int32_t l = std::clamp(level, 0, 4);
  // The limits keep the conversion to int32_t defined for huge y, and a non-finite y counts as 0.
  const float shade = std::isfinite(y) ? std::clamp(-197.0f * y, -1e9f, 1e9f) : 0.0f;
  // The remainder makes the shade repeat along y, and a negative remainder is cut to 0. At y = 1,
  // 255 + 197 = 452 gives 196; at y = -2, 255 - 394 = -139 gives 0.
  int32_t t = (255 - int32_t(shade)) % 256;
  if (t < 0) t = 0;
  // l + 1 reaches 5, which is why five levels need six palette entries.
  return LerpARGB(kPalette[l], kPalette[l + 1], t);
}

uint32_t MeshColour(int32_t level, float x, float y, int32_t width, int32_t height) {
  uint32_t c = MeshBaseColour(level, y);
  float W = 23.0f * float(width);
  // Half a cell step is added when the height is odd.
  if ((height - 2) % 2 != 0) W += 11.5f;
  const float Y = 10.0f * float(height - 4);
  const float pi = globe::kPi;
  const float T = std::cos(5.0f * pi * x / W) * 20.0f + 25.0f;
  // D is the distance in y from a wavy line near Y, and T, between 5 and 45, is the band width
  // there. At x = 0, T is 45: below 45 the brown tint applies, from 45 to 90 a light one, and from
  // 180 to 202.5 a fainter light one.
  const float D = std::fabs(40.0f * std::sin(2.0f * pi * x / W) + y + 5.0f * std::cos(57.7f * pi * (x + 0.321f * y) / W) - Y);
  if (D < T) c = LerpARGB(c, 0x654321, 128);
  else if (D < 2.0f * T) c = LerpARGB(c, 0xFFFFFF, 96);
  else if (D >= 4.0f * T && D < 4.5f * T) c = LerpARGB(c, 0xFFFFFF, 64);
  const uint32_t red = (c >> 16) & 0xFFu;
  // Blends towards a grey made from the red channel alone, which takes out part of the colour.
  c = LerpARGB(c, red << 16 | red << 8 | red, 128);
  // The vertex colour is opaque; the palette carries no alpha.
  return 0xFF000000u | (c & 0xFFFFFFu);
}

// Rises fast and settles slowly before SmoothStep is applied: p = 0.5 already gives 0.75.
float FocusWeight(float p) {
  const float q = 1.0f - p;
  return SmoothStep(1.0f - q * q);
}

// Advances the turn towards the look target and leaves the frame's orientation in mStart. During
// the turn mOrientation stays as it was, so the blend runs from a fixed start; without a turn
// mStart simply equals it.
void StepFocus(RWorldMap& map, float frameSeconds) {
  GlobeState& g = GlobeState::Get();
  WorldMapView& view = WorldMapView::Get();
  g.mStart = g.mOrientation;
  float p = map.FocusProgress();
  // Zero progress means no turn is running; the negated test also stops on NaN.
  if (!(p >= 0.000000001f)) return;
  // A new look (another target, or the progress started again) turns
  // towards its own orientation.
  DrawState& s = State();
  const MapPoint target = map.LookTarget();
  // Progress lower than the value stored last frame means the turn was restarted. The target
  // orientation is worked out just on a change, not in each frame.
  if (p < s.focusProgress || target.u != s.focusTarget.u || target.v != s.focusTarget.v)
    g.mFocus = FacingOrientation(target);
  s.focusTarget = target;
  // A full turn takes two seconds, and a single frame adds at most 0.25.
  p += 0.5f * std::clamp(std::isfinite(frameSeconds) ? frameSeconds : 0.0f, 0.0f, 0.5f);
  if (p >= 1.0f) {
    // Storing the target in mOrientation makes the turn last; otherwise the globe would jump back
    // once progress returns to 0.
    g.mOrientation = g.mStart = g.mFocus;
  } else {
    const float w = FocusWeight(p);
    MatrixBlend(g.mStart, g.mOrientation, g.mFocus, w, w);
  }
  // The pending cell is cleared as it is used, so the zoom and selection are applied once and the
  // user can change them during the rest of the turn.
  if (p > 0.333f && view.mPendingFocusCell >= 0) {
    view.mZoomLevel = 2;
    view.mSelectedCell = view.mPendingFocusCell;
    view.mPendingFocusCell = -1;
  }
  if (p > 0.666f && view.mPendingTravelTarget >= 0) {
    view.mZoomLevel = 3;
    LanderGoto(view.mPendingTravelTarget, true);
  }
  // The reset comes after both threshold tests, so the last step still passes them before progress
  // returns to idle.
  if (p >= 1.0f) {
    p = 0.0f;
    view.mPendingTravelTarget = -1;
  }
  s.focusProgress = p;
  map.SetFocusProgress(p);
}

// The order is binding: the zoom gives the projection and view, StepFocus gives mStart, and the
// axes, the eye and PickHover are all derived from these.
void DrawPlanet(RWorldMap& map) {
  DrawState& s = State();
  GlobeState& g = GlobeState::Get();
  WorldMapView& view = WorldMapView::Get();
  const float dt = s.frameSeconds;
  g.Update(dt, s.viewMask);
  s.zoom = SmoothZoom(s.zoom, ZoomValue(view.mZoomLevel), dt);
  view.mCameraDistance = CameraDistance(s.zoom);
  view.mZoomValue = s.zoom;
  // The height is raised to at least 1 so that a zero-sized screen does not divide by zero.
  const float aspect = float(s.screenWidth) / float(std::max(s.screenHeight, 1));
  s.projection = MapProjection(s.zoom, aspect, s.projectionOffset[0], s.projectionOffset[1]);
  s.view = MapView(s.zoom);

  StepFocus(map, dt);
  g.SetAxesFrom(g.mStart);
  xm::Matrix inv;
  if (!xm::Inverse(inv, g.mStart)) inv = xm::Identity();
  // The globe is turned by the world matrix, so the eye is brought into the globe's own space by
  // the inverse orientation; the lighting and overlays work in that space.
  const xm::Vector3 eye = xm::TransformCoord({0, CameraDistance(s.zoom), 0}, inv);
  g.mEye = {eye.x, eye.y, eye.z};

  // A masked view keeps the camera its caller set; EndGlobeRender pops the
  // two stacks only when they were pushed here.
  if (!s.viewMask) {
    Gfx::MatrixMode(Gfx::GFX_PROJECTION);
    Gfx::PushMatrix();
    Gfx::LoadMatrix(s.projection);
    Gfx::MatrixMode(Gfx::GFX_VIEW);
    Gfx::PushMatrix();
    Gfx::LoadMatrix(s.view);
  }
  Gfx::MatrixMode(Gfx::GFX_WORLD);
  Gfx::PushMatrix();
  // Picking needs this frame's projection, view and mStart, which are complete by now.
  PickHover(map);

  // The sky ball is seen from inside and the mirrored projection reverses the winding, so face
  // culling would remove the wrong sides.
  Gfx::Disable(Gfx::GFX_CULL_FACE);
  Gfx::Disable(Gfx::GFX_ALPHA_TEST);
  Gfx::Enable(Gfx::GFX_DEPTH_TEST);
  // The backdrop writes no depth, so it cannot hide the planet or the layers drawn after it.
  Gfx::DepthMask(false);
  const Texturehandler* textures = Texturehandler::Get();
  // a. The sky, centred on the eye so that it never comes nearer.
  {
    Gfx::MatrixMode(Gfx::GFX_VIEW);
    Gfx::PushMatrix();
    xm::Matrix centred = s.view;
    // Row 3 holds the translation; clearing it keeps the camera's rotation alone.
    centred.m[3][0] = centred.m[3][1] = centred.m[3][2] = 0.0f;
    Gfx::LoadMatrix(centred);
    Gfx::MatrixMode(Gfx::GFX_WORLD);
    Gfx::LoadMatrix(xm::Scaling(700, 700, 700) * xm::RotationX(globe::kPi / 3) * xm::RotationZ(globe::kPi / 6) *
                    xm::RotationY(globe::kPi / 3));
    TechniqueScope sky("RenderTex");
    Gfx::BindTexture(0, textures ? textures->gettextureid(TEX_STARS) : -1);
    SetWVP();
    DrawBall(1.0f, 16, 32, [](V3) { return 0xFFFFFFFFu; });
    Gfx::MatrixMode(Gfx::GFX_VIEW);
    Gfx::PopMatrix();
    Gfx::MatrixMode(Gfx::GFX_WORLD);
  }
  // b. The moons.
  Sky::RenderMoons(true);
  // Stated again so that the ring does not depend on the state RenderMoons leaves behind.
  Gfx::Disable(Gfx::GFX_ALPHA_TEST);
  Gfx::DepthMask(false);
  // c. The orbit ring.
  {
    Gfx::LoadMatrix(xm::Scaling(300, 300, 300) * xm::RotationY(10.0f * globe::kPi / 180.0f));
    TechniqueScope ring("RenderWorldDirectCol");
    SetWVP();
    // Two strips run from the same circle, one to each side of its plane, fading from alpha 0x20
    // at the circle to 0 at the outer edge, 0.5 * 300 = 150 units away.
    for (float side : {-0.5f, 0.5f}) {
      Gfx::Begin(Gfx::GFX_TRIANGLE_STRIP);
      // Runs to 64 inclusive so that the last pair falls on the first and closes the ring.
      for (int i = 0; i <= 64; ++i) {
        const float a = 2.0f * globe::kPi * float(i) / 64.0f;
        Gfx::SetColour(0x20FFA080u);
        Gfx::Vertex3(std::cos(a), std::sin(a), 0.0f);
        Gfx::SetColour(0x000000FFu);
        Gfx::Vertex3(std::cos(a), std::sin(a), side);
      }
      Gfx::End();
    }
  }
  // d. The planet's place: in a masked view (the battle's sky) the tweaks'
  // position, angles and size; otherwise the globe's orientation.
  if (s.viewMask) {
    const MaskedPlanet& m = MaskedPlanetPlace();
    const float rad = globe::kPi / 180.0f;
    // Factors apply from left to right: the translation precedes the rotations, so the angles also
    // swing the planet's position round the origin.
    Gfx::LoadMatrix(xm::Scaling(m.angles[3], m.angles[3], m.angles[3]) *
                    xm::Translation(m.position[0], m.position[1], m.position[2]) * xm::RotationX(m.angles[0] * rad) *
                    xm::RotationY(m.angles[1] * rad) * xm::RotationZ(m.angles[2] * rad));
  } else {
    Gfx::LoadMatrix(g.mStart);
  }
  // e. The halo in the screen's plane (the world's XZ plane).
  {
    TechniqueScope halo("RenderWorldHalo");
    Gfx::BindTexture(0, textures ? textures->gettextureid(TEX_ICONS) : -1);
    SetWVP();
    const globe::IconRect glow = globe::GetIconRect(1);
    Gfx::SetColour(0x50FFB070u);
    Gfx::Begin(Gfx::GFX_QUADS);
    globe::DrawBillboardSquare({0, 0, 0}, globe::CameraFrame(g), 250.0f, glow.u0, glow.v0, glow.u1, glow.v1, false);
    Gfx::End();
  }
  // f. The planet, lit from the upper left of the camera; the masked view's
  // orbit technique takes its world matrix, the eye and its surface.
  {
    // The planet does write depth. With culling off its far half is drawn too, and depth keeps
    // that half, and later whatever lies beyond the horizon, behind the near half.
    Gfx::DepthMask(true);
    TechniqueScope planet(s.viewMask ? "RenderWorldDirectOrbit" : "RenderWorldDirect");
    const int surface = LoadTexture(s.viewMask ? "Clouds/surf.BMP" : "Tex/Planet.BMP");
    Gfx::BindTexture(0, surface);
    if (gfx::Effect* fx = Gfx::GetEffect(); fx && s.viewMask) {
      fx->SetMatrix("g_mWorld", &Gfx::GetWorldMatrix().m[0][0]);
      const float eyeVector[4] = {g.mEye.x, g.mEye.y, g.mEye.z, 1.0f};
      fx->SetVector("g_vEye", eyeVector);
      if (const Texturehandler* handler = Texturehandler::Get()) fx->SetTexture("g_txScene", handler->GetTexture(surface));
    }
    SetWVP();
    // Built from the camera axes, so the lit side stays put on the screen while the globe turns.
    const V3 light = globe::Normalise(g.mRight * -0.5f + g.mUp * 0.6f + g.mBackward * 0.8f);
    DrawBall(globe::kRadius, 32, 64, [&](V3 n) {
      const float l = std::max(globe::Dot(n, light), 0.0f);
      // The unlit side keeps a quarter of the brightness, 63 of 255; from l of about 0.88 the
      // value is clamped to full white.
      return Grey(0.25f + 0.85f * l, 255);
    });
    Gfx::DepthMask(false);
  }
  // g. The layers.
  Gfx::PushTechnique("RenderWorld");
  SetWVP();
  g.mLayerHeight = 0.0f;
}

void PickHover(RWorldMap& map) {
  DrawState& s = State();
  WorldMapView& view = WorldMapView::Get();
  // Needs the matrices of this frame, because it projects the marker through ProjectToPixels.
  sitemarkers::UpdateHoverBox(map);
  // Cleared before the ray is tested, so a mouse position without a valid ray leaves no old hover
  // behind.
  view.mHoverX = view.mHoverY = -1;
  V3 origin, dir;
  s.rayValid = ScreenRay(float(view.mMouseX), float(view.mMouseY), origin, dir);
  if (!s.rayValid) return;
  s.rayOrigin = origin, s.rayDirection = dir;
  const float hit = globe::RaySphere(origin, dir, globe::kRadius);
  V3 point;
  if (hit >= 0.0f) {
    point = origin + dir * hit;
  } else {
    // On a miss, takes the ray's point closest to the centre, so that the plane point follows the
    // globe's edge; a centre behind the ray counts as distance 0.
    point = origin + dir * std::max(-globe::Dot(origin, dir), 0.0f);
  }
  float u, v;
  if (globe::GlobeToPlane(point, u, v)) s.pickedPlane[0] = u, s.pickedPlane[1] = v;
  // The hovered cell comes from the site markers alone; the picked plane point above does not
  // decide it.
  const int32_t cell = sitemarkers::PickSite(map, origin, dir);
  if (cell >= 0) {
    const GridPos c = map.CellCoords(cell);
    view.mHoverX = c.x, view.mHoverY = c.y;
  }
}

// Gives the ray in the globe's own space, the space the marker points are kept in, because the
// inverted product begins with mStart.
bool ScreenRay(float px, float py, V3& origin, V3& direction) {
  const DrawState& s = State();
  if (!std::isfinite(px) || !std::isfinite(py) || s.screenWidth <= 0 || s.screenHeight <= 0) return false;
  const xm::Matrix wvp = GlobeState::Get().mStart * s.view * s.projection;
  xm::Matrix inv;
  if (!xm::Inverse(inv, wvp)) return false;
  // Maps pixels to -1..1 with y upwards: on a 1000 wide screen with viewX 0, px 750 gives 0.5, and
  // the top row gives y = 1.
  const float x = 2.0f * (px - s.viewX) / float(s.screenWidth) - 1.0f;
  const float y = 1.0f - 2.0f * (py - s.viewY) / float(s.screenHeight);
  auto unproject = [&](float z) {
    const xm::Vector4 p = {x * inv.m[0][0] + y * inv.m[1][0] + z * inv.m[2][0] + inv.m[3][0],
                           x * inv.m[0][1] + y * inv.m[1][1] + z * inv.m[2][1] + inv.m[3][1],
                           x * inv.m[0][2] + y * inv.m[1][2] + z * inv.m[2][2] + inv.m[3][2],
                           x * inv.m[0][3] + y * inv.m[1][3] + z * inv.m[2][3] + inv.m[3][3]};
    return p.w != 0.0f ? V3{p.x / p.w, p.y / p.w, p.z / p.w} : V3{0, 0, 0};
  };
  // Depth 0 is the near plane and 1 the far plane, so the ray starts on the near plane and not at
  // the eye.
  origin = unproject(0.0f);
  direction = globe::Normalise(unproject(1.0f) - origin);
  // Normalise gives length 1 or 0, so the 0.5 test rejects a ray whose two ends coincide.
  return std::isfinite(origin.x) && std::isfinite(direction.x) && globe::Length(direction) > 0.5f;
}

bool ProjectToPixels(V3 p, float& x, float& y) {
  const DrawState& s = State();
  const xm::Matrix wvp = GlobeState::Get().mStart * s.view * s.projection;
  const xm::Vector4 c = xm::Transform({p.x, p.y, p.z}, wvp);
  // A point at or behind the eye has no position on the screen; x and y are left untouched.
  if (!(c.w > 1e-6f)) return false;
  x = s.viewX + (c.x / c.w * 0.5f + 0.5f) * float(s.screenWidth);
  y = s.viewY + (0.5f - c.y / c.w * 0.5f) * float(s.screenHeight);
  return std::isfinite(x) && std::isfinite(y);
}

// Builds a fan of six triangles round the centre of each inner cell, leaving out the grid's
// border. The vertices' n serves as an accumulator: x and y sum the storm offsets, z holds the
// storm level. With no vertices it returns before meshBuilt is set, so Render tries again next
// frame.
void BuildMapMesh(RWorldMap& map) {
  DrawState& s = State();
  std::vector<MapVertex>& vertices = map.Vertices();
  if (vertices.empty()) return;
  s.triangles.clear();
  for (MapVertex& v : vertices) v.n[0] = v.n[1] = v.n[2] = 0.0f;
  for (int32_t y = 1; y + 1 < map.Height(); ++y) {
    for (int32_t x = 1; x + 1 < map.Width(); ++x) {
      const int32_t level = map.Cell(map.CellIndex(x, y)).mStormLevel;
      float dx, dy;
      StormOffset(level, dx, dy);
      const size_t centre = size_t(kCentreBlockStart) + size_t(map.CellIndex(x, y));
      if (centre >= vertices.size()) continue;
      // A corner gathers one offset from each cell that meets there, three inside a hex grid, so
      // the centre takes its own three times to be on the same scale.
      vertices[centre].n[0] = 3.0f * dx, vertices[centre].n[1] = 3.0f * dy, vertices[centre].n[2] = float(level);
      const bool odd = (x & 1) != 0;
      const int32_t* offsets = odd ? RWorldMap::CornerOffsetsOdd() : RWorldMap::CornerOffsetsEven();
      // An odd column starts two corners earlier and has its own offset table to match.
      const int32_t base = y * kCornerStride + 2 * x - (odd ? 2 : 0);
      for (int32_t k = 0; k < 6; ++k) {
        const int32_t a = base + offsets[k], b = base + offsets[(k + 1) % 6];
        if (a < 0 || b < 0 || size_t(a) >= vertices.size() || size_t(b) >= vertices.size()) continue;
        s.triangles.push_back(uint32_t(centre));
        s.triangles.push_back(uint32_t(a));
        s.triangles.push_back(uint32_t(b));
        MapVertex& corner = vertices[size_t(a)];
        // A corner shared by several cells takes the highest level among them, and the colour pass
        // below reads that level.
        corner.n[2] = std::max(corner.n[2], float(level));
        corner.n[0] += dx, corner.n[1] += dy;
      }
    }
  }
  for (MapVertex& v : vertices) v.colour = MeshColour(int32_t(v.n[2]), v.u, v.v, map.Width(), map.Height());
  s.meshBuilt = true;
  globe::MarkCloudMeshDirty();
}

// Smooths the borders between cells that differ in storm level or exploration. Forces are gathered
// from the unmoved positions and then applied together, so the result of a round does not depend
// on the order of cells.
void RelaxVertices(RWorldMap& map) {
  std::vector<MapVertex>& vertices = map.Vertices();
  if (vertices.empty()) return;
  std::vector<float> force(vertices.size() * 2);
  for (int iteration = 0; iteration < 3; ++iteration) {
    std::fill(force.begin(), force.end(), 0.0f);
    for (int32_t y = 0; y < map.Height(); ++y) {
      for (int32_t x = 0; x < map.Width(); ++x) {
        const MapCell& c = map.Cell(map.CellIndex(x, y));
        for (int32_t d = 0; d < 6; ++d) {
          const GridPos n = RWorldMap::Neighbour(x, y, d);
          if (!map.InGrid(n.x, n.y)) continue;
          const MapCell& o = map.Cell(map.CellIndex(n.x, n.y));
          // Edges between like cells add no force, so the inside of a uniform area keeps its
          // shape.
          if (o.mStormLevel == c.mStormLevel && o.Has(CELL_EXPLORED) == c.Has(CELL_EXPLORED)) continue;
          int32_t a, b;
          RWorldMap::EdgeCorners({x, y}, n, a, b);
          if (a < 0 || b < 0 || size_t(a) >= vertices.size() || size_t(b) >= vertices.size()) continue;
          const float w = vertices[size_t(b)].u - vertices[size_t(a)].u;
          const float v = vertices[size_t(b)].v - vertices[size_t(a)].v;
          // Each end gets a push across the edge and a tenth of the edge as a pull towards the
          // other end. For a = (0,0), b = (10,0), a gets (1,-20) and b (-1,-20). If the
          // neighbour's visit returns the corners swapped, the pushes cancel and (2,0) and (-2,0)
          // remain.
          force[size_t(a) * 2] += 2 * v + 0.1f * w, force[size_t(a) * 2 + 1] += -2 * w + 0.1f * v;
          force[size_t(b) * 2] += 2 * v - 0.1f * w, force[size_t(b) * 2 + 1] += -2 * w - 0.1f * v;
        }
      }
    }
    // Just the vertices ahead of the centre block move; the centres stay on the grid.
    const size_t corners = std::min(vertices.size(), size_t(kCentreBlockStart));
    for (size_t i = 0; i < corners; ++i) vertices[i].u += force[i * 2], vertices[i].v += force[i * 2 + 1];
  }
}

void DrawUnreachable(RWorldMap& map) {
  Gfx::BindTexture(0, LoadTexture("GUI/Stripe.png"));
  const float h = GlobeState::Get().mLayerHeight;
  Gfx::Begin(Gfx::GFX_QUADS);
  for (int32_t y = 0; y < map.Height(); ++y) {
    for (int32_t x = 0; x < map.Width(); ++x) {
      // Turns the frontier value into opacity: 1 gives 0 and is skipped, 0 gives half, -1 gives
      // full stripes.
      const float e = 0.5f - 0.5f * map.Frontier(map.Cell(map.CellIndex(x, y)));
      if (!(e > 0.0f)) continue;
      Gfx::SetColour(uint32_t(std::min(e, 1.0f) * 255.0f) << 24 | 0xFFFFFFu);
      globe::DrawCellFromCorners(map.Vertices(), x, y, h);
    }
  }
  Gfx::End();
}

// Emits quads without Begin or End, so it must be called inside an open quad batch, as
// DrawFlatCells does.
void DrawFrontierEdges(RWorldMap& map, int32_t x, int32_t y) {
  const float f = map.Frontier(map.Cell(map.CellIndex(x, y)));
  if (!(f > -0.9f)) return;
  const std::vector<MapVertex>& vertices = map.Vertices();
  const float g = std::clamp(0.5f - 0.5f * f, 0.0f, 1.0f);
  const float h = GlobeState::Get().mLayerHeight;
  for (int32_t d = 0; d < 6; ++d) {
    const GridPos n = RWorldMap::Neighbour(x, y, d);
    // A neighbour outside the grid counts as fully beyond the frontier, so the map's rim gets an
    // edge as well.
    const float hn = map.InGrid(n.x, n.y) ? std::clamp(0.5f - 0.5f * map.Frontier(map.Cell(map.CellIndex(n.x, n.y))), 0.0f, 1.0f) : 1.0f;
    // Just the cell with the lower value draws, so a shared edge is not drawn from both sides.
    if (!(hn - g > 0.001f)) continue;
    int32_t a, b;
    RWorldMap::EdgeCorners({x, y}, n, a, b);
    if (a < 0 || b < 0 || size_t(a) >= vertices.size() || size_t(b) >= vertices.size()) continue;
    const float ax = vertices[size_t(a)].u, ay = vertices[size_t(a)].v;
    const float bx = vertices[size_t(b)].u, by = vertices[size_t(b)].v;
    float ux = bx - ax, uy = by - ay;
    const float l = std::hypot(ux, uy);
    if (!(l > 0.0f)) continue;
    ux /= l, uy /= l;
    const float nx = uy, ny = -ux, w = 8.0f * 0.4f;
    Gfx::SetColour(uint32_t(std::clamp(int((hn - g) * 255.0f), 0, 255)) << 24 | 0x3C7F6Cu);
    // The strip is 3.2 units wide, on the left of the direction from a to b. It runs 0.5 past a
    // and 1 past b so that neighbouring strips overlap at the corners.
    Gfx::Vertex3(ax - 0.5f * ux, ay - 0.5f * uy, h);
    Gfx::Vertex3(bx + ux, by + uy, h);
    Gfx::Vertex3(bx + ux - w * nx, by + uy - w * ny, h);
    Gfx::Vertex3(ax - 0.5f * ux - w * nx, ay - 0.5f * uy - w * ny, h);
  }
}

void DrawFlatCells(RWorldMap& map) {
  TechniqueScope flat("RenderWorldFlat");
  SetWVP();
  const WorldMapView& view = WorldMapView::Get();
  const float h = GlobeState::Get().mLayerHeight;
  Gfx::Begin(Gfx::GFX_QUADS);
  for (int32_t y = 0; y < map.Height(); ++y) {
    for (int32_t x = 0; x < map.Width(); ++x) {
      const MapCell& cell = map.Cell(map.CellIndex(x, y));
      const MapPoint c = RWorldMap::GridToPlane(x, y);
      // The cell record has no marker value (its last int is the fog count,
      // never negative), so no cell draws the full marker hexagon; the pass
      // reads only fields the record has.
      if (x == view.mHoverX && y == view.mHoverY) {
        Gfx::SetColour(0xFFFFFFFFu);
        globe::DrawHexQuads(c.u, c.v, 0.4f, h);
      }
      DrawFrontierEdges(map, x, y);
      if (map.FrontierBlend() < 0.999f) {
        const float f = map.Frontier(cell);
        if (f > -0.5f && f < 0.5f) {
          Gfx::SetColour((GetUIColour(3) & 0xFFFFFFu) | 0x40000000u);
          // The highlight is strongest where the moving frontier crosses: size 1.25 at f = 0, but
          // about 0.125 at f = 0.25.
          globe::DrawHexQuads(c.u, c.v, std::pow(1.0f - std::min(std::fabs(f), 1.0f), 8.0f) * 1.25f, h);
        }
      }
    }
  }
  Gfx::End();
}

void UpdateHover(RWorldMap& map) {
  DrawState& s = State();
  WorldMapView& view = WorldMapView::Get();
  const int32_t cell = map.InGrid(view.mHoverX, view.mHoverY) ? map.CellIndex(view.mHoverX, view.mHoverY) : -1;
  // The timer counts while the hover stays on one cell and restarts on a change, so the path
  // appears after a quarter of a second of rest.
  if (cell == s.hoverCell) view.mHoverSeconds += s.frameSeconds;
  else view.mHoverSeconds = 0.0f;
  s.hoverCell = cell;
  if (view.mHoverSeconds > 0.25f) DrawHoverPath(map, cell, 1.0f);
  if (Lander::Live().mState != LANDER_HOME) globe::DrawLanderPath(Lander::Live(), GlobeState::Get().mLayerHeight);
}

void DrawHoverPath(RWorldMap& map, int32_t cell, float alpha) {
  const MapCell* c = map.CellAt(cell);
  // Needs an explored cell with at least one of flag bits 0, 1 and 3 set; a null cell, as for no
  // hover, ends here.
  if (!c || !c->Has(CELL_EXPLORED) || !(c->mFlags & 0xBu)) return;
  TravelPath path;
  map.BuildPath(cell, path);
  if (path.size() < 2) return;
  std::vector<float> us, vs;
  for (const PathPoint& p : path) us.push_back(p.mSmoothX), vs.push_back(p.mSmoothY);
  // Half of alpha: 1.0 gives 127.
  const uint32_t inner = (GetUIColour(3) & 0xFFFFFFu) | uint32_t(std::clamp(int(255.0f * alpha / 2.0f), 0, 255)) << 24;
  globe::DrawRibbon(us, vs, 3.0f * alpha, GlobeState::Get().mLayerHeight, [](size_t i, size_t n, const void* context) {
    const uint32_t c = *static_cast<const uint32_t*>(context);
    // The first and last points get alpha 0, so the ribbon fades out at both ends. The context
    // points at the local inner, so the callback must not be kept beyond this call.
    return (i == 0 || i + 1 == n) ? (c & 0xFFFFFFu) : c;
  }, &inner);
}

void Render(RWorldMap& map, int gameFlag) {
  (void)gameFlag;
  DrawState& s = State();
  WorldMapView& view = WorldMapView::Get();
  GlobeState& g = GlobeState::Get();
  // Returns before anything is pushed, so no EndGlobeRender is needed on this path.
  if (map.CellCount() <= 0) return;
  // The clock is read once here, and the frame's other steps use the stored values so that they
  // agree.
  s.frameSeconds = GameClock::FrameDelta();
  s.realSeconds = GameClock::RealTime();
  // 1. The lander's glow.
  const Lander& lander = Lander::Live();
  s.landerHasTarget = lander.mTargetCell >= 0;
  const bool away = lander.mState >= LANDER_LAUNCHING && lander.mState <= LANDER_ARRIVED;
  // Climbs or falls by 0.75 a second, so a full change takes about 1.3 seconds; pass 3 of the
  // markers uses it.
  s.landerGlow = std::clamp(s.landerGlow + (away ? 0.75f : -0.75f) * s.frameSeconds, 0.0f, 1.0f);
  // 2. A rebuilt map gets its relaxed corners before the frontier starts again.
  if (map.IsReady()) RelaxVertices(map);
  map.TickFrontier(s.frameSeconds, s.justLoaded);
  // 4. The fog.
  map.UpdateFogDensity();
  // 5. The planet.
  DrawPlanet(map);
  // 6. The flat map's transform follows the view rectangle.
  const float w = view.mRect[2], h = view.mRect[3];
  s.flat.cx = view.mRect[0] + w / 2, s.flat.cy = view.mRect[1] + h / 2;
  const MapPoint extent = RWorldMap::GridToPlane(map.Width() + 1, map.Height() + 1);
  s.flat.ux = extent.u / 2, s.flat.vy = extent.v / 2 + 24.0f;
  // A change of the rectangle's size, or a flagged view change, resets pan and zoom; moving the
  // rectangle alone does not.
  if (w != s.lastRect[0] || h != s.lastRect[1] || view.mViewChanged) {
    s.lastRect[0] = w, s.lastRect[1] = h;
    view.mViewChanged = false;
    view.mFlatScale = s.flat.zoom = 1.17f;
    s.flat.px = 9.7f, s.flat.py = 65.5f;
  }
  // 8. The mesh, once.
  if (!s.meshBuilt) BuildMapMesh(map);
  // A masked view draws none of the layers, paths, markers or tooltips.
  if (s.viewMask) {
    if (gfx::Effect* fx = Gfx::GetEffect()) {
      const float open[4] = {10, -10, -0.1f, -0.1f};
      for (const char* name : {"gSoftMaskX", "gSoftMaskY", "gMapMaskX", "gMapMaskY"}) fx->SetVector(name, open);
    }
  } else {
    // 10. to 12. The layers on the surface.
    g.mLayerHeight = 1.0f;
    if (Toggle(kCloudLayers)) globe::DrawCloudLayers(map.Vertices(), s.triangles, s.realSeconds);
    // Sent again because the cloud layers may leave other matrices or effect settings behind.
    SetWVP();
    // The heights rise from 1 through 1.25 to 3 so that later layers lie above earlier ones; the
    // markers are placed at 3 as well, since it is not reset before them.
    g.mLayerHeight = 1.25f;
    if (Toggle(kUnreachable)) DrawUnreachable(map);
    if (Toggle(kGridGlow)) globe::DrawFogOverlay(map);
    if (Toggle(kCells)) DrawFlatCells(map);
    SetWVP();
    // 13. The hover path.
    g.mLayerHeight = 3.0f;
    UpdateHover(map);
    // 14. The markers.
    sitemarkers::DrawIcons(map);
    // 15. The cell's tooltip.
    const bool inRect = view.mMouseX >= view.mRect[0] && view.mMouseY >= view.mRect[1] &&
                        view.mMouseX <= view.mRect[0] + view.mRect[2] && view.mMouseY <= view.mRect[1] + view.mRect[3];
    // The mouse is tested separately because the ray can still hit a marker when the pointer is
    // outside the map's rectangle.
    if (inRect && map.InGrid(view.mHoverX, view.mHoverY)) {
      if (auto ask = GetTextServices().mSetTooltip) ask(5, map.CellIndex(view.mHoverX, view.mHoverY), nullptr);
    }
  }
  // 16.
  globe::EndGlobeRender(s.viewMask);
  // Back to 0, so that globe points asked for between frames lie on the surface and not at the
  // markers' height.
  g.mLayerHeight = 0.0f;
}

}  // namespace worldmapdraw
