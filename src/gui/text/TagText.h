#pragma once
// Small helpers the tag classes share.

#include <string>

#include "gui/text/Tag.h"

// The tag's text after its key, as a terminated string, for sscanf and atoi
// (a missing or malformed number reads as 0).
inline std::string TagPayload(const TagArgs& args) {
  return args.mLength > 1 ? std::string(args.mText + 1, static_cast<size_t>(args.mLength - 1)) : std::string();
}

// Pixels to screen units and back, for the drawers inside text.
float TextPixel();  // one UI pixel in screen units (2 / H)
