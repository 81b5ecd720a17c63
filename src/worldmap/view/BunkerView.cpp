/*
 * Draws one frame of the bunker map and refreshes the state that mouse input relies on.
 * DrawBunkerView first fits the view, reads the cursor, applies a running drag and updates the
 * hover, so the drawing that follows uses one settled transform. It then paints back to front,
 * from the surface and storm through the nodes to markers, icons, menu and flying loot. Map
 * positions become UI pixels in RScav::MapToScreen and screen positions in PixelVertex. Flat
 * shapes belong between BeginSolid and EndSolid, sprites outside that pair.
 */
#include "worldmap/view/BunkerView.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/clock/GameClock.h"
#include "app/input/InputState.h"
#include "core/math/ScreenCoords.h"
#include "gui/tree/UIColours.h"
#include "gui/widgets/WidgetDraw.h"
#include "render/gfx/Gfx.h"
#include "render/gfx/GfxCodes.h"
#include "render/textures/Texturehandler.h"
#include "worldmap/scavenging/RScav.h"

namespace {

uint32_t WithAlpha(uint32_t argb, float alpha) {
  // The colour's own alpha is scaled, not replaced: 0xC0 (192) at 0.5 becomes 96.
  const float a = std::clamp(alpha, 0.0f, 1.0f) * static_cast<float>(argb >> 24);
  return (argb & 0x00FFFFFFu) | (static_cast<uint32_t>(a) << 24);
}

// Blends the four bytes separately, alpha included; 0x00 and 0xFF at 0.5 give 127. t must stay
// within 0 to 1, or a byte could spill into its neighbour.
uint32_t Mix(uint32_t a, uint32_t b, float t) {
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const float ca = static_cast<float>((a >> shift) & 0xFF), cb = static_cast<float>((b >> shift) & 0xFF);
    out |= static_cast<uint32_t>(ca + (cb - ca) * t) << shift;
  }
  return out;
}

// A vertex at a point of UI pixels.
void PixelVertex(float x, float y) {
  Vec2 s;
  PixelToScreen(s, Vec2{x, y});
  Gfx::Vertex2(s.x, s.y);
}

// Plain shapes are drawn with the icon sheet bound at its solid white texel,
// so that the soft-masked technique colours them too.
void BeginSolid() {
  if (Texturehandler* th = Texturehandler::Get()) {
    Gfx::Enable(Gfx::GFX_TEXTURE_2D);
    th->Bind(th->gettextureid(TEX_ICONS), 0);
  } else {
    Gfx::Disable(Gfx::GFX_TEXTURE_2D);
  }
  // Set once for the shapes that follow: PixelVertex passes no texture coordinate, so code inside
  // the pair must not change it.
  Gfx::SetTexCoord(0.109375f, 0.0234375f);
}

void EndSolid() {
  if (Texturehandler* th = Texturehandler::Get()) th->Bind(-1, 0);
}

// A node's outline as a fan about its centre, each point pushed out by grow
// pixels and the whole scaled by scale about the centre.
void FillOutline(const RScav& scav, const ScavNode& node, uint32_t edge, uint32_t centre, float grow, float scale) {
  // Fewer than three points enclose no area. The fan also relies on the outline being fully
  // visible from the node's centre; otherwise triangles would spill outside it.
  if (node.outline.size() < 3) return;
  const Vec2 c = scav.MapToScreen(node.centre);
  Gfx::Begin(Gfx::GFX_TRIANGLES);
  const size_t n = node.outline.size();
  for (size_t i = 0; i < n; ++i) {
    Vec2 p[2];
    for (int k = 0; k < 2; ++k) {
      // The modulo joins the last point back to the first, which closes the fan.
      const Vec2 s = scav.MapToScreen(node.outline[(i + k) % n]);
      // The floor on the length avoids a division by zero for an outline point lying on the
      // centre.
      const float dx = s.x - c.x, dy = s.y - c.y, len = std::max(std::hypot(dx, dy), 1e-3f);
      // A point 40 pixels right of the centre lands at 48 with scale 1.2 and grow 0, or at 43 with
      // scale 1 and grow 3.
      p[k] = {c.x + (dx * scale + dx / len * grow), c.y + (dy * scale + dy / len * grow)};
    }
    Gfx::SetColour(centre);
    PixelVertex(c.x, c.y);
    Gfx::SetColour(edge);
    PixelVertex(p[0].x, p[0].y);
    PixelVertex(p[1].x, p[1].y);
  }
  Gfx::End();
}

