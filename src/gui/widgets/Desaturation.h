#pragma once
// The desaturated, tinted and frosted drawing of crew faces (frozen or
// failing members), shared by the portrait panels and the crew lists, and
// the placement of a fixed portrait cell of the icon sheet.

#include "core/math/Vec3.h"

struct DesatState {
  bool mActive = false;
  Vec2 mCorner0{0, 0}, mCorner1{1, 1};
  float mDesat = 0;               // "gDesat"
  float mTint[4] = {1, 1, 1, 1};  // "gDesatTint"
};

// Pushes "ImgGUIDesat" (variant) or "UITexMaskedDesat" and sets the effect
// values when max(d, f) is above 0.001.
DesatState BeginDesaturation(float desat, bool variant, float frost, const Vec2& corner0, const Vec2& corner1);
void EndDesaturation(const DesatState& state);
// Texel corner of portrait cell n of the icon sheet.
Vec2 PortraitCellCorner(int n);
// "g_UVOfsFull", the frost overlay's square: the square at (x, y) (top-left,
// screen units) of the given side, widened about its centre by
// 1.25 - 0.25 z^3.
void SetFaceZoom(float z, float x, float y, float side);
// "g_UVOfs" for portrait cell n drawn s screen units square at a corner.
void SetPortraitCellOffset(int n, float size, const Vec2& corner);
