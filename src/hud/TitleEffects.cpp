/*
 * Draws animated HUD decorations from atlas sprites, mostly sprite 1 stretched and tinted. No
 * effect remembers anything between frames: the burst, ping and puffs take their phase from the
 * real-time clock, and the result banner takes its timing from the seconds passed in. The random
 * table is the one lasting piece of data. DrawResultBanner layers a burst and then a title banner,
 * twice. Drawing colour and blend mode are shared renderer state, so the order of the calls that
 * set them matters.
 */
#include "hud/TitleEffects.h"

#include <algorithm>
#include <cmath>

#include "app/clock/GameClock.h"
#include "core/math/ScreenCoords.h"
#include "gui/text/TextDraw.h"
#include "gui/tree/UIColours.h"
#include "hud/Draw2D.h"
#include "hud/HudAtlas.h"
#include "platform/os/CRand.h"
#include "render/gfx/Gfx.h"
#include "render/textures/Texturehandler.h"

namespace {

constexpr float kPi = 3.14159265358979f;

float Clamp01(float x) { return std::clamp(x, 0.0f, 1.0f); }

// Alpha sits in the top byte. The fraction is clamped and then truncated, so 0.5 gives 127, and
// any alpha already in rgb is dropped.
uint32_t WithAlpha(uint32_t rgb, float a) {
  return (uint32_t(Clamp01(a) * 255.0f) << 24) | (rgb & 0x00FFFFFFu);
}

// Per channel (1 - t) a + t b of the colours' red, green and blue.
uint32_t MixRgb(uint32_t a, uint32_t b, float t) {
  // Only the low 24 bits are filled, so the result has alpha 0 and needs WithAlpha before it is
  // drawn.
  uint32_t out = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const float ca = float((a >> shift) & 255), cb = float((b >> shift) & 255);
    out |= uint32_t(std::clamp(ca + (cb - ca) * t, 0.0f, 255.0f)) << shift;
  }
  return out;
}

// Sprite 1 centred on a point.
void Glow(const Vec2& centre, const Vec2& size) {
  HudAtlas::Draw(1, Vec2{centre.x - size.x / 2, centre.y - size.y / 2}, size);
}

void Additive(bool on) { Gfx::BlendFunc(Gfx::GFX_SRC_ALPHA, on ? Gfx::GFX_ONE : Gfx::GFX_ONE_MINUS_SRC_ALPHA); }

void Vertex(float x, float y) {
  Vec2 s;
  PixelToScreen(s, Vec2{x, y});
  Gfx::Vertex2(s.x, s.y);
}

}  // namespace

const float* RayBurstTable() {
  static float table[256];
  static bool filled = false;
  if (!filled) {
    for (float& r : table) r = float(os::CRand() % 32768) / 32767.0f;
    filled = true;
  }
  return table;
}

void DrawRayBurst(uint32_t mask, uint32_t inner, uint32_t outer, const Vec2& c, bool variant, float d,
                  float strength) {
  Texturehandler* textures = Texturehandler::Get();
  if (!textures) return;
  const float* table = RayBurstTable();
  const AtlasRect& r1 = HudAtlas::Rect(1);
  // The square's corners moved 1/256 inwards, so the streaks sample its middle.
  const float du = (r1.texU1 - r1.texU0) / 256, dv = (r1.texV1 - r1.texV0) / 256;
  const float u0 = r1.texU0 + du, u1 = r1.texU1 - du, v0 = r1.texV0 + dv, v1 = r1.texV1 - dv;
  const float t = float(GameClock::RealTime());
  Gfx::Enable(Gfx::GFX_TEXTURE_2D);
  textures->Bind(textures->gettextureid(TEX_ICONS), 0);
  Gfx::Begin(Gfx::GFX_QUADS);
  for (int i = 0; i < 128; ++i) {
    const float x = 2.0f * float(i) / 128 - 1;
    // The cosine repeats every 32 streaks, which makes four waves across the fan in both start
    // height and travel length.
    const float k = std::cos(2 * kPi * float(i) / 32);
    const Vec2 q{c.x + 250 * d * x, c.y + 12.5f * k};
    const float r = table[variant ? 128 + i : i];
    // A low random value makes a streak travel farther and faster, since m scales both l and the
    // cycle rate in g. At x = 0 and r = 0.5, m is 1.4.
    const float m = x + 2 - 1.2f * r;
    const float l = (0.5f * std::fabs(k) + 0.5f) * 100 * m;
    const Vec2 s{q.x - 0.25f * d * l, q.y + 0.5f * l};
    const Vec2 e{q.x + 0.5f * d * l, q.y - l};
    const float g = std::fmod(6 * t * m / 5 + r, 1.0f);
    const Vec2 h{s.x + g * (e.x - s.x), s.y + g * (e.y - s.y)};
    // Zero at both ends of the path, so the jump from e back to s is unseen. At g = 0.5 and x = 0
    // it equals strength.
    const float alpha = (1 - g) * g * 4 * strength * (1 - x * x);
    Gfx::SetColour(WithAlpha(MixRgb(inner, outer, g), alpha));
    const float w = (0.2f * r + 0.3f) * 60;
    const Vec2 lean{0.5f * d * (0.25f * x + 0.75f), -(0.25f * x + 0.75f)};
    // The quad reaches 4w along lean on each side of h. With x = 0 and r = 0.5, w is 24, so it is
    // 144 pixels tall, 96 wide at the tail and 48 at the tip.
    const Vec2 tail{h.x - 4 * w * lean.x, h.y - 4 * w * lean.y};
    const Vec2 tip{tail.x + 8 * w * lean.x, tail.y + 8 * w * lean.y};
    Gfx::SetTexCoord(u0, v1);
    Vertex(tail.x - 2 * w, tail.y);
    Gfx::SetTexCoord(u1, v1);
    Vertex(tail.x + 2 * w, tail.y);
    Gfx::SetTexCoord(u1, v0);
    Vertex(tip.x + w, tip.y);
    Gfx::SetTexCoord(u0, v0);
    Vertex(tip.x - w, tip.y);
  }
  Gfx::End();
  textures->Bind(-1, 0);
  Gfx::SetColour(mask);
  // Pure red, which DrawResultBanner passes for the message text, doubles the glows to 1600 and
  // 960 pixels wide.
  const float w1 = outer == 0xFFFF0000u ? 1600.0f : 800.0f;
  HudAtlas::Draw(1, Vec2{c.x - w1 / 2, c.y + 8 - 200}, Vec2{w1, 400});
  const float w2 = 0.6f * w1;
  HudAtlas::Draw(1, Vec2{c.x - w2 / 2, c.y + 84 - 120.00001f}, Vec2{w2, 240.00002f});
}

