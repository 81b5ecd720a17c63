#pragma once
// The fluid generator's captured frames: the Billow style builds a depth
// field from noise-carved balls and derives the surface lit from two sides
// (Shade0, Shade1), the thickness (Density) and the distance from the centre
// (Proximity); the Whisp style counts particle hits (Full). Each image is
// written as a 24-bit BMP under "Out/Fluid/<style>/<set>/FrameNNNN.BMP".
// Depths are stored divided by the image width.

#include <string>

#include "imaging/Image.h"

struct Vec3;

enum class FluidPalette : int { Whisp = 0, Billow = 1 };

// Each keeps a point's highest front (and lowest back) depth under a sphere
// or a noise-carved ball at (x, y) pixels, depth z pixels, radius r pixels.
void SplatSphere(CImageF& height, CImageF* back, float x, float y, float z, float r);
void SplatNoisyBall(CImageF& front, CImageF* back, float x, float y, float z, float r, float t);

// The running mean of `a` samples along each row (or column) of a square
// image; false, and `out` left empty, for an image that is not square.
bool BoxFilterLines(const CImageF& in, CImageF& out, int a, bool alongColumns);
// Three box passes along rows and columns; false for a non-square image.
bool BlurImage(CImageF& image, int a);
// 0.5 - 0.5·(normal · L) from the depth's slopes; the border stays 0.
void ShadeFromDepth(CImageF& out, const CImageF& depth, const Vec3& light);
// 2p - 1 with p the distance from the image's centre over half the width
// where the depth is above 0.01, else 1.
void ProximityImage(CImageF& out, const CImageF& depth);
// Per pixel max(a, b) and max(front - back, 0); false for images of
// unequal size.
bool MaxImage(CImageF& out, const CImageF& a, const CImageF& b);
bool ThicknessImage(CImageF& out, const CImageF& front, const CImageF& back);

// The style's palette: Billow (1.2v, v, 0.75v), decoded from green (0..1);
// Whisp (0.05v, 0.2v, v), decoded from the largest channel (0..20).
void EncodeFrameColour(CImageRGBA& out, const CImageF& in, FluidPalette palette);
void DecodeFrameColour(CImageF& out, const CImage& in, FluidPalette palette);

// "Out/Fluid/" + "Billow" or "Whisp" + "/".
std::string FluidFolder(FluidPalette palette);
// FluidFolder + set + "/Frame" + four digits + ".BMP" (no "/" after the set
// for single-frame captures).
std::string FluidFramePath(FluidPalette palette, const std::string& set, int frame, bool singleFrame);
// Encodes and writes one frame file (folders made, the file replaced
// whole); false, and a line on the standard output, when it fails.
bool WriteFluidFrame(const CImageF& image, FluidPalette palette, const std::string& set, int frame,
                     bool singleFrame);
