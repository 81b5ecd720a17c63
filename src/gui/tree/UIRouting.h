#pragma once
// Who gets each mouse press and release, and the per-frame mouse state:
// hover flags, the mouse-over-interface flag, the click focus, the hovered
// text link, the current mouse event and the drag pair. The shell hands
// presses and releases in UI pixels with the button (1 left, 2 middle,
// 4 right).

#include <cstdint>
#include <string>

#include "core/math/Vec3.h"

class UIRect;

// What the routing asks of the layers above the framework, each passed over
// while null; the shell installs them at start-up (app/shell/LayerLinks.cpp).
struct UIRoutingLinks {
  bool (*typingHeld)() = nullptr;            // the HUD's crew rename field holds the typing
  void (*pressed)() = nullptr;               // any press: the HUD advances its input
  void (*pressOnWorld)(int button) = nullptr;  // a press on no element: the battle's tactical input
  bool (*gameExists)() = nullptr;            // a game runs: releases reach the world behind
  void (*unhandledClick)(int button) = nullptr;  // the shell's OnUnhandledClick
  void (*mouseHook)(int phase, int button) = nullptr;  // the shell's OnMouseButton
  void (*playCue)(int cue) = nullptr;        // the sound manager plays the cue once
  // First on every release: the battle HUD's fireteam drag and the tactical
  // order drag end; true when a fireteam drag ran, and then the release
  // orders nothing in the world.
  bool (*releaseDrag)() = nullptr;
  // Every release, before any element sees it: the world map's click on its
  // hovered cell (it does nothing while the map is not shown).
  void (*releaseOnMap)(int button) = nullptr;
  // A drag released where no element took it: the shown page's message
  // handler (a dragged slot is emptied, a dragged list row changes nothing).
  void (*dropElsewhere)(int kind, int id) = nullptr;
  // A big-panel screen of the HUD is open: hovering SHOW_MESSAGE then sets
  // no mouse event.
  bool (*screenShown)() = nullptr;
};
void SetUIRoutingLinks(const UIRoutingLinks& links);

// ---- the shell's entry points
void OnMouseDown(int button, float x, float y);
void OnMouseUp(int button, float x, float y);
// Stores the position, refreshes every hover flag and the
// mouse-over-interface flag.
void UpdateHoverAt(float x, float y);
void RefreshHover();
// The deepest, latest hit-testable element under the point, or null.
UIRect* FindRectAt(float x, float y);

// ---- state
Vec2 GetUIMousePosition();
bool IsMouseOverUI();
void ClearMouseOverUI();
UIRect* GetClickFocus();
// Called by an element's destructor.
void ForgetClickFocus(const UIRect* element);
// The shell's "GUI.Hide" switch: no element is clicked or hovered.
void SetInterfaceHidden(bool hidden);
bool IsInterfaceHidden();

// ---- the hovered text link, (0, 0) for none; set while link tags draw
void SetHoveredLink(int code, int argument);
void ResetHoveredLink();
bool ClickHoveredLink(int button);
bool PostHoveredLinkEvent();

// ---- the current mouse event: what is under the mouse this frame
enum MouseEventKind : int { ME_NULL, ME_LINK, ME_BUTTON, ME_BUILDING, ME_LOC, ME_UNIT };
struct MouseEvent {
  int kind = ME_NULL;
  int32_t code = 0;
  int32_t argument = 0;
};
void SetMouseEvent(int kind, int32_t code, int32_t argument);
const MouseEvent& GetMouseEvent();
bool HasMouseEvent();
std::string DescribeMouseEvent();

// ---- the frame's wheel total (the shell adds each step, resets per frame)
void AddWheelStep(int delta);
int GetWheelTotal();
void ResetWheelTotal();

// ---- the drag pair list rows arm on a press; (-1, -1) is no drag
void SetDragItem(int kind, int identifier);
void GetDragItem(int& kind, int& identifier);
bool IsDragging();
