#pragma once
// An element with a skinned panel, a marked-up label, a command posted when
// it is clicked and a tooltip requested while it is hovered.

#include <cstdint>
#include <string>

#include "gui/text/TextStyle.h"
#include "gui/tree/UIRect.h"

struct UIInsets {
  float left = 0, top = 0, right = 0, bottom = 0;
};

class UIPanel : public UIRect {
 public:
  // Style bits read by Draw; the rest go to the GUI renderer with the skin.
  enum : int32_t {
    STYLE_STRETCH_X = 0x01,  // the renderer stretches the skin to the width
    STYLE_STRETCH_Y = 0x02,  // and to the height of the rectangle it is given
    STYLE_GRADIENT = 0x04,  // a vertical gradient from colour 1 to colour 2
    STYLE_SYMBOL = 0x08,    // the symbol numbered by mSkinIndex
    STYLE_LABEL = 0x10,     // the label at the panel's position
    STYLE_WRAPPED = 0x20,   // fitted into the parent, label wrapped inside
    STYLE_OWN_RECT = 0x40,  // the skin over the panel's own rectangle
  };

  UIPanel(const char* skinName, const UIInsets& insets);
  ~UIPanel() override = default;

  void Draw(const Vec2& position) override;
  void OnClick(int button) override;
  Command GetEvent() override { return mEvent; }
  // The colour at a point of a rectangle: colour 1 along its top, colour 2
  // along its bottom; the renderer shades every skin vertex with it.
  virtual uint32_t BlendColour(const Vec2& point, const Vec2& origin, const Vec2& size);

  Command mEvent;
  Command mTooltip;
  const char* mSkinName;
  std::string mLabel;
  TextStyle mStyle{-1, -1.0f, false};
  int32_t mSkinIndex = -1;
  UIInsets mInsets;
  int32_t mStyleBits = 0;
  uint32_t mColour1 = 0xFFFFFFFF;
  uint32_t mColour2 = 0xFFFFFFFF;

 private:
  void FitIntoParent();
};

// An image file drawn over the element's rectangle in a colour.
class UIImage : public UIRect {
 public:
  void Draw(const Vec2& position) override;

  std::string mImage;
  uint32_t mColour = 0xFFFFFFFF;
};
