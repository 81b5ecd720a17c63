// What the panel editor shows: its menu of command links, the tree of
// panels beside it, and every panel's outline, points and slices over the
// game.

#include <cmath>
#include <string>

#include "app/clock/GameClock.h"
#include "core/math/ScreenCoords.h"
#include "events/EventCodes.h"
#include "gui/panels/GUIRenderer.h"
#include "gui/panels/PanelImage.h"
#include "gui/text/TextDraw.h"
#include "gui/tree/UIRect.h"
#include "gui/tree/UIRouting.h"
#include "platform/gfx/Device.h"
#include "render/engine/FontTable.h"
#include "render/gfx/D3DDevice.h"
#include "render/gfx/Gfx.h"
#include "render/textures/Texturehandler.h"

namespace {

// rest carries what follows the code: an optional comma and argument, the closing bracket, then
// the label. OnUIEvent acts on that code and argument.
std::string Link(int code, const std::string& rest) { return "\n</" + std::to_string(code) + rest + "<!>"; }

const char* const kCornerNames[4] = {"Sharp", "Bevel", "Round", "RoundSml"};

void PixelVertex(float x, float y) {
  Vec2 s;
  PixelToScreen(s, Vec2{x, y});
  Gfx::Vertex2(s.x, s.y);
}

void Line(float x0, float y0, float x1, float y1, uint32_t colour) {
  Gfx::SetColour(colour);
  Gfx::Begin(Gfx::GFX_LINES);
  PixelVertex(x0, y0);
  PixelVertex(x1, y1);
  Gfx::End();
}

void ClosedRect(float x0, float y0, float x1, float y1, uint32_t colour) {
  Gfx::SetColour(colour);
  DrawRectOutline(Vec2{x0, y0}, Vec2{x1 - x0, y1 - y0});
}

// Horizontal or vertical in the outline colour, 45 degrees green, 1 : 2
// magenta, any other slope red.
uint32_t SlopeColour(int32_t dx, int32_t dy, uint32_t outline) {
  dx = std::abs(dx), dy = std::abs(dy);
  // This test has to come first: an edge of zero length has equal differences and would otherwise
  // turn green.
  if (dx == 0 || dy == 0) return outline;
  if (dx == dy) return 0xFF00FF00u;
  if (dx == 2 * dy || dy == 2 * dx) return 0xFFFF00FFu;
  return 0xFFFF0000u;
}

// Each stretching kind has its own tint and the remaining slices are grey, all about a quarter
// opaque so that the picture shows through.
uint32_t SliceColour(int kind) {
  switch (kind) {
    case SLICE_STRETCH_BOTH: return 0x40000000u;
    case SLICE_STRETCH_X: return 0x40FF0000u;
    case SLICE_STRETCH_Y: return 0x4000FF00u;
    default: return 0x40888888u;
  }
}

}  // namespace

// Starts with the panels that have no parent and descends only into expanded ones, adding a dot
// per level, so the indent's length is the depth. Each link carries the panel's index in mPanels,
// which GUI_PANEL takes as its argument.
std::string GUIRenderer::PanelTreeText() const {
  std::string text;
  // Depth-first from the root; the depth bound guards against any loop.
  auto add = [&](auto& self, const GuiPanel* parent, const std::string& indent) -> void {
    if (indent.size() > mPanels.size()) return;
    for (size_t i = 0; i < mPanels.size(); ++i) {
      const GuiPanel& p = *mPanels[i];
      if (p.parent != parent) continue;
      text += "\n" + indent + "</" + std::to_string(GUI_PANEL) + "," + std::to_string(i) + ">";
      if (!IsShown(p)) text += "$";
      if (p.flags & PANEL_GHOST) text += "-";
      // The selected panel is cyan only while typing; otherwise it is yellow or white by its mark,
      // like the other panels.
      text += int(i) == mSelectedPanel && mTyping ? "<#0FF>" : (p.flags & PANEL_MARKED) ? "<#FF0>" : "<#FFF>";
      text += p.name.empty() ? "Panel: " + std::to_string(i) : p.name;
      text += " [" + std::to_string(p.points.size()) + "]<#><!>";
      if (p.flags & PANEL_EXPANDED) self(self, &p, indent + ".");
    }
  };
  add(add, nullptr, "");
  return text;
}

