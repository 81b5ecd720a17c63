/*
 * Draws the interface's buttons and posts their commands as UI events when clicked. UIButton::Draw
 * chooses between sprite and plate, steps the hover glow by the frame time and lays the label on
 * top; the level and file buttons adjust hover or colours before delegating to it, while the close
 * button draws its own cross. File rows pass their colours through two globals that the base
 * drawing reads, so these must be back at 0 before another button draws. The glow advances per
 * Draw call, so drawing a button twice in one frame fades it faster.
 */
#include "gui/widgets/UIButton.h"

#include <algorithm>

#include "app/clock/GameClock.h"
#include "app/commands/UIEvents.h"
#include "core/math/ScreenCoords.h"
#include "gui/panels/GUIRenderer.h"
#include "gui/text/Tag.h"
#include "gui/text/TextDraw.h"
#include "gui/tree/UIColours.h"
#include "gui/tree/UIRouting.h"
#include "gui/widgets/WidgetDraw.h"
#include "render/gfx/Gfx.h"
#include "render/gfx/Technique.h"

uint32_t gButtonTint = 0;
uint32_t gButtonTextColour = 0;

namespace {
constexpr float kStandardTextSize = 22.0f;

void PlateVertex(float x, float y, uint32_t colour) {
  Vec2 s;
  PixelToScreen(s, Vec2{x, y});
  Gfx::SetColour(colour);
  Gfx::Vertex2(s.x, s.y);
}
}  // namespace

UIButton::UIButton(const std::string& label, int32_t code, int32_t parameter)
    : UIButton(label, Command{code, parameter}) {}

UIButton::UIButton(const std::string& label, const Command& event) : mLabel(label), mEvent(event) {
  width = 160;
  height = 24;
  hitTestable = true;
}

// An mSprite of -1 means no sprite; with another value Draw skips the plate and its glow.
void UIButton::SetSprite(int sprite, const Vec2& nativeSize) {
  mSprite = sprite;
  width = nativeSize.x;
  height = nativeSize.y;
}

void UIButton::OnClick(int button) { PostUIEvent(UIEvent{mEvent.code, mEvent.argument}, button); }

void UIButton::OnHover() { SetMouseEvent(ME_BUTTON, mEvent.code, mEvent.argument); }

// Hovering jumps straight to 1, and the fade combines a proportional and a linear part: from 1
// with dt = 0.1 it gives 0.9 * 0.8 - 0.05 = 0.67. The linear part makes the glow reach exactly 0,
// which ends the animation requests in UIButton::Draw. The inner cap keeps the factor from turning
// negative on frames longer than half a second.
float NextButtonGlow(float glow, bool hovered, float dt) {
  if (hovered) return 1.0f;
  return std::max(0.0f, std::min(glow, 0.9f) * (1.0f - std::min(1.0f, 2.0f * dt)) - dt / 2.0f);
}

void DrawSlantedBar(uint32_t top, uint32_t bottom, const Vec2& p, const Vec2& s) {
  Gfx::BindTexture(Gfx::GFX_TEXTURE_2D, -1);
  Gfx::Disable(Gfx::GFX_TEXTURE_2D);
  TechniqueScope technique("UITexMaskedFlat");
  Gfx::Begin(Gfx::GFX_TRIANGLE_STRIP);
  PlateVertex(p.x, p.y, top);
  PlateVertex(p.x, p.y + s.y, bottom);
  PlateVertex(p.x + s.x + s.y, p.y, top);
  PlateVertex(p.x + s.x, p.y + s.y, bottom);
  // These two vertices keep the edge's RGB and clear only its alpha, so the fade does not shift in
  // colour.
  PlateVertex(p.x + s.x + s.y + 1.5f, p.y, top & 0x00FFFFFFu);
  PlateVertex(p.x + s.x + 1.5f, p.y + s.y, bottom & 0x00FFFFFFu);
  Gfx::End();
}

