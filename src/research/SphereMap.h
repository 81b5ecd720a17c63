#pragma once
// The research page's overview of the research spheres: each sphere an icon
// at its sheet position joined to its parents, tinted by its state, with its
// priority badge, its activity while it receives points and, under a sphere
// being researched, the progress of its project. Hover gives the sphere's
// status tooltip, a click selects it, a right click cycles its priority.

#include <cstdint>
#include <string>

#include "core/math/Vec3.h"

struct SphereMapState {
  Vec2 mOrigin{0, 0};  // the map rectangle's centre, pixels
  Vec2 mCentre{0, 0};  // the spheres' bounds' centre, map units
  float mScale = 1.5f;
  float mStretchX = 1.0f;
};
inline constexpr float kSphereStretchY = -1.5f;  // sheet Y grows upwards
// The hints stand under this sphere.
inline constexpr int kSphereHintAnchor = 14;

SphereMapState& GetSphereMapState();

Vec2 SphereMapToScreen(int sphere);
void LayoutSphereMap(const Vec2& origin, const Vec2& size);
// The hovered sphere for the mouse position (and its tooltip request).
void PickSphere(const Vec2& mouse);
void DrawSphereMap(const Vec2& origin, const Vec2& size);
void SphereMapClick(int button, bool released);

// The priority badge of an open sphere, drawn at half the size given.
void DrawSphereBadge(int sphere, const Vec2& topLeft, float size, bool notHovered);
void DrawSphereProgressBar(float fraction, const Vec2& position, float boxWidth, float barWidth, float textHeight);

// The colour with its alpha lowered by n, not below 0.
uint32_t FadeAlpha(uint32_t colour, int n);
// Lowered by 32 x the player's counter k.
uint32_t FadeAlphaByCounter(uint32_t colour, int k);
// The two hint lines under the anchor sphere, for the tutorial.
std::string SphereClickHint();
std::string SpherePriorityHint();
void DrawSphereMapHints();
