#pragma once
// A 24-bit bitmap writer for the baked atlas. It stands in until the
// imaging subsystem's bitmap file class is available to tools.

#include <cstdint>
#include <string>
#include <vector>

namespace fontbake {

// `grey` holds width x height values, rows from the top; each becomes a pixel
// with that value in all three channels.
bool WriteGreyBmp(const std::string& path, int width, int height, const std::vector<uint8_t>& grey);

}  // namespace fontbake