void DrawButtonPlate(const Vec2& p, const Vec2& s, bool hovered, float g) {
  const Vec2 at{p.x - s.y / 2 + 4, p.y + 4};
  // A 160 by 24 button gets a bar 176 wide and 16 high at rest, and 224 wide at full glow.
  // Squaring the glow makes the extra length shrink quickly at first and then slowly.
  const Vec2 size{s.x + s.y - 8 + 48 * g * g, s.y - 8};
  const uint32_t shadow = hovered ? 0xCC000000u : 0x88000000u;
  uint32_t top, bottom;
  if (gButtonTint) {
    top = gButtonTint;
    const uint32_t r = ((gButtonTint >> 16) & 0xFF) / 2, gr = ((gButtonTint >> 8) & 0xFF) / 2,
                   b = (gButtonTint & 0xFF) / 2;
    // The lower edge takes half of each tint channel under a fixed alpha: 0xAA004400 gives
    // 0x66002200.
    bottom = 0x66000000u | (r << 16) | (gr << 8) | b;
  } else if (hovered) {
    top = 0x8F111111u, bottom = 0x48000000u;
  } else {
    top = 0x5A222222u, bottom = 0x48111111u;
  }
  DrawSlantedBar(shadow, shadow, at, size);
  DrawSlantedBar(top, bottom, at, size);
}

void UIButton::Draw(const Vec2& p) {
  if (!visible) return;
  const Vec2 s{width, height};
  if (hover) {
    Gfx::SetColour(0xFFFFFFFFu);
    if (mSprite != -1) DrawHudSprite(1, p, s);
    if (mTooltip.code != -1) RequestTooltipBeside(mTooltip.code, mTooltip.argument, p, s.x, s.y);
  }
  Gfx::SetColour(0xFFFFFFFFu);
  if (mSprite != -1) {
    if (hover)
      DrawHudSprite(mSprite, Vec2{p.x - 4, p.y - 4}, Vec2{s.x + 8, s.y + 8});
    else
      DrawHudSprite(mSprite, p, s);
  }
  // The glow is stepped only for labelled plate buttons without a sprite; for others mGlow keeps
  // its value.
  if (mSprite == -1 && !mLabel.empty() && mPlate) {
    mGlow = NextButtonGlow(mGlow, hover, GameClock::FrameDelta());
    // A glow fading out needs the frames that show it fade.
    if (!hover && mGlow > 0) GameClock::NoteAnimation();
    DrawButtonPlate(p, s, hover, mGlow);
    Gfx::SetColour(0xFFFFFFFFu);
  }
  // Hover wins over the override colour, so a tinted file row still highlights its text.
  const uint32_t textColour = hover ? GetUIColour(4) : gButtonTextColour ? gButtonTextColour : GetUIColour(3);
  Gfx::SetColour(textColour);
  // This size only shifts the baseline of large text: 22 gives q = 5 and 44 gives q = 11, while
  // both styles stay at 32.
  const int t = int(mDoubleText ? 2 * kStandardTextSize : kStandardTextSize);
  const int q = t / 4;
  if (mLargeText) {
    TextStyle style(mPlate ? 12 : 11, 32.0f, false);
    style.mFlags |= 3;
    const float y = p.y + s.y / 2 + float(q) - 3;
    if (mPlate) {
      DrawTextAt(mLabel, Vec2{p.x + 16, y}, style);
      Gfx::SetColour(0xFFFFFFFFu);
      DrawSymbolAt(33, Vec2{p.x - 12, y});
    } else {
      DrawTextCentred(mLabel, Vec2{p.x + s.x / 2, y}, style);
    }
  } else {
    TextStyle style(11, 32.0f, false);
    style.mFlags |= 3;
    DrawTextWrapped(mLabel, Vec2{p.x, p.y + s.y / 2 + 12}, style, 100000);
  }
}

void UILevelButton::Draw(const Vec2& p) {
  // Clearing hover before the base call suppresses the highlight, the glow and the tooltip of a
  // disabled button.
  if (mEvent.code == -1) hover = false;
  UIButton::Draw(p);
}

void UILevelButton::OnClick(int button) {
  if (mEvent.code == -1 || button == 4) return;
  UIButton::OnClick(button);
}

