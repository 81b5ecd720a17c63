#pragma once
// The registry of the 39 effect controllers, filled from the "FX" table,
// and the battle's live shots: fired by the weapons, moved every frame,
// striking the first hostile unit in their path or landing at their target,
// spreading area damage, and recycled when they have played out.

#include <vector>

#include "core/math/Vec3.h"
#include "effects/weapons/FXControl.h"
#include "effects/weapons/FXShot.h"
#include "effects/weapons/FXTypes.h"

class CSTable;
class FXShotOwner;

class FXMgr {
 public:
  // Builds the controllers and reads the "FX" table when the data library
  // is there.
  FXMgr();
  ~FXMgr();
  FXMgr(const FXMgr&) = delete;
  FXMgr& operator=(const FXMgr&) = delete;

  static FXMgr* Get();

  // The controller of a type; null outside 0..38.
  FXControl* GetControl(int type) const;
  const FXWeaponParams* Params(int type) const;
  // Whether a row of the "FX" table filled the type's values.
  bool HasRow(int type) const;

  void CreateControls();
  // Reads every row of the data library's "FX" table; gives the number of
  // rows refused.
  int LoadWeaponParams();
  // One row: its key, its "Index" and the 13 values. A row whose index lies
  // outside 0..38, whose Scatter is not above 0 or with a value that is not
  // finite is refused with a message (false).
  bool ApplyRow(const char* key, int index, const FXWeaponParams& params);

  FXShot* Fire(int type, const Vec3* source, const Vec3* target, FXShotOwner* owner, int value);
  void Update(float dt);
  // Every live shot's controller queues its sprites (effects/queue/FXQueue.h);
  // the caller then runs RenderWeaponFX.
  void Draw();
  // The sprite lists' textures, once a texture handler exists.
  void LoadTextures();
  void ClearShots();
  // Every shot of the owner ends without impact (its weapon is going away).
  void ForgetOwner(const FXShotOwner* owner);
  void AreaDamage(FXShotOwner* owner, const Vec3& point, float baseRadius, int struck);

  FXShot* Shots() const { return mShots; }
  int LiveCount() const;

 private:
  void End(FXShot* shot);

  FXControl* mControls[FX_COUNT] = {};
  bool mHasRow[FX_COUNT] = {};
  FXShot* mShots = nullptr;
};
