#pragma once
// The procedural legged gait: from how fast and where the actor really
// moves it runs a step cycle that shortens with speed, plants each foot for
// part of the cycle and swings it to a predicted spot for the rest, slaves
// the walk clip to the cycle, bends the legs to reach the feet (the knee
// solver, GaitPose.cpp) and tilts the body into its acceleration.
//
// A gait reads its actor only through a GaitActor, which the code that
// draws the actor fills each frame before BeginDraw.

#include <cstdint>
#include <vector>

#include "platform/xmath/XMath.h"

class AnimTrack;
class Rig;

using Vec3f = xm::Vector3;

// What the gait reads of its actor, written by its drawer every frame.
struct GaitActor {
  Vec3f position{0, 0, 0};  // the motor's position, z up
  float heading = 0;        // the motor's heading in radians
  float timeScale = 0;      // the frame step times the actor's time scale
  bool alive = true;
  int speedLevel = 3;       // the game clock's speed level; below 3 stopped
  float effectDelta = 0;    // the effect clock's step
  bool legsHeld = false;    // the developer key that leaves legs to the clip
  AnimTrack* track = nullptr;  // the walk clip's track
  xm::Matrix world = xm::Identity();  // the actor's draw matrix after the tilt
};

// The eight shared gait parameters (developer tweaks "FootParam0" and
// "FootParam1", four components each).
enum GaitParam {
  kPredict = 0,
  kGaitDuration,
  kLiftAmt,
  kHeight,
  kGaitPhase,
  kDownProp,
  kLandSpeed,
  kSpeedMul,
  kGaitParamCount
};
struct GaitParamRow {
  const char* name;
  float min, max, value;
};
// Names, bounds and defaults.
extern const GaitParamRow kGaitParamTable[kGaitParamCount];
// The live values, in order, as the tweaks edit them.
extern float gGaitParams[kGaitParamCount];
inline float GaitParamValue(int i) { return gGaitParams[i]; }
// Back to the defaults.
void ResetGaitParams();
// Called when the first gait is made: the developer tweaks of the
// parameters register there (RegisterGaitTweaks). The tweak registry sits
// above the models, so the shell installs it (app/shell/LayerLinks.cpp).
void SetGaitTweakRegistration(void (*registration)());

inline constexpr float kGaitMaxSpeed = 9.0f;

struct GaitLeg {
  Vec3f hip{0, 0, 0}, knee{0, 0, 0}, ankle{0, 0, 0};  // rest joints, model space
  float lift = 0;
  float speedFrac = 0;
  float phaseOffset = 0;
  bool down = false;
  Vec3f swingStart{0, 0, 0};
  Vec3f swingTarget{0, 0, 0};
  Vec3f footprints[5] = {};
  int32_t footprintIndex = 0;
  Vec3f foot{0, 0, 0};

  // Posing (GaitPose.cpp).
  xm::Matrix legMatrix[3] = {xm::Identity(), xm::Identity(), xm::Identity()};
  xm::Matrix paletteMatrix[3] = {xm::Identity(), xm::Identity(), xm::Identity()};
  Vec3f footLocal{0, 0, 0};
  float swing = 0;
  float pitch = 0;
  float hipHeight = 0;
  float kneeTarget = 0;
  float kneeAngle = 0;

  void Step(float phase, float speedFrac, const Vec3f& a, const Vec3f& b);
  void Solve(float dt, float hipHeight, const xm::Matrix& inverseWorld);
  void Aim(float dt, float hipHeight, const xm::Matrix& inverseWorld);
  void BuildMatrices();
};

class Gait {
 public:
  explicit Gait(GaitActor* actor);

  // The two default legs.
  void InitLegs();
  // Pushes the gait's bone callback, makes this gait current (unless the
  // actor holds its legs), updates it and slaves the walk clip.
  void BeginDraw();
  void EndDraw();
  void Update(float dt, const Vec3f& position);
  // Poses the legs into the rig's palette; a rig of fewer than 4 bones is
  // left as its clip posed it.
  void ApplyToRig(Rig& rig);
  // Rotates the draw matrix about the actor's foot point toward its
  // acceleration.
  void Tilt(xm::Matrix& m);
  // False when any float of the gait or its legs is NaN or infinite.
  bool IsValid() const;

  Vec3f history[8] = {};
  float ages[8];
  int32_t historyIndex = 0;
  Vec3f tilt{0, 0, 0};
  Vec3f up{0, 0, 1};
  std::vector<GaitLeg> legs;
  float phase = 0;
  GaitActor* actor = nullptr;
  Vec3f prevVelocity{0, 0, 0};
  Vec3f velocity{0, 0, 0};
  Vec3f acceleration{0, 0, 0};
  float speed = 0;
  Vec3f direction{0, 1, 0};
  Vec3f side{1, 0, 0};
  bool firstFrame = true;
};

// The gait between BeginDraw and EndDraw, else null.
Gait* CurrentGait();
// The bone callback BeginDraw pushes: the current gait's ApplyToRig.
void GaitBoneCallback(Rig& rig);
void TiltCurrentGait(xm::Matrix& m);
