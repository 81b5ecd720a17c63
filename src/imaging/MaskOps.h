#pragma once
// Mask and region operations of the image library: values held or spread
// under masks, pixel repair, smoothing within labels, ramps from the borders,
// interpolation between label changes and marker propagation. Masks are
// one-float CImageFs (0 = unmasked) unless said otherwise; operations that
// write their input in place say so.

#include <cstdint>

class CImage;
class CImageF;

// In place: values above 32 become 32 at the pixels whose mask is 0.
void ClampUnderMask(CImageF& image, const CImageF& mask);
// In place on a 3-float image: each unmasked pixel with a value not entirely
// below -0.9 is copied to the first masked pixel along each of the 8
// directions, up to the larger image side away.
void PushValuesToMask(CImageF& image, const CImageF& mask);
// Pixels whose byte 2 is above 250 take the colour of the right, left, lower
// or upper neighbour, the first whose byte 2 is not above 250.
void RepairBrightPixels(CImage& destination, const CImage& source);
// An interior pixel becomes the mean of itself and its 8 neighbours when all
// 9 carry the same label; every other pixel keeps its value.
void SmoothWithinLabels(CImageF& destination, const CImageF& source, const CImageF& labels);
// A one-float image of its own size: 0, then ramps 1 - d / length inward
// from each of the four borders (the larger where they meet).
void BorderRamps(CImageF& image, int32_t length);
// Along each row, the values between two positions where the label changes
// are replaced by a linear ramp between the values at those positions.
void InterpolateRows(CImageF& destination, const CImageF& source, const CImageF& labels);
// In place: the pixels the byte mask selects (byte 0 equal to 0x80, that is
// -128, or byte 0 equal to 0) are set to -1 in every channel, then, pass by
// pass, take the mean of their axis neighbours that hold values; 4 and 6
// passes deep.
void PropagateMarkers(CImageF& image, const CImage& mask);
void PropagateZeroMarkers(CImageF& image, const CImage& mask);
