/*
 * Implements the controls that edit the current tweak: 1D sliders for colour and vector
 * components, 2D pads for hue, saturation and luminance, and discs for directions. BeginDrag and
 * Drag turn the mouse position into fractions of the control's rectangle and pass them to
 * SetValue, which writes through the Tweaks singleton; EndDrag hands over the final value. Drawing
 * reads the value back from Tweaks, except that a pad being dragged follows the mouse. The colour
 * controls also share one state, which remembers what RGB cannot express.
 */
#include "core/tweaks/TweakSliders.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/math/Colour.h"
#include "core/math/NumberText.h"
#include "core/tweaks/TweakDraw.h"
#include "core/tweaks/Tweaks.h"
#include "render/gfx/Gfx.h"

namespace {
// In the result x is hue, y saturation and z luminance.
Vec3 CurrentHSL() {
  float c[4];
  Tweaks::Get().GetColour(c);
  Vec3 hsl;
  RGBToHSL(Vec3{c[0], c[1], c[2]}, hsl);
  return hsl;
}

void SetCurrentHSL(const Vec3& hsl) {
  float c[4];
  // Read first so that the fourth component survives; only the first three are replaced.
  Tweaks::Get().GetColour(c);
  Vec3 rgb;
  HSLToRGB(hsl, rgb);
  c[0] = rgb.x, c[1] = rgb.y, c[2] = rgb.z;
  Tweaks::Get().SetColour(c);
}

float Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec3 Scaled(const Vec3& a, float s) { return Vec3{a.x * s, a.y * s, a.z * s}; }
Vec3 Sum(const Vec3& a, const Vec3& b) { return Vec3{a.x + b.x, a.y + b.y, a.z + b.z}; }
// Maps each component from -1..1 to 0..1, so (1, 0, -1) becomes the colour (1, 0.5, 0).
uint32_t DirColour(const Vec3& d) { return ColourToARGBOpaque(Vec3{d.x / 2 + 0.5f, d.y / 2 + 0.5f, d.z / 2 + 0.5f}); }
}  // namespace

CSColourState& ColourSliderState() {
  static CSColourState state;
  return state;
}

CSControl::CSControl(const Vec2& p, const Vec2& size, int mask, int index) : mMask(mask), mIndex(index) {
  // Whole pixels plus a half: 10.7 becomes 10.5. The size is truncated without the half.
  mRect.x = std::trunc(p.x) + 0.5f;
  mRect.y = std::trunc(p.y) + 0.5f;
  mRect.w = std::trunc(size.x);
  mRect.h = std::trunc(size.y);
}

void CSControl::Draw() { tweakdraw::Box(Vec2{mRect.x, mRect.y}, Vec2{mRect.w, mRect.h}, 0x800000FFu); }

// ---- 1D

float SnapToQuarter(float t) {
  float best = 0, bestDistance = std::fabs(t);
  // The strict comparison leaves a tie with the lower stop: 0.4 snaps to 0.5, but 0.125 to 0.
  // Values outside 0..1 go to the nearer end.
  for (float c : {0.25f, 0.5f, 0.75f, 1.0f})
    if (std::fabs(t - c) < bestDistance) best = c, bestDistance = std::fabs(t - c);
  return best;
}

CSRect CSSliderControl::GetHitRect() const {
  CSRect r = mRect;
  r.w -= 4;
  return r;
}

float CSSliderControl::MouseFraction() const {
  const CSRect r = GetHitRect();
  // Not clamped: a mouse beyond either end gives a fraction below 0 or above 1.
  return r.w > 0 ? (mMouseX - r.x) / r.w : 0.0f;
}

void CSSliderControl::BeginDrag() {
  ColourSliderState().captured = CurrentHSL();
  Drag();
}

void CSSliderControl::Drag() { SetValue(MouseFraction()); }

void CSSliderControl::EndDrag(int button) {
  float t = MouseFraction();
  // Snapping happens only on release; while dragging the value moves freely.
  if (button == 4) t = SnapToQuarter(t);
  SetFinalValue(t);
}

