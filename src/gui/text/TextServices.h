#pragma once
// What the text tags need from the parts of the game around them: the
// mouse, the hovered link and tooltip request of the input routing and the
// HUD, the HUD's sprite atlas and the crew face atlas.
// Each is a plain function the owner installs; a null one does nothing, so
// text draws and measures the same before those parts exist.

#include <cstdint>

struct TextServices {
  // The pointer in UI pixels; false when there is none.
  bool (*mMouse)(float& x, float& y) = nullptr;
  // A link tag under the pointer; a release posts (code, argument).
  void (*mSetHoveredLink)(int code, int argument) = nullptr;
  // A tooltip region under the pointer requests (id, argument) this frame;
  // an element that asks gives its rectangle in UI pixels (x, y, width,
  // height) for tooltips placed beside it, else null.
  void (*mSetTooltip)(int id, int argument, const float* anchorRect) = nullptr;
  // HUD atlas sprite n over a rectangle in UI pixels in the current colour.
  void (*mDrawAtlasSprite)(int sprite, float x, float y, float w, float h) = nullptr;
  // The face atlas's texture rectangle of crew tile n; false when unknown.
  bool (*mFaceTileUV)(int tile, float uv[4]) = nullptr;
  // HUD atlas sprite n's texture rectangle as stored (u0, v0, u1, v1);
  // false when unknown.
  bool (*mAtlasSpriteUV)(int sprite, float uv[4]) = nullptr;
};

TextServices& GetTextServices();

// Text read from data files and mods may carry links, but only to commands
// that such text is meant to post; DataTextScope marks the drawing of such
// text, and a link to any other command is drawn but never becomes the
// hovered link.
bool IsDataLinkCommand(int code);
bool IsDrawingDataText();
class DataTextScope {
 public:
  DataTextScope();
  ~DataTextScope();
  DataTextScope(const DataTextScope&) = delete;
  DataTextScope& operator=(const DataTextScope&) = delete;

 private:
  bool mWas;
};

// Sets the hovered link when the command may be posted from the text being
// drawn.
void OfferHoveredLink(int code, int argument);
