// Drawing the skinned panels: the slice passes from the atlas (the Obscure
// pass over the blurred scene, the plain pass) and the live pass of text and
// icon panels.

#include <algorithm>
#include <cmath>

#include "core/math/ScreenCoords.h"
#include "core/tweaks/Tweaks.h"
#include "gui/panels/GUIRenderer.h"
#include "gui/text/TextDraw.h"
#include "gui/text/TextState.h"
#include "gui/tree/UIColours.h"
#include "gui/tree/UIPanel.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/Effect.h"
#include "render/gfx/D3DDevice.h"
#include "render/gfx/Gfx.h"
#include "render/gfx/Technique.h"
#include "render/screen/RenderTargets.h"

namespace {

constexpr const char* kLoremText = "Lorem ipsum";
constexpr const char* kLoremMulti =
    "Lorem ipsum dolor sit amet, consectetur adipiscing elit. Suspendisse lectus tortor, dignissim "
    "sit amet, adipiscing nec, ultricies sed, dolor. Cras elementum ultrices diam. Maecenas ligula massa, varius a, "
    "semper congue, euismod non, mi. Proin porttitor, orci nec nonummy molestie, enim est eleifend mi, non "
    "fermentum diam nisl sit amet erat. Duis semper. Duis arcu massa, scelerisque vitae, consequat in, pretium a, "
    "enim. Pellentesque congue. Ut in risus volutpat libero pharetra tempor. Cras vestibulum bibendum augue. "
    "Praesent egestas leo in pede. Praesent blandit odio eu enim. Pellentesque sed dui ut augue blandit "
    "sodales.\n\nVestibulum ante ipsum primis in faucibus orci luctus et ultrices posuere cubilia curae; Aliquam "
    "nibh. Mauris ac mauris sed pede pellentesque fermentum. Maecenas adipiscing ante non diam sodales hendrerit. "
    "Ut velit mauris, egestas sed, gravida nec, ornare ut, mi. Aenean ut orci vel massa suscipit pulvinar. Nulla "
    "sollicitudin. Fusce varius, ligula non tempus aliquam, nunc turpis ullamcorper nibh, in tempus sapien eros "
    "vitae ligula. Pellentesque rhoncus nunc et augue. Integer id felis. Curabitur aliquet pellentesque diam. "
    "Integer quis metus vitae elit lobortis egestas. Lorem ipsum dolor sit amet, consectetur adipiscing elit. "
    "Morbi vel erat non mauris convallis vehicula. Nulla et sapien, amet.";

// A slice one or two texels across is sampled along its middle line instead of edge to edge, so
// linear filtering over a stretched quad does not mix in the neighbouring atlas texels. With
// atlasX 10 and width 1 both u values are 10.5 / n; with width 8 they are 10 / n and 18 / n.
void TexCoords(const PanelSlice& s, float& u0, float& v0, float& u1, float& v1) {
  const float n = float(GUIRenderer::kAtlasSize);
  u0 = float(s.atlasX) / n, u1 = float(s.atlasX + s.atlasWidth) / n;
  v0 = float(s.atlasY) / n, v1 = float(s.atlasY + s.atlasHeight) / n;
  if (s.atlasWidth <= 2) u0 = u1 = (float(s.atlasX) + float(s.atlasWidth) / 2) / n;
  if (s.atlasHeight <= 2) v0 = v1 = (float(s.atlasY) + float(s.atlasHeight) / 2) / n;
}

}  // namespace

// The zoom is applied first, in pixels: the point at mZoomPan lands on the screen centre and
// distances from it grow by mZoomFactor. At factor 4 on a screen 1280 wide, a pixel 10 to the
// right of the pan point comes out at 640 + 40 = 680 before PixelToScreen.
Vec2 GUIRenderer::ToScreen(float x, float y) const {
  if (mZoom) {
    x = (x - mZoomPan.x) * float(mZoomFactor) + float(UIScreenSize.w) / 2;
    y = (y - mZoomPan.y) * float(mZoomFactor) + float(UIScreenSize.h) / 2;
  }
  Vec2 s;
  PixelToScreen(s, Vec2{x, y});
  return s;
}

