#pragma once
// The sampling steering rule of walking units: around a mover a fixed
// pattern of 128 candidate displacements is laid out in its own frame (x to
// its side, y forward); every candidate that would bring it into contact with
// a neighbour within 2 seconds is struck out, and the mover steers toward the
// best remaining one.

#include <cstdint>

#include "core/math/Vec3.h"

struct VOBody {
  float px, py;  // position
  float vx, vy;  // velocity
  float tx, ty;  // target
  uint32_t colour;
  float radius;
};
static_assert(sizeof(VOBody) == 32, "eight 32-bit fields");

constexpr int kVOCandidateCount = 128;

// Candidate points in the mover's frame, best (nearest (0, 2)) first.
extern Vec2 VOCandidates[kVOCandidateCount];
// 0 free, 1 contact after more than 2 seconds, 2 contact within 2 seconds.
extern uint8_t VOCandidateState[kVOCandidateCount];
extern int32_t VOSpiralTurns;

struct VOFrame {
  Vec2 origin;
  Vec2 forward;
  Vec2 side;  // (forward.y, -forward.x)
};
extern VOFrame gVOFrame;

// Lays the candidates on a spiral of VOSpiralTurns turns and radius 2, then
// sorts them by distance from the point 2 ahead.
void VOLayoutCandidates();
// Frame at the body, forward toward its target; every candidate free again.
void VOSetFrame(const VOBody& body);
Vec2 VOCandidatePoint(int i);
// First time two moving circles touch, or -1 for never; for circles already
// touching, 1 when a's next position still touches b and -1 when it has left.
float VOContactTime(const VOBody& a, const VOBody& b, bool& overlapping);
// Strikes out the candidates that meet `other`; whether the two overlap now.
bool VOMarkCandidates(const VOBody& body, const VOBody& other);
// Turns the velocity toward the best free candidate with blend factor 10 k.
void VOSteerToCandidate(VOBody& body, float k);

// Fills the next neighbour (radius preset to 1) and its weight (preset to
// 1); false when there are no more.
using VONeighbourFn = bool (*)(void* context, VOBody& out, float& weight);
// One steering step of a disc body toward its target; the velocity is
// replaced by the chosen one, with z = 0. An overlapping neighbour pushes the
// body away in proportion to its weight.
void VOSteer(void* context, const Vec3& position, Vec3& velocity, float radius, const Vec3& target, float dt,
             VONeighbourFn next);
