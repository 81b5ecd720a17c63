#pragma once
// The clickable element of the interface: a text button on a slanted plate
// with a hover glow, or a HUD atlas sprite; it posts its command when
// clicked and requests its tooltip while hovered. UILevelButton can be
// disabled (command code -1), UIFileButton is a row of the save and load
// lists, UICloseButton the close cross of the big panel.

#include <cstdint>
#include <string>

#include "gui/tree/UIRect.h"

class UIButton : public UIRect {
 public:
  UIButton(const std::string& label, int32_t code, int32_t parameter);
  UIButton(const std::string& label, const Command& event);

  void Draw(const Vec2& position) override;
  void OnClick(int button) override;
  void OnHover() override;

  // The sprite and the button's size from the sprite's native size.
  void SetSprite(int sprite, const Vec2& nativeSize);
  void SetTooltip(int32_t id, int32_t argument) { mTooltip = {id, argument}; }

  std::string mLabel;
  int32_t mSprite = -1;
  Command mEvent;
  Command mTooltip;
  bool mLargeText = false;
  bool mDoubleText = false;
  bool mPlate = true;
  float mGlow = 0.0f;
};

class UILevelButton : public UIButton {
 public:
  using UIButton::UIButton;
  void Draw(const Vec2& position) override;
  void OnClick(int button) override;
};

class UIFileButton : public UILevelButton {
 public:
  using UILevelButton::UILevelButton;
  void Draw(const Vec2& position) override;

  int32_t mRow = 0;
  std::string mInfo;
};

class UICloseButton : public UIButton {
 public:
  UICloseButton();
  void Draw(const Vec2& position) override;
};

// Colour overrides a subclass sets around the base drawing; 0 is none.
extern uint32_t gButtonTint;
extern uint32_t gButtonTextColour;

// The glow after one drawn frame of dt seconds.
float NextButtonGlow(float glow, bool hovered, float dt);
// The slanted plate behind a text button (the glow lengthens it).
void DrawButtonPlate(const Vec2& position, const Vec2& size, bool hovered, float glow);
// A bar whose right edge leans right by its height and fades over 1.5 pixels.
void DrawSlantedBar(uint32_t top, uint32_t bottom, const Vec2& position, const Vec2& size);
// The close cross of the big panel: 36 pixels square, 44 while hovered.
void DrawCloseIcon(float x, float y, bool hovered);
