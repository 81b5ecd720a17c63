/*
 * Draws atlas cells as textured quads, placed by a drawing point, an angle and the proportions
 * kept per cell in a shared table. All geometry is worked out in pixels and converted to screen
 * coordinates only as each corner is emitted. Every drawing method opens a SheetQuads scope around
 * its corners and gives up when there is no texture handler. Draw, TipPoint and HitTest all start
 * from Centre, so picture, label and hit box move together.
 */
#include "cutscenes/TutorialSprites.h"

#include <algorithm>
#include <cmath>

#include "core/math/ScreenCoords.h"
#include "hud/HudAtlas.h"
#include "render/gfx/Gfx.h"
#include "render/textures/Texturehandler.h"

namespace {

// The icon sheet bound for the quads between Begin and End.
class SheetQuads {
 public:
  // The object's lifetime is the batch: this binds the sheet and begins, the destructor ends and
  // unbinds. Without a texture handler neither does anything, so callers must ask Ready before
  // emitting corners, as no Begin was issued.
  SheetQuads() {
    mTextures = Texturehandler::Get();
    if (!mTextures) return;
    Gfx::Enable(Gfx::GFX_TEXTURE_2D);
    mTextures->Bind(mTextures->gettextureid(TEX_ICONS), 0);
    Gfx::Begin(Gfx::GFX_QUADS);
  }
  ~SheetQuads() {
    if (!mTextures) return;
    Gfx::End();
    mTextures->Bind(-1, 0);
  }
  bool Ready() const { return mTextures != nullptr; }
  static void Corner(const Vec2& p, float u, float v) {
    Vec2 s;
    PixelToScreen(s, p);
    Gfx::SetTexCoord(u, v);
    Gfx::Vertex2(s.x, s.y);
  }

 private:
  Texturehandler* mTextures = nullptr;
};

Vec2 Add(const Vec2& a, const Vec2& b) { return Vec2{a.x + b.x, a.y + b.y}; }
Vec2 Scaled(const Vec2& a, float s) { return Vec2{a.x * s, a.y * s}; }

// Three columns along the axis from `from`: caps of capLength at both ends,
// the across vector giving half the thickness (the cell's top edge on its
// minus side).
void ThreePartBar(int cell, const Vec2& from, const Vec2& along, float length, float capLength, const Vec2& across) {
  const AtlasRect& r = HudAtlas::Rect(cell);
  const float um = (r.texU0 + r.texU1) / 2;
  // Caps shrink to half the length so that they cannot overlap: length 20 with capLength 16 gives
  // stops 0, 10, 10, 20 and an empty middle.
  const float cap = std::min(capLength, length / 2);
  const float stops[4] = {0.0f, cap, length - cap, length};
  // The middle piece has the same u at both ends, so only the centre column stretches and the caps
  // keep their shape.
  const float us[4][2] = {{r.texU0, um}, {um, um}, {um, r.texU1}};
  SheetQuads quads;
  if (!quads.Ready()) return;
  for (int i = 0; i < 3; ++i) {
    const Vec2 a = Add(from, Scaled(along, stops[i])), b = Add(from, Scaled(along, stops[i + 1]));
    SheetQuads::Corner(Add(a, Scaled(across, -1)), us[i][0], r.texV0);
    SheetQuads::Corner(Add(b, Scaled(across, -1)), us[i][1], r.texV0);
    SheetQuads::Corner(Add(b, across), us[i][1], r.texV1);
    SheetQuads::Corner(Add(a, across), us[i][0], r.texV1);
  }
}

}  // namespace

Vec2 RotateBy(const Vec2& v, float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  return Vec2{v.x * c - v.y * s, v.x * s + v.y * c};
}

Vec2 TutorialSprite::Centre(const Vec2& point, float angle) const {
  // The pivot turns with the sprite, so the quad swings round the drawing point. A sprite of size
  // 128 with pivot y 0.45 has its centre 57.6 pixels below the point at angle 0 and as far above
  // it at half a turn.
  return Add(point, Scaled(RotateBy(pivot, angle), size));
}

void TutorialSprite::Draw(const Vec2& point, float angle) const {
  // Rejects the default cell -1 and anything past the atlas before the rectangle is looked up.
  if (cell < 0 || cell >= HudAtlas::kCount) return;
  const AtlasRect& r = HudAtlas::Rect(cell);
  const Vec2 c = Centre(point, angle);
  const float hw = Width() / 2, hh = Height() / 2;
  SheetQuads quads;
  if (!quads.Ready()) return;
  const auto corner = [&](float x, float y, float u, float v) { SheetQuads::Corner(Add(c, RotateBy(Vec2{x, y}, angle)), u, v); };
  corner(-hw, -hh, r.texU0, r.texV0);
  corner(hw, -hh, r.texU1, r.texV0);
  corner(hw, hh, r.texU1, r.texV1);
  corner(-hw, hh, r.texU0, r.texV1);
}

Vec2 TutorialSprite::TipPoint(const Vec2& point, float angle) const {
  const Vec2 c = Centre(point, angle);
  const Vec2 t = Scaled(RotateBy(tip, angle), size);
  // The tip is subtracted, so a negative y lies below the centre: size 32 with tip y -1.2 gives a
  // point 38.4 pixels below it at angle 0.
  return Vec2{c.x - t.x, c.y - t.y};
}

