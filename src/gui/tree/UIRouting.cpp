#include "gui/tree/UIRouting.h"

#include <cstdio>

#include "app/clock/GameClock.h"
#include "app/commands/UIEvents.h"
#include "events/EventCodes.h"
#include "gui/tree/ModalMgr.h"
#include "gui/tree/UIColours.h"
#include "gui/tree/UIMode.h"
#include "gui/tree/UIRect.h"
#include "gui/tree/UIRoot.h"

namespace {

UIRect* gClickFocus = nullptr;
bool gMouseOverUI = false;
bool gInterfaceHidden = false;
Vec2 gMouse{0, 0};
int gLinkCode = 0, gLinkArg = 0;
MouseEvent gMouseEvent, gPreviousMouseEvent;
bool gHasMouseEvent = false;
int gWheelTotal = 0;
int gDragKind = -1, gDragId = -1;

// Hit test: the last hit element in drawing order wins.
void FindIn(UIRect* e, const Vec2& origin, const Vec2& point, UIRect*& result) {
  if (!e->visible) return;
  const Vec2 position{origin.x + e->x, origin.y + e->y};
  if (e->hitTestable && PointInRect(point, position, *e)) result = e;
  if (e->descend)
    for (UIRect* child : e->children) FindIn(child, position, point, result);
}

bool HoverIn(UIRect* e, const Vec2& origin, const Vec2& point) {
  if (!e->visible) return false;
  const Vec2 position{origin.x + e->x, origin.y + e->y};
  bool hit = e->hitTestable && PointInRect(point, position, *e);
  if (e->descend)
    for (UIRect* child : e->children) hit = HoverIn(child, position, point) || hit;
  e->hover = hit;
  return hit;
}

}  // namespace

UIRect* FindRectAt(float x, float y) {
  UIRoot* root = UIRoot::Get();
  if (!root || !root->Root()) return nullptr;
  UIRect* result = nullptr;
  // The root itself is never a hit; only what hangs below it.
  UIRect* top = root->Root();
  if (!top->visible) return nullptr;
  const Vec2 origin{top->x, top->y};
  if (top->descend)
    for (UIRect* child : top->children) FindIn(child, origin, Vec2{x, y}, result);
  return result;
}

namespace {

UIRoutingLinks gLinks;

// The HUD's crew rename field holds the typing: the mouse only ends it.
bool RenameBeingEdited() { return gLinks.typingHeld && gLinks.typingHeld(); }

// The shell's mouse hook: a press (0), a release (1) or a move (2).
void ShellMouseHook(int phase, int button) {
  if (gLinks.mouseHook) gLinks.mouseHook(phase, button);
}

}  // namespace

void SetUIRoutingLinks(const UIRoutingLinks& links) { gLinks = links; }

void UpdateHoverAt(float x, float y) {
  gMouse = Vec2{x, y};
  UIRoot* root = UIRoot::Get();
  // Without a UI tree (none built yet, or the last one destroyed) the mouse
  // is over no element.
  gMouseOverUI = root && root->Root() && HoverIn(root->Root(), Vec2{0, 0}, gMouse);
  ShellMouseHook(2, 0);
}

void RefreshHover() { UpdateHoverAt(gMouse.x, gMouse.y); }

void OnMouseDown(int button, float x, float y) {
  gMouse = Vec2{x, y};
  if (RenameBeingEdited()) return;
  UIModes::OnMouseButton(button, false);  // the result does not stop the press
  if (GameClock::SpeedLevel() == 4) GameClock::SetSpeedLevel(3);
  if (gLinks.pressed) gLinks.pressed();
  if (UIRect* hit = FindRectAt(x, y)) {
    if (button == 1) gClickFocus = hit;
    hit->OnPress(button);
  } else {
    if (gLinks.pressOnWorld) gLinks.pressOnWorld(button);
  }
  ShellMouseHook(0, button);
}

void OnMouseUp(int button, float x, float y) {
  gMouse = Vec2{x, y};
  const bool dropped = gLinks.releaseDrag && gLinks.releaseDrag();
  if (RenameBeingEdited()) {
    CModalMgr::Get()->BeginEdit(nullptr);
    return;
  }
  RequestUISound(3);  // "Click"
  if (gLinks.releaseOnMap) gLinks.releaseOnMap(button);
  gClickFocus = nullptr;
  if (!ClickHoveredLink(button) && !UIModes::OnMouseButton(button, true)) {
    const bool gameExists = gLinks.gameExists && gLinks.gameExists();
    UIRect* hit = FindRectAt(x, y);
    bool goOn;
    if (hit && !gInterfaceHidden) {
      hit->OnClick(button);
      goOn = button == 4 && gameExists;
    } else {
      goOn = gameExists;
    }
    // The UI modes' click-through, then the world behind the interface.
    if (goOn && !dropped && gLinks.unhandledClick) gLinks.unhandledClick(button);
    ShellMouseHook(1, button);
  }
  if (IsDragging() && gLinks.dropElsewhere) gLinks.dropElsewhere(gDragKind, gDragId);
  SetDragItem(-1, -1);
}

