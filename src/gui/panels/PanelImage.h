#pragma once
// A polygon panel's picture: its points widened into an outline with cut or
// rounded corners, filled at an upscale factor, shaded by each pixel's
// distance from the outline through a row pair of "GUIRenderer/Gradients.BMP",
// optionally given a drop shadow, and box-reduced back to panel pixels.

#include <cstdint>
#include <vector>

#include "imaging/Image.h"

struct GuiPanel;

struct OutlinePoint {
  int32_t x = 0, y = 0;
};
using PanelOutline = std::vector<OutlinePoint>;

PanelOutline BuildPanelOutline(const GuiPanel& panel, int scale);
// The rebuild's nudge of each outline point by its outward normal, at
// upscale v with the editor's four alignment offsets.
void AlignOutline(PanelOutline& outline, int v, const int offsets[4]);

// The inside and outside colours of the mask (3 bytes a pixel).
inline constexpr uint8_t kMaskOutside[3] = {255, 0, 0};
inline constexpr uint8_t kMaskInside[3] = {0, 0, 255};

// The filled outline with a margin of `margin` panel pixels; corner in
// upscaled units.
void RasterisePolygon(const PanelOutline& outline, int margin, int v, CImageRGB& mask, int32_t& x0, int32_t& y0);

// One gradient profile pair: width Wg, alpha and colour rows (bytes blue,
// green, red as the bitmap holds them). Empty when the file has no such row.
struct GradientRows {
  int32_t width = 0;
  std::vector<uint8_t> alpha, colour;
};
GradientRows LoadGradient(int gradient);

void ShadePanelImage(CImageRGBA& out, const CImageRGB& mask, const GradientRows& gradient, int v);
void AddDropShadow(CImageRGBA& image, const CImageRGB& mask, int v);
void ReduceImage(CImageRGBA& image, int v);

struct PanelImageResult {
  CImageRGBA image;
  int32_t origin[2] = {0, 0};
  int32_t size[2] = {0, 0};
};
// False (nothing made) for an outline of fewer than 3 points.
bool RenderPanelImage(const PanelOutline& outline, int v, int gradient, bool dropShadow, PanelImageResult& out);
