#pragma once
// The arena's centre point, round which the open field's scene is built,
// and the eight turret mounts of the floating city: the city's drawing
// places them every frame and an open-field battle's city turrets stand on
// them. Mount i carries the id 50 + i, the player's module ids 50..57.

#include <cstdint>

#include "core/math/Vec3.h"

class CityRing {
 public:
  static constexpr int kMounts = 8;
  static constexpr int32_t kFirstMountId = 50;
  static constexpr float kRadiusFactor = 1.594828f;
  static constexpr float kHeightFactor = -0.2155173f;

  struct Mount {
    int32_t mId = 0;
    Vec3 mPosition{0.0f, 0.0f, 0.0f};
    bool mPlaced = false;
  };

  static CityRing& Get();
  // The arena's centre point: (90, 90, 4) until the sky scene builds its
  // puffs over a map.
  static void GetCentre(Vec3& out);
  static Vec3 Centre();
  static void SetCentre(const Vec3& centre);

  // The eight mounts round the centre, turning with the effect clock.
  void PlaceMounts();
  // The same at an effect time t, in seconds.
  void PlaceMountsAt(double t);
  // Mount i at the angle (degrees) round the centre, radius + 9 out.
  void PlaceMount(int i, const Vec3& centre, float angleDegrees, float radius);
  const Mount& MountAt(int i) const { return mMounts[i < 0 || i >= kMounts ? 0 : i]; }
  // The mount of a module id 50..57; null for any other id.
  const Mount* MountOfId(int32_t id) const;

  // One model that a module of the floating city draws: its kind, scale,
  // offset along the module's angle, drawing strength (2 or more finished)
  // and whether its own mesh is left out.
  struct ModulePart {
    int model = -1;
    float scale = 1.0f;
    float offset = 0.0f;
    float strength = 2.0f;
    bool hideModel = false;
  };
  static constexpr int kMaxModuleParts = 4;
  // What one module draws in a pass (0 opaque, 1 glass), in order: in the
  // opaque pass its plinth (model 51, 1.25 x the scale, 6.75 further in),
  // the module, its glass part left out, and its companion; in the glass
  // pass its glass part and that part's companion. Model m at scale s and
  // offset h, strength e; returns the count written to out.
  static int ModuleParts(int pass, int model, float scale, float height, float strength,
                         ModulePart out[kMaxModuleParts]);
  // The glass part of a module's model (65, 66, 56 to 71, 72, 73), or -1.
  static int GlassPart(int model);
  // The companion a model brings (68 brings 67, 70 brings 69), or -1.
  static int Companion(int model);

 private:
  CityRing();
  Mount mMounts[kMounts];
};