void CSSliderControl::Ramp(uint32_t left, uint32_t right) {
  const CSRect r = GetHitRect();
  tweakdraw::Box(Vec2{r.x - 2, r.y + 2}, Vec2{r.w + 4, r.h - 4}, 0x80000000u);
  tweakdraw::Shaded(Vec2{r.x, r.y + 4}, Vec2{r.w, r.h - 8}, left, right);
}

void CSSliderControl::DrawBackground() { Ramp(0xFF444444u, 0xFF888888u); }

void CSSliderControl::Draw() {
  DrawBackground();
  const CSRect r = GetHitRect();
  // The knob's centre travels w - 6 pixels: with w = 100 it runs from 2 to 96 pixels right of the
  // edge.
  const float x = r.x + 2 + (r.w - 6) * GetValue();
  tweakdraw::Knob(Vec2{x, r.y + 4}, false);
  tweakdraw::Text(FloatToString(ShownValue(), 2), Vec2{r.x + r.w + 12, r.y + 14}, 1, 0xFFFFFFFFu);
}

float CSColourSlider::GetValue() {
  float c[4];
  Tweaks::Get().GetColour(c);
  return c[std::clamp(mIndex, 0, 3)];
}

void CSColourSlider::SetValue(float value) {
  // The whole colour is read and written back, so the other three components keep their values.
  float c[4];
  Tweaks::Get().GetColour(c);
  c[std::clamp(mIndex, 0, 3)] = value;
  Tweaks::Get().SetColour(c);
}

void CSColourSlider::DrawBackground() {
  static const uint32_t kEnds[4][2] = {{0xFF440000u, 0xFFFF0000u},
                                       {0xFF004400u, 0xFF00FF00u},
                                       {0xFF000044u, 0xFF0000FFu},
                                       {0xFF444444u, 0xFFFFFFFFu}};
  const int i = std::clamp(mIndex, 0, 3);
  Ramp(kEnds[i][0], kEnds[i][1]);
}

float CSParamSlider::GetValue() {
  float v[4], lo[4] = {0, 0, 0, 0}, hi[4] = {1, 1, 1, 1};
  Tweaks::Get().GetVec4(v);
  Tweaks::Get().GetRange(lo, hi);
  // The inverse of SetValue: a value of 3 in the range 2 to 6 gives 0.25.
  const int i = std::clamp(mIndex, 0, 3);
  // An empty range sits at its left end.
  return hi[i] != lo[i] ? (v[i] - lo[i]) / (hi[i] - lo[i]) : 0.0f;
}

// The number beside the slider is the parameter itself, not its 0 to 1 position.
float CSParamSlider::ShownValue() {
  float v[4];
  Tweaks::Get().GetVec4(v);
  return v[std::clamp(mIndex, 0, 3)];
}

void CSParamSlider::SetValue(float x) {
  float v[4], lo[4] = {0, 0, 0, 0}, hi[4] = {1, 1, 1, 1};
  Tweaks::Get().GetVec4(v);
  Tweaks::Get().GetRange(lo, hi);
  const int i = std::clamp(mIndex, 0, 3);
  v[i] = lo[i] + x * (hi[i] - lo[i]);
  Tweaks::Get().SetVec4(v);
}

void CSParamSlider::DrawBackground() {
  std::string label;
  Tweaks::Get().GetLabel(label, mIndex);
  if (!label.empty()) {
    const CSRect r = GetHitRect();
    tweakdraw::TextRight(label, Vec2{r.x - 8, r.y + r.h - 6}, 1, 0xFFFFFFFFu);
  }
  CSSliderControl::DrawBackground();
}

// ---- 2D

CSRect CS2DSliderControl::Inner() const {
  // The 4 pixel margin is half a knob, so a knob centred on the edge of the field still fits the
  // hit rectangle.
  CSRect r = GetHitRect();
  return CSRect{r.x + 4, r.y + 4, r.w - 8, r.h - 8};
}

Vec2 CS2DSliderControl::MousePoint() const {
  const CSRect in = Inner();
  return Vec2{in.w > 0 ? (mMouseX - in.x) / in.w : 0.0f, in.h > 0 ? (mMouseY - in.y) / in.h : 0.0f};
}

