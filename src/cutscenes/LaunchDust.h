#pragma once
// The dust cloud round the rising base of the launch: 360 puffs that wait
// on an ellipsoid round the base's centre, are born as the launch goes on,
// fall, creep along the ground and grow as they age.

#include <cstdint>
#include <vector>

#include "core/math/Vec3.h"

struct DustParticle {
  float rest[3];
  float position[3];
  float velocity[3];
  float birth;  // the launch progress the puff waits for
  uint32_t colour;
  float size;
  float age;
  float fade;
};

class LaunchDust {
 public:
  static constexpr int kCount = 360;
  static constexpr float kRadius = 7.5f;

  static LaunchDust& Get();
  // The next draw fills the cloud afresh.
  void Reset() { mResetNeeded = true; }
  // A fresh cloud; the colour is the environment's (r, g, b) dust colour.
  void Fill(const float colour[3]);
  // One step of every puff round the centre, for the base that started at
  // base; angle (degrees about z) turns the rest offsets.
  void Step(float step, float progress, const Vec3& centre, const Vec3& base, float angle);
  // Step, then every puff drawn as a quad facing away from the centre; the
  // first call after Reset fills the cloud with the arena's dust colour.
  void Draw(float step, float progress, const Vec3& centre, const Vec3& base, float angle);

  // The half-size of a puff: (age x 0.5 + 1) x size, its height a further
  // (age x 0.2 + 1) times that.
  static float HalfWidth(const DustParticle& p) { return (p.age * 0.5f + 1.0f) * p.size; }
  static float HalfHeight(const DustParticle& p) { return HalfWidth(p) * (p.age * 0.2f + 1.0f); }
  // The cell of the 4 x 4 puff atlas for a puff (u, v of its corner).
  static void AtlasCell(int index, float& u, float& v);
  static float Alpha(const DustParticle& p);

  bool mResetNeeded = true;
  std::vector<DustParticle> mParticles;
};
