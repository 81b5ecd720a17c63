#pragma once
// The weather of a battle, from the location's switches: lightning round
// the camera, wind or rain bands ringing it, and a layer of translucent
// clouds drifting over the battle map. Each switch is inverted by a
// developer toggle ("effects.Whistle", "effects.Rain",
// "effects.AtmosphericClouds"): an effect is active when its switch and its
// toggle differ.

#include <cstdint>
#include <vector>

#include "core/math/Vec3.h"

namespace Weather {

bool EffectActive(bool locationSwitch, bool toggle);

// The two fading wind bands, the six scroll offsets and the last eye.
struct WindState {
  float opacity[2] = {1.0f, 1.0f};
  float scroll[6] = {0, 0, 0, 0, 0, 0};
  Vec3 lastEye{0, 0, 0};
  bool haveEye = false;
};
WindState& Wind();
// One frame of the opacities for a camera moving at speed (units a second)
// over the frame step f: still (at most 0.1) brings both back, band 1 at 1
// a second and band 2 at 2; moving fades band 1 at 4 and band 2 at 2.
void StepOpacities(WindState& w, float speed, float f);
// The scroll offset after dt at a speed, wrapping above 1.
float Scroll(float offset, float dt, float speed);

// The countdown of the lightning; a strike is due when it passes the
// period (0.025 s, or 0.4 s under "_SUPER_LIGHTNING").
struct Lightning {
  float timer = 0.0f;
};
Lightning& Strikes();
float LightningPeriod(bool superLightning);
// Adds dt; true when a strike falls (the timer is then set back by a random
// share of half the period).
bool StepLightning(Lightning& l, float dt, float period);
void UpdateLightning();

// A battle begins: the wind bands at full opacity and unscrolled, no
// camera eye remembered, the lightning's countdown at 0.
void Reset();

// The wind or rain bands round the camera (nothing while paused).
void RenderWindBands();

}  // namespace Weather

// The clouds drifting over the battle map (128 x 128), built once and again
// when the map's island flag changes.
class AtmosphericClouds {
 public:
  static constexpr int kCount = 128;
  static constexpr float kSide = 128.0f;
  struct Cloud {
    Vec3 position{0, 0, 0};
    float size = 2.0f;
    float angle = 0.0f;
    int32_t cell = 4;
  };
  static AtmosphericClouds& Get();
  void Build(bool island);
  // One drift step of a cloud; its fade 0..1 over the 8 units past an edge.
  static void Drift(Cloud& c, float dt);
  static float Fade(const Cloud& c);
  void Render();

  std::vector<Cloud> mClouds;
  bool mIsland = false;
};
