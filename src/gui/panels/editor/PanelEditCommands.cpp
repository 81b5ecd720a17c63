// The panel editor's input: its commands, clicks, keys and typed characters,
// and the point picking they share. Everything edits the panel list in
// memory; GUI_SAVE writes it.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "app/commands/UIEvents.h"
#include "app/input/InputState.h"
#include "core/dev/ProfileTimer.h"
#include "core/math/ScreenCoords.h"
#include "core/tweaks/Tweaks.h"
#include "events/EventCodes.h"
#include "gui/panels/GUIRenderer.h"
#include "gui/tree/UIRouting.h"
#include "platform/framework/Framework.h"
#include "render/engine/FontTable.h"
#include "render/engine/Graphics.h"

namespace {
constexpr float kPickRadius = 64;
constexpr int kTabKey = 15;  // the shell's key code
constexpr int kVkBackspace = 0x08, kVkShift = 0x10, kVkDelete = 0x2E, kVkR = 0x52;

void ReloadFonts() {
  if (gGraphics) gGraphics->LoadFonts();
}

float Distance(const Vec2i& a, int32_t x, int32_t y) { return std::hypot(float(a.x - x), float(a.y - y)); }
}  // namespace

// Turns the mouse position into panel coordinates, in which the middle of the screen is 512. While
// zoomed it first undoes the magnification: the screen centre stands for mZoomPan, and distances
// from it shrink by mZoomFactor. On a screen 1920 wide, x = 1000 gives 552 unzoomed; with factor 2
// and pan 700 it becomes 720 and then 272.
Vec2i GUIRenderer::MousePanelPoint() const {
  Vec2 m = GetUIMousePosition();
  const float w = float(UIScreenSize.w), h = float(UIScreenSize.h);
  if (mZoom && mZoomFactor != 0) {
    m.x = (m.x - w / 2) / float(mZoomFactor) + mZoomPan.x;
    m.y = (m.y - h / 2) / float(mZoomFactor) + mZoomPan.y;
  }
  // The half size is floored as in Frame's origin, so on odd screen sizes a picked position still
  // matches the pixel where the panels are drawn.
  return Vec2i{int32_t(std::trunc(m.x)) - int32_t(std::floor(w / 2)) + 512,
               int32_t(std::trunc(m.y)) - int32_t(std::floor(h / 2)) + 512};
}

// Both results stay -1 when no shown panel has a point within reach. On equal distances the
// earlier panel and point win, since only a smaller distance replaces the best.
void GUIRenderer::NearestPoint(int& panel, int& point) const {
  panel = point = -1;
  const Vec2i m = MousePanelPoint();
  float best = kPickRadius;
  for (size_t i = 0; i < mPanels.size(); ++i) {
    if (!IsShown(*mPanels[i])) continue;
    const auto& points = mPanels[i]->points;
    for (size_t k = 0; k < points.size(); ++k) {
      const float d = Distance(m, points[k].x, points[k].y);
      if (d < best) best = d, panel = int(i), point = int(k);
    }
  }
}

// Edge k runs from point k to the next one, and the last edge wraps round to point 0. The index
// returned is the edge's first point, so a new point belongs at point + 1; for edge 3 of a square
// that is 4, the end of the list.
bool GUIRenderer::NearestEdge(int& panel, int& point) const {
  panel = point = -1;
  const Vec2i mi = MousePanelPoint();
  const Vec2 m{float(mi.x), float(mi.y)};
  float best = kPickRadius;
  for (size_t i = 0; i < mPanels.size(); ++i) {
    if (!IsShown(*mPanels[i])) continue;
    const auto& points = mPanels[i]->points;
    if (points.size() < 2) continue;
    for (size_t k = 0; k < points.size(); ++k) {
      const PanelPoint& a = points[k];
      const PanelPoint& b = points[(k + 1) % points.size()];
      const float d = SegmentDistance(Vec2{float(a.x), float(a.y)}, Vec2{float(b.x), float(b.y)}, m);
      if (d < best) best = d, panel = int(i), point = int(k);
    }
  }
  return panel >= 0;
}

void GUIRenderer::AddPointAtMouse() {
  const Vec2i m = MousePanelPoint();
  GuiPanel* selected = mSelectedPanel >= 0 && mSelectedPanel < PanelCount() ? Panel(mSelectedPanel) : nullptr;
  // With fewer than two points there is no edge to split, so the point is appended to the selected
  // panel. Otherwise the nearest edge of any shown panel is split, which can move the selection to
  // another panel.
  if (selected && selected->points.size() < 2) {
    selected->points.push_back(PanelPoint{m.x, m.y, CORNER_SHARP});
    mSelectedPoint = int(selected->points.size()) - 1;
  } else {
    int panel, point;
    if (NearestEdge(panel, point)) {
      mSelectedPanel = panel;
      auto& points = Panel(panel)->points;
      points.insert(points.begin() + point + 1, PanelPoint{m.x, m.y, CORNER_SHARP});
      mSelectedPoint = point + 1;
    }
  }
  // In state 1 Frame keeps the selected point at the mouse until the state changes.
  mEditState = 1;
}

