/*
 * Stacks child rows from a scroll offset that eases towards a target, and draws a bar for that
 * offset. The wheel and the bar change mTarget; Update, run from the list's Draw, moves mScroll
 * after it and then places the rows. Draw also switches the soft mask on, and DrawOver has to
 * follow to switch it off again. The bar works directly on the list's fields through a plain
 * pointer, so the list must stay alive while the bar is in use.
 */
#include "gui/widgets/ScrollList.h"

#include <algorithm>

#include "app/clock/GameClock.h"
#include "core/math/ScreenCoords.h"
#include "gui/tree/UIColours.h"
#include "gui/tree/UIRouting.h"
#include "gui/widgets/TextElements.h"
#include "gui/widgets/WidgetDraw.h"
#include "render/gfx/Gfx.h"
#include "render/gfx/Technique.h"
#include "render/textures/Texturehandler.h"

// Calls must come in pairs, as on pushes a technique and off pops one. Callers set their own mask
// vectors before switching on; off overwrites them.
void UseSoftMask(bool on) {
  if (on) {
    Gfx::PushTechnique("UITexMasked");
    return;
  }
  Gfx::PopTechnique();
  SetEffectVector("gSoftMaskX", 10, -10, -0.1f, -0.1f);
  SetEffectVector("gSoftMaskY", 10, -10, -0.1f, -0.1f);
}

void InterfaceScrollList::ScrollBy(float delta) {
  if (delta == 0) return;
  // The limit is the one the last Update worked out; before the first it is the initial 1000.
  mTarget = std::clamp(mTarget + delta * mScrollSpeed, 0.0f, mMaxScroll);
}

void InterfaceScrollList::Update() {
  const float dt = GameClock::FrameDelta();
  if (hover) ScrollBy(float(GetWheelTotal()) * 128.0f);
  // At 60 frames a second 6 * dt is 0.1, so a tenth of the gap closes each frame. That alone would
  // slow down endlessly short of the target; the constant step of about half a pixel finishes the
  // way, and min and max stop it exactly there.
  mScroll = (1 - 6 * dt) * mScroll + 6 * dt * mTarget;
  const float step = 32 * dt;
  if (mScroll < mTarget)
    mScroll = std::min(mScroll + step, mTarget);
  else if (mScroll > mTarget)
    mScroll = std::max(mScroll - step, mTarget);
  if (mPinTop) mTarget = mScroll = 0;
  // A list easing onto its target needs the frames that show it move.
  if (mScroll != mTarget) GameClock::NoteAnimation();
  float total = 0;
  for (UIRect* c : children) total += c->height;
  // Ten rows of 24 pixels in a list 200 high give 240 - 200 + 32 = 72, so the last row can rise 32
  // pixels above the lower edge. The sum uses the heights rows have before the loop below sets
  // them.
  mMaxScroll = std::max(0.0f, total - height + 32);
  // A row height of practically zero means that rows keep their own heights and widths.
  const bool fixed = mRowHeight >= 1e-9f;
  float y = -mScroll;
  for (UIRect* c : children) {
    c->x = 0;
    c->y = y;
    if (fixed) c->width = width, c->height = mRowHeight;
    const float h = fixed ? mRowHeight : c->height;
    // In a list 100 high, a row of 24 at y 80 ends at 104: hidden with mWholeRows, whose tolerance
    // is one pixel, but shown otherwise.
    c->visible = mWholeRows ? y >= -1 && y + h <= height + 1 : y >= -64 && y <= height + 64;
    y += fixed ? mRowHeight : c->height;
  }
}

void InterfaceScrollList::Draw(const Vec2& p) {
  Update();
  if (!mMasked) return;
  Vec2 a, b, d0, d1;
  PixelToScreen(a, Vec2{p.x, p.y - 8});
  PixelToScreen(b, Vec2{p.x + width, p.y + height});
  PixelToScreen(d0, Vec2{0, 0});
  PixelToScreen(d1, Vec2{0, 32});
  // The difference of two converted points is 32 pixels in screen units, with the sign of the
  // downward direction. At the default mMaskFade of 0.25 the fade is 8 pixels long.
  const float d = d1.y - d0.y;
  const float f = mMaskFade * d;
  SetEffectVector("gSoftMaskY", a.y - f / 2, b.y, f, d);
  SetEffectVector("gSoftMaskX", 10, b.x, -0.1f, 0.001f);
  UseSoftMask(true);
}

void InterfaceScrollList::DrawOver() {
  if (mMasked) UseSoftMask(false);
}

UIRect* InterfaceScrollList::FindRowByEvent(const Command& event) {
  for (UIRect* c : children)
    if (auto* row = dynamic_cast<InterfaceLeftAlignedText*>(c))
      if (row->mEvent.code == event.code && row->mEvent.argument == event.argument) return row;
  return nullptr;
}

