#pragma once
// Writes level 0 of a device texture (4 bytes a pixel: blue, green, red,
// alpha in memory) as a 24-bit bitmap, buffer row 0 as the picture's top,
// and with writeAlpha a grey picture of its alpha beside it (the name
// MakeBmpNameA gives). Nothing is written when the level cannot be locked
// (render targets, a null texture). Returns whether the colour file was
// written.

#include "platform/gfx/Device.h"

bool SaveTextureAsBmp(const char* path, gfx::Texture* texture, bool writeAlpha);
