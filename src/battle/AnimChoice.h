#pragma once
// Which clip of its model a battle unit plays each frame (standing, aiming,
// firing, walking, running, flying, flapping, hit and dying) and at what
// speed, chosen from the unit's motor kind, class, brain state and whether
// it moves, then the track advanced. Every animated unit model shares one
// take layout (the generated takes): idle 0..11, walk 12..17, run 18..21,
// aim 22..27, fire 28..31, hit 32..35, die 36..47.

#include <cstdint>

#include "models/anim/AnimTrack.h"

class RActor;

inline constexpr int kAnimClipCount = 14;

// The clip table's rows by use.
enum AnimClipId : int {
  CLIP_FLYER_REST = 0,     // flyers outside the air states
  CLIP_STAND = 1,          // standing walkers, resting flyers
  CLIP_AIM = 2,            // walkers in brain state 1, standing in 3; attacking flyers
  CLIP_FIRE = 3,           // walkers in brain state 2
  CLIP_RUN = 4,            // the move loop of classes 2, 10, 17, 21; the sprint at double speed
  CLIP_WALK = 5,           // the move loop of the other walkers
  CLIP_HOVER = 6,          // hover units; flyers in brain state 6
  CLIP_HOVER_ATTACK = 7,   // hover units attacking; flyers in brain state 7
  CLIP_GLIDE = 8,          // flyers in brain state 8 between flaps
  CLIP_GLIDE_ATTACK = 9,   // flyers in brain state 9 between flaps
  CLIP_FLAP = 10,          // flyers in brain state 8 while flapping
  CLIP_FLAP_ATTACK = 11,   // flyers in brain state 9 while flapping
  CLIP_HIT = 12,           // a living unit for a moment after a hit
  CLIP_DEAD = 13,          // the last frame of the fall, held
};

// Seconds the hit clip holds after a hit.
inline constexpr float kHitClipSeconds = 0.5f;

// Row i of the clip table (0..kAnimClipCount-1); null outside it.
const AnimClip* GetAnimClip(int i);
// Brain states 1, 2, 7 and 9.
bool IsAttackState(int state);

// What the choice reads of a unit, so that it can be tried without a battle.
struct AnimChoiceInputs {
  uint32_t kindFlags = 0;
  int32_t classIndex = 0;
  int32_t brainState = 0;
  bool moving = false;
  bool alive = true;
  float sinceHit = 1000.0f;
  int32_t armourItem = -1;
  uint8_t variation = 0;
  double effectTime = 0.0;
};

// The clip and speed for the inputs; the first use of a track is handled
// by ChooseAnimation.
struct AnimPick {
  int clip = CLIP_STAND;
  float speed = 1.0f;
};
AnimPick PickAnimation(const AnimChoiceInputs& in);

// Sets the track's clip from the inputs (a new track first blends from its
// rest pose into the move loop at a random phase) and advances it by dt.
void ChooseAnimation(const AnimChoiceInputs& in, AnimTrack& track, float dt);
// The unit's inputs and the game step: called by the unit drawing once per
// drawn unit per frame.
void ChooseActorAnimation(RActor& unit, AnimTrack& track);
AnimChoiceInputs AnimInputsOf(const RActor& unit);