void Sprite(int sprite, Vec2 centre, float size, uint32_t colour) {
  Gfx::SetColour(colour);
  DrawHudSprite(sprite, {centre.x - size * 0.5f, centre.y - size * 0.5f}, {size, size});
}

float Smoothstep(float t) {
  // The curve is flat at both ends, so motion starts and stops gently: 0.25 gives about 0.16, 0.5
  // gives 0.5.
  t = std::clamp(t, 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

bool HasUsableOption(const RScav& scav, const ScavNode& node) { return scav.ObstacleMethods(&node) != 0; }

void DrawOptionMenu(RScav& scav, ScavNode& node) {
  std::vector<ScavOption> options;
  scav.DistinctOptions(&node, options);
  const float cell = 132.0f * scav.mScale;
  const Vec2 marker = scav.MapToScreen(node.centre);
  const float width = cell * static_cast<float>(options.size());
  const float top = marker.y + cell * 0.75f;
  const float left = marker.x - width * 0.5f;
  // Stored in screen pixels for UpdateHover, which tests it on the next frame to keep this
  // obstacle hovered. Drawing the menu is therefore part of how its input works.
  node.menuBox = {left, top, left + width, top + cell};
  BeginSolid();
  Gfx::Begin(Gfx::GFX_LINES);
  const uint32_t lines[3] = {GetUIColour(2), GetUIColour(4), GetUIColour(2)};
  // Three lines one pixel apart form a single stem from the marker down to the menu, with a
  // different colour in the middle.
  for (int k = 0; k < 3; ++k) {
    Gfx::SetColour(lines[k]);
    PixelVertex(marker.x + static_cast<float>(k - 1), marker.y + cell * 0.5f);
    PixelVertex(marker.x + static_cast<float>(k - 1), top);
  }
  Gfx::End();
  FillSolid({left, top}, {width, cell}, 0xC0000000u);
  EndSolid();
  const int32_t self = scav.NodeIndex(&node);
  // The limit of three matches the size of optionBoxes.
  for (size_t i = 0; i < options.size() && i < 3; ++i) {
    const ScavOption& o = options[i];
    ScavBox& box = node.optionBoxes[i];
    box = {left + cell * static_cast<float>(i), top, left + cell * static_cast<float>(i + 1), top + cell};
    const bool hovered = scav.mInput.hovered == self && scav.mInput.hoveredOption == static_cast<int32_t>(i);
    int colour = 4;
    // The order sets the priority: a disabled or unusable option keeps its colour under the
    // cursor, and as the extra 8 pixels depend on colour 5, it does not grow either.
    if (!o.enabled) colour = 3;
    else if (!scav.IsUsable(o)) colour = 9;
    else if (hovered) colour = 5;
    const float size = cell * 0.8f + (colour == 5 ? 8.0f : 0.0f);
    Sprite(o.icon, {(box.minX + box.maxX) * 0.5f, (box.minY + box.maxY) * 0.5f}, size, GetUIColour(colour));
  }
}

void DrawMarker(const RScav& scav, const ScavNode& node, bool hovered) {
  // The first half second on the timer is a lead-in during which t stays at 0; the animation then
  // runs while t goes from 0 to 1.
  const float t = std::max(node.marker.timer - 0.5f, 0.0f);
  const Vec2 at = scav.MapToScreen(node.centre);
  const float size = 132.0f * scav.mScale * (hovered ? 1.25f : 1.0f);
  uint32_t colour = GetUIColour(HasUsableOption(scav, node) ? 5 : 9);
  if (node.jammed) colour = 0xFF888888u;
  float scale = 1.0f;
  if (node.marker.animation == 1) {
    // Opening: the marker swells and fades together, so at t = 0.5 it is 1.5 times as large at a
    // quarter of its opacity.
    scale = 1.0f + t;
    colour = WithAlpha(t > 0.0f ? GetUIColour(10) : colour, (1.0f - t) * (1.0f - t));
  } else if (node.marker.animation == 2) {
    // Failure: the marker swells to 1.25 times its size at t = 0.5 and is back to normal at t = 1.
    scale = 1.0f + t * (1.0f - t);
    colour = GetUIColour(9);
  }
  if (node.marker.animation != 0 && t > 0.0f && t < 0.5f) {
    // f eases from 0 to 1 over the first half of the animation (t = 0.25 gives 0.75). The burst
    // polynomial is zero at f = 0 and f = 1, so the flash appears and vanishes without a jump.
    const float f = 1.0f - (1.0f - 2.0f * t) * (1.0f - 2.0f * t);
    const float burst = 5.95f * (2.0f * f - 8.0f * f * f + 13.0f * std::pow(f, 3.0f) - 11.0f * std::pow(f, 4.0f) +
                                 5.0f * std::pow(f, 5.0f) - std::pow(f, 6.0f));
    Sprite(363, at, size * 4.0f * (f + 0.25f),
           WithAlpha(GetUIColour(node.marker.animation == 1 ? 10 : 9), std::max(0.0f, burst)));
  }
  // An opened obstacle stays visible just until its animation is reset to 0 at the end of
  // DrawBunkerView.
  if (node.opened && node.marker.animation == 0) return;
  Sprite(ObstacleSprite(node.obstacleKind), at, size * scale, colour);
}

// A textured quad of the whole texture about a centre, turned by (c, s).
void TurnedQuad(Vec2 centre, float half, float c, float s) {
  const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  Gfx::Begin(Gfx::GFX_QUADS);
  for (int k = 0; k < 4; ++k) {
    const float x = corners[k][0] * half, y = corners[k][1] * half;
    Gfx::SetTexCoord(uv[k][0], uv[k][1]);
    // Rotates the corner about the centre; a negated s turns the quad the other way.
    PixelVertex(centre.x + x * c - y * s, centre.y + x * s + y * c);
  }
  Gfx::End();
}

// The storm over the surface: seven mirrored pairs of smoke puffs beside the
// shaft, turning with half the real time, and a band of trails whose
// strength (1 - t / 120)^2 grows over the last two hours of the deadline.
// Offsets and sizes are in units of half the bunker's width, the vertical
// offset upwards from the surface.
void DrawStorm(const RScav& scav) {
  Texturehandler* th = Texturehandler::Get();
  if (!th) return;
  static const float kPuffs[7][3] = {{1.5f, -0.5f, 2.0f},  {0.0f, 0.2f, 0.7f},   {0.2f, 0.5f, 0.5f},
                                     {0.35f, 0.75f, 0.3f}, {0.85f, 0.75f, 0.3f}, {0.6f, 0.85f, 0.15f},
                                     {1.0f, 0.85f, 0.15f}};
  const float halfWidth = static_cast<float>(scav.mWidth) * 0.5f * RScav::kCell;
  // When the time is up the eased figure may still lag behind, so 0 is used at once and the storm
  // reaches full strength.
  const float shown = scav.mTimeLeft > 0.0f ? scav.mTimeShown : 0.0f;
  // With 60 left the strength is (1 - 0.5)^2 = 0.25; from 120 upwards it is 0 and the band is not
  // drawn.
  const float strength = std::pow(std::clamp(1.0f - shown / 120.0f, 0.0f, 1.0f), 2.0f);
  const float turn = static_cast<float>(GameClock::RealTime()) * 0.5f;
  const float c = std::cos(turn), s = std::sin(turn);
  Gfx::Enable(Gfx::GFX_TEXTURE_2D);
  th->Bind(LoadTexture("Particles/Smoke.BMP"), 0);
  const float middle = scav.mSentinel.centre.x;
  for (const auto& puff : kPuffs) {
    for (float side : {-1.0f, 1.0f}) {
      // Map y grows downwards, hence the minus sign, and the vertical offset is halved once more:
      // the first puff sits 1.5 half widths to the side and 0.25 below the surface.
      const Vec2 at = scav.MapToScreen({middle + side * puff[0] * halfWidth, -puff[1] * halfWidth * 0.5f});
      Gfx::SetColour(WithAlpha(0xFF3A3430u, 0.35f + 0.5f * strength));
      // Cosine is the same for both turning directions, so flipping the sine alone makes the two
      // puffs of a pair turn opposite ways.
      TurnedQuad(at, puff[2] * halfWidth * 0.5f * scav.mScale, c, side * s);
    }
  }
  if (strength > 0.0f) {
    th->Bind(LoadTexture("Particles/Trail3.BMP"), 0);
    const Vec2 top = scav.MapToScreen({middle - 3.0f * halfWidth, -halfWidth * 0.75f});
    const Vec2 bottom = scav.MapToScreen({middle + 3.0f * halfWidth, RScav::kCell});
    Gfx::SetColour(WithAlpha(0xFF282018u, strength));
    Gfx::Begin(Gfx::GFX_QUADS);
    Gfx::SetTexCoord(0, 0), PixelVertex(top.x, top.y);
    Gfx::SetTexCoord(1, 0), PixelVertex(bottom.x, top.y);
    Gfx::SetTexCoord(1, 1), PixelVertex(bottom.x, bottom.y);
    Gfx::SetTexCoord(0, 1), PixelVertex(top.x, bottom.y);
    Gfx::End();
  }
  th->Bind(-1, 0);
}

}  // namespace

void DrawBunkerView(RScav& scav, ScavViewRecord& view, float dt) {
  if (!std::isfinite(dt) || dt < 0.0f) dt = 0.0f;
  dt = std::min(dt, 1.0f);
  scav.mActionableNodes = 0;
  // Must come before the first MapToScreen, because a fit changes the scale and pan.
  scav.FitView(view);
  const InputState& input = GetInputState();
  scav.mInput.cursor = {static_cast<float>(input.mouseX), static_cast<float>(input.mouseY)};

  if (scav.mInput.dragMode == 5) {
    // Finds where the grabbed map point is now and pans by its distance from the cursor, before
    // the hover is worked out from the moved map.
    const Vec2 under = scav.MapToScreen(scav.mInput.dragAnchor);
    scav.mPan = {scav.mPan.x + scav.mInput.cursor.x - under.x, scav.mPan.y + scav.mInput.cursor.y - under.y};
  }
  scav.UpdateHover(scav.ScreenToMap(scav.mInput.cursor));

  const bool timeUp = !(scav.mTimeLeft > 0.0f);
  // The border keeps at least 3 pixels, which applies below a scale of 0.25, so it does not vanish
  // when zoomed out.
  const float line = std::max(12.0f * scav.mScale, 3.0f);
  const float cell = RScav::kCell * scav.mScale;

  // The surface cell above the shaft.
  const Vec2 surface = scav.MapToScreen({static_cast<float>(scav.mWidth) / 2.0f * RScav::kCell, -RScav::kCell});
  BeginSolid();
  FillSolid({surface.x - line, surface.y - line}, {cell + 2 * line, cell + 2 * line}, 0xFF000000u);
  FillSolid(surface, {cell, cell}, GetUIColour(timeUp ? 12 : 3));

  // The storm timer bar above the surface.
  const float fraction = scav.mTimeTotal > 0.0f ? std::clamp(scav.mTimeShown / scav.mTimeTotal, 0.0f, 1.0f) : 0.0f;
  scav.mTimerBarFill = (1.0f - 2.0f * dt) * scav.mTimerBarFill + 2.0f * dt * fraction;
  // The bar shrinks about its middle but keeps a tenth of its reference length when empty. A width
  // of 40 and a fill of 0.5 give 120 * 0.35 = 42 cells.
  const float barLength = static_cast<float>(scav.mWidth + 80) * cell * (0.1f + 0.5f * scav.mTimerBarFill);
  const Vec2 bar = scav.MapToScreen({scav.mSentinel.centre.x, -RScav::kCell * 8.0f});
  FillSolid({bar.x - barLength * 0.5f - line, bar.y - line}, {barLength + 2 * line, cell * 0.5f + 2 * line},
            GetUIColour(2));
  FillSolid({bar.x - barLength * 0.5f, bar.y}, {barLength, cell * 0.5f}, GetUIColour(4));

  EndSolid();
  DrawStorm(scav);

  // Pass 0: the black backing of every known node (of every node while the
  // squad carries sonar, which shows the bunker's shape).
  const bool sonar = scav.Charges(SM_SONAR) > 0;
  BeginSolid();
  for (const auto& n : scav.mNodes) {
    if (n->state == SN_HIDDEN && !sonar) continue;
    // A newly known node stays invisible until its flash has run down to 0.25, then fades in:
    // 0.125 gives half opacity. With sonar its backing is solid at once.
    const float alpha = n->state == SN_KNOWN && !sonar ? std::clamp(1.0f - 4.0f * n->flash, 0.0f, 1.0f) : 1.0f;
    if (alpha <= 0.0f) continue;
    // Rooms get a wider backing than corridors, and the part beyond the coloured outline remains
    // as a black border.
    const float grow = n->IsRoom() ? 0.4f * cell : line;
    FillOutline(scav, *n, WithAlpha(0xFF000000u, alpha), WithAlpha(0xFF000000u, alpha), grow, 1.0f);
  }
  // Passes 1 and 2: corridor cells and obstacles, then rooms.
  for (int pass = 1; pass <= 2; ++pass) {
    for (size_t i = 0; i < scav.mNodes.size(); ++i) {
      const ScavNode& n = *scav.mNodes[i];
      // The comparison skips rooms in pass 1 and everything else in pass 2, so rooms cover the
      // corridor ends that run into them.
      if (n.state == SN_HIDDEN || (pass == 1) == n.IsRoom()) continue;
      const float alpha = n.state == SN_KNOWN ? std::clamp(1.0f - 4.0f * n.flash, 0.0f, 1.0f) : 1.0f;
      if (alpha <= 0.0f) continue;
      uint32_t colour = GetUIColour(n.state == SN_KNOWN ? 6 : 3);
      if (timeUp) colour = GetUIColour(12);
      uint32_t centre = colour;
      // An explored room that still holds loot gets a different centre, and so a gradient that
      // marks it as worth searching.
      if (n.IsRoom() && n.state == SN_EXPLORED && !n.loot.empty()) centre = Mix(GetUIColour(5), GetUIColour(3), 0.5f);
      const bool hovered = scav.mInput.hovered == static_cast<int32_t>(i) && !n.IsObstacle();
      FillOutline(scav, n, WithAlpha(colour, alpha), WithAlpha(centre, alpha), 0.0f, hovered ? 1.2f : 1.0f);
    }
  }
  EndSolid();

  // The vehicle above the shaft, easing in at arrival and out at departure.
  const float exit = scav.mExitTimer;
  // Distance from the landing spot: 1 at exit timer -1, 0 while parked, 1 again at +1. The sign of
  // the timer picks the side, so the vehicle comes in from the left and leaves to the right.
  const float away = exit < 0.0f ? Smoothstep(-exit) : Smoothstep(exit);
  const float vehicleSize = 384.0f * scav.mScale;
  const Vec2 vehicle = scav.MapToScreen({scav.mSentinel.centre.x + (exit > 0.0f ? 1.0f : -1.0f) * away * 1600.0f,
                                         -RScav::kCell - (64.0f + 0.935f * 384.0f) + 192.0f - away * 900.0f});
  // The sprite follows from the node count, so it stays the same while that count does not change.
  Sprite(162 + static_cast<int>(scav.mNodes.size() % 3), vehicle, vehicleSize, 0xFFFFFFFFu);
  // The warning shows below a tenth of the total time, for example under 60 of 600, and goes once
  // the exit has been requested.
  if (scav.mTimeTotal > 0.0f && scav.mTimeLeft < scav.mTimeTotal * 0.1f && !scav.mExitRequested)
    Sprite(359, {vehicle.x + vehicleSize * 0.6f, vehicle.y}, vehicleSize * 0.4f, GetUIColour(9));

  // Pass 3: the obstacle markers; the hovered one comes last.
  ScavNode* hoveredNode = scav.HoveredNode();
  for (const auto& n : scav.mNodes)
    if (n->IsObstacle() && n->state != SN_HIDDEN && n.get() != hoveredNode) DrawMarker(scav, *n, false);

  // Room marks and icons; the actionable nodes are counted on the way, and
  // every drawn icon is offered to the tutorial's highlight.
  scav.mHighlightFoundFor = nullptr;
  auto offer = [&scav](const ScavNode& n, Vec2 at, float size) {
    if (!scav.mHighlightTest || scav.mHighlightFoundFor || !scav.mHighlightTest(n)) return;
    scav.mHighlightFoundFor = scav.mHighlightTest;
    scav.mHighlightRect = {at.x - size * 0.5f, at.y - size * 0.5f, at.x + size * 0.5f, at.y + size * 0.5f};
  };
  for (size_t i = 0; i < scav.mNodes.size(); ++i) {
    const ScavNode& n = *scav.mNodes[i];
    const int32_t action = scav.RoomAction(&n);
    // Counted before the room filter below, so usable obstacles are included as well as rooms with
    // an action.
    if (action != 0 || (n.IsObstacle() && n.state != SN_HIDDEN && HasUsableOption(scav, n))) ++scav.mActionableNodes;
    if (!n.IsRoom()) continue;
    const Vec2 at = scav.MapToScreen(n.centre);
    const float size = 1.5f * cell;
    // A room that is hidden or still flashing shows no regular icon, just the sonar mark if it
    // holds two or more loot entries.
    if (n.state == SN_HIDDEN || n.flash > 0.0f) {
      if (sonar && n.loot.size() >= 2) Sprite(360, at, size, WithAlpha(GetUIColour(4), 0x88 / 255.0f));
      continue;
    }
    const bool hovered = scav.mInput.hovered == static_cast<int32_t>(i);
    if (n.state == SN_KNOWN) {
      const int icon = n.loot.size() >= 2 && sonar ? 360 : 64;
      uint32_t colour = hovered ? GetUIColour(5) : WithAlpha(GetUIColour(3), 0x88 / 255.0f);
      // Comes after the hover colour on purpose: a room without an available action keeps colour 9
      // even under the cursor.
      if (action == 0) colour = GetUIColour(9);
      Sprite(icon, at, size, colour);
      offer(n, at, size);
    } else if (n.furnished) {
      uint32_t colour = n.state == SN_EXPLORED ? GetUIColour(5) : WithAlpha(GetUIColour(6), 0x50 / 255.0f);
      if (action == 0 && n.state == SN_EXPLORED) colour = GetUIColour(9);
      // content is a tech index here because furnished was tested; in an unfurnished room it is a
      // name draw, and such a room gets no icon once explored.
      Sprite(ScavLinks::Get().TechIcon(n.content), at, size, colour);
      offer(n, at, size);
    }
  }

  // Drawn after the room icons so that the marker and its menu lie on top of them.
  if (hoveredNode && hoveredNode->IsObstacle()) {
    DrawMarker(scav, *hoveredNode, true);
    DrawOptionMenu(scav, *hoveredNode);
  }
  for (const auto& n : scav.mNodes) {
    n->marker.timer += dt;
    // The animation ends once the timer passes 1.5, the moment t in DrawMarker passes 1.
    if (n->marker.animation != 0 && n->marker.timer - 0.5f > 1.0f) n->marker.animation = 0;
  }

  // The loot icons flying back to the surface: from their launch arc onto
  // their route as they travel.
  for (const ScavFlyOut& fly : scav.mFlyOuts) {
    // At 0 the icon sits on its launch arc, and from 1 onwards it is exactly on the route position
    // that RScav::Update moves.
    const float blend = Smoothstep(fly.travelled);
    const Vec2 arc{fly.start.x + fly.direction.x * RScav::kCell, fly.start.y + fly.direction.y * RScav::kCell};
    const Vec2 p{arc.x + (fly.position.x - arc.x) * blend, arc.y + (fly.position.y - arc.y) * blend};
    const Vec2 at = scav.MapToScreen(p);
    // The icon shrinks as it travels, from 4.5 cells at the start towards 1.5.
    const float size = 3.0f * cell * (std::exp(-fly.travelled) + 0.5f);
    Sprite(352, {at.x + size * 0.05f, at.y + size * 0.05f}, size * 1.1f, GetUIColour(6));
    Sprite(fly.icon, at, size, GetUIColour(5));
  }
  Gfx::SetColour(GetUIColour(5));
}