void TutorialSprite::Band(const Vec2& from, const Vec2& to, float width) const {
  const float dx = to.x - from.x, dy = to.y - from.y;
  const float length = std::sqrt(dx * dx + dy * dy);
  // Also keeps the division by length below from meeting zero.
  if (width / 2 > length || length <= 0.0f) return;
  const Vec2 dir{dx / length, dy / length};
  const Vec2 across{-dir.y * width / 4, dir.x * width / 4};
  // For width 16 on a segment of 100 pixels the band runs from 4 to 96 and reaches 4 pixels to
  // either side of the line.
  const Vec2 a = Add(from, Scaled(dir, width / 4)), b = Add(to, Scaled(dir, -width / 4));
  const AtlasRect& r = HudAtlas::Rect(cell);
  const float v = (r.texV0 + r.texV1) / 2;
  SheetQuads quads;
  if (!quads.Ready()) return;
  SheetQuads::Corner(Add(a, Scaled(across, -1)), r.texU0, v);
  SheetQuads::Corner(Add(b, Scaled(across, -1)), r.texU0, v);
  SheetQuads::Corner(Add(b, across), r.texU1, v);
  SheetQuads::Corner(Add(a, across), r.texU1, v);
}

void TutorialSprite::Bar(const Vec2& corner, const Vec2& extent, float capWidth) const {
  if (extent.x <= 0.0f || extent.y <= 0.0f) return;
  // ThreePartBar measures from the centre line, so the start is the middle of the left edge: a 100
  // by 20 box at (10, 30) starts at (10, 40) with 10 pixels to each side.
  ThreePartBar(cell, Vec2{corner.x, corner.y + extent.y / 2}, Vec2{1, 0}, extent.x, capWidth,
               Vec2{0, extent.y / 2});
}

void TutorialSprite::BarAlong(const Vec2& from, const Vec2& to, float width) const {
  const float dx = to.x - from.x, dy = to.y - from.y;
  const float length = std::sqrt(dx * dx + dy * dy);
  if (length < 1e-9f) return;
  // The thickness is limited by the length: width 16 on a 10 pixel segment gives a bar 10 thick
  // with two caps of 5.
  const float w = std::min(width, length);
  const Vec2 dir{dx / length, dy / length};
  // The cell's top edge on the left of the direction of travel.
  ThreePartBar(cell, from, dir, length, w / 2, Vec2{-dir.y * w / 2, dir.x * w / 2});
}

bool TutorialSprite::HitTest(const Vec2& point, float angle, const Vec2& p) const {
  const Vec2 c = Centre(point, angle);
  const float hw = Width() / 2, hh = Height() / 2;
  const float ca = std::fabs(std::cos(angle)), sa = std::fabs(std::sin(angle));
  // Half extents of the turned quad projected on the screen axes. A 64 by 64 quad at 45 degrees
  // reaches about 45.3 pixels each way, so points just outside its slanted edges hit too.
  const float ex = hw * ca + hh * sa, ey = hw * sa + hh * ca;
  return p.x >= c.x - ex && p.x <= c.x + ex && p.y >= c.y - ey && p.y <= c.y + ey;
}

TutorialSpriteTable& TutorialSpriteTable::Get() {
  static TutorialSpriteTable table;
  return table;
}

TutorialSprite& TutorialSpriteTable::operator[](int cell) {
  // Only a new entry gets its cell number; an existing sprite keeps its settings. Map entries do
  // not move, so a returned reference stays valid until Rebuild clears the table.
  auto [it, added] = mSprites.try_emplace(cell);
  if (added) it->second.cell = cell;
  return it->second;
}

void TutorialSpriteTable::Rebuild() {
  using namespace TutorialCell;
  // Drops changed values and entries added on demand as well, and ends the life of references
  // handed out before.
  mSprites.clear();
  // The factors apply on top of the scaled size: scale 0.5 with width factor 3 gives a sprite 96
  // wide and 32 high.
  const auto set = [this](int cell, float sizeScale, float wf = 1, float hf = 1, Vec2 pivot = {0, 0},
                          Vec2 tip = {0, 0}) {
    TutorialSprite& s = (*this)[cell];
    s.size = 64.0f * sizeScale;
    s.widthFactor = wf, s.heightFactor = hf;
    s.pivot = pivot, s.tip = tip;
  };
  set(kCircle, 2);
  set(kCursor, 2, 1, 1, {0, 0.45f}, {0, -0.15f});
  set(kCursorSmall, 2, 0.5f, 1, {0, 0.45f}, {0, -0.1f});
  set(kDragPointer, 0.5f, 1, 1, {0, 0.25f});
  set(kTask, 0.5f, 3, 1);
  set(kTaskExit, 0.5f, 2, 1);
  set(kTick, 0.5f);
  set(kKeyBlank, 1.25f);
  set(kConnector, 0.5f);
  set(kZoom, 1.25f, 1, 2);
  for (int cell : {kNotes, kTip, kTipDouble, kHighlight, kHighlightEdge}) set(cell, 1);
  set(kArrow, 0.5f, 1, 1, {0, -1.2f});
  for (int cell : {kLeftButton, kRightButton, kWheel}) set(cell, 1);
}