// One slice's quad from p0 to p1 in pixels, its vertices in the order
// (p0.x, p0.y), (p1.x, p0.y), (p1.x, p1.y), (p0.x, p1.y). With an element the
// first and third take its blend at their corner of the rectangle from t0
// of size d; the others keep the colour before them.
void GUIRenderer::SliceQuad(const PanelSlice& s, const Vec2& p0, const Vec2& p1, UIPanel* element, const Vec2& t0,
                            const Vec2& d) {
  float u0, v0, u1, v1;
  TexCoords(s, u0, v0, u1, v1);
  const Vec2 a = ToScreen(p0.x, p0.y), b = ToScreen(p1.x, p0.y), c = ToScreen(p1.x, p1.y), e = ToScreen(p0.x, p1.y);
  // The colour is state taken by the vertices after it, so it has to be set ahead of its vertex.
  // Without an element the white from BeginSlicePass stays in force.
  if (element) Gfx::SetColour(element->BlendColour(p0, t0, d));
  Gfx::SetTexCoord(u0, v0);
  Gfx::Vertex2(a.x, a.y);
  Gfx::SetTexCoord(u1, v0);
  Gfx::Vertex2(b.x, b.y);
  if (element) Gfx::SetColour(element->BlendColour(p1, t0, d));
  Gfx::SetTexCoord(u1, v1);
  Gfx::Vertex2(c.x, c.y);
  Gfx::SetTexCoord(u0, v1);
  Gfx::Vertex2(e.x, e.y);
}

// Draws at the authored size. The last two arguments only feed BlendColour, which a null element
// skips, so their values do not matter here.
void GUIRenderer::DrawSlice(const Vec2& base, const PanelSlice& s) {
  const Vec2 p0{base.x + float(s.minX), base.y + float(s.minY)};
  const Vec2 p1{base.x + float(s.maxX), base.y + float(s.maxY)};
  SliceQuad(s, p0, p1, nullptr, p0, Vec2{1, 1});
}

// Fits a slice to the target rectangle t0..t1 by moving edges instead of scaling: an edge beyond
// the middle of the authored panel shifts by the extra size, the others stay. A slice that
// straddles the middle is thereby stretched, while one wholly on either side keeps its size. With
// no style bit set the panel keeps its authored size at t0.
void GUIRenderer::DrawSliceInRect(const GuiPanel& panel, const PanelSlice& s, const Vec2& t0, const Vec2& t1,
                                  uint32_t style) {
  const int32_t* b = panel.bounds;
  const Vec2 size{float(b[2] - b[0]), float(b[3] - b[1])};
  // Slice coordinates count from the corner of the image, which RenderPanelImage gives a margin of
  // 32 panel pixels. Taking the margin off puts the outline, not the shading around it, at t0 to
  // within a pixel.
  Vec2 p0{t0.x + float(s.minX) - 31, t0.y + float(s.minY) - 32};
  Vec2 p1{p0.x + float(s.maxX - s.minX), p0.y + float(s.maxY - s.minY)};
  const Vec2 d{t1.x - t0.x, t1.y - t0.y};
  // The extra size per axis. For an authored width of 100 and a target width of 150 it is 48: with
  // style 0x1 an edge at t0.x + 90 moves to t0.x + 138, and one at t0.x + 10 stays.
  const Vec2 e{d.x - size.x - 2, d.y - size.y - 1};
  const Vec2 c{t0.x + size.x / 2, t0.y + size.y / 2};
  if (style & 0x1) {
    if (p0.x > c.x) p0.x += e.x;
    if (p1.x > c.x) p1.x += e.x;
  }
  if (style & 0x2) {
    if (p0.y > c.y) p0.y += e.y;
    if (p1.y > c.y) p1.y += e.y;
  }
  // Grows both axes by the same whole number of pixels, the smaller of the two extras, and centres
  // the result horizontally. With extras of 60 and 20 the far edges move by 20, then both x edges
  // move by a further (60 - 20) / 2 = 20. Spare height is not shared out.
  if (style & 0x100) {
    const float k = std::trunc(std::min(e.x, e.y));
    if (p0.x > c.x) p0.x += k;
    if (p1.x > c.x) p1.x += k;
    if (p0.y > c.y) p0.y += k;
    if (p1.y > c.y) p1.y += k;
    if (e.x > k) {
      p0.x += (e.x - k) / 2;
      p1.x += (e.x - k) / 2;
    }
  }
  SliceQuad(s, p0, p1, mTargetElement, t0, d);
}

