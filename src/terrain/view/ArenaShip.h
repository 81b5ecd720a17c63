#pragma once
// The player's lander over the arena: the ship swaying on noise while it is
// parked, or circling the arena centre, with two vapour trails from points
// on either side of it. The open field's sky scene draws the ship
// (battle/view/ArenaScenery, from CloudPuffs) and the arena scene the trails
// at the end of its frame; an encounter's start and a save or load empty
// them. What they read of the rest of the game (the centre, the clock, the
// ship's model slot, the sky's colours) comes in ShipInputs and TrailLook.

#include <cstdint>
#include <vector>

#include "core/math/Vec3.h"
#include "platform/xmath/XMath.h"

struct ShipTrail {
  static constexpr int kPoints = 128;
  float timer = 0.0f;
  int32_t count = 0;
  int32_t head = 0;
  Vec3 points[kPoints];

  // Stores the point unless the timer still runs (then lowers it by dt).
  void AddPoint(const Vec3& p, float effectDelta);
  // The newest point first, by a weight that starts at 20 and shrinks by
  // 0.8 a point: pushed against the wind, lifted by noise, and carried along
  // x while the ship is parked.
  void Drift(float dt, const Vec3& wind, bool parked);
  // Point k, 0 the oldest.
  const Vec3& At(int k) const { return points[(head + k) % kPoints]; }
};

struct ShipInputs {
  Vec3 centre{90, 90, 4};  // the arena centre
  bool parked = true;
  bool cutscene = false;
  float effectDelta = 0.0f;
  double effectTime = 0.0;
  float frameDelta = 0.0f;
  int speedLevel = 2;
  int shipSlot = 17;  // rigged slot of the player's hull
  // A cutscene's placement of the ship before it is drawn: the offset
  // (from 0), the three angles in degrees with the tweak's size, the scale
  // (the size times 4.5) and the draw flag (false); null leaves them.
  void (*place)(Vec3& offset, float (&rotation)[4], float& scale, bool& flag) = nullptr;
  // The rigged actors' drawer the ship goes through, at the current matrix:
  // the slot, the three angles in degrees, the scale, the draw flag (set:
  // the turn about z comes last) and the world matrix it drew with. Null:
  // the ship's mesh is drawn here, turned in the same order.
  void (*draw)(int slot, const Vec3& angles, float scale, bool zLast, xm::Matrix& world) = nullptr;
};

namespace ArenaShip {

// The three developer values, four floats each, with their ranges.
struct Tweak {
  const char* name;
  float* values;
  float minimum[4];
  float maximum[4];
  const char* labels[4];
};
Tweak* Tweaks(int& count);

// The orbit offset at ship time T from "arena.ShipPos".
Vec3 OrbitOffset(double T);
// Moves and draws the ship and feeds the trails.
void Render(const ShipInputs& in);
// The world matrix the ship was last drawn with (the identity before the
// first draw), and whether it was drawn in the frame just rendered.
const xm::Matrix& ShipMatrix();
// How the trails look this frame: the camera eye, the brightness (a
// cutscene's, else 1), the width scale, and the current sky record's base
// and highlight colours.
struct TrailLook {
  Vec3 eye{0.0f, 0.0f, 0.0f};
  float brightness = 1.0f;
  float width = 1.0f;
  float base[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  float highlight[4] = {1.0f, 1.0f, 1.0f, 1.0f};
};
// Both trails, two layers each, with the trail textures.
void DrawTrails(const TrailLook& look);
// One layer of a trail (0 the faint lower one, 1 the trail) as the quads it
// draws: for each older point an entry, a body and an exit quad, newest first.
struct TrailCorner {
  Vec3 p;
  float r, g, b, a;
  float u, v;
};
struct TrailQuad {
  TrailCorner corners[4];
};
std::vector<TrailQuad> TrailQuads(const ShipTrail& trail, int layer, const TrailLook& look);
ShipTrail& Trail(int index);
double Clock();
void ResetClock();

}  // namespace ArenaShip

void ResetArenaTrails();