void GUIRenderer::RemovePointAtMouse() {
  int panel, point;
  NearestPoint(panel, point);
  mSelectedPanel = panel;
  mSelectedPoint = -1;
  if (panel >= 0) {
    auto& points = Panel(panel)->points;
    points.erase(points.begin() + point);
  }
}

// Walks up from parent looking for panel. A chain without a loop has at most as many links as
// there are panels, so with three panels a fourth step proves a loop, which also counts as true. A
// null parent gives false.
bool GUIRenderer::WouldCycle(const GuiPanel* panel, const GuiPanel* parent) const {
  size_t steps = 0;
  for (const GuiPanel* p = parent; p && steps <= mPanels.size(); p = p->parent, ++steps)
    if (p == panel) return true;
  return steps > mPanels.size();
}

// sel is null when the selected index is out of range, and commands that need a panel then do
// nothing. Button 1 steps a value down, other buttons step it up. The list owns its panels through
// unique_ptr, so sel stays valid when the list grows or is reordered.
void GUIRenderer::OnUIEvent(const UIEvent& event, int button) {
  if (!mActive) return;
  const int b = button == 1 ? -1 : 1;
  const int count = PanelCount();
  GuiPanel* sel = mSelectedPanel >= 0 && mSelectedPanel < count ? Panel(mSelectedPanel) : nullptr;
  const int argument = event.parameter;
  switch (event.code) {
    case GUI_REBUILD: {
      ProfileTimer timer;
      timer.Start("Test3");
      Rebuild(0);
      break;
    }
    case GUI_SLICE: {
      ProfileTimer timer;
      timer.Start("Slice");
      Rebuild(1);
      break;
    }
    case GUI_TOGGLE:
      // This tests mOutlines before it is flipped: switching outlines off enters state 3, in which
      // Frame outlines only hovered and marked panels, and switching them on returns to 0.
      mEditState = mOutlines ? 3 : 0;
      mOutlines = !mOutlines;
      break;
    case GUI_RENDER: mRenderedView = !mRenderedView; break;
    case GUI_PACKED: mPacked = !mPacked; break;
    case GUI_NEW:
      AddPanel();
      mSelectedPanel = PanelCount() - 1;
      mSelectedPoint = -1;
      // In state 2 OnClickThrough appends a point for each click of button 4, until another button
      // ends it.
      mEditState = 2;
      break;
    case GUI_DECOMPRESS: mDecompress = !mDecompress; break;
    case GUI_DELETE: {
      if (!sel) break;
      // Children hold plain pointers to their parent, so they are detached before the erase
      // destroys it. They become roots and are marked, and the first marked panel in the list is
      // selected afterwards.
      for (auto& p : mPanels)
        if (p->parent == sel) p->parent = nullptr, p->flags |= PANEL_MARKED;
      mPanels.erase(mPanels.begin() + mSelectedPanel);
      mSelectedPanel = mSelectedPoint = -1;
      // The erase moves later panels down by one index, so a panel index kept in the mouse event
      // could name another panel; only the event's kind is carried over.
      const MouseEvent current = GetMouseEvent();
      SetMouseEvent(current.kind, 0, 0);
      for (int i = 0; i < PanelCount(); ++i)
        if (Panel(i)->flags & PANEL_MARKED) {
          mSelectedPanel = i;
          break;
        }
      break;
    }
    case GUI_DUP: {
      if (!sel) break;
      auto copy = std::make_unique<GuiPanel>();
      copy->points = sel->points;
      copy->styleNumber = sel->styleNumber, copy->font = sel->font, copy->colour = sel->colour;
      std::copy(sel->imageOrigin, sel->imageOrigin + 2, copy->imageOrigin);
      std::copy(sel->imageSize, sel->imageSize + 2, copy->imageSize);
      copy->type = sel->type, copy->flags = sel->flags;
      copy->text = sel->text, copy->name = sel->name;
      copy->parent = sel->parent;
      std::copy(sel->bounds, sel->bounds + 4, copy->bounds);
      // The copy, which gets no slices, takes the original's index and pushes the original up by
      // one, so mSelectedPanel now names the copy. Children keep pointing to the original.
      mPanels.insert(mPanels.begin() + mSelectedPanel, std::move(copy));
      break;
    }
    case GUI_FLIP: {
      if (!sel) break;
      sel->slices.clear();
      if (sel->points.empty()) break;
      int32_t lo = sel->points[0].x, hi = lo;
      for (const PanelPoint& p : sel->points) lo = std::min(lo, p.x), hi = std::max(hi, p.x);
      // Points are mirrored about the middle of their range: between 10 and 30 the centre is 20,
      // and a point at 14 goes to 26.
      const int32_t c = (lo + hi) / 2;
      for (PanelPoint& p : sel->points) p.x = 2 * c - p.x;
      break;
    }
    case GUI_GRAD:
      if (!sel) break;
      sel->styleNumber = std::max(0, sel->styleNumber + b);
      if (sel->type == PANEL_POLY) mEditState = 3;
      break;
    case GUI_COL:
      if (sel) sel->colour = std::clamp(sel->colour + b, 0, 13);
      break;
    case GUI_FONTID:
      if (sel) sel->font = std::clamp(sel->font + b, 0, kFontCount - 1);
      break;
    case GUI_ORDER: {
      if (!sel) break;
      const int other = mSelectedPanel + b;
      if (other < 0 || other >= count) break;
      std::swap(mPanels[size_t(mSelectedPanel)], mPanels[size_t(other)]);
      mSelectedPanel = other;
      break;
    }
    case GUI_PANEL: {
      if (argument < 0 || argument >= count) break;
      GuiPanel* p = Panel(argument);
      if (button == 1) {
        // With Shift the mark joins those already set, and the selection changes only if there was
        // none. Without it this panel becomes the selection and the sole marked one. GUI_GROUP
        // later collects the marked panels.
        if (fw::IsKeyDown(kVkShift)) {
          p->flags |= PANEL_MARKED;
          if (!sel) mSelectedPanel = argument;
        } else {
          mSelectedPanel = argument;
          for (auto& q : mPanels) q->flags &= ~uint32_t(PANEL_MARKED);
          p->flags |= PANEL_MARKED;
        }
      } else if (button == 4) {
        mSelectedPanel = argument;
        p->flags ^= PANEL_EXPANDED;
      }
      break;
    }
    case GUI_FLAG:
      if (sel && argument >= 0 && argument < 32) sel->flags ^= 1u << argument;
      break;
    case GUI_CORNER:
      if (sel && mSelectedPoint >= 0 && mSelectedPoint < int(sel->points.size())) {
        int32_t& corner = sel->points[size_t(mSelectedPoint)].corner;
        // Adding 4 keeps the sum from going negative: a step down from 0 gives 3, and a step up
        // from 3 gives 0.
        corner = (corner + b + 4) % 4;
      }
      break;
    case GUI_SAVE: Save(); break;
    case GUI_LOAD:
      Load();
      Rebuild(0);
      break;
    case GUI_TARGET:
      mTargetView = !mTargetView;
      Rebuild(0);
      break;
    case GUI_TYPE:
      if (sel) sel->type = (sel->type + uint32_t(b + 5)) % PANEL_TYPE_COUNT;
      break;
    case GUI_FONT: ReloadFonts(); break;
    case GUI_FONTSIZE:
      AdjustFontSize(argument, b);
      ReloadFonts();
      break;
    case GUI_GROUP: {
      GuiPanel* group = AddPanel();
      group->name = "Group";
      // The group becomes a sibling of the selected panel. If marked panel A is the parent of
      // selected panel B, the group lands under A, and the loop below then leaves A where it is.
      if (sel) group->parent = sel->parent;
      for (auto& p : mPanels) {
        if (!(p->flags & PANEL_MARKED) || p.get() == group) continue;
        // A marked panel above the group would end up inside itself.
        if (WouldCycle(p.get(), group)) {
          std::printf("GUIRenderer: \"%s\" contains the new group and stays where it is\n", p->name.c_str());
          continue;
        }
        p->parent = group;
      }
      mSelectedPanel = PanelCount() - 1;
      mSelectedPoint = -1;
      break;
    }
    case GUI_OFS:
      if (argument >= 0 && argument < 4) mAlignOffsets[argument] += b;
      else if (argument == 4) mUpscale += b;
      break;
    case GUI_GHOST:
      for (auto& p : mPanels) {
        // Both flags are read before either is cleared, so hidden and ghost panels trade roles and
        // a second GUI_GHOST restores them.
        const bool hidden = p->flags & PANEL_HIDDEN, ghost = p->flags & PANEL_GHOST;
        p->flags &= ~uint32_t(PANEL_HIDDEN | PANEL_GHOST);
        if (hidden) p->flags |= PANEL_GHOST;
        if (ghost) p->flags |= PANEL_HIDDEN;
      }
      break;
    default: break;
  }
}

