/*
 * Draws the tech tree through Gfx, either the whole tree or one enlarged item. Both entry points
 * settle the shared ResearchViewState first, since links, activities and frames read their scale
 * from it. They then call DrawNodes, which puts these layers into a single batch of textured
 * quads, and finish with the cards once that batch has ended. The items' mVisible and mShown marks
 * decide what appears, while their spark and glow levels are advanced here, so drawing also
 * changes the items.
 */
#include "research/ResearchDraw.h"

#include <algorithm>
#include <cmath>

#include "app/clock/GameClock.h"
#include "core/math/Colour.h"
#include "core/math/ScreenCoords.h"
#include "gui/tree/UIColours.h"
#include "gui/tree/UIRouting.h"
#include "render/gfx/Gfx.h"
#include "render/textures/Texturehandler.h"
#include "research/NodeCards.h"
#include "research/ResearchView.h"
#include "research/TechItem.h"

namespace {

constexpr float kAtlas = 2048.0f;
constexpr uint32_t kWhite = 0xffffffffu, kBlack = 0xff000000u;
constexpr float kPi = 3.14159265f;

// Atlas rows count downwards but texture coordinates upwards, hence the flip: v = 256 becomes 1 -
// 256/2048 = 0.875. The coordinate is set before the vertex because a vertex takes the one current
// at that moment.
void Corner(float px, float py, float u, float v) {
  Vec2 s;
  PixelToScreen(s, Vec2{px, py});
  Gfx::SetTexCoord(u / kAtlas, 1.0f - v / kAtlas);
  Gfx::Vertex2(s.x, s.y);
}

bool IsFirstParent(const TechItem* child, const TechItem* parent) {
  return !child->mParents.empty() && child->mParents[0] == parent;
}

void DrawLinks() {
  const float scale = GetResearchViewState().mScale;
  const uint32_t dim = LerpARGB(GetUIColour(7), GetUIColour(6), 128);
  for (const TechItem* item : GetTechList()) {
    if (!item->mShown) continue;
    const Vec2 from = ResearchTreeToScreen(Vec2{item->mPX, item->mPY});
    for (const TechItem* child : item->mChildren) {
      // An item with several parents gets a link from its first one alone, so at most one link
      // ends at each node.
      if (!child->mVisible || !IsFirstParent(child, item)) continue;
      const bool lit = child->mResearched || child->mAvailable;
      const uint32_t colour = child->mResearched ? GetUIColour(5) : child->mAvailable ? GetUIColour(3) : dim;
      ResearchDrawLink(from, ResearchTreeToScreen(Vec2{child->mPX, child->mPY}), scale, lit, colour);
    }
  }
}

void DrawActivities() {
  // The cap keeps a long frame from jumping the animation: a level moves by at most 2 x 0.1 = 0.2
  // per frame.
  const float dt = std::min(GameClock::FrameDelta(), 0.1f);
  const float size = 37.1f * GetResearchViewState().mScale;
  // Items that are not current projects are passed too, because their levels must still sink back
  // to 0.
  for (TechItem* item : GetTechList()) {
    if (!item->mVisible) continue;
    const bool current = item->IsCurrentProject();
    ResearchDrawActivity(dt, item->mIndex, current && !item->mResearched, current, item->mSparkLevel,
                         item->mGlowLevel, ResearchTreeToScreen(Vec2{item->mPX, item->mPY}), size);
  }
}

void DrawNodeFrames() {
  const float side = 26.5f * GetResearchViewState().mScale;
  for (const TechItem* item : GetTechList()) {
    if (!item->mShown) continue;
    const Vec2 c = ResearchTreeToScreen(Vec2{item->mPX, item->mPY});
    const Vec2 corner{c.x - side / 2, c.y - side / 2};
    if (item->mResearched || item->mAvailable) {
      DrawResearchSprite(kNodeFrameSprite, corner, side, kWhite);
      DrawResearchSprite(kNodeOverlaySprite, corner, side, GetUIColour(item->mResearched ? 5 : 3));
    } else {
      // The backing glow is 1.2 sides wide and starts 0.1 side earlier, which keeps both squares
      // on the same centre.
      DrawResearchSprite(kGlowSprite, Vec2{corner.x - 0.1f * side, corner.y - 0.1f * side}, 1.2f * side,
                         GetUIColour(2));
      DrawResearchSprite(kGlowSprite, corner, side, GetUIColour(7));
    }
  }
}

// Call order is paint order: links lie under the activities, and the frames come last.
void DrawNodes(bool links) {
  BeginResearchBatch();
  if (links) DrawLinks();
  DrawActivities();
  DrawNodeFrames();
  EndResearchBatch();
}

}  // namespace

