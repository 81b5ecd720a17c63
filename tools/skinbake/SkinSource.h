#pragma once
// The authored starter skin: gradient profiles as distance stops, and panels
// as outlines with their look, read from the text files under
// data/GUIRenderer/Skin/.

#include <string>
#include <vector>

#include "gui/panels/GUIRenderer.h"

namespace skinbake {

// Columns of the gradient picture; its centre column is the outline.
constexpr int kGradientWidth = 64;

struct Stop {
  float distance;  // panel pixels, positive inside
  unsigned value;  // alpha 0..255 or 0xRRGGBB
};
struct Gradient {
  int number = -1;
  std::vector<Stop> alpha, colour;
};

// False with a message naming the line when the file does not read.
bool ReadGradients(const std::string& path, std::vector<Gradient>& out);
// Writes the gradients as the 24-bit picture the shading reads: rows 3g
// (alpha in blue), 3g + 1 (colour) and 3g + 2 (colour again) from the top.
bool WriteGradientBitmap(const std::vector<Gradient>& gradients, const char* path);
// Adds the file's panels to the renderer's list, in file order.
bool ReadPanels(const std::string& path, GUIRenderer& gui);

}  // namespace skinbake