// Returns the menu text for the caller, but draws the panel tree itself near the right edge of the
// screen. An inactive editor gives an empty text and draws nothing.
std::string GUIRenderer::DebugText() {
  if (!mActive) return {};
  auto onOff = [](bool on) { return std::string(on ? " [ON]" : " [OFF]"); };
  std::string t;
  t += Link(GUI_TARGET, ">Toggle Target");
  t += Link(GUI_GHOST, ">Ghost");
  t += Link(GUI_SAVE, ">Save");
  t += Link(GUI_LOAD, ">Load");
  t += Link(GUI_REBUILD, ">Rebuild GUI");
  t += Link(GUI_SLICE, ">Rebuild Slices");
  t += Link(GUI_TOGGLE, ">Outlines" + onOff(mOutlines));
  t += Link(GUI_RENDER, ">Rendered" + onOff(mRenderedView));
  t += Link(GUI_PACKED, ">Packed" + onOff(mPacked));
  t += Link(GUI_DECOMPRESS, ">Decompress" + onOff(mDecompress));
  t += Link(GUI_NEW, ">New Panel [A]");
  t += Link(GUI_GROUP, ">Group");
  t += Link(GUI_OFS, ",4>Upscale: " + std::to_string(mUpscale));
  if (mSelectedPanel >= 0 && mSelectedPanel < PanelCount()) {
    const GuiPanel& p = *Panel(mSelectedPanel);
    t += Link(GUI_DELETE, ">Delete Panel");
    t += Link(GUI_DUP, ">Duplicate Panel");
    t += Link(GUI_FLIP, ">Flip Panel X");
    t += Link(GUI_GRAD, ">Grad: " + std::to_string(p.styleNumber));
    t += Link(GUI_COL, ">Col: " + std::to_string(p.colour));
    t += Link(GUI_TYPE, ",-1>Type: " + std::string(p.type < PANEL_TYPE_COUNT ? kPanelTypeNames[p.type] : "?"));
    t += Link(GUI_FONTID, ",-1>Font: " + std::string(GetFontName(p.font)));
    t += Link(GUI_ORDER, ">Order: " + std::to_string(mSelectedPanel));
    // The numbers are bit positions in the panel's flags. GUI_FLAG receives one as its argument
    // and flips that bit, so they have to agree with the panel flag constants.
    static const std::pair<int, const char*> kFlags[] = {
        {6, "Vertical"}, {9, "Centre"}, {5, "DropShadow"}, {7, "Obscure"}, {8, "Portrait"}};
    for (auto [bit, label] : kFlags)
      t += Link(GUI_FLAG, "," + std::to_string(bit) + ">" + label + ": " + std::to_string((p.flags >> bit) & 1));
    const bool point = mSelectedPoint >= 0 && mSelectedPoint < int(p.points.size());
    const int corner = point ? p.points[size_t(mSelectedPoint)].corner : -1;
    t += Link(GUI_CORNER, ",-1>Corner: " + std::string(corner >= 0 && corner < 4 ? kCornerNames[corner] : "None"));
  }
  t += "\nZ Add\nX Remove\nBold [B]";
  for (int i = 0; i < kFontCount; ++i) {
    t += "\n" + Link(GUI_FONT, "," + std::to_string(i) + ">" + GetFontName(i) + ": null");
    t += Link(GUI_FONTSIZE, "," + std::to_string(i) + ">FontSize: " + std::to_string(GetFontStyleSize(i)));
  }
  Gfx::SetColour(0xFFFFFFFFu);
  DrawTextAt(PanelTreeText(), Vec2{float(UIScreenSize.w - 128), 32}, TextStyle(8, -1.0f));
  return t;
}

