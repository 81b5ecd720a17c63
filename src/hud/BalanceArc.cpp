/*
 * Computes the player's share of the battle's strength, eases a displayed value toward it and
 * draws that value as a curved gauge. DrawBalanceArc runs the whole chain each frame: side
 * strengths, share, spring step, call for help, then band, fill and marker. The spring's value and
 * velocity live in the battlefield, so they last between frames and advance only when the arc is
 * drawn. All three layers are placed by angle around one centre above the screen, and fill and
 * marker share the same mapping from share to angle.
 */
#include "hud/BalanceArc.h"

#include <algorithm>
#include <cmath>

#include "app/cameras/Easing.h"
#include "app/clock/GameClock.h"
#include "battle/RActor.h"
#include "battle/RArena.h"
#include "battle/RBattlefield.h"
#include "battle/TacticalInput.h"
#include "core/math/Colour.h"
#include "core/math/ScreenCoords.h"
#include "gui/tree/UIColours.h"
#include "hud/BattleIntro.h"
#include "hud/Draw2D.h"
#include "hud/Fireteams.h"
#include "hud/HudAtlas.h"
#include "hud/HudTexts.h"
#include "render/gfx/Gfx.h"
#include "render/textures/Texturehandler.h"

namespace {

constexpr float kPi = 3.14159265358979f;

void Vertex(float x, float y, float u, float v, uint32_t colour) {
  Vec2 s;
  PixelToScreen(s, Vec2{x, y});
  Gfx::SetColour(colour);
  Gfx::SetTexCoord(u, v);
  Gfx::Vertex2(s.x, s.y);
}

// The first living leader or single unit of the player's side that is a
// crew member.
RActor* CallOutSpeaker() {
  for (RActor* unit : PlayerSideHeads())
    if (unit->IsAlive() && unit->GetCrew()) return unit;
  return nullptr;
}

}  // namespace

void SpringTo(float& value, float& velocity, float target, float dt) {
  const float c = 1.5f * dt;
  // The velocity is updated first and the new one moves the value. From 0.5 at rest toward 0.7
  // with dt = 0.1, c is 0.15, the velocity becomes 0.06 and the value 0.509; the damping then
  // leaves about 0.054 for the next step.
  velocity += 2 * c * (target - value);
  value += c * velocity;
  velocity *= std::pow(0.5f, c);
  if (value < -1 || value > 1) {
    value = std::clamp(value, -1.0f, 1.0f);
    velocity = 0;
  }
}

void CallOutTrouble(float shown) {
  // The call-out goes on the battle's shared voice, whose switch for it is
  // armed at every battle start and spent by the one call-out.
  CombatVoice& voice = TacticalInput::Get().mBarks;
  if (shown >= 0.2f || BattleClock::sElapsed <= 5 || !voice.mArmed[BARK_NEEDHELP]) return;
  // Without a living crew speaker nothing here touches the switch, so a later frame can still make
  // the call.
  if (const RActor* speaker = CallOutSpeaker()) voice.Bark(speaker->Speaker(), BARK_NEEDHELP);
}

float BalanceShare(float player, float enemy) {
  const float sum = player + enemy;
  return sum > 0 ? player / sum : 0.5f;
}

float BalanceSideStrength(int side) {
  // The constant 100 softens the effect of threat: with equal remaining strength and threats of
  // 100 and 125, the factors are 200 and 225 and the player's share is about 0.47. A side other
  // than 2 uses the player's threat.
  return BattleSideStrength(side) * (100.0f + float(ThreatValue(side == 2 ? 2 : 1)));
}

float StepBalance(float& shown, float& velocity, float share, float dt) {
  if (shown < 0)
    shown = share;
  else
    SpringTo(shown, velocity, share, dt);
  return std::clamp(shown, 0.0f, 1.0f);
}