void DrawTitleBanner(const Vec2& p, const Vec2& s, const Vec2& g, uint32_t textColour, uint32_t k,
                     const std::string& text, int icon) {
  // Red, green and blue come from the drawing colour the caller left current, so this must be read
  // before the first SetColour below.
  const uint32_t halved = (k & 0xFF000000u) | (HalfBright(Gfx::GetColour()) & 0x00FFFFFFu);
  // Keeps the icon's bottom edge 24 pixels above p at every size: for s.y = 128 the centre is 88
  // above.
  const Vec2 z{p.x, p.y - 24 - s.y / 2};
  if (icon >= 0) {
    Gfx::SetColour(k);
    Glow(z, Vec2{2 * g.x, 2 * g.y});
    Additive(true);
    Gfx::SetColour(halved);
    Glow(z, Vec2{1.5f * g.x, 1.5f * g.y});
    Additive(false);
    Gfx::SetColour(textColour);
    HudAtlas::Draw(icon, Vec2{z.x - s.x / 2, z.y - s.y / 2}, s);
  }
  Gfx::SetColour(textColour);
  DrawTextCentred(text, Vec2{p.x, p.y + 32}, TextStyle(12, s.y / 2));
  Additive(true);
  Gfx::SetColour(k);
  const Vec2 strip{p.x, p.y + 32 - s.y / 4};
  if (icon >= 0) Glow(Vec2{z.x, z.y + s.y / 2}, Vec2{s.x, 0.05f * s.y});
  Glow(strip, Vec2{3.5f * s.x, 0.05f * s.y});
  Glow(strip, Vec2{2.5f * s.x, 0.1f * s.y});
  const uint32_t half = HalfBright(k);
  Gfx::SetColour(half);
  Glow(strip, Vec2{5 * s.x, 0.5f * s.y});
  Gfx::SetColour(HalfBright(half));
  Glow(strip, Vec2{5 * s.x, 0.75f * s.y});
  Additive(false);
}

void DrawResultBanner(float t, uint32_t c, int icon, const std::string& title, const std::string& text) {
  const float W = float(UIScreenSize.w), H = float(UIScreenSize.h);
  const Vec2 p1{W / 2, H / 2 - 64}, p2{W / 2, H / 2};
  const float e1 = Clamp01(t / 2), e2 = Clamp01((t - 2) / 2);
  // Each pulse goes from 0 to 1 and back. w1 peaks at t = 1 and w2 at t = 3, where the banner
  // swells from 128 to 153.6 pixels.
  const float w1 = 4 * e1 * (1 - e1), w2 = 4 * e2 * (1 - e2);
  // q turns the title from the side's colour to grey over seconds 1 to 3, r brings in the message
  // between seconds 1 and 2, and a fades the title in during the first half second.
  const float q = Clamp01((t - 1) / 2), r = Clamp01(t - 1), a = Clamp01(2 * t);
  const float grey = (0.8f * std::pow(0.75f, t) + 0.2f) / 2;
  const uint32_t greyRgb = MixRgb(0, 0xFFFFFFu, grey);
  const uint32_t titleColour = WithAlpha(MixRgb(c, greyRgb, q), a);
  const float glowGrey = 0.5f * std::pow(0.9f, t) * q * (1 - q);
  uint32_t glowRgb = 0;
  // The side's colour fades out while a short grey pulse is added. At t = 2 a full channel gives
  // 127.5 + 25.8, stored as 153.
  for (int shift = 0; shift < 24; shift += 8)
    glowRgb |= uint32_t(std::clamp(float((c >> shift) & 255) * (1 - q) + 255 * glowGrey, 0.0f, 255.0f)) << shift;
  const uint32_t glowColour = WithAlpha(glowRgb, a * (1 - q));
  const uint32_t textColour = WithAlpha(GetUIColour(9), r);
  DrawRayBurst(WithAlpha(0xFFFFFFu, a * (1 - q)), GetUIColour(5), GetUIColour(4), p1, true, 1,
               a * Clamp01(2 - t));
  const float s1 = (1 + 0.2f * w1) * 128;
  DrawTitleBanner(p1, Vec2{s1, s1}, Vec2{192, 192}, titleColour, glowColour, title, icon);
  DrawRayBurst(WithAlpha(0, q), 0xFF440000u, 0xFFFF0000u, p2, true, 1, r);
  const float s2 = (1 + 0.2f * w2) * 128 * r;
  DrawTitleBanner(p2, Vec2{s2, s2}, Vec2{192, 192}, textColour, textColour, text, -1);
}

