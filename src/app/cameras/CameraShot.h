#pragma once
// One camera shot of the battle arena. Every shot is updated every frame so
// any can be cut to without a jump; the current one drives the location
// camera. Shots read the battle only through the ShotScene they are given.

#include <functional>
#include <string>

#include "platform/xmath/XMath.h"

enum ShotMode : int {
  SHOT_RISE = 0,
  SHOT_SPIN = 1,
  SHOT_GLIDE = 2,
  SHOT_TRACK = 3,
  SHOT_ARENA = 4,
  SHOT_ARENA_DYNAMIC = 5,
  SHOT_MANUAL = 6,
  SHOT_PAN_ORMHOLD = 7,
};

// Target kinds: which battle units a shot follows.
enum TargetKind : int {
  TARGET_ALL = 0,
  TARGET_PLAYER,
  TARGET_ENEMY,
  TARGET_CLOSEST_PLAYER,
  TARGET_CLOSEST_ENEMY,
  TARGET_CLOSEST_BOTH,
  kTargetKinds
};
const char* TargetKindName(int kind);
// 0 for all and both, 1 for the player's side, -1 for the enemy's.
int TargetKindSide(int kind);

// The bounds of a group of battle units: the middle of their box and half its diagonal.
struct UnitBounds {
  bool found = false;
  xm::Vector3 centre{0, 0, 0};
  float extent = 0.0f;
};

// What the shots read of the battle and the clock in one frame.
struct ShotScene {
  float frameStep = 0.0f;
  float effectStep = 0.0f;
  double effectTime = 0.0;
  // The arena's two main points and its centre.
  xm::Vector3 sidePoints[2]{{0, 0, 0}, {0, 0, 0}};
  xm::Vector3 arenaCentre{0, 0, 0};
  bool terrainMode = false;
  bool requestSpin = false;    // the arena asks for the spin shot
  bool firstMapFlag = false;   // the arena's first map-settings flag
  bool baseFlag = false;       // the player has the base (bit 12 of the flag word)
  bool hudHoldsInput = false;  // a HUD panel holds the input
  int encounter = -1;
  float battleTime = 0.0f;
  int wheelSteps = 0;
  int currentMode = -1;  // the mode of the rig's current shot, -1 for none
  // The units of each target kind.
  UnitBounds groups[kTargetKinds];
  // The ground height under a point in terrain mode; 0 when not given.
  std::function<float(float x, float y)> groundHeight;
  float Ground(float x, float y) const { return groundHeight ? groundHeight(x, y) : 0.0f; }
};

// value = a value + (1 - a) goal with a = 0.995^(60 effectStep).
xm::Vector3 ExpSmoothSlow(const xm::Vector3& value, const xm::Vector3& goal, float effectStep);
// Toward goal at speed, faster beyond 10 away, landing on it when near, then
// mixed with the old value by the frame step.
xm::Vector3 MoveToward(const xm::Vector3& value, const xm::Vector3& goal, float speed, float frameStep);

class RCamera {
 public:
  static constexpr float kArenaScale = 6.0f;
  static const xm::Vector3 kArenaPositions[7];

  RCamera(std::string name, int mode) : mName(std::move(name)), mMode(mode) {}
  virtual ~RCamera() = default;

  bool IsPan() const { return mMode == SHOT_MANUAL || mMode == SHOT_PAN_ORMHOLD; }
  void Update(float dt, const ShotScene& scene);
  // Gives the shot to the location camera.
  void Apply(const ShotScene& scene) const;
  void Reset(int view, const ShotScene& scene);
  void ResetToStart(const ShotScene& scene);

  std::string mName;
  int mMode = 0;
  int mKindA = 0, mKindB = 0;
  xm::Vector3 mOffset{0, 0, 0}, mDirection{0, 0, 0};
  float mPullback = 0.0f;
  float mJitter = 0.0f;
  float mTime = 0.0f;
  xm::Vector3 mEyeRaw{0, 0, 0}, mTargetRaw{0, 0, 0}, mTargetMid{0, 0, 0};
  xm::Vector3 mEye{0, 0, 0}, mTarget{0, 0, 0};
  const xm::Vector3* mPositions = nullptr;
  int mPositionCount = 0;
  float mHeading = 0.0f, mSwing = 0.0f, mSwingSmooth = 0.0f;
  float mBlend = 1.0f;
  xm::Vector3 mRight{1, 0, 0}, mUp{0, 0, 1}, mLook{0, 1, 0};

 private:
  void UpdateGlide(const ShotScene& scene);
  void UpdateTrack(const ShotScene& scene);
  void UpdateArena(float dt, const ShotScene& scene);
  void RebuildBasis();
};

// The state the shots share: the view index Arena Dynamic follows, the flag
// that makes the manual camera snap to the battle and how strongly the
// automatic shots jitter.
struct CameraShared {
  int arenaView = 0;
  bool postLoad = false;
  float jitterStrength = 0.1f;
};
CameraShared& GetCameraShared();
