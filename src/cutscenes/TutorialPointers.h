#pragma once
// The task script drawn over the interface: task boxes and notes in the
// top-left corner, the current step's pointer with its message label, the
// pulsing rings, the spotlight that dims all but the target, and the
// "PAUSED" box. TutorialSequence::Draw (in TutorialPointers.cpp) puts them
// together each frame; the pieces are here.

#include <cstdint>
#include <string>
#include <vector>

#include "core/math/Vec3.h"

namespace TutorialDraw {

// How far the node being drawn has faded in: progress 2t (unclamped),
// alpha clamp(2t, 0, 1), colour white at that alpha; t its shown time.
struct Appearance {
  float progress = 1.0f;
  float alpha = 1.0f;
  uint32_t colour = 0xFFFFFFFFu;
};
const Appearance& CurrentAppearance();
void SetAppearance(float shownTime);

// The spotlight a pointer step asks for this frame, and its fade.
struct Spotlight {
  bool requested = false;
  float rect[4] = {};  // left, top, right, bottom in pixels; zeros dim all
  float fade = 0.0f;
};
Spotlight& GetSpotlight();
// The fade steps (up by the frame step after a request, down by four
// times it otherwise), the dimmed surround is drawn while it shows, and
// the request is cleared for the next pass.
void DrawSpotlightSurround();
// The target's two outlines, closing in as the step appears.
void DrawSpotlightOutlines(const float rect[4]);

// The three rings shrinking towards the point.
void DrawPulse(const Vec2& point);

// Where a message label goes: its box (top-left corner and size), the
// sprite it is drawn with and its lines' first baseline and centre.
struct LabelLayout {
  int cell = -1;
  Vec2 corner{0, 0};
  Vec2 size{0, 0};
  float centreX = 0.0f;
  float firstLineY = 0.0f;
};
// The label of `lines` (widest one widest pixels) for the point L with the
// offset d, on a screen width pixels wide.
LabelLayout LayoutLabel(const Vec2& point, int lines, float widest, float offset, float width);
// The text's lines at line feeds, empty ones dropped.
std::vector<std::string> LabelLines(const std::string& text);
// Nothing for an empty text.
void DrawLabel(const Vec2& point, const std::string& text, float offset);

// A click pointer's geometry for the step's anchor and angle: the label
// point and its offset, the point the drag band starts from and the angle
// of the pointer sprite at the anchor.
struct ClickPointer {
  Vec2 label{0, 0};
  float offset = 54.0f;
  Vec2 attach{0, 0};
  float pointerAngle = 0.0f;
};
ClickPointer LayoutClickPointer(const Vec2& anchor, float angle);

// Text widths in UI pixels in the tutorial's text style (font 9, 20 px).
float TextPixelWidth(const std::string& text);

// Whether the task script drew nothing in its last pass.
bool NothingDrawn();
void SetNothingDrawn(bool nothing);

}  // namespace TutorialDraw
