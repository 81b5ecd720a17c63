// Links: a stretch of text between "<!" code "," arg ">" (drawn as a button)
// or "</" code "," arg ">" (drawn as text) and "<!>" that posts the command
// when clicked.

#include <cstdio>
#include <cstring>

#include "core/math/ScreenCoords.h"
#include "gui/text/Tag.h"
#include "gui/text/TagText.h"
#include "gui/text/TextDraw.h"
#include "gui/text/TextPasses.h"
#include "gui/text/TextServices.h"
#include "gui/text/TextState.h"
#include "render/engine/FontGlyphs.h"
#include "render/gfx/Gfx.h"

namespace {

// Between an opening link tag and its closer within one pass.
struct LinkState {
  unsigned mPass = 0;  // the pass the opening tag ran in
  int mCode = 0, mArg = 0;
  float mRect[4] = {0, 0, 0, 0};
};
LinkState gLink;

bool MouseInScreenUnits(Vec2& out) {
  float x, y;
  const TextServices& s = GetTextServices();
  if (!s.mMouse || !s.mMouse(x, y)) return false;
  PixelToScreen(out, Vec2{x, y});
  return true;
}

void SpriteQuad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1) {
  Gfx::SetTexCoord(u0, v1);
  Gfx::Vertex2(x0, y0);
  Gfx::SetTexCoord(u1, v1);
  Gfx::Vertex2(x1, y0);
  Gfx::SetTexCoord(u1, v0);
  Gfx::Vertex2(x1, y1);
  Gfx::SetTexCoord(u0, v0);
  Gfx::Vertex2(x0, y1);
}

class TagButton : public Tag {
 public:
  explicit TagButton(char key) : mKey(key) {}
  std::string Key() const override { return std::string(1, mKey); }

  void Apply(TagArgs& a) override {
    TextBlock& block = *a.mBlock;
    if (a.mLength == 1 && a.mText[0] == '!') {
      Close(block);
      return;
    }
    gLink = LinkState{};
    int code = 0, arg = 0;
    std::sscanf(TagPayload(a).c_str(), "%d,%d", &code, &arg);
    const char* closer = std::strstr(block.mCursor, "<!");
    if (!closer) return;
    const float h = block.mH;
    TextStyle labelStyle(8, 0, true);
    labelStyle.mScale = 1.0f;
    const std::string label(block.mCursor, closer);
    float width;
    {
      const Vec2 origin{0, 0};
      TextBlockWidth measure(label, origin, labelStyle);
      measure.Run();
      width = measure.mPenX * h;
    }
    float* r = gLink.mRect;
    const float x = *a.mPenX, y = *a.mPenY;
    if (mKey == '!')
      r[1] = y - 0.225f * h, r[3] = y + 1.275f * h;
    else
      r[1] = y, r[3] = y + 0.8f * h;
    const float c = (r[3] - r[1]) / 2;
    r[0] = x - c, r[2] = x + width + c;
    gLink.mCode = code, gLink.mArg = arg;
    gLink.mPass = block.mSerial;
    if (!block.IsRendering()) return;

    const uint32_t colour = Gfx::GetColour();
    Vec2 m;
    const bool over = MouseInScreenUnits(m) && m.x >= r[0] && m.x < r[2] && m.y >= r[1] + c / 4 && m.y < r[3] - c / 4;
    const uint32_t alpha = ((colour >> 24) / 2) << 24;
    Gfx::SetColour((over ? 0x00FFFFFFu : 0x00AAAAAAu) | alpha);
    // The button face is sprite 16 of the font: its two halves for the ends,
    // its middle column stretched under the label.
    const FontSprite& face = CurrentFont().GetSprite(16);
    const float u0 = face.U0(), u1 = face.U1(), um = (u0 + u1) / 2;
    SpriteQuad(r[0], r[1], x, r[3], u0, face.V0(), um, face.V1());
    SpriteQuad(x, r[1], x + width, r[3], um, face.V0(), um, face.V1());
    SpriteQuad(x + width, r[1], r[2], r[3], um, face.V0(), u1, face.V1());
    Gfx::SetColour(colour);
  }

 private:
  void Close(TextBlock& block) {
    if (gLink.mPass != block.mSerial) gLink = LinkState{};  // opened in another text
    if (float* bounds = block.GetBounds()) {
      if (gLink.mCode != 0 || gLink.mArg != 0)
        JoinTextBounds(bounds, gLink.mRect[0], gLink.mRect[1], gLink.mRect[2], gLink.mRect[3]);
      gLink = LinkState{};  // a later stray closer must not find this link
      return;
    }
    if (!block.IsRendering()) return;
    Vec2 m;
    const float* r = gLink.mRect;
    if ((gLink.mCode != 0 || gLink.mArg != 0) && MouseInScreenUnits(m) && m.x >= r[0] && m.x < r[2] &&
        m.y >= r[1] && m.y < r[3])
      OfferHoveredLink(gLink.mCode, gLink.mArg);
    gLink = LinkState{};
  }

  char mKey;
};

}  // namespace

Tag* NewTagButton(char key) { return new TagButton(key); }
