#pragma once
// The pan smoothers of the two interactive camera shots: a wanted and an
// eased pan state (x the heading in turns, never wrapped; y the tilt and z
// the zoom, both 0..1), eased toward each other every frame into the camera
// matrix the shot gives the location camera. One manual smoother (mode 6)
// and one base pan (every other mode), made on first use.

#include "app/cameras/CameraShot.h"
#include "app/cameras/Easing.h"
#include "platform/xmath/XMath.h"

class SArc;

class SoftPan {
 public:
  static SoftPan& ForMode(int mode);

  virtual ~SoftPan() = default;
  // target, current (12 bytes each), the three timers, the matrix: 100 bytes.
  virtual void Serialise(SArc& arc);
  virtual xm::Vector3 StartState(const ShotScene& scene) = 0;
  virtual void Reset(RCamera& shot, const ShotScene& scene);
  virtual void Input(RCamera& shot, float dt, const ShotScene& scene) {
    (void)shot, (void)dt, (void)scene;
  }
  virtual void BuildMatrix(const RCamera& shot) = 0;
  virtual xm::Vector3 Focus(const RCamera& shot, const ShotScene& scene) const = 0;

  // One frame: input, wheel zoom, easing, then the matrix turned about the
  // vertical through the focus by the eased heading.
  void Update(RCamera& shot, float dt, const ShotScene& scene);
  // The right-button drag: 0 ends it, 2 starts it at the mouse position, 1
  // moves it. mouseX and mouseY are divided by the screen height already.
  void Drag(int kind, float mouseX, float mouseY, bool rightButtonDown);

  xm::Vector3 mTarget{0.0f, 0.5f, 0.5f};
  xm::Vector3 mCurrent{0.0f, 0.5f, 0.5f};
  float mTimeA = 0.0f;  // since the last reset
  float mTimeB = 0.0f;  // the easing ramp: full strength from 6 s
  float mTimeC = 0.0f;  // the base pan's fly-in
  xm::Matrix mMatrix{{{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 1}}};

 protected:
  SoftPan() = default;
};

class SoftPanManual : public SoftPan {
 public:
  xm::Vector3 StartState(const ShotScene& scene) override;
  void Reset(RCamera& shot, const ShotScene& scene) override;
  // The pan keys, following the battle, the leash and the snap after a load.
  void Input(RCamera& shot, float dt, const ShotScene& scene) override;
  void BuildMatrix(const RCamera& shot) override;
  xm::Vector3 Focus(const RCamera& shot, const ShotScene& scene) const override;

  float mIdle = 100.0f;  // seconds since the last pan key
};

class SoftPanOrmhold : public SoftPan {
 public:
  xm::Vector3 StartState(const ShotScene& scene) override;
  void Reset(RCamera& shot, const ShotScene& scene) override;
  void BuildMatrix(const RCamera& shot) override;
  xm::Vector3 Focus(const RCamera& shot, const ShotScene& scene) const override;
  // A cutscene's own states, with no fly-in after them.
  void SetTarget(const xm::Vector3& current, const xm::Vector3& wanted);
};

// The UI's mouse presses (phase 0), releases (1) and hovers (other phases)
// with their button (1 left, 2 middle, 4 right), for the pan of the current shot.
void OnPanMouseButton(int phase, int button);
