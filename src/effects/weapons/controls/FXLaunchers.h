#pragma once
// The arcing launchers: grenades, mortar shells, smoke and poison canisters,
// cannon balls, rockets, homing rockets and torpedoes fly curved paths,
// trail three drifting smoke strands (trails 0..2; rockets also an exhaust,
// trail 3) and explode or release a cloud where they land. Each class
// changes the flight time and the path; two change the landing.

#include "effects/weapons/FXControl.h"

class FXMortarTubes : public FXControl {
 public:
  void Start(FXShot& shot) override;
  void Update(FXShot& shot, float dt) override;
  void Draw(FXShot& shot) override;
  void DeferredDraw(FXShot& shot, int list) override;
  void Impact(FXShot& shot) override;
  Vec3 PathPoint(const FXShot& shot, float t) const override;

 protected:
  // Emits the newest pair of strand i's points.
  void EmitStrand(FXShot& shot, int strand);
  // L(g) = source x (1 - g) + target x g.
  static Vec3 Line(const FXShot& shot, float g);
};

class FXSmokeLauncher : public FXMortarTubes {
 public:
  void Impact(FXShot& shot) override;
};

class FXPoisonLauncher : public FXMortarTubes {
 public:
  void Impact(FXShot& shot) override;
};

class FXCannonTubes : public FXMortarTubes {
 public:
  void Start(FXShot& shot) override;
  Vec3 PathPoint(const FXShot& shot, float t) const override;
};

class FXRocketLauncherTubes : public FXMortarTubes {
 public:
  void Start(FXShot& shot) override;
  Vec3 PathPoint(const FXShot& shot, float t) const override;
};

class FXHomingRocketTubes : public FXMortarTubes {
 public:
  void Start(FXShot& shot) override;
  Vec3 PathPoint(const FXShot& shot, float t) const override;
};
