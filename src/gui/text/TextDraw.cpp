/*
 * Turns texts into passes and sends their glyph batches to the screen. The pixel entry points
 * bring the style's scale up to date, convert to screen units and call the block functions, which
 * run a measuring, bounds, rendering or wrapping pass. Glyphs gather in one batch until
 * FlushGlyphs draws them in the look of the current style and switches, so a flush has to come
 * before either changes. Nested render passes share the state and matrix set up by the outermost
 * one.
 */
#include "gui/text/TextDraw.h"

#include "core/math/ScreenCoords.h"
#include "core/tweaks/Tweaks.h"
#include "gui/text/TextServices.h"
#include "gui/text/TextState.h"
#include "platform/gfx/Effect.h"
#include "render/engine/Font.h"
#include "render/gfx/D3DDevice.h"
#include "render/engine/FontGlyphs.h"
#include "render/engine/FontTable.h"
#include "render/gfx/Gfx.h"
#include "render/gfx/Technique.h"

namespace {

float H() { return static_cast<float>(UIScreenSize.h); }

Vec2 ToScreen(const Vec2& pixels) {
  Vec2 out;
  PixelToScreen(out, pixels);
  return out;
}

// Render state is touched when this goes from 0 to 1 and back to 0; the steps between just count.
int gRenderDepth = 0;
bool gRotated = false;

// Pushing or popping the matrix does not by itself put the new one into the effect, so this is
// called after such changes. Without an effect it does nothing.
void HandTransformToEffect() {
  if (gfx::Effect* fx = Gfx::GetEffect()) {
    fx->SetMatrix("g_mWVP", &Gfx::GetWorldViewProj().m[0][0]);
    fx->CommitChanges();
  }
}

// The batch again, moved sideways: the bold of fonts without a bold face.
void DrawShifted(float dx) {
  Gfx::PushMatrix();
  Gfx::Translate(dx, 0, 0);
  HandTransformToEffect();
  // FlushGlyphs has already ended this batch, so the begin count is raised once more to let End
  // draw it again.
  Gfx::AddBeginBalance();
  Gfx::End();
  Gfx::PopMatrix();
}

bool HasTechnique(const char* name) {
  gfx::Effect* fx = Gfx::GetEffect();
  return fx && fx->HasTechnique(name);
}

// Draws the batch of a distance-field font. The edge values depend on how far the drawn size is
// from the font's own pixel size, so that edges suit both small and large text.
void FlushSignedDistance(int font) {
  static TweakOnce registered;
  if (registered.Due()) {
    static const char* const kNames[4] = {"Font.Tweak.0", "Font.Tweak.1", "Font.Tweak.2", "Font.Tweak.3"};
    static const float lo[4] = {0, 0, 0, 0}, hi[4] = {1, 1, 1, 1};
    for (int i = 0; i < 4; ++i)
      Tweaks::AddParam(kNames[i], FontTweak(kFirstSignedDistanceFont + i).data(), lo, hi, "AA", "Midpt", "OutW",
                       "Shad");
  }
  const TextStyle& style = CurrentTextStyle();
  const float own = GetTextFont(font).GetPixelSize();
  const float L = own > 0 ? own : 1.0f;
  // A style size of 0 means the font's own size, which makes the ratio r 1.
  const float S = style.mSize > 0 ? style.mSize : L;
  float r = S / L;
  const std::array<float, 4>& tw = FontTweak(font);
  // Tweaks from 0 to 1 become -0.3 to 0.3, so 0.5 is neutral.
  const float a = tw[0] * 0.6f - 0.3f, m = tw[1] * 0.6f - 0.3f, o = tw[2] * 0.6f - 0.3f, s = tw[3] * 0.6f - 0.3f;
  // Example with neutral tweaks, L = 60 and S = 30: r is 0.5 and t is 1, so aa is 7.5 and mid
  // starts at 0.5. For a font other than 12, t then rises to 1.3 and mid drops by 0.667 * 0.24 =
  // 0.16 to 0.34.
  float t = 60.0f / L;
  const float aa = (a * 10 + 1) * r * 15 / t;
  const float shadow = (s * 0.1f + 0.003f) / t;
  const float outline = o + 0.075f;
  float mid = m + 0.5f - (t - 1) * 0.035f;
  if (font != 12) {
    // Capped, so enlarged text gets the same shift of mid as text at its own size. aa was computed
    // above from the uncapped ratio.
    if (r > 1) r = 1;
    if (t < 1.3f) t = 1.3f;
    mid -= (1 - r / 1.5f) * ((t - 1) * 0.3f + 0.15f);
  } else if (r > 1.5f) {
    // Here r / 1.5 is above 1, so the subtraction raises mid.
    mid -= (1 - r / 1.5f) * ((t - 1) * 0.3f + 0.15f);
  }
  const char* technique = (style.mFlags & kFontFlagOutline) ? "UISignedEdgeOutline" : "UISignedEdge";
  Gfx::Enable(Gfx::GFX_BLEND);
  Gfx::BindTexture(Gfx::GFX_TEXTURE_2D, Font::getfont());
  if (HasTechnique(technique)) {
    const float edge[4] = {aa, mid, outline, shadow};
    Gfx::GetEffect()->SetVector("gSignedEdgeAA", edge);
    // End does the drawing, so the technique has to be in force around it.
    Gfx::PushTechnique(technique);
    Gfx::End();
    Gfx::PopTechnique();
  } else {
    // No effect (or not this technique): the alpha test cuts the distance
    // field at its middle, which gives a hard but clean edge. What passes is
    // drawn opaque: blended at the field's own alpha (about 0.58 inside a
    // glyph) white text would show grey.
    const uint32_t oldFunc = D3DDevice->GetRenderState(gfx::RenderState::AlphaFunc);
    const uint32_t oldRef = D3DDevice->GetRenderState(gfx::RenderState::AlphaRef);
    D3DDevice->SetRenderState(gfx::RenderState::AlphaFunc, static_cast<uint32_t>(gfx::Compare::GreaterEqual));
    Gfx::Enable(Gfx::GFX_ALPHA_TEST);
    Gfx::AlphaFunc(Gfx::GFX_ALWAYS, 0.5f);
    Gfx::Disable(Gfx::GFX_BLEND);
    Gfx::End();
    Gfx::Enable(Gfx::GFX_BLEND);
    Gfx::Disable(Gfx::GFX_ALPHA_TEST);
    // The compare function was set directly on the device, so the values read earlier are put back
    // by hand for later drawing.
    D3DDevice->SetRenderState(gfx::RenderState::AlphaFunc, oldFunc);
    D3DDevice->SetRenderState(gfx::RenderState::AlphaRef, oldRef);
  }
}

}  // namespace

