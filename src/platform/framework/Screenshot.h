#pragma once
// Writes a read-back frame as an 8-bit RGB PNG (the alpha channel of a back
// buffer is never shown, so it is left out).

#include <string>

#include "platform/gfx/Device.h"

namespace fw {

// False, with the reason in *error when given, when the file cannot be made
// or the image is empty or inconsistent.
bool SaveScreenshot(const std::string& path, const gfx::ReadbackImage& image, std::string* error = nullptr);

}  // namespace fw
