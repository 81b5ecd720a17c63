#pragma once
// The animated drawings behind titles: the ray burst (a fan of rising light
// streaks with two soft glows), the title banner (an icon with glows over a
// centred title and light strips), the banner of a result message, the
// attention ping and the puffs that stand for icon 364 in marked-up text.

#include <cstdint>
#include <string>

#include "core/math/Vec3.h"

// The burst's streaks run along a fan of spread d (-1 leans left, +1 right)
// at the given strength; the variant picks the second half of the random
// table. The glows are in the mask colour.
void DrawRayBurst(uint32_t mask, uint32_t inner, uint32_t outer, const Vec2& centre, bool variant, float spread,
                  float strength);
// icon < 0 draws only the text and its strips.
void DrawTitleBanner(const Vec2& position, const Vec2& size, const Vec2& glowSize, uint32_t textColour,
                     uint32_t glowColour, const std::string& text, int icon);
// A result message's titles t seconds after it opened: the side's banner in
// its colour and icon over the message text.
void DrawResultBanner(float t, uint32_t sideColour, int sideIcon, const std::string& title, const std::string& text);
// Two rings (sprite 976) pulsing in towards a point, each fading in as it
// starts wide and out as it closes, half a cycle apart.
void DrawAttentionPing(const Vec2& point);
// The markup icon drawn as puffs.
inline constexpr int kPuffIcon = 364;
// The drifting, growing puffs drawn in place of icon 364.
void DrawPuffIcon(const Vec2& position, const Vec2& size);

// The burst's 256 random values in 0..1, drawn once for the program's life
// from the game's C runtime stream.
const float* RayBurstTable();
