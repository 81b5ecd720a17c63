/*
 * Draws a panel in a fixed order picked by its style bits: tooltip request, wrapped text, label,
 * symbol, gradient and last the named skin. Several bits may be set at once, and each part sets
 * the state it needs before drawing. A click posts the panel's event, and UIImage simply stretches
 * one texture over its rectangle.
 */
#include "gui/tree/UIPanel.h"

#include "app/commands/UIEvents.h"
#include "core/math/ScreenCoords.h"
#include "gui/panels/GUIRenderer.h"
#include "gui/panels/PanelColours.h"
#include "gui/text/TextDraw.h"
#include "gui/text/TextServices.h"
#include "gui/text/TextState.h"
#include "render/gfx/Gfx.h"
#include "render/gfx/Technique.h"
#include "render/textures/Texturehandler.h"

UIPanel::UIPanel(const char* skinName, const UIInsets& insets) : mSkinName(skinName), mInsets(insets) {}

// Needs a parent, which Draw checks first. In a parent 200 wide, insets of 10 left and 20 right
// give x = 10 and width = 170.
void UIPanel::FitIntoParent() {
  x = mInsets.left;
  y = mInsets.top;
  width = parent->width - mInsets.left - mInsets.right;
  height = parent->height - mInsets.top - mInsets.bottom;
}

void UIPanel::Draw(const Vec2& position) {
  if (hover && mTooltip.code != -1) {
    // This array lives only until the block ends, so the installed function must not keep the
    // pointer.
    const float rect[4] = {position.x, position.y, width, height};
    if (auto set = GetTextServices().mSetTooltip) set(mTooltip.code, mTooltip.argument, rect);
  }
  if ((mStyleBits & STYLE_WRAPPED) && parent) {
    // The position was passed in before this fit, so the new x and y do not move this draw, while
    // the new width and height limit the wrapping at once.
    FitIntoParent();
    Gfx::SetColour(mColour1);
    TextSwitches& sw = GetTextSwitches();
    sw.mLineSpacing = 1.0f;
    DrawTextWrappedSpaced(mLabel, Vec2{position.x, position.y + mStyle.GetSize()}, mStyle, int(width),
                          int(height));
    // The switch is shared by all wrapped text, so it goes back to the default from TextSwitches.
    sw.mLineSpacing = 0.75f;
  }
  if (mStyleBits & STYLE_LABEL) {
    Gfx::SetColour(mColour1);
    DrawTextAt(mLabel, position, mStyle);
  }
  if (mStyleBits & STYLE_SYMBOL) {
    Gfx::SetColour(mColour1);
    DrawSymbolAt(mSkinIndex, position);
  }
  if (mStyleBits & STYLE_GRADIENT) {
    TechniqueScope technique("UITexMaskedFlat");
    if (Texturehandler* th = Texturehandler::Get()) th->Bind(-1, 0);
    Gfx::Begin(Gfx::GFX_QUADS);
    const Vec2 corners[4] = {position, Vec2{position.x + width, position.y},
                             Vec2{position.x + width, position.y + height}, Vec2{position.x, position.y + height}};
    for (int i = 0; i < 4; ++i) {
      // Corners 0 and 1 share the y of position and take the first colour; 2 and 3, a height
      // further on, take the second. The colour has to be set before its vertex is sent.
      Gfx::SetColour(i < 2 ? mColour1 : mColour2);
      Vec2 s;
      PixelToScreen(s, corners[i]);
      Gfx::Vertex2(s.x, s.y);
    }
    Gfx::End();
  }
  if (mSkinName) {
    GUIRenderer& gui = GUIRenderer::Get();
    // An index once found is kept, so the search by name is not repeated. While it stays negative,
    // each draw searches again.
    if (mSkinIndex < 0) mSkinIndex = gui.FindPanel(mSkinName);
    if (mSkinIndex >= 0) {
      if (mStyleBits & STYLE_OWN_RECT) {
        gui.DrawPanel(mSkinIndex, this, position, Vec2{width, height});
      } else if (parent) {
        gui.DrawPanel(mSkinIndex, this, Vec2{position.x + mInsets.left, position.y + mInsets.top},
                      Vec2{parent->width - mInsets.left - mInsets.right,
                           parent->height - mInsets.top - mInsets.bottom});
      }
    }
  }
}

void UIPanel::OnClick(int button) {
  if (mEvent.code >= 1) PostUIEvent(UIEvent{mEvent.code, mEvent.argument}, button);
}

uint32_t UIPanel::BlendColour(const Vec2& point, const Vec2& origin, const Vec2& size) {
  // With origin.y 100 and size.y 50, a point at y 125 gives 0.5. size.y must not be zero.
  return LerpColour(mColour1, mColour2, (point.y - origin.y) / size.y);
}

void UIImage::Draw(const Vec2& position) {
  if (!visible || mImage.empty()) return;
  Texturehandler* th = Texturehandler::Get();
  if (!th) return;
  Gfx::SetColour(mColour);
  th->Bind(th->GetRecentTexture(mImage), 0);
  DrawTexturedQuad(position, Vec2{width, height}, Vec2{0, 0}, Vec2{1, 1});
}