void UIFileButton::Draw(const Vec2& p) {
  // Repeated here because the call below goes straight to UIButton::Draw and bypasses
  // UILevelButton::Draw.
  if (mEvent.code == -1) hover = false;
  const int slot = mEvent.argument;
  if (slot == 0) {
    gButtonTint = 0x00004400u, gButtonTextColour = 0xFF88FFAAu;
  } else if (slot == 2 || slot == 3) {
    gButtonTint = 0x00000044u, gButtonTextColour = 0xFF88AAFFu;
  }
  // Alpha is added only to an existing tint; adding it to 0 would make the value non-zero and
  // select the tinted plate for ordinary rows.
  if (gButtonTint) gButtonTint |= hover ? 0xAA000000u : 0x66000000u;
  UIButton::Draw(p);
  // The reset comes before the visibility check, so a hidden row cannot leave its colours to the
  // next button.
  gButtonTint = 0, gButtonTextColour = 0;
  if (!visible) return;
  TextStyle style(4, -1.0f, false);
  const float l = style.GetSize();
  if (!mInfo.empty()) DrawTextRight(mInfo, Vec2{p.x + width - 16, p.y + height / 2 + l / 4}, style);
  if (mRow == 0) {
    Gfx::SetColour(GetUIColour(5));
    DrawTextRight("Latest " + MakeSmallIconTag(9), Vec2{p.x - 24, p.y + height / 2 + l / 4}, style);
  }
  // Row 6 also draws the hotkey strip, placed from the screen's top left corner and not from the
  // row's position.
  if (mRow == 6) {
    Gfx::SetColour(0x88000000u);
    FillSolid(Vec2{-4, -4}, Vec2{float(UIScreenSize.w) + 8, height + 4}, 0x88000000u);
    const std::string text = std::string("HOTKEYS:\t  ") + MakeColourTag(GetUIColour(4)) + "F5<#> " +
                             MakeColourTag(GetUIColour(5)) + "Quicksave<#>    " + MakeColourTag(GetUIColour(4)) +
                             "F9<#> " + MakeColourTag(GetUIColour(5)) + "Quickload<#>" + "         " +
                             MakeSmallIconTag(356) + " <i1>Can't Save During Combat<i0>";
    style.UpdateScale();
    // Half the screen height converts the measured width to pixels: 1.5 on a 1080 high screen is
    // 810.
    const float w = MeasureTextWidth(text, style) * float(UIScreenSize.h) / 2;
    Gfx::SetColour(GetUIColour(3));
    DrawTextWrapped(text, Vec2{float(UIScreenSize.w) / 2 - w / 2, 1.5f * l}, style, UIScreenSize.w);
  }
}

UICloseButton::UICloseButton() : UIButton("", 35, -1) {
  // Replaces the 160 by 24 set by the base constructor.
  width = height = 36;
  mTooltip = {21, -1};
}

void UICloseButton::Draw(const Vec2& p) {
  if (!visible) return;
  DrawCloseIcon(p.x, p.y, hover);
  if (hover && mTooltip.code != -1) RequestTooltipBeside(mTooltip.code, mTooltip.argument, p, width, height);
}

void DrawCloseIcon(float x, float y, bool hovered) {
  const float side = hovered ? 44.0f : 36.0f;
  // Growing from 36 to 44 adds 8 pixels, so moving back by 4 keeps the icon centred.
  if (hovered) x -= 4, y -= 4;
  FillSolid(Vec2{x, y}, Vec2{side, side}, 0xCC101418u);
  Gfx::SetColour(hovered ? GetUIColour(4) : GetUIColour(3));
  DrawRectOutline(Vec2{x, y}, Vec2{side, side});
  // The cross: two slanted strips corner to corner.
  const float m = side * 0.28f, t = side * 0.07f;
  Gfx::Begin(Gfx::GFX_QUADS);
  for (int k = 0; k < 2; ++k) {
    // The first pass runs from top left to bottom right, the second from top right to bottom left.
    // With side 36 the ends sit about 10 pixels in and each strip is about 5 wide.
    const float ax = k ? x + side - m : x + m, bx = k ? x + m : x + side - m;
    const float ay = y + m, by = y + side - m;
    for (const Vec2& v : {Vec2{ax - t, ay}, Vec2{ax + t, ay}, Vec2{bx + t, by}, Vec2{bx - t, by}}) {
      Vec2 s;
      PixelToScreen(s, v);
      Gfx::Vertex2(s.x, s.y);
    }
  }
  Gfx::End();
}
