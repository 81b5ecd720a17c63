#pragma once
// Shared pieces of the starter-texture generator: a float canvas, tileable
// noise, and writers that store a canvas under its game path with the game's
// own BMP and PNG writers. Every texture family lives in a source file of its
// own and is listed in the table of main.cpp.

#include <cstdint>
#include <string>
#include <vector>

namespace texgen {

struct Colour {
  float r = 0, g = 0, b = 0, a = 1;
};

Colour Mix(const Colour& a, const Colour& b, float t);
float Clamp01(float x);
float SmoothStep(float e0, float e1, float x);

// Pixels 0..1 per channel, row 0 the top of the picture.
class Canvas {
 public:
  Canvas(int width, int height, Colour fill = {});
  int Width() const { return mWidth; }
  int Height() const { return mHeight; }
  Colour& At(int x, int y) { return mPixels[size_t(y) * mWidth + x]; }
  const Colour& At(int x, int y) const { return mPixels[size_t(y) * mWidth + x]; }

 private:
  int mWidth, mHeight;
  std::vector<Colour> mPixels;
};

// Value noise on a lattice of `period` cells across 0..1 that wraps at the
// edges, smoothly interpolated; 0..1. Different seeds give unrelated fields.
float TileNoise(float u, float v, int period, uint32_t seed);
// The same with its own number of cells across and down, for streaks.
float TileNoise2(float u, float v, int periodU, int periodV, uint32_t seed);
// Octaves of TileNoise, each of twice the period and half the weight,
// normalised back to 0..1.
float TileFbm(float u, float v, int period, int octaves, uint32_t seed);
// A hash of integers to 0..1, for scattering things.
float Hash01(uint32_t a, uint32_t b, uint32_t seed);

// The game path below the output folder: "GUI/Loading.BMP" under DIR is
// DIR/GUI/Loading.BMP; folders are made as needed. False when writing failed.
// A BMP keeps colour only; WriteBmpAlpha adds the "_A" companion of the
// texture loader with the canvas's alpha as grey.
bool WriteBmp(const Canvas& canvas, const std::string& outDir, const std::string& gamePath);
bool WriteBmpAlpha(const Canvas& canvas, const std::string& outDir, const std::string& gamePath);
bool WritePng(const Canvas& canvas, const std::string& outDir, const std::string& gamePath);

// A family writes its files and says whether all of them were written.
using FamilyWriter = bool (*)(const std::string& outDir);

}  // namespace texgen
