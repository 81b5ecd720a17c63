#pragma once
// A crew member's 512 x 512 portrait, composed from the layer pieces with
// skin, hair and machine tints and bent by the face warp. Everything is drawn
// from the gameplay stream seeded with the face seed, so one seed always
// gives one face.

#include <cstdint>

#include "imaging/faces/CrewFace.h"

class FaceImage;
class Layers;

// The female and male sets the composer draws from (the face generator's).
void SetPortraitLayers(Layers* female, Layers* male);

void CompositeGroups(FaceImage& target, Layers& set, const int32_t* choices, int32_t first, int32_t end);
void CompositeMasked(FaceImage& target, Layers& set, int32_t group, uint32_t mask);
void MatchToOutfit(const Layers& set, int32_t outfit, int32_t group, int32_t& choice);

// The machine palette stops of a background variant; variants outside the
// table (or no background) take row 0.
void MachineColours(int32_t variant, uint32_t stops[3]);

// portrait and scratch become 512 x 512; palette any image (it becomes a
// 256 x 1 palette). The portrait ends in red, green, blue, alpha order.
void ComposePortrait(const CrewFace& crew, int32_t seed, FaceImage& portrait, FaceImage& scratch, FaceImage& palette);
