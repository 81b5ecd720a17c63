/*
 * Draws the bar tag: one number gives a row band behind a table line, two or more give a segment
 * bar of percentages. TagBarChart first serves the passes that only measure or move the pen, and
 * draws with texturing off only when the block is rendering. DrawSegmentBar can also be called
 * directly; it leaves the texture state alone, so its caller must set that up. The shapes are
 * painted back to front as coloured quads, later ones covering earlier ones.
 */
#include "gui/text/TagBars.h"

#include <algorithm>
#include <cstdio>

#include "core/math/ScreenCoords.h"
#include "gui/text/Tag.h"
#include "gui/text/TagText.h"
#include "gui/text/TextDraw.h"
#include "gui/text/TextPasses.h"
#include "gui/text/TextServices.h"
#include "gui/tree/UIColours.h"
#include "gui/text/TextState.h"
#include "render/gfx/Gfx.h"

namespace {

// Masks the alpha bits rather than scaling them: with mask 0x40 an alpha of 0xFF becomes 0x40.
uint32_t AndAlpha(uint32_t colour, uint32_t mask) { return (colour & 0x00FFFFFFu) | (colour & (mask << 24)); }

// Each channel 1 - (0.9 (1 - c))^2.
uint32_t Lighter(uint32_t colour) {
  // Alpha is carried over unchanged; only the three colour channels are lightened. A channel of 0
  // becomes 1 - 0.81 = 0.19, stored as 48, and 255 stays 255.
  uint32_t out = colour & 0xFF000000u;
  for (int shift = 0; shift < 24; shift += 8) {
    const float c = static_cast<float>((colour >> shift) & 255) / 255.0f;
    const float d = 0.9f * (1 - c);
    out |= static_cast<uint32_t>((1 - d * d) * 255.0f) << shift;
  }
  return out;
}

// A quad with its left and right edges in two colours.
void Band(float x0, float y0, float x1, float y1, uint32_t left, uint32_t right) {
  // Emits vertices only, so the caller must already be between Begin with GFX_QUADS and End.
  Gfx::SetColour(left);
  Gfx::Vertex2(x0, y0);
  Gfx::SetColour(right);
  Gfx::Vertex2(x1, y0);
  Gfx::Vertex2(x1, y1);
  Gfx::SetColour(left);
  Gfx::Vertex2(x0, y1);
}

void Solid(float x0, float y0, float x1, float y1, uint32_t colour) { Band(x0, y0, x1, y1, colour, colour); }

// A row band behind a table line, from 5 pixels left of the pen.
void DrawRowBand(int n, float penX, float penY) {
  const float px = TextPixel();
  const int override = GetTextSwitches().mBarWidth;
  // A negative switch value means no override, which leaves the band 265 pixels wide.
  const float width = (override >= 0 ? static_cast<float>(override) : 265.0f) * px;
  const float x0 = penX - 5 * px, x1 = x0 + width;
  const uint32_t colour = Gfx::GetColour();
  float below, above;
  uint32_t bottom = colour, top = colour;
  switch (n) {
    case 1:
    case 3:
      // Band 1 takes palette entry 2, while band 3 shares its size but keeps the current text
      // colour.
      if (n == 1) bottom = top = GetUIColour(2);
      below = override >= 0 ? 2.7931f : 3.7931f;
      above = override >= 0 ? 19.2759f : 14.2759f;
      break;
    case 5: below = 2.7931f, above = 19.2759f; break;
    case 2:
      below = 8.2069f, above = 18.6897f;
      // Fades upwards: an opaque colour gets alpha 0xAA at the bottom edge and 0x44 at the top.
      bottom = AndAlpha(colour, 0xAA);
      top = AndAlpha(colour, 0x44);
      break;
    default: return;
  }
  const float y0 = penY - below * px, y1 = penY + above * px;
  Gfx::Begin(Gfx::GFX_QUADS);
  Gfx::SetColour(bottom);
  Gfx::Vertex2(x0, y0);
  Gfx::Vertex2(x1, y0);
  Gfx::SetColour(top);
  Gfx::Vertex2(x1, y1);
  Gfx::Vertex2(x0, y1);
  Gfx::End();
}

class TagBarChart : public Tag {
 public:
  std::string Key() const override { return "|"; }
  void Apply(TagArgs& a) override {
    TextBlock& block = *a.mBlock;
    const float h = block.mH, px = TextPixel();
    const int override = GetTextSwitches().mBarWidth;
    // Without an override the bar is five line heights wide.
    const float width = override >= 0 ? static_cast<float>(override) * px : 5 * h;
    if (float* bounds = block.GetBounds()) {
      // The measured box reaches 4 pixels past the bar, yet the pen advances by the bar's width
      // alone.
      JoinTextBounds(bounds, *a.mPenX, *a.mPenY, *a.mPenX + width + 4 * px, *a.mPenY + h / 2);
      *a.mPenX += width;
      return;
    }
    if (!block.IsRendering()) {
      *a.mPenX += width;
      return;
    }
    int v[5] = {0, 0, 0, 0, 0};
    const int count = std::sscanf(TagPayload(a).c_str(), "%d,%d,%d,%d,%d", &v[0], &v[1], &v[2], &v[3], &v[4]);
    const uint32_t colour = Gfx::GetColour();
    // Text batched so far goes out before texturing is switched off; texturing, font batch and
    // colour are put back after drawing so that the following text is unaffected.
    FlushGlyphs();
    Gfx::Disable(Gfx::GFX_TEXTURE_2D);
    if (count == 1) {
      DrawRowBand(v[0], *a.mPenX, *a.mPenY);
    } else if (count >= 2) {
      // Custom colours apply only when all five numbers were read; with two to four the default
      // colours are used.
      const int colours[3] = {v[2], v[3], v[4]};
      DrawSegmentBar(Vec2{*a.mPenX, *a.mPenY}, Vec2{width, h / 2}, v[0], v[1], 4, count == 5 ? colours : nullptr);
    }
    Gfx::Enable(Gfx::GFX_TEXTURE_2D);
    BindFontBatch();
    Gfx::SetColour(colour);
    if (count != 1) *a.mPenX += width;
  }
};

}  // namespace

