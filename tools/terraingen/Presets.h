#pragma once
// The values of the sixteen environment presets, written as "Rigs/<Name>.csv".

#include <array>
#include <string>
#include <vector>

namespace terraingen {

struct PresetValues {
  std::string name;
  std::array<std::array<float, 4>, 29> colours;  // columns 0..28
  std::array<std::string, 4> sceneTextures;      // columns 29..32
  std::array<int, 4> switches;                   // columns 33..36
  std::array<std::string, 3> names;              // columns 37..39
};

// In the table's load order.
std::vector<PresetValues> AllPresets();
// The presets whose battle maps are painted from patch textures.
const std::vector<std::string>& PaintedPresets();

}  // namespace terraingen