void CS2DSliderControl::BeginDrag() {
  Drag();
  // Until EndDrag clears this, the GetValue of the colour and direction pads follows the mouse
  // instead of the stored value.
  mDragging = true;
}

void CS2DSliderControl::Drag() { SetValue(MousePoint()); }

void CS2DSliderControl::EndDrag(int) {
  SetFinalValue(MousePoint());
  mDragging = false;
}

void CS2DSliderControl::DrawBackground() {
  const CSRect in = Inner();
  tweakdraw::Box(Vec2{in.x - 2, in.y - 2}, Vec2{in.w + 4, in.h + 4}, 0x80000000u);
}

void CS2DSliderControl::Draw() {
  DrawBackground();
  const CSRect in = Inner();
  const Vec2 v = GetValue();
  tweakdraw::Knob(Vec2{in.x + in.w * v.x, in.y + in.h * v.y}, OpenKnob());
}

// ---- colour pickers

void CS2DColourSlider::BeginDrag() {
  // Must come before the base call, whose Drag overwrites the colour at once. SetValue takes the
  // component this pad does not control from the captured colour.
  ColourSliderState().captured = CurrentHSL();
  CS2DSliderControl::BeginDrag();
}

Vec2 CS2DColourSlider::GetValue() {
  CSColourState& state = ColourSliderState();
  // The position is not read back from the colour here, since a grey has no hue and black or white
  // no saturation, and the knob would jump. The mouse position is remembered for use after the
  // drag.
  if (mDragging) {
    Vec2 m = MousePoint();
    m.x = std::clamp(m.x, 0.0f, 1.0f), m.y = std::clamp(m.y, 0.0f, 1.0f);
    if (mIndex == HUE_SATURATION) state.hue = m.x;
    state.y = m.y;
    return m;
  }
  const Vec3 hsl = CurrentHSL();
  // Vertical positions are flipped: full saturation is at the top.
  Vec2 v = mIndex == LUMINANCE_SATURATION ? Vec2{hsl.z, 1 - hsl.y} : Vec2{hsl.x, 1 - hsl.y};
  // Below these limits the colour no longer determines hue or saturation, so the remembered
  // positions stand in.
  if (mIndex == HUE_SATURATION && hsl.y < 0.01f) v.x = state.hue;
  if (hsl.z < 0.01f || hsl.z > 0.99f) v.y = state.y;
  return v;
}

void CS2DColourSlider::SetValue(const Vec2& value) {
  // Using the captured colour, not the current one, stops a drag through grey or black from losing
  // the hue. With a captured luminance of 0.3, the point (0.5, 0.25) on the hue pad sets (0.5,
  // 0.75, 0.3).
  const Vec3& captured = ColourSliderState().captured;
  const float x = std::clamp(value.x, 0.0f, 1.0f), y = std::clamp(value.y, 0.0f, 1.0f);
  if (mIndex == LUMINANCE_SATURATION) SetCurrentHSL(Vec3{captured.x, 1 - y, x});
  else SetCurrentHSL(Vec3{x, 1 - y, captured.z});
}

void CS2DColourSlider::DrawBackground() {
  CS2DSliderControl::DrawBackground();
  CSColourState& state = ColourSliderState();
  const Vec3 hsl = CurrentHSL();
  float hue = hsl.x;
  // A near-grey colour keeps the last known hue, so the luminance pad does not change its tint;
  // any other colour refreshes it.
  if (hsl.y < 0.01f) hue = state.hue;
  else state.hue = hsl.x;
  const CSRect in = Inner();
  auto vertex = [&](int i, int j) {
    const float x = i / 16.0f, y = j / 16.0f;
    // The luminance pad shows the current hue; the hue pad is drawn at a fixed luminance of 0.5,
    // whatever the colour's own.
    const Vec3 field = mIndex == LUMINANCE_SATURATION ? Vec3{hue, 1 - y, x} : Vec3{x, 1 - y, 0.5f};
    Vec3 rgb;
    HSLToRGB(field, rgb);
    tweakdraw::Vertex(in.x + in.w * x, in.y + in.h * y, ColourToARGBOpaque(rgb));
  };
  Gfx::BindTexture(Gfx::GFX_TEXTURE_2D, -1);
  Gfx::Begin(Gfx::GFX_QUADS);
  // A grid of 16 x 16 quads, because HSL to RGB is not linear and colours blended between the
  // pad's four corners would be wrong.
  for (int j = 0; j < 16; ++j)
    for (int i = 0; i < 16; ++i) vertex(i, j), vertex(i + 1, j), vertex(i + 1, j + 1), vertex(i, j + 1);
  Gfx::End();
  Gfx::SetColour(0xFFFFFFFFu);
}

