#pragma once
// The pieces of the particle draws that have rules of their own: the sprite
// colour ramp, the Smoky atlas cell, one Smoky quad, the puff sort order and
// the puff draw list.

#include <cstdint>
#include <vector>

#include "core/math/Vec3.h"

struct Particle;

// The colour of a sprite at life fraction t: alpha falls linearly from 255
// to 0 while the rgb moves from the start to the end colour along a
// quadratic curve (the colours' own alpha bytes are ignored).
uint32_t SpriteColour(uint32_t startColour, uint32_t endColour, float t);

// A cell of the Smoky technique's 16 x 16 frame atlas at an animation time
// (10 frames a second) and the blend towards the next frame.
struct SmokyCell {
  float u0, v0, u1, v1;
  float blend;
};
SmokyCell SmokyAtlasCell(float animTime);

// One quad of the Smoky pass (inside Begin(quads) .. End).
void DrawSmokyQuad(const Vec3& right, const Vec3& up, const Vec3& centre, float angle, float animTime, float t,
                   float age, float halfSize, float opacity);

struct PuffDrawEntry {
  float depth;
  Vec3 position;
  float size;
  const Particle* particle;
};
// Farthest first along the view.
inline bool PuffDepthGreater(const PuffDrawEntry& a, const PuffDrawEntry& b) { return a.depth > b.depth; }

// The program-wide sort buffer of the puff draw: it grows in steps of 100
// and is never shrunk; each draw uses a prefix.
std::vector<PuffDrawEntry>& PuffDrawList();
// Fills the list's prefix with the billow particles (list order), sorts it
// farthest first (stable) and returns how many entries it holds.
int BuildPuffDrawList(const Vec3& look);
