#pragma once
// The pieces of the particle content generator: a looping 3D value noise
// for the animated atlases, and the three families it writes.

#include <cstdint>
#include <string>

namespace puffgen {

// Value noise on an integer lattice, smoothly interpolated; 0..1.
float Noise3(float x, float y, float z, uint32_t seed);
// Octaves of Noise3, each of twice the frequency and half the weight; 0..1.
float Fbm3(float x, float y, float z, int octaves, uint32_t seed);

// Particles/*.BMP with their "_A" companions.
bool WriteSprites(const std::string& outDir);
// The weapon effects' strips, flash, shield and ring, and the map effects'
// sprites (Map/*.BMP), with companions.
bool WriteEffectSprites(const std::string& outDir);
// Out/Fluid/SmokeAnim.BMP and Out/Fluid/Billow/Anim.BMP with companions.
bool WriteAtlases(const std::string& outDir);
// Particles/Puffs/*.csv through the game's puff file writer.
bool WritePuffLooks(const std::string& outDir);

}  // namespace puffgen