bool GUIRenderer::OnClickThrough(int button) {
  if (!mActive) return false;
  if (IsMouseOverUI()) return true;
  if (mEditState == 2) {
    if (button == 4 && mSelectedPanel >= 0 && mSelectedPanel < PanelCount()) {
      const Vec2i m = MousePanelPoint();
      Panel(mSelectedPanel)->points.push_back(PanelPoint{m.x, m.y, CORNER_SHARP});
    } else if (button != 4) {
      mEditState = 0;
    }
    return true;
  }
  mSelectedPanel = mSelectedPoint = -1;
  // Button 4 picks up the nearest point for dragging, and other buttons end a drag. Button 1 also
  // goes through GUI_PANEL, which does the marking.
  mEditState = button == 4 ? 1 : 0;
  NearestPoint(mSelectedPanel, mSelectedPoint);
  if (mSelectedPanel >= 0 && button == 1) OnUIEvent(UIEvent{GUI_PANEL, mSelectedPanel}, 1);
  return true;
}

bool GUIRenderer::OnKeyUp(int key) {
  if (!mActive) return false;
  // Tab is recognised by the shell's key code, the other keys by the last virtual key. While
  // typing, every key is consumed; otherwise R toggles the zoom but is still reported as
  // unhandled.
  if (key == kTabKey) {
    mTyping = !mTyping;
    return true;
  }
  const int vk = GetInputState().lastVirtualKey;
  if (!mTyping) {
    if (vk == kVkDelete) {
      OnUIEvent(UIEvent{GUI_DELETE, -1}, 1);
      return true;
    }
    if (vk == kVkR) {
      if (mZoom) {
        mZoom = false;
      } else {
        mZoomPan = GetUIMousePosition();
        mZoom = true;
      }
    }
    return false;
  }
  if (vk == kVkBackspace && mSelectedPanel >= 0 && mSelectedPanel < PanelCount()) {
    GuiPanel* p = Panel(mSelectedPanel);
    std::string& edited = mEditingName ? p->name : p->text;
    if (edited == "Group") edited.clear();
    else if (!edited.empty()) edited.pop_back();
  }
  return true;
}