int InterfaceScrollList::FindRowContaining(const std::string& text) {
  // The index counts all children, not just text rows, so it can be multiplied by the row height
  // to get an offset.
  for (size_t i = 0; i < children.size(); ++i)
    if (auto* row = dynamic_cast<UIText*>(children[i]))
      if (row->mText.find(text) != std::string::npos) return int(i);
  return -1;
}

int InterfaceScrollList::ScrollToRowContaining(const std::string& text, bool smooth) {
  const int i = FindRowContaining(text);
  if (i >= 0) {
    // Row 10 at 24 pixels gives 240, which brings the match to the top edge. Without smooth,
    // mScroll jumps along and leaves Update nothing to ease.
    mTarget = mRowHeight * float(i);
    if (!smooth) mScroll = mTarget;
  }
  return i;
}

void InterfaceScrollList::DeleteRows() {
  std::vector<UIRect*> rows;
  // The list owns its rows. Children is emptied before the first delete and each parent link is
  // cut, so a row's destruction cannot touch the list or meet rows already deleted.
  rows.swap(children);
  for (UIRect* r : rows) {
    r->parent = nullptr;
    delete r;
  }
}

void InterfaceScrollBar::Scroll(const Vec2& p) {
  if (!mList) return;
  if (hover) mList->ScrollBy(float(GetWheelTotal()) * 128.0f);
  if (GetClickFocus() == this) {
    const float h = mList->height, m = mList->mMaxScroll;
    const float f = h / (h + m);
    const float pointer = GetUIMousePosition().y;
    // Zeroing first turns the relative ScrollBy into an absolute, clamped move. The formula keeps
    // the thumb's centre under the pointer: with h 200 and m 600 the thumb takes a quarter of the
    // bar, so a pointer at 0.125 of the height gives 0, at 0.5 gives 300 and at 0.875 gives 600.
    mList->mTarget = mList->mScroll = 0;
    mList->ScrollBy(m * (((pointer - p.y) / h - 0.5f) * 0.5f / (0.5f - f / 2) + 0.5f));
    mList->mScroll = mList->mTarget;
  }
}

void InterfaceScrollBar::Draw(const Vec2& position) {
  Scroll(position);
  if (!mList || !visible) return;
  const Vec2 p{float(int(position.x)), float(int(position.y))};
  const Vec2 s{float(int(width)), float(int(height))};
  const float h = mList->height, m = mList->mMaxScroll;
  const float f = h / (h + m);
  // No bar when there is nothing to scroll. Because of the 32 pixels added in Update, rows of 180
  // in a list of 200 still get one: m is 12 and f about 0.94.
  if (f >= 0.9999f) return;
  Gfx::Enable(Gfx::GFX_TEXTURE_2D);
  if (Texturehandler* th = Texturehandler::Get()) th->Bind(th->gettextureid(TEX_ICONS), 0);
  Gfx::SetTexCoord(0.109375f, 0.0234375f);
  const uint32_t line = GetUIColour(2) & 0x00FFFFFFu;
  if (mColour) {
    Gfx::SetColour(mColour);
    FillRect(p, s);
    Vec2 a, b;
    PixelToScreen(a, p);
    PixelToScreen(b, Vec2{p.x + s.x, p.y + s.y});
    Gfx::Begin(Gfx::GFX_QUADS);
    Gfx::SetColour(mColour);
    Gfx::Vertex2(a.x, a.y);
    Gfx::SetColour(line | 0x88000000u);
    Gfx::Vertex2(b.x, a.y);
    Gfx::Vertex2(b.x, b.y);
    Gfx::SetColour(mColour);
    Gfx::Vertex2(a.x, b.y);
    Gfx::End();
    Gfx::SetColour(line | 0xAA000000u);
  } else {
    Gfx::SetColour(GetUIColour(2));
  }
  DrawRectOutline(p, s);
  // The thumb is the gap between two filled parts. With h 200, m 600 and mScroll 300, v is 0.25
  // and t is 0.375, so the gap runs from 37.5% to 62.5% of the length.
  float v = std::clamp(f, 0.0f, 1.0f), t = std::clamp(mList->mScroll / (m + h), 0.0f, 1.0f);
  if (v + t > 1) t = 1 - v;
  const float top = p.y + 1, length = s.y - 2;
  if (t * length > 0) FillRect(Vec2{p.x - 0.5f, top - 0.5f}, Vec2{s.x + 1, t * length + 1});
  const float thumbBottom = top + (t + v) * length;
  if (top + length - thumbBottom > 0)
    FillRect(Vec2{p.x - 0.5f, thumbBottom - 0.5f}, Vec2{s.x + 1, top + length - thumbBottom + 1});
  if (Texturehandler* th = Texturehandler::Get()) th->Bind(-1, 0);
}