void UIRoot::UpdateMouseEvent() {
  // A change of game speed is heard, unless a click or the like asked for
  // its own sound this frame. The first call only takes the level.
  static int lastSpeed = GameClock::SpeedLevel();
  const int speed = GameClock::SpeedLevel();
  // "SpeedDown" (6) or "SpeedUp" (7).
  if (GetUISoundRequest() < 0 && speed != lastSpeed) RequestUISound(speed < lastSpeed ? 6 : 7);
  lastSpeed = speed;
  if (GetUISoundRequest() >= 0) {
    if (gLinks.playCue) gLinks.playCue(GetUISoundRequest());
    ClearUISound();
  }
  gPreviousMouseEvent = gMouseEvent;
  gMouseEvent = MouseEvent{};
  if (!PostHoveredLinkEvent()) {
    UIRect* hit = FindRectAt(gMouse.x, gMouse.y);
    if (hit && !gInterfaceHidden) hit->OnHover();
  }
  gHasMouseEvent = gMouseEvent.kind != ME_NULL;
  if (gMouseEvent.kind == gPreviousMouseEvent.kind && gMouseEvent.code == gPreviousMouseEvent.code &&
      gMouseEvent.argument == gPreviousMouseEvent.argument)
    return;
  if (gMouseEvent.kind != ME_NULL && gLinks.playCue) gLinks.playCue(1);  // "CursorOver"
}

Vec2 GetUIMousePosition() { return gMouse; }
bool IsMouseOverUI() { return gMouseOverUI; }
void ClearMouseOverUI() { gMouseOverUI = false; }
UIRect* GetClickFocus() { return gClickFocus; }
void ForgetClickFocus(const UIRect* element) {
  if (gClickFocus == element) gClickFocus = nullptr;
}
void SetInterfaceHidden(bool hidden) { gInterfaceHidden = hidden; }
bool IsInterfaceHidden() { return gInterfaceHidden; }

void SetHoveredLink(int code, int argument) {
  gLinkCode = code, gLinkArg = argument;
  gMouseOverUI = true;
}
void ResetHoveredLink() { gLinkCode = 0, gLinkArg = 0; }

bool ClickHoveredLink(int button) {
  if (gLinkCode == 0 && gLinkArg == 0) return false;
  PostUIEvent(UIEvent{gLinkCode, gLinkArg}, button);
  return true;
}

bool PostHoveredLinkEvent() {
  if (gLinkCode == 0 && gLinkArg == 0) return false;
  gMouseEvent = MouseEvent{ME_LINK, gLinkCode, gLinkArg};
  return true;
}

void SetMouseEvent(int kind, int32_t code, int32_t argument) {
  // While a big-panel screen of the HUD is open SHOW_MESSAGE is not taken.
  if (code == SHOW_MESSAGE && gLinks.screenShown && gLinks.screenShown()) return;
  gMouseEvent = MouseEvent{kind, code, argument};
}
const MouseEvent& GetMouseEvent() { return gMouseEvent; }
bool HasMouseEvent() { return gHasMouseEvent; }

std::string DescribeMouseEvent() {
  static const char* const kNames[] = {"ME_NULL", "ME_LINK", "ME_BUTTON", "ME_BUILDING", "ME_LOC", "ME_UNIT"};
  const int kind = gMouseEvent.kind;
  char text[96];
  std::snprintf(text, sizeof text, "%s %d %d", kind >= 0 && kind < 6 ? kNames[kind] : "?", gMouseEvent.code,
                gMouseEvent.argument);
  return text;
}

void AddWheelStep(int delta) { gWheelTotal += delta; }
int GetWheelTotal() { return gWheelTotal; }
void ResetWheelTotal() { gWheelTotal = 0; }

void SetDragItem(int kind, int identifier) { gDragKind = kind, gDragId = identifier; }
void GetDragItem(int& kind, int& identifier) { kind = gDragKind, identifier = gDragId; }
bool IsDragging() { return gDragKind != -1 || gDragId != -1; }
