#pragma once
// The slider controls of the tweak editor's editing area: channel and
// parameter sliders (1D) and the colour and direction pickers (2D). They edit
// the selected tweak through the accessors of Tweaks; Tweaks gives them the
// mouse position before each begin, drag and end.

#include <cstdint>

#include "core/math/Vec3.h"

struct CSRect {
  float x = 0, y = 0, w = 0, h = 0;
};

class CSControl {
 public:
  // x and y are snapped to pixel centres, width and height to whole pixels.
  CSControl(const Vec2& position, const Vec2& size, int mask, int index);
  virtual ~CSControl() = default;

  virtual CSRect GetRect() const { return mRect; }
  virtual CSRect GetHitRect() const { return mRect; }
  virtual void Draw();
  virtual void BeginDrag() {}
  virtual void Drag() {}
  virtual void EndDrag(int button) { (void)button; }

  void SetMouse(const Vec2& mouse) { mMouseX = mouse.x, mMouseY = mouse.y; }

  bool mDragging = false;
  CSRect mRect;
  float mMouseX = 0, mMouseY = 0;
  int mHidden = 0;
  int mMask = 0;
  int mIndex = 0;
};

// ---- 1D

class CSSliderControl : public CSControl {
 public:
  using CSControl::CSControl;
  CSRect GetHitRect() const override;
  void Draw() override;
  void BeginDrag() override;
  void Drag() override;
  void EndDrag(int button) override;
  virtual float GetValue() { return 0.5f; }
  virtual void SetValue(float value) { (void)value; }
  virtual void SetFinalValue(float value) { SetValue(value); }
  virtual void DrawBackground();
  // The number written beside the knob.
  virtual float ShownValue() { return GetValue(); }

 protected:
  float MouseFraction() const;
  void Ramp(uint32_t left, uint32_t right);
};

// The nearest of 0, 0.25, 0.5, 0.75 and 1 (the lower of two equally near).
float SnapToQuarter(float t);

class CSColourSlider : public CSSliderControl {
 public:
  CSColourSlider(const Vec2& position, const Vec2& size, int channel)
      : CSSliderControl(position, size, 1, channel) {}
  float GetValue() override;
  void SetValue(float value) override;
  void DrawBackground() override;
};

class CSParamSlider : public CSSliderControl {
 public:
  CSParamSlider(const Vec2& position, const Vec2& size, int component)
      : CSSliderControl(position, size, 4, component) {}
  float GetValue() override;
  void SetValue(float value) override;
  void DrawBackground() override;
  float ShownValue() override;
};

// ---- 2D

class CS2DSliderControl : public CSControl {
 public:
  using CSControl::CSControl;
  void Draw() override;
  void BeginDrag() override;
  void Drag() override;
  void EndDrag(int button) override;
  virtual Vec2 GetValue() { return Vec2{0.5f, 0.5f}; }
  virtual void SetValue(const Vec2& value) { (void)value; }
  virtual void SetFinalValue(const Vec2& value) { SetValue(value); }
  virtual void DrawBackground();
  virtual bool OpenKnob() { return false; }

  CSRect Inner() const;

 protected:
  // The mouse as a fraction of the inner rectangle, per axis.
  Vec2 MousePoint() const;
};

class CS2DColourSlider : public CS2DSliderControl {
 public:
  enum { LUMINANCE_SATURATION = 7, HUE_SATURATION = 8 };
  CS2DColourSlider(const Vec2& position, const Vec2& size, int kind) : CS2DSliderControl(position, size, 1, kind) {}
  void BeginDrag() override;
  Vec2 GetValue() override;
  void SetValue(const Vec2& value) override;
  void DrawBackground() override;
};

class CS2DDirSlider : public CS2DSliderControl {
 public:
  // type 0 "YZ", 1 "XZ", 2 "XY".
  CS2DDirSlider(const Vec2& position, const Vec2& size, int type);
  Vec2 GetValue() override;
  void SetValue(const Vec2& value) override;
  void DrawBackground() override;
  bool OpenKnob() override;
  void Draw() override;

  // The hemisphere of the picked direction follows the button that began the
  // drag: the left one the far side.
  Vec2 Project(const Vec3& d) const;
  Vec3 Unproject(const Vec2& p, bool far) const;

  Vec3 mU, mV, mN;
};

// The state the colour controls share: the colour's HSL at the last begin of
// a drag, the remembered hue and the remembered vertical position.
struct CSColourState {
  Vec3 captured{0, 0, 0};
  float hue = 0;
  float y = 0;
};
CSColourState& ColourSliderState();
