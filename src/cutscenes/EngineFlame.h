#pragma once
// The lander's engine flame: four domes of rings drawn about the engine's
// origin and axes, three textured layers and a bright untextured core.

#include <array>

#include "core/math/Vec3.h"
#include "platform/xmath/XMath.h"

struct FlameLayer {
  float colour[3];
  float length;  // the ring parameter of ring i is i x length
  float phase;   // the texture's u at ring 0
  float alpha;
  bool textured;
};

class EngineFlame {
 public:
  static EngineFlame& Get();
  // Stores the intensity, the engine's origin (the transformed point 0) and
  // its axes (the transformed unit vectors minus the origin), then draws.
  void Place(const xm::Matrix& transform, float intensity);
  void Aim(const xm::Matrix& transform, float intensity);
  // The point of the dome for a ring parameter and segment j.
  Vec3 DomePoint(float ringParameter, int segment) const;
  // The four layers at an intensity and effect time, in drawing order.
  static std::array<FlameLayer, 4> Layers(float intensity, float effectTime);
  // A ring's alpha: the dome's alpha x (1 - (i / 16)^2).
  static float RingAlpha(float alpha, int ring);

  static constexpr int kRings = 16;
  static constexpr int kSegments = 32;
  static constexpr float kTextureScale = 0.15151516f;

  Vec3 mOrigin{0, 0, 0};
  Vec3 mAxis[3]{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  float mIntensity = 0;

 private:
  void Draw() const;
  void DrawDome(const FlameLayer& layer) const;
};