void DrawBalanceArc(float f, float b, float h) {
  RArena* arena = RArena::Get();
  Texturehandler* textures = Texturehandler::Get();
  if (!arena || !textures || b <= 0) return;
  RBattlefield& field = arena->mField;
  const float c = BattleClock::sPhase[2];
  // The lift raises the arc off the top edge: it grows with the square of the time after the
  // fight, by 64 pixels per unit of h, and by up to 64 while f is below 0.5.
  const float lift = 16 * c * c + 64 * h + 64 * SmoothStep(1 - std::clamp(2 * f, 0.0f, 1.0f));
  const float share = BalanceShare(BalanceSideStrength(1), BalanceSideStrength(2));
  const float shown = StepBalance(field.mGauge, field.mGaugeRate, share, GameClock::FrameDelta());
  CallOutTrouble(shown);

  // The circle's centre lies above the screen, so only its lowest part shows. With b = 1920 and no
  // lift, the fill's inner edge reaches about 43 pixels down at the middle.
  const Vec2 centre{std::trunc(float(UIScreenSize.w) / 2), -(0.9775f * b + lift)};
  // The fill spans 2 * sin(pi / 16), about 0.39 of b, so a width of 0.4 covers it.
  HoverClaimsTooltip(centre.x - 0.2f * b, 0, 0.4f * b, 2.7f * b / 64);

  Gfx::Enable(Gfx::GFX_TEXTURE_2D);
  Gfx::Enable(Gfx::GFX_BLEND);
  textures->Bind(textures->gettextureid(TEX_ICONS), 0);
  // The band: the arc sprite stretched along 97 quads, its two halves at the
  // ends and its middle column over the rest.
  const AtlasRect& arc = HudAtlas::Rect(256);
  const uint32_t innerColour = GetUIColour(7), outerColour = GetUIColour(6);
  Gfx::Begin(Gfx::GFX_QUADS);
  const auto bandPoint = [&](int i, float& x0, float& y0, float& x1, float& y1, float& u) {
    const float s = float(i) / 97;
    // Angles are measured from straight down, negative to the left. The band's half angle is
    // slightly wider than the fill's pi / 16, so it extends past both ends of the fill.
    const float a = (2 * s - 1) * kPi / 15.75f;
    // The term 1 + 2s(1 - s) is 1 at the ends and 1.5 at the middle, which thickens the arc toward
    // its centre.
    const float inner = 0.97f * b, outer = 0.99700375f * b + (1 + 2 * s * (1 - s)) * 1.015f * b / 64;
    x0 = centre.x + inner * std::sin(a), y0 = centre.y + inner * std::cos(a);
    x1 = centre.x + outer * std::sin(a), y1 = centre.y + outer * std::cos(a);
    u = arc.texU0 + (arc.texU1 - arc.texU0) * EdgeCurve(s);
  };
  for (int i = 0; i < 97; ++i) {
    float ax0, ay0, ax1, ay1, au, bx0, by0, bx1, by1, bu;
    bandPoint(i, ax0, ay0, ax1, ay1, au);
    bandPoint(i + 1, bx0, by0, bx1, by1, bu);
    Vertex(ax0, ay0, au, arc.texV0, innerColour);
    Vertex(bx0, by0, bu, arc.texV0, innerColour);
    Vertex(bx1, by1, bu, arc.texV1, outerColour);
    Vertex(ax1, ay1, au, arc.texV1, outerColour);
  }
  Gfx::End();

  // The fill: green up to the share, orange-red after it, darker outside.
  textures->Bind(-1, 0);
  Gfx::Disable(Gfx::GFX_TEXTURE_2D);
  Gfx::Begin(Gfx::GFX_QUADS);
  const auto fillPoint = [&](float s, float& x0, float& y0, float& x1, float& y1) {
    const float a = (2 * s - 1) * kPi / 16;
    const float outer = b + (1 + 2 * s * (1 - s)) * b / 64;
    x0 = centre.x + b * std::sin(a), y0 = centre.y + b * std::cos(a);
    x1 = centre.x + outer * std::sin(a), y1 = centre.y + outer * std::cos(a);
  };
  const auto fillQuad = [&](float s0, float s1, uint32_t colour) {
    // Drops the empty piece.
    if (s1 <= s0) return;
    float ax0, ay0, ax1, ay1, bx0, by0, bx1, by1;
    fillPoint(s0, ax0, ay0, ax1, ay1);
    fillPoint(s1, bx0, by0, bx1, by1);
    const uint32_t dark = LerpARGB(colour, 0xFF000000u, 100);
    Vertex(ax0, ay0, 0, 0, colour);
    Vertex(bx0, by0, 0, 0, colour);
    Vertex(bx1, by1, 0, 0, dark);
    Vertex(ax1, ay1, 0, 0, dark);
  };
  for (int j = 1; j <= 64; ++j) {
    const float s0 = float(j - 1) / 64, s1 = float(j) / 64;
    if (shown >= s1) {
      fillQuad(s0, s1, kBalanceGreen);
    } else if (shown <= s0) {
      fillQuad(s0, s1, kBalanceRed);
    } else {
      // The segment holding the share is split there, so the colour edge is not rounded to 64ths:
      // a share of 0.51 cuts the segment from 0.5 to 0.515625 at 0.51.
      fillQuad(s0, shown, kBalanceGreen);
      fillQuad(shown, s1, kBalanceRed);
    }
  }
  Gfx::End();

  // The marker across the band at the share.
  Gfx::Enable(Gfx::GFX_TEXTURE_2D);
  textures->Bind(textures->gettextureid(TEX_ICONS), 0);
  const float a = (2 * shown - 1) * kPi / 16;
  // The first vector points outward from the circle's centre and the second along the arc; at the
  // middle they are straight down and right.
  const Vec2 dir{std::sin(a), std::cos(a)}, across{dir.y, -dir.x};
  const Vec2 p{centre.x + b * dir.x, centre.y + b * dir.y};
  // The fill is 1.5 * b / 64 thick at its middle, so the marker overhangs it there by 0.3 of that
  // inside and 0.25 outside.
  const float in = 0.3f * 1.5f * b / 64, out = 1.25f * 1.5f * b / 64, half = 0.75f * b / 64;
  const AtlasRect& marker = HudAtlas::Rect(7);
  const uint32_t markerColour = GetUIColour(5);
  Gfx::Begin(Gfx::GFX_QUADS);
  Vertex(p.x - in * dir.x - half * across.x, p.y - in * dir.y - half * across.y, marker.texU0, marker.texV1,
         markerColour);
  Vertex(p.x - in * dir.x + half * across.x, p.y - in * dir.y + half * across.y, marker.texU1, marker.texV1,
         markerColour);
  Vertex(p.x + out * dir.x + half * across.x, p.y + out * dir.y + half * across.y, marker.texU1, marker.texV0,
         markerColour);
  Vertex(p.x + out * dir.x - half * across.x, p.y + out * dir.y - half * across.y, marker.texU0, marker.texV0,
         markerColour);
  Gfx::End();
  textures->Bind(-1, 0);
}
