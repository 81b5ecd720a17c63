#pragma once
// The retained tree of rectangles every piece of the 2D interface hangs in.
// Positions are UI pixels (x right, y down) relative to the parent's top-left
// corner; a parent owns its children and draws them after itself, in the
// order they were added.

#include <cstdint>
#include <vector>

#include "core/math/Vec3.h"

class UIRect {
 public:
  UIRect();
  // Deletes the children and lets go of the click focus when it is held here.
  virtual ~UIRect();
  UIRect(const UIRect&) = delete;
  UIRect& operator=(const UIRect&) = delete;

  // 2 for ordinary elements; scrolling elements answer -1.
  virtual int Kind() { return 2; }
  // Before the children, with the element's absolute position.
  virtual void Draw(const Vec2& position) { (void)position; }
  // After the children.
  virtual void DrawOver() {}
  // A release over the element (button 1 left, 2 middle, 4 right).
  virtual void OnClick(int button) { (void)button; }
  // Each frame while the element is the one under the mouse.
  virtual void OnHover() {}
  virtual void OnPress(int button) { (void)button; }
  // Each frame while the element holds the click focus.
  virtual void OnHeld() {}
  // The element's command as the tutorial's finders look it up.
  struct Command {
    int32_t code = -1;
    int32_t argument = -1;
  };
  virtual Command GetEvent() { return {}; }

  void AddChild(UIRect* child);
  void RemoveChild(UIRect* child);
  bool HasChild(const UIRect* child) const;
  void SetRect(float x, float y, float width, float height);
  void SetFromCorners(int x0, int y0, int x1, int y1);
  // A one-pixel outline just inside the element's rectangle.
  void DrawOutline(const Vec2& position) const;

  float x = 0, y = 0, width = 0, height = 0;
  bool visible = true;
  bool hitTestable = false;
  bool descend = true;
  bool hover = false;
  // Used instead of the element's size whenever its bottom is above 0.
  float hitBox[4] = {0, 0, 0, 0};  // left, top, right, bottom
  std::vector<UIRect*> children;
  UIRect* parent = nullptr;
};

// ---- rectangle helpers (UI pixels)
struct RectBounds {
  Vec2 min, max;
};
RectBounds GetRectBounds(const Vec2& position, const UIRect& element);
struct RectRecord {
  float minX, minY, maxX, maxY;
};
RectRecord GetRectBoundsRecord(const Vec2& position, const UIRect& element);
// Left and top edges are inside, right and bottom edges outside.
bool PointInRect(const Vec2& point, const Vec2& position, const UIRect& element);
Vec2 GetRectCentre(const Vec2& position, const UIRect& element);

// ---- drawing helpers, in the current colour
void DrawRectOutline(const Vec2& position, const Vec2& size);
void FillRect(const Vec2& position, const Vec2& size);
// The bound texture over the rectangle, clamped for the quad; unbinds it after.
void DrawTexturedQuad(const Vec2& position, const Vec2& size, const Vec2& uv0, const Vec2& uv1);
