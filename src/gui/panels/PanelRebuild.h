#pragma once
// What the rebuild does to one panel image: cut it into slices (fixed
// corners and borders, stretching edges and centre), and the pixel helpers
// the preview and the atlas are put together with.

#include <cstdint>
#include <memory>
#include <vector>

#include "gui/panels/GuiPanel.h"

struct CentreRect {
  int32_t x = 0, y = 0, w = 0, h = 0;
};
CentreRect FindUniformCentre(const CImageRGBA& image);
void SlicePanelImage(const CImageRGBA& image, GuiPanel& panel);
void TrimSlice(const CImageRGBA& image, PanelSlice& slice);
void SplitStretchSlice(const CImageRGBA& image, PanelSlice& slice, std::vector<std::unique_ptr<PanelSlice>>& list);

void CompositeImage(CImageRGBA& destination, const CImageRGBA& source, int32_t x, int32_t y);
void FillImageRect(CImageRGBA& image, int32_t x, int32_t y, int32_t w, int32_t h, const uint8_t rgba[4]);
void FillImage(CImage& image, uint32_t value);
