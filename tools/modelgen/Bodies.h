#pragma once
// The parametric bodies of the generated models: bipeds (soldiers, robed
// casters, brutes, mechs), four-legged beasts, birds and winged figures,
// turrets, drones, ships, and the structures of the base and the city.

#include "modelgen/Geom.h"
#include "modelgen/Rig.h"

namespace gen {

enum class Head { Helmet, Hood, Bare, Horned, Visor, Beak, Trunk, Snout };

struct BipedLook {
  float height = 1, width = 1, bulk = 1;  // scale of the gait figure, hip width, limb thickness
  int skin = kSkin, cloth = kOlive, armour = kKhaki, trim = kGunmetal;
  Head head = Head::Helmet;
  bool robe = false, backpack = false, pads = false, gun = true, tail = false, blade = false, staff = false;
  bool boxy = false;  // mechs and robots: box limbs
  bool hunched = false;
};

// Builds the mesh over the skeleton's joints (HumanoidSkeleton).
GMesh BipedMesh(const Skeleton& s, const BipedLook& look);
// A four-legged beast on the humanoid skeleton: hind legs on the legs,
// forelegs on the arms, body between Hips and Chest.
Skeleton QuadrupedSkeleton(float size);
GMesh QuadrupedMesh(const Skeleton& s, float size, int hide, Head head);
// A bird on the winged skeleton.
GMesh BirdMesh(const Skeleton& s, float span, int feather, int beak);
// Feathered or membrane wings for a winged biped.
void AddWingMesh(GMesh& m, const Skeleton& s, float span, int colour);

GMesh TurretMesh(const Skeleton& s, bool aerial);
GMesh DroneMesh(const Skeleton& s);
GMesh ShipMesh(float length, float span, int hull, int trim, int engines);

}  // namespace gen
