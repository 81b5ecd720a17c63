/*
 * Turns world points into centred screen texts: the labels of list 1, the health and crit numbers
 * over units, and texts handed in by a caller. Each pass builds one view-projection matrix, sends
 * its anchors through Project, drops the ones it refuses and draws the rest through the function
 * pointers in gLinks. Those pointers start null and are tested before use, so a link that is not
 * installed is skipped or replaced by a default. Text snapping is off while a pass draws.
 */
#include "effects/labels/LabelOverlay.h"

#include <algorithm>
#include <cmath>

#include "core/math/Colour.h"
#include "effects/labels/WorldLabels.h"
#include "render/gfx/Gfx.h"

namespace {

WorldLabelLinks gLinks;

// Written as "not greater than 0" so that a NaN gives 0 instead of passing through.
float Clamp01(float x) { return !(x > 0.0f) ? 0.0f : x > 1.0f ? 1.0f : x; }

uint32_t WithAlpha(uint32_t rgb, int alpha) { return (uint32_t(std::clamp(alpha, 0, 255)) << 24) | (rgb & 0xFFFFFFu); }

// Text snapping off for the pass and back on however it is left.
struct SnapOff {
  SnapOff() {
    if (gLinks.setTextSnap) gLinks.setTextSnap(false);
  }
  ~SnapOff() {
    if (gLinks.setTextSnap) gLinks.setTextSnap(true);
  }
};

void DrawText(const std::string& text, int font, float pixels, float x, float y, uint32_t colour) {
  if (gLinks.drawCentred) gLinks.drawCentred(text, font, pixels, x, y, colour);
}

std::string IconTag(int icon) { return gLinks.smallIconTag ? gLinks.smallIconTag(icon) : std::string(); }

}  // namespace

void SetWorldLabelLinks(const WorldLabelLinks& links) { gLinks = links; }
const WorldLabelLinks& GetWorldLabelLinks() { return gLinks; }

namespace LabelOverlay {

// Both axes are measured in half screen heights, so x runs past 1 on a wide screen. At 1920 x 1080
// a point with tx / c = 1 lands on px = 1920 and x = 2 * 960 / 1080 = 1.78, while ty / c = 1 gives
// py = 0 and y = 1. The negated depth test also refuses a NaN.
bool Project(const float m[16], const Vec3& p, int width, int height, float& x, float& y) {
  if (width <= 0 || height <= 0) return false;
  const float tx = p.x * m[0] + p.y * m[4] + p.z * m[8] + m[12];
  const float ty = p.x * m[1] + p.y * m[5] + p.z * m[9] + m[13];
  const float c = p.x * m[2] + p.y * m[6] + p.z * m[10] + m[14];
  if (!(c > 1e-9f)) return false;
  const float hw = float(width / 2), hh = float(height / 2);
  const float px = hw + float(width) * (tx / c) * 0.5f;
  const float py = hh - float(height) * (ty / c) * 0.5f;
  x = 2.0f * (px - hw) / float(height);
  y = 1.0f - 2.0f * py / float(height);
  return std::isfinite(x) && std::isfinite(y);
}

// The view comes first in the product because points are row vectors; the translation ends up in
// elements 12 to 14, where Project reads it.
void ViewProjection(float out[16]) {
  const xm::Matrix& v = Gfx::GetViewMatrix();
  const xm::Matrix& p = Gfx::GetProjectionMatrix();
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      float sum = 0.0f;
      for (int k = 0; k < 4; ++k) sum += v.m[r][k] * p.m[k][c];
      out[4 * r + c] = sum;
    }
}

