#pragma once
// The world labels' 2D overlay pass: the labels of list 1 projected onto the
// screen and drawn as rising, fading texts (the short ones drift sideways in
// a small arc; the armour-break "BREAK" labels rise over the unit like the
// long ones), and, while no HUD screen is shown, the numbers of health each
// unit has just gained or lost. The text drawing, the view's zoom and the
// units come from the layers above through WorldLabelLinks, which the shell
// installs; the battle view's scene runs the pass.

#include <cstdint>
#include <string>
#include <vector>

#include "core/math/Vec3.h"

// What a unit reports for its floating numbers.
struct LabelUnit {
  Vec3 position{0.0f, 0.0f, 0.0f};  // where the unit is drawn
  float sinceChange = 1000.0f;      // seconds since its last counted change
  float heal = 0.0f, damage = 0.0f, crit = 0.0f;
  bool enemy = false;
};

struct WorldLabelLinks {
  // A text centred at (x, y) in screen units, `pixels` high, in the colour.
  void (*drawCentred)(const std::string& text, int font, float pixels, float x, float y, uint32_t colour) = nullptr;
  // The text layout's two pixel-snap switches, both at once.
  void (*setTextSnap)(bool on) = nullptr;
  // The battlefield's overlay flag (default: off, nothing is drawn).
  bool (*overlayOn)() = nullptr;
  // The HUD's screen index; the unit numbers show only below 0 (default -1).
  int (*hudScreen)() = nullptr;
  // The view renderer's zoom factor (default 1).
  float (*zoom)() = nullptr;
  // The leaders and single units of both sides, the dead included.
  void (*units)(std::vector<LabelUnit>& out) = nullptr;
  // The small icon markup tag of an icon (default: none).
  std::string (*smallIconTag)(int icon) = nullptr;
};
void SetWorldLabelLinks(const WorldLabelLinks& links);
const WorldLabelLinks& GetWorldLabelLinks();

namespace LabelOverlay {

inline constexpr float kTextPixels = 22.0f;
inline constexpr int kHealIcon = 912, kDamageIcon = 913, kCritIcon = 903;

// A point on the screen: false when it lies behind the camera (the
// projected third component not above 1e-9). (x, y) in screen units:
// x = 2 (px - W/2) / H, y = 1 - 2 py / H.
bool Project(const float viewProj[16], const Vec3& p, int width, int height, float& x, float& y);
// The frame's view x projection (row vectors).
void ViewProjection(float out[16]);

// What the numbers over a unit read and how they look this frame; false
// when nothing shows.
struct UnitText {
  std::string text;
  uint32_t colour;
  float lift, scale;
};
bool HealthText(const LabelUnit& unit, UnitText& out);
bool CritText(const LabelUnit& unit, UnitText& out);

// The whole pass at a screen size.
void Draw(int width, int height);

// Texts centred on world points over the current viewport, `pixels` high
// (the developer overlays' numbers); those behind the camera are skipped.
struct WorldText {
  Vec3 at{0.0f, 0.0f, 0.0f};
  std::string text;
  uint32_t colour = 0xFFFFFFFFu;
};
void DrawWorldTexts(const std::vector<WorldText>& texts, int font, float pixels);

}  // namespace LabelOverlay
