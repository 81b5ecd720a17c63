#pragma once
// Turns the tooltip requests hovered elements make every frame into a shown
// tooltip after a rest delay, and the dark text box the HUD pops up near a
// point of the screen.

#include <cstdint>
#include <string>

#include "core/math/Vec3.h"
#include "gui/tree/UIRect.h"

class TooltipState {
 public:
  struct Pair {
    int32_t id = -1;
    int32_t argument = -1;
    bool operator==(const Pair&) const = default;
  };
  // Stores this frame's request.
  void Request(int32_t id, int32_t argument) { mRequest = {id, argument}; }
  // Once per frame with the pointer in UI pixels.
  void Update(float x, float y);
  Pair GetShown() const { return mShown; }
  void SetShown(float x, float y, const Pair& pair);
  bool IsVisible() const { return mVisible; }

  bool mChanged = false;
  bool mVisible = false;
  Vec2 mAnchor{0, 0};
  Pair mShown;
  Pair mRequest;
  float mTimer = 0;
  float mStillTime = 0;
  Vec2 mLastPointer{-1e9f, -1e9f};
};

class UIPopupMenu : public UIRect {
 public:
  UIPopupMenu() { hitTestable = true; }
  void Draw(const Vec2& position) override;
  std::string mText;
};

// Where the popup box and its text go for a text of bounds (x0, y0, x1, y1)
// measured at a point q (screen units), on a screen of aspect w / h.
struct PopupPlacement {
  float x0, y0, x1, y1;  // the box
  float textX, textY;    // where the text is drawn
};
PopupPlacement PlacePopup(const Vec2& q, const float bounds[4], float styleScale, float w, float h);
// A box with cut corners in screen units, dark below and grey above.
void DrawTooltipBox(float x0, float y0, float x1, float y1, bool opaque);
