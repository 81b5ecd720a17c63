/*
 * Draws marked-up texts and breaks long ones into rows for a scroll list. LayoutTextRows lets the
 * text wrapper find the line breaks and makes one row per line in its callback; the list then owns
 * the rows and places them in its Update. The scrolling text does not watch its own mText or
 * width, so Relayout must be called after either changes. Line spacing and line ends pass through
 * the switches shared by the text code, so functions here reset what they use.
 */
#include "gui/widgets/TextElements.h"

#include "app/commands/UIEvents.h"
#include "core/math/ScreenCoords.h"
#include "gui/text/TextDraw.h"
#include "gui/text/TextState.h"
#include "gui/tree/UIColours.h"
#include "gui/tree/UIRouting.h"
#include "gui/widgets/WidgetDraw.h"
#include "render/gfx/Gfx.h"

namespace {
constexpr float kStandardTextSize = 22.0f;
}

void ReplaceAll(std::string& text, const std::string& key, const std::string& replacement) {
  if (key.empty()) return;
  size_t at = 0;
  while ((at = text.find(key, at)) != std::string::npos) {
    text.replace(at, key.size(), replacement);
    // Going on behind the inserted text keeps a replacement that contains the key from being
    // replaced again: "a" to "aa" turns "aba" into "aabaa" and ends.
    at += replacement.size();
  }
}

InterfaceLeftAlignedText::InterfaceLeftAlignedText() : mStyle(0, kStandardTextSize, true) { hitTestable = true; }

void InterfaceLeftAlignedText::Draw(const Vec2& p) {
  if (!visible || mText.empty()) return;
  const bool plain = mEvent.code == 0 && mEvent.argument == 0;
  uint32_t colour = mColour;
  if (!plain) {
    // The selected bar is the highlight colour at a third of its strength,
    // so that the row's text in the same colour stays readable on it.
    FillSolid(p, Vec2{width, height - 2}, mSelected ? (GetUIColour(4) & 0x00FFFFFFu) | 0x55000000u : 0x40AAAAAAu);
    if (mSelected) colour = GetUIColour(4);
    // Set last, so hovering wins over the selected colour. Plain rows skip this block and keep
    // mColour.
    if (hover) colour = GetUIColour(5);
  }
  Gfx::SetColour(colour);
  TextStyle style(mStyle.mFont, mStyle.mSize, false);
  style.mFlags = mStyle.mFlags;
  // Half the height plus 0.3 of the text size, cut to a whole pixel: y 100, height 24 and size 22
  // give 118.6, drawn at 118.
  const Vec2 at{p.x, float(int(p.y + height / 2 + 0.3f * mStyle.GetSize()))};
  if (mWrap)
    DrawTextWrapped(mText, at, style, int(width));
  else
    DrawTextAt(mText, at, style);
}

void InterfaceLeftAlignedText::OnClick(int button) {
  // A row with code 0 and some other argument gets the bar above but posts no event.
  if (mEvent.code >= 1) PostUIEvent(UIEvent{mEvent.code, mEvent.argument}, button);
}

void InterfaceLeftAlignedText::OnHover() {
  if (mEvent.code >= 1) SetMouseEvent(ME_BUTTON, mEvent.code, mEvent.argument);
}

void InterfaceCentreAlignedText::Draw(const Vec2& p) {
  if (mText.empty()) return;
  Gfx::SetColour(0xFFFFFFFFu);
  DrawTextCentred(mText, p, TextStyle(4, -1.0f));
}

void InterfaceCornerAlignedText::Draw(const Vec2& p) {
  if (mText.empty()) return;
  Gfx::SetColour(0xFFFFFFFFu);
  GetTextSwitches().mLineSpacing = 0.875f;
  DrawTextWrapped(mText, p, TextStyle(8, -1.0f), int(width));
  // Goes back to the fixed 0.75, not to the value found on entry.
  GetTextSwitches().mLineSpacing = 0.75f;
}

InterfaceScrollingText::InterfaceScrollingText() {
  mMasked = false;
  // A line cut by the edge would run under what lies below (the help's
  // Next button): lines show whole or not at all.
  mWholeRows = true;
  mRowHeight = kStandardTextSize;
}

void InterfaceScrollingText::Relayout() {
  // Without a width there is nothing to wrap to; the rows stay as they are until a call after the
  // widget has been sized.
  if (width < 1) return;
  mTarget = mScroll = 0;
  const int w = int(width - 8) - (mMasked ? 4 : 0);
  LayoutTextRows(mText, *this, TextStyle(3, 18.0f, false), w, 0xFFFFFFFFu);
}

void LayoutTextRows(const std::string& text, InterfaceScrollList& list, TextStyle style, int width, uint32_t colour) {
  style.UpdateScale();
  list.DeleteRows();
  const float pixelSize = style.GetSize();
  // The wrap width is in screen units, where the screen's height spans 2: 456 pixels on a screen
  // 768 high become 1.1875.
  DrawWrappedText(text, Vec2{0, 0}, style, float(width) / float(UIScreenSize.h) * 2.0f,
                  [&](const std::string& line, Vec2&, const TextStyle&) {
                    auto* row = new InterfaceLeftAlignedText;
                    row->mText = line;
                    row->height = pixelSize;
                    if (GetTextSwitches().mLineEnd == 13) {
                      row->height = pixelSize / 2;
                      // Cleared at once, or the following line would be halved as well.
                      GetTextSwitches().mLineEnd = 0;
                    }
                    row->mStyle = style;
                    row->mColour = colour;
                    row->mWrap = false;
                    list.AddChild(row);
                    return 0;
                  });
  float above = 0;
  for (UIRect* c : list.children) {
    // The cast holds because DeleteRows emptied the list and the callback adds no other type.
    auto* row = static_cast<InterfaceLeftAlignedText*>(c);
    if (row->mText == "XXX") {
      row->mText.clear();
      row->height = 132 - above;
      break;
    }
    above += row->height;
  }
}