bool HealthText(const LabelUnit& unit, UnitText& out) {
  const float t = unit.sinceChange;
  const float a = Clamp01(t / 2.0f), s = Clamp01(5.0f * t);
  if (a >= 1.0f) return false;
  float net = unit.heal - unit.damage;
  // A net gain below 1 shows nothing, while any net loss shows as at least 1: a loss of 0.3 reads
  // "1".
  if (net > 0.0f && net < 1.0f) net = 0.0f;
  if (net == 0.0f || !std::isfinite(net)) return false;
  const bool gain = net > 0.0f;
  const float value = gain ? net : std::max(-net, 1.0f);
  const uint32_t colour = gain ? 0x00FF00u : unit.enemy ? 0xFFDD66u : 0xCCEEFFu;
  // Capped before the cast, since converting a float beyond the int range is undefined.
  int n = int(std::min(value, 2.0e9f));
  RoundDisplayNumber(n);
  out.text = IconTag(gain ? kHealIcon : kDamageIcon) + std::to_string(n);
  // White at the report, settling into the colour within 0.2 s.
  const uint32_t lerped = LerpARGB(colour, 0xFFFFFFFFu, int(255.0f * (1.0f - s)));
  out.colour = WithAlpha(lerped, int(255.0f * (1.0f - a)));
  out.lift = a * a;
  out.scale = 0.75f + 0.25f * (1.0f - s);
  return true;
}

bool CritText(const LabelUnit& unit, UnitText& out) {
  const float a = Clamp01(unit.sinceChange / 2.0f);
  if (a >= 1.0f || !(unit.crit >= 1.0f)) return false;
  int m = int(std::min(unit.crit, 2.0e9f));
  RoundDisplayNumber(m);
  out.text = IconTag(kCritIcon) + std::to_string(m);
  out.colour = WithAlpha(0xFF4400u, int(255.0f * (1.0f - a)));
  // Starts 1.1 text heights up, which keeps it clear of the health number: both run on the same
  // clock and rise by the same a * a.
  out.lift = a * a + 1.1f;
  out.scale = 0.75f;
  return true;
}

void Draw(int width, int height) {
  const WorldLabels* labels = WorldLabels::Get();
  if (!labels || WorldLabels::Simulating() || !gLinks.overlayOn || !gLinks.overlayOn() || height <= 0) return;
  const SnapOff snap;
  const float zoom = gLinks.zoom ? gLinks.zoom() : 1.0f;
  const float h = float(height);
  float vp[16];
  ViewProjection(vp);
  // One rise step in screen units, growing with the zoom; short labels get half of it.
  const float longStep = kTextPixels * zoom * 12.0f / 59.0f / h;
  const float shortStep = kTextPixels * zoom * 6.0f / 59.0f / h;
  for (const WorldLabel& label : labels->List(1)) {
    const LabelPose pose = PoseOf(label);
    Vec3 anchor = label.mAnchor;
    // The pose's lift replaces the height here, it is not added to it.
    if (pose.mGroundAnchor) anchor.z = pose.mAnchorLift;
    float x, y;
    if (!Project(vp, anchor, width, height, x, y)) continue;
    const float step = label.mKind == 0 ? shortStep : longStep;
    DrawText(label.mText, pose.mFont, kTextPixels, x + pose.mDx * step, y + pose.mDy * step,
             WithAlpha(label.mColour, pose.mAlpha));
  }
  const int screen = gLinks.hudScreen ? gLinks.hudScreen() : -1;
  // Leaving here still turns snapping back on, through the destructor of snap.
  if (screen >= 0 || !gLinks.units) return;
  std::vector<LabelUnit> units;
  gLinks.units(units);
  for (const LabelUnit& unit : units) {
    const Vec3 at(unit.position.x, unit.position.y, unit.position.z + 3.0f);
    UnitText text;
    float x, y;
    if (!Project(vp, at, width, height, x, y)) continue;
    for (bool (*make)(const LabelUnit&, UnitText&) : {&HealthText, &CritText}) {
      if (!make(unit, text)) continue;
      const float pixels = kTextPixels * text.scale;
      // One text height is 2 * pixels / h in screen units, so lift counts text heights.
      DrawText(text.text, 4, pixels, x, y + text.lift * 2.0f * pixels / h, text.colour);
    }
  }
}

void DrawWorldTexts(const std::vector<WorldText>& texts, int font, float pixels) {
  if (texts.empty()) return;
  int viewport[4] = {0, 0, 0, 0};
  Gfx::GetViewport(Gfx::GFX_VIEWPORT, viewport);
  float vp[16];
  ViewProjection(vp);
  const SnapOff snap;
  for (const WorldText& t : texts) {
    float x, y;
    if (Project(vp, t.at, viewport[2], viewport[3], x, y)) DrawText(t.text, font, pixels, x, y, t.colour);
  }
}

}  // namespace LabelOverlay