void BindFontBatch() {
  Gfx::BindTexture(Gfx::GFX_TEXTURE_2D, Font::getfont());
  Gfx::Begin(Gfx::GFX_QUADS);
}

void FlushGlyphs() {
  // An empty batch still needs its End to match the Begin, but no bold copies or edge setup.
  if (Gfx::GetBatchCount() == 0) {
    Gfx::End();
    return;
  }
  const int f = CurrentTextStyle().mFont;
  if (f < kFirstSignedDistanceFont) {
    Gfx::End();
    if (GetTextSwitches().mBold && f != 2) {
      // 1 / H is half a UI pixel. Font 0 gets a copy on both sides; font 2 is left out because it
      // is a bold face already.
      DrawShifted(-1.0f / H());
      if (f == 0) DrawShifted(1.0f / H());
      // The copies left a shifted matrix in the effect, although the matrix stack is back in
      // place.
      HandTransformToEffect();
    }
    return;
  }
  FlushSignedDistance(f);
}

void BeginTextRender(const Vec2& start, int rotation) {
  // The count rises even when nothing else happens, so every call needs its EndTextRender.
  if (gRenderDepth++ > 0) return;
  Gfx::Enable(Gfx::GFX_TEXTURE_2D);
  Gfx::BindTexture(Gfx::GFX_TEXTURE_2D, Font::getfont());
  Gfx::PushMatrix();
  gRotated = rotation != 0;
  if (gRotated) {
    // Moves the start to the origin, turns there and moves back, so the text turns about its own
    // start and not about the screen's centre.
    Gfx::Translate(start.x, start.y, 0);
    Gfx::Rotate(static_cast<float>(rotation), 0, 0, 1);
    Gfx::Translate(-start.x, -start.y, 0);
  }
  BindFontBatch();
}

void EndTextRender() {
  // A call without a matching begin is ignored, which keeps the count from going below 0.
  if (gRenderDepth == 0 || --gRenderDepth > 0) return;
  // Must come before PopMatrix, or a rotated text would be drawn with the unrotated matrix.
  FlushGlyphs();
  Gfx::PopMatrix();
  Gfx::Disable(Gfx::GFX_TEXTURE_2D);
  if (gRotated) HandTransformToEffect();
  gRotated = false;
}

