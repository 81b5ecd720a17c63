#pragma once
// Normal maps of the image library: building normals from grey or float
// heights, lighting and shading them, and the small vector helpers they use.
// Normal images are 3-float CImageFs; x runs along the rows, y down the
// columns unless said otherwise. Like the other operations each takes its
// destination first, resizes it to its source and does nothing for a source
// without pixels or with the wrong channel count.

#include <cstdint>
#include <vector>

#include "core/math/Vec3.h"

class CImage;
class CImageF;

// The fixed light of the library's shading: (-0.25, 0.5, 1) normalised.
Vec3 ImageLight();

// Fills a 3-byte image of its own size: byte 0 a random byte, byte 1 0..31,
// byte 2 zero; three draws of the process-wide generator per pixel.
void NoiseFill(CImage& image);

// At (x, y) clamped to the interior: ((p(x+1) - p(x-1)) / 510,
// (p(y-1) - p(y+1)) / 510, 0) of byte 0 (y pointing up the picture).
Vec3 GreyGradient(const CImage& grey, int32_t x, int32_t y);
// The gradient of every pixel as normal bytes (images of 3 x 3 or more).
void GreyGradientImage(CImage& destination, const CImage& grey);

// 2a / (a + b) - 1; 0 when a + b is 0.
float Ratio(float a, float b);
void Ratio4(const float a[4], const float b[4], float out[4]);
float Mean(float a, float b);
// (cos pitch cos yaw, cos pitch sin yaw, sin pitch).
Vec3 UnitFromAngles(float yaw, float pitch);
// x = Ratio(a0, b0), y = Ratio(a1, b1), lifted to a unit vector.
Vec3 DirectionFromRatios(float a0, float b0, float a1, float b1);
// The two axis pairs and the two diagonal pairs (down-right, down-left)
// averaged into x and y, lifted to a unit vector.
Vec3 DirectionFromRatios4(const float a[4], const float b[4]);
// Image forms: a 4-float image (a0, b0, a1, b1) or an 8-float image (a0..a3,
// b0..b3) to a normal image.
void DirectionImage(CImageF& destination, const CImageF& pairs);
// sqrt(max(0, 1 - x^2 - y^2)) of the two ratios: the height of a unit dome.
float DomeHeight(float a0, float b0, float a1, float b1);
// The dome height of a 4-float pair image, 0 where the mask is 0.
void DomeHeightImage(CImageF& destination, const CImageF& pairs, const CImageF& mask);

// Grey shading of a grey height image (byte 0) under ImageLight.
void HeightShading(CImage& destination, const CImage& grey);
// Multi-channel bilinear sample at a position clamped to just inside.
void SampleBilinear(const CImageF& image, float x, float y, float* out);
// Colour times 0.4 + 0.6 (64 - n) / 64, n the directions of 64 in which the
// height rises above the pixel steeper than one in two within 2..9 pixels.
void OcclusionDarkening(CImage& destination, const CImage& colour, const CImageF& heights);
// Each normal's colour looked up by sphere-map coordinates, bilinear, in a
// 3-byte environment image: (0, 0, 1) the centre, x to the right, y down.
void SphereMapShading(CImage& destination, const CImageF& normals, const CImage& environment);
// The same with the environment chosen per pixel by byte 0 of an index image;
// an index without environment gives black.
void SphereMapShadingIndexed(CImage& destination, const CImageF& normals, const CImage& index,
                             const std::vector<const CImage*>& environments);
// Grey diffuse lighting, 255 max(0, n . light).
void NormalLighting(CImage& destination, const CImageF& normals);
// 256 (0.15 t^260 + 0.25 t^800 + 0.15 t^40 + 0.02 u^4 + 0.04 u^2), clamped
// to a byte, with r the reflected light's z, t = max(0, r), u = max(0, -r).
void SpecularImage(CImage& destination, const CImageF& normals);
float SpecularValue(float reflected);

// In place under a mask (one float per pixel, 0 = unmasked).
void NegateUnderMask(CImageF& vectors2, const CImageF& mask);
void FlatNormalUnderMask(CImageF& normals, const CImageF& mask);

// Pixels moved along a 2-float vector image (components clamped to -1..1)
// by up to twice the depth: destination(x, y) = source(x - 2 depth vx,
// y - 2 depth vy), rounded and clamped to the picture.
void ParallaxShift(CImage& destination, const CImage& source, const CImageF& vectors, float depth);

// Normals of a float height image, four ways: bilinear half-pixel
// differences; the mean of the cross products with the four axis
// neighbours; the differences to the right, lower and lower-right neighbours
// with a z term of 2 ((0, 0, 1) on the last row and column); central
// differences.
void NormalsFromHeightsBilinear(CImageF& destination, const CImageF& heights);
void NormalsFromHeightsCross(CImageF& destination, const CImageF& heights);
void NormalsFromHeightsForward(CImageF& destination, const CImageF& heights);
void NormalsFromHeightsCentral(CImageF& destination, const CImageF& heights);

// (x, y) turned by 0 to 3 quarter turns (x to y), z kept.
Vec3 QuarterTurn(const Vec3& v, int turns);

// One scan line of a width x height grid: its first cell and its length;
// ScanStep gives the step between cells.
struct ScanLine {
  int32_t x, y, length;
};
// Kind 0 rows (left to right), 1 columns (top down), 2 diagonals down-right,
// 3 diagonals down-left; other kinds give no lines.
std::vector<ScanLine> EdgeWalkTable(int kind, int32_t width, int32_t height);
void ScanStep(int kind, int32_t& dx, int32_t& dy);
// Heights integrated from the normals' slopes along every scan line from
// each side, averaged: the four sides, or with diagonals all eight ways.
void ScanShading(CImageF& destination, const CImageF& normals);
void ScanShadingDiagonal(CImageF& destination, const CImageF& normals);

// One Jacobi step of heights from the normals' slopes at masked pixels:
// each takes the mean of its axis neighbours' heights continued by its own
// slope; unmasked pixels keep their height. In place.
void RelaxHeights(CImageF& heights, const CImageF& normals, const CImageF& mask);