void DrawAttentionPing(const Vec2& point) {
  constexpr int kRing = 976;
  constexpr float kCycle = 1.2f, kWide = 96, kClose = 28;
  const float t = float(GameClock::RealTime());
  for (int k = 0; k < 2; ++k) {
    // With one ring at p = 0.25 (size 79), the other is at 0.75 (size 45), and both have alpha
    // 0.75.
    const float p = std::fmod(t / kCycle + 0.5f * float(k), 1.0f);
    const float size = kClose + (kWide - kClose) * (1 - p);
    Gfx::SetColour(WithAlpha(GetUIColour(5), Clamp01(4 * p * (1 - p))));
    HudAtlas::Draw(kRing, Vec2{point.x - size / 2, point.y - size / 2}, Vec2{size, size});
  }
}

void DrawPuffIcon(const Vec2& p, const Vec2& s) {
  Texturehandler* textures = Texturehandler::Get();
  if (!textures) return;
  const Vec2 c{p.x + s.x / 2, p.y + s.y / 2};
  const float t = float(GameClock::RealTime());
  const uint32_t saved = Gfx::GetColour();
  const uint32_t ui4 = GetUIColour(4);
  uint32_t doubled = 0;
  for (int shift = 0; shift < 24; shift += 8) doubled |= std::min(255u, ((ui4 >> shift) & 255) * 2) << shift;
  Gfx::Enable(Gfx::GFX_TEXTURE_2D);
  textures->Bind(textures->gettextureid(TEX_ICONS), 0);
  Gfx::Begin(Gfx::GFX_QUADS);
  const auto puff = [](const Vec2& centre, const Vec2& size) {
    HudAtlas::AddQuad(1, Vec2{centre.x - size.x / 2, centre.y - size.y / 2}, size);
  };
  for (int j = 0; j < 16; ++j) {
    // Sixteen evenly spaced phases on a two-second cycle; the second loop adds t instead of t / 2
    // and so cycles in one second.
    const float p0 = std::fmod(float(j) / 16 + t / 2, 1.0f);
    // Reaches 1 at p0 = 0.36. Together with the 1 - p0 factor it makes a puff invisible at both
    // ends of its cycle, which hides the restart.
    const float q = Clamp01(std::sqrt(p0) / 0.6f);
    Gfx::SetColour(WithAlpha(0xFFFFFFu, (1 - p0) * q) & ui4);
    // Depends on j alone, so a puff keeps its size factor, between 0.5 and 1, from frame to frame.
    const float wobble = 0.75f + 0.25f * std::cos(97.0f * float(j));
    puff(Vec2{c.x + 120 * p0 * p0 - 12, c.y + 6 * p0 * std::sin(8 * t + 3 * p0) + p0 * std::sin(77.0f * float(j) + t / 2)},
         Vec2{(2 * p0 + 0.2f) * s.x * wobble, 1.5f * (1 - p0 / 2) * s.y * q * wobble});
  }
  for (int j = 0; j < 16; ++j) {
    const float p0 = std::fmod(float(j) / 16 + t, 1.0f);
    const float q = Clamp01(std::sqrt(p0) / 0.6f);
    Gfx::SetColour(WithAlpha(doubled, (1 - p0) * q));
    const float wobble = 0.75f + 0.25f * std::cos(97.0f * float(j));
    // 2849 is 77 times 37, so these puffs sway like numbers 37 to 52 of the first loop's series.
    puff(Vec2{c.x + 120 * p0 * p0 - 12,
              c.y + 4 * p0 * std::sin(8 * t + 3 * p0) + p0 * std::sin(2849 + 77.0f * float(j) + t / 2)},
         Vec2{1.25f * (p0 + 0.2f) * s.x * wobble, 1.25f * (1 - p0 / 2) * s.y * q * wobble});
  }
  Gfx::End();
  textures->Bind(-1, 0);
  Gfx::SetColour(saved);
}