void DrawSegmentBar(const Vec2& p, const Vec2& size, int first, int second, int segments, const int* colours) {
  const float px = TextPixel();
  const float x0 = p.x, y0 = p.y, x1 = p.x + size.x, y1 = p.y + size.y;
  const float w = size.x, fifth = w / 5;
  // Values are percentages of the width; text from data may carry any number.
  const float a = x0 + w * static_cast<float>(std::clamp(first, 0, 100)) / 100;
  const float b = x0 + w * static_cast<float>(std::clamp(second, 0, 100)) / 100;
  const uint32_t frame = GetUIColour(2);
  Gfx::Begin(Gfx::GFX_QUADS);
  // The frame is a quad one pixel larger on each side; the inside painted over it leaves just the
  // border.
  Solid(x0 - px, y0 - px, x1 + px, y1 + px, frame);
  if (!colours) {
    Solid(x0, y0, x1, y1, GetUIColour(6));
    const uint32_t teal = GetUIColour(3);
    // The last fifth of the width before the second value brightens towards its end. With a width
    // of 100, a value of 50 fades from 30 to 50, and a value of 10 starts at the left edge instead
    // of at -10.
    const float fade = std::max(x0, b - fifth);
    Solid(x0, y0, fade, y1, AndAlpha(teal, 0x40));
    Band(fade, y0, b, y1, AndAlpha(teal, 0x40), AndAlpha(teal, 0x80));
    // Painted last so that the first value stays visible on top of the second.
    Solid(x0, y0, a, y1, GetUIColour(4));
  } else {
    const uint32_t c = GetUIColour(colours[0]), d = GetUIColour(colours[1]), e = GetUIColour(colours[2]);
    Solid(x0, y0, x1, y1, d);
    // The first value grows from the left, the second's complement from the
    // right; each has its leading fifth shaded lighter.
    const float aLead = std::max(x0, a - fifth);
    Solid(x0, y0, aLead, y1, c);
    Band(aLead, y0, a, y1, c, Lighter(c));
    // With a width of 100 and a second value of 70 the right part covers 70 to 100, and its
    // shading runs from 90 down to 70, lightest at the value itself.
    const float bLead = std::min(x1, b + fifth);
    Solid(bLead, y0, x1, y1, e);
    Band(bLead, y0, b, y1, e, Lighter(e));
  }
  // Zero or negative counts become one segment, which draws no dividers.
  const int n = segments > 0 ? segments : 1;
  for (int i = 1; i < n; ++i) {
    const float x = x0 + w * static_cast<float>(i) / static_cast<float>(n);
    // Of four segments the middle divider gets the full frame colour; other dividers are fainter.
    const bool half = n == 4 && i == 2;
    Solid(x - px / 2, y0, x + px / 2, y1, half ? frame : AndAlpha(frame, 0x80));
  }
  Gfx::End();
}

Tag* NewTagBarChart() { return new TagBarChart; }
