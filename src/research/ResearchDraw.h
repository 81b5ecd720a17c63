#pragma once
// Drawing the research tree: the tree view and the single-item preview, the
// links, node frames and activity animations in one batch of HUD atlas quads,
// with the sprites the tree and the sphere map share.

#include "core/math/Vec3.h"

struct ResearchView;

// Pixel rectangles of the 2048 x 2048 HUD atlas.
struct ResearchSprite {
  float x0, y0, x1, y1;
};
inline constexpr ResearchSprite kNodeFrameSprite{576, 256, 768, 448};
inline constexpr ResearchSprite kNodeOverlaySprite{768, 256, 960, 448};
inline constexpr ResearchSprite kGlowSprite{1028, 260, 1208, 440};
inline constexpr ResearchSprite kBubbleSprite{0, 256, 128, 384};
inline constexpr ResearchSprite kLinkSprite{960, 256, 1024, 288};

// Inside a batch begun by BeginResearchBatch: a sprite over a pixel square,
// inset by a fraction of the sprite on every side.
void DrawResearchSprite(const ResearchSprite& sprite, const Vec2& topLeft, float side, uint32_t colour,
                        float inset = 0.0f);
void BeginResearchBatch();
void EndResearchBatch();

// A tapered link from parent to child in pixels.
void ResearchDrawLink(const Vec2& from, const Vec2& to, float scale, bool highlighted, uint32_t colour);
// The glow and sparks of a project receiving points; levels step by dt.
void ResearchDrawActivity(float dt, int seed, bool growGlow, bool growSparks, float& sparkLevel, float& glowLevel,
                          const Vec2& position, float size);

void DrawResearchTree(ResearchView& view);
void DrawResearchPreview(int item, const Vec2& origin, const Vec2& size);