// Draws from back to front: portrait pictures, the preview unless mDecompress is set, the panel
// passes, then the editor's overlays. It also edits: a dragged point is moved here, so dragging
// works only while this view is drawn.
void GUIRenderer::Frame() {
  if (!mActive || !mRenderedView) return;
  const float W = float(UIScreenSize.w), H = float(UIScreenSize.h);
  // Panel coordinate 512 falls on the middle pixel, and the 0.5 aims at its centre. On a screen
  // 1921 wide the origin is 448.5, so panel x 512 lands at 960.5, in the pixel that
  // MousePanelPoint turns back into 512.
  const Vec2 origin{std::floor(W / 2) + 0.5f - 512, std::floor(H / 2) + 0.5f - 512};
  Gfx::SetColour(0xFFFFFFFFu);
  Gfx::Enable(Gfx::GFX_BLEND);
  Gfx::BlendFunc(Gfx::GFX_SRC_ALPHA, Gfx::GFX_ONE_MINUS_SRC_ALPHA);

  for (const auto& p : mPanels)
    if (p->type == PANEL_PORTRAIT && p->points.size() >= 2 && IsShown(*p)) {
      const PanelPoint& a = p->points[0];
      const PanelPoint& b = p->points[1];
      Gfx::BindTexture(Gfx::GFX_TEXTURE_2D, 2);  // the fixed slot of the portrait picture
      DrawTexturedQuad(Vec2{origin.x + float(a.x), origin.y + float(a.y)}, Vec2{float(b.x - a.x), float(b.y - a.y)},
                       Vec2{0, 0}, Vec2{1, 1});
    }
  if (!mDecompress && D3DDevice && mPreview) {
    Gfx::Enable(Gfx::GFX_TEXTURE_2D);
    D3DDevice->SetTexture(0, mPreview.get());
    Gfx::Begin(Gfx::GFX_QUADS);
    const float x1 = origin.x + kPreviewSize, y1 = origin.y + kPreviewSize;
    Gfx::SetTexCoord(0, 0), PixelVertex(origin.x, origin.y);
    Gfx::SetTexCoord(1, 0), PixelVertex(x1, origin.y);
    Gfx::SetTexCoord(1, 1), PixelVertex(x1, y1);
    Gfx::SetTexCoord(0, 1), PixelVertex(origin.x, y1);
    Gfx::End();
    D3DDevice->SetTexture(0, nullptr);
  }
  GuiPanel* sel = mSelectedPanel >= 0 && mSelectedPanel < PanelCount() ? Panel(mSelectedPanel) : nullptr;
  const bool pointSelected = sel && mSelectedPoint >= 0 && mSelectedPoint < int(sel->points.size());
  // The point moves before the panel passes and the overlays, so both see its new place in the
  // same frame.
  if (mEditState == 1 && pointSelected) {
    const Vec2i m = MousePanelPoint();
    PanelPoint& point = sel->points[size_t(mSelectedPoint)];
    point.x = m.x, point.y = m.y;
  }
  if (mDecompress) {
    ObscurePass();
    PlainPass();
    // The portrait pass draws the selected crew member's face here once the
    // portrait panels exist.
  }
  LivePass();

  // ---- overlays, at the live pass's origin
  Gfx::BindTexture(Gfx::GFX_TEXTURE_2D, -1);
  if (D3DDevice) D3DDevice->SetTexture(0, nullptr);
  const Vec2 o = mOrigin;
  // The guides run through the dragged point along both axes and both diagonals, to line it up for
  // straight or 45 degree edges.
  if (mEditState == 1 && pointSelected) {
    const PanelPoint& p = sel->points[size_t(mSelectedPoint)];
    const float x = o.x + float(p.x), y = o.y + float(p.y), r = 2000;
    Line(x - r, y - r, x + r, y + r, 0x88000000u);
    Line(x - r, y + r, x + r, y - r, 0x88000000u);
    Line(x, y - r, x, y + r, 0x88000000u);
    Line(x - r, y, x + r, y, 0x88000000u);
  }
  const MouseEvent& hover = GetMouseEvent();
  const int hovered = hover.code == GUI_PANEL && hover.argument >= 0 && hover.argument < PanelCount() ? hover.argument : -1;
  if (hovered >= 0) {
    // Editing points does not touch the stored bounds, so they are refreshed before the box is
    // drawn from them.
    UpdateBounds();
    const int32_t* b = Panel(hovered)->bounds;
    ClosedRect(o.x + float(b[0]) - 7, o.y + float(b[1]) - 7, o.x + float(b[2]) + 7, o.y + float(b[3]) + 7, 0xFF00FF00u);
  }
  const Vec2i mouse = MousePanelPoint();
  const bool mouseAtLeft = GetUIMousePosition().x < 100;
  for (size_t i = 0; i < mPanels.size(); ++i) {
    GuiPanel& p = *mPanels[i];
    if (!IsShown(p)) continue;
    const bool selected = &p == sel, marked = p.flags & PANEL_MARKED, isHovered = int(i) == hovered;
    uint32_t colour = 0xFF666666u;
    // Hovering wins over selection, and selection over marking. A hovered panel blinks, white for
    // the first tenth of a second and orange for the next.
    if (isHovered) colour = std::fmod(GameClock::RealTime(), 0.2) <= 0.1 ? 0xFFFFFFFFu : 0xFFFF8800u;
    else if (selected) colour = 0xFFFFFFFFu;
    else if (marked) colour = 0xFFAA6600u;
    // State 3 hides the outlines, the selected panel's included, but hovered or marked panels are
    // still drawn. The next line drops the selected panel in any case while the mouse is in the
    // leftmost 100 pixels.
    const bool shown = ((mOutlines || selected) && mEditState != 3) || isHovered || marked;
    if (!shown || (selected && mouseAtLeft)) continue;
    // These types are shown by their image rectangle instead of their points. While typing, the
    // selected one's box is cyan for the name and yellow for the text.
    if (p.type == PANEL_TEXT || p.type == PANEL_MULTI || p.type == PANEL_ICON || p.type == PANEL_PORTRAIT) {
      const uint32_t c = selected && mTyping ? (mEditingName ? 0xFF00FFFFu : 0xFFFFFF00u) : colour;
      const float x0 = o.x + float(p.imageOrigin[0]), y0 = o.y + float(p.imageOrigin[1]);
      ClosedRect(x0, y0, x0 + float(p.imageSize[0]), y0 + float(p.imageSize[1]), c);
      continue;
    }
    if (selected) {
      // The outline comes in sixteenths of a panel unit, hence the divisions. Its first point is
      // repeated at the end because a line strip does not close itself.
      const PanelOutline outline = BuildPanelOutline(p, 16);
      Gfx::SetColour(0xFF004422u);
      Gfx::Begin(Gfx::GFX_LINE_STRIP);
      for (const OutlinePoint& q : outline) PixelVertex(o.x + float(q.x) / 16, o.y + float(q.y) / 16);
      if (!outline.empty()) PixelVertex(o.x + float(outline[0].x) / 16, o.y + float(outline[0].y) / 16);
      Gfx::End();
    }
    // A copy, so the point at the mouse is only a preview until OnClickThrough appends it. A panel
    // still without points shows a line from (0, 0) to the mouse.
    std::vector<PanelPoint> chain = p.points;
    const bool adding = selected && mEditState == 2;
    if (adding) {
      if (chain.empty()) chain.push_back(PanelPoint{0, 0, 0});
      chain.push_back(PanelPoint{mouse.x, mouse.y, 0});
    }
    // The last point joins back to the first, as in NearestEdge, and a single point draws no line.
    for (size_t k = 0; k < chain.size() && chain.size() >= 2; ++k) {
      const PanelPoint& a = chain[k];
      const PanelPoint& b = chain[(k + 1) % chain.size()];
      Line(o.x + float(a.x), o.y + float(a.y), o.x + float(b.x), o.y + float(b.y), SlopeColour(b.x - a.x, b.y - a.y, colour));
    }
    for (const auto& s : p.slices) {
      Gfx::SetColour(SliceColour(s->kind));
      // Packed shows each slice at its atlas place, shifted by 256; otherwise its limits count
      // from the panel's imageOrigin. Sizes are drawn one unit short, so a slice from 10 to 20 is
      // 9 wide and touching slices stay distinguishable.
      if (mPacked)
        FillRect(Vec2{o.x + float(s->atlasX) + 256, o.y + float(s->atlasY) + 256},
                 Vec2{float(s->atlasWidth - 1), float(s->atlasHeight - 1)});
      else
        FillRect(Vec2{o.x + float(p.imageOrigin[0] + s->minX), o.y + float(p.imageOrigin[1] + s->minY)},
                 Vec2{float(s->maxX - s->minX - 1), float(s->maxY - s->minY - 1)});
    }
  }
  Gfx::SetColour(0xFFFFFFFFu);
  if (D3DDevice) D3DDevice->SetTexture(0, nullptr);
}