// Sets the state common to the slice passes and opens the quad batch, so a caller binds its
// texture or technique before this and must finish with EndSlicePass. The origin puts the middle
// of the 1024 pixel canvas near the screen centre: at a width of 1280, x is 640 - 0.5 + 2 - 512 =
// 129.5.
void GUIRenderer::BeginSlicePass() {
  mOrigin = Vec2{std::floor(float(UIScreenSize.w) / 2) - 0.5f + 2 - 512,
                 std::floor(float(UIScreenSize.h) / 2) - 0.5f + 2 - 512};
  Gfx::SetColour(0xFFFFFFFF);
  Gfx::Enable(Gfx::GFX_BLEND);
  Gfx::BlendFunc(Gfx::GFX_SRC_ALPHA, Gfx::GFX_ONE_MINUS_SRC_ALPHA);
  Gfx::Enable(Gfx::GFX_ALPHA_TEST);
  if (D3DDevice) {
    D3DDevice->SetAlphaTest(true, 1);
    D3DDevice->SetSamplerState(0, gfx::SamplerState::MagFilter, uint32_t(gfx::Filter::Linear));
  }
  Gfx::Begin(Gfx::GFX_QUADS);
}

void GUIRenderer::EndSlicePass() {
  Gfx::End();
  if (D3DDevice) D3DDevice->SetFilters(0, gfx::Filter::Linear);
}

// Slices are relative to their panel's image, so the normal draw adds imageOrigin. A solo draw
// ignores both origins and works from the target rectangle alone.
void GUIRenderer::DrawPanelSlices(const GuiPanel& panel) {
  const Vec2 base{mOrigin.x + float(panel.imageOrigin[0]), mOrigin.y + float(panel.imageOrigin[1])};
  for (const auto& slice : panel.slices) {
    if (mSoloPanel)
      DrawSliceInRect(panel, *slice, mTarget1, mTarget2, mTargetStyle);
    else
      DrawSlice(base, *slice);
  }
}

// A solo panel without the Obscure flag leaves before the technique and textures are touched;
// PlainPass has the opposite test, so a polygon panel belongs to one of the two passes.
void GUIRenderer::ObscurePass() {
  if (mSoloPanel && !(mSoloPanel->flags & PANEL_OBSCURE)) return;
  TechniqueScope technique("RenderGUI");
  if (gfx::Effect* fx = Gfx::GetEffect()) {
    fx->SetTexture("g_txScene", mAtlas.get());
    fx->SetTexture("g_txScene2", RenderTargets::Get().Target(0));
  }
  BeginSlicePass();
  // In a solo draw DrawPanelSlices fits whatever it is given into the one target rectangle, so
  // this loop relies on IsDrawn to hold back the other panels.
  for (const auto& p : mPanels)
    if (p->type == PANEL_POLY && (p->flags & PANEL_OBSCURE) && IsDrawn(*p)) DrawPanelSlices(*p);
  EndSlicePass();
}

void GUIRenderer::PlainPass() {
  if (mSoloPanel && (mSoloPanel->type != PANEL_POLY || (mSoloPanel->flags & PANEL_OBSCURE))) return;
  Gfx::Enable(Gfx::GFX_TEXTURE_2D);
  if (D3DDevice) D3DDevice->SetTexture(0, mAtlas.get());
  BeginSlicePass();
  for (const auto& p : mPanels)
    if (p->type == PANEL_POLY && !(p->flags & PANEL_OBSCURE) && IsDrawn(*p)) DrawPanelSlices(*p);
  EndSlicePass();
  // Unbinds the atlas so that later drawing on stage 0 does not pick it up.
  if (D3DDevice) D3DDevice->SetTexture(0, nullptr);
}

