#pragma once
// Small drawing steps the widgets share: HUD atlas sprites and tooltip
// requests go through the text services the HUD installs (nothing happens
// before it does), effect vectors by name, and colours as float vectors.

#include <cstdint>

#include "core/math/Vec3.h"

// HUD atlas sprite n over a rectangle of UI pixels in the current colour.
void DrawHudSprite(int sprite, const Vec2& position, const Vec2& size);
// The icon shader's clip rectangle ("g_IcoClip"): HUD atlas sprite n's
// cell shrunk by inset / 1024 on every side; the icon techniques draw
// nothing outside it. Unchanged before the HUD installs its atlas.
void DrawIconClip(int icon, float inset);
// This frame's tooltip request (id, argument).
void RequestTooltip(int id, int argument);
// The same, with the asking element's rectangle (UI pixels) as the anchor.
void RequestTooltipBeside(int id, int argument, const Vec2& position, float width, float height);
// A four-float effect parameter; nothing without an effect.
void SetEffectVector(const char* name, float x, float y, float z, float w);
void SetEffectColour(const char* name, uint32_t argb);
// Solid rectangle in the current colour with texturing off for the call.
void FillSolid(const Vec2& position, const Vec2& size, uint32_t argb);
// An untextured quad between two pixel corners with a colour per corner,
// clockwise from the top left.
void DrawColourQuad(float x0, float y0, float x1, float y1, uint32_t tl, uint32_t tr, uint32_t br, uint32_t bl);