// ---- direction pickers

CS2DDirSlider::CS2DDirSlider(const Vec2& position, const Vec2& size, int type)
    : CS2DSliderControl(position, size, 2, type) {
  // Each row gives the world axes for right, down and towards the viewer. Type 0 has +Y to the
  // right, -Z down and +X facing out.
  static const float kAxes[3][3][3] = {{{0, 1, 0}, {0, 0, -1}, {1, 0, 0}},
                                       {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
                                       {{1, 0, 0}, {0, -1, 0}, {0, 0, -1}}};
  const auto& a = kAxes[std::clamp(type, 0, 2)];
  mU = Vec3{a[0][0], a[0][1], a[0][2]};
  mV = Vec3{a[1][0], a[1][1], a[1][2]};
  mN = Vec3{a[2][0], a[2][1], a[2][2]};
}

Vec2 CS2DDirSlider::Project(const Vec3& d) const {
  float a = Dot(mU, d), b = Dot(mV, d);
  const float length = std::sqrt(a * a + b * b);
  // Directions longer than 1 in the plane are pulled back to the rim. For type 2, (0, 1, 0) lands
  // at (0.5, 0), the top of the disc.
  if (length > 1) a /= length, b /= length;
  return Vec2{a / 2 + 0.5f, b / 2 + 0.5f};
}

// Rebuilds the component the disc cannot show from unit length, and far picks its sign. For type
// 0, (0.75, 0.5) gives u = 0.5 and n = 0.866, so the direction (0.866, 0.5, 0).
Vec3 CS2DDirSlider::Unproject(const Vec2& p, bool far) const {
  float u = 2 * (p.x - 0.5f), v = 2 * (p.y - 0.5f);
  const float length = std::sqrt(u * u + v * v);
  if (length > 1) u /= length, v /= length;
  const float nn = 1 - u * u - v * v;
  // On the rim, rounding can push nn slightly below zero, which sqrt must not see.
  float n = nn > 0 ? std::sqrt(nn) : 0.0f;
  if (far) n = -n;
  return Sum(Sum(Scaled(mU, u), Scaled(mV, v)), Scaled(mN, n));
}

void CS2DDirSlider::SetValue(const Vec2& value) {
  // Dragging with button 1 selects the hemisphere facing away.
  const Vec3 d = Unproject(value, Tweaks::Get().DragButton() == 1);
  const float xyz[3] = {d.x, d.y, d.z};
  Tweaks::Get().SetDir(xyz);
}

Vec2 CS2DDirSlider::GetValue() {
  // The round trip through Unproject holds the knob inside the disc when the mouse leaves it.
  if (mDragging) return Project(Unproject(MousePoint(), Tweaks::Get().DragButton() == 1));
  float d[3];
  Tweaks::Get().GetDir(d);
  return Project(Vec3{d[0], d[1], d[2]});
}

bool CS2DDirSlider::OpenKnob() {
  float d[3];
  Tweaks::Get().GetDir(d);
  return Dot(mN, Vec3{d[0], d[1], d[2]}) >= 0.1f;
}

void CS2DDirSlider::DrawBackground() {
  CS2DSliderControl::DrawBackground();
  const CSRect in = Inner();
  const float cx = in.x + in.w / 2, cy = in.y + in.h / 2, radius = in.w / 2;
  float d[3];
  Tweaks::Get().GetDir(d);
  // The centre takes the colour of the hemisphere the current direction lies in, so the disc
  // matches the side being edited.
  const Vec3 centre = Dot(mN, Vec3{d[0], d[1], d[2]}) < 0.01f ? Scaled(mN, -1) : mN;
  Gfx::BindTexture(Gfx::GFX_TEXTURE_2D, -1);
  Gfx::Begin(Gfx::GFX_TRIANGLES);
  constexpr float kStep = 2 * 3.14159265358979f / 32;
  // A fan of 32 triangles. Sine goes with mU and x, cosine with mV and y, so a rim colour shows
  // the direction picked at that point.
  for (int k = 0; k < 32; ++k) {
    const float a0 = k * kStep, a1 = (k + 1) * kStep;
    tweakdraw::Vertex(cx, cy, DirColour(centre));
    tweakdraw::Vertex(cx + std::sin(a0) * radius, cy + std::cos(a0) * radius,
                      DirColour(Sum(Scaled(mU, std::sin(a0)), Scaled(mV, std::cos(a0)))));
    tweakdraw::Vertex(cx + std::sin(a1) * radius, cy + std::cos(a1) * radius,
                      DirColour(Sum(Scaled(mU, std::sin(a1)), Scaled(mV, std::cos(a1)))));
  }
  Gfx::End();
  Gfx::SetColour(0xFFFFFFFFu);
}

void CS2DDirSlider::Draw() {
  CS2DSliderControl::Draw();
  static const char* const kPlanes[3] = {"YZ", "XZ", "XY"};
  const CSRect r = GetHitRect(), in = Inner();
  tweakdraw::Text(kPlanes[std::clamp(mIndex, 0, 2)], Vec2{in.x, r.y + 4 + 0.4f * tweakdraw::LineHeight(8)}, 1,
                  0xFFFFFFFFu);
  // The three discs edit one direction, so only the first prints it, in hundredths truncated
  // towards zero: 0.709 shows as 70.
  if (mIndex != 0) return;
  float d[3];
  Tweaks::Get().GetDir(d);
  const std::string text = "Vec: ( " + std::to_string(int(d[0] * 100)) + ", " + std::to_string(int(d[1] * 100)) +
                           ", " + std::to_string(int(d[2] * 100)) + " )";
  tweakdraw::Text(text, Vec2{in.x, r.y + r.h + 4 + 0.75f * tweakdraw::LineHeight(8)}, 8, 0xFFFFFFFFu);
}

// ---- the editing area's controls

void Tweaks::BuildSliders(const Vec2& p, const Vec2& size) {
  // Cleared before the controls are destroyed, so that it cannot be left pointing at one of them.
  mDragged = nullptr;
  mSliders.clear();
  const float w = size.x, h = size.y;
  // The left quarter of the width stays free for labels. The control groups overlap in place, and
  // ShowSliders decides which are visible.
  for (int i = 0; i < 4; ++i)
    mSliders.push_back(std::make_unique<CSColourSlider>(Vec2{p.x + w / 4, p.y + 4 + 16.0f * i}, Vec2{w - 4 - w / 4, 18}, i));
  mSliders.push_back(std::make_unique<CS2DColourSlider>(Vec2{p.x + 4, p.y + h / 2}, Vec2{80, 80},
                                                        CS2DColourSlider::LUMINANCE_SATURATION));
  mSliders.push_back(std::make_unique<CS2DColourSlider>(Vec2{p.x + 84, p.y + h / 2}, Vec2{w - 88, 80},
                                                        CS2DColourSlider::HUE_SATURATION));
  // The largest square of which three fit side by side: w = 300 and h = 80 give a = 80 and discs
  // of 76 pixels.
  const float a = std::min(h, w / 3);
  for (int i = 0; i < 3; ++i)
    mSliders.push_back(std::make_unique<CS2DDirSlider>(Vec2{p.x + a * i + 2, p.y + 2}, Vec2{a - 4, a - 4}, i));
  for (int i = 0; i < 4; ++i)
    mSliders.push_back(std::make_unique<CSParamSlider>(Vec2{p.x + w / 4, p.y + 16.0f * i}, Vec2{w - 4 - w / 4, 18}, i));
}

void Tweaks::ShowSliders(int kind) {
  // A control shows when its mask shares a bit with kind; the direction discs, with mask 2, appear
  // for kind 2 and hide for kind 1.
  for (auto& control : mSliders) control->mHidden = (control->mMask & kind) ? 0 : 1;
}
