#pragma once
// Borders between regions of equal value of a float image, traced into
// closed point lists with arc lengths; smoothed outward normals along them,
// written into a normal image, and a drawing of the contours for inspection.
// One image at a time: the module keeps the traced image and the current
// contour in its own state (not re-entrant).

#include <cstdint>
#include <vector>

#include "core/math/Vec3.h"

class CImage;
class CImageF;

struct ContourPoint {
  int32_t x = 0;
  int32_t y = 0;
  int32_t index = 0;  // y x width + x
  float arc = 0.0f;   // arc length from the contour's start
};
using Contour = std::vector<ContourPoint>;
using ContourSet = std::vector<Contour>;

// Clears the set and traces every border of the image's first channel; each
// border side of every pixel is walked once and every contour closes.
void TraceContours(ContourSet& contours, const CImageF& image);
// Makes a contour the current one for ContourNormalAt.
void SetCurrentContour(const Contour& contour);
// The smoothed outward normal of the current contour at point i (z 0);
// (0, 0, 1) for contours of fewer than 3 points.
Vec3 ContourNormalAt(int32_t i);
// Copies the source into the destination (3-float images), then writes
// normals interpolated by arc length into every contour pixel, skipping
// pixels whose stored vector is entirely below -0.9.
void ContourNormals(CImageF& destination, const CImageF& source, const ContourSet& contours);
// Clears a 3-byte image and paints every contour point (t, 255 - t, 32),
// t the point's share of its contour's arc length x 256.
void DrawContours(CImage& destination, const ContourSet& contours);