bool GUIRenderer::OnChar(int character) {
  if (!mActive) return false;
  // The backquote switches between editing the name and the text, even outside typing. Backspace
  // and tab add nothing because OnKeyUp acts on them, and Enter is stored as a newline.
  if (character == 0x60) {
    mEditingName = !mEditingName;
  } else if (character != 8 && character != 9 && mTyping && mSelectedPanel >= 0 && mSelectedPanel < PanelCount()) {
    GuiPanel* p = Panel(mSelectedPanel);
    (mEditingName ? p->name : p->text) += char(character == 13 ? 10 : character);
  }
  return true;
}

// The editor's key triggers in the tweak registry. Registered on the first
// call; the renderer is reached only once one of them fired, so the first
// call, made while the renderer is being built, never reaches it.
void PanelEditorTweaks(int argument) {
  static TweakKey cycle("GUI.CycleBackgrounds", ""), addPoint("GUIRenderer.AddPt", "z"),
      removePoint("GUIRenderer.RemPt", "x"), bold("GUIRenderer.Bold", "b"), newPanel("GUIRenderer.New", "a"),
      hidden("GUIRenderer.ToggleHidden", "h"), test3("GUIRenderer.Test3", " ");
  const int fired = Tweaks::Get().LastTrigger();
  TweakKey* keys[] = {&cycle, &addPoint, &removePoint, &bold, &newPanel, &hidden, &test3};
  for (TweakKey* key : keys) key->Renew();
  if (std::none_of(std::begin(keys), std::end(keys), [fired](const TweakKey* k) { return k->identifier == fired; }))
    return;
  GUIRenderer& gui = GUIRenderer::Get();
  if (fired == cycle.identifier) {
    // Adding 4 modulo 5 is one step back, so argument 1 takes background 0 to 4, while argument 4
    // steps forward. This precedes the IsActive test and so works with the editor closed.
    gui.mBackground = (gui.mBackground + (argument == 1 ? 4 : argument == 4 ? 1 : 0)) % 5;
    return;
  }
  if (!gui.IsActive()) return;
  if (fired == addPoint.identifier) {
    gui.AddPointAtMouse();
  } else if (fired == removePoint.identifier) {
    gui.RemovePointAtMouse();
  } else if (fired == bold.identifier) {
    ReloadFonts();
  } else if (fired == newPanel.identifier) {
    gui.OnUIEvent(UIEvent{GUI_NEW, 0}, 1);
  } else if (fired == hidden.identifier) {
    if (gui.mSelectedPanel >= 0 && gui.mSelectedPanel < gui.PanelCount())
      gui.Panel(gui.mSelectedPanel)->flags ^= PANEL_HIDDEN;
  } else if (fired == test3.identifier) {
    gui.mEditState = 3;
    gui.Rebuild(0);
  }
}