// Replaces the mOrigin of the slice passes with one that has no half pixel, since text and icons
// are placed on whole pixels.
void GUIRenderer::LivePass() {
  mOrigin = Vec2{std::floor(float(UIScreenSize.w) / 2) - 512, std::floor(float(UIScreenSize.h) / 2) + 2 - 512};
  for (const auto& pp : mPanels) {
    GuiPanel& p = *pp;
    if (!IsDrawn(p)) continue;
    const bool live = p.type == PANEL_TEXT || p.type == PANEL_MULTI || p.type == PANEL_ICON;
    if (!live) continue;
    // The two points are the opposite corners of the panel, and the image rectangle is refreshed
    // from them on each pass. This comes before the zoom test, so the rectangle stays current even
    // while nothing is drawn.
    if (p.points.size() >= 2) {
      p.imageOrigin[0] = p.points[0].x, p.imageOrigin[1] = p.points[0].y;
      p.imageSize[0] = p.points[1].x - p.points[0].x, p.imageSize[1] = p.points[1].y - p.points[0].y;
    }
    if (mZoom) continue;
    // Style bit 0x800 lets the element's own colour replace the panel's palette colour.
    const uint32_t colour = (mTargetElement && (mTargetElement->mStyleBits & 0x800)) ? mTargetElement->mColour1
                                                                                       : GetUIColour(p.colour);
    Vec2 corner = mSoloPanel ? mTarget1
                             : Vec2{mOrigin.x + float(p.imageOrigin[0]), mOrigin.y + float(p.imageOrigin[1])};
    corner = Vec2{std::trunc(corner.x), std::trunc(corner.y)};
    if (p.type == PANEL_ICON) {
      Gfx::SetColour(colour);
      DrawSymbolAt(p.styleNumber, corner);
      continue;
    }
    // An icon needs only its corner, so it was handled above; text needs the second point, even in
    // a solo draw that takes its size from the target.
    if (p.points.size() < 2) continue;
    TextStyle style(p.font, -1.0f);
    if (p.flags & PANEL_VERTICAL) style.mRotation = -90;
    if (mTargetStyle & 0x200) style.mFlags += 2;
    float w, h;
    if (mSoloPanel) {
      w = std::trunc(mTarget2.x) - corner.x, h = std::trunc(mTarget2.y) - corner.y;
    } else {
      w = float(p.imageSize[0]), h = float(p.imageSize[1]);
    }
    std::string text = p.text;
    // The element's label wins over the panel's text, and the placeholder is used only when both
    // are empty.
    if (mTargetElement && !mTargetElement->mLabel.empty()) text = mTargetElement->mLabel;
    if (text.empty()) text = p.type == PANEL_TEXT ? kLoremText : kLoremMulti;
    Gfx::SetColour(colour);
    if (p.type == PANEL_TEXT) {
      if (p.flags & PANEL_CENTRE)
        DrawTextCentred(text, corner, style);
      else
        DrawTextAt(text, corner, style);
    } else {
      // The switches outlive this call, so the line spacing is put to 0.75 again after the wrapped
      // draw; left at 1 it would carry over to later text.
      TextSwitches& sw = GetTextSwitches();
      sw.mLineSpacing = 1.0f;
      DrawTextWrappedSpaced(text, Vec2{corner.x, corner.y + style.GetSize() / 2}, style, int(w), int(h));
      sw.mLineSpacing = 0.75f;
    }
  }
}

// On an index out of range nothing is changed and the caller must return without EndSolo. On
// success the panel and element are borrowed pointers that the passes read until EndSolo clears
// them. A null element gives style 0, so the slices are not stretched.
bool GUIRenderer::BeginSolo(int index, UIPanel* element, const Vec2& corner, const Vec2& size) {
  if (index < 0 || size_t(index) >= mPanels.size()) return false;
  mSolo = true;
  mSoloPanel = mPanels[size_t(index)].get();
  mTarget1 = corner;
  mTarget2 = Vec2{corner.x + size.x, corner.y + size.y};
  mTargetStyle = element ? uint32_t(element->mStyleBits) : 0;
  mTargetElement = element;
  return true;
}

void GUIRenderer::EndSolo() {
  mSoloPanel = nullptr;
  mSolo = false;
  mTargetElement = nullptr;
}

// Binds neither texture nor technique, so the quads use what the caller has set up. A panel of
// another type opens and closes an empty batch.
void GUIRenderer::DrawPanelCustom(int index, UIPanel* element, const Vec2& corner, const Vec2& size) {
  if (!BeginSolo(index, element, corner, size)) return;
  BeginSlicePass();
  if (mSoloPanel->type == PANEL_POLY) DrawPanelSlices(*mSoloPanel);
  EndSlicePass();
  EndSolo();
}

// Runs the passes back to front, with LivePass last so that text and icons lie over the polygon
// slices. Each pass decides for itself whether the solo panel concerns it.
void GUIRenderer::DrawPanel(int index, UIPanel* element, const Vec2& corner, const Vec2& size) {
  if (!BeginSolo(index, element, corner, size)) return;
  if (D3DDevice)
    for (int stage = 0; stage < 2; ++stage) {
      D3DDevice->SetSamplerState(stage, gfx::SamplerState::MagFilter, uint32_t(gfx::Filter::Linear));
      D3DDevice->SetSamplerState(stage, gfx::SamplerState::MinFilter, uint32_t(gfx::Filter::Linear));
    }
  ObscurePass();
  // Off: the polygon panels without the Obscure flag are not drawn.
  static TweakToggleRec decompress("GUI.Decompress", -1, 1);
  if (decompress.IsOn()) PlainPass();
  PortraitPass();
  LivePass();
  EndSolo();
}
