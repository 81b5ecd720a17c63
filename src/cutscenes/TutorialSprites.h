#pragma once
// The tutorial's sprites: cells of the HUD atlas drawn as turned quads, as
// bands and bars stretched from one texel row or column, each with its own
// size, proportions, pivot and label point. Everything is in UI pixels
// (origin top left, y down) and drawn in the current colour.

#include <cstdint>
#include <map>

#include "core/math/Vec3.h"

namespace TutorialCell {
inline constexpr int kCircle = 428, kCursor = 430, kCursorSmall = 432, kNotes = 433, kDragPointer = 434;
inline constexpr int kTip = 465, kTipDouble = 466, kTask = 490, kTaskExit = 493, kKeyBlank = 495;
inline constexpr int kTick = 496, kArrow = 497, kZoom = 498, kConnector = 523;
inline constexpr int kLeftButton = 524, kRightButton = 525, kWheel = 526;
inline constexpr int kHighlight = 560, kHighlightEdge = 561;
inline constexpr int kPopRing = 976;
}  // namespace TutorialCell

// rot(a) of (x, y): (x cos a - y sin a, x sin a + y cos a); with y down a
// positive angle turns clockwise.
Vec2 RotateBy(const Vec2& v, float angle);

struct TutorialSprite {
  int32_t cell = -1;
  float size = 64.0f;
  float widthFactor = 1.0f, heightFactor = 1.0f;
  Vec2 pivot{0.0f, 0.0f};  // quad centre from the drawing point, in sizes
  Vec2 tip{0.0f, 0.0f};    // the label's point, in sizes

  float Width() const { return size * widthFactor; }
  float Height() const { return size * heightFactor; }
  // The quad's centre for a drawing point and angle.
  Vec2 Centre(const Vec2& point, float angle) const;
  void Draw(const Vec2& point, float angle) const;
  Vec2 TipPoint(const Vec2& point, float angle) const;
  // Half the width thick, a quarter of it in from either end, the cell's
  // middle texel row across it; nothing on a segment shorter than width / 2.
  void Band(const Vec2& from, const Vec2& to, float width) const;
  // A box from its top-left corner: the cell's left half in the left
  // capWidth pixels, its right half in the right ones, its centre column
  // stretched between.
  void Bar(const Vec2& corner, const Vec2& size, float capWidth) const;
  // The same bar laid along a segment, min(width, length) thick with caps
  // half that long.
  void BarAlong(const Vec2& from, const Vec2& to, float width) const;
  // Inside the axis-aligned box round the quad that Draw would draw.
  bool HitTest(const Vec2& point, float angle, const Vec2& p) const;
};

// The pointer sprites by atlas cell; a missing cell is added with the
// defaults.
class TutorialSpriteTable {
 public:
  static TutorialSpriteTable& Get();
  // The table as built (the tutorial manager rebuilds it when made).
  void Rebuild();
  TutorialSprite& operator[](int cell);
  int Count() const { return int(mSprites.size()); }

 private:
  TutorialSpriteTable() { Rebuild(); }
  std::map<int, TutorialSprite> mSprites;
};

inline TutorialSprite& TutorialSpriteOf(int cell) { return TutorialSpriteTable::Get()[cell]; }