void BeginResearchBatch() {
  Gfx::Enable(Gfx::GFX_TEXTURE_2D);
  // The atlas is bound before Begin, as the texture must not change between Begin and End.
  if (Texturehandler* textures = Texturehandler::Get()) textures->Bind(textures->gettextureid(TEX_ICONS), 0);
  Gfx::Begin(Gfx::GFX_QUADS);
}

void EndResearchBatch() {
  Gfx::End();
  if (Texturehandler* textures = Texturehandler::Get()) textures->Bind(-1, 0);
}

void DrawResearchSprite(const ResearchSprite& sprite, const Vec2& topLeft, float side, uint32_t colour, float inset) {
  // The inset trims the sampled rectangle, not the square on screen. With 1/256 the 128 pixel
  // bubble sprite is read from 0.5 to 127.5, so filtering does not pick up its atlas neighbours.
  const float ix = inset * (sprite.x1 - sprite.x0), iy = inset * (sprite.y1 - sprite.y0);
  const float u0 = sprite.x0 + ix, u1 = sprite.x1 - ix, v0 = sprite.y0 + iy, v1 = sprite.y1 - iy;
  Gfx::SetColour(colour);
  Corner(topLeft.x, topLeft.y, u0, v0);
  Corner(topLeft.x + side, topLeft.y, u1, v0);
  Corner(topLeft.x + side, topLeft.y + side, u1, v1);
  Corner(topLeft.x, topLeft.y + side, u0, v1);
}

void ResearchDrawLink(const Vec2& from, const Vec2& to, float scale, bool highlighted, uint32_t colour) {
  const float dx = to.x - from.x, dy = to.y - from.y;
  const float length = std::sqrt(dx * dx + dy * dy);
  // Coinciding ends have no direction and would divide by zero below. Written as a negation, the
  // test also rejects NaN.
  if (!(length > 0.0f)) return;
  const Vec2 u{dx / length, dy / length};
  const Vec2 n{-u.y, u.x};
  const float w = 3.0f * scale;
  const Vec2 i{2.0f * scale * u.x, 2.0f * scale * u.y};
  // Both ends are pulled 2 x scale towards each other. The half width is 3 x scale at the parent
  // and a third of that at the child: scale 10 gives about 60 pixels narrowing to 20.
  const Vec2 p{from.x + i.x, from.y + i.y}, c{to.x - i.x, to.y - i.y};
  // Highlighted links run the link sprite from its top edge at the parent;
  // the others take the glow's middle row, which fades at both sides.
  const ResearchSprite& s = highlighted ? kLinkSprite : kGlowSprite;
  const float vTop = highlighted ? s.y0 : (s.y0 + s.y1) / 2, vBottom = highlighted ? s.y1 : vTop;
  Gfx::SetColour(colour);
  Corner(p.x + w * n.x, p.y + w * n.y, s.x0, vTop);
  Corner(p.x - w * n.x, p.y - w * n.y, s.x1, vTop);
  Corner(c.x - 0.33f * w * n.x, c.y - 0.33f * w * n.y, s.x1, vBottom);
  Corner(c.x + 0.33f * w * n.x, c.y + 0.33f * w * n.y, s.x0, vBottom);
}

