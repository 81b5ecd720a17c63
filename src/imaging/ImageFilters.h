#pragma once
// Pixel operations the panel shading and the battle-map generator build on.
// Each takes its destination first, does nothing when a source has no pixels,
// and otherwise gives the destination the source's size before writing.

#include "imaging/Image.h"

// Per pixel the distance to the nearest border between different source
// values: 0.5 on both sides of a border, then 1.5, 2.5, ... outward in rings
// that alternate four- and eight-neighbour growth (an octagonal front);
// `passes` where no border was reached within that many rings.
void DistanceFromEdges(CImageF& destination, const CImageF& source, int passes);

// A blur whose radius (at most 32, truncated) comes per pixel from `radius`
// (one channel, the source's size): eight rays, linearly falling weights.
// With a mask of the source's size, pixels whose mask is not above 0 are
// copied. The destination must have the source's channel count. Any of the
// images may be the same object.
void StarBlur(CImageF& destination, const CImageF& source, const CImageF& radius, const CImageF* mask);

// Bytes 0, 1 and 2 of each pixel: (first x second) >> 8. Both sources must
// have pixels and the same size, and all three the same bytes per pixel;
// otherwise nothing happens. The destination may be the first source.
void MultiplyImages(CImage& destination, const CImage& first, const CImage& second);

// One float per pixel: byte 0 x 65536 + byte 1 x 256 + byte 2, exact, so two
// pixels share a code exactly when their first three bytes are equal.
void ImageToColourCodes(CImageF& destination, const CImage& source);
inline void FloatImageFromBytes(CImageF& destination, const CImage& source) {
  ImageToColourCodes(destination, source);
}

// 255 - v of the first channel (truncated, limited to 0..255) into bytes 0, 1
// and 2 of each destination pixel.
void FloatToInvertedGrey(CImage& destination, const CImageF& source);

// A debug picture of a signed field: positive values red, zero and negative
// values cyan, brighter with magnitude. A field of zeros is dark cyan.
void FloatImageToColour(CImage& destination, const CImageF& source);
