#pragma once
// The pieces of the particle content generator: a looping 3D value noise
// for the animated atlases, and the three families it writes.

#include <cstdint>
#include <filesystem>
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
// Out/Fluid/SmokeAnim.BMP with its companion.
bool WriteAtlases(const std::string& outDir);

// The rest runs with the work folder as the current folder
// (WriteGeneratorContent enters it and leaves it again).
bool WriteGeneratorContent(const std::string& outDir, const std::string& workDir);
// Particles/Puffs/*.csv through the game's save step.
bool WritePuffLooks(const std::string& outDir);
// Out/Fluid/Billow/Anim.BMP with its companion from the game's fluid
// generator, its frame files made and removed again.
bool WriteFluidAtlas(const std::string& outDir);
// Copies one file, making the target's folders.
bool CopyOut(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace puffgen
