#pragma once
// The controllers of the straight-flying and instantaneous effects: muzzle
// flash, laser, zero ray, the sonic family (also the spells and the bite),
// the rifle family (tracers) and the blinking bomb.

#include "effects/weapons/FXControl.h"

class FXMuzzleFlash : public FXControl {
 public:
  void Start(FXShot& shot) override;
  void Draw(FXShot& shot) override;
};

class FXLaser : public FXControl {
 public:
  void Start(FXShot& shot) override;
  void Update(FXShot& shot, float dt) override;
  void Draw(FXShot& shot) override;
};

class FXZeroRay : public FXControl {
 public:
  void Start(FXShot& shot) override;
};

class FXSonic : public FXControl {
 public:
  void Start(FXShot& shot) override;
  void Update(FXShot& shot, float dt) override;
  void Draw(FXShot& shot) override;

 protected:
  // Direction, flight time at the class's speed (varied by 0.9..1.1 with
  // random speed) and the linger.
  void StartStraight(FXShot& shot, float linger);
};

class FXRifle : public FXSonic {
 public:
  void Start(FXShot& shot) override;
  void Update(FXShot& shot, float dt) override;
  void Draw(FXShot& shot) override;
};

class FXBomb : public FXControl {
 public:
  void Start(FXShot& shot) override;
  void Update(FXShot& shot, float dt) override;
  void Draw(FXShot& shot) override;
  void Impact(FXShot& shot) override;
};

// The bomb's blink strength at an elapsed time (0 when dark).
float BombBlink(float elapsed);
// The muzzle flash's size at an elapsed time; 0 once it has gone.
float MuzzleFlashSize(float elapsed);
