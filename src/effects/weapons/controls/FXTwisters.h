#pragma once
// The energy weapons' bolts (vortex gun, plasma gun, storm staff, railgun)
// fly straight and spin three coloured strands (trails 0..2) around their
// path; the smoke ring ("donut") is the puff the launchers leave at the
// muzzle.

#include "effects/weapons/FXControl.h"

class FXTwister : public FXControl {
 public:
  void Start(FXShot& shot) override;
  void Update(FXShot& shot, float dt) override;
  void Draw(FXShot& shot) override;
  void DeferredDraw(FXShot& shot, int list) override;
  Vec3 PathPoint(const FXShot& shot, float t) const override;
  void ShapeStrands(FXShot& shot, int strand, FXTrailPoint& r, FXTrailPoint& s, const Vec3& e,
                    const Vec3& n) override;

  float mRibbonLife = 1.0f;
  float mTwistWidth = 0.25f;
  bool mGlow = false;
  float mPeriod = 2.0f;
  Vec3 mStartColour{1.0f, 1.0f, 1.0f};
  Vec3 mEndColour{1.0f, 1.0f, 1.0f};
  float mTwistSpeed = 8.0f;
  float mLead = 0.0025f;
  float mShotLinger = 0.2f;

 protected:
  void EmitTwist(FXShot& shot, int strand);
  // sin(angle) e + cos(angle) n at a point's birth time.
  Vec3 Rotation(int strand, float birth, const Vec3& e, const Vec3& n) const;
  // The wobble of both points (r at elapsed - 0.05, s at elapsed).
  static void WobblePair(const FXShot& shot, int strand, FXTrailPoint& r, FXTrailPoint& s, const Vec3& e,
                         const Vec3& n);
};

class FXVortex : public FXTwister {
 public:
  FXVortex();
  void Draw(FXShot& shot) override;
  void ShapeStrands(FXShot& shot, int strand, FXTrailPoint& r, FXTrailPoint& s, const Vec3& e,
                    const Vec3& n) override;
};

class FXPlasmaTwist : public FXTwister {
 public:
  explicit FXPlasmaTwist(uint32_t colour = 0xFF0088FFu);
  void Update(FXShot& shot, float dt) override;
  void Draw(FXShot& shot) override;
  void ShapeStrands(FXShot& shot, int strand, FXTrailPoint& r, FXTrailPoint& s, const Vec3& e,
                    const Vec3& n) override;
  uint32_t mPlasmaColour;
};

class FXStorm : public FXTwister {
 public:
  FXStorm();
  void Draw(FXShot& shot) override;
  void DeferredDraw(FXShot& shot, int list) override;
  void ShapeStrands(FXShot& shot, int strand, FXTrailPoint& r, FXTrailPoint& s, const Vec3& e,
                    const Vec3& n) override;
};

class FXRailgun : public FXTwister {
 public:
  FXRailgun();
  // The whole flight plays at once: the bolt is complete when it is fired.
  void Start(FXShot& shot) override;
  void Draw(FXShot& shot) override;
  void ShapeStrands(FXShot& shot, int strand, FXTrailPoint& r, FXTrailPoint& s, const Vec3& e,
                    const Vec3& n) override;
};

class FXDonut : public FXControl {
 public:
  void Start(FXShot& shot) override;
  void Update(FXShot& shot, float dt) override;
  void Draw(FXShot& shot) override;
  void DeferredDraw(FXShot& shot, int list) override;
};
