/*
 * Decides when a requested tooltip appears or goes, and draws popup text in a dark box. A request
 * lasts for one Update, which clears it, so an element has to ask again every frame before Update
 * runs. UIPopupMenu::Draw works apart from that timing: it gets the text's bounds, has PlacePopup
 * fit a box on the screen, and then draws box and text in that order.
 */
#include "gui/widgets/Tooltip.h"

#include <algorithm>

#include "app/clock/GameClock.h"
#include "core/math/ScreenCoords.h"
#include "gui/text/TextDraw.h"
#include "gui/text/TextState.h"
#include "render/gfx/Gfx.h"

void TooltipState::SetShown(float x, float y, const Pair& pair) {
  PixelToScreen(mAnchor, Vec2{x, y});
  mShown = pair;
  mChanged = true;
}

void TooltipState::Update(float x, float y) {
  const float dt = GameClock::FrameDelta();
  PixelToScreen(mAnchor, Vec2{x, y});
  // Moving the pointer restarts only mStillTime. A tooltip thus appears after 0.25 seconds at
  // rest, or after about half a second on the same element even if the pointer keeps moving.
  if (x != mLastPointer.x || y != mLastPointer.y) mStillTime = 0;
  mLastPointer = {x, y};
  const Pair none;
  if (mRequest == mShown) {
    if (!mVisible && !(mRequest == none)) {
      mTimer += dt;
      mStillTime += dt;
      if (mTimer > 0.50075f || mStillTime > 0.25f) {
        mVisible = true;
        SetShown(x, y, mShown);
      }
    } else if (!(mRequest == none)) {
      // Holds the timer at its top while the tooltip is wanted, so the countdowns below start from
      // a known value.
      mTimer = 0.50075f;
    }
  } else if (!mVisible) {
    mTimer = mStillTime = 0;
    // The new pair is stored while still invisible; its delay starts counting in the next Update
    // that gets the same request.
    SetShown(x, y, mRequest);
  } else {
    mTimer -= dt;
    if (mRequest == none) {
      // Reached 0.002 seconds after the last request, and a change to another pair after 0.001. At
      // 60 frames a second both happen in the first such frame, so a tooltip already open switches
      // without a new delay.
      if (mTimer < 0.49875f) {
        SetShown(x, y, none);
        mVisible = false;
      }
    } else if (mTimer < 0.49975f) {
      SetShown(x, y, mRequest);
    }
  }
  mRequest = none;
}

PopupPlacement PlacePopup(const Vec2& q, const float b[4], float styleScale, float w, float h) {
  PopupPlacement out{b[0], b[1], b[2], b[3], 0, 0};
  // The text's offset from the box's corner is taken before the box moves and added back at the
  // end, so both shift together.
  const float dx = q.x + 0.01f - b[0], dy = q.y - 0.02f - b[3];
  out.x0 += 44 / h, out.x1 += 44 / h;
  const float t = out.y1 - out.y0;
  // On a 1600 by 800 screen the right edge is at 2. A box 0.5 wide with q.x at 1.8 is 0.3 too far
  // right and moves back by that.
  const float excess = q.x - (w / h - (out.x1 - out.x0));
  if (excess > 0) out.x0 -= excess, out.x1 -= excess;
  if (q.y - styleScale - 0.05f - t < -1) out.y0 = -1, out.y1 = t - 1;
  out.textX = out.x0 + dx;
  out.textY = out.y1 + dy;
  return out;
}

void DrawTooltipBox(float x0, float y0, float x1, float y1, bool opaque) {
  // The cut is 8 pixels, since the screen's height spans 2 units, but at most half the shorter
  // side, so that the corners of a small box do not cross.
  const float c = std::min(16.0f / float(UIScreenSize.h), std::min(x1 - x0, y1 - y0) / 2);
  const uint32_t low = opaque ? 0xFF000000u : 0xBB000000u, high = 0xEE202020u;
  const float mid = (y0 + y1) / 2;
  Gfx::Disable(Gfx::GFX_TEXTURE_2D);
  // An octagon as a fan of triangles from the centre, shaded by height.
  const float px[8] = {x0 + c, x1 - c, x1, x1, x1 - c, x0 + c, x0, x0};
  const float py[8] = {y1, y1, y1 - c, y0 + c, y0, y0, y0 + c, y1 - c};
  const float cx = (x0 + x1) / 2;
  Gfx::Begin(Gfx::GFX_TRIANGLES);
  for (int i = 0; i < 8; ++i) {
    const int j = (i + 1) % 8;
    Gfx::SetColour(py[i] > mid ? high : low);
    Gfx::Vertex2(px[i], py[i]);
    Gfx::SetColour(py[j] > mid ? high : low);
    Gfx::Vertex2(px[j], py[j]);
    Gfx::SetColour(low);
    Gfx::Vertex2(cx, mid);
  }
  Gfx::End();
}

void UIPopupMenu::Draw(const Vec2& p) {
  if (!visible || mText.empty()) return;
  Vec2 q;
  PixelToScreen(q, p);
  TextStyle style(1, -1.0f);
  style.UpdateScale();
  float bounds[4] = {0, 0, 0, 0};
  float* old = GetTextSwitches().mBounds;
  GetTextSwitches().mBounds = bounds;
  DrawWrappedTextAt(mText, Vec2{q.x + 0.01f, q.y - 0.01f}, style, 1.0f);
  // The switch points to a local array, so it has to be put back before this function returns.
  GetTextSwitches().mBounds = old;
  const float h = float(UIScreenSize.h);
  const PopupPlacement at = PlacePopup(q, bounds, style.mScale, float(UIScreenSize.w), h);
  DrawTooltipBox(at.x0 - 4 / h, at.y0, at.x1 + 4 / h, at.y1, false);
  Gfx::SetColour(0xFFFFFFFFu);
  DrawWrappedTextAt(mText, Vec2{at.textX, at.textY}, style, 1.0f);
}