int DrawTextBlock(const std::string& text, const Vec2& position, const TextStyle& style) {
  if (Font::getfont() == -1 || text.empty()) return 0;
  // While a bounds array is set, the same calls collect the text's extent and draw nothing.
  if (float* bounds = GetTextSwitches().mBounds) {
    TextBlockBoundary pass(text, position, style, bounds);
    pass.Run();
  } else {
    TextBlockRender pass(text, position, style);
    pass.Run();
  }
  return 1;
}

void DrawTextBlockCentred(const std::string& text, const Vec2& position, const TextStyle& style) {
  const float w = MeasureTextWidth(text, style);
  DrawTextBlock(text, Vec2{position.x - w / 2, position.y}, style);
}

void DrawTextBlockRight(const std::string& text, const Vec2& position, const TextStyle& style) {
  const float w = MeasureTextWidth(text, style);
  DrawTextBlock(text, Vec2{position.x - w, position.y}, style);
}

void DrawTextCentredAtOrigin(const char* text, int font, float sizePixels) {
  if (!text) return;
  TextStyle style(font, sizePixels);
  style.UpdateScale();
  TextSwitches& switches = GetTextSwitches();
  // Both switches are shared by all text, so the earlier values are put back and not simply turned
  // on.
  const bool snapX = switches.mSnapX, snapY = switches.mSnapY;
  switches.mSnapX = switches.mSnapY = false;
  DrawTextBlockCentred(text, Vec2{0, 0}, style);
  switches.mSnapX = snapX;
  switches.mSnapY = snapY;
}

float MeasureTextWidth(const std::string& text, const TextStyle& style) {
  // Starting at x = 0 makes the final pen position the width. It is a named variable because the
  // pass keeps a pointer to it.
  const Vec2 origin{0, 0};
  TextBlockWidth pass(text, origin, style);
  pass.Run();
  return pass.mPenX;
}

void DrawWrappedText(const std::string& text, const Vec2& position, const TextStyle& style, float width,
                     const TextLineCallback& callback) {
  TextWrapper wrapper(text, position, style, width, callback);
  wrapper.Run();
}

int DrawWrappedLine(const std::string& line, Vec2& position, const TextStyle& style) {
  // An empty line draws nothing; the wrapper moves down by itself.
  if (!line.empty()) DrawTextBlock(line, position, style);
  return 1;
}

void DrawWrappedTextAt(const std::string& text, const Vec2& position, const TextStyle& style, float width) {
  DrawWrappedText(text, position, style, width, DrawWrappedLine);
}

void DrawTextAt(const std::string& text, const Vec2& position, TextStyle style) {
  // The style is a copy, so the caller's stays as it was. Passes take their letter height from the
  // scale, so this comes before measuring or drawing.
  style.UpdateScale();
  DrawTextBlock(text, ToScreen(position), style);
}

void DrawTextCentred(const std::string& text, const Vec2& position, TextStyle style) {
  style.UpdateScale();
  DrawTextBlockCentred(text, ToScreen(position), style);
}

void DrawTextRight(const std::string& text, const Vec2& position, TextStyle style) {
  style.UpdateScale();
  DrawTextBlockRight(text, ToScreen(position), style);
}

void DrawTextRotatedUp(const std::string& text, const Vec2& position, TextStyle style) {
  style.UpdateScale();
  Vec2 at = ToScreen(position);
  // Starts lower by the text's length, so that the upward text ends at the given position.
  at.y -= MeasureTextWidth(text, style);
  DrawTextBlock(text, at, style);
}

void DrawTextWrapped(const std::string& text, const Vec2& position, TextStyle style, int width) {
  style.UpdateScale();
  // Widths are divided by the screen height too: 200 pixels at a height of 800 are 0.5 units.
  DrawWrappedTextAt(text, ToScreen(position), style, static_cast<float>(width) * 2.0f / H());
}

void DrawTextWrappedSpaced(const std::string& text, const Vec2& position, TextStyle style, int width, int height) {
  GetTextSwitches().mHeightLimit = static_cast<float>(height) * 2.0f / H();
  DrawTextWrapped(text, position, style, width);
  // A limit of 0 or less means none to the wrapper. The value is shared, so later wrapped texts
  // would be cut off if it stayed.
  GetTextSwitches().mHeightLimit = -1.0f;
}

void DrawDebugText(const Vec2& position, uint32_t colour, const char* text) {
  // The huge width leaves line breaks to the text itself. A null text is drawn as an empty one.
  Gfx::SetColour(colour);
  DrawTextWrapped(text ? text : "", position, TextStyle(8, 0), 100000);
}
