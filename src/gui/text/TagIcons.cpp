// Inline icons from the HUD atlas in four sizes, crew faces and separator
// rules, optionally a link that posts a command when clicked.

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/math/Colour.h"
#include "core/math/ScreenCoords.h"
#include "gui/text/Tag.h"
#include "gui/text/TagText.h"
#include "gui/text/TextDraw.h"
#include "gui/text/TextPasses.h"
#include "gui/text/TextServices.h"
#include "gui/tree/UIColours.h"
#include "gui/text/TextState.h"
#include "render/gfx/Gfx.h"
#include "render/textures/Texturehandler.h"

namespace {

// The pen steps back by mBack before the icon and moves on by mGap plus mSize after it; mDrop
// lowers the drawn image only.
struct IconMetrics {
  float mSize, mBack, mGap, mDrop;  // pixels
};

IconMetrics MetricsFor(char key) {
  switch (key) {
    case '&': return {26, 7, 2, 3};
    case '*': return {24, 2, 0, 2};
    case '~': return {28, 2, 0, 1};
    case '^': return {26, 7, 2, 3};
    case '_': return {26, 7, 2, 3};
    default: return {32, 0, 0, 0};
  }
}

// Takes pixel corners and converts them to screen units; the caller opens and closes the quad
// batch.
void QuadPx(float x0, float y0, float x1, float y1) {
  Vec2 a, b;
  PixelToScreen(a, Vec2{x0, y0});
  PixelToScreen(b, Vec2{x1, y1});
  Gfx::Vertex2(a.x, a.y);
  Gfx::Vertex2(b.x, a.y);
  Gfx::Vertex2(b.x, b.y);
  Gfx::Vertex2(a.x, b.y);
}

void VertexPx(float x, float y, uint32_t colour) {
  Vec2 s;
  PixelToScreen(s, Vec2{x, y});
  Gfx::SetColour(colour);
  Gfx::Vertex2(s.x, s.y);
}

uint32_t WithAlpha(uint32_t colour, uint32_t alpha) { return (colour & 0x00FFFFFFu) | alpha << 24; }

// The rules are drawn from one solid texel of the icon sheet.
void DrawCrossbar(bool wide, float left, float top, float size) {
  const uint32_t colour = Gfx::GetColour();
  Gfx::Enable(Gfx::GFX_TEXTURE_2D);
  Gfx::BindTexture(Gfx::GFX_TEXTURE_2D, TEX_ICONS);
  // One coordinate serves all the vertices, so the vertex colours alone shape the rule.
  Gfx::SetTexCoord(0.109375f, 0.0234375f);
  if (wide) {
    const uint32_t upper = LerpARGB(colour, GetUIColour(5), 128);
    // Masks the alpha at the left end, so an opaque colour starts at 0xB8; the right end fades to
    // zero.
    const uint32_t ua = (upper >> 24) & 0xB8, la = (colour >> 24) & 0xB8;
    Gfx::Begin(Gfx::GFX_QUADS);
    VertexPx(left - 5, top - 1, WithAlpha(upper, ua));
    VertexPx(left + 442, top - 1, WithAlpha(upper, 0));
    VertexPx(left + 442, top + size - 2, WithAlpha(colour, 0));
    VertexPx(left - 5, top + size - 2, WithAlpha(colour, la));
    Gfx::End();
  } else {
    const float x = left - 1;
    // The strip is the lowest eighth of the padded height: for size 26 it runs from top + 23.5 to
    // top + 27, which is 3.5 pixels.
    const float T = top - 1 + 0.875f * (size + 2), B = top + size + 1;
    Gfx::Begin(Gfx::GFX_TRIANGLES);
    // Four triangles: a left end, two for the middle, and a right end. Alpha is 0x40 along the
    // middle of the bottom edge and 0 at the top and both tips, so the black line fades out in
    // those directions.
    const struct {
      float x, y;
      uint32_t a;
    } corners[12] = {{0, B, 0},        {49.625f, B, 0x40},  {49.625f, T, 0},     {49.625f, T, 0},
                     {347.375f, T, 0}, {49.625f, B, 0x40},  {347.375f, T, 0},    {347.375f, B, 0x40},
                     {49.625f, B, 0x40}, {347.375f, T, 0}, {347.375f, B, 0x40}, {397, B, 0}};
    for (const auto& c : corners) VertexPx(x + c.x, c.y, c.a << 24);
    Gfx::End();
  }
  Gfx::BindTexture(Gfx::GFX_TEXTURE_2D, -1);
  Gfx::SetColour(colour);
}

void DrawCrewFace(int tile, float left, float top, float size) {
  const uint32_t colour = Gfx::GetColour();
  Gfx::Disable(Gfx::GFX_TEXTURE_2D);
  // A dark backing, one pixel larger than the face on each side, is drawn even when no face tile
  // can be had.
  Gfx::SetColour(0xD0000000u);
  Gfx::Begin(Gfx::GFX_QUADS);
  QuadPx(left - 1, top - 1, left + size + 1, top + size + 1);
  Gfx::End();
  float uv[4];
  // The callback is optional and may report failure; either way only the backing appears.
  if (GetTextServices().mFaceTileUV && GetTextServices().mFaceTileUV(tile, uv)) {
    // The middle 70 % of the width, 7.5 % to 77.5 % of the height.
    const float du = uv[2] - uv[0], dv = uv[3] - uv[1];
    const float u0 = uv[0] + 0.15f * du, u1 = uv[0] + 0.85f * du;
    const float v0 = uv[1] + 0.075f * dv, v1 = uv[1] + 0.775f * dv;
    Gfx::Enable(Gfx::GFX_TEXTURE_2D);
    const Texturehandler* textures = Texturehandler::Get();
    Gfx::BindTexture(Gfx::GFX_TEXTURE_2D, textures ? textures->gettextureid(TEX_FACE_ATLAS) : -1);
    Gfx::SetColour(colour);
    Vec2 a, b;
    PixelToScreen(a, Vec2{left, top});
    PixelToScreen(b, Vec2{left + size, top + size});
    Gfx::Begin(Gfx::GFX_QUADS);
    Gfx::SetTexCoord(u0, v0);
    Gfx::Vertex2(a.x, a.y);
    Gfx::SetTexCoord(u1, v0);
    Gfx::Vertex2(b.x, a.y);
    Gfx::SetTexCoord(u1, v1);
    Gfx::Vertex2(b.x, b.y);
    Gfx::SetTexCoord(u0, v1);
    Gfx::Vertex2(a.x, b.y);
    Gfx::End();
    Gfx::BindTexture(Gfx::GFX_TEXTURE_2D, -1);
  }
  Gfx::SetColour(colour);
}

class TagIcon : public Tag {
 public:
  explicit TagIcon(char key) : mKey(key), mMetrics(MetricsFor(key)) {}
  std::string Key() const override { return std::string(1, mKey); }