void ResearchDrawActivity(float dt, int seed, bool growGlow, bool growSparks, float& sparkLevel, float& glowLevel,
                          const Vec2& position, float size) {
  // A level needs half a second from 0 to 1 or back. The glow's side swells on the way, to 1.0625
  // x size at level 0.5, and equals size at both ends.
  glowLevel = std::clamp(glowLevel + (growGlow ? 2 * dt : -2 * dt), 0.0f, 1.0f);
  if (glowLevel >= 0.001f) {
    const float t = glowLevel;
    const float side = size * (1 + 0.25f * t * (1 - t));
    DrawResearchSprite(kBubbleSprite, Vec2{position.x - side / 2, position.y - side / 2}, side, GetUIColour(5));
  }
  sparkLevel = std::clamp(sparkLevel + (growSparks ? 2 * dt : -2 * dt), 0.0f, 1.0f);
  if (sparkLevel < 0.001f) return;
  const float s = sparkLevel;
  // Smoothstep eases the level, and the alpha uses its square: level 0.5 gives w = 0.5 and alpha
  // 64 of 255.
  const float w = (3 - 2 * s) * s * s;
  const uint32_t base = GetUIColour(5);
  const uint32_t alpha = uint32_t(std::clamp(w * w, 0.0f, 1.0f) * 255.0f + 0.5f);
  const uint32_t colour = (base & 0x00ffffffu) | (alpha << 24);
  // Limits how far the sparks travel while the level is low: w = 0.5 gives k = 0.75.
  const float k = 1 - (1 - w) * (1 - w);
  const double now = GameClock::RealTime();
  uint32_t q = uint32_t(7 * seed);
  // 3173 leaves 5 modulo 32, which shares no factor with 32, so the 32 sparks take every m from 0
  // to 31 once. The seed shifts where the sequence starts, so that neighbouring items differ.
  for (int f = 0; f < 32; ++f, q += 3173) {
    const int m = int(q % 32);
    const float a = float(now * 0.25) + float(f) * 2 * kPi / 32;
    // Each spark repeats its flight every 5/3 seconds, offset by its m. The fraction is taken in
    // double because the clock value keeps growing.
    const double phase = (now * 3 + 0.7 * m) / 5;
    const float d = float(phase - std::floor(phase)) * k;
    const Vec2 o{size * std::sin(a), size * std::cos(a)};
    const float spread = 0.3f * (1 - (1 - d) * (1 - d));
    // Sparks leaving upwards, where cos(a) is near -1, are drawn in to a quarter of their sideways
    // offset as d nears 1. Those leaving downwards keep theirs.
    const float bend = ((1 - d / 2) * (1 - d / 2) - 1) * (0.5f - std::cos(a) / 2) + 1;
    const float x = bend * (spread * o.x + o.x / 4);
    // The last term lifts the spark, as pixel y grows downwards.
    const float y = spread * o.y + o.y / 4 - 0.25f * size * d * d;
    const float side = w * (1 - d * d) * size * (0.1f + 0.05f * float(m % 4));
    DrawResearchSprite(kBubbleSprite, Vec2{position.x + x - side / 2, position.y + y - side / 2}, side, colour,
                       1.0f / 256.0f);
  }
}

void DrawResearchTree(ResearchView& view) {
  const float d = GameClock::FrameDelta();
  ResearchViewState& s = GetResearchViewState();
  // The view is updated, filtered and fitted before anything is drawn, since the filter sets which
  // items show and the fit sets where they land.
  ResearchUpdate(view, GetUIMousePosition());
  s.mCentre = view.mCentre;
  ResearchApplyFilter(view);
  ResearchFit(view, d);
  s.mCurrent = view;
  s.mDrawnThisFrame = true;
  if (Texturehandler* textures = Texturehandler::Get()) textures->Bind(-1, 0);
  // The backdrop and the cross are plain colour, so texturing is off and their atlas coordinates
  // do not matter. BeginResearchBatch turns it on again.
  Gfx::Disable(Gfx::GFX_TEXTURE_2D);
  Gfx::SetColour(kBlack);
  Gfx::Begin(Gfx::GFX_QUADS);
  Corner(64, 4, 0, 0);
  Corner(float(UIScreenSize.w) - 4, 4, 0, 0);
  Corner(float(UIScreenSize.w) - 4, float(UIScreenSize.h) - 4, 0, 0);
  Corner(64, float(UIScreenSize.h) - 4, 0, 0);
  Gfx::End();
  if (view.mEdit) {
    const Vec2 m = GetUIMousePosition();
    Gfx::SetColour(kWhite);
    Gfx::Begin(Gfx::GFX_LINES);
    Corner(m.x - 10, m.y, 0, 0);
    Corner(m.x + 10, m.y, 0, 0);
    Corner(m.x, m.y - 10, 0, 0);
    Corner(m.x, m.y + 10, 0, 0);
    Gfx::End();
  }
  DrawNodes(true);
  DrawResearchCards();
}

void DrawResearchPreview(int item, const Vec2& origin, const Vec2& size) {
  TechItem* shown = TechAt(item);
  ResearchViewState& s = GetResearchViewState();
  s.mDrawnThisFrame = true;
  // The node frame fills about a third of the limiting extent: a 649 x 1000 area gives scale 8.16
  // and a frame 26.5 x 8.16 = 216 pixels wide.
  s.mScale = std::min(size.x, 0.75f * size.y) * 8.16f / 649.0f;
  s.mCentre = Vec2{origin.x + size.x / 2, origin.y + size.y / 2};
  const Vec2 p = TechPosition(item);
  // The pan cancels the item's scaled tree position, which brings it to the centre: scale 2 and
  // position (30, 10) give (-60, -20).
  s.mPan = Vec2{-s.mScale * p.x, -s.mScale * p.y};
  // These are the marks the tree view uses as well, so its filter has to set them again before the
  // next tree is drawn. An index without an item leaves all of them cleared.
  for (TechItem* t : GetTechList()) t->mVisible = t->mShown = false;
  if (shown) shown->mVisible = shown->mShown = true;
  DrawNodes(false);
  DrawResearchCards();
}
