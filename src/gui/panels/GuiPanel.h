#pragma once
// One named skinned panel: an outline of points in panel space (a 1024 x 1024
// canvas whose centre is the screen's centre), its type and look, and for
// polygon panels the slices of its rendered image in the atlas.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "imaging/Image.h"

enum PanelCorner : int32_t { CORNER_SHARP, CORNER_BEVEL, CORNER_ROUND, CORNER_ROUND_SML };

struct PanelPoint {
  int32_t x = 0, y = 0;
  int32_t corner = CORNER_SHARP;
};
static_assert(sizeof(PanelPoint) == 12);

enum SliceKind : int32_t { SLICE_FIXED, SLICE_STRETCH_BOTH, SLICE_STRETCH_X, SLICE_STRETCH_Y };

struct PanelSlice {
  int32_t minX = 0, minY = 0;  // top-left pixel in the panel image
  int32_t maxX = 0, maxY = 0;  // one past the bottom-right pixel
  int32_t kind = SLICE_FIXED;
  int32_t atlasX = -1, atlasY = -1;  // (-1, -1) when it did not fit
  int32_t atlasWidth = 0, atlasHeight = 0;
};

enum PanelType : uint32_t { PANEL_POLY, PANEL_TEXT, PANEL_MULTI, PANEL_PORTRAIT, PANEL_ICON, PANEL_TYPE_COUNT };
extern const char* const kPanelTypeNames[PANEL_TYPE_COUNT];

enum PanelFlag : uint32_t {
  PANEL_MARKED = 0x2,
  PANEL_EXPANDED = 0x4,
  PANEL_HIDDEN = 0x8,
  PANEL_DROP_SHADOW = 0x20,
  PANEL_VERTICAL = 0x40,
  PANEL_OBSCURE = 0x80,
  PANEL_PORTRAIT_PASS = 0x100,
  PANEL_CENTRE = 0x200,
  PANEL_GHOST = 0x400,
};

struct GuiPanel {
  std::vector<PanelPoint> points;
  std::vector<std::unique_ptr<PanelSlice>> slices;
  int32_t styleNumber = 0;  // gradient (polygons) or symbol (icons)
  int32_t font = 0;
  int32_t colour = 0;       // palette index
  int32_t imageOrigin[2] = {0, 0};
  int32_t imageSize[2] = {0, 0};
  uint32_t type = PANEL_POLY;
  uint32_t flags = 0;
  std::string text;
  std::string name;
  GuiPanel* parent = nullptr;
  int32_t fileIndex = 0;
  int32_t parentIndex = -1;
  int32_t bounds[4] = {0, 0, 0, 0};  // min x, min y, max x, max y
  CImageRGBA image;
};