  void Apply(TagArgs& a) override {
    const std::string payload = TagPayload(a);
    // Parsing stops at the first character that is not part of the number, so 12!5,7 gives icon
    // 12, and an empty payload gives 0.
    int n = std::atoi(payload.c_str());
    int code = 0, arg = 0;
    bool link = false;
    if (payload.find('!') != std::string::npos) {
      const int fields = std::sscanf(payload.c_str(), "%d!%d,%d", &n, &code, &arg);
      // A link needs both the icon number and a code: 12!5 is a link with argument 0, while 12!
      // stays a plain icon.
      link = fields >= 2;
      if (fields == 2) arg = 0;
    }
    TextBlock& block = *a.mBlock;
    const float px = TextPixel();
    const float penBefore = *a.mPenX;
    *a.mPenX -= mMetrics.mBack * px;
    const float s = mMetrics.mSize * px;
    // The box uses the pen after the step back, so the measured area matches where the icon sits.
    if (float* bounds = block.GetBounds()) JoinTextBounds(bounds, *a.mPenX, *a.mPenY, *a.mPenX + s, *a.mPenY + s);
    // Numbers beyond the atlas (and negative ones) draw nothing but still
    // take their room.
    if (block.IsRendering() && n >= 0 && n <= 1023) Draw(a, n, link, code, arg);
    // A crossbar takes no room, so text starts where it would have without it. Other icons move
    // the pen by size plus gap less the step back: for & that is 26 + 2 - 7 = 21 pixels, apart
    // from the snapping in Draw.
    if (mKey == '_')
      *a.mPenX = penBefore;
    else
      *a.mPenX += (mMetrics.mGap + mMetrics.mSize) * px;
  }

  void Advance(TextWrapper& w, int lt, int gt) override {
    // Matches Apply: the wrapper skips a crossbar without adding any width.
    if (mKey == '_') {
      w.mIndex = gt;
      return;
    }
    Tag::Advance(w, lt, gt);
  }

 private:
  void Draw(TagArgs& a, int n, bool link, int code, int arg) {
    *a.mPenX = SnapTextX(*a.mPenX);
    *a.mPenY = SnapTextY(*a.mPenY);
    // Pending text must go out before the icon changes texture and colour.
    FlushGlyphs();
    Vec2 pen;
    ScreenToPixel(pen, Vec2{*a.mPenX, *a.mPenY});
    const float size0 = mMetrics.mSize;
    // Pixel rows count downwards, so the size is subtracted to get from the pen to the top edge:
    // for & the top is pen.y + 4.5 - 26 + 3, or 18.5 above the pen.
    float left = pen.x + 2.5f, top = pen.y + 4.5f - size0 + mMetrics.mDrop, size = size0;
    const uint32_t colour = Gfx::GetColour();
    const TextServices& services = GetTextServices();
    float mx, my;
    // The hit test uses the normal size, before the enlargement below, and excludes the right and
    // bottom edges.
    if (link && services.mMouse && services.mMouse(mx, my) && mx >= left && mx < left + size && my >= top &&
        my < top + size) {
      OfferHoveredLink(code, arg);
      Gfx::SetColour(GetUIColour(5));
      // Sprite 1 goes behind the icon, centred on it, four sizes wide and two high.
      if (services.mDrawAtlasSprite)
        services.mDrawAtlasSprite(1, left + size / 2 - 2 * size, top + size / 2 - size, 4 * size, 2 * size);
      // Grows the icon by a tenth about its centre: 26 becomes 28.6, with the left and top edges
      // moved out by 1.3.
      left -= 0.05f * size, top -= 0.05f * size, size *= 1.1f;
    }
    switch (mKey) {
      // The tag text is not terminated, so the length is checked before the character after the
      // key is read; a 1 there selects the wide rule.
      case '_': DrawCrossbar(a.mLength >= 2 && a.mText[1] == '1', left, top, size); break;
      case '^': DrawCrewFace(n, left, top, size); break;
      default:
        if (services.mDrawAtlasSprite) services.mDrawAtlasSprite(n, left, top, size, size);
        break;
    }
    // Puts back the state that the following glyphs rely on, whichever kind of icon was drawn.
    Gfx::SetColour(colour);
    Gfx::Enable(Gfx::GFX_TEXTURE_2D);
    BindFontBatch();
  }

  char mKey;
  IconMetrics mMetrics;
};

}  // namespace

Tag* NewTagIcon(char key) { return new TagIcon(key); }
